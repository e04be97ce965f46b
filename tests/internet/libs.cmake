list(APPEND libs karvel_peer Qt6::Network)
