// Keeps the references in rule texts in step when decisions or questions are inserted or deleted.
#pragma once

#include <cstdint>

namespace infero {

// direction 1: a record was inserted at number first; any other direction: the
// record first - 1 was deleted. The counts have already changed.
void renumberDecisions(int16_t first, int16_t direction);
void renumberQuestions(int16_t first, int16_t direction);

// Position of the first occurrence of pattern in text that is not directly
// followed by a digit; null when there is none.
char* findReference(char* text, const char* pattern);

// Called (after the renumbering is complete) when rule texts may have been
// rewritten; the Builder subscribes to show the current rule again. Null: nobody listens.
using RuleRefreshListener = void (*)();
void setRuleRefreshListener(RuleRefreshListener listener);

}  // namespace infero
