list(APPEND libs karvel_app Qt6::Test)
# The help tests read the pages from the build tree's data folder.
add_dependencies(${target} karvel_help)
