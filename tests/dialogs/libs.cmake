# The skinned dialogs; the look tests read the generated standard skin.
list(APPEND libs karvel_network Qt6::Test)
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
