# The cut below a level on a 2049 x 2049 picture at one cell per pixel,
# beside the grid build it follows.
add_executable(cut_bench ${CMAKE_CURRENT_LIST_DIR}/cut_bench.cpp)
target_link_libraries(cut_bench PRIVATE kelvarion_terrain)
