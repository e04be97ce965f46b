# The package tests exercise the writer of karvel-pack and the game's reader in the platform layer,
# and run the built karvel-pack itself.
list(APPEND libs karvel_pack_lib karvel_platform)
add_dependencies(${target} karvel-pack)
