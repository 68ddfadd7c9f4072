// How much memory the process can still count on, so that a model too large
// to hold is refused before it is read instead of ending the program.
#pragma once

#include <cstddef>

namespace infero {

// Address space the process may still map under RLIMIT_AS; SIZE_MAX without
// such a limit.
size_t addressSpaceLeft();

// Bytes a model being read may take: what the address-space limit leaves and
// what the machine has available, less a quarter kept for the rest of the
// program. SIZE_MAX when neither can be measured.
size_t memoryForNewModel();

}  // namespace infero
