// Which decisions a full consultation of a benchmark model reaches, worked
// out directly from the conditions: every rule refers only to decisions
// further on, so settling them from the last to the first needs no search.
#pragma once

#include <cstdint>

#include "bench_model.h"

namespace infero {

struct Outcome {
    int reachedCount = 0;
    int64_t numberSum = 0;  // the sum of the reached decisions' numbers
};

Outcome expectedOutcome(const BenchModel& model);

}  // namespace infero
