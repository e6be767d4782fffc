# Static analysis and formatting, as targets:
#   format-check  fail on any tracked C or C++ file that clang-format would
#                 change, whatever its folder
#   format        reformat them in place
#   tidy          clang-tidy with .clang-tidy, every finding an error
#   cppcheck      cppcheck, every finding an error
#   tidy-windows, cppcheck-windows
#                 the same on the Windows side of the code, from the compile
#                 database of a Clang build for MinGW-w64 (configured on demand
#                 in lint-windows/ of this build; nothing is compiled)
#   yamllint      yamllint on the hosted CI's workflow
#   lint          all of them
# tidy and cppcheck read this build's compile_commands.json.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(duo_lint_checks)
set(duo_lint ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/lint.py)
set(duo_cppcheck_options
    --std=c++20 --library=googletest --enable=warning,style,performance,portability
    --inline-suppr --suppress=missingIncludeSystem --suppress=*:/usr/* --error-exitcode=1 --quiet)

find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    foreach(kind IN ITEMS format-check format)
        add_custom_target(${kind} COMMAND ${duo_lint} ${kind} ${CLANG_FORMAT} ${PROJECT_SOURCE_DIR} VERBATIM)
    endforeach()
    list(APPEND duo_lint_checks format-check)
endif()

find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(CPPCHECK NAMES cppcheck)
if(CMAKE_EXPORT_COMPILE_COMMANDS)
    if(CLANG_TIDY)
        add_custom_target(tidy COMMAND ${duo_lint} tidy ${CLANG_TIDY} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                          VERBATIM)
        list(APPEND duo_lint_checks tidy)
    endif()
    if(CPPCHECK)
        add_custom_target(cppcheck
            COMMAND ${duo_lint} cppcheck ${CPPCHECK} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${duo_cppcheck_options}
            VERBATIM)
        list(APPEND duo_lint_checks cppcheck)
    endif()
endif()

# The Windows side, from a native build: the units with a Windows branch, and
# those only Windows builds, analysed as the Clang MinGW-w64 build compiles
# them (the rest read the same as in the native analysis).
option(DUO_LINT_WINDOWS "Lint the Windows side too (needs clang, lld and MinGW-w64)" ON)
if(DUO_LINT_WINDOWS AND NOT CMAKE_CROSSCOMPILING AND (CLANG_TIDY OR CPPCHECK))
    set(windows_database ${PROJECT_BINARY_DIR}/lint-windows)
    add_custom_target(lint-windows-database
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${windows_database} -G ${CMAKE_GENERATOR}
                --toolchain ${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-w64-clang.cmake
                -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                -DDUO_COMPILE_DATABASE_ONLY=ON --log-level=WARNING
        VERBATIM)
    if(CLANG_TIDY)
        add_custom_target(tidy-windows
            COMMAND ${duo_lint} tidy ${CLANG_TIDY} ${windows_database} ${PROJECT_SOURCE_DIR} --windows-side
            VERBATIM)
        add_dependencies(tidy-windows lint-windows-database)
        list(APPEND duo_lint_checks tidy-windows)
    endif()
    if(CPPCHECK)
        # cppcheck does not know the target's predefined macros.
        add_custom_target(cppcheck-windows
            COMMAND ${duo_lint} cppcheck ${CPPCHECK} ${windows_database} ${PROJECT_SOURCE_DIR} --windows-side
                    ${duo_cppcheck_options} --platform=win64 -D_WIN32 -D_WIN64 -D__MINGW32__ -D__MINGW64__
            VERBATIM)
        add_dependencies(cppcheck-windows lint-windows-database)
        list(APPEND duo_lint_checks cppcheck-windows)
    endif()
endif()

# The hosted CI's workflow, with the rules in .yamllint.
find_program(YAMLLINT yamllint)
if(YAMLLINT)
    add_custom_target(yamllint
        COMMAND ${YAMLLINT} --strict .github/workflows
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks yamllint)
endif()

if(duo_lint_checks)
    add_custom_target(lint)
    add_dependencies(lint ${duo_lint_checks})
endif()
