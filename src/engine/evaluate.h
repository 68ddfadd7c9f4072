// Evaluating a rule's compiled condition: the postfix code is walked from its
// last token backwards, the cheaper operand of each AND and OR first. Every
// step returns a result code (0 goes on) and hands its value through the last
// parameter. Rules count from 0.
#pragma once

#include <cstdint>

#include "engine/consultation.h"
#include "engine/estimatecache.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

// The value of the sub-expression at positions first to last of rule r's code.
int16_t evaluateRange(int16_t first, int16_t last, int16_t r, int16_t& value);
// As evaluateRange, for an operand of a binary node.
int16_t evaluateOperand(int16_t first, int16_t last, int16_t r, int16_t& value);
// The value of the literal token at position of rule r: asks or proves as needed.
int16_t evaluateLiteral(int16_t position, int16_t r, int16_t& value);
// x, the value of one operand of op, is the value of the whole node.
inline bool decides(int16_t op, int16_t x) {
    return (op == TOKEN_OR && x == 1) || (op == TOKEN_AND && x == 0);
}

// Where the right operand of the binary operator at position starts.
int16_t findRightOperand(const int16_t* code, int16_t position, int16_t& start);
// The same for rule r, from the table of operand starts where there is one.
inline int16_t findRightOperandOf(int16_t r, int16_t position, int16_t& start) {
    const int16_t* starts = operandStartsOf(r);
    if (starts == nullptr || position < 1) return findRightOperand(rules[r].code, position, start);
    start = starts[position - 1];
    return RESULT_OK;
}

}  // namespace infero
