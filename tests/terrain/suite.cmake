kelvarion_suite(terrain LIBS kelvarion_terrain)

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/allocation_failure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/light_mesh_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_colours_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_budget_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
