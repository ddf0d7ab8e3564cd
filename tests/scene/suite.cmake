# OSMesa first, so that its GL entry points are the ones the scene calls.
kelvarion_suite(scene LIBS PkgConfig::OSMESA kelvarion_scene)
