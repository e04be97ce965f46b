# The package and Internet settings dialogs share the ctest label of the other dialogs' tests.
set(label dialogs)
list(APPEND libs karvel_network karvel_pack_lib Qt6::Test)
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
