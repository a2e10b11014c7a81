#pragma once
// Checking a downloaded cabinet before anything is stopped, and putting its content in
// place by renames that can all be undone.

#include <filesystem>
#include <string>
#include <vector>

#include "updater/signing.h"

namespace updater {

// A private 0700 folder (mkdtemp) that is deleted with the object.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::filesystem::path& parent, const std::string& prefix = ".kvrupdate-");
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An entry name that stays inside the destination: relative, no drive, no "." or ".."
// or empty component.
bool SafeEntryName(const std::string& name);

// Signature, cabinet test and entry names; a message naming the fault, "" when it passes.
std::string CheckCabinet(const std::filesystem::path& cabinet, const std::filesystem::path& signature,
                         const Expectation& expected, const std::vector<PublicKey>& keys);

// Renames staged items onto live paths, each live path first moved to "<live>_last" and an
// older "_last" kept aside until the whole set is in place.
class Swapper {
 public:
  // `scratch` is a folder on the same file system as the live paths, for the older backups.
  explicit Swapper(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}
  ~Swapper();

  // Puts `staged` at `live`. On failure undoes this swap and returns false with a message;
  // the earlier swaps stay until Rollback().
  bool Swap(const std::filesystem::path& staged, const std::filesystem::path& live, std::string& message);
  // Undoes every swap, newest first: the live paths and their "_last" backups are as before.
  void Rollback();
  // Keeps the new state: the older backups are deleted.
  void Commit();

 private:
  struct Step {
    std::filesystem::path from, to;
  };
  bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& message);

  std::filesystem::path scratch_;
  std::vector<Step> done_;
  bool committed_ = false;
  int counter_ = 0;
};

}  // namespace updater
