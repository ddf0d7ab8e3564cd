# The menu commands and the settings panel on the recording fake.
if(TARGET kelvarion_shell AND TARGET kelvarion_gl_view AND TARGET kelvarion_picture AND TARGET platform_fake)
  kelvarion_suite(commands LIBS kelvarion_shell kelvarion_gl_view kelvarion_scene kelvarion_picture
    kelvarion_export kelvarion_terrain kelvarion_resources platform_fake platform_scripted
    platform_pixbuf)
endif()
