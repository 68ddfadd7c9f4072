// Circles through several rules: D1 needs D2, D2 needs D1. Validation only
// finds a rule that names its own decision; these end a consultation when it
// comes to them.
#pragma once

#include <vector>

#include "kb/model.h"
#include "lint/lint.h"

namespace infero {

// One error for each circle, on its first rule. compiled holds the model's
// rules compiled; only the usable ones are followed.
void findCircles(const std::vector<Rule>& compiled, const std::vector<bool>& usable,
                 std::vector<LintFinding>& findings);

}  // namespace infero
