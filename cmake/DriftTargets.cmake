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
endfunction()

# drift_tests(NAME SOURCES... [DEPS targets...])
#   One GoogleTest executable per folder; each test case becomes a CTest test.
function(drift_tests name)
  if(NOT DRIFT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE DRIFT_ASSETS_DIR="${DRIFT_ASSETS_DIR}")
  # CTest names are GoogleTest's own (NO_PRETTY_VALUES): a printed parameter in a name can
  # change from run to run, and the same name then selects the test in both tools. Saved data
  # of a test that does not pick a folder of its own stays in the build tree, never in the
  # user's data folder.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;DRIFT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}")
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
