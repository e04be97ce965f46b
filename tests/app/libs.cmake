list(APPEND libs karvel_app Qt6::Test)
# The help tests read the pages from the build tree's data folder.
add_dependencies(${target} karvel_help)
# The program's icon is read from the icons the build draws.
if(TARGET karvel_icons)
  add_dependencies(${target} karvel_icons)
endif()
