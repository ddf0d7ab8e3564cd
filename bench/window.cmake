# The window's longest block while it opens a 16000 x 16000 picture and
# simplifies a 2049 x 2049 one: the program's shell on the real backends,
# run under xvfb-run.
if(TARGET platform_wx AND TARGET platform_wx_dialogs)
  add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_link_libraries(window_bench PRIVATE ${KELVARION_CORE_LIBRARIES} platform_wx
    platform_wx_dialogs platform_pixbuf platform_gdal)
endif()
