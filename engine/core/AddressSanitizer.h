#pragma once
// Whether this build runs under the address sanitizer (GCC and clang say so
// in different ways): units that hand out memory of their own then let the
// sanitizer see each block.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIARA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TIARA_ADDRESS_SANITIZER)
#define TIARA_ADDRESS_SANITIZER 1
#endif
