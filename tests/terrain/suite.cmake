kelvarion_suite(terrain LIBS kelvarion_terrain)
