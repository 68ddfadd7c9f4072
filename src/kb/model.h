// The one model in memory: its records, its globals and the program state
// that goes with it. Texts are 8-bit Windows-1252 with CR LF line breaks,
// stored byte for byte as in the files.
#pragma once

#include <cstdint>

namespace infero {

// Record n of the user's numbering is element n - 1 of its array.

struct Decision {
    int16_t value;     // -1 undetermined, 0 not reached, 1 reached
    int16_t reported;  // outcome settled and written to the trail
    int16_t proving;   // the prover is working on it
    int16_t costing;   // the evaluation-order estimate is looking into it
    int16_t provedBy;  // index (from 0) of the rule that reached it
    char* text;
};

struct Question {
    int16_t answer;  // number (from 1) of the answer given; -1 when not asked
    int16_t answerCount;
    char* text;
    char** answers;  // answerCount text references, A1 first
    char* why;
};

struct Rule {
    // The compiled condition: postfix tokens over a table of literal rows.
    // These arrays come from the heap (new[]), not from allocBlock.
    int16_t* code;
    int16_t codeLength;
    int16_t* litQuestion;
    int16_t* litAnswer;
    int16_t* litDecision;
    int16_t literalCount;
    int16_t thenDecision;
    int16_t number;  // position from 1, set at the start of each consultation
    char* text;
    char* why;
};

// The model.
extern char* contextText;
extern int16_t decisionCount;
extern Decision* decisions;
extern int16_t questionCount;
extern Question* questions;
extern int16_t ruleCount;
extern Rule* rules;

// Program state that goes with the model.
extern char modelFileName[200];
extern int16_t modelLoaded;
extern int16_t modelChanged;
extern int16_t consulting;
extern int16_t failedRule;
extern int16_t shortCircuit;
extern int16_t depthOptimization;

// Where an operation leaves its failure or result message: 99 characters and the terminator.
constexpr int kErrorTextSize = 100;
extern char errorText[kErrorTextSize];

// Shared scratch buffers, obtained once by initBuffers.
constexpr int32_t kScratchBufferSize = 65000;
extern char* workBuffer;
extern char* textBuffer;
extern char* formatBuffer;
void initBuffers();

// Writes a printf-style message into errorText; a message that does not fit
// is cut so that it ends in "...".
void setErrorText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A missing text reads as an empty one.
inline const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A text of its own in a block of length + 100 bytes, so that it can grow in place.
char* newText(const char* text);
// Releases the old block (if any) and stores a new copy of text (null stays null).
void replaceText(char*& reference, const char* text);

// A whole model as a value: what the reader builds before it replaces the globals.
struct KnowledgeBase {
    char* contextText = nullptr;
    int16_t decisionCount = 0;
    Decision* decisions = nullptr;
    int16_t questionCount = 0;
    Question* questions = nullptr;
    int16_t ruleCount = 0;
    Rule* rules = nullptr;
};

// Releases every block and compiled array of a model.
void releaseModel(KnowledgeBase& model);
// Moves the globals out into a value, leaving the globals empty.
KnowledgeBase takeModel();
// Releases the model in the globals and installs the given one.
void installModel(const KnowledgeBase& model);

// Releases a rule's compiled arrays and clears them.
void releaseCompiled(Rule& rule);

// The New command's model: one decision, one question and one rule, all
// without text, no context. Sets modelLoaded and clears modelChanged.
void createNewModel();

}  // namespace infero
