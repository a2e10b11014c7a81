// The settings block and its password side file, read from any bytes. An input is the block
// (a short copy is allowed), optionally followed by the side-file mark and the side file.
// What is read must write back and read again to the same bytes, and no password check may
// pass for a wrong text.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "fuzz/data_support.h"
#include "fuzz/settings_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  core::SettingsBlock = core::SettingsRecord{};
  fuzz::ResetDataFolderSettings();
  const std::string path = core::DataFolder + "\\WorkData\\OCdata.dat";
  const auto [block, side] = fuzz::SplitAt(fuzz::Bytes(data, size), fuzz::kSideFileMark);
  fuzz::PutFile(path, block);
  platform::fs::DeleteFile(path + ".sec");
  if (!side.empty()) fuzz::PutFile(path + ".sec", side);

  if (core::AccessSettingsFile(core::kSettingsReadData) != 0) return 0;
  if (core::ConfigurationPasswordStarred() && !core::ConfigurationPasswordSet()) std::abort();
  if (core::CheckConfigurationPassword("\x01 never a password \x02")) std::abort();
  (void)core::UploadPasswordText();

  // The copy must be as long as the block for a write; the write never creates it.
  std::vector<std::uint8_t> full(core::kSettingsBlockSize, 0);
  fuzz::PutFile(path, full);
  if (core::AccessSettingsFile(core::kSettingsWriteData) != 0) std::abort();
  const auto first = platform::fs::ReadWholeFile(path);
  core::SettingsBlock = core::SettingsRecord{};
  fuzz::ResetDataFolderSettings();
  if (core::AccessSettingsFile(core::kSettingsReadData) != 0) std::abort();
  if (core::AccessSettingsFile(core::kSettingsWriteData) != 0) std::abort();
  const auto second = platform::fs::ReadWholeFile(path);
  if (!first || !second || *first != *second) std::abort();
  return 0;
}
