if(TARGET kelvarion-convert)
  kelvarion_suite(cli LIBS kelvarion_convert_arguments kelvarion_test_support
                  kelvarion_test_elevation util platform_pixbuf)
  target_compile_definitions(cli_tests PRIVATE
    KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
  add_dependencies(cli_tests kelvarion-convert)
endif()
