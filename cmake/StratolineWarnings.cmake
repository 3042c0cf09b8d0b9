# Every target of the project compiles warning-free, in every build type. Warnings stop the build
# only where the project's own checks build (scripts/test, and so CI, and scripts/check-builds),
# which configure with -DWARNINGS_AS_ERRORS=ON: a person's or a packager's build with another
# compiler, which may warn of more, warns and goes on.
option(WARNINGS_AS_ERRORS "Stop the build on a compiler's warning (the project's own checks)" OFF)
add_compile_options(-Wall -Wextra)
if(WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# GCC 12 reports false overlaps, overflows and uninitialised reads inside inlined standard-library
# code at -O2 and above, and at -Os a false mismatch between a test's replacement operator new and
# operator delete. Where rewriting the line does not avoid one, the line silences that one warning
# with a diagnostic pragma and says why; clang does not know some of those warnings' names.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-unknown-warning-option)
endif()

# A unity build (CMAKE_UNITY_BUILD, as scripts/test configures) includes a library's sources into
# one unit, in which GCC takes a class that one source defines for a class of a header and warns
# that a member's type is local to the file. Only a unity build gives that warning, of no fault.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()
