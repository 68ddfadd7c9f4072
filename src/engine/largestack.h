// Runs work on a thread of its own with a stack of the given size, so that a
// consultation of a very deep model can run to its report.
#pragma once

#include <cstddef>
#include <functional>

namespace infero {

// Runs work on a new thread with a stack of stackBytes and waits for it; the
// engine's stack budget follows that stack for the run and is put back after.
// When no such thread can be had (an address-space limit), half the stack is
// tried, and so on down to a few MiB; when not even that can be had, work runs
// on the calling thread under the usual budget and the result is false.
bool runOnLargeStack(const std::function<void()>& work, size_t stackBytes);

}  // namespace infero
