// A rule text as the Builder edits it: split into the IF field and the THEN
// decision number, and joined back as "IF " + condition + " THEN D" + n.
#pragma once

#include <string>

namespace infero {

struct RuleFields {
    std::string ifText;    // the condition, with its stored case and line breaks
    std::string thenText;  // the decision number, or "?"
};

// The fields for a stored rule text (null: both empty). The condition is what
// stands between the first "if " and the first " then " (found with line
// feeds and tabs read as blanks, in any case); a text without "if " in front
// of its " then " gives the whole text before it, and a text without " then "
// gives its whole condition and "?".
RuleFields splitRuleText(const char* text);

// The decision number of a THEN field: the number after its first "d", or at
// its start when it has none, read as the compiler reads numbers (16 bits,
// wrapping); "?" unless it is 1 or more.
std::string thenNumber(const std::string& thenText);

// "IF " + ifText + " THEN D" + thenNumber(thenText).
std::string joinRuleText(const std::string& ifText, const std::string& thenText);

// False when the joined text would show other fields than these the next
// time: the IF text holds a " then " of its own, where the rule would be cut.
bool ifTextSurvivesJoining(const std::string& ifText);

}  // namespace infero
