# kelvarion-convert end to end, the dense Wavefront export of a 2049 x 2049
# picture, beside the floor of a safe export on the disk and on a tmpfs.
add_executable(convert_bench ${CMAKE_CURRENT_LIST_DIR}/convert_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_terrain.cpp ${CMAKE_CURRENT_LIST_DIR}/write_floor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fprintf_wavefront.cpp)
target_link_libraries(convert_bench PRIVATE kelvarion_terrain kelvarion_test_support)
target_compile_definitions(convert_bench PRIVATE KELVARION_BINARY_DIR="${CMAKE_BINARY_DIR}"
  KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
add_dependencies(convert_bench kelvarion-convert)
