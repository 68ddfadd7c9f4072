// Which decisions a settling pass must look at. A pass settles only a
// decision that is open (no value, not being proved) and whose settling is
// not kept as -1 for every path: this keeps both as bits, so that a pass over
// thousands of decisions finds the few that can change in a few words.
#pragma once

#include <cstdint>
#include <vector>

namespace infero {

class SettlingBits {
public:
    void build(int16_t decisionCount);

    void setOpen(int16_t n, bool open);
    // Decision n's settling is kept as -1 (known) or may give something (not known).
    void setKnownUnsettled(int16_t n, bool known);
    void forgetKnown();

    // The most ruleStack entries a settling kept as -1 needs to give its -1:
    // with less room left than that, every open decision is looked at.
    void noteStackNeed(int32_t entries);
    int32_t stackNeed() const { return stackNeed_; }

    // A settling kept as -1 while the costing frame at index runs: it may
    // give something once that frame closes.
    void noteKnownWithinFrame(int32_t index, int16_t n);
    void frameClosed(int32_t index);

    // The first open decision from n on whose settling is not known to give
    // -1, or, when knownCounts is false, the first open one; 0 for none.
    // Only decisions whose bit is set in mayChange count, when it is given.
    int16_t next(int32_t n, bool knownCounts, const uint64_t* mayChange) const;

private:
    static void setBit(std::vector<uint64_t>& bits, int16_t n, bool on);

    int16_t decisionCount_ = 0;
    std::vector<uint64_t> open_;
    std::vector<uint64_t> unsettled_;
    int32_t stackNeed_ = 0;
    // By costing frame index: decisions known to settle to -1 while that frame runs.
    std::vector<std::vector<int16_t>> knownWithinFrame_;
};

}  // namespace infero
