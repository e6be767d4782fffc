# Checks of the sources that compile nothing, as targets:
#   format-check  fail on any tracked C or C++ file that clang-format would
#                 change, whatever its folder
#   format        reformat them in place
#   yamllint      the hosted CI's workflow, with the rules in .yamllint
#   action-validator  the same against GitHub's schema for workflows, and its
#                 jobs' references to each other (a `needs` that names no
#                 job), which yamllint does not know
#   lint          format-check, yamllint and action-validator, those installed
# clang-tidy and cppcheck run as the sources compile (cmake/Analyzers.cmake).
set(duo_lint_checks)

find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    foreach(kind IN ITEMS format-check format)
        add_custom_target(${kind}
            COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                    -DFIX=$<STREQUAL:${kind},format> -P ${PROJECT_SOURCE_DIR}/cmake/Format.cmake
            VERBATIM)
    endforeach()
    list(APPEND duo_lint_checks format-check)
endif()

find_program(YAMLLINT yamllint)
if(YAMLLINT)
    add_custom_target(yamllint
        COMMAND ${YAMLLINT} --strict .github/workflows
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks yamllint)
endif()

# npm's @action-validator/cli (.ci/run installs the version CI uses).
find_program(ACTION_VALIDATOR action-validator)
if(ACTION_VALIDATOR)
    file(GLOB workflows CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.github/workflows/*.yml)
    add_custom_target(action-validator
        COMMAND ${ACTION_VALIDATOR} ${workflows}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    list(APPEND duo_lint_checks action-validator)
else()
    message(STATUS "action-validator not found: the hosted workflow is not checked against GitHub's schema "
                   "(.ci/run installs it with npm)")
endif()

if(duo_lint_checks)
    add_custom_target(lint)
    add_dependencies(lint ${duo_lint_checks})
endif()
