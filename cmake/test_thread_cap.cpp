// Linked into every test program: a test process sizes its thread pools to the machine, and
// ctest runs many of them side by side, so the threads would multiply with ctest's jobs. Two
// threads show every pooled path; a cap set by the caller is kept.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kThreadCapSet = [] { return ::setenv("ORBANTH_MAX_THREADS", "2", 0) == 0; }();
}  // namespace
