# Common compile options and the helpers every folder uses to declare tests.

# ccache, when installed, serves the three build trees of a test run (scripts/test) and the
# rebuilds after a checkout. A launcher given on the command line wins.
find_program(MORAVEL_CCACHE ccache)
foreach(lang C CXX)
    if(MORAVEL_CCACHE AND NOT CMAKE_${lang}_COMPILER_LAUNCHER)
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${MORAVEL_CCACHE})
    endif()
endforeach()

add_compile_options(-Wall -Wextra)
# The client's libraries are static and linked into some 450 programs, each of which carried its
# own copy of their debug information: 16 GB of an 18 GB build tree, enough to fill a test
# machine's disk with the three trees of a test run. The debug information proper now stays in
# a .dwo file beside each object, read from there by gdb, perf and the sanitizers' symbolizer,
# and what a program keeps (line tables, the name index) is compressed: a tree is about 3 GB.
add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>)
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

# Every test under tests/ carries two labels besides its own: its folder there ("session",
# "protocol"; tests/mt/builder counts as "mt") and its tier:
#   unit  the test's own process (in-process fakes on loopback, an Xvfb of its own at most);
#   sim   peers started beside it (the camera simulator, ONVIF device, RTSP, HTTP and database
#         servers) or ports fixed on the host;
#   e2e   the built client under Xvfb, driven by a script.
# The tier comes from TIER where a test names it, else from the helper libraries it links (the
# property MORAVEL_TEST_TIER on a library in tests/support) or from its script (one using the
# Xvfb harness is e2e); a test added by plain add_test names it with moravel_test_tier().
# The labels are set when the folder's CMakeLists.txt ends; a test without a tier stops the
# configuration there.
set(MORAVEL_TEST_TIERS unit sim e2e)
# The Python test helpers (moravel_testkit) and the camera simulator's package, for scripts.
set(MORAVEL_TEST_PYTHONPATH "${CMAKE_SOURCE_DIR}/tests/support/python:${CMAKE_SOURCE_DIR}/tests/sim")
# A test with OWN_NETNS runs in a network namespace of its own with only loopback: the fixed
# ports (the player's RTP block from 10000) and 127.0.0.x addresses it takes are its alone, so
# it needs no resource lock and no serial slot. Making one needs root; elsewhere it skips.
set(MORAVEL_OWN_NETNS ${CMAKE_SOURCE_DIR}/tests/support/netns/own_netns)

function(_moravel_label_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    foreach(test IN LISTS tests)
        get_property(tier TEST ${test} PROPERTY MORAVEL_TIER)
        if(NOT tier IN_LIST MORAVEL_TEST_TIERS)
            message(FATAL_ERROR "Test ${test} in tests/${rel} has no tier (${MORAVEL_TEST_TIERS}): "
                "give it TIER or name it with moravel_test_tier()")
        endif()
        set_property(TEST ${test} APPEND PROPERTY LABELS ${folder} ${tier})
        # A sub-folder's tests carry its path too (optional/radar), to run one feature alone.
        set(groups tests_${folder} tests_${tier})
        if(NOT rel STREQUAL folder AND NOT rel STREQUAL "")
            set_property(TEST ${test} APPEND PROPERTY LABELS ${rel})
            string(REPLACE "/" "_" rel_group "${rel}")
            list(APPEND groups tests_${rel_group})
        endif()
        # tests_<folder> and tests_<tier> build the test executables of one label.
        if(TARGET ${test})
            foreach(group ${groups})
                if(NOT TARGET ${group})
                    add_custom_target(${group})
                endif()
                add_dependencies(${group} ${test})
            endforeach()
        endif()
        get_property(python TEST ${test} PROPERTY MORAVEL_PYTHON_SCRIPT)
        if(python)
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "PYTHONPATH=${MORAVEL_TEST_PYTHONPATH}")
        endif()
    endforeach()
endfunction()

# Schedules the labelling for the end of the calling folder (once per folder).
function(_moravel_label_at_end)
    get_property(scheduled DIRECTORY PROPERTY MORAVEL_LABELS_SCHEDULED)
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/" at)
    if(NOT scheduled AND at EQUAL 0)
        set_property(DIRECTORY PROPERTY MORAVEL_LABELS_SCHEDULED TRUE)
        cmake_language(DEFER CALL _moravel_label_tests)
    endif()
endfunction()

# moravel_test_tier(tier test...): the tier of tests added by plain add_test.
function(moravel_test_tier tier)
    if(NOT tier IN_LIST MORAVEL_TEST_TIERS)
        message(FATAL_ERROR "moravel_test_tier: ${tier} is none of ${MORAVEL_TEST_TIERS}")
    endif()
    set_property(TEST ${ARGN} PROPERTY MORAVEL_TIER ${tier})
    _moravel_label_at_end()
endfunction()

