/*
 * Works out how much the process may still allocate as the smaller of two figures: the room left
 * under the address-space limit, and the memory plus swap the kernel reports as free. A limit or
 * machine figure that cannot be read becomes SIZE_MAX, so it drops out of the minimum instead of
 * causing a refusal. Nothing is cached; a call reads the current state again.
 */
#include "kb/memorybudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace infero {

namespace {

// Pages mapped now, counted as RLIMIT_AS counts them; 0 when unknown.
size_t mappedBytes() {
    unsigned long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    const bool measured = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return measured ? pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Memory the machine can give without swapping others out, and its swap.
size_t machineMemoryAvailable() {
    std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr) return SIZE_MAX;
    size_t available = SIZE_MAX;
    size_t swapFree = 0;
    char line[256];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        unsigned long kib = 0;
        if (std::sscanf(line, "MemAvailable: %lu kB", &kib) == 1) available = kib * size_t{1024};
        if (std::sscanf(line, "SwapFree: %lu kB", &kib) == 1) swapFree = kib * size_t{1024};
    }
    std::fclose(meminfo);
    return available == SIZE_MAX ? SIZE_MAX : available + swapFree;
}

}  // namespace

size_t addressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    const size_t used = mappedBytes();
    const auto allowed = static_cast<size_t>(limit.rlim_cur);
    // Both figures are unsigned, so the comparison comes first: with more mapped than allowed, the
    // subtraction would wrap round to a huge value.
    return used < allowed ? allowed - used : 0;
}

size_t memoryForNewModel() {
    const size_t available = std::min(addressSpaceLeft(), machineMemoryAvailable());
    // Dividing before subtracting cannot overflow: 1000 bytes available give 1000 - 250 = 750.
    return available == SIZE_MAX ? SIZE_MAX : available - available / 4;
}

}  // namespace infero
