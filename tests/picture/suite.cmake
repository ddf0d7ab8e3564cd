# Picture loading through the GdkPixbuf decoder and GDAL, with recorded
# message boxes and a screen whose resolution the tests set.
kelvarion_suite(picture LIBS kelvarion_picture platform_pixbuf platform_gdal kelvarion_terrain
                kelvarion_test_support kelvarion_test_elevation PkgConfig::GDKPIXBUF)
