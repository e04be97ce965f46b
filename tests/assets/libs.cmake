# The tests read the generated skin: build it first.
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
list(APPEND libs karvel_platform)
# The key table of the skin checker, which the layout is read against.
list(APPEND libs karvel_pack_lib)
