# The skin reader, the packages and their version files; archives are made with karvel-pack's
# writer, and the load order is checked against the generated standard skin.
list(APPEND libs karvel_presentation karvel_pack_lib)
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
