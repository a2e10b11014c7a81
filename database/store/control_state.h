#pragma once
// The state of the database control windows that outlives a window: the standard window's
// options and samples, its append mode with the private reading folders, the edit mode of
// the tablet and weighing editions, and the words through which the openers tell a window
// where it was opened from. User-interface thread only.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"

namespace database {

// The standard window's options and the two samples it shows.
struct DBControlStateRecord {
  std::int32_t stepMode = 0;  // 0 every step, 1 the last step only, 2 the first step only
  DBCoatTypeFilter coatFilter;
  std::int32_t classFilter = 0;  // 0 none, 1..4 "Actual Data" .. "Self Learning"
  std::int32_t banner = 0;       // 0 none, 1 processing, 2 searching, 3 reading the database
  std::int32_t firstImageShown[4] = {};
  std::int32_t secondImageShown[4] = {};
  std::int32_t useGeneral = 1, usePrivate = 0, useUser = 0;
  std::int32_t hitsKept = 0;  // the hit table holds this window's earlier result
  double firstSpectra[10][31] = {};
  double secondSpectra[10][31] = {};
  double secondTexture[10] = {};
  double secondTextureCopy[10] = {};
};
extern DBControlStateRecord DBControlState;

// 1 while searches of the standard window add to the hits kept from the previous one.
extern std::int32_t DBAppendMode;
// Entries of DBReadingFolderTable in use (a hit of set code 10 + n reads folder n).
extern std::int32_t DBReadingFolderCount;

// 1 while the current work's candidates are database entries loaded for editing by the
// tablet or weighing edition's database dialog; each such candidate names its own entry
// (OutputMark4 set, OutputMark2 entry, OutputMark3 step), which a save rewrites.
extern std::int32_t UserDbEditMode;

// 1 after the measurement tool opened the standard database window for a measured sample;
// cleared by the standard and tablet main windows when they initialise.
extern std::int32_t DbOpenedFromMeasurement;

// Busy notice of the edition database windows: 0 none, 1 registering, 2 searching.
extern std::int32_t DbBusyState;

// The car-maker list of the tablet and weighing dialogs: per entry the DbMasterTable record
// (entry 0, the empty entry, -1; after the last entry the index where the walk stopped) and
// its key; at most 299 makers are listed.
inline constexpr int kMakerListKeys = 300;
extern std::int32_t MakerListIndex[1000];
extern char MakerListKeys[kMakerListKeys][13];
extern std::int32_t MakerListSelection;

// Per work, held in memory: the car-maker entry last chosen and the solid kind of a solid work
// (1 or 2, 0 none).
extern std::int16_t WorkMakerSelection[200];
extern std::int16_t WorkSolidKind[200];

// The weighing edition's coating-process codes of a work (14 characters: LS number 2, two
// dilutions of 4, then four coat counts of 1; unused characters zero). They are the work's
// application row, the one its main window shows and prints, so the work file keeps them.
inline char* CoatingProcessCodes(int work) {
  return reinterpret_cast<char*>(core::WorkTable[static_cast<std::size_t>(work)].ComplexBlock33592);
}

// 1 after the weighing record dialog's search loaded candidates into the current work.
extern std::int32_t CandidatesLoaded;

// One sample for the database list, the displays and the exports.
struct SampleSnapshotRecord {
  double firstSpectra[10][31];
  double secondSpectra[10][31];
  double substrateSpectra[10][31];
  float texture[20];    // 0-9 the first sample's TextureValues, 10-19 the second's
  std::int32_t marker;  // 0 empty, 1 taken
  std::int32_t fromDatabase;
  std::int32_t further;
  std::int32_t coatClass;
  std::int32_t work;
  std::int32_t entry, step;
  std::int32_t trialNumber;  // CurrentTrial + 1 (0: a candidate)
  char workName[64];
  core::GroupedFormula formula;
  std::int16_t additiveIds[10];
  float additiveAmounts[10];
  core::SlotFormula slots;
  char headerText1[64], headerText2[32], headerText3[64], headerText4[32], headerText5[32];
  char comment[256];
};
extern SampleSnapshotRecord SampleSnapshot;

// Zeroes the snapshot and sets its colorant and slot identifiers to -1.
void ClearSampleSnapshot();

}  // namespace database
