# `cmake --install` into a temporary DESTDIR, checked as the desktop reads it,
# and the Debian package made from the same build.
if(TARGET kelvarion AND TARGET kelvarion-convert)
  add_test(NAME install.IntoDestdirAsTheDesktopExpects
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            ${PROJECT_VERSION})
  set_tests_properties(install.IntoDestdirAsTheDesktopExpects PROPERTIES LABELS install TIMEOUT 300)
  add_test(NAME install.DebianPackageCarriesTheInstalledFiles
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install.DebianPackageCarriesTheInstalledFiles PROPERTIES LABELS install TIMEOUT 300)
endif()
# The manual pages' layout from a help in each language, whatever the catalogue translates yet.
add_test(NAME install.ManualPagesFromTheHelpOfEachLanguage
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_manual_pages.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(install.ManualPagesFromTheHelpOfEachLanguage PROPERTIES LABELS install TIMEOUT 120)
