/*
 * Puts together the explanation texts from the global rule stack and the model, with missing texts
 * taken as empty.
 */
#include "cli/explanations.h"

#include <cstdio>

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

namespace {

std::string textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

std::string ruleStep(int16_t ruleIndex) {
    const Rule& rule = rules[ruleIndex];
    char heading[80];
    std::snprintf(heading, sizeof heading, "Trying to validate Decision %d using Rule %d:\r\n\r\n",
                  rule.thenDecision, ruleIndex + 1);
    return heading + textOrEmpty(rule.why) + "\r\n\r\n";
}

}  // namespace

std::string questionWhyText(int16_t q) {
    std::string text = textOrEmpty(questions[q - 1].why) + "\r\n\r\n";
    // The top is the index of the last entry, so a top of -1 leaves just the question's own text.
    for (int entry = ruleStackTop; entry >= 0; --entry) text += ruleStep(ruleStack[entry]);
    return text;
}

std::string decisionWhyText(int16_t n) {
    const int16_t ruleIndex = decisions[n - 1].provedBy;
    // A provedBy outside the rule range gives no rule to quote.
    if (ruleIndex < 0 || ruleIndex >= ruleCount) return "";
    return textOrEmpty(rules[ruleIndex].why);
}

}  // namespace infero
