# What --colour height+shade adds to a dense glTF and PLY export of a
# 2049 x 2049 model, kelvarion-convert run as the user runs it.
add_executable(colour_bench ${CMAKE_CURRENT_LIST_DIR}/colour_bench.cpp)
target_link_libraries(colour_bench PRIVATE kelvarion_includes kelvarion_test_elevation)
target_compile_definitions(colour_bench PRIVATE KELVARION_BINARY_DIR="${CMAKE_BINARY_DIR}"
  KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
add_dependencies(colour_bench kelvarion-convert)
