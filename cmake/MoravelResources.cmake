# Helpers for files the build makes rather than keeps: resources drawn or synthesised by a
# small tool of the tree, and default files placed beside the program.

# moravel_generated_resources(TARGET lib NAME name TOOL tool)
# Runs `tool <folder>`, which writes its files and "<name>.qrc" listing them into <folder>,
# compiles that resource file and adds it to `lib`. The library registers it with
# Q_INIT_RESOURCE(<name>) (static libraries drop resource objects nobody refers to).
function(moravel_generated_resources)
    cmake_parse_arguments(R "" "TARGET;NAME;TOOL" "" ${ARGN})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${R_NAME})
    set(qrc ${dir}/${R_NAME}.qrc)
    set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${R_NAME}.cpp)
    add_custom_command(OUTPUT ${qrc}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${R_TOOL} ${dir}
        DEPENDS ${R_TOOL}
        COMMENT "Generating the ${R_NAME} resources")
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt5::rcc --name ${R_NAME} --output ${cpp} ${qrc}
        DEPENDS ${qrc} ${R_TOOL}
        COMMENT "Compiling the ${R_NAME} resources")
    set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
    target_sources(${R_TARGET} PRIVATE ${cpp})
endfunction()

# moravel_default_file(TARGET exe SOURCE file [NAME name])
# After every build of `exe`, places `file` beside it as `name` (default: the file's own name)
# unless a file of that name is already there: the copy an installation ships, which the
# program and its user then change as their own.
function(moravel_default_file)
    cmake_parse_arguments(D "" "TARGET;SOURCE;NAME" "" ${ARGN})
    if(NOT D_NAME)
        get_filename_component(D_NAME ${D_SOURCE} NAME)
    endif()
    add_custom_command(TARGET ${D_TARGET} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${D_SOURCE} -DDESTINATION=$<TARGET_FILE_DIR:${D_TARGET}>/${D_NAME}
                -P ${CMAKE_SOURCE_DIR}/cmake/CopyIfAbsent.cmake
        VERBATIM)
endfunction()
