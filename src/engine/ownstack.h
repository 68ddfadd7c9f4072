// Runs work on the calling thread but on a large stack of its own, so that a
// consultation of a very deep model can run to its report while everything
// it calls on the way (a front end's dialogs and their nested event loops)
// stays on the thread it belongs to.
#pragma once

#include <cstddef>
#include <functional>

namespace infero {

// Switches the calling thread to a stack of stackBytes (fewer, down to
// 16 MiB, when the memory limit does not allow that much), runs work there,
// and switches back. The engine's stack budget follows that stack for the run
// and is put back after. When no such stack can be had at all, work runs on
// the calling stack under the usual budget and the result is false. An
// exception that work throws is thrown again on the calling stack.
bool runOnOwnStack(const std::function<void()>& work, size_t stackBytes);

}  // namespace infero
