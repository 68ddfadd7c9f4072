/*
 * Swaps root for an ordinary user, or changes nothing when there is no root to give up.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <unistd.h>

namespace infero::testing {

namespace {
constexpr uid_t kNobody = 65534;
}

bool becomeUnprivileged() {
    if (::geteuid() != 0) return true;
    // The user id goes last: without root the calls that drop the groups would be refused.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() != 0;
}

}  // namespace infero::testing
