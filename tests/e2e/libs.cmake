list(APPEND libs karvel_app Qt6::Test)
# The game starts from the real standard packages in the build tree's data folder.
foreach(dependency standard_skin_package standard_sound_package)
  if(TARGET ${dependency})
    add_dependencies(${target} ${dependency})
  endif()
endforeach()
