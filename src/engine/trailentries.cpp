/*
 * Writes the events of a consultation into the trail as readable entries. Each is built whole as a
 * string, then appendEntry adds it to the trail before asking the viewer to refresh, so that the
 * viewer finds it there. Question, answer and decision numbers count from 1 and are lowered by one
 * to index the model's arrays.
 */
#include "engine/trailentries.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/trail.h"
#include "kb/model.h"

namespace infero {

namespace {

constexpr size_t kShownDecisionText = 200;

// Entries can carry texts of tens of kilobytes each, more than any fixed
// scratch buffer holds, so they are formatted to their exact length.
__attribute__((format(printf, 1, 2))) std::string formatEntry(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up the list it is given, so it gets a copy and args stays fresh for the
    // second pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string entry(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(entry.data(), entry.size() + 1, format, args);
    va_end(args);
    return entry;
}

std::string cutDecisionText(const char* text) {
    std::string shown = textOrEmpty(text);
    // A text of 200 bytes stays whole; one of 201 becomes its first 200 and three dots, 203 in
    // all.
    if (shown.size() > kShownDecisionText) shown.replace(kShownDecisionText, std::string::npos, "...");
    return shown;
}

void appendEntry(const std::string& entry) {
    appendTrail(entry.c_str());
    refreshTrail();
}

}  // namespace

void appendQuestionEntry(int16_t q, int16_t answer) {
    const Question& question = questions[q - 1];
    appendEntry(formatEntry("Q%d: %s\r\nA%d: %s\r\n\r\n", q, textOrEmpty(question.text), answer,
                            textOrEmpty(question.answers[answer - 1])));
}

void appendReachedEntry(int16_t n) {
    const Decision& decision = decisions[n - 1];
    // Unlike n, provedBy counts from 0: a value of 4 is shown as rule 5. It is used unchecked, so
    // a rule must already have proved the decision.
    const Rule& rule = rules[decision.provedBy];
    appendEntry(formatEntry("Decision %d reached in rule %d:\r\n%s\r\nD%d: %s\r\n\r\n", n,
                            decision.provedBy + 1, textOrEmpty(rule.text), n,
                            cutDecisionText(decision.text).c_str()));
}

void appendNotReachedEntry(int16_t n, bool cut) {
    const char* text = textOrEmpty(decisions[n - 1].text);
    const std::string shown = cut ? cutDecisionText(text) : std::string(text);
    appendEntry(formatEntry("Decision %d NOT reached:\r\nNOT(%s)\r\n\r\n", n, shown.c_str()));
}

void appendFinishEntry() {
    appendEntry(formatEntry("\r\n***Finished!***\r\n%s", errorText));
}

}  // namespace infero
