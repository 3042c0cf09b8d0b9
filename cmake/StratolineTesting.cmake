# strato_add_gtest(<name> [QT] [PROCESS_PER_TEST] [LONG] SOURCES <files...> [LINK <targets...>]
#                  [LABELS <labels...>] [TIMEOUT <s>] [RESOURCE_LOCK <name>] [SHARDS <count>])
#
# Builds one GoogleTest program and registers it with CTest, as one test named after the program
# that runs all of its tests in one process. Starting a sanitized program costs more than most of
# its tests, so a run of them one process each would spend most of its time starting programs.
# The program says only what failed (--gtest_brief). Its limit is STRATO_TEST_PROGRAM_TIMEOUT, or
# TIMEOUT where that is longer. A program whose tests mostly wait out limits of seconds (printers
# that stop answering, stall limits) runs as SHARDS processes side by side, each with its share of
# the tests (cmake/run-gtest-shards), so that its waits overlap instead of holding a processor's
# turn in the suite one after another; such tests keep nothing between them but what each process
# makes for itself.
#
# The programs whose tests each need a process of their own (PROCESS_PER_TEST: a daemon or a
# library that a process sets up once), and those that start a host (RESOURCE_LOCK
# STRATO_HOST_LOCK), whose tests take seconds each and spread over the processors, have each of
# their tests registered with CTest instead, each with the limit TIMEOUT (default 120 s). A
# parameterised test is registered under the name its suite's name generator gives, never under a
# dump of the parameter's bytes: every INSTANTIATE_TEST_SUITE_P names its cases.
#
# LeakSanitizer reads the suppressions of system libraries' leaks from lsan_suppressions.txt;
# STRATO_TEST_ENVIRONMENT holds that setting for tests registered otherwise.
#
# The sanitizer runtime of GCC 12 intercepts __tls_get_addr and takes a dynamic TLS block that
# malloc happened to place 16 bytes past a page boundary for one with the header of a glibc older
# than 2.25, whose two words before it it then reads as the block's place and size. The thread
# tracer of the leak check at exit dies on that ("Tracer caught signal 11"), now and then, in any
# program that dlopens a library with thread-local variables, as the plug-in tests do. With the
# interception off the tracer still scans every thread's stack and static TLS, and a dynamic TLS
# block stays reachable through the thread's own table of them.
#
# Tests that hold the same RESOURCE_LOCK never run at the same time. They are started before the
# others (STRATO_LOCKED_TEST_COST; CTest starts the costliest tests first when it has not timed
# them yet), so that their chain, one test after another, runs beside the rest of the suite
# instead of after it on a machine of few processors. The programs and scripts that take most of a
# minute on their own (LONG; STRATO_LONG_TEST_COST) start right after them, before the many short
# ones: started in their place among those, one ran alone at the end of the suite while the other
# processors stood idle.
#
# The tests that start an image-editing host or open the print dialog, or count the running hosts,
# are given RESOURCE_LOCK STRATO_HOST_LOCK, and their programs run through STRATO_OWN_PROCESSES
# (testing/own_processes): in namespaces of their own, in which they see only the hosts they
# started, whatever a person or another test run has open on the same machine. Tests registered
# otherwise put STRATO_OWN_PROCESSES before their command and ${STRATO_HOST_TEST_PROPERTIES} among
# their properties. Where the launcher makes its namespaces (it runs `true` and says nothing), such
# tests run side by side like the others; only where it cannot do they hold the lock, one at a
# time. Either way they start first.
#
# The GoogleTest and gMock headers are precompiled once, in the tiny program strato_gtest_pch,
# and every test program reuses that header instead of parsing them again in each source. A
# program on Qt (QT) is built position-independent (-fPIC), as Qt asks, which that header made
# for -fPIE does not suit: such programs link Qt's widgets and test library and reuse the header
# of strato_qt_gtest_pch, which holds Qt's widget headers as well (not its test library's, whose
# headers read the test folder that each program is given in a definition of its own).
#
# A test program is a unity build: its sources are compiled together, up to 16 in one unit, so
# that the templates of GoogleTest and of the code under test that they share are instantiated
# and generated once per unit instead of once per source. The sources of one program therefore
# define no two things of the same name, even in anonymous namespaces: what several of them use
# lives once in a header of their folder.

