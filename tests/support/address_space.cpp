/*
 * Works the limit out from the process's own page count, the first number in /proc/self/statm.
 */
#include "support/address_space.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace infero::testing {

void limitAddressSpaceAbove(rlim_t headroom) {
    unsigned long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // _Exit runs no exit handlers, so the child does not repeat the parent's clean-up.
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) std::_Exit(2);
    std::fclose(statm);
    // With pages of 4096 bytes, 1000 pages and a headroom of 1000000 give a limit of 5096000
    // bytes.
    const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
}

}  // namespace infero::testing
