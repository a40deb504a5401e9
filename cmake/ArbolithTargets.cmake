# Shared target settings: warnings and sanitizers are set per target, never globally.

function(arbolith_target_settings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wimplicit-fallthrough -Wsuggest-override -Wnon-virtual-dtor)
    if(ARBOLITH_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(ARBOLITH_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
    if(ARBOLITH_FUZZ)
        # Coverage for libFuzzer everywhere; the fuzzer's own main is linked into the targets.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
            -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# arbolith_library(<subsystem> SOURCES ... DEPS ...): the static library arbolith_<subsystem>.
function(arbolith_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(arbolith_${name} STATIC ${ARG_SOURCES})
    target_include_directories(arbolith_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(arbolith_${name} PUBLIC ${ARG_DEPS})
    arbolith_target_settings(arbolith_${name})
    set_property(GLOBAL APPEND PROPERTY ARBOLITH_LIBRARIES arbolith_${name})
endfunction()

# arbolith_test(<name> SOURCES ... DEPS ... [LABELS ...]): one GoogleTest executable.
function(arbolith_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} arbolith_testsupport GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        ARBOLITH_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
        ARBOLITH_DATA_DIR="${ARBOLITH_DATA_DIR}")
    arbolith_target_settings(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# Static libraries that a module links are built position-independent. Their functions are never
# replaced from outside, so calls inside them stay direct (-fno-semantic-interposition).
function(arbolith_position_independent)
    foreach(target IN LISTS ARGN)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endforeach()
endfunction()

# arbolith_module(<name> SOURCES ... DEPS ...): the shared module <name>.so that the programs open
# when first needed (core/module_loader.h), so that a large library and everything it depends on
# is loaded only by the commands and windows that use it. It exports its entry function only;
# what it links stays inside it. Built into ARBOLITH_MODULE_BUILD_DIR, installed into
# ARBOLITH_MODULE_INSTALL_DIR.
function(arbolith_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY "${ARBOLITH_MODULE_BUILD_DIR}")
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
    if(NOT ARBOLITH_FUZZ)
        # Every symbol resolved at link time, so that a missing library fails the build, not a
        # user's first import (the fuzzer's coverage hooks come from the executable).
        target_link_options(${name} PRIVATE -Wl,-z,defs)
    endif()
    arbolith_target_settings(${name})
    set_property(GLOBAL APPEND PROPERTY ARBOLITH_MODULES ${name})
endfunction()
