# With DUO_LINT=ON (the lint and lint-windows presets), CMake runs clang-tidy
# (.clang-tidy: every finding an error) and cppcheck on the sources of ours
# as it compiles them, with that compile's own flags: a finding fails the
# build. A native build analyses every source it compiles. A cross build
# analyses only the targets with code of its target's own: a source under a
# windows/ or posix/ folder, or one that includes an OS header or asks which
# target it is built for. The rest is the same text on every target, and the
# native build analyses it. GoogleTest, built here for the cross builds, is
# left out (tests/CMakeLists.txt).
option(DUO_LINT "Run clang-tidy and cppcheck on every source of ours as it compiles" OFF)
if(NOT DUO_LINT)
    return()
endif()

find_program(DUO_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(DUO_CPPCHECK NAMES cppcheck)
if(NOT DUO_CLANG_TIDY OR NOT DUO_CPPCHECK)
    duo_install_hint(analyzers hint)
    message(FATAL_ERROR "DUO_LINT needs clang-tidy and cppcheck. ${hint}")
endif()

# Our headers too, wherever they are in the tree.
set(tidy ${DUO_CLANG_TIDY} --quiet --header-filter=^${PROJECT_SOURCE_DIR}/)
set(CMAKE_C_CLANG_TIDY ${tidy})
set(CMAKE_CXX_CLANG_TIDY ${tidy})

set(cppcheck ${DUO_CPPCHECK} --enable=warning,style,performance,portability --inline-suppr
    --suppress=missingIncludeSystem --suppress=*:/usr/* --error-exitcode=1 --quiet)
if(WIN32)
    # cppcheck does not know the target's predefined macros.
    list(APPEND cppcheck --platform=win64 -D_WIN32 -D_WIN64 -D__MINGW32__ -D__MINGW64__)
endif()
set(CMAKE_C_CPPCHECK ${cppcheck} --std=c11)
set(CMAKE_CXX_CPPCHECK ${cppcheck} --std=c++20 --library=googletest)

# The target's own code, in a source's path or text.
set(duo_target_code_path "^(.*/)?(windows|posix)/")
set(duo_target_code_text
    "#[ \t]*include[ \t]*[<\"](windows|unistd|sys/[a-z]+)\\.h[>\"]|_WIN32|_WIN64|__MINGW|_MSC_VER|__linux__|__unix__")

function(duo_analyse_target_code_only directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(source_dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(target_code FALSE)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|cxx)$")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
            file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
            if(path MATCHES "${duo_target_code_path}" OR NOT EXISTS ${source})
                set(target_code TRUE)
                break()
            endif()
            file(STRINGS ${source} lines REGEX "${duo_target_code_text}" ENCODING UTF-8)
            if(lines)
                set(target_code TRUE)
                break()
            endif()
        endforeach()
        if(NOT target_code)
            set_target_properties(${target} PROPERTIES
                C_CLANG_TIDY "" CXX_CLANG_TIDY "" C_CPPCHECK "" CXX_CPPCHECK "")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        duo_analyse_target_code_only(${subdirectory})
    endforeach()
endfunction()
if(CMAKE_CROSSCOMPILING)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL duo_analyse_target_code_only ${PROJECT_SOURCE_DIR})
endif()
