// The row kernels of the unsharp mask, one set per instruction set: the same source
// (unsharp_stages.h) compiled for the baseline, for AVX2 and for AVX-512, with the same results
// to the bit. UnsharpST and UnsharpL use the widest set the processor runs; declared apart from
// unsharp.h so that tests can run each of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/buffer/instruction_sets.h"
#include "imaging/buffer/unsharp_stages.h"

namespace imaging::unsharp_kernels {

/// The kernels of one instruction set for samples of T.
template <typename T>
struct Kernels {
    /// unsharp_stages::computeLuminance.
    void (*luminance)(const std::uint8_t* row, std::size_t width, bool redFirst,
                      unsharp_stages::Luma* out);
    /// unsharp_stages::sharpenInterior.
    void (*interior)(const unsharp_stages::InteriorRow& row,
                     unsharp_stages::InteriorStages& stages);
};

/// The kernels on the build's own instruction set.
template <typename T>
const Kernels<T>& baselineKernels();
/// The AVX2 kernels; only to be run when avx2Available().
template <typename T>
const Kernels<T>& avx2Kernels();
/// The AVX-512 kernels; only to be run when avx512Available().
template <typename T>
const Kernels<T>& avx512Kernels();

/// The kernels of the widest instruction set the processor runs, chosen on the first call.
template <typename T>
const Kernels<T>& fastestKernels();

}  // namespace imaging::unsharp_kernels
