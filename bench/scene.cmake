# One frame of the scene, rendered off-screen with OSMesa.
if(OSMESA_FOUND)
  add_executable(scene_bench ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
  # OSMesa first, so that its GL entry points are the ones the scene calls.
  target_link_libraries(scene_bench PRIVATE PkgConfig::OSMESA kelvarion_gl_view kelvarion_scene
    benchmark::benchmark)
endif()
