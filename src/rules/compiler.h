// The rule compiler: «if condition then dN» into postfix code over a table of literals.
#pragma once

#include <cstdint>

#include "kb/model.h"

namespace infero {

// Tokens of the compiled condition.
enum : int16_t {
    TOKEN_AND = 0,      // both operands before it are true
    TOKEN_OR = 1,       // at least one of the two operands before it is true
    TOKEN_NOT = 2,      // the one operand before it is false
    TOKEN_LITERAL = 10  // TOKEN_LITERAL + k: the value of literal row k
};

// Compiles the rule's text. 1 when it compiled (compiled fields and
// thenDecision replaced); 0 with the message in errorText, the rule unchanged.
int16_t compileRule(Rule& rule);

}  // namespace infero
