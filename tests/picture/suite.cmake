# Picture loading through the GdkPixbuf decoder and GDAL, with recorded
# message boxes and a screen whose resolution the tests set; and the window's
# opening of a picture, which tells the loader's refusal in a box.
kelvarion_suite(picture LIBS kelvarion_picture platform_pixbuf platform_gdal kelvarion_terrain
                kelvarion_test_support kelvarion_test_elevation PkgConfig::GDKPIXBUF
                kelvarion_export)
if(TARGET picture_tests)
  target_sources(picture_tests PRIVATE ${CMAKE_SOURCE_DIR}/shell/picture_opening.cpp)
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_layout_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_heights_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_child_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_crop_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_decoder_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_fixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_loading_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_refusal_tests.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
