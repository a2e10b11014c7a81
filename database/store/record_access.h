#pragma once
// Every read and write of a formula-database record: one operation on a selection of the
// files of one entry of the set that DBSetSelector names, between those files and the
// record buffers (store/db_records.h).
//
// Reads never show a message; writes and truncations report their failures in a message
// box that names the file. Only one record access or search may run at a time: the
// buffers and the kept handles are shared and unguarded, as the callers expect.

#include <span>
#include <string>
#include <utility>

namespace database {

// Operations.
inline constexpr int kDbRead = 0;       // the selected groups into the buffers
inline constexpr int kDbWrite = 1;      // the selected groups from the buffers
inline constexpr int kDbCount = 2;      // part 0 entries, part 1 steps of the entry
inline constexpr int kDbTruncate = 3;   // entry (and step) become the new counts
inline constexpr int kDbOpenKept = 4;   // open the groups' files and keep them open
inline constexpr int kDbReadKept = 5;   // read through the kept handles
inline constexpr int kDbCloseKept = 6;  // close the kept handles
inline constexpr int kDbLastIndex = 7;  // count - 1 of the part's file when step is inside

// Parts: which file groups an operation touches.
//   0 index; 1 header; 2 step; 3 index + header; 4 index + step; 5 index + header + step;
//   6 comment; 7 header + comment; 8 step + comment (reads and writes also the header);
//   9 everything.
inline constexpr int kPartIndex = 0;
inline constexpr int kPartHeader = 1;
inline constexpr int kPartStep = 2;
inline constexpr int kPartIndexHeader = 3;
inline constexpr int kPartIndexHeaderStep = 5;
inline constexpr int kPartComment = 6;
inline constexpr int kPartHeaderCommentStep = 8;
inline constexpr int kPartAll = 9;

// Paths are cut nowhere: a path that would not fit the record access's 128-byte path
// buffer makes the access fail instead of naming another file.
inline constexpr std::size_t kMaxDatabasePath = 127;

struct DBFilePaths {
  std::string header;        // DBH.dat
  std::string header_image;  // DBH2.dat
  std::string header3;       // DBH3.dat
  std::string index;         // DBT.dat
  std::string comment;       // DBCM.dat
  std::string spare;         // DBSM.dat, never opened
  std::string step;          // DB%09d.dat of the entry
  std::string step_image;    // DB2%09d.dat of the entry
  std::string index2;        // DBT2.dat (the second index of store/master_info.h)
  // The longest path a read opens. The store's own paths pass through its 128-byte buffers; a
  // folder that a caller reads with a reader of its own, outside the store, is not held to them.
  std::size_t longest_path = kMaxDatabasePath;
};

// The file paths of `entry` in set `selector`; false for a selector that names no set.
bool ResolveDatabasePaths(int selector, int entry, DBFilePaths& paths);
// The entry-image folder of a set ("" for reading folders and invalid codes).
std::string DatabaseImageFolder(int selector);

// Resolves the set of DBSetSelector and runs AccessDatabaseFiles; -1 at once for an
// invalid selector.
int AccessDatabaseRecord(int op, int part, int entry, int step);

// One operation on the files of one entry. Results: 0 (or a count) on success, -1 on
// failure; an op above 7 does nothing and gives 0.
int AccessDatabaseFiles(int op, int part, int entry, int step, const DBFilePaths& paths);

// Inside a records-only read session: the read of AccessDatabaseRecord(kDbRead,
// kPartHeaderCommentStep, entry, step) with the same result, the same comment and the
// same step (spectra, formula, status and coat code) in the buffers, but only those
// parts of the records that the colour search looks at: of the header its texts (with
// `header_texts`) or nothing, of the extra header all (with `header3`) or nothing, and of
// the step everything but its image. The rest of those buffers is left as it was: a
// search that uses it reads the last record whole again before it ends.
int ReadStepForColourSearch(int entry, int step, bool header_texts, bool header3);

// Reads ahead, on the machine's threads, what ReadStepForColourSearch will read of the
// given steps (entry, step) of the set of DBSetSelector, in the order it will ask for them;
// it then takes each from there (a step it asks for out of turn is read as usual). Only
// inside a records-only read session; the next call, a write and the session's end drop it.
void ReadAheadForColourSearch(std::span<const std::pair<int, int>> steps, bool header_texts);

// While one exists, reads (op 0) keep the files they open and use them again, so that a
// search or filter over many entries opens each file once. Writes and truncations close
// them first. Reads behave as without a session, except that a `records_only` session (the
// searches', whose callers reload what they need) fills the record buffers only and leaves
// the in-memory image blocks as they were.
class DatabaseReadSession {
 public:
  explicit DatabaseReadSession(bool records_only = false);
  ~DatabaseReadSession();
  DatabaseReadSession(const DatabaseReadSession&) = delete;
  DatabaseReadSession& operator=(const DatabaseReadSession&) = delete;

 private:
  bool records_only_;
};

}  // namespace database
