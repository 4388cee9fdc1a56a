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

# A window program (no console) with the program's icon, version information and manifest.
# Task Manager names a process by its description.
verbilon_windows_resources(verbilon "Вербилон")
set_target_properties(verbilon PROPERTIES WIN32_EXECUTABLE ON)
