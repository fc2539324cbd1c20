# Helpers that keep each folder's CMakeLists.txt to a line or two.
#
# jv_library(<name> [DEPS targets...] [PKG pkg-config-modules...] [EXCLUDE regex] [ALONE file-names...])
#   A static library of every .cpp under the calling folder. The repository
#   root is the include root: `#include "platform/foundation/Value.h"`.
#   Libraries with classes registered by name must be linked into programs
#   with jv_link_whole() so their registrations survive static linking.
include(${CMAKE_CURRENT_LIST_DIR}/JVUnity.cmake)

function(jv_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS;PKG;PRIVATE_DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  jv_unity_sources(${name} srcs SOURCES ${srcs} ALONE ${ARG_ALONE})
  add_library(${name} STATIC ${srcs})
  set_property(GLOBAL APPEND PROPERTY JV_STACK_LIBRARIES ${name})
  jv_precompile(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  foreach(pkg ${ARG_PKG})
    string(MAKE_C_IDENTIFIER "${pkg}" id)
    jv_pkg(${id} ${pkg})
    target_link_libraries(${name} PUBLIC PkgConfig::${id})
  endforeach()
endfunction()

# jv_pkg(<var> <module>) imports a pkg-config module once as PkgConfig::<var>.
function(jv_pkg var module)
  if(NOT TARGET PkgConfig::${var})
    pkg_check_modules(${var} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()

# jv_link_whole(<target> libs...) links libraries whole, keeping classes
# that only register themselves by name.
function(jv_link_whole target)
  get_target_property(on_stack ${target} JV_ON_STACK)
  if(on_stack)
    # The shared stack already holds every library whole.
    target_link_libraries(${target} PRIVATE ${ARGN})
    return()
  endif()
  foreach(lib ${ARGN})
    # A library with no sources yet is an interface: nothing to keep whole.
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${target} PRIVATE ${lib})
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
      # Another library may depend on this one plainly (one feature using
      # another); the program keeps the one whole occurrence.
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    endif()
  endforeach()
endfunction()

# jv_test(<name> [DEPS targets...] [ALONE file-names...]) builds every .cpp
# in the calling folder into one GoogleTest program, in unity batches like a
# library's, and registers it with CTest (run one case with the program's
# --gtest_filter).
function(jv_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;LABELS;ALONE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  jv_unity_sources(${name} srcs SOURCES ${srcs} ALONE ${ARG_ALONE})
  add_executable(${name} ${srcs})
  jv_precompile(${name} <gtest/gtest.h>)
  target_compile_options(${name} PRIVATE ${JV_TEST_COMPILE_OPTIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The programs of the features, the app, the extension and the fuzz
  # corpus load the whole stack; those of the module kit, the SDK, the UI
  # kit and the tools only the layers below the features, so no feature's
  # registrations or hooks (script modules, web plugins, hook proxies) run
  # under their tests. The platform's and foundation's programs keep only
  # their own libraries: the module kit's process-wide hooks on navigation
  # and view controllers would change the platform behaviour they test,
  # and configuration declarations are gathered from the section of the
  # one module that reads them, the program's own.
  set(stacks)
  if(NOT JV_STACK OR CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(platform|foundation[^/]*)(/|$)")
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(features|app|extension|fuzz)(/|$)")
    set(stacks jv_stack jv_stack_base)
  else()
    set(stacks jv_stack_base)
  endif()
  if(stacks)
    # First on the line: every library symbol is then defined before the
    # archives come, so the linker takes nothing from them and the program
    # keeps one copy of each (the archives still bring their usage
    # requirements and system libraries).
    target_link_libraries(${name} PRIVATE ${stacks})
    set_property(TARGET ${name} PROPERTY JV_ON_STACK ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} jv_testsupport GTest::gtest GTest::gmock)
  set(labels unit ${ARG_LABELS})
  # One CTest entry per program: a sanitizer build pays about a second to
  # start each process, which per test case would be most of the run.
  # GTEST_SHUFFLE=1 in the environment runs each program shuffled, so a
  # test that leans on another's leftovers fails; the output names the seed
  # (GTEST_RANDOM_SEED=<seed> repeats that order).
  # SHARDS n: a long program runs as n entries, each a part of its cases
  # (gtest's sharding), so on a 2-core machine no entry holds a core for
  # minutes while the other idles at the end of the run.
  # Each entry takes one "cpu" slot of the resource file scripts/test hands
  # CTest (as many as the programs it runs at once), so the journeys, which
  # mostly wait on their worlds in real time, run beside them in "world"
  # slots of their own instead of holding a program's place. Without that
  # file CTest ignores the slots.
  if(ARG_SHARDS AND ARG_SHARDS GREATER 1)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.${shard} PROPERTIES LABELS "${labels}" RESOURCE_GROUPS "cpu:1" ENVIRONMENT
        "JV_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" RESOURCE_GROUPS "cpu:1"
    ENVIRONMENT "JV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The standard headers nearly every file includes, precompiled once for all
# libraries and once for all test programs (gtest added): most of a small
# file's compile time is spent on them, and a header per target would cost a
# compile and ~90 MB of disk each. Targets borrow the donor's header; GCC
# falls back to the plain headers if a target's flags ever make it unusable.
set(JV_PCH_HEADERS <algorithm> <cstdint> <functional> <map> <memory> <mutex> <optional>
  <string> <string_view> <utility> <variant> <vector> <expected>)

function(jv_precompile target)
  if(JV_NO_PCH)
    return()
  endif()
  if(ARGN)
    set(donor jv_pch_gtest)
  else()
    set(donor jv_pch)
  endif()
  if(NOT TARGET ${donor})
    add_library(${donor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch-donor.cpp)
    target_precompile_headers(${donor} PRIVATE ${JV_PCH_HEADERS} ${ARGN})
    if(ARGN)
      # The test programs' header: made with their flags, or GCC ignores it.
      target_compile_options(${donor} PRIVATE ${JV_TEST_COMPILE_OPTIONS})
      target_link_libraries(${donor} PRIVATE GTest::gtest)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# jv_child_program(<test> <DEFINE> <program>): <DEFINE> names a program the
# test runs as a child by its path under the build tree, which the test
# resolves with testsupport::builtProgram(). The same text in every clone,
# so the test's objects stay reusable from the compiler cache.
function(jv_child_program test define program)
  target_compile_definitions(${test} PRIVATE
    "${define}=\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}>\"")
endfunction()

# jv_web_engine_program(<target>): a sanitized program that loads the web
# engine or runs panel scripts. JavaScriptCore is built without type information and uses
# std::shared_ptr itself; the program's copy of the control block's release
# (which the engine's calls bind to) must then carry no dynamic-type check,
# or every release of an engine-owned block aborts. The program's own files
# come first in the link, so their copy is the one kept.
function(jv_web_engine_program target)
  if(JV_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# jv_shared_stack(): two shared libraries holding every jv_library whole,
# for the sanitized test programs: jv_stack_base the layers below the
# features (tools and simulators among them), jv_stack the features, the
# app's and the extension's on top of it. Linked statically, each program
# carried its own copy of what it used (60 to 150 MB each, 6 GB in all); on
# the shared copies they hold only their own tests. Call once every
# library has been declared.
function(jv_shared_stack)
  get_property(libs GLOBAL PROPERTY JV_STACK_LIBRARIES)
  set(base)
  set(upper)
  foreach(lib ${libs})
    get_target_property(dir ${lib} SOURCE_DIR)
    if(dir MATCHES "^${PROJECT_SOURCE_DIR}/(features|app|extension)(/|$)")
      list(APPEND upper ${lib})
    else()
      list(APPEND base ${lib})
    endif()
  endforeach()
  jv_stack_library(jv_stack_base ${base})
  jv_stack_library(jv_stack ${upper})
endfunction()

function(jv_stack_library name)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/stack.cpp)
  if(NOT name STREQUAL "jv_stack_base")
    # Before the archives, as in the test programs: the base's symbols are
    # then defined and no lower library is copied in again.
    target_link_libraries(${name} PRIVATE jv_stack_base)
  endif()
  foreach(lib ${ARGN})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    set_property(TARGET ${name} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
  # Registrations by name must survive even where no program names a symbol.
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  # The stack's calls to its own functions bind when it is linked, not by a
  # lookup at each program's start and at each function's first call (5 to
  # 15% of a short program's CPU). Its data stays shared with the program's
  # copies, so a header's function-local static is still one object.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/stack-exports.map)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/stack-exports.map)
  # The leak checker reads every library's line tables at each program's
  # exit (to match its suppressions); inflating this one's cost 2.3 s a
  # program, uncompressed it costs 150 MB of disk once.
  if(JV_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--compress-debug-sections=none)
  endif()
endfunction()
