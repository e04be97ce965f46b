list(APPEND libs karvel_pack_lib)
