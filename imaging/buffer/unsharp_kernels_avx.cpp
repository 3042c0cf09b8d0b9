// The row kernels of the unsharp mask built for AVX2 and for AVX-512, function by function, so
// that the rest of the program stays on the baseline instruction set: the stages of
// unsharp_stages.h are inlined into each kernel and vectorised there on the wider registers.
#include "imaging/buffer/unsharp_kernels.h"

namespace imaging::unsharp_kernels {

#if defined(__x86_64__)

namespace {

template <typename T>
[[gnu::target("avx2")]] void avx2Luminance(const std::uint8_t* row, std::size_t width,
                                           bool redFirst, unsharp_stages::Luma* out) {
    unsharp_stages::computeLuminance<T>(row, width, redFirst, out);
}

template <typename T>
[[gnu::target("avx2")]] void avx2Interior(const unsharp_stages::InteriorRow& row,
                                          unsharp_stages::InteriorStages& stages) {
    unsharp_stages::sharpenInterior<T>(row, stages);
}

template <typename T>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void avx512Luminance(const std::uint8_t* row,
                                                                  std::size_t width, bool redFirst,
                                                                  unsharp_stages::Luma* out) {
    unsharp_stages::computeLuminance<T>(row, width, redFirst, out);
}

template <typename T>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void avx512Interior(
    const unsharp_stages::InteriorRow& row, unsharp_stages::InteriorStages& stages) {
    unsharp_stages::sharpenInterior<T>(row, stages);
}

}  // namespace

template <typename T>
const Kernels<T>& avx2Kernels() {
    static constexpr Kernels<T> kKernels{avx2Luminance<T>, avx2Interior<T>};
    return kKernels;
}

template <typename T>
const Kernels<T>& avx512Kernels() {
    static constexpr Kernels<T> kKernels{avx512Luminance<T>, avx512Interior<T>};
    return kKernels;
}

#else

template <typename T>
const Kernels<T>& avx2Kernels() {
    return baselineKernels<T>();
}

template <typename T>
const Kernels<T>& avx512Kernels() {
    return baselineKernels<T>();
}

#endif

template const Kernels<std::uint8_t>& avx2Kernels();
template const Kernels<std::uint16_t>& avx2Kernels();
template const Kernels<std::uint8_t>& avx512Kernels();
template const Kernels<std::uint16_t>& avx512Kernels();

}  // namespace imaging::unsharp_kernels
