#include "engine/stackguard.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include "kb/memorybudget.h"

namespace infero {

namespace stackguard {
uintptr_t base = 0;
size_t budget = 0;
}  // namespace stackguard

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kPreferredBudget = 6 * kMiB;
// Room left for the frames the exchanges need while a question waits (a
// nested event loop with its dialog) and for what lies above runConsultation.
constexpr size_t kReserve = 2 * kMiB;

size_t chosenBudget = 0;

size_t withinLimit(size_t available) {
    if (available <= 2 * kReserve) return available / 2;
    return std::min(available - kReserve, kPreferredBudget);
}

}  // namespace

// The main thread's stack grows into the address space as the engine
// recurses, and so does everything else the consultation allocates, hence half.
size_t addressSpaceForStack() {
    const size_t left = addressSpaceLeft();
    return left == SIZE_MAX ? SIZE_MAX : left / 2;
}

namespace {

size_t defaultBudget() {
    size_t budget = kPreferredBudget;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        budget = withinLimit(static_cast<size_t>(limit.rlim_cur));
    const size_t addressSpace = addressSpaceForStack();
    if (addressSpace != SIZE_MAX) budget = std::min(budget, withinLimit(addressSpace));
    return budget;
}

// The frame address is the real stack pointer's neighbourhood even when a
// sanitizer moves locals to a heap-held fake stack, so the measure stays true.
__attribute__((noinline)) uintptr_t currentFrame() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

size_t setEngineStackBudget(size_t bytes) {
    const size_t previous = chosenBudget;
    chosenBudget = bytes;
    return previous;
}

size_t engineStackBudget() {
    return chosenBudget != 0 ? chosenBudget : defaultBudget();
}

void markEngineStackBase() {
    stackguard::budget = engineStackBudget();
    stackguard::base = currentFrame();
}

}  // namespace infero
