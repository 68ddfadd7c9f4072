/*
 * Puts the "Why?" texts together from the model's why texts and the stack of rules being tried,
 * changing neither. Rule indexes outside the model give an empty why text instead of a read beyond
 * the table.
 */
#include "engine/explanation.h"

#include <cstdio>

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

namespace {

const char* ruleWhy(int16_t ruleIndex) {
    if (ruleIndex < 0 || ruleIndex >= ruleCount) return "";
    return textOrEmpty(rules[ruleIndex].why);
}

void appendRuleStep(std::string& text, int16_t ruleIndex) {
    const int16_t decision = ruleIndex >= 0 && ruleIndex < ruleCount ? rules[ruleIndex].thenDecision : 0;
    char heading[80];
    // Rules are indexed from 0 but shown from 1: index 4 reads as Rule 5.
    std::snprintf(heading, sizeof heading, "Trying to validate Decision %d using Rule %d:\r\n\r\n", decision,
                  ruleIndex + 1);
    text += heading;
    text += ruleWhy(ruleIndex);
    text += "\r\n\r\n";
}

}  // namespace

std::string questionExplanation(int16_t questionIndex) {
    std::string text;
    if (questionIndex >= 0 && questionIndex < questionCount)
        text += textOrEmpty(questions[questionIndex].why);
    text += "\r\n\r\n";
    if (ruleStack == nullptr) return text;
    // ruleStackTop is the index of the innermost entry, so -1 adds no step.
    for (int top = ruleStackTop; top >= 0; --top) appendRuleStep(text, ruleStack[top]);
    return text;
}

std::string decisionExplanation(int16_t ruleIndex) {
    return ruleWhy(ruleIndex);
}

}  // namespace infero
