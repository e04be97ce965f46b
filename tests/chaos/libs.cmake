# Two copies of the game from tests/lan (LanCopy and its main, which gives the copies a home of
# their own) play through a relay that mistreats what passes.
list(APPEND libs karvel_app karvel_peer Qt6::Test)
target_sources(${target} PRIVATE ${dir}/../lan/LanCopy.cpp ${dir}/../lan/main.cpp)
target_include_directories(${target} PRIVATE ${dir}/../lan)
