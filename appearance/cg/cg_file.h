#pragma once
// How every appearance file reaches the disk: written beside its target under a temporary
// name and renamed over it once every byte is down, so a full disk or a failed write never
// leaves a half-new file behind and a shorter new file never keeps an old tail. Each
// failure shows the writer's one message box and ends the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace appearance {

// The three texts a writer shows when its file cannot be created, positioned or written.
struct CgFileMessages {
  const char* open;
  const char* seek;
  const char* write;
};
inline constexpr CgFileMessages kBrdfMessages{"Can not Open BRDF File.", "Can not Seek BRDF File.",
                                              "Can not write BRDF File."};
inline constexpr CgFileMessages kBrdfLMessages{"Can not Open BRDF_L File.", "Can not Seek BRDF_L File.",
                                               "Can not write BRDF_L File."};

void ShowCgMessage(std::string_view text);

// One file under construction. Nothing appears under the target name until Commit().
class CgFile {
 public:
  explicit CgFile(const CgFileMessages& messages) : messages_(messages) {}
  ~CgFile();  // an uncommitted file is removed
  CgFile(const CgFile&) = delete;
  CgFile& operator=(const CgFile&) = delete;

  bool Open(std::string_view path);
  // Every byte or a failure (with the write message); a short write is a failure.
  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  bool Append(std::span<const std::uint8_t> bytes);
  bool Append(std::string_view text);
  // Flushes and renames over the target; false (with the write message) when that fails.
  bool Commit();

 private:
  void Fail(const char* text);
  CgFileMessages messages_;
  platform::fs::RecordFile file_;
  std::filesystem::path target_, temp_;
  std::uint64_t end_ = 0;
  bool failed_ = false;
};

// The whole image in one go: Open, one write, Commit.
bool WriteCgFileImage(std::string_view path, std::span<const std::uint8_t> image,
                      const CgFileMessages& messages = kBrdfMessages);

// A material name (user text) reduced to characters a file name may hold: path separators,
// ':', '*', '?', '"', '<', '>', '|' and a leading '.' become '_', so that no file of the
// output lands outside the output folder.
std::string CgFileName(std::string_view name);

// The fixed output folder of the appearance files ("c:\Corvane\BRDF\"), created when missing.
std::string BrdfFolder();
// BrdfFolder() + name + extension (extension with its dot).
std::string BrdfFilePath(std::string_view name, std::string_view extension);

}  // namespace appearance
