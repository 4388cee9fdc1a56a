# Windows resources of a program: its icon (made once from the packaged sizes, icoutils), its version
# information and its manifest (run as the invoker, Windows 10 and 11, per-monitor DPI awareness).
#
#   verbilon_windows_resources(TARGET DESCRIPTION)
#
# DESCRIPTION is the file's description that Explorer shows. The strings are UTF-8: the resource
# script says so to windres.

enable_language(RC)
set(VERBILON_COPYRIGHT "© 2009 группа «Кронис»")

function(verbilon_windows_resources target description)
    set(icon "${CMAKE_BINARY_DIR}/src/verbilon.ico")
    if(NOT TARGET verbilon_icon)
        find_program(ICOTOOL icotool NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        set(icon_files)
        foreach(size 16 24 32 48 64 128)
            list(APPEND icon_files "${PROJECT_SOURCE_DIR}/packaging/icons/verbilon-${size}.png")
        endforeach()
        set(large_icon "${PROJECT_SOURCE_DIR}/packaging/icons/verbilon-256.png")
        add_custom_command(
            OUTPUT "${icon}"
            COMMAND ${ICOTOOL} -c -o "${icon}" ${icon_files} -r "${large_icon}"
            DEPENDS ${icon_files} "${large_icon}"
            COMMENT "Making the program's icon"
            VERBATIM)
        add_custom_target(verbilon_icon DEPENDS "${icon}")
    endif()

    # Four numbers for the binary fields, the project's own for the strings.
    set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
    foreach(part PATCH TWEAK)
        if(PROJECT_VERSION_${part})
            list(APPEND numbers ${PROJECT_VERSION_${part}})
        else()
            list(APPEND numbers 0)
        endif()
    endforeach()
    list(JOIN numbers "," VERSION_NUMBERS)
    list(JOIN numbers "." VERSION_DOTTED)
    set(TARGET_NAME "${target}")
    set(DESCRIPTION "${description}")
    set(ICON "${icon}")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
    set(MANIFEST "${out}/${target}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/windows.manifest.in" "${MANIFEST}" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/windows-resources.rc.in" "${out}/${target}.rc"
                   @ONLY)
    set_source_files_properties("${out}/${target}.rc" PROPERTIES OBJECT_DEPENDS
                                "${icon};${MANIFEST}")
    target_sources(${target} PRIVATE "${out}/${target}.rc")
    set_property(TARGET ${target} PROPERTY VERBILON_DESCRIPTION "${description}")
    add_dependencies(${target} verbilon_icon)
endfunction()
