# The start-up, main window, layout, preview and dialogs on the recording fake.
# The mesh build calls back into the picture renderer, hence the group.
set(shell_suite_needs kelvarion_shell kelvarion_gl_view kelvarion_picture kelvarion_export
    platform_pixbuf platform_fake)
set(shell_suite_ready TRUE)
foreach(lib ${shell_suite_needs})
  if(NOT TARGET ${lib})
    set(shell_suite_ready FALSE)
  endif()
endforeach()
if(shell_suite_ready)
  kelvarion_suite(shell LIBS kelvarion_shell kelvarion_gl_view kelvarion_scene
    "$<LINK_GROUP:RESCAN,kelvarion_terrain,kelvarion_export,kelvarion_picture,platform_pixbuf>"
    kelvarion_resources platform_fake)
endif()
