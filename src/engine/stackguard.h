// Keeps the engine's recursion within the stack of the thread that runs it.
// The prover recurses once per decision in a chain and once per level of a
// condition, so a deep enough model would otherwise overflow the stack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace infero {

// How many bytes of stack a consultation may use below the frame of
// runConsultation. The default suits the main thread: 6 MiB, or the stack
// limit less 2 MiB when that is smaller, and no more than half the address
// space RLIMIT_AS still leaves. A budget of 0 restores the default. Returns
// the budget chosen before (0 for the default).
size_t setEngineStackBudget(size_t bytes);
size_t engineStackBudget();

// Half the address space RLIMIT_AS still leaves the process; SIZE_MAX
// without such a limit.
size_t addressSpaceForStack();

// Remembers where the consultation's stack starts; runConsultation calls it first.
void markEngineStackBase();

namespace stackguard {
// Where the consultation's stack starts and how deep it may go below it.
extern uintptr_t base;
extern size_t budget;
}  // namespace stackguard

// True once the caller's frame lies deeper than the budget allows. Asked at
// every step of the recursion, so it is inline. The frame address is the real
// stack pointer's neighbourhood even when a sanitizer moves locals to a
// heap-held fake stack, so the measure stays true.
inline bool engineStackExhausted() {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here < stackguard::base && stackguard::base - here > stackguard::budget;
}

}  // namespace infero
