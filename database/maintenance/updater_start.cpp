#include "database/maintenance/updater_start.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

std::vector<PaintTypeEntry> PaintTypeTable = {
    {"RiVodi", "RVD"},     {"PaintLine2", "PL2"}, {"PaintLine3", "PL3"},
    {"PaintLine4", "PL4"}, {"PaintLine5", "PL5"}, {"PaintLine6", "PL6"},
};

std::string WeighingEditionProductName = "Orbanth WPX";

namespace {

constexpr core::LocalText kNoUserId{"User ID not inputed.", "ユーザーＩＤが未入力です。"};
constexpr core::LocalText kNoPassword{"Password not inputed.", "パスワードが未入力です。"};
constexpr core::LocalText kNoData{"No Data in Data Base.", "ＤＢにデータがありません。"};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Fail(const std::string& text, const std::string& title) {
  platform::prompt::MessageBox(text, title, platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
  core::WriteUserOperationLog("%s", text.c_str());
}

bool Executable(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string PaintTypeOfDataFolder() {
  std::string folder = core::DataFolder;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const std::size_t cut = folder.find_last_of("\\/:");
  const std::string last = Lower(cut == std::string::npos ? folder : folder.substr(cut + 1));
  for (const PaintTypeEntry& e : PaintTypeTable) {
    if (Lower(e.folder) == last) return e.code;
  }
  return {};
}

UpdaterEdition WeighingUpdaterEdition() { return {kUpdaterServerCode, "TL_WPX", WeighingEditionProductName}; }

std::optional<std::string> FindInstalledUpdater(const UpdaterEdition& edition) {
  std::vector<std::filesystem::path> candidates;
  for (const std::string& folder :
       {core::DataFolder + "\\" + edition.folder, std::string("C:\\Corvane\\") + edition.folder}) {
    candidates.push_back(platform::fs::HostPath(folder + "\\KVRUpdate.exe"));
    candidates.push_back(platform::fs::HostPath(folder + "\\kvrupdate"));
  }
  candidates.push_back(platform::process::CurrentExecutable().parent_path() / "kvrupdate");
  for (const auto& c : candidates) {
    if (Executable(c)) return c.string();
  }
  return std::nullopt;
}

namespace {

std::optional<UpdaterLaunch> Prepare(char mode, const UpdaterCredentials* credentials, const UpdaterEdition& edition,
                                     const std::string& paint_type_given) {
  const std::string paint_type = paint_type_given.empty() ? PaintTypeOfDataFolder() : paint_type_given;
  if (paint_type.empty()) {
    Fail(platform::text::Format("Update failed. PaintType %s is not supported", core::DataFolder.c_str()),
         edition.title);
    return std::nullopt;
  }
  const auto program = FindInstalledUpdater(edition);
  if (!program) {
    Fail(
        "Update failed. The updater is not installed (" + core::DataFolder + "\\" + edition.folder + "\\KVRUpdate.exe)",
        edition.title);
    return std::nullopt;
  }
  UpdaterLaunch launch;
  launch.program = *program;
  if (credentials) {
    launch.credential_arguments = {"--store-credentials", edition.server_code};
    launch.credential_input = credentials->customer_id + "\n" + credentials->password + "\n";
  }
  launch.arguments = {edition.server_code, std::string(1, mode), paint_type, core::DataFolder};
  return launch;
}

bool Start(std::optional<UpdaterLaunch> launch, const UpdaterEdition& edition) {
  if (!launch) return false;
  std::string error;
  if (!launch->credential_arguments.empty()) {
    platform::process::StartOptions store;
    store.stdin_text = launch->credential_input;
    const auto status = platform::process::Run(launch->program, launch->credential_arguments, 30000, store, &error);
    std::fill(launch->credential_input.begin(), launch->credential_input.end(), '\0');
    std::fill(store.stdin_text->begin(), store.stdin_text->end(), '\0');
    if (status != 0) {
      Fail("Update failed. The updater did not take the credentials. " + error, edition.title);
      return false;
    }
  }
  platform::process::StartOptions options;
  options.working_dir = platform::fs::TempFolder();
  options.new_session = true;
  auto process = platform::process::Process::Start(launch->program, launch->arguments, options, &error);
  // A start that fails is said: the user would otherwise wait for an updater that never comes.
  if (!process) {
    Fail("Update failed. " + error, edition.title);
    return false;
  }
  // The updater outlives this dialog; nothing watches it.
  return true;
}

}  // namespace

std::optional<UpdaterLaunch> PrepareUpdater(char mode, const UpdaterCredentials& credentials,
                                            const UpdaterEdition& edition, const std::string& paint_type) {
  return Prepare(mode, &credentials, edition, paint_type);
}

bool StartUpdater(char mode, const UpdaterCredentials& credentials, const UpdaterEdition& edition,
                  const std::string& paint_type) {
  return Start(Prepare(mode, &credentials, edition, paint_type), edition);
}

std::optional<UpdaterLaunch> PrepareUpdaterOwnLogin(char mode, const UpdaterEdition& edition,
                                                    const std::string& paint_type) {
  return Prepare(mode, nullptr, edition, paint_type);
}

bool StartUpdaterOwnLogin(char mode, const UpdaterEdition& edition, const std::string& paint_type) {
  return Start(Prepare(mode, nullptr, edition, paint_type), edition);
}

bool StampPrivateSetForUpload() {
  const core::SettingsRecord& b = core::SettingsBlock;
  if (platform::text::FromField(b.UploadCustomerId).empty()) {
    platform::prompt::MessageBox(kNoUserId.Current());
    return false;
  }
  if (platform::text::FromField(b.UploadPassword).empty()) {
    platform::prompt::MessageBox(kNoPassword.Current());
    return false;
  }
  MakeSearchIndexCurrent(kPrivateSet);
  const int hits = SearchDatabase(5, 0, DBCoatTypeFilter{}, 0);
  if (hits <= 0) {
    platform::prompt::MessageBox(kNoData.Current());
    return false;
  }
  for (int i = 0; i < hits; ++i) {
    const int entry = DBHitTable.entry[i];
    if (entry < 0) continue;
    // An entry whose header does not read is left as it is.
    if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0) != 0) continue;
    std::memcpy(core::DBHeader3RecordBuffer + layout::Item64(9), b.UploadCustomerName, sizeof b.UploadCustomerName);
    AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0);
  }
  return true;
}

}  // namespace database
