// Linked into every program of a sanitized build.
//
// The SQLite ODBC driver leaves a little of each connection behind when the driver manager unloads
// it. That is the driver's own memory, so the leak check passes over it. Frames of the driver are
// found only by the full unwinder, since the driver keeps no frame pointers.
//
// On an X server, Qt's platform plug-in talks to the session bus through libdbus, which keeps a
// read buffer of its connection until the process ends; that too is the library's own memory.

#define KAVOLT_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

KAVOLT_SANITIZER_HOOK const char* __lsan_default_suppressions() {
  return "leak:libsqlite3odbc.so\n"
         "leak:libdbus-1.so\n";
}
KAVOLT_SANITIZER_HOOK const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
