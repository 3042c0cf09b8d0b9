// What the processor runs beyond the build's own instruction set, for the kernels that pick the
// widest set they have at run time.
#pragma once

namespace imaging {

/// True when the processor and the system run AVX2 code.
inline bool avx2Available() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

/// True when the processor and the system run AVX-512 code with 8- and 16-bit lanes (AVX-512 F,
/// BW and VL).
inline bool avx512Available() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

}  // namespace imaging
