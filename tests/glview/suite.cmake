# The view on the doubles, whose OSMesa contexts it draws into.
if(TARGET kelvarion_test_doubles)
  kelvarion_suite(glview LIBS kelvarion_gl_view kelvarion_scene kelvarion_terrain
    kelvarion_test_doubles kelvarion_test_support)
endif()
