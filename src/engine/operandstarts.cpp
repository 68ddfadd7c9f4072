/*
 * Works out operand starts and takers in one forward pass per rule, storing all rules' tokens end
 * to end. A rule whose code is no complete expression gets no entry, which readers see as null.
 */
#include "engine/operandstarts.h"

#include <cstddef>

#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

void OperandStarts::build() {
    at_.assign(static_cast<size_t>(ruleCount), -1);
    starts_.clear();
    takers_.clear();
    for (int16_t r = 0; r < ruleCount; ++r) {
        const Rule& rule = rules[r];
        if (rule.codeLength < 1) continue;
        const size_t at = starts_.size();
        starts_.resize(at + static_cast<size_t>(rule.codeLength));
        takers_.resize(starts_.size());
        if (find(rule.code, rule.codeLength, starts_.data() + at, takers_.data() + at)) {
            at_[static_cast<size_t>(r)] = static_cast<int32_t>(at);
        } else {
            // Takes back the tokens just added, so the next rule starts where this one did.
            starts_.resize(at);
            takers_.resize(at);
        }
    }
}

// A literal starts its own operand, a NOT's starts where its operand does,
// and a binary operator's where its left operand does: just before the
// right one's start.
bool OperandStarts::find(const int16_t* code, int16_t length, int16_t* starts, int16_t* takers) {
    int open = 0;
    for (int16_t i = 0; i < length; ++i) {
        const int16_t token = code[i];
        takers[i] = -1;
        if (token >= TOKEN_LITERAL) {
            starts[i] = i;
            ++open;
        } else if (token == TOKEN_NOT) {
            if (open < 1) return false;
            starts[i] = starts[i - 1];
            takers[i - 1] = i;
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            // Two open operands guarantee that the lookups below stay inside the code.
            if (open < 2) return false;
            // For three literals, AND, OR: the AND at 3 starts at 1, and the OR at 4 goes from 1
            // to the token before it and starts at 0.
            starts[i] = starts[starts[i - 1] - 1];
            takers[i - 1] = i;
            takers[starts[i - 1] - 1] = i;
            --open;
        } else {
            return false;
        }
    }
    // Two literals without an operator would leave 2 open.
    return open == 1;
}

}  // namespace infero
