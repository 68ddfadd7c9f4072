// Where each operand of a rule's code starts: for every token, the first
// token of the operand that ends there, and the operator that takes that
// operand. Worked out once per consultation, so that the estimates, the
// evaluation and the repricing need not count their way back through the
// code at every operator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace infero {

class OperandStarts {
public:
    // From the rules of the model in the globals.
    void build();

    // By token of rule r; null where the code is no complete expression.
    const int16_t* of(int16_t r) const {
        const int32_t at = at_[static_cast<size_t>(r)];
        return at < 0 ? nullptr : starts_.data() + at;
    }
    // By token of rule r: the operator that takes the operand ending there,
    // -1 for the whole condition; null as above.
    const int16_t* takersOf(int16_t r) const {
        const int32_t at = at_[static_cast<size_t>(r)];
        return at < 0 ? nullptr : takers_.data() + at;
    }

private:
    // Fills starts for the code; false when it is no complete expression.
    static bool find(const int16_t* code, int16_t length, int16_t* starts, int16_t* takers);

    std::vector<int32_t> at_;  // by rule: where its tokens' starts begin, -1 for none
    std::vector<int16_t> starts_;
    std::vector<int16_t> takers_;
};

}  // namespace infero
