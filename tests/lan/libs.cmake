list(APPEND libs karvel_app karvel_peer Qt6::Test)
