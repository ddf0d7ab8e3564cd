# The real wxWidgets backend under a display (Xvfb in ./test), with only the
# dialogs and message boxes scripted; and the program itself on it. The mesh
# build calls back into the picture renderer, hence the group.
set(window_suite_ready TRUE)
foreach(lib platform_wx platform_scripted platform_pixbuf kelvarion_shell kelvarion_gl_view
            kelvarion_scene kelvarion_picture kelvarion_export kelvarion_terrain kelvarion_resources)
  if(NOT TARGET ${lib})
    set(window_suite_ready FALSE)
  endif()
endforeach()
if(window_suite_ready)
  kelvarion_suite(window WINDOW LIBS kelvarion_shell kelvarion_gl_view kelvarion_scene
    "$<LINK_GROUP:RESCAN,kelvarion_terrain,kelvarion_export,kelvarion_picture,platform_pixbuf>"
    kelvarion_resources platform_wx platform_scripted)
endif()
if(TARGET window_tests)
  # The tests read what the screen shows straight from the X server.
  find_package(X11 REQUIRED)
  target_link_libraries(window_tests PRIVATE X11::X11)
  # The program's exports are compared with the converter's.
  if(TARGET kelvarion-convert)
    target_compile_definitions(window_tests PRIVATE
      KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
    add_dependencies(window_tests kelvarion-convert)
  endif()
  target_include_directories(window_tests PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(window_tests PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(window_tests PRIVATE ${wxWidgets_CXX_FLAGS})
endif()

# The native dialogs and boxes, in a program of their own: the one above
# links the scripted ones in their place.
if(TARGET platform_wx_dialogs)
  add_executable(native_dialog_tests ${CMAKE_CURRENT_LIST_DIR}/native_dialogs/native_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_test_support.cpp)
  find_package(X11 REQUIRED)
  target_link_libraries(native_dialog_tests PRIVATE platform_wx_dialogs platform_wx X11::X11
    GTest::gtest GTest::gtest_main)
  target_include_directories(native_dialog_tests PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(native_dialog_tests PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(native_dialog_tests PRIVATE ${wxWidgets_CXX_FLAGS})
  gtest_discover_tests(native_dialog_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window TIMEOUT 300 RESOURCE_LOCK display)
endif()
