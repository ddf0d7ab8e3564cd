# Picture loading through the GdkPixbuf decoder, with recorded message boxes
# and a screen whose resolution the tests set.
kelvarion_suite(picture LIBS kelvarion_picture platform_pixbuf kelvarion_terrain
                kelvarion_test_support PkgConfig::GDKPIXBUF)
