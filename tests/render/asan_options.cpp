// The GL driver is loaded and unloaded at run time, so the leak checker cannot name what it keeps
// until exit; leaks are checked by every other test program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
