# The fake brings OSMesa ahead of libGL, so the view draws into its context.
if(TARGET kelvarion_gl_view AND TARGET platform_fake)
  kelvarion_suite(glview LIBS kelvarion_gl_view platform_fake)
endif()
