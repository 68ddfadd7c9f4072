// The decision prover: backward chaining over the compiled conditions.
// Every step returns a result code (0 goes on) and hands its value through
// the last parameter. Decisions and questions count from 1, rules from 0.
#pragma once

#include <cstdint>

namespace infero {

// Settles decision d: value 1 when one of its rules holds, 0 when none does.
int16_t proveDecision(int16_t d, int16_t& value);
// The value of rule r's whole condition, with r on ruleStack meanwhile.
int16_t evaluateRule(int16_t r, int16_t& value);
// Settles and reports every open decision the rules now decide without asking.
int16_t settleOpenDecisions();
// The literal q<q>a<a> of a rule concluding thenDecision: asks q unless answered.
int16_t askQuestion(int16_t q, int16_t a, int16_t thenDecision, int16_t& value);
// Writes the reached entry for decision n and announces it; RESULT_STOPPED to stop.
int16_t reportDecision(int16_t n);

}  // namespace infero
