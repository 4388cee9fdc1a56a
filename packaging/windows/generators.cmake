# Read by cpack for each generator: which layout it packs and under which name.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_COMPONENTS_ALL portable)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_WINDOWS_FILE_NAME}")
    set(CPACK_ARCHIVE_FILE_NAME "${CPACK_WINDOWS_FILE_NAME}")
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    # The installed layout alone, as one whole: the installer has nothing to choose from (the
    # window, the command line, the starter dictionary and the morphology all belong together), so
    # it shows no components page.
    unset(CPACK_COMPONENTS_ALL)
    list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${build};verbilon;installed;/")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_WINDOWS_FILE_NAME}-setup")
endif()
