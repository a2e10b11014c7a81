#include "database/maintenance/touch_data_management.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/data/program_exit.h"
#include "core/data/progress_window.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/local_text.h"
#include "database/formula_key_collection.h"
#include "database/store/db_records.h"
#include "database/store/search_index.h"
#include "platform/fs/free_space.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

using platform::prompt::MB_ICONERROR;
using platform::prompt::MB_ICONINFORMATION;

constexpr const char* kTitle = "Tavrin";
constexpr std::uint64_t kCommentRecords = 400000;  // 40,000 entries x 10 steps
constexpr int kMaxSteps = 10;

// The backup's texts.
constexpr core::LocalText kBackup{"Backup", "退避", "Sao luu"};
constexpr core::LocalText kNoBackupDrive{"Backup Drive is not correspond.", "バックアップドライブが対応していません。",
                                         "O dia khong duoc tro."};
constexpr core::LocalText kNoBackupSpace{"Backup Drive has not enough free space.",
                                         "バックアップに必要な領域が足りません。領域を増やしてください。",
                                         "O dia sao luu khong co du dung luong trong."};
constexpr core::LocalText kCopying{"Copying", "退避中", "Dang ao chep"};
constexpr core::LocalText kBackupCancelled{"Backup was cancelled", "退避はキャンセルされました。",
                                           "Sao luu da bi huy."};
constexpr core::LocalText kBackupFinished{"user data backup finished. \nTo:%s",
                                          "ユーザーデータは以下のフォルダに退避しました。\n%s",
                                          "Da sao luu du lieu nguoi dung vao %s."};
// The restore's.
constexpr core::LocalText kWrongBackupName{
    "backup folder name should be %s_20XXXXXX_DataBaseP.",
    "ユーザーデータフォルダ名が間違っています。名前は%s_20XXXXXX_DataBasePを選んでください。",
    "Thu muc sao luu phai la%s_20XXXXXX_DataBaseP."};
constexpr core::LocalText kRestore{"Restore", "追加登録", "Khoi phuc"};
constexpr core::LocalText kNoCurrentRecord{"Cannot get current database record",
                                           "データベースの現在レコードの取得は失敗しました。",
                                           "Khong the lay ban ghi co so du lieu hien tai"};
constexpr core::LocalText kAnalyzing{"Analyzing...%d/%d records  Added %d records", "解析中...%d/%d件  追加済:%d件",
                                     "Dang phan tich ...%d/%d ban ghi Da them %d ban ghi"};
constexpr core::LocalText kRestored{"%d data has been added, Tavrin need to be restarted",
                                    "%d件のデータを追加登録しました。\nTavrinを終了します。",
                                    "%d du lieu da duoc them, Tavrin da bi cham dut."};
// The clearing's.
constexpr core::LocalText kAllDeleted{"All user data deleted, this application will exit.",
                                      "ユーザーデータはすべて削除しました。\nTavrinを終了します。",
                                      "Tat ca du lieu nguoi dung bi xoa, ung dung nay se thoat."};
constexpr core::LocalText kDeleteFailed{"Delete failed, please check useroperation.log. this application will exit",
                                        "削除失敗しました。useroperation.logを確認してください。\nTavrinを終了します。",
                                        "Khong xoa duoc, vui long kiem tra useroperation.log. Ung dung nay se thoat."};

std::string Format(const char* pattern, const std::string& a, const std::string& b = {}) {
  char text[1024];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
  return text;
}

void Inform(std::string_view text) { platform::prompt::MessageBox(text, kTitle, MB_ICONINFORMATION); }

std::string PrivateFolder() { return core::DataFolder + "\\DataBaseP"; }

void SetI16(std::uint8_t* b, std::size_t at, std::int16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

std::uint64_t SizeOr0(const std::string& path) { return platform::fs::FileSize(path).value_or(0); }

}  // namespace

std::string UserDataBackupFolder(std::string_view chosen, std::string_view code, int year, int month, int day) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
  return std::string(chosen) + "\\" + std::string(code) + "_" + date + "_DataBaseP";
}

bool IsUserDataBackupName(std::string_view path, std::string_view code) {
  const std::size_t want = code.size() + 19;
  const std::string_view tail = path.size() > want ? path.substr(path.size() - want) : path;
  return tail.size() >= code.size() + 10 && tail.substr(0, code.size()) == code &&
         tail.substr(tail.size() - 10) == "_DataBaseP";
}

