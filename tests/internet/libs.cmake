list(APPEND libs karvel_matchmaker_lib)
list(APPEND libs karvel_network karvel_sim_lib Qt6::Network)
