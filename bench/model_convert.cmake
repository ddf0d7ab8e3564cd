# kelvarion-convert on large rough Float32 GeoTIFFs made with GDAL: read by
# windows beside the whole map, and 40000 x 30000 with its error checked.
add_executable(model_convert_bench ${CMAKE_CURRENT_LIST_DIR}/model_convert_bench.cpp)
target_link_libraries(model_convert_bench PRIVATE kelvarion_includes GDAL::GDAL TBB::tbb)
target_compile_definitions(model_convert_bench PRIVATE
  KELVARION_CONVERT="$<TARGET_FILE:kelvarion-convert>")
add_dependencies(model_convert_bench kelvarion-convert)
