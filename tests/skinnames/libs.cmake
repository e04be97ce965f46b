# These tests run the tools on a copy of the generated standard skin.
foreach(dependency standard_skin karvel-sim karvel-pack)
  if(TARGET ${dependency})
    add_dependencies(${target} ${dependency})
  endif()
endforeach()
