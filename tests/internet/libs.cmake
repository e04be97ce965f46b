list(APPEND libs karvel_matchmaker_lib)
