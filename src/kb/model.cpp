/*
 * Holds the single model in globals and moves whole models in and out of them. Records and texts
 * are blocks from allocBlock while a rule's compiled arrays come from new[], and releaseModel
 * gives each back by its own route. A new model is built aside as a KnowledgeBase and handed to
 * installModel, which empties the globals, releases the old model and then takes over the new
 * pointers. The scratch buffers are null until initBuffers has run.
 */
#include "kb/model.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kb/blocks.h"

namespace infero {

char* contextText = nullptr;
int16_t decisionCount = 0;
Decision* decisions = nullptr;
int16_t questionCount = 0;
Question* questions = nullptr;
int16_t ruleCount = 0;
Rule* rules = nullptr;

char modelFileName[200] = {};
int16_t modelLoaded = 0;
int16_t modelChanged = 0;
int16_t consulting = 0;
int16_t failedRule = 0;
int16_t shortCircuit = 1;
int16_t depthOptimization = 0;

char errorText[kErrorTextSize] = {};

char* workBuffer = nullptr;
char* textBuffer = nullptr;
char* formatBuffer = nullptr;

void initBuffers() {
    if (workBuffer != nullptr) return;
    workBuffer = static_cast<char*>(allocBlock(1, kScratchBufferSize));
    textBuffer = static_cast<char*>(allocBlock(1, kScratchBufferSize));
    formatBuffer = static_cast<char*>(allocBlock(1, kScratchBufferSize));
}

void setErrorText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(errorText, sizeof errorText, format, args);
    va_end(args);
    // vsnprintf returns the length the whole message needed, so 100 or more means it was cut. The
    // four bytes are the three dots and the terminator, at positions 96 to 99.
    if (length >= kErrorTextSize) std::memcpy(errorText + kErrorTextSize - 4, "...", 4);
}

char* newText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t length = std::strlen(text);
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(length + 100)));
    // Only the characters are copied; the terminator relies on allocBlock handing out zero-filled
    // memory.
    std::memcpy(block, text, length);
    return block;
}

// The old block is freed before text is read, so text must not point into it.
void replaceText(char*& reference, const char* text) {
    if (reference != nullptr) freeBlock(reference);
    reference = newText(text);
}

void releaseCompiled(Rule& rule) {
    delete[] rule.code;
    delete[] rule.litQuestion;
    delete[] rule.litAnswer;
    delete[] rule.litDecision;
    rule.code = rule.litQuestion = rule.litAnswer = rule.litDecision = nullptr;
    rule.codeLength = rule.literalCount = 0;
}

namespace {

void releaseText(char* text) {
    if (text != nullptr) freeBlock(text);
}

}  // namespace

void releaseModel(KnowledgeBase& model) {
    releaseText(model.contextText);
    for (int i = 0; i < model.decisionCount; ++i) releaseText(model.decisions[i].text);
    if (model.decisions != nullptr) freeBlock(model.decisions);
    for (int i = 0; i < model.questionCount; ++i) {
        Question& q = model.questions[i];
        releaseText(q.text);
        releaseText(q.why);
        for (int a = 0; a < q.answerCount; ++a) releaseText(q.answers[a]);
        if (q.answers != nullptr) freeBlock(q.answers);
    }
    if (model.questions != nullptr) freeBlock(model.questions);
    for (int i = 0; i < model.ruleCount; ++i) {
        releaseCompiled(model.rules[i]);
        releaseText(model.rules[i].text);
        releaseText(model.rules[i].why);
    }
    if (model.rules != nullptr) freeBlock(model.rules);
    // With the counts and pointers cleared, releasing the same value again finds nothing to free.
    model = KnowledgeBase{};
}

KnowledgeBase takeModel() {
    // The values are positional and must stay in the field order of KnowledgeBase.
    KnowledgeBase model{contextText, decisionCount, decisions, questionCount, questions, ruleCount, rules};
    contextText = nullptr;
    decisionCount = questionCount = ruleCount = 0;
    decisions = nullptr;
    questions = nullptr;
    rules = nullptr;
    return model;
}

// Copies pointers, not records: afterwards the globals own the blocks and the caller must not
// release model. It must share no block with the model being replaced, which is released first.
void installModel(const KnowledgeBase& model) {
    KnowledgeBase old = takeModel();
    releaseModel(old);
    contextText = model.contextText;
    decisionCount = model.decisionCount;
    decisions = model.decisions;
    questionCount = model.questionCount;
    questions = model.questions;
    ruleCount = model.ruleCount;
    rules = model.rules;
}

void createNewModel() {
    KnowledgeBase model;
    model.ruleCount = 1;
    // Texts, the answer list and the answer count are not assigned here or below; they are null
    // and zero only if the blocks arrive zero-filled.
    model.rules = static_cast<Rule*>(allocBlock(1, sizeof(Rule)));
    model.rules[0].number = 1;
    model.questionCount = 1;
    model.questions = static_cast<Question*>(allocBlock(1, sizeof(Question)));
    model.decisionCount = 1;
    model.decisions = static_cast<Decision*>(allocBlock(1, sizeof(Decision)));
    installModel(model);
    modelLoaded = 1;
    modelChanged = 0;
}

}  // namespace infero
