// The estimate cache of one consultation as its parts see it: the reader
// graph, where the rules' operands start, the kept entries, the settling bits
// and the costing frames, with the epoch that every change of the
// consultation's state advances.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/costingframes.h"
#include "engine/keptentries.h"
#include "engine/operandstarts.h"
#include "engine/readergraph.h"
#include "engine/settlingbits.h"

namespace infero {

struct CacheState {
    bool active = false;
    // The options the kept results were worked out with.
    int16_t shortCircuit = 0;
    int16_t depthOptimization = 0;

    ReaderGraph graph;
    OperandStarts operands;
    KeptEntries entries;
    SettlingBits settling;
    CostingFrames frames;

    // Advanced by every change of the state and every result made stale.
    uint64_t epoch = 0;
    // The highest ruleStack entry used by the work running now.
    int32_t stackPeak = -1;
    // Evaluations without a question running now, and what they made stale.
    int32_t freeEvaluations = 0;
    std::vector<NodeId> clearedInFreeEvaluation;

    // A node made stale makes stale every node that reads it, unless that one
    // holds nothing already: then nothing that reads it holds anything either.
    void markStale(NodeId node);
    // Drops what node holds but not what reads it, which is dealt with apart;
    // a later markStale still goes through it to its readers.
    void dropValue(NodeId node);
    void forgetEverything();
    // What a decided decision's nodes give stays, whatever its rules read.
    bool isConstant(NodeId node) const;

private:
    std::vector<NodeId> pending_;
};

}  // namespace infero
