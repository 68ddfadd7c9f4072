/*
 * Turns the words of a prepared answer or decision into numbers that fit the model in memory. A
 * question or answer is tried as a number first and then as a short name, and the outcome must
 * pass a range check. checkAnswers sends numbers through resolveAnswer with no names at all, to
 * reuse those checks and their messages.
 */
#include "suite/answers.h"

#include <charconv>

#include "kb/model.h"

namespace infero {

namespace {

// The text must be a number from end to end: "12" passes, while "12a", "+1" and a value too big
// for int fail. "-1" passes, so callers check the lower bound as well.
bool number(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// The number (from 1) of the item the name names, 0 when none does. An item
// without a name has an empty one, which no word names.
int namedItem(const std::vector<std::string>& names, std::string_view name) {
    // The search goes on after a match, so the last of several equal names counts.
    int found = 0;
    for (size_t i = 0; !name.empty() && i < names.size(); ++i)
        if (names[i] == name) found = static_cast<int>(i + 1);
    return found;
}

std::string plural(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

bool resolveAnswer(std::string_view question, std::string_view answer, const ModelTextInfo& names, int& q,
                   int& a, std::string& problem) {
    if (!question.empty() && question[0] == '@') question.remove_prefix(1);
    q = 0;
    if (!number(question, q)) {
        q = namedItem(names.questionNames, question);
        if (q == 0) {
            problem = "no question is named @" + std::string(question);
            return false;
        }
    }
    // Checked before the answer is looked at, because q - 1 is an index from here on.
    if (q < 1 || q > questionCount) {
        problem = "question " + std::to_string(q) + ": the model has " + plural(questionCount, "question");
        return false;
    }
    a = 0;
    if (!number(answer, a)) {
        if (q - 1 < static_cast<int>(names.answerNames.size()))
            a = namedItem(names.answerNames[q - 1], answer);
        if (a == 0) {
            problem = "question " + std::to_string(q) + " has no answer named " + std::string(answer);
            return false;
        }
    }
    if (a < 1 || a > questions[q - 1].answerCount) {
        problem = "question " + std::to_string(q) + " has " + plural(questions[q - 1].answerCount, "answer") +
                  ", not " + std::to_string(a);
        return false;
    }
    return true;
}

bool resolveDecision(std::string_view decision, const ModelTextInfo& names, int& d, std::string& problem) {
    d = 0;
    // After '@' only a name will do: "@5" looks for a decision named 5, not for the fifth.
    if (!decision.empty() && decision[0] == '@') {
        const std::string_view name = decision.substr(1);
        d = namedItem(names.decisionNames, name);
        if (d == 0) problem = "no decision is named " + std::string(decision);
        return d != 0;
    }
    // "D5" is cut to "5", and the message below shows it without its letter.
    if (!decision.empty() && (decision[0] == 'D' || decision[0] == 'd')) decision.remove_prefix(1);
    if (!number(decision, d) || d < 1 || d > decisionCount) {
        problem =
            "no decision " + std::string(decision) + ": the model has " + plural(decisionCount, "decision");
        return false;
    }
    return true;
}

bool checkAnswers(const std::map<int, int>& answers, std::string& problem) {
    for (const auto& [q, a] : answers) {
        int question = 0;
        int answer = 0;
        std::string why;
        // With five questions in the model, the pair 7:2 gives "7:2: question 7: the model has 5
        // questions".
        if (!resolveAnswer(std::to_string(q), std::to_string(a), ModelTextInfo{}, question, answer, why)) {
            problem = std::to_string(q) + ":" + std::to_string(a) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace infero
