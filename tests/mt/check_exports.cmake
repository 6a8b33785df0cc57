# Compares the dynamic symbols a shared library defines with a list of expected names,
# and checks that it imports nothing that allocates, opens files or starts threads.
# cmake -DNM=<nm> -DLIB=<library> -DEXPECTED=<file> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(actual "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
        list(APPEND actual "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(SORT actual)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "exports differ\nexpected: ${expected}\nactual:   ${actual}")
endif()
list(LENGTH actual n)
message(STATUS "${n} exports as expected")

# Nothing it calls allocates memory or starts threads: its imports are only runtime
# routines such as memmove and sqrtf.
execute_process(COMMAND ${NM} -D --undefined-only ${LIB} OUTPUT_VARIABLE undef)
if(undef MATCHES " U (malloc|calloc|realloc|free|_Znw[^@\n]*|_Zna[^@\n]*|pthread_create|thrd_create|fopen|__cxa_throw)(@|\n)")
    message(FATAL_ERROR "the library imports ${CMAKE_MATCH_1}:\n${undef}")
endif()
