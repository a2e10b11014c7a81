#pragma once
// The user data of the touch edition's data-management screen: a dated backup of the private
// formula set, the restore of such a backup entry by entry (formulas already present left
// out), and the deletion of the whole private set. Restore and deletion end the program,
// since every screen keeps database indexes in memory.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/formula_keys.h"
#include "database/maintenance/updater_start.h"
#include "database/store/record_access.h"

namespace database {

// "<chosen>\<code>_<yyyymmdd>_DataBaseP".
std::string UserDataBackupFolder(std::string_view chosen, std::string_view code, int year, int month, int day);
// Whether a folder's name ends with the code, an underscore, eight characters and
// "_DataBaseP" (case-sensitive).
bool IsUserDataBackupName(std::string_view path, std::string_view code);
// Free megabytes of the drive the chosen folder's first character names (C..J, X..Z); 0 for
// any other (a network path, another drive).
std::uint64_t BackupDriveFreeMegabytes(std::string_view chosen);

enum class BackupResult {
  kDone,
  kNoCode,            // "PaintType %s is not supported"
  kNoSource,          // the private folder is missing (nothing said)
  kTargetNotCleared,  // an old backup of that name could not be removed
  kDriveNotCorrespond,
  kNotEnoughSpace,
  kCancelled,
};
// The backup into the folder the user chose (the picker is the screen's); `code` the paint
// type's code. Messages, log lines and the progress window as the screen shows them.
BackupResult BackupUserData(const std::string& chosen, const std::string& code, int year, int month, int day);

// The formula keys of a set, bucketed by coat code and the places' ids, layers and classes and
// ordered by the first amount within a bucket, so that a lookup compares amounts (within
// 0.01) only against keys that can match.
class FormulaKeyIndex {
 public:
  explicit FormulaKeyIndex(const FormulaKeyList& keys);
  bool Empty() const { return count_ == 0; }
  bool Contains(const FormulaKey& key) const;
  void Add(const FormulaKey& key);

 private:
  static std::string BucketOf(const FormulaKey& key);
  std::unordered_map<std::string, std::multimap<float, FormulaKey>> buckets_;
  std::size_t count_ = 0;
};

// 1 when no slot in use of the 15-slot step in the slot buffer is a metallic or pearl
// colorant of the base layer, 0 when one is, -1 for a step in grouped form.
int SlotBaseHasNoEffect();

// The file paths of a database folder (a backup) for entry `entry`, of any length.
DBFilePaths FolderDatabasePaths(const std::string& folder, int entry);

struct RestoreReport {
  int added = 0;
  bool ended = false;  // the program was told to end
};
// Appends the backup's entries whose formulas the private set lacks; at most 10 steps an
// entry, unreadable entries and steps skipped, appends stop at the index capacity. Ends the
// program after its final message, also after the user stopped it.
RestoreReport RestoreUserData(const std::string& folder, const std::string& code);

// Deletes every *.dat file of the private folder and makes the empty set again; the comment
// file gets its full length of zero records without writing them. Ends the program. 0 done,
// 1 a file could not be made.
int InitializeUserData();

// The touch edition's updater: server "FQN" (or "WQB" for the paint lines served there),
// the edition folder TL_HRW, error boxes titled "Tavrin".
UpdaterEdition TouchUpdaterEdition(bool wqb_server);
// ONLINE UPDATE ('R') or, with `local`, OFFLINE UPDATE ('L') for the paint line's code
// `paint_type`. The updater logs in to its server with its own settings: the page's upload
// log-in is not the server's and is never handed over here. False after an error box.
bool StartTouchDataUpdate(bool local, bool wqb_server, const std::string& paint_type = {});
// USER DATA UPLOAD: the updater started with mode 'U' and the page's upload log-in (the
// password recovered from its protected form), for the paint line's code. False after an
// error box.
bool StartTouchUserDataUpload(bool wqb_server, const std::string& paint_type);

}  // namespace database
