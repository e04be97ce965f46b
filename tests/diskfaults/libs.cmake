# The disk faults of the stores the game writes: packages, settings, saves, saved chat messages.
# tests/lan's main gives the process a home of its own, so no real settings are touched.
list(APPEND libs karvel_app karvel_pack_lib)
target_sources(${target} PRIVATE ${dir}/../lan/main.cpp)
