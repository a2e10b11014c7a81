#pragma once
// What every fuzz target shares: a private drive root that lives as long as the process, a
// prompter that answers every message box silently, and a way to put an input on disk.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace fuzz {

// Memory-backed when the machine has it: every input goes through a file.
inline std::filesystem::path Scratch() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// Created on first use, removed when the process exits.
inline const std::filesystem::path& PrivateRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path p = Scratch() / ("orbanth_fuzz_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p / "drives");
    std::filesystem::create_directories(p / "config");
    platform::fs::SetDriveRoot(p / "drives");
    ::setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
    // Message boxes about bad files are expected on every other input; nobody reads them.
    platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view) {}));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch() / ("orbanth_fuzz_" + std::to_string(::getpid())), ec);
    });
    return p;
  }();
  return root;
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Replaces the file at a system path (drive-letter or host) by exactly these bytes.
// A plain write: the readers never see a half-written file here, and an fsync per input
// would cost most of the fuzzing time.
inline void PutFile(std::string_view path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path host = platform::fs::HostPath(path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// Splits an input at its first occurrence of `mark`: two files from one input.
inline std::pair<std::span<const std::uint8_t>, std::span<const std::uint8_t>> SplitAt(std::span<const std::uint8_t> in,
                                                                                       std::string_view mark) {
  const std::string_view s(reinterpret_cast<const char*>(in.data()), in.size());
  const auto cut = s.find(mark);
  if (cut == std::string_view::npos) return {in, {}};
  return {in.first(cut), in.subspan(cut + mark.size())};
}

}  // namespace fuzz
