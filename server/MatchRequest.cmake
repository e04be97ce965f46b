# The request parser alone, free of HTTP and storage: the server links it, and so does the fuzz
# build (fuzz/), which includes this file without the rest of the server.
add_library(karvel_matchrequest STATIC ${CMAKE_CURRENT_LIST_DIR}/MatchRequest.h
                                       ${CMAKE_CURRENT_LIST_DIR}/MatchRequestParser.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/MatchRequestParser.h)
target_include_directories(karvel_matchrequest PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(karvel_matchrequest PRIVATE ${KARVEL_WARNINGS})
# No Qt here: nothing for moc to do.
set_target_properties(karvel_matchrequest PROPERTIES AUTOMOC OFF)
