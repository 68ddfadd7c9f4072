#include "engine/costingframes.h"

#include <algorithm>
#include <cstddef>

namespace infero {

void CostingFrames::build(int16_t decisionCount) {
    depth_ = 0;
    frameOf_.assign(static_cast<size_t>(decisionCount), 0);
    serials_.clear();
    nextSerial_ = 0;
    leaves_ = 1;
    while (leaves_ < decisionCount + 1) leaves_ *= 2;
    reads_.assign(2 * static_cast<size_t>(leaves_), 0);
    readStamp_ = 0;
}

void CostingFrames::open(int16_t n) {
    frameOf_[n - 1] = depth_++;
    serials_.resize(static_cast<size_t>(depth_));
    serials_.back() = ++nextSerial_;
}

void CostingFrames::noteRead(int32_t index) {
    const uint64_t stamp = ++readStamp_;
    for (size_t node = static_cast<size_t>(leaves_ + index); node >= 1; node /= 2) reads_[node] = stamp;
}

// The rightmost leaf below depth read since the stamp: from the leaf at
// depth - 1 up to the first left sibling that holds such a read, then down
// into it, right children first.
int32_t CostingFrames::lastMetIn(int32_t depth, uint64_t since) const {
    if (depth <= 0) return -1;
    size_t node = static_cast<size_t>(leaves_ + depth - 1);
    if (reads_[node] > since) return depth - 1;
    for (;;) {
        if (node == 1) return -1;
        if ((node & 1) != 0 && reads_[node - 1] > since) {
            --node;
            break;
        }
        node /= 2;
    }
    while (node < static_cast<size_t>(leaves_)) node = reads_[2 * node + 1] > since ? 2 * node + 1 : 2 * node;
    return static_cast<int32_t>(node - static_cast<size_t>(leaves_));
}

FrameMark CostingFrames::lastMetSince(int32_t depth, uint64_t stamp) const {
    if (readStamp_ == stamp) return {};
    const int32_t index = lastMetIn(std::min(depth, leaves_), stamp);
    if (index < 0) return {};
    return {index, serials_[static_cast<size_t>(index)]};
}

}  // namespace infero
