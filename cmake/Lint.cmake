# Static analysis and formatting, as targets:
#   format-check  fail on any source that clang-format would change
#   format        reformat the sources in place
#   tidy          clang-tidy with .clang-tidy, every finding an error
#   cppcheck      cppcheck, every finding an error
#   lint          all three checks
# tidy and cppcheck read this build's compile_commands.json.

file(GLOB_RECURSE duo_lint_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.hpp
    ${PROJECT_SOURCE_DIR}/something/*.cpp
    ${PROJECT_SOURCE_DIR}/pellox/*.cpp ${PROJECT_SOURCE_DIR}/pellox/*.hpp
    ${PROJECT_SOURCE_DIR}/tests/*.cpp
    ${PROJECT_SOURCE_DIR}/bench/*.c)
set(duo_translation_units ${duo_lint_sources})
list(FILTER duo_translation_units INCLUDE REGEX "\\.cpp$")

set(duo_lint_checks)

find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    add_custom_target(format-check
        COMMAND ${CLANG_FORMAT} --dry-run --Werror ${duo_lint_sources}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    add_custom_target(format
        COMMAND ${CLANG_FORMAT} -i ${duo_lint_sources}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks format-check)
endif()

find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
if(CLANG_TIDY AND CMAKE_EXPORT_COMPILE_COMMANDS)
    add_custom_target(tidy
        COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet ${duo_translation_units}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks tidy)
endif()

find_program(CPPCHECK NAMES cppcheck)
if(CPPCHECK AND CMAKE_EXPORT_COMPILE_COMMANDS)
    add_custom_target(cppcheck
        COMMAND ${CPPCHECK} --project=${PROJECT_BINARY_DIR}/compile_commands.json --std=c++20
                --library=googletest --enable=warning,style,performance,portability
                --inline-suppr --suppress=missingIncludeSystem --suppress=*:/usr/*
                --error-exitcode=1 --quiet
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks cppcheck)
endif()

if(duo_lint_checks)
    add_custom_target(lint)
    add_dependencies(lint ${duo_lint_checks})
endif()
