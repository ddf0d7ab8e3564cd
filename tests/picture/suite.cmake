# Picture loading, rendering and drawing through the GdkPixbuf loader, with
# recorded message boxes and a 96 dpi screen.
kelvarion_suite(picture LIBS kelvarion_picture platform_pixbuf platform_scripted kelvarion_terrain
                PkgConfig::GDKPIXBUF)
