// One consultation: validation, every decision proved in turn, the report.
#pragma once

#include <cstdint>

namespace infero {

// Result codes: 0 goes on, anything else ends the consultation and travels up unchanged.
enum : int16_t {
    RESULT_OK = 0,               // every decision has been settled
    RESULT_BAD_DECISION = 1,     // a THEN part or a decision literal names no decision
    RESULT_ORPHAN_DECISION = 2,  // a decision is the THEN decision of no rule
    RESULT_CIRCULAR = 3,         // a decision depends on itself
    RESULT_UNDECIDED = 4,        // no rule gave the decision a value
    RESULT_BAD_RANGE = 5,        // evaluation met a range that is not an operand
    RESULT_EMPTY_OPERAND = 6,    // an operand range is empty
    RESULT_BAD_POSITION = 7,     // a literal position outside the code
    RESULT_BAD_LITERAL = 8,      // a literal token names no row
    RESULT_BAD_COST_RANGE = 9,   // the estimate met a range that is not an operand
    RESULT_BAD_OPERATOR = 11,    // a binary operator at position 0 or 1
    RESULT_BAD_QUESTION = 12,    // a question literal names no question or answer
    RESULT_STOPPED = 15,         // the user chose not to look for more decisions
    RESULT_ABORTED = 16,         // the user aborted a question
    RESULT_STACK_FULL = 17,      // ruleStack has no free entry
    // A proof nested by the settling of a decision met a decision being
    // proved that does not need it: the settling gives up and leaves its
    // decision open. Never travels past that settling.
    RESULT_LEFT_OPEN = 99
};

// Runs one consultation of the compiled model through the installed
// exchanges. On return errorText holds the report, failedRule is set when a
// rule was at fault, and trailText holds the whole trail.
int16_t runConsultation();

// The chain of rules (indexes from 0) being evaluated, outermost first; valid
// during a consultation. The Question dialog's "Why?" reads it.
extern int16_t* ruleStack;
extern int16_t ruleStackTop;

}  // namespace infero
