# The program's window on the headless doubles: start-up, layout, preview and
# the file dialogs.
if(TARGET kelvarion_test_doubles)
  kelvarion_suite(shell LIBS ${KELVARION_CORE_LIBRARIES} kelvarion_test_doubles
    kelvarion_test_support platform_pixbuf platform_gdal)
endif()
# The program itself, run in each language for its help and its refusal
# without a display.
if(TARGET shell_tests AND TARGET kelvarion)
  target_compile_definitions(shell_tests PRIVATE KELVARION_PROGRAM="$<TARGET_FILE:kelvarion>")
  add_dependencies(shell_tests kelvarion)
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/start_up_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
