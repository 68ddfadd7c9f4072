// The texts that answer "Why?" during a consultation (the Explanation window,
// the terminal's "?"), built from the model as 8-bit text with CR LF line breaks.
#pragma once

#include <cstdint>
#include <string>

namespace infero {

// Why question (index from 0) is asked: its own why text, then the why text
// of every rule on ruleStack from the innermost to the outermost.
std::string questionExplanation(int16_t questionIndex);

// Why a decision was reached: the why text of the rule (index from 0) that
// reached it; empty when the rule has none.
std::string decisionExplanation(int16_t ruleIndex);

}  // namespace infero
