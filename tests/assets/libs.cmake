# The tests read the generated skin: build it first.
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
list(APPEND libs karvel_platform)
