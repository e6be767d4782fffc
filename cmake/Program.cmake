# A shipped program: how it is built, started and linked, its version resource
# and manifest on Windows, and where it is installed.
#   duo_add_program(<name> DESCRIPTION <text> SOURCES <source>...)
function(duo_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "SOURCES")
    add_executable(${name} ${arg_SOURCES})
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_link_libraries(${name} PRIVATE duo_platform_start duo_warnings duo_lean_runtime)
    duo_reproducible_link(${name})

    if(WIN32)
        set(DUO_PROGRAM ${name})
        set(DUO_DESCRIPTION "${arg_DESCRIPTION}")
        set(manifest ${PROJECT_SOURCE_DIR}/platform/windows/program.manifest)
        if(MSVC)
            # The linker embeds a manifest given as a source.
            set(DUO_MANIFEST_RESOURCE "")
            target_sources(${name} PRIVATE ${manifest})
        else()
            set(DUO_MANIFEST_RESOURCE "1 24 \"${manifest}\"  // CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST")
        endif()
        configure_file(${PROJECT_SOURCE_DIR}/platform/windows/version.rc.in ${name}.rc @ONLY)
        target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    endif()

    install(TARGETS ${name} RUNTIME COMPONENT programs)
endfunction()