set(STRATO_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt:print_suppressions=0:intercept_tls_get_addr=0")

set(STRATO_LOCKED_TEST_COST 1000)
set(STRATO_LONG_TEST_COST 500)
set(STRATO_TEST_PROGRAM_TIMEOUT 900)

set(STRATO_HOST_LOCK running_image_editor)
set(STRATO_OWN_PROCESSES ${PROJECT_SOURCE_DIR}/testing/own_processes/run-with-own-processes)
set(STRATO_GTEST_SHARDS ${CMAKE_CURRENT_LIST_DIR}/run-gtest-shards)
execute_process(COMMAND ${STRATO_OWN_PROCESSES} true
                RESULT_VARIABLE _own_processes_status ERROR_VARIABLE _own_processes_refusal)
if(_own_processes_status EQUAL 0 AND _own_processes_refusal STREQUAL "")
  set(STRATO_HOST_TEST_PROPERTIES COST ${STRATO_LOCKED_TEST_COST})
else()
  message(STATUS "The tests that start a host run one at a time: ${_own_processes_refusal}")
  set(STRATO_HOST_TEST_PROPERTIES RESOURCE_LOCK ${STRATO_HOST_LOCK} COST ${STRATO_LOCKED_TEST_COST})
endif()

add_executable(strato_gtest_pch ${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp)
target_link_libraries(strato_gtest_pch PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_options(strato_gtest_pch PRIVATE ${STRATO_TEST_COMPILE_OPTIONS})
set(STRATO_TEST_STD_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream>
                          <functional> <memory> <optional> <random> <set> <span> <sstream> <string>
                          <thread> <vector>)
target_precompile_headers(strato_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                                                  ${STRATO_TEST_STD_HEADERS})

find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(strato_qt_gtest_pch ${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp)
target_link_libraries(strato_qt_gtest_pch PRIVATE GTest::gtest GTest::gmock GTest::gtest_main
                                                  Qt6::Widgets)
target_compile_options(strato_qt_gtest_pch PRIVATE ${STRATO_TEST_COMPILE_OPTIONS})
target_precompile_headers(strato_qt_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                                                      ${STRATO_TEST_STD_HEADERS} <QtWidgets>)

function(strato_add_gtest name)
  cmake_parse_arguments(ARG "QT;PROCESS_PER_TEST;LONG" "TIMEOUT;RESOURCE_LOCK;SHARDS"
                        "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${STRATO_TEST_COMPILE_OPTIONS})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    target_precompile_headers(${name} REUSE_FROM strato_qt_gtest_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM strato_gtest_pch)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # The discovered tests' properties reach CTest as one flat list of names and values, in which an
  # empty value vanishes and a second label would be a word of its own: either shifts the names
  # after it into the place of values (an empty lock made "COST" the lock of every test, which then
  # ran one at a time). So the list names only properties that have a value, and the tests carry
  # the first label only.
  set(properties ENVIRONMENT "${STRATO_TEST_ENVIRONMENT}")
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
    list(APPEND properties LABELS ${label})
  endif()
  if(ARG_RESOURCE_LOCK STREQUAL STRATO_HOST_LOCK)
    list(APPEND properties ${STRATO_HOST_TEST_PROPERTIES})
  elseif(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK} COST ${STRATO_LOCKED_TEST_COST})
  elseif(ARG_LONG)
    list(APPEND properties COST ${STRATO_LONG_TEST_COST})
  endif()
  if(NOT ARG_PROCESS_PER_TEST AND NOT ARG_RESOURCE_LOCK)
    set(timeout ${STRATO_TEST_PROGRAM_TIMEOUT})
    if(ARG_TIMEOUT GREATER timeout)
      set(timeout ${ARG_TIMEOUT})
    endif()
    if(ARG_SHARDS)
      add_test(NAME ${name} COMMAND ${STRATO_GTEST_SHARDS} ${ARG_SHARDS} $<TARGET_FILE:${name}>
                                    --gtest_brief=1)
    else()
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ${properties})
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # gtest_discover_tests runs the program, to list its tests and to run them, behind the emulator.
  if(ARG_RESOURCE_LOCK STREQUAL STRATO_HOST_LOCK)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${STRATO_OWN_PROCESSES})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${properties})
endfunction()

# strato_add_qt_dialog_tests(<name> [DIALOGS <dialogs...>] LINK <targets...> [SOURCES <files...>]
#                            [SHOT_LINK <targets...>] [INCLUDES <folders...>]
#                            [DEFINITIONS <definitions...>] [DEPENDS <targets...>])
#
# Dialogs' or panels' tests on real widgets, offscreen, and their screenshot test that writes PNGs
# into the build folder's screenshots/: <name>_qt_tests from <dialog>_qt_test.cpp and
# <name>_screenshot_test from screenshot_<dialog>.cpp of each of DIALOGS (default: <name>; a
# dialog whose sources lie in another folder is named with that folder), each with the further
# SOURCES, linked with LINK (the screenshot test also with SHOT_LINK) and built with INCLUDES,
# DEFINITIONS and after DEPENDS. Related dialogs share one pair of programs: each program costs a
# compile unit's fixed part, a link and a start, which for a Qt test is as much as a dialog's own
# tests cost to build.
function(strato_add_qt_dialog_tests name)
  cmake_parse_arguments(ARG "" "" "DIALOGS;SOURCES;LINK;SHOT_LINK;INCLUDES;DEFINITIONS;DEPENDS"
                        ${ARGN})
  if(NOT ARG_DIALOGS)
    set(ARG_DIALOGS ${name})
  endif()
  set(test_sources)
  set(shot_sources)
  foreach(dialog ${ARG_DIALOGS})
    get_filename_component(folder "${dialog}" DIRECTORY)
    get_filename_component(dialog "${dialog}" NAME)
    if(folder)
      string(APPEND folder /)
    endif()
    list(APPEND test_sources ${folder}${dialog}_qt_test.cpp)
    list(APPEND shot_sources ${folder}screenshot_${dialog}.cpp)
  endforeach()
  strato_add_gtest(${name}_qt_tests QT
    SOURCES ${test_sources} ${ARG_SOURCES}
    LINK qt_test_main dialogs_qt_fixture ${ARG_LINK} Qt6::Test
    LABELS plugin qt)
  strato_add_gtest(${name}_screenshot_test QT
    SOURCES ${shot_sources} ${ARG_SOURCES}
    LINK dialogs_qt_fixture dialogs_screenshot_session ${ARG_LINK} ${ARG_SHOT_LINK}
    LABELS plugin qt
    TIMEOUT 120)
  target_compile_definitions(${name}_screenshot_test PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  foreach(target ${name}_qt_tests ${name}_screenshot_test)
    target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
    if(ARG_DEFINITIONS)
      target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
    endif()
    add_dependencies(${target} ${ARG_DEPENDS})
  endforeach()
endfunction()
