// Cabinet extraction of any bytes: whatever the entries are named, nothing is written outside
// the target folder, and a cabinet that fails writes nothing at all.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/cab/cab.h"

// libgcab loses zlib's inflate state (and the window inflate adds to it) when it starts a
// folder over, which a cabinet with overlapping entries makes it do. Those blocks are
// allocated through GLib's g_malloc, whose missing frame pointer ends the default unwinder's
// stack there, so no suppression by library can name them without the slow unwinder. The
// cabinet library's calls into zlib are wrapped here instead, and what zlib allocates inside
// them is not tracked for leaks: every other allocation, ours and the library's, still is.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBANTH_FUZZ_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORBANTH_FUZZ_LEAK_CHECK 1
#endif

#if defined(ORBANTH_FUZZ_LEAK_CHECK)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

namespace {
template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
struct z_stream_s;
int inflateInit2_(z_stream_s* stream, int window_bits, const char* version, int stream_size) {
  static const auto next = Next<int (*)(z_stream_s*, int, const char*, int)>("inflateInit2_");
  __lsan::ScopedDisabler untracked;
  return next(stream, window_bits, version, stream_size);
}
int inflate(z_stream_s* stream, int flush) {
  static const auto next = Next<int (*)(z_stream_s*, int)>("inflate");
  __lsan::ScopedDisabler untracked;
  return next(stream, flush);
}
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace stdfs = std::filesystem;
  static const stdfs::path work = fuzz::PrivateRoot() / "cab" / "work";
  static const stdfs::path out = work / "target" / "out";
  static const stdfs::path cabinet = work / "input.cab";
  stdfs::remove_all(work);
  stdfs::create_directories(out);
  fuzz::PutFile(cabinet.string(), fuzz::Bytes(data, size));

  std::vector<platform::cab::CabEntry> entries;
  platform::cab::List(cabinet, entries);
  platform::cab::Test(cabinet);
  const platform::cab::CabResult result = platform::cab::Extract(cabinet, out);

  bool wrote = false;
  for (auto it = stdfs::recursive_directory_iterator(work); it != stdfs::recursive_directory_iterator(); ++it) {
    const stdfs::path& p = it->path();
    if (p == cabinet || p == out.parent_path() || p == out) continue;
    const auto rel = p.lexically_relative(out);
    if (rel.empty() || *rel.begin() == "..") std::abort();  // written beside the target
    if (it->is_symlink()) std::abort();
    const auto real = stdfs::weakly_canonical(p).lexically_relative(stdfs::weakly_canonical(out));
    if (real.empty() || *real.begin() == "..") std::abort();
    wrote = true;
  }
  // A damaged cabinet writes nothing; refused names alone do not stop the others.
  if (wrote && !platform::cab::Test(cabinet).ok) std::abort();
  (void)result;
  return 0;
}
