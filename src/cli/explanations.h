// What "?" shows during a consultation: the texts the desktop program's
// Why? buttons show.
#pragma once

#include <cstdint>
#include <string>

namespace infero {

// Why question q (from 1) is asked: its own why text, then the why text of
// every rule in the chain being evaluated, the innermost first.
std::string questionWhyText(int16_t q);

// Why decision n (from 1) was reached: the why text of the rule that reached it.
std::string decisionWhyText(int16_t n);

}  // namespace infero
