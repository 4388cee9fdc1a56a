# What the window needs on Windows beyond its sources (included from src/CMakeLists.txt).

# A Qt linked into the program has no translations folder: Qt's own Russian texts (Debian's
# qt6-translations-l10n) travel in the program's resources.
find_file(VERBILON_QTBASE_RU_QM qtbase_ru.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/qt_translations.qrc" CONTENT
     "<RCC><qresource prefix=\"/translations\"><file alias=\"qtbase_ru.qm\">${VERBILON_QTBASE_RU_QM}</file></qresource></RCC>\n")
target_sources(verbilon_ui PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/qt_translations.qrc")
# The host's rcc would pack with zstd, which this Qt cannot unpack.
set_property(TARGET verbilon_ui APPEND PROPERTY AUTORCC_OPTIONS --no-zstd)
target_compile_definitions(verbilon_ui PRIVATE VERBILON_QT_TRANSLATIONS_RESOURCE)

# A window program (no console) with the program's icon, made from the packaged sizes (icoutils).
enable_language(RC)
find_program(ICOTOOL icotool NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(icon_files)
foreach(size 16 24 32 48 64 128)
    list(APPEND icon_files "${PROJECT_SOURCE_DIR}/packaging/icons/verbilon-${size}.png")
endforeach()
set(large_icon "${PROJECT_SOURCE_DIR}/packaging/icons/verbilon-256.png")
set(icon "${CMAKE_CURRENT_BINARY_DIR}/verbilon.ico")
add_custom_command(
    OUTPUT "${icon}"
    COMMAND ${ICOTOOL} -c -o "${icon}" ${icon_files} -r "${large_icon}"
    DEPENDS ${icon_files} "${large_icon}"
    COMMENT "Making the program's icon"
    VERBATIM)
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/verbilon.rc" CONTENT "1 ICON \"${icon}\"\n")
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/verbilon.rc" PROPERTIES
                            OBJECT_DEPENDS "${icon}")
target_sources(verbilon PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/verbilon.rc")
set_target_properties(verbilon PROPERTIES WIN32_EXECUTABLE ON)
