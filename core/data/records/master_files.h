#pragma once
// The master files of the Master folder: the database master file DB_m.dat (five short
// header texts and a sort key per database entry) and the four colorant master files
// (one 213-byte record per colorant: name char[64] at 0, fields of 21 and 128 bytes).

#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr int kDbMasterEntries = 40000;
inline constexpr std::size_t kDbMasterEntrySize = 126;
inline constexpr std::size_t kDbMasterTableSize = kDbMasterEntries * kDbMasterEntrySize;  // 5,040,000
inline constexpr std::size_t kColorantMasterRecordSize = 213;

// DbMasterEntry n at row n: texts 1..5 (char[13] each) at 0, 13, 26, 39, 52; the 60-byte
// sort key at 65; one reserved byte. Kept in the order of the sort key. Read at start-up,
// rewritten only by the configuration dialog (user-interface thread); read-only otherwise.
extern std::uint8_t DbMasterTable[kDbMasterEntries][kDbMasterEntrySize];

// The record last read or about to be written, per category; by the routines below on the
// user-interface thread.
extern std::uint8_t ColorantMasterBuffers[4][kColorantMasterRecordSize];

// Modes of AccessDbMasterFile.
inline constexpr int kDbMasterRead = 0;   // DB_m.dat whole into the table (a short file leaves the rest zero)
inline constexpr int kDbMasterWrite = 1;  // the table into the existing file

// 0, or -1 after a message; other modes return 0.
std::int32_t AccessDbMasterFile(int mode);

// Modes of AccessColorantMasterFile.
inline constexpr int kColorantMasterRead = 0;   // the record into its buffer
inline constexpr int kColorantMasterWrite = 1;  // the buffer into the record

// The record of colorant `id` (0..99) of the category's (0..3) master file; 0, or -1
// after a message. Other modes and categories return 0 and touch no file.
std::int32_t AccessColorantMasterFile(int id, int category, int mode);
void ClearColorantMasterBuffer(int category);

// Rewrites every record of the four master files from the colorant names.
void RebuildColorantMasterFiles();

}  // namespace core
