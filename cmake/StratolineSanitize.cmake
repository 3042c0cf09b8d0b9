# -DSANITIZE=ON instruments every target with AddressSanitizer and UndefinedBehaviorSanitizer.
#
# A sanitized Debug build optimises the code under test at -O1: instrumented -O0 code runs the
# heavier tests several times slower. The test programs themselves, heavy in GoogleTest templates
# and light in work, stay at -O0 (STRATO_TEST_COMPILE_OPTIONS), which compiles them far faster.
#
# The test programs' own sources are built without the sanitizers. Their instrumentation takes
# about half of the test programs' compile time, the longest step of the build, and would check the
# tests rather than the system: the system's libraries, which the tests run, keep both sanitizers,
# and every test program links the sanitizers' runtime, whose allocator and leak check cover every
# allocation the program makes.
#
# Nor do the test programs' own sources carry debug information: a failed expectation names its
# file and line by itself, and the sanitizers' reports point into the system's libraries, which
# keep theirs. Line tables took a sixth of the test programs' compile time.
if(SANITIZE)
  set(_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_sanitize_flags} $<$<CONFIG:Debug>:-O1>)
  add_link_options(${_sanitize_flags})
  set(STRATO_TEST_COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0> $<$<CONFIG:Debug>:-g0> -fno-sanitize=address,undefined)
endif()
