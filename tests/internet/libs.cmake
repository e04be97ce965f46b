list(APPEND libs karvel_matchmaker_lib)
list(APPEND libs karvel_network karvel_sim_lib Qt6::Network)
# The end-to-end tests run the server and karvel-sim themselves.
add_dependencies(${target} karvel-matchmaker karvel-sim)
