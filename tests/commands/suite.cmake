# The menu commands and the settings panel on the recording fake. The mesh
# build calls back into the picture renderer, hence the group.
set(commands_suite_ready TRUE)
foreach(lib kelvarion_shell kelvarion_gl_view kelvarion_picture kelvarion_export platform_pixbuf
            platform_fake)
  if(NOT TARGET ${lib})
    set(commands_suite_ready FALSE)
  endif()
endforeach()
if(commands_suite_ready)
  kelvarion_suite(commands LIBS kelvarion_shell kelvarion_gl_view kelvarion_scene
    "$<LINK_GROUP:RESCAN,kelvarion_terrain,kelvarion_export,kelvarion_picture,platform_pixbuf>"
    kelvarion_resources platform_fake platform_scripted)
endif()
# The French locale that the export suite's build makes where none is
# installed; that suite is read after this one, hence the deferral.
function(kelvarion_commands_use_export_locale)
  if(TARGET commands_tests AND TARGET export_tests_locale)
    add_dependencies(commands_tests export_tests_locale)
  endif()
endfunction()
cmake_language(DEFER CALL kelvarion_commands_use_export_locale)
