# KarvelVersion.h, the version every program shows: that of project(Karvel VERSION ...) in the top
# CMakeLists.txt. The fuzz build, a project of its own, reads it from that file.
if(PROJECT_NAME STREQUAL "Karvel")
  set(KARVEL_VERSION ${PROJECT_VERSION})
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt version_line REGEX "^project\\(Karvel VERSION ")
  string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" KARVEL_VERSION "${version_line}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/KarvelVersion.h.in ${CMAKE_BINARY_DIR}/generated/KarvelVersion.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
