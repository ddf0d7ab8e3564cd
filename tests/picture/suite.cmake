# Picture loading through the GdkPixbuf decoder and GDAL, with recorded
# message boxes and a screen whose resolution the tests set; and the window's
# opening of a picture, which tells the loader's refusal in a box.
kelvarion_suite(picture LIBS kelvarion_picture platform_pixbuf platform_gdal kelvarion_terrain
                kelvarion_test_support kelvarion_test_elevation PkgConfig::GDKPIXBUF
                kelvarion_export)
if(TARGET picture_tests)
  target_sources(picture_tests PRIVATE ${CMAKE_SOURCE_DIR}/shell/picture_opening.cpp)
endif()
