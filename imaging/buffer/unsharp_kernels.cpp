// The baseline row kernels of the unsharp mask and the choice of the fastest set.
#include "imaging/buffer/unsharp_kernels.h"

namespace imaging::unsharp_kernels {

namespace {

// Gives the always-inlined stage a function of its own, so that the kernel table has an address to
// hold.
template <typename T>
void baselineLuminance(const std::uint8_t* row, std::size_t width, bool redFirst,
                       unsharp_stages::Luma* out) {
    unsharp_stages::computeLuminance<T>(row, width, redFirst, out);
}

template <typename T>
void baselineInterior(const unsharp_stages::InteriorRow& row,
                      unsharp_stages::InteriorStages& stages) {
    unsharp_stages::sharpenInterior<T>(row, stages);
}

}  // namespace

template <typename T>
const Kernels<T>& baselineKernels() {
    static constexpr Kernels<T> kKernels{baselineLuminance<T>, baselineInterior<T>};
    return kKernels;
}

template <typename T>
const Kernels<T>& fastestKernels() {
    // Tested from the widest set to the narrowest, so a processor with both gets AVX-512. The
    // static makes the tests run once for each T; later calls only read the reference.
    static const Kernels<T>& fastest = avx512Available() ? avx512Kernels<T>()
                                       : avx2Available() ? avx2Kernels<T>()
                                                         : baselineKernels<T>();
    return fastest;
}

// The template bodies are defined in this file alone, so other files link against these
// instantiations; a further sample type needs its own pair.
template const Kernels<std::uint8_t>& baselineKernels();
template const Kernels<std::uint16_t>& baselineKernels();
template const Kernels<std::uint8_t>& fastestKernels();
template const Kernels<std::uint16_t>& fastestKernels();

}  // namespace imaging::unsharp_kernels
