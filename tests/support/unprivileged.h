// Gives up root in a child process, so that file permissions bind a test as
// they bind a user (root passes every permission check).
#pragma once

namespace infero::testing {

// True when the process now runs without root's rights.
bool becomeUnprivileged();

}  // namespace infero::testing
