# The tiled simplification beside the whole one, 4097 x 4097 points and larger.
add_executable(tiled_simplify_bench ${CMAKE_CURRENT_LIST_DIR}/tiled_simplify_bench.cpp)
target_link_libraries(tiled_simplify_bench PRIVATE kelvarion_terrain)
