# Most of the compile time of a source goes to the standard library headers, and of a test
# file to GoogleTest's as well. With DRIFT_FAST_BUILD the libraries and the test programs
# therefore compile against those headers precompiled, and the test programs compile their
# files in batches (unity builds); the sanitizers stay on. Our own headers stay out: their
# namespace-scope definitions (class registrations) would be compiled into every object, so
# every file got slower and each program would have to link the libraries they come from.
set(DRIFT_STD_PCH
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <deque> <functional> <limits> <map>
  <memory> <mutex> <optional> <ostream> <set> <sstream> <stdexcept> <string> <string_view>
  <tuple> <unordered_map> <utility> <variant> <vector>)
set(DRIFT_TEST_PCH ${DRIFT_STD_PCH} <filesystem> <thread> <gmock/gmock.h> <gtest/gtest.h>)

# drift_pch(NAME HEADERS... [DEPS targets...] [DEFINITIONS definitions...])
#   An object library that only compiles one precompiled header, for other targets to reuse
#   (REUSE_FROM) so that it is compiled once. It is compiled with their flags (the same global
#   options), so GCC accepts it in each of them; with -Winvalid-pch and -Werror a mismatch
#   fails the build instead of going slow unnoticed.
function(drift_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;DEFINITIONS" ${ARGN})
  set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the precompiled header ${name}.\n")
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(DRIFT_FAST_BUILD)
  drift_pch(drift_std_pch HEADERS ${DRIFT_STD_PCH})
  if(DRIFT_TESTS)
    drift_pch(drift_test_pch HEADERS ${DRIFT_TEST_PCH}
      DEPS GTest::gtest GTest::gmock DEFINITIONS DRIFT_ASSETS_DIR="${DRIFT_ASSETS_DIR}")
  endif()
endif()

# drift_library(NAME SOURCES... [DEPS targets...])
#   A static library whose public include root is the repository root, so
#   headers are included as "engine/core/GameObject.h".
function(drift_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(DRIFT_FAST_BUILD)
    target_precompile_headers(${name} REUSE_FROM drift_std_pch)
  endif()
endfunction()

# drift_tests(NAME SOURCES... [DEPS targets...] [WRAPPER command words...])
#   One GoogleTest executable per folder; each test case becomes a CTest test. WRAPPER runs
#   the executable (its listing and every test) through a command, such as
#   `env NAME=VALUE... scripts/with-xvfb`.
function(drift_tests name)
  if(NOT DRIFT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;WRAPPER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE DRIFT_ASSETS_DIR="${DRIFT_ASSETS_DIR}")
  if(DRIFT_FAST_BUILD)
    target_precompile_headers(${name} REUSE_FROM drift_test_pch)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DRIFT_TEST_BATCH_SIZE})
    # A batch is one translation unit, so the names a test file declares outside its tests
    # must differ from those of the other test files of its folder. In a batch GCC sees each
    # test file as a header, and so takes the fixtures in its anonymous namespace for types
    # that headers would share between files.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Every test case starts its program once. As a position-independent executable, a
  # sanitizer build spends a third of that start in the dynamic loader, relocating millions
  # of pointers in the sanitizers' own tables.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  # The tests' environment comes through the target's emulator, which GoogleTest's discovery
  # runs the listing and the tests with: a list-valued ENVIRONMENT property does not survive
  # the discovery script (only its first entry reached the tests). Saved data of a test that
  # does not pick a folder of its own stays in the build tree, never in the user's data folder.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;DRIFT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};${ARG_WRAPPER}")
  # CTest names are GoogleTest's own (NO_PRETTY_VALUES): a printed parameter in a name can
  # change from run to run, and the same name then selects the test in both tools.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
endfunction()

# drift_link_whole(TARGET libs...)
#   Links libraries whole into an executable: classes that are only ever created by name
#   (from scene and template files) register from static objects that the linker would
#   otherwise drop.
function(drift_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# drift_link_engine_classes(TARGET)
#   Links the engine's component libraries whole into an executable that already links them
#   through drift_game (where CMake allows no second link feature, so the linker is told
#   directly): scene files name engine components that no game code refers to.
function(drift_link_engine_classes target)
  if(NOT TARGET ${target})
    return() # tests are not built in this preset
  endif()
  set(engine_classes "")
  foreach(lib engine_core engine_data engine_physics engine_render engine_audio engine_ui)
    list(APPEND engine_classes "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${engine_classes} "LINKER:--no-whole-archive")
endfunction()
