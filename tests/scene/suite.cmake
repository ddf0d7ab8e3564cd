# OSMesa first, so that its GL entry points are the ones the scene calls.
kelvarion_suite(scene LIBS PkgConfig::OSMESA kelvarion_scene)

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/lines_and_smooth_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lit_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
