kelvarion_suite(export LIBS kelvarion_conversion kelvarion_export kelvarion_terrain)
if(TARGET export_tests)
  # The terrain suite's pixel tables build the meshes here too.
  target_sources(export_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../terrain/pixel_tables.cpp)
  # A French locale for the export made under one, for systems that have none
  # installed; the test looks for it here (LOCPATH) and skips without it.
  set(locale_dir ${CMAKE_BINARY_DIR}/locale)
  add_custom_command(OUTPUT ${locale_dir}/made
    COMMAND sh -c "mkdir -p '${locale_dir}'; localedef -i fr_FR -f UTF-8 '${locale_dir}/fr_FR.UTF-8' >/dev/null 2>&1; : > '${locale_dir}/made'"
    COMMENT "Making a French locale for the export tests" VERBATIM)
  add_custom_target(export_tests_locale DEPENDS ${locale_dir}/made)
  add_dependencies(export_tests export_tests_locale)
endif()
if(TARGET export_tests)
  # The solid tests read 3MF packages back through lib3mf.
  target_link_libraries(export_tests PRIVATE PkgConfig::LIB3MF)
endif()
if(TARGET export_tests)
  # The glTF tests read their files back through tinygltf.
  find_package(TinyGLTF REQUIRED)
  target_link_libraries(export_tests PRIVATE TinyGLTF::TinyGLTF)
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/cut_solid_export_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dense_export_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/height_bands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solid_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solid_export_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solid_size_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
