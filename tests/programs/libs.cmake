# The programs are run as a user runs them; the command line's own class is tested directly.
list(APPEND libs karvel_app)
foreach(program karvel karvel-pack karvel-sim karvel-matchmaker karvel_manpages)
  if(TARGET ${program})
    add_dependencies(${target} ${program})
  endif()
endforeach()
target_compile_definitions(${target} PRIVATE KARVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           KARVEL_METAINFO="${KARVEL_METAINFO}")
