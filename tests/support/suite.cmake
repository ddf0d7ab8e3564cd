# Fixtures shared by the test programs; no tests of its own.
add_library(kelvarion_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/bmp_fixture.cpp)
target_link_libraries(kelvarion_test_support PUBLIC kelvarion_includes)
