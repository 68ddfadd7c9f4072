// The circles of decisions: a decision needs the decisions its rules name,
// and those that they need in turn.
#pragma once

#include <cstdint>

namespace infero {

// Whether decisions a and b need each other through the rules, directly or
// not. Worked out once for the model of the consultation.
bool needEachOther(int16_t a, int16_t b);
// Whether decision n needs itself through the rules.
bool onCircle(int16_t n);
// The model may have changed: what was worked out is dropped.
void forgetCircles();

}  // namespace infero
