# The headless doubles of the platform, for the suites that run the shell or
# the view without a display; and their scripted dialogs and boxes alone, for
# the suites whose windows are real. No tests of their own.
add_library(kelvarion_test_answers STATIC ${CMAKE_CURRENT_SOURCE_DIR}/doubles/answers.cpp)
target_link_libraries(kelvarion_test_answers PUBLIC kelvarion_includes)
if(TARGET PkgConfig::OSMESA)
  file(GLOB doubles_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doubles/*.cpp)
  list(REMOVE_ITEM doubles_sources ${CMAKE_CURRENT_SOURCE_DIR}/doubles/answers.cpp)
  add_library(kelvarion_test_doubles STATIC ${doubles_sources})
  target_link_libraries(kelvarion_test_doubles PUBLIC kelvarion_includes kelvarion_test_answers
    PkgConfig::OSMESA)
  # The program's gl* calls bind to the first library that defines them; link
  # options come before every library, so OSMesa is met ahead of libGL.
  target_link_options(kelvarion_test_doubles INTERFACE
    "SHELL:-Wl,--push-state,--no-as-needed ${OSMESA_LINK_LIBRARIES} -Wl,--pop-state")
endif()

# Helpers of the same name as another file's: compiled alone in a unity build.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/view_input.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
