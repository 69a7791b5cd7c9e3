# Installation on Windows and an NSIS installer through CPack (cpack -G NSIS in the build folder):
# the programs in bin, the Qt libraries and plugins the window needs beside them (windeployqt,
# run by Qt's deployment script at install time), the licence, a start-menu entry, and the
# .dsps/.dspa file types registered to the tuning program.
include(GNUInstallDirs)
set(_here ${CMAKE_CURRENT_SOURCE_DIR}/windows)

foreach(program dsptune dsptool)
  if(NOT TARGET ${program})
    continue()
  endif()
  if(CMAKE_CROSSCOMPILING)
    # The cross build links everything statically; nothing to look for.
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    # The DLLs of the libraries from vcpkg or MSYS2 go along; the system's stay out.
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            RUNTIME_DEPENDENCIES PRE_EXCLUDE_REGEXES "api-ms-" "ext-ms-"
            POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll" DIRECTORIES ${CMAKE_PREFIX_PATH} $ENV{PATH})
  endif()
endforeach()
if(TARGET dsptune)
  qt_generate_deploy_app_script(TARGET dsptune OUTPUT_SCRIPT _deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${_deploy_script})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "DSP Tuner")
set(CPACK_PACKAGE_VENDOR "DSP Tuner developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tuning program for the car-audio DSP unit (USB HID)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "DSP Tuner")
set(CPACK_PACKAGE_FILE_NAME "dsp-tuner-${PROJECT_VERSION}-win64")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_EXECUTABLES dsptune "DSP Tuner")
set(CPACK_NSIS_MUI_ICON ${_here}/dsptune.ico)
set(CPACK_NSIS_MUI_UNIICON ${_here}/dsptune.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\dsptune.exe")
set(CPACK_NSIS_DISPLAY_NAME "DSP Tuner ${PROJECT_VERSION}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
file(READ ${_here}/associations-install.nsh CPACK_NSIS_EXTRA_INSTALL_COMMANDS)
file(READ ${_here}/associations-uninstall.nsh CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS)
include(CPack)
