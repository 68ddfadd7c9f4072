// How the rule language reads the number after a letter: as atol reads it, kept in 16 bits.
#pragma once

#include <cstdint>

namespace infero {

// Skips leading white space, takes one optional sign and the decimal digits that
// follow; no digits read as 0. The value wraps modulo 65536 into a 16-bit two's
// complement number, so «70000» is 4464 and no digit string, however long, overflows.
int16_t readRuleNumber(const char* text);

}  // namespace infero
