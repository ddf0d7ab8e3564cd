find_package(TBB REQUIRED)
kelvarion_suite(terrain LIBS kelvarion_terrain TBB::tbb)
