// A stand-in vendor library with one entry.
extern "C" __attribute__((visibility("default"))) int orbanth_probe_add(int a, int b) { return a + b + 1000; }
