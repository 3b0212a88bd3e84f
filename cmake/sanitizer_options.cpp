// Linked into every program of a sanitized build.
//
// The SQLite ODBC driver leaves a little of each connection behind when the driver manager unloads
// it. That is the driver's own memory, so the leak check passes over it. Frames of the driver are
// found only by the full unwinder, since the driver keeps no frame pointers.

#define KAVOLT_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

KAVOLT_SANITIZER_HOOK const char* __lsan_default_suppressions() {
  return "leak:libsqlite3odbc.so\n";
}
KAVOLT_SANITIZER_HOOK const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
