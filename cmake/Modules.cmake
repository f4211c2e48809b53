# Each layer is one library made of every .cpp file below its folder, so adding a file
# needs no edit here. Warnings are errors on our own code only.
function(zavro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

function(zavro_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
    zavro_warnings(${name})
    zavro_precompile(${name} zavro_platform ${zavro_layer_headers})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  endif()
endfunction()

# Links a layer target whether it is a static or an interface library.
function(zavro_link name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The JSON library and the standard headers cost more to compile than most of our files; with
# ZAVRO_PRECOMPILE_HEADERS they are compiled once for the layers (host: zavro_platform) and once,
# with the test framework, for the test programs (host: zavro_test_support). It pays with clang
# (a fifth to two fifths off a file); with gcc loading the header costs what it saves.
set(zavro_layer_headers <nlohmann/json.hpp> <functional> <memory> <optional> <string> <vector>)
set(zavro_test_headers ${zavro_layer_headers} <gtest/gtest.h> <gmock/gmock.h>)

function(zavro_precompile target host)
  get_target_property(kind ${target} TYPE)
  if(NOT ZAVRO_PRECOMPILE_HEADERS OR kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(target STREQUAL host)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()
