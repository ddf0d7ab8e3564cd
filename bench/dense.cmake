# A dense 2048 x 2048 grid written as STL, PLY and glTF from its map, beside the same grid
# built as a mesh first, the safe-write floor of its bytes, and the peak
# memory of whole converter runs.
add_executable(dense_bench ${CMAKE_CURRENT_LIST_DIR}/dense_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_terrain.cpp ${CMAKE_CURRENT_LIST_DIR}/write_floor.cpp)
target_link_libraries(dense_bench PRIVATE kelvarion_export kelvarion_terrain)
target_compile_definitions(dense_bench PRIVATE
  KELVARION_CONVERTER="$<TARGET_FILE:kelvarion-convert>")
add_dependencies(dense_bench kelvarion-convert)
