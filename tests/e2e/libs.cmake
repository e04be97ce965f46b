# karvel_pack_lib writes the broken packages of the tests.
list(APPEND libs karvel_app karvel_pack_lib Qt6::Test)
# The game starts from the real standard packages in the build tree's data folder.
foreach(dependency standard_skin_package standard_sound_package)
  if(TARGET ${dependency})
    add_dependencies(${target} ${dependency})
  endif()
endforeach()
# The signal tests run the game's own program.
add_dependencies(${target} karvel)
