if(TARGET kelvarion-convert)
  kelvarion_suite(cli LIBS kelvarion_convert_arguments kelvarion_test_support
                  kelvarion_test_elevation util platform_pixbuf)
  target_compile_definitions(cli_tests PRIVATE
    KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
  add_dependencies(cli_tests kelvarion-convert)
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/convert_drape_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_elevation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_hostile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_reading_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_shade_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_texture_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
