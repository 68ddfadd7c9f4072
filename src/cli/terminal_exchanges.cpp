/*
 * Holds a consultation's questions and decisions as a dialogue on standard input and output. Both
 * dialogs print their text and then loop: prompt, read a reply, act on it, and ask again after an
 * explanation or a reply they don't know. The end of input leaves the loop just as a typed "a" or
 * "s" does, so a closed input cannot keep it running.
 */
#include "cli/terminal_exchanges.h"

#include <charconv>
#include <iostream>

#include "engine/consultation.h"
#include "engine/explanation.h"
#include "kb/model.h"

namespace infero {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The answer number typed, or 0 when the reply is not one of the answers.
int16_t answerNumber(const std::string& reply, int16_t answerCount) {
    int number = 0;
    const char* end = reply.data() + reply.size();
    // from_chars skips no blanks and takes no plus sign, and stop != end rejects anything after
    // the digits. With 3 answers, "2" gives 2, while "2x", "4" and an empty reply give 0.
    auto [stop, error] = std::from_chars(reply.data(), end, number);
    if (error != std::errc() || stop != end || number < 1 || number > answerCount) return 0;
    return static_cast<int16_t>(number);
}

// The engine puts no question without answers: no answer literal can name one.
std::string questionPrompt(int16_t answerCount) {
    return "Answer 1-" + std::to_string(answerCount) + ", ? why, a abort: ";
}

}  // namespace

bool TerminalExchanges::readReply(std::string& reply) {
    if (!std::getline(std::cin, reply)) return false;
    size_t first = 0;
    while (first < reply.size() && isBlank(reply[first])) ++first;
    // Trimming stops at first, so a line of blanks gives an empty reply.
    size_t last = reply.size();
    while (last > first && isBlank(reply[last - 1])) --last;
    reply = reply.substr(first, last - first);
    return true;
}

void TerminalExchanges::prompt(const std::string& text) {
    output_.out(text);
    // The prompt has no line end, so a buffered stdout could hold it back while getline waits.
    std::fflush(stdout);
}

int16_t TerminalExchanges::runQuestionDialog(int16_t q) {
    const Question& question = questions[q - 1];
    output_.out("\nQuestion " + std::to_string(q) + ":\n" + textOrEmpty(question.text) + "\n");
    for (int a = 0; a < question.answerCount; ++a)
        output_.out("  " + std::to_string(a + 1) + ". " + textOrEmpty(question.answers[a]) + "\n");
    std::string reply;
    for (;;) {
        prompt(questionPrompt(question.answerCount));
        if (!readReply(reply) || reply == "a" || reply == "A") return -1;
        if (reply == "?") {
            // questionExplanation counts questions from 0, while q counts from 1.
            output_.out(questionExplanation(int16_t(q - 1)));
            continue;
        }
        if (const int16_t answer = answerNumber(reply, question.answerCount); answer != 0) return answer;
        output_.out("Please type an answer number, ? or a.\n");
    }
}

int16_t TerminalExchanges::runDecisionDialog(int16_t n) {
    output_.out("\nDecision " + std::to_string(n) + " reached:\n" + textOrEmpty(decisions[n - 1].text) +
                "\n");
    std::string reply;
    for (;;) {
        prompt("Look for more decisions? g go on, s stop, ? why: ");
        if (!readReply(reply) || reply == "s" || reply == "S") return RESULT_STOPPED;
        if (reply == "g" || reply == "G") return RESULT_OK;
        if (reply == "?") {
            output_.out(decisionExplanation(decisions[n - 1].provedBy) + "\n");
            continue;
        }
        output_.out("Please type g, s or ?.\n");
    }
}

}  // namespace infero
