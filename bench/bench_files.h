// The files of one benchmark model in a folder: NAME.rkb (the model),
// NAME.answers (the --answers argument), NAME.pl (the Prolog program) and
// NAME.expected (reached count and number sum).
#pragma once

#include <string>

#include "bench_model.h"

namespace infero {

// Installs the model in the globals, checks its compiled rules and writes
// its files. False with the reason in problem.
bool writeBenchFiles(const BenchModel& model, const std::string& folder, std::string& problem);

}  // namespace infero
