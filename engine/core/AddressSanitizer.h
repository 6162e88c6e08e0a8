#pragma once
// Whether this build runs under AddressSanitizer. Memory that the game keeps for reuse hides a
// use after free from it, so the sanitizer builds take such memory from the heap every time.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERBSIDE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KERBSIDE_ADDRESS_SANITIZER 1
#endif

namespace engine {

#ifdef KERBSIDE_ADDRESS_SANITIZER
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif

}  // namespace engine
