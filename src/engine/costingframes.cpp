#include "engine/costingframes.h"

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

int32_t CostingFrames::lastMetIn(size_t node, int32_t from, int32_t to, int32_t depth, uint64_t since) const {
    if (from >= depth || reads_[node] <= since) return -1;
    if (to - from == 1) return from;
    const int32_t middle = (from + to) / 2;
    const int32_t right = lastMetIn(2 * node + 1, middle, to, depth, since);
    if (right >= 0) return right;
    return lastMetIn(2 * node, from, middle, depth, since);
}

FrameMark CostingFrames::lastMetSince(int32_t depth, uint64_t stamp) const {
    if (readStamp_ == stamp) return {};
    const int32_t index = lastMetIn(1, 0, leaves_, depth, stamp);
    if (index < 0) return {};
    return {index, serials_[static_cast<size_t>(index)]};
}

}  // namespace infero
