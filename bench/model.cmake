# Brightness map, mesh, normals and the three writers on a 4097 x 4097 picture
# at 2048 x 2048 divisions, beside an fprintf writer, the write floor and memcpy.
add_executable(model_bench ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_terrain.cpp ${CMAKE_CURRENT_LIST_DIR}/write_floor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fprintf_wavefront.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp)
target_link_libraries(model_bench PRIVATE kelvarion_export kelvarion_terrain benchmark::benchmark)
