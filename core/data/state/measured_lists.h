#pragma once
// The state of the two measured-data lists (the measure-data set's and the
// measure-and-formulation file's), which outlives their dialogs and which the colour viewers
// read, and the parts of the current measurement that only these stores carry. All of it is
// used on the user-interface thread.

#include <cstdint>

#include "core/data/records/measure_record_codec.h"

namespace core {

// Each list addresses at most this many records (positions 0..19,999); the mark tables have
// room for the ten rows painted from a first row of 19,999.
inline constexpr int kMeasuredListCapacity = 20000;
inline constexpr int kMeasuredListMarkRoom = kMeasuredListCapacity + 10;

// Mark values: 0 none, 1 selected, 2 selected and a search hit, 3 a search hit.
inline constexpr std::int8_t kMarkNone = 0, kMarkSelected = 1, kMarkSelectedHit = 2, kMarkHit = 3;

// The measure-data set's list; its record count is MeasureDataSetRecordCount.
extern std::int8_t MeasureSetMarks[kMeasuredListMarkRoom];
extern std::int32_t MeasureListTop;
extern std::int32_t MeasureListSelectMode;  // 0 single, 1 multiple selection
extern std::int32_t MeasureListAnchor;      // record of the last row click, -1 none
extern std::int8_t MeasureListItems[9];     // switches I, C, S, L, H, X, G, R, B
extern std::int32_t MeasureListScrollMode;  // 0 R-Mode, 1 W-Mode (the first row follows the end)
extern std::int32_t MeasureListLoaded;      // record taken by Load, Save or Data Edit; -1 none

// The measure-and-formulation list; its record count is MeasureDataRecordCount.
extern std::int8_t MatchFileMarks[kMeasuredListMarkRoom];
extern std::int32_t MatchListTop;
extern std::int32_t MatchListSelectMode;
extern std::int32_t MatchListScrollMode;
extern std::int8_t MatchListItems[10];
// The opener's place: 0 outputs of the current work, 1 its history steps, 2 the formula
// database, 3 close without loading.
extern std::int32_t MatchListSource;
inline constexpr int kMatchListPickCount = 1000;
extern std::int32_t MatchListPicks[kMatchListPickCount];  // -1 no pick
extern std::int32_t MatchListPickSteps[kMatchListPickCount];

// The export options the database lists and the measure-and-formulation list share: the text
// terms A..J (0..9), "Continuous Output" (10) and "One Line Style" (11) of ExportTerms, with
// the copies of the two flags the exports test, and the five bitmap terms.
extern std::int32_t ExportTerms[20];
extern std::int32_t ExportContinuous;
extern std::int32_t ExportOneLine;
extern std::int32_t ExportBitmapTerms[5];

// The identifier dialog's protocol: its mode (0 APPEND, 1 OVER WRITE, 2 EDIT), the record
// it edits (a second measure-set main record) and whether its colour image changed.
inline constexpr int kIdAppend = 0, kIdOverwrite = 1, kIdEdit = 2;
extern std::int32_t IdDialogMode;
extern std::uint8_t IdDialogRecord[measure_codec::set::kSize];
extern std::int32_t IdDialogImageChanged;

// The parts of the current measurement that MeasurementResult does not hold: its L*a*b*
// per geometry (the slots' texture values are SlotTextureValues), the gloss data, the surface area (a spectral
// row and the topography record's bytes), the gonio area (two pairs of spectral rows and
// the gonio record's bytes) and the colour-image file name.
struct MeasurementAreasRecord {
  double Lab[10][3];
  measure_codec::GlossRecord Gloss;
  float SurfaceRow[31];
  std::uint8_t Surface[measure_codec::topography::kSize];
  float GonioRows[2][2][31];
  std::uint8_t Gonio[measure_codec::gonio::kSize];
  char ColourImageName[256];
};
extern MeasurementAreasRecord MeasurementAreas;
void ClearMeasurementAreas();

// Measurement image paths 1..5 of MeasurementResult (128 characters each, two of its texts).
char* MeasurementImagePath(int entry);

// The entries of one measurement folder that the reading-file-list dialog sorts: the opener
// writes the pattern, the names and the count (at most 500); the dialog writes each entry's
// category (-1 not recognised) and whether the opener reads it.
inline constexpr int kFolderFileSlots = 500;
inline constexpr int kFileCategories = 13;
struct ReadingFileListRecord {
  char pattern[256];
  char names[kFolderFileSlots][256];
  std::int32_t count;
  std::int32_t category[kFolderFileSlots];
  std::int32_t read[kFolderFileSlots];
};
extern ReadingFileListRecord ReadingFileList;
extern std::int32_t CategorySwitches[kFileCategories];

// Every mark of a table to 0.
void ClearMarks(std::int8_t (&marks)[kMeasuredListMarkRoom]);

}  // namespace core
