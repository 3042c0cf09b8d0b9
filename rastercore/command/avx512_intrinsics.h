// The processor's intrinsics, for the command generator's AVX-512 kernels.
#pragma once

#if defined(__x86_64__)
// GCC 12's AVX-512 intrinsics pass a deliberately undefined vector as the merge source of
// their unmasked forms, which its uninitialised-use check takes for a fault once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
