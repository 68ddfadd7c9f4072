// Limits a child process's address space, so that a test can show what the
// program does when memory runs out without taking the machine's.
#pragma once

#include <sys/resource.h>

namespace infero::testing {

// In a child: limits the address space to what is mapped now and headroom
// bytes more. Ends the child with code 2 when the limit cannot be set.
void limitAddressSpaceAbove(rlim_t headroom);

}  // namespace infero::testing
