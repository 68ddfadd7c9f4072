// Puts a benchmark model into the program's globals, and checks that the
// rule compiler reads its rule texts as the conditions they were written from.
#pragma once

#include <string>

#include "bench_model.h"

namespace infero {

// Replaces the model in the globals by this one, texts and all.
void installBenchModel(const BenchModel& model);

// Compiles every rule of the model in the globals (installed from model) and
// compares its code and literal rows with the condition's. False, with the
// first difference in problem, when a text would mean something else.
bool compiledAsWritten(const BenchModel& model, std::string& problem);

}  // namespace infero
