# Greedy insertion on a 2049 x 2049 plasma picture, to 1 % and 0.5 %.
add_executable(simplify_bench ${CMAKE_CURRENT_LIST_DIR}/simplify_bench.cpp)
target_link_libraries(simplify_bench PRIVATE kelvarion_terrain)
