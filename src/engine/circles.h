// The circles of decisions: a decision needs the decisions its rules name,
// and those that they need in turn.
#pragma once

#include <cstdint>

namespace infero {

// Whether decisions a and b need each other through the rules, directly or not.
bool needEachOther(int16_t a, int16_t b);
// Whether decision n needs itself through the rules.
bool onCircle(int16_t n);
// A consultation works the circles out once for its model when it starts
// and drops them when it ends; outside one they are worked out at each call.
void startCircles();
void stopCircles();

}  // namespace infero
