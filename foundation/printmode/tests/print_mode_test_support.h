// What the print-mode tests share: the shipped models of optimise levels 1 and 2, and a
// print-mode table freed with its scope.
#pragma once

#include <cstdint>
#include <memory>

#include "helpers/kmem.h"
#include "printmode/print_mode_table.h"

namespace printmodetest {

/// A shipped model of optimise level 1; it also shifts to a fast mode.
inline constexpr std::int32_t kOptimizeLevelOne = 7440;
/// A shipped model of optimise level 2.
inline constexpr std::int32_t kOptimizeLevelTwo = 5170;

/// Frees a print-mode table the way MakePrintModeTable's caller must.
struct TableDeleter {
    void operator()(char** table) const { KMEM::k_DisposHandle(kPrintModeHandleKind, &table); }
};
/// A print-mode table made by MakePrintModeTable, freed at the end of the scope.
using Table = std::unique_ptr<char*, TableDeleter>;

}  // namespace printmodetest