std::uint64_t BackupDriveFreeMegabytes(std::string_view chosen) {
  if (chosen.empty()) return 0;
  const char d = chosen.front();
  if (!((d >= 'C' && d <= 'J') || d == 'X' || d == 'Y' || d == 'Z')) return 0;
  return platform::fs::FreeMegabytes(std::string(1, d) + ":");
}

BackupResult BackupUserData(const std::string& chosen, const std::string& code, int year, int month, int day) {
  core::WriteUserOperationLog("->BackupUserData start");
  if (code.empty()) {
    platform::prompt::MessageBox(Format("PaintType %s is not supported", core::DataFolder), kTitle, MB_ICONERROR);
    return BackupResult::kNoCode;
  }
  auto progress = core::OpenProgressWindow(Format("%s: %s", kBackup.Current().data(), code));
  auto close = [&] {
    if (progress) progress->Close();
  };
  const std::string target = UserDataBackupFolder(chosen, code, year, month, day);
  const std::string source = PrivateFolder();
  if (!platform::fs::FolderExists(source)) {
    close();
    return BackupResult::kNoSource;
  }
  // An old backup of the same day is replaced; one that cannot be removed stops the backup
  // rather than mixing old and new files.
  if (platform::fs::FolderExists(target)) {
    if (core::DeleteFolderTree(target) != 1) {
      close();
      platform::prompt::MessageBox(Format("Can not delete folder: %s", target), kTitle, MB_ICONERROR);
      return BackupResult::kTargetNotCleared;
    }
  } else if (platform::fs::FileExists(target)) {
    platform::fs::DeleteFile(target);
  }
  platform::fs::CreateFolder(target);
  std::vector<platform::fs::FoundFile> files;
  for (auto& f : platform::fs::FindFiles(source + "\\*.dat"))
    if (!f.is_folder) files.push_back(std::move(f));
  std::uint64_t total = 0;
  for (const auto& f : files) total += f.size;
  total /= 1048576u;
  const std::uint64_t free = BackupDriveFreeMegabytes(chosen);
  if (free == 0 || free < total) {
    close();
    Inform((free == 0 ? kNoBackupDrive : kNoBackupSpace).Current());
    return free == 0 ? BackupResult::kDriveNotCorrespond : BackupResult::kNotEnoughSpace;
  }
  bool cancelled = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int percent = static_cast<int>(i * 100 / files.size());
    char text[512];
    std::snprintf(text, sizeof text, "%s...%02d%%  %s", kCopying.Current().data(), percent, files[i].name.c_str());
    if (progress && !progress->SetProgress(text, percent)) {
      cancelled = true;
      break;
    }
    platform::fs::CopyFile(source + "\\" + files[i].name, target + "\\" + files[i].name);
  }
  close();
  if (cancelled) {
    core::DeleteFolderTree(target);
    Inform(kBackupCancelled.Current());
    core::WriteUserOperationLog("<-BackupUserData canncelled");
    return BackupResult::kCancelled;
  }
  Inform(Format(kBackupFinished.Current().data(), target));
  core::WriteUserOperationLog("<-BackupUserData to %s finished", target.c_str());
  return BackupResult::kDone;
}

FormulaKeyIndex::FormulaKeyIndex(const FormulaKeyList& keys) {
  for (const FormulaKey& key : keys) Add(key);
}

std::string FormulaKeyIndex::BucketOf(const FormulaKey& key) {
  std::string b(reinterpret_cast<const char*>(&key.coat_code), sizeof key.coat_code);
  b.append(reinterpret_cast<const char*>(key.ids), sizeof key.ids);
  b.append(reinterpret_cast<const char*>(key.layers), sizeof key.layers);
  b.append(reinterpret_cast<const char*>(key.classes), sizeof key.classes);
  return b;
}

bool FormulaKeyIndex::Contains(const FormulaKey& key) const {
  const auto it = buckets_.find(BucketOf(key));
  if (it == buckets_.end()) return false;
  // The same comparison as FormulaKeyListContains, over the keys whose first amount is near.
  const float a = key.amounts[0];
  for (auto k = it->second.lower_bound(a - 0.011f); k != it->second.end() && k->first <= a + 0.011f; ++k)
    if (FormulaKeyListContains(FormulaKeyList{k->second}, key) == 1) return true;
  return false;
}

void FormulaKeyIndex::Add(const FormulaKey& key) {
  buckets_[BucketOf(key)].emplace(key.amounts[0], key);
  ++count_;
}

