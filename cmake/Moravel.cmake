# Common compile options and the helpers every folder uses to declare tests.

add_compile_options(-Wall -Wextra)
if(MORAVEL_WERROR)
    add_compile_options(-Werror)
endif()
if(SANITIZE)
    add_compile_options(-fsanitize=${SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${SANITIZE})
endif()

# In the fuzzing build every library carries coverage instrumentation, so the fuzz targets
# are guided by the parsers' own branches and not only by their entry points.
if(MORAVEL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

# Debian's interpreter: the tests' peers need its packages (python3-gi and friends).
find_program(MORAVEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

find_package(GTest REQUIRED)

# A test that skips is reported as "Not Run (Skipped)", never as passed: the GoogleTest
# mains in tests/support exit with this code when a test skipped and none failed.
set(MORAVEL_SKIP_RETURN_CODE 77)

# Debian's Qt is not built with ThreadSanitizer: its hand-overs are named in a suppressions
# file (see there), given to every test of the ThreadSanitizer build, and the copies and
# compares Qt makes through memcpy and friends are not checked (the locks that order them are
# inside Qt, out of sight, so a report there is unfounded). Options set outside come after
# ours, so they win.
set(MORAVEL_TSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/sanitizers/tsan.supp)
if(SANITIZE MATCHES "thread")
    set(MORAVEL_TEST_ENV_MODIFICATION
        "TSAN_OPTIONS=string_prepend:suppressions=${MORAVEL_TSAN_SUPPRESSIONS} halt_on_error=1 ignore_noninstrumented_modules=1 ")
endif()

# What the sanitizer builds compile: tests labelled "sanitize" or "tsan" and the fuzz targets.
add_custom_target(sanitize_all)
add_custom_target(tsan_all)

# moravel_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [ENV ...] [QT_MAIN])
# One GoogleTest executable run as one ctest test. GUI tests run offscreen; QT_MAIN gives
# the test a QApplication. The label "sanitize" puts a test in the sanitizer run too.
function(moravel_add_test)
    cmake_parse_arguments(T "QT_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_QT_MAIN)
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_qt_main GTest::gtest)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest test_gtest_main)
    endif()
    # Mains of the test's own include SkipExitCode.h too.
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${T_NAME} PRIVATE
        MORAVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        MORAVEL_BINARY_DIR="${CMAKE_BINARY_DIR}"
        MORAVEL_PYTHON="${MORAVEL_PYTHON}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        SKIP_RETURN_CODE ${MORAVEL_SKIP_RETURN_CODE}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}"
        ENVIRONMENT_MODIFICATION "${MORAVEL_TEST_ENV_MODIFICATION}")
    if("sanitize" IN_LIST T_LABELS)
        add_dependencies(sanitize_all ${T_NAME})
    endif()
    if("tsan" IN_LIST T_LABELS)
        add_dependencies(tsan_all ${T_NAME})
    endif()
endfunction()

# moravel_xvfb_run(var WIDTHxHEIGHT): the command that runs what follows it under an Xvfb
# of its own on a free display. The server never resets: a client connecting just as the
# last one left would be dropped.
function(moravel_xvfb_run out screen)
    find_program(MORAVEL_XVFB_RUN xvfb-run REQUIRED)
    set(${out} ${MORAVEL_XVFB_RUN} -a -s "-screen 0 ${screen}x24 -noreset" PARENT_SCOPE)
endfunction()

# moravel_add_fuzzer(NAME name SOURCES ... [LIBS ...] [CORPUS dir])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). Every build links it with a small
# main that replays the seed corpus, run as a test; with MORAVEL_FUZZ a real libFuzzer
# binary is built too and run for a bounded time as a test labelled "fuzz".
set(MORAVEL_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the fuzz build")
set(MORAVEL_FUZZ_SEED 1 CACHE STRING "libFuzzer seed of the bounded fuzz runs")
function(moravel_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT F_CORPUS)
        set(F_CORPUS ${CMAKE_SOURCE_DIR}/tests/fixtures/corpus/${F_NAME})
    endif()
    add_executable(${F_NAME}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${F_CORPUS})
    set_tests_properties(${F_NAME}_replay PROPERTIES LABELS "sanitize;fuzz_replay" TIMEOUT 120)
    add_dependencies(sanitize_all ${F_NAME}_replay)
    if(MORAVEL_FUZZ)
        add_executable(${F_NAME} ${F_SOURCES})
        target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
        target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
        target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
        set(work ${CMAKE_BINARY_DIR}/fuzz-work/${F_NAME})
        file(MAKE_DIRECTORY ${work})
        # A fixed seed keeps the CI run repeatable; longer runs by hand pick their own seed.
        add_test(NAME ${F_NAME} COMMAND ${F_NAME} -seed=${MORAVEL_FUZZ_SEED} -max_total_time=${MORAVEL_FUZZ_SECONDS}
                 -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 ${work} ${F_CORPUS})
        set_tests_properties(${F_NAME} PROPERTIES LABELS "fuzz" TIMEOUT 300)
        add_dependencies(sanitize_all ${F_NAME})
    endif()
endfunction()
