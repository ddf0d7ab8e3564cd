# The program's window on the headless doubles: start-up, layout, preview and
# the file dialogs.
if(TARGET kelvarion_test_doubles)
  kelvarion_suite(shell LIBS ${KELVARION_CORE_LIBRARIES} kelvarion_test_doubles
    kelvarion_test_support platform_pixbuf platform_gdal)
endif()
