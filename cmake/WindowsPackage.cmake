# The Windows build's runtime folder and packages. Everything a program needs at run time goes
# beside it in bin/, stripped, so that the build's own programs and tests run under Wine as they
# will run from the installed folder; install() and CPack take the same files from there.

set(TAVREMIK_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
    "Folder of qtbase_ru.qm (Qt's own Russian texts), from the host's Qt of the same version")

get_filename_component(tavremik_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(tavremik_strip ${TAVREMIK_MINGW_TRIPLE}-strip)
if(NOT TAVREMIK_MINGW_TRIPLE)
    set(tavremik_strip ${CMAKE_STRIP})
endif()

# Folder (relative to bin/) and file: what the programs load, and what only the tests load.
set(tavremik_runtime_qt
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6PrintSupport.dll
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll plugins/imageformats/qjpeg.dll)
set(tavremik_test_only_qt bin/Qt6Test.dll plugins/platforms/qoffscreen.dll)
set(tavremik_mingw_runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

set(tavremik_runtime_outputs)
set(tavremik_installed_runtime)
function(tavremik_stage_dll source destination_dir install)
    get_filename_component(name ${source} NAME)
    set(out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${destination_dir}${name})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${destination_dir}
        COMMAND ${tavremik_strip} --strip-unneeded -o ${out} ${source}
        DEPENDS ${source}
        COMMENT "Staging ${destination_dir}${name}")
    set(tavremik_runtime_outputs ${tavremik_runtime_outputs} ${out} PARENT_SCOPE)
    if(install)
        install(FILES ${out} DESTINATION ${CMAKE_INSTALL_BINDIR}/${destination_dir})
    endif()
endfunction()

foreach(file IN LISTS tavremik_runtime_qt tavremik_test_only_qt)
    set(install ON)
    if(file IN_LIST tavremik_test_only_qt)
        set(install OFF)
    endif()
    set(dir "")
    if(file MATCHES "^plugins/([^/]+)/")
        set(dir "${CMAKE_MATCH_1}/")
    endif()
    if(NOT EXISTS ${tavremik_qt_prefix}/${file})
        message(FATAL_ERROR "The Qt for Windows at ${tavremik_qt_prefix} has no ${file}")
    endif()
    tavremik_stage_dll(${tavremik_qt_prefix}/${file} "${dir}" ${install})
endforeach()
foreach(name IN LISTS tavremik_mingw_runtime)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${name}")
    endif()
    tavremik_stage_dll(${path} "" ON)
endforeach()

# Qt's own Russian texts (the file dialogs' buttons and labels), loaded from translations/.
set(qm ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/qtbase_ru.qm)
if(NOT EXISTS ${TAVREMIK_QT_TRANSLATIONS}/qtbase_ru.qm)
    message(FATAL_ERROR "No qtbase_ru.qm in ${TAVREMIK_QT_TRANSLATIONS} (Debian package qt6-translations-l10n)")
endif()
add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVREMIK_QT_TRANSLATIONS}/qtbase_ru.qm ${qm}
    DEPENDS ${TAVREMIK_QT_TRANSLATIONS}/qtbase_ru.qm)
list(APPEND tavremik_runtime_outputs ${qm})
install(FILES ${qm} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
add_custom_target(tavremik_windows_runtime ALL DEPENDS ${tavremik_runtime_outputs})

# Licences: the program's own, and Qt's, whose libraries travel with it.
set(TAVREMIK_LICENSE_FILE ${PROJECT_SOURCE_DIR}/data/windows/license.txt)
install(FILES ${TAVREMIK_LICENSE_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME license.txt)
install(DIRECTORY ${tavremik_qt_prefix}/LICENSES/ DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/qt)

if(BUILD_TESTING AND CMAKE_CROSSCOMPILING)
    # One Wine prefix for the build's tests, made before the first of them runs.
    add_test(NAME wine_prefix COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh ${PROJECT_BINARY_DIR}/wine)
    add_test(NAME wine_prefix_stop COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh ${PROJECT_BINARY_DIR}/wine stop)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine)
    set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine)
endif()

# The installer (NSIS, 64-bit, Unicode, in Russian) and the ZIP to unpack and run.
macro(tavremik_windows_cpack)
    set(CPACK_GENERATOR NSIS ZIP)
    set(CPACK_PACKAGE_FILE_NAME tavremik-${PROJECT_VERSION}-win64)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Тавремик")
    set(CPACK_PACKAGE_EXECUTABLES tavremik "Тавремик")
    set(CPACK_RESOURCE_FILE_LICENSE ${TAVREMIK_LICENSE_FILE})
    set(CPACK_NSIS_DISPLAY_NAME "Тавремик")
    set(CPACK_NSIS_PACKAGE_NAME "Тавремик ${PROJECT_VERSION}")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_UNINSTALL_NAME uninstall)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavremik)
    set(CPACK_NSIS_INSTALLED_ICON_NAME tavremik.exe)
    set(CPACK_NSIS_MUI_ICON ${TAVREMIK_ICON_FILE})
    set(CPACK_NSIS_MUI_UNIICON ${TAVREMIK_ICON_FILE})
    set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
endmacro()
