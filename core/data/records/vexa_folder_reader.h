#pragma once
// The Vexa instrument's result folder: per measuring angle a sub-folder ("\multi\20",
// "\multi\40", "\multi\60") of comma-separated files, read into slots 0..2 of the Vexa
// record (core::VexaPrimaryRecord, layout in vexa_primary.h): the L* image ("Ldata"), the
// frequency curve ("freq"/"Freq"), the mm values ("mm.csv") and the cluster tables
// ("CVresult"/"CVResult"). User-interface thread.

#include <cstdint>
#include <string_view>

namespace core {

inline constexpr int kFolderFileListSize = 1000;
inline constexpr int kFolderFileNone = 0;
inline constexpr int kFolderFileFolder = 1;
inline constexpr int kFolderFileCsv = 2;

struct FolderFileEntry {
  char Path[256];  // folder and name joined by a backslash
  std::int32_t Kind;
};
// The entries of the last folder listing (the data-file list of the measured-data files
// fills the same table).
extern FolderFileEntry FolderFileList[kFolderFileListSize];

// Lists the sub-folders and the files whose name contains ".csv" of `folder` (a path of the
// data folders) into FolderFileList; their number, 0 for a folder that cannot be listed.
// Entries come in name order, so a listing does not depend on the file system's order.
int ScanVexaFolder(std::string_view folder);

// Reads one data file into slot 0..2 of the record by the kind its name says: 0 Ldata,
// 1 freq, 2 mm.csv, 3 CVresult; -1 for a name of no kind, after "Can't Open Mwasure File !!"
// for a file that cannot be opened, and for a file that does not fit its tables (more than
// 600 image lines or values, more than 298 curve points, fewer lines than the layout).
int ReadVexaFile(std::string_view path, int slot);

enum class VexaFolderResult { kRead, kNoFile, kReadError };
// The whole record cleared, then slots 0, 1, 2 from the chosen folder's angle sub-folders;
// "No File." for an angle folder that lists nothing, "Read Error." for an entry that does not
// read, each ending the read with the slots before it kept.
VexaFolderResult ReadVexaResultFolder(std::string_view folder);

}  // namespace core
