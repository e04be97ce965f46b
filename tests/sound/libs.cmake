# PulseProbe.h and MonitorRecorder ask the sound server itself what this process plays there.
list(APPEND libs karvel_presentation PkgConfig::PULSE)

# The sound tests' own PulseAudio (pulse-server.sh): started before the first sound test that ctest
# runs (also for ctest -R of a single one) and stopped after the last, also when one fails. Its
# folder is named after this build folder, so each build folder (Release, asan, each worktree) has
# a server of its own; it lies in /tmp because a socket's path must stay short. The tests that
# play take turns (RESOURCE_LOCK): one of them records the sink and ends and restarts the server.
string(MD5 build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${build_hash}" 0 12 build_hash)
set(pulse_dir /tmp/karvel-pulse-${build_hash})
set(pulse_script ${dir}/pulse-server.sh)
add_test(NAME sound.ServerUp COMMAND ${pulse_script} start ${pulse_dir})
add_test(NAME sound.ServerDown COMMAND ${pulse_script} stop ${pulse_dir})
set_tests_properties(sound.ServerUp PROPERTIES LABELS ${label} FIXTURES_SETUP karvel_sound_server TIMEOUT 60)
set_tests_properties(sound.ServerDown PROPERTIES LABELS ${label} FIXTURES_CLEANUP karvel_sound_server TIMEOUT 30)
set(test_properties
  FIXTURES_REQUIRED karvel_sound_server
  RESOURCE_LOCK karvel_sound_server
  ENVIRONMENT_MODIFICATION KARVEL_TEST_PULSE_DIR=set:${pulse_dir})
target_compile_definitions(${target} PRIVATE KARVEL_PULSE_SERVER_SCRIPT="${pulse_script}")

# The real back-end once hung the program at exit: this runs it in a process of its own that must
# end within seconds, so a hang fails here instead of blocking the run.
add_test(NAME sound.RealBackEndLetsTheProgramExit
  COMMAND ${target} --gtest_filter=RealSoundBackEnd.StaysQuietWithoutASoundServer --gtest_repeat=3)
set_tests_properties(sound.RealBackEndLetsTheProgramExit PROPERTIES
  LABELS ${label} TIMEOUT 10 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# With a sound server this is the cue churn that once crashed the program at exit.
add_test(NAME sound.ChurnLetsTheProgramExit
  COMMAND ${target} --gtest_filter=RealSoundBackEnd.ChurnsThroughCuesAndLetsTheProgramExit)
set_tests_properties(sound.ChurnLetsTheProgramExit PROPERTIES
  LABELS ${label} TIMEOUT 20 ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${test_properties})

# A library with all but one of the sound library's functions, for the loader's all-or-nothing rule.
add_library(karvel_test_partial_pulse SHARED ${dir}/partial/PartialPulseLibrary.cpp)
set_target_properties(karvel_test_partial_pulse PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(${target} karvel_test_partial_pulse)
target_compile_definitions(${target} PRIVATE
  KARVEL_PARTIAL_PULSE_LIBRARY="$<TARGET_FILE:karvel_test_partial_pulse>")
