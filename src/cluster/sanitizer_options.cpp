// Sanitizer builds of the MPI programs: Open MPI leaves its own allocations
// behind at MPI_Finalize (in plugins it has unloaded by then, so they cannot
// be suppressed by library), which LeakSanitizer would turn into a failing
// exit status. Address and undefined-behaviour checks stay on; our own code
// keeps its leak checks in the serial programs and the tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
