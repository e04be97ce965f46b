# The replay of the fuzz targets' corpora and regression inputs (the targets' own sources, linked with
# a main that feeds them files), and the bounds on what a package may unpack.
list(APPEND libs karvel_app karvel_pack_lib karvel_matchrequest)
include(${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
target_sources(${target} PRIVATE ${KARVEL_FUZZ_TARGET_SOURCES})
target_compile_definitions(${target} PRIVATE KARVEL_FUZZ_DIR="${CMAKE_SOURCE_DIR}/fuzz")
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
target_compile_definitions(${target} PRIVATE KARVEL_FUZZ_REPLAY)
# The label the fuzzing work goes by (ctest -L fuzz), shorter than the folder's name.
set(label fuzz)
