// Keeps the references in rule texts in step when decisions or questions are
// inserted or deleted, or an answer is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace infero {

// One rule text as a renumbering rewrote it.
struct RuleTextChange {
    int16_t rule;  // index from 0
    std::string before;
    std::string after;
};

// direction 1: a record was inserted at number first; any other direction: the
// record first - 1 was deleted. The counts have already changed. Each rule
// text is rewritten at most once; changes, when given, receives every
// rewritten text.
void renumberDecisions(int16_t first, int16_t direction, std::vector<RuleTextChange>* changes = nullptr);
void renumberQuestions(int16_t first, int16_t direction, std::vector<RuleTextChange>* changes = nullptr);

// Answer removed (from 1) of question (from 1) has gone: its references
// become «qNa?», those to the later answers of that question go down by one.
void renumberAnswers(int16_t question, int16_t removed, std::vector<RuleTextChange>* changes = nullptr);

// Position of the first occurrence of pattern in text that is not directly
// followed by a digit; null when there is none.
char* findReference(char* text, const char* pattern);

// Called (after the renumbering is complete) when rule texts may have been
// rewritten; the Builder subscribes to show the current rule again. Null: nobody listens.
using RuleRefreshListener = void (*)();
void setRuleRefreshListener(RuleRefreshListener listener);

}  // namespace infero
