// Linked into every program of a sanitized build.
//
// The SQLite ODBC driver leaves behind blocks that it allocates while it connects, inside
// SQLConnect and SQLDriverConnect (a few dozen bytes each, some for every connection). The
// database object disconnects and frees every connection and environment it allocates, and the
// driver manager then unloads the driver, so nothing of ours holds them: they are the driver's own
// memory, and the leak check passes over them. The database tests and the query dialog's show
// them without this rule. Frames of the driver are found only by the full unwinder, since the
// driver keeps no frame pointers.
//
// On an X server, Qt's platform plug-in talks to the session bus through libdbus, which keeps a
// read buffer of its connection until the process ends; that too is the library's own memory.

#define KAVOLT_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

KAVOLT_SANITIZER_HOOK const char* __lsan_default_suppressions() {
  return "leak:libsqlite3odbc.so\n"
         "leak:libdbus-1.so\n";
}
KAVOLT_SANITIZER_HOOK const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// The rules above are used in most runs of a program that touches the bus; their count is no
// finding, and a program's output is checked by what it prints alone.
KAVOLT_SANITIZER_HOOK const char* __lsan_default_options() { return "print_suppressions=0"; }