int SlotBaseHasNoEffect() {
  if (LoadedStepCoatCode() < kSlotViewCoatCodes) return -1;
  DBSlotView view;
  UnpackSlotView(core::DBStepRecordBuffer2, view);
  for (int s = 0; s < 15; ++s)
    if (view.slotIds[s] != -1 && view.slotLayer[s] == 0 && (view.slotClass[s] == 1 || view.slotClass[s] == 2)) return 0;
  return 1;
}

DBFilePaths FolderDatabasePaths(const std::string& folder, int entry) {
  char number[32];
  std::snprintf(number, sizeof number, "%09d.dat", entry);
  DBFilePaths p;
  p.header = folder + "\\DBH.dat";
  p.header_image = folder + "\\DBH2.dat";
  p.header3 = folder + "\\DBH3.dat";
  p.index = folder + "\\DBT.dat";
  p.comment = folder + "\\DBCM.dat";
  p.step = folder + "\\DB" + number;
  p.step_image = folder + "\\DB2" + number;
  // The backup is read file by file with paths of any length, as the folder picker may hand
  // back a host folder far longer than the store's paths: held to them, every read of a long
  // one would fail and the restore would add nothing while saying it had finished.
  p.longest_path = std::string::npos;
  return p;
}

namespace {

bool ReadFromFolder(int part, int entry, int step, const DBFilePaths& paths) {
  return AccessDatabaseFiles(kDbRead, part, entry, step, paths) != -1;
}

}  // namespace

RestoreReport RestoreUserData(const std::string& folder, const std::string& code) {
  RestoreReport report;
  if (code.empty()) {
    platform::prompt::MessageBox(Format("PaintType %s is not supported", core::DataFolder), kTitle, MB_ICONERROR);
    return report;
  }
  if (!IsUserDataBackupName(folder, code)) {
    Inform(Format(kWrongBackupName.Current().data(), code));
    return report;
  }
  core::WriteUserOperationLog("->RestoreUserData start");
  auto progress = core::OpenProgressWindow(Format("%s: %s", kRestore.Current().data(), code));
  if (progress && !progress->SetProgress("Loading... formulation data in db", 0)) {
    core::WriteUserOperationLog("<-RestoreUserData user cancelled");
    progress->Close();
    return report;
  }
  FormulaKeyList keys;
  CollectFormulaKeys(keys, 1);
  FormulaKeyIndex index(keys);
  keys.clear();
  core::DBSetSelector = static_cast<std::int16_t>(kPrivateSet);
  int next = AccessDatabaseRecord(kDbCount, 0, 0, 0);
  if (next == -1) {
    platform::prompt::MessageBox(kNoCurrentRecord.Current(), kTitle, MB_ICONERROR);
    if (progress) progress->Close();
    return report;
  }
  const int n = static_cast<int>(SizeOr0(folder + "\\DBT.dat") / kDBIndexRecordSize);
  for (int e = 0; e < n; ++e) {
    char text[256];
    std::snprintf(text, sizeof text, kAnalyzing.Current().data(), e, n, report.added);
    if (progress && !progress->SetProgress(text, e * 100 / n)) {
      core::WriteUserOperationLog(" RestoreUserData user cancelled");
      break;
    }
    // The set holds no more entries than its index; what does not fit is left out.
    if (next >= kIndexCapacity) break;
    const DBFilePaths paths = FolderDatabasePaths(folder, e);
    core::ClearDbHeaderBuffers();
    if (!ReadFromFolder(kPartHeader, e, 0, paths)) continue;
    // A backup is outside input: its step count is bounded and each step read checked.
    const int steps = static_cast<int>(std::min<std::uint64_t>(SizeOr0(paths.step) / kDBStepRecordSize, kMaxSteps));
    bool take = false;
    for (int s = 0; s < steps && !take; ++s) {
      core::ClearDbStepBuffers();
      if (!ReadFromFolder(kPartStep, e, s, paths) || LoadedStepStatus() == 9) continue;
      if (index.Empty()) {
        take = true;
        break;
      }
      core::ClearDbCommentBuffer();
      if (!ReadFromFolder(kPartComment, e, s, paths)) continue;
      const FormulaKey key = LoadedStepFormulaKey();
      if (!index.Contains(key)) {
        index.Add(key);
        take = true;
      }
    }
    if (!take) continue;
    // Every read of the entry comes before its first write.
    core::ClearDbIndexBuffer();
    if (!ReadFromFolder(kPartIndex, e, 0, paths)) continue;
    // The step reads leave the header buffers as the entry's read put them. A header that
    // cannot be written (the store has said why) takes no steps, index or count: steps
    // without their header would make a broken entry, and the final count says what was added.
    if (AccessDatabaseRecord(kDbWrite, kPartHeader, next, 0) == -1) continue;
    std::uint8_t index_record[kDBIndexRecordSize];
    std::memcpy(index_record, core::DBIndexRecordBuffer, sizeof index_record);
    int w = 0;
    for (int s = 0; s < steps; ++s) {
      core::ClearDbStepBuffers();
      if (!ReadFromFolder(kPartStep, e, s, paths) || LoadedStepStatus() == 9) continue;
      if (LoadedStepCoatCode() >= kSlotViewCoatCodes) {
        const std::int16_t coat = SlotBaseHasNoEffect() == 1 ? 105 : 104;
        SetI16(core::DBStepRecordBuffer, layout::kStepCoatCode, coat);
        SetI16(core::DBStepRecordBuffer2, layout::kStepCoatCode, coat);
      }
      core::ClearDbCommentBuffer();
      ReadFromFolder(kPartComment, e, s, paths);  // a missing comment stays empty
      AccessDatabaseRecord(kDbWrite, kPartStep, next, w);
      AccessDatabaseRecord(kDbWrite, kPartComment, next, w);
      std::memcpy(core::DBIndexRecordBuffer, index_record, sizeof index_record);
      AccessDatabaseRecord(kDbWrite, kPartIndex, next, w);
      ++w;
    }
    ++next;
    ++report.added;
  }
  if (progress) progress->Close();
  char done[256];
  std::snprintf(done, sizeof done, kRestored.Current().data(), report.added);
  Inform(done);
  core::WriteUserOperationLog("<-RestoreUserData finished added %d records", report.added);
  report.ended = true;
  core::EndProgram(0);
  return report;
}

