# The about box names an author, a web site, an e-mail address and a
# development environment chosen by the build (cache variables of the top
# CMakeLists.txt). Include after kelvarion_shell is defined.
foreach(setting KELVARION_AUTHOR KELVARION_WEBSITE KELVARION_EMAIL KELVARION_DEV_ENVIRONMENT)
  string(REPLACE "\\" "\\\\" escaped "${${setting}}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(REPLACE "\n" "\\n" escaped "${escaped}")
  set(${setting}_C "${escaped}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/shell/build_settings.h @ONLY)
target_include_directories(kelvarion_shell PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
