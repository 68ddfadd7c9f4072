// The consultation as plain steps, with nothing cached and no bound on the
// work of an estimate: the yardstick the engine's own consultation is held to.
// It runs on the same globals, trail and exchanges as the engine.
//
// These files change only when the behaviour the program must have changes,
// never to follow a refactoring of the engine: their value is that they share
// nothing with what they check, so a fault in the engine cannot hide here too.
#pragma once

#include <cstdint>

#include "kb/model.h"

namespace infero::reference {

int16_t runConsultation();

// The plain steps take time exponential in the depth of shared sub-goals. A
// fuzzer that cannot wait bounds the estimate steps of the next consultation
// (0: no bound); past the bound it ends with RESULT_STACK_FULL and gaveUp()
// tells, so that its outcome is not held against the engine.
void limitEstimateSteps(uint64_t steps);
bool gaveUp();

int16_t proveDecision(int16_t d, int16_t& value);
int16_t evaluateRule(int16_t r, int16_t& value);
int16_t evaluateRange(int16_t first, int16_t last, int16_t rule, int16_t& value);
int16_t evaluateOperand(int16_t first, int16_t last, int16_t rule, int16_t& value);
int16_t evaluateLiteral(int16_t position, int16_t rule, int16_t& value);
// RESULT_OK when n names a decision; else the message for rule r's IF part.
int16_t checkDecisionLiteral(const Rule& r, int16_t n);
int16_t findRightOperand(const int16_t* code, int16_t position, int16_t& start);
int16_t settleOpenDecisions();
int16_t askQuestion(int16_t q, int16_t a, int16_t thenDecision, int16_t& value);
int16_t reportDecision(int16_t n);

int16_t estimateCost(int16_t first, int16_t last, int16_t rule, int16_t& cost);
int16_t estimateDecisionCost(int16_t n, int16_t& cost);
int16_t settleDecision(int16_t n, int16_t& value);
// Whether a settling runs, so that a proof nested in it can leave it open.
bool settlingRuns();
// A decision whose settling was left open gives -1 at once until the next
// answer: the consultation starts with none, and every answer reopens them.
void forgetLeftOpen();
void reopenLeftOpen();
// Whether decision from needs decision to through its rules, directly or not.
bool needsThrough(int16_t from, int16_t to);
// Whether decision n needs itself, as found when the consultation started.
bool liesOnCircle(int16_t n);
int16_t canProveNow(int16_t n, int16_t& value);
int16_t cannotProveNow(int16_t n, int16_t& value);

}  // namespace infero::reference
