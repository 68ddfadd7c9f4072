// Whether the tests run under AddressSanitizer, whose shadow memory does not
// fit under an address-space limit (RLIMIT_AS).
#pragma once

namespace infero::testing {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif

}  // namespace infero::testing
