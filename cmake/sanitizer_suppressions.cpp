// Linked into every test program of a sanitizer build. Leaks that belong to libraries,
// not to our code, are excused by library: fontconfig keeps its font cache for the life of
// the process; libgcab 1.5 leaks one zlib inflate state when an empty entry precedes a
// multi-block one.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libz.so\n";
}
