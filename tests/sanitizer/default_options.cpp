// The sanitizer settings of the checks' build, built into each of its programs: leaks are
// reported (less the system libraries' own, listed in lsan.supp) and the first report of
// undefined behaviour stops the program, so that a test or a fuzz run fails on it.
#define QV_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

QV_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1:check_initialization_order=1"; }
QV_SANITIZER_HOOK __lsan_default_options() { return "suppressions=" QV_LSAN_SUPP ":print_suppressions=0"; }
QV_SANITIZER_HOOK __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
