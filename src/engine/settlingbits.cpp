/*
 * Keeps two bits for each decision, open and perhaps able to settle, 64 to a word, so that a
 * search combines whole words instead of testing decisions singly. Marks made under a costing
 * frame are also listed by its index, and closing the frame withdraws them. build comes first,
 * since it sizes the words.
 */
#include "engine/settlingbits.h"

#include <algorithm>
#include <cstddef>

namespace infero {

void SettlingBits::build(int16_t decisionCount) {
    decisionCount_ = decisionCount;
    open_.assign(static_cast<size_t>(decisionCount / 64 + 1), 0);
    unsettled_.assign(open_.size(), ~uint64_t{0});
    stackNeed_ = 0;
    knownWithinFrame_.clear();
}

void SettlingBits::setBit(std::vector<uint64_t>& bits, int16_t n, bool on) {
    uint64_t& word = bits[static_cast<size_t>(n - 1) / 64];
    const uint64_t bit = uint64_t{1} << ((n - 1) % 64);
    word = on ? word | bit : word & ~bit;
}

void SettlingBits::setOpen(int16_t n, bool open) {
    setBit(open_, n, open);
}

void SettlingBits::setKnownUnsettled(int16_t n, bool known) {
    setBit(unsettled_, n, !known);
}

void SettlingBits::forgetKnown() {
    std::fill(unsettled_.begin(), unsettled_.end(), ~uint64_t{0});
}

void SettlingBits::noteStackNeed(int32_t entries) {
    stackNeed_ = std::max(stackNeed_, entries);
}

void SettlingBits::noteKnownWithinFrame(int32_t index, int16_t n) {
    if (knownWithinFrame_.size() <= static_cast<size_t>(index))
        knownWithinFrame_.resize(static_cast<size_t>(index) + 1);
    knownWithinFrame_[static_cast<size_t>(index)].push_back(n);
}

void SettlingBits::frameClosed(int32_t index) {
    // The lists grow only when something is noted, so a frame without notes may lie past their
    // end.
    if (knownWithinFrame_.size() <= static_cast<size_t>(index)) return;
    std::vector<int16_t>& known = knownWithinFrame_[static_cast<size_t>(index)];
    for (const int16_t n : known) setKnownUnsettled(n, false);
    known.clear();
}

int16_t SettlingBits::next(int32_t n, bool knownCounts, const uint64_t* mayChange) const {
    if (n > decisionCount_) return 0;
    size_t index = static_cast<size_t>(n - 1) / 64;
    // All ones here cancels the unsettled bits, leaving open_ alone to decide.
    const uint64_t everyOpen = knownCounts ? 0 : ~uint64_t{0};
    const auto candidates = [&](size_t i) {
        const uint64_t word = open_[i] & (unsettled_[i] | everyOpen);
        return mayChange != nullptr ? word & mayChange[i] : word;
    };
    // Masks off the decisions before n in its word: n = 70 gives index 1 and shift 5, dropping 65
    // to 69, and bit 5 found there returns 64 + 5 + 1 = 70.
    uint64_t word = candidates(index) & (~uint64_t{0} << ((n - 1) % 64));
    while (word == 0) {
        if (++index >= open_.size()) return 0;
        word = candidates(index);
    }
    return static_cast<int16_t>(index * 64 + static_cast<size_t>(__builtin_ctzll(word)) + 1);
}

}  // namespace infero
