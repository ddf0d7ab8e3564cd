# The real wxWidgets backend under a display (Xvfb in ./test), with only the
# dialogs and message boxes scripted; and the program itself on it.
if(TARGET platform_wx AND TARGET platform_pixbuf)
  kelvarion_suite(window WINDOW LIBS ${KELVARION_CORE_LIBRARIES} kelvarion_test_answers
    platform_wx platform_pixbuf platform_gdal)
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
  # The tests' texts go through platform/translation.h, whose _() is not wx's.
  target_compile_definitions(window_tests PRIVATE ${wxWidgets_DEFINITIONS} WXINTL_NO_GETTEXT_MACRO)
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

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/painting_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_colours_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Xlib's Window beside the platform's, once a neighbour has said `using namespace platform`.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/window_test_support.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
