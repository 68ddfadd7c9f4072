#include "rules/rule_number.h"

namespace infero {

namespace {

// The white space of the C locale, which is what atol skips.
bool isNumberSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int16_t readRuleNumber(const char* text) {
    while (isNumberSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    // Unsigned arithmetic wraps by definition; masking after every digit keeps
    // the accumulator small whatever the length of the digit string.
    uint32_t value = 0;
    for (; isDigit(*text); ++text) value = (value * 10 + static_cast<uint32_t>(*text - '0')) & 0xFFFFu;
    if (negative) value = (0x10000u - value) & 0xFFFFu;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace infero
