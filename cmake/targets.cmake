# The kinds of target. Each takes the .cpp files of the calling folder and the folders below it,
# or those that match SOURCES, and links LIBRARIES.

# What `make` builds: the libraries, the programs and their data, without tests.
add_custom_target(product)

macro(kavolt_parse_target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PLUGINS" ${ARGN})
  if(ARG_SOURCES)
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  endif()
endmacro()

# A library of which each user gets a copy, with a state of its own.
function(kavolt_add_static name)
  kavolt_parse_target(${ARGN})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC kavolt_abi ${ARG_LIBRARIES})
endfunction()

# A library that exists once in the process.
function(kavolt_add_shared name)
  kavolt_parse_target(${ARGN})
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
  target_link_libraries(${name} PUBLIC kavolt_abi ${ARG_LIBRARIES})
  add_dependencies(product ${name})
  install(TARGETS ${name} EXPORT Kavolt DESTINATION lib/kavolt)
endfunction()

# A library that is loaded by name: lib/kavolt/<name>.so.
function(kavolt_add_module name)
  kavolt_parse_target(${ARGN})
  set(map ${PROJECT_SOURCE_DIR}/cmake/plugin.map)
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS ${map})
  target_link_libraries(${name} PRIVATE kavolt_abi ${ARG_LIBRARIES})
  target_link_options(${name} PRIVATE LINKER:--version-script=${map})
  if(NOT KAVOLT_FUZZ)  # There the program supplies the sanitizers' run time.
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# A module that is part of the product.
function(kavolt_add_plugin name)
  kavolt_add_module(${name} ${ARGN})
  add_dependencies(product ${name})
  install(TARGETS ${name} DESTINATION lib/kavolt)
endfunction()

# A program; PLUGINS are built with it, since it loads them when it runs.
function(kavolt_add_program name)
  kavolt_parse_target(${ARGN})
  add_executable(${name} ${sources})
  if(KAVOLT_SANITIZERS)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  if(ARG_PLUGINS)
    add_dependencies(${name} ${ARG_PLUGINS})
  endif()
endfunction()

function(kavolt_add_test name)
  kavolt_add_program(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest_main)
  target_compile_options(${name} PRIVATE -O0)  # The code under test is in the libraries.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# The windows of a room (Qt only in `ui` folders and programs), linked into the library or
# program that shows them.
function(kavolt_add_ui name)
  kavolt_add_static(${name} ${ARGN})
  target_link_libraries(${name} PUBLIC kavolt_ui)
endfunction()

# A test of windows: offscreen unless QT_QPA_PLATFORM says otherwise, with a QApplication made
# before the tests run, and labelled `ui` so that `make screenshots` finds it.
function(kavolt_add_ui_test name)
  kavolt_add_program(${name} ${ARGN})
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ui_test_main.cpp)
  target_link_libraries(${name} PRIVATE test_support kavolt_ui Qt6::Test GTest::gtest)
  target_compile_options(${name} PRIVATE -O0)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ui ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# fuzz/<name>.cpp as the program fuzz-<name>. Without libFuzzer it is a test that replays the
# files of fuzz/cases/<name>.
function(kavolt_add_fuzzer name)
  kavolt_add_program(fuzz-${name} SOURCES ${name}.cpp ${ARGN})
  target_link_libraries(fuzz-${name} PRIVATE test_sandbox fuzz_accepted)
  add_dependencies(fuzzers fuzz-${name})
  if(KAVOLT_FUZZ)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(fuzz-${name} PRIVATE fuzz_replay)
    add_test(NAME FuzzCases.${name} COMMAND fuzz-${name} ${CMAKE_CURRENT_SOURCE_DIR}/cases/${name})
  endif()
endfunction()
