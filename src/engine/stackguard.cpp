#include "engine/stackguard.h"

#include <sys/resource.h>

#include <cstdint>

namespace infero {

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kPreferredBudget = 6 * kMiB;
// Room left for the frames the exchanges need while a question waits (a
// nested event loop with its dialog) and for what lies above runConsultation.
constexpr size_t kReserve = 2 * kMiB;

size_t budget = 0;
uintptr_t stackBase = 0;

size_t defaultBudget() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kPreferredBudget;
    const auto available = static_cast<size_t>(limit.rlim_cur);
    if (available <= 2 * kReserve) return available / 2;
    return available - kReserve < kPreferredBudget ? available - kReserve : kPreferredBudget;
}

// The frame address is the real stack pointer's neighbourhood even when a
// sanitizer moves locals to a heap-held fake stack, so the measure stays true.
__attribute__((noinline)) uintptr_t currentFrame() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

void setEngineStackBudget(size_t bytes) {
    budget = bytes;
}

size_t engineStackBudget() {
    if (budget == 0) budget = defaultBudget();
    return budget;
}

void markEngineStackBase() {
    engineStackBudget();
    stackBase = currentFrame();
}

bool engineStackExhausted() {
    const uintptr_t here = currentFrame();
    return here < stackBase && stackBase - here > budget;
}

}  // namespace infero
