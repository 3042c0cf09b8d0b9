# -DSANITIZE=ON instruments every target with AddressSanitizer and UndefinedBehaviorSanitizer.
#
# A sanitized Debug build optimises the system's code at -Og, which compiles about a third faster
# than -O1 and keeps the sanitizers' reports as close to the source. The code that works on every
# pixel or every byte of a job (the print core, the imaging and colour libraries, the colour
# framework stand-in, the property-list reader and the stream decoder of the tests) is optimised at
# -O1 instead (STRATO_PER_PIXEL_CODE_OPTIONS, which those folders add): instrumented code of less
# optimisation runs the heavier tests several times slower, and these folders are where the tests
# spend their processor time. The test programs themselves, heavy in GoogleTest templates and light
# in work, stay at -O0 (STRATO_TEST_COMPILE_OPTIONS), which compiles them far faster.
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
  add_compile_options(${_sanitize_flags} $<$<CONFIG:Debug>:-Og>)
  add_link_options(${_sanitize_flags})
  set(STRATO_PER_PIXEL_CODE_OPTIONS $<$<CONFIG:Debug>:-O1>)
  set(STRATO_TEST_COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0> $<$<CONFIG:Debug>:-g0> -fno-sanitize=address,undefined)
endif()
