// Linked into every test program of a sanitizer build, and the program. Leaks that belong to libraries,
// not to our code, are excused by library: fontconfig keeps its font cache for the life of
// the process. libgcab 1.5 loses a zlib inflate state when it starts a folder over; our
// cabinet code keeps honest cabinets off that path (empty entries), a cabinet with
// overlapping entries still takes it. That entry can only match a full allocation stack
// (fast_unwind_on_malloc=0): with the default unwinder the stack ends in GLib's g_malloc,
// which has no frame pointer, and no frame names libz or libgcab. On a real X display, Qt's
// platform theme opens a session-bus connection whose buffer libdbus keeps to the end.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libz.so\n"
         "leak:libdbus-1.so\n";
}

// The leak checker of this toolchain reads the dynamic thread-local blocks it saw handed out by
// __tls_get_addr; after a library with such blocks is unloaded, a thread's vector can keep a
// stale entry, and the checker's tracer faults on it at exit (in whichever program the memory
// layout happens to put it). Without that interception it scans the static TLS only.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
