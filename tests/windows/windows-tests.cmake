# The window's tests on Windows (included from tests/CMakeLists.txt). A Qt linked into a program
# brings the windows platform only; the tests run on the offscreen one, as on Linux, with the
# fonts the Linux tests get (the offscreen platform on Windows reads a folder of font files).
qt_import_plugins(test_ui INCLUDE Qt6::QOffscreenIntegrationPlugin)
find_path(VERBILON_TEST_FONTS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_property(tests DIRECTORY PROPERTY TESTS)
list(FILTER tests INCLUDE REGEX "^test_ui/")
set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT "QT_QPA_FONTDIR=${VERBILON_TEST_FONTS}")

if(CMAKE_CROSSCOMPILING_EMULATOR)
    # A whole session with the real windows platform on a virtual X server (Xvfb, xdotool).
    add_test(NAME window_start_to_close
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/start_to_close.sh
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:verbilon>)
    set_tests_properties(window_start_to_close PROPERTIES TIMEOUT 300)
    # Beside the test shards under wine, the window took more than two minutes to appear; alone,
    # about 20 s.
    set_tests_properties(window_start_to_close PROPERTIES RUN_SERIAL TRUE)
endif()
