list(APPEND libs karvel_presentation Qt6::Test)
# One test draws the generated skin: build it first.
if(TARGET standard_skin)
  add_dependencies(${target} standard_skin)
endif()
