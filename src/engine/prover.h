// The decision prover: backward chaining over the compiled conditions.
// Every step returns a result code (0 goes on) and hands its value through
// the last parameter. Decisions and questions count from 1, rules from 0.
#pragma once

#include <cstdint>

#include "kb/model.h"

namespace infero {

// Settles decision d: value 1 when one of its rules holds, 0 when none does.
int16_t proveDecision(int16_t d, int16_t& value);
// The value of rule r's whole condition, with r on ruleStack meanwhile.
int16_t evaluateRule(int16_t r, int16_t& value);
// The value of the sub-expression at positions first to last of the rule's code.
int16_t evaluateRange(int16_t first, int16_t last, int16_t rule, int16_t& value);
// As evaluateRange, for an operand of a binary node.
int16_t evaluateOperand(int16_t first, int16_t last, int16_t rule, int16_t& value);
// The value of the literal token at position: asks or proves as needed.
int16_t evaluateLiteral(int16_t position, int16_t rule, int16_t& value);
// RESULT_BAD_DECISION, with its message and failedRule, when decision literal n
// of rule r names no decision; RESULT_OK otherwise.
int16_t checkDecisionLiteral(const Rule& r, int16_t n);
// Where the right operand of the binary operator at position starts.
int16_t findRightOperand(const int16_t* code, int16_t position, int16_t& start);
// Settles and reports every open decision the rules now decide without asking.
int16_t settleOpenDecisions();
// The literal q<q>a<a> of a rule concluding thenDecision: asks q unless answered.
int16_t askQuestion(int16_t q, int16_t a, int16_t thenDecision, int16_t& value);
// Writes the reached entry for decision n and announces it; RESULT_STOPPED to stop.
int16_t reportDecision(int16_t n);

}  // namespace infero
