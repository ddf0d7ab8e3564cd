# The real wxWidgets backend under a display (Xvfb in ./test), with only the
# dialogs and message boxes scripted.
if(TARGET platform_wx AND TARGET platform_scripted)
  kelvarion_suite(window WINDOW LIBS platform_wx platform_scripted kelvarion_resources)
elseif(TARGET platform_wx)
  kelvarion_suite(window WINDOW LIBS platform_wx kelvarion_resources)
endif()
if(TARGET window_tests)
  target_include_directories(window_tests PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(window_tests PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(window_tests PRIVATE ${wxWidgets_CXX_FLAGS})
endif()