# The tier the libraries give: "sim" when one of them, or one they link, starts peers.
function(_moravel_tier_of_libs out)
    set(queue ${ARGN})
    set(seen "")
    set(tier unit)
    while(queue)
        list(POP_FRONT queue lib)
        if(NOT TARGET "${lib}" OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(lib_tier ${lib} MORAVEL_TEST_TIER)
        if(lib_tier)
            set(tier ${lib_tier})
            break()
        endif()
        get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
        if(deps)
            list(APPEND queue ${deps})
        endif()
    endwhile()
    set(${out} ${tier} PARENT_SCOPE)
endfunction()

# moravel_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [ENV ...] [QT_MAIN]
#                  [OWN_NETNS] [TIER unit|sim|e2e])
# One GoogleTest executable run as one ctest test. GUI tests run offscreen; QT_MAIN gives
# the test a QApplication, and with it the hook that keeps the offscreen platform's own leak
# at exit out of the sanitizer's report (test_qt_offscreen_leaks; a test that makes its own
# application lists it in LIBS). The label "sanitize" puts a test in the sanitizer run too.
function(moravel_add_test)
    cmake_parse_arguments(T "QT_MAIN;OWN_NETNS" "NAME;TIMEOUT;TIER" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_QT_MAIN)
        if(NOT test_qt_offscreen_leaks IN_LIST T_LIBS)
            list(APPEND T_LIBS test_qt_offscreen_leaks)
        endif()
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
    if(T_OWN_NETNS)
        add_test(NAME ${T_NAME} COMMAND ${MORAVEL_OWN_NETNS} $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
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
    if(NOT T_TIER)
        _moravel_tier_of_libs(T_TIER ${T_LIBS})
    endif()
    moravel_test_tier(${T_TIER} ${T_NAME})
endfunction()

# moravel_add_script_test(NAME name SCRIPT file.py [ARGS ...] [LAUNCHER ...] [OWN_NETNS]
#                         [TIER unit|sim|e2e])
# A Python script of the calling folder run by Debian's interpreter (after LAUNCHER, e.g. an
# xvfb-run command), with the test helpers' package (moravel_testkit) and the camera
# simulator importable. A script that uses the Xvfb harness is e2e; others name their tier.
function(moravel_add_script_test)
    cmake_parse_arguments(S "OWN_NETNS" "NAME;SCRIPT;TIER" "ARGS;LAUNCHER" ${ARGN})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${S_SCRIPT})
    if(S_OWN_NETNS)
        list(PREPEND S_LAUNCHER ${MORAVEL_OWN_NETNS})
    endif()
    add_test(NAME ${S_NAME} COMMAND ${S_LAUNCHER} ${MORAVEL_PYTHON} ${script} ${S_ARGS})
    if(S_OWN_NETNS)
        set_tests_properties(${S_NAME} PROPERTIES SKIP_RETURN_CODE ${MORAVEL_SKIP_RETURN_CODE})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    if(NOT S_TIER)
        file(READ ${script} text)
        if(text MATCHES "moravel_testkit(\\.| import )([a-z_]+, )*xvfb_harness")
            set(S_TIER e2e)
        else()
            message(FATAL_ERROR "${script}: name the test's TIER (unit, sim or e2e)")
        endif()
    endif()
    set_property(TEST ${S_NAME} PROPERTY MORAVEL_PYTHON_SCRIPT TRUE)
    moravel_test_tier(${S_TIER} ${S_NAME})
endfunction()

# moravel_xvfb_run(var WIDTHxHEIGHT): the command that runs what follows it under an Xvfb
# of its own on a free display (moravel_testkit.xvfb_run: the server picks the display, so
# tests side by side never take the same one). The server never resets: a client
# connecting just as the last one left would be dropped.
function(moravel_xvfb_run out screen)
    find_program(MORAVEL_XVFB Xvfb REQUIRED)
    set(${out} env PYTHONPATH=${MORAVEL_TEST_PYTHONPATH} ${MORAVEL_PYTHON} -m moravel_testkit.xvfb_run ${screen}
        PARENT_SCOPE)
endfunction()

# moravel_add_fuzzer(NAME name SOURCES ... [LIBS ...] [CORPUS dir] [OPTIONS -flag=value ...])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). Every build links it with a small
# main that replays the seed corpus, run as a test; with MORAVEL_FUZZ a real libFuzzer
# binary is built too and run for a bounded time as a test labelled "fuzz". OPTIONS are
# libFuzzer flags of the target's own (-max_len for file readers); scripts/fuzz takes
# them from the test's command line.
set(MORAVEL_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the fuzz build")
set(MORAVEL_FUZZ_SEED 1 CACHE STRING "libFuzzer seed of the bounded fuzz runs")
function(moravel_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS;OPTIONS" ${ARGN})
    if(NOT F_CORPUS)
        set(F_CORPUS ${CMAKE_SOURCE_DIR}/tests/fixtures/corpus/${F_NAME})
    endif()
    add_executable(${F_NAME}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${F_CORPUS})
    set_tests_properties(${F_NAME}_replay PROPERTIES LABELS "sanitize;fuzz_replay" TIMEOUT 120)
    moravel_test_tier(unit ${F_NAME}_replay)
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
                 -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 ${F_OPTIONS} ${work} ${F_CORPUS})
        set_tests_properties(${F_NAME} PROPERTIES LABELS "fuzz" TIMEOUT 300)
        moravel_test_tier(unit ${F_NAME})
        add_dependencies(sanitize_all ${F_NAME})
    endif()
endfunction()
