# The menu commands and the settings panel: the whole program core on the
# headless doubles (OSMesa) and the real picture decoder.
if(TARGET PkgConfig::OSMESA AND TARGET platform_pixbuf)
  kelvarion_suite(commands LIBS ${KELVARION_CORE_LIBRARIES} kelvarion_test_doubles
    kelvarion_test_support kelvarion_test_elevation platform_pixbuf platform_gdal)
endif()
# The French locale that the export suite's build makes where none is
# installed; that suite is read after this one, hence the deferral.
function(kelvarion_commands_use_export_locale)
  if(TARGET commands_tests AND TARGET export_tests_locale)
    add_dependencies(commands_tests export_tests_locale)
  endif()
endfunction()
cmake_language(DEFER CALL kelvarion_commands_use_export_locale)

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/large_model_window_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
