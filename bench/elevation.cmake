# Reading an 8193 x 8193 Float32 GeoTIFF into levels, beside gdal_translate.
add_executable(elevation_bench ${CMAKE_CURRENT_LIST_DIR}/elevation_bench.cpp)
target_link_libraries(elevation_bench PRIVATE kelvarion_picture platform_gdal platform_pixbuf
                      platform_console GDAL::GDAL)
