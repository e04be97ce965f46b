list(APPEND libs karvel_network Qt6::Network)
