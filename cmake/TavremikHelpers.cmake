# tavremik_add_test(NAME name LABEL core|gui|files SOURCES ... LIBRARIES ...)
# Builds one test executable and registers it with ctest under the offscreen platform. A cross
# build for Windows runs it under Wine (the toolchain's emulator), beside the DLLs in bin/.
function(tavremik_add_test)
    cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    if(CMAKE_CROSSCOMPILING AND WIN32)
        tavremik_wine_test(${ARG_NAME})
        set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABEL}")
        return()
    endif()
    set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    set_tests_properties(${ARG_NAME} PROPERTIES
        LABELS "${ARG_LABEL}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

set(TAVREMIK_WINE_OFFSCREEN_FONTS /usr/share/wine/fonts CACHE PATH
    "Fonts for the offscreen platform that the tests run on under Wine: Wine's own, Tahoma among them")

# Runs a test under Wine in the build's own prefix, headless: Wine hands a Windows program only
# the variables named WINE<name>, as <name>, so Qt's variables carry that prefix.
function(tavremik_wine_test test)
    set(env
        "WINEPREFIX=${PROJECT_BINARY_DIR}/wine"
        "WINEDEBUG=-all"
        "DISPLAY="
        "WINEQT_QPA_PLATFORM=offscreen"
        "WINEQT_QPA_FONTDIR=Z:${TAVREMIK_WINE_OFFSCREEN_FONTS}"
        "WINEQT_FORCE_STDERR_LOGGING=1")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" FIXTURES_REQUIRED wine_prefix)
endfunction()

# tavremik_windows_resources(target DESCRIPTION text [ICON file.ico])
# Gives a Windows program its version information (and icon), shown by Explorer.
function(tavremik_windows_resources target)
    cmake_parse_arguments(ARG "" "DESCRIPTION;ICON" "" ${ARGN})
    set(TAVREMIK_RC_NAME ${target})
    set(TAVREMIK_RC_FILE ${target}.exe)
    set(TAVREMIK_RC_DESCRIPTION "${ARG_DESCRIPTION}")
    set(CPACK_PACKAGE_VENDOR "The Tavremik team")
    set(TAVREMIK_RC_ICON "")
    if(ARG_ICON)
        set(TAVREMIK_RC_ICON "1 ICON \"${ARG_ICON}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    if(ARG_ICON)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ARG_ICON})
    endif()
endfunction()
