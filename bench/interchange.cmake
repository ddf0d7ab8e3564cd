# The glTF and PLY writers on a 4097 x 4097 picture at 2048 x 2048 divisions,
# beside the write floor of their bytes.
add_executable(interchange_bench ${CMAKE_CURRENT_LIST_DIR}/interchange_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_terrain.cpp ${CMAKE_CURRENT_LIST_DIR}/write_floor.cpp)
target_link_libraries(interchange_bench PRIVATE kelvarion_export kelvarion_terrain
                      benchmark::benchmark)
