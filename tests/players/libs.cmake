# The karvel-sim tests run the tool itself.
if(TARGET karvel-sim)
  add_dependencies(${target} karvel-sim)
endif()
