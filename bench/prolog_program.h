// The benchmark model as a tabled SWI-Prolog program: d(N) holds when
// decision N is reached. main proves every decision once, in order, and
// prints how many were reached and the sum of their numbers.
#pragma once

#include <string>

#include "bench_model.h"

namespace infero {

std::string prologProgram(const BenchModel& model);

}  // namespace infero
