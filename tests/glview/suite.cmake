# The view on the doubles, whose OSMesa contexts it draws into.
if(TARGET kelvarion_test_doubles)
  kelvarion_suite(glview LIBS kelvarion_gl_view kelvarion_scene kelvarion_terrain
    kelvarion_test_doubles kelvarion_test_support)
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/memory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projection_paint_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
