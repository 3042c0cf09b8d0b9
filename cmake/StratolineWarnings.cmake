# Every target of the project compiles warning-free, in every build type.
add_compile_options(-Wall -Wextra -Werror)

# GCC 12 reports false overlaps, overflows and uninitialised reads inside inlined standard-library
# code at -O2 and above, and at -Os a false mismatch between a test's replacement operator new and
# operator delete. Where rewriting the line does not avoid one, the line silences that one warning
# with a diagnostic pragma and says why; clang does not know some of those warnings' names.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-unknown-warning-option)
endif()
