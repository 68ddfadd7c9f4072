// How a rule text looks to a person, against how the compiler reads it.
#pragma once

#include <string>
#include <vector>

#include "kb/model.h"
#include "lint/lint.h"

namespace infero {

// A reference as it stands in the text: its literal row (question, answer,
// decision) and its column from 1.
struct ReferenceAt {
    int16_t question;
    int16_t answer;
    int16_t decision;
    int column;
};

// The findings of a rule that compiled: text the compiler ignored or read
// otherwise than it looks, each with its column. references receives the
// compiled literal rows with the column of the reference each came from
// (0 where the text shows none). thenColumn receives the THEN decision's column.
void checkRuleReading(const char* text, const Rule& compiled, int ruleNumber,
                      std::vector<LintFinding>& findings, std::vector<ReferenceAt>& references,
                      int& thenColumn);

// The compiled condition as a person would write it: 'q1a2 and (d3 or not d4)'.
std::string conditionText(const Rule& compiled);

}  // namespace infero
