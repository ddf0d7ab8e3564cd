# A large Float32 GeoTIFF read a window at a time: the pass over its blocks
# for its range, and windows read from every core, beside a plain read.
add_executable(height_source_bench ${CMAKE_CURRENT_LIST_DIR}/height_source_bench.cpp)
target_link_libraries(height_source_bench PRIVATE kelvarion_picture platform_gdal platform_pixbuf
                      platform_console GDAL::GDAL TBB::tbb)
