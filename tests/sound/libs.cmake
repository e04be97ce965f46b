# PulseProbe.h asks the sound server itself what this process has open there.
list(APPEND libs karvel_presentation PkgConfig::PULSE)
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
  LABELS ${label} TIMEOUT 20 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
