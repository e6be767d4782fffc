# A shipped program: how it is built, started and linked, its version resource
# and manifest on Windows, where it is installed, and what it prints.
#   duo_add_program(<name> DESCRIPTION <text> EXPECTED <file> SOURCES <source>...)
# EXPECTED names the file of the program's exact output, one line per write:
# the tests, benchmark floors and fixtures all take the bytes from there.
# Every program is listed in the global property DUO_SHIPPED_PROGRAMS. Its property
# DUO_SHIPPED_FILE names the image the tests run: the one the archive holds
# (installed and stripped, cmake/Packaging.cmake), or the built one when
# nothing is installed.
include(GNUInstallDirs)
set(DUO_STAGED_DIR ${PROJECT_BINARY_DIR}/staged)

function(duo_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;EXPECTED" "SOURCES")
    add_executable(${name} ${arg_SOURCES})
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_link_libraries(${name} PRIVATE duo_program_start_and_link duo_compile_without_runtime)
    duo_link_time_stamp(${name})
    cmake_path(ABSOLUTE_PATH arg_EXPECTED BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES DUO_EXPECTED_OUTPUT ${arg_EXPECTED} DUO_DESCRIPTION "${arg_DESCRIPTION}")
    set_property(GLOBAL APPEND PROPERTY DUO_SHIPPED_PROGRAMS ${name})
    if(DUO_INSTALL)
        set_target_properties(${name} PROPERTIES
            DUO_SHIPPED_FILE ${DUO_STAGED_DIR}/${CMAKE_INSTALL_BINDIR}/${name}${CMAKE_EXECUTABLE_SUFFIX})
    else()
        set_target_properties(${name} PROPERTIES DUO_SHIPPED_FILE $<TARGET_FILE:${name}>)
    endif()

    if(WIN32)
        set(DUO_PROGRAM_NAME ${name})
        set(DUO_DESCRIPTION "${arg_DESCRIPTION}")
        set(manifest ${PROJECT_SOURCE_DIR}/platform/windows/program.manifest)
        if(MSVC)
            # The linker embeds a manifest given as a source. Without
            # /MANIFESTUAC:NO it merges in a UAC fragment of its own, which
            # moves our trustInfo to another namespace.
            set(DUO_MANIFEST_RESOURCE "")
            target_sources(${name} PRIVATE ${manifest})
            target_link_options(${name} PRIVATE /MANIFESTUAC:NO)
        else()
            set(DUO_MANIFEST_RESOURCE "1 24 \"${manifest}\"  // CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST")
            # The resource compiler reports no file that it reads: an edit of
            # the manifest must still rebuild the resources.
            set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}.rc PROPERTIES OBJECT_DEPENDS ${manifest})
        endif()
        configure_file(${PROJECT_SOURCE_DIR}/platform/windows/version.rc.in ${name}.rc @ONLY)
        # Compiled in a target of its own, without the program's include
        # folders, which it does not need: GNU windres hands each of them to
        # its preprocessor through a shell, escaping spaces and parentheses
        # alone, so a folder whose name holds an apostrophe broke the build.
        add_library(duo_${name}_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:duo_${name}_resources>)
    endif()

    if(DUO_INSTALL)
        install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    endif()
endfunction()

# Writes <folder>/expected_lines.h, which gives a C or C++ program the lines
# that <program> prints, as string literals, through an X macro:
#   #define EXPECTED_LINES(LINE) LINE("first\n") LINE("second\n")
# For the benchmark's floors and the tests' fixtures.
function(duo_expected_lines_header program folder)
    get_target_property(expected ${program} DUO_EXPECTED_OUTPUT)
    file(STRINGS ${expected} lines)
    set(literals "")
    foreach(line IN LISTS lines)
        string(REPLACE "\\" "\\\\" line "${line}")
        string(REPLACE "\"" "\\\"" line "${line}")
        string(APPEND literals " LINE(\"${line}\\n\")")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/expected_lines.h CONTENT
        "/* What ${program} prints, one line per write (generated from its expected output). */\n#define EXPECTED_LINES(LINE)${literals}\n"
        @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
endfunction()
