list(APPEND libs karvel_app karvel_peer Qt6::Test)
# The peer-mode tests run karvel-sim itself.
if(TARGET karvel-sim)
  add_dependencies(${target} karvel-sim)
endif()
