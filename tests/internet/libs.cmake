list(APPEND libs karvel_matchmaker_lib)
list(APPEND libs karvel_network karvel_sim_lib Qt6::Network)
# The end-to-end tests run the server and karvel-sim themselves.
add_dependencies(${target} karvel-matchmaker karvel-sim)

# The PostgreSQL store's tests run against a server of their own, started once per ctest run and
# stopped after the last of them, also when one fails (postgres-fixture.sh).
set(postgres_state ${CMAKE_CURRENT_BINARY_DIR}/internet-postgres)
add_test(NAME internet_postgres_start COMMAND ${dir}/postgres-fixture.sh start ${postgres_state})
add_test(NAME internet_postgres_stop COMMAND ${dir}/postgres-fixture.sh stop ${postgres_state})
set_tests_properties(internet_postgres_start PROPERTIES FIXTURES_SETUP internet_postgres LABELS internet)
set_tests_properties(internet_postgres_stop PROPERTIES FIXTURES_CLEANUP internet_postgres LABELS internet)
set(test_properties FIXTURES_REQUIRED internet_postgres)
target_compile_definitions(${target} PRIVATE KARVEL_POSTGRES_FIXTURE="${dir}/postgres-fixture.sh"
                                             KARVEL_POSTGRES_STATE="${postgres_state}")
