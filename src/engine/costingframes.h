// The estimates of decisions running now, one costing frame each, innermost
// last. A decision met while its own estimate runs counts 1 for the circle it
// closes, so a result that met such a flag holds only while that estimate,
// and the ones around it, still run. Frames are numbered by depth and carry a
// serial, so a frame that closed and a later one at the same depth differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace infero {

// A result that met the costing flag of the frame at index holds while that
// same frame runs; index -1: it met none.
struct FrameMark {
    int32_t index = -1;
    uint32_t serial = 0;
};

class CostingFrames {
public:
    void build(int16_t decisionCount);

    int32_t depth() const { return depth_; }
    // Decision n's estimate begins: its frame is the innermost one.
    void open(int16_t n);
    void close() { --depth_; }

    // Decision n's costing flag was read: what runs now depends on its frame.
    void noteReadOf(int16_t n) { noteRead(frameOf_[n - 1]); }
    // The index of the frame of decision n, whose estimate runs.
    int32_t frameIndexOf(int16_t n) const { return frameOf_[n - 1]; }
    // The frame at index was met through a kept result that met it.
    void noteRead(int32_t index);

    // Advanced by every read: work that begins notes it to see what it met.
    uint64_t readStamp() const { return readStamp_; }
    // The innermost frame below depth met since the stamp, as a mark; index
    // -1 for none.
    FrameMark lastMetSince(int32_t depth, uint64_t stamp) const;

    // The frame of the mark still runs (true for a mark of no frame).
    bool isOpen(const FrameMark& mark) const {
        if (mark.index < 0) return true;
        return mark.index < depth_ && serials_[static_cast<size_t>(mark.index)] == mark.serial;
    }
    // A result that met a frame that has closed is never used again.
    bool hasClosed(const FrameMark& mark) const { return mark.index >= 0 && !isOpen(mark); }

private:
    int32_t lastMetIn(int32_t depth, uint64_t since) const;

    int32_t depth_ = 0;
    std::vector<int32_t> frameOf_;  // by decision: the index of its latest frame
    std::vector<uint32_t> serials_;
    uint32_t nextSerial_ = 0;
    // When each frame was last met, by frame index, as a tree of maxima.
    std::vector<uint64_t> reads_;
    int32_t leaves_ = 1;
    uint64_t readStamp_ = 0;
};

}  // namespace infero
