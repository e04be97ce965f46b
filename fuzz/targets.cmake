# The fuzz targets' sources, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay test
# of the normal build (tests/fuzzregress), which links them with a main that feeds them files.
file(GLOB KARVEL_FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets/*.cpp)
list(APPEND KARVEL_FUZZ_TARGET_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzSupport.cpp)
