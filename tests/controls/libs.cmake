list(APPEND libs karvel_presentation Qt6::Test)
