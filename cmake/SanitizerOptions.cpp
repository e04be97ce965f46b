// Linked into every program of the sanitizer build (tests, tools, the asset generators the build
// runs), so each runs with the same options whatever its environment says.
//
// Leak checking is off: LeakSanitizer of this toolchain walks the dynamic TLS blocks of loaded
// libraries, one of which (through Qt) can hold garbage depending on the memory layout, and its
// tracer then crashes. Whether that happens depends on the environment (HOME, LANG), so a leak check
// here would make the build itself pass or fail by chance. The run checks memory errors and undefined
// behaviour.
extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1";
}

const char* __lsan_default_options() { return "detect_leaks=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