UpdaterEdition TouchUpdaterEdition(bool wqb_server) { return {wqb_server ? "WQB" : "FQN", "TL_HRW", kTitle}; }

bool StartTouchDataUpdate(bool local, bool wqb_server, const std::string& paint_type) {
  return StartUpdaterOwnLogin(local ? 'L' : 'R', TouchUpdaterEdition(wqb_server), paint_type);
}

bool StartTouchUserDataUpload(bool wqb_server, const std::string& paint_type) {
  const core::SettingsRecord& b = core::SettingsBlock;
  // The field holds only a reference to the sealed password; the updater needs the text.
  const UpdaterCredentials credentials{platform::text::FromField(b.UploadCustomerId),
                                       core::UploadPasswordText().value_or(std::string())};
  return StartUpdater('U', credentials, TouchUpdaterEdition(wqb_server), paint_type);
}

int InitializeUserData() {
  std::memset(core::DBCommentRecordBuffer, 0, sizeof core::DBCommentRecordBuffer);
  int failed = 0;
  core::WriteUserOperationLog("->InitializeUserData start");
  const std::string folder = PrivateFolder();
  for (const auto& f : platform::fs::FindFiles(folder + "\\*.dat"))
    if (!f.is_folder) platform::fs::DeleteFile(folder + "\\" + f.name);
  auto create = [&](const char* name, std::uint64_t records) {
    const std::string path = folder + name;
    platform::fs::RecordFile file;
    int error = 0;
    if (platform::fs::FileExists(path)) {
      error = EEXIST;
    } else if (!file.Open(path, kDBCommentRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate)) {
      error = errno != 0 ? errno : EIO;
    } else if (records != 0 && !file.SetLength(records)) {
      // A sparse length: the zero records read as zeros without writing 200 MB.
      error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
      core::WriteUserOperationLog(" InitializeUserData CreateFile %s Failed. LastError=%d", path.c_str(), error);
      failed = 1;
    }
  };
  for (const char* name : {"\\DBT.dat", "\\DBH.dat", "\\DBH2.dat", "\\DBH3.dat"}) create(name, 0);
  create("\\DBCM.dat", kCommentRecords);
  Inform((failed == 0 ? kAllDeleted : kDeleteFailed).Current());
  core::WriteUserOperationLog("<-InitializeUserData finished");
  core::EndProgram(0);
  return failed;
}

}  // namespace database
