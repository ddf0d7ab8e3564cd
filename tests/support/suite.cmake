# Fixtures shared by the test programs; no tests of its own.
find_package(Threads REQUIRED)
add_library(kelvarion_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/bmp_fixture.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_server.cpp)
target_link_libraries(kelvarion_test_support PUBLIC kelvarion_includes Threads::Threads)
# Elevation models and 16-bit pictures made through GDAL.
add_library(kelvarion_test_elevation STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/elevation_fixture.cpp)
target_link_libraries(kelvarion_test_elevation PUBLIC kelvarion_includes GDAL::GDAL)
