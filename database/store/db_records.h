#pragma once
// The formula database: its sets, the byte layout of every record of a set's files, and
// the record buffers through which every database read and write passes.
//
// An entry is addressed by its entry number, its position in the per-entry files. The
// raw record buffers are the data model's (core/data/records/record_buffers.h): a read fills
// them, a write takes its record from them. The typed records below unpack from and
// pack into those bytes at the layout's offsets; packing touches only the named fields,
// so bytes the store does not interpret travel along unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"

namespace database {

inline constexpr std::size_t kDBIndexRecordSize = 240;
inline constexpr std::size_t kDBHeaderRecordSize = 21444;
inline constexpr std::size_t kDBHeader3RecordSize = 5920;
inline constexpr std::size_t kDBImageRecordSize = 35440;
inline constexpr std::size_t kDBCommentRecordSize = 512;
inline constexpr std::size_t kDBStepRecordSize = 20584;
inline constexpr std::size_t kImageStatBlockSize = 17720;

static_assert(kDBIndexRecordSize == core::kDBIndexRecordSize);
static_assert(kDBHeaderRecordSize == core::kDBHeaderRecordSize);
static_assert(kDBHeader3RecordSize == core::kDBHeader3RecordSize);
static_assert(kDBCommentRecordSize == core::kDBCommentRecordSize);
static_assert(kDBStepRecordSize == core::kDBStepRecordSize);

inline constexpr int kDBGeometries = 10;
inline constexpr int kDBBands = 31;
inline constexpr int kDBSteps = 10;
inline constexpr int kDBTagAngles = 3;
inline constexpr int kDBAuxMaterials = 10;
inline constexpr int kDBSlots = 15;
inline constexpr int kReadingFolders = 10;

// Database set codes of core::DBSetSelector and of the hits.
inline constexpr int kGeneralSet = 0;
inline constexpr int kPrivateSet = 1;
inline constexpr int kUserSet = 2;
inline constexpr int kReadingFolderSet0 = 10;  // 10 + n: private reading folder n

// The set or sets a dialog's search covers: 0 general, 1 private, 2 both. Written by the
// database dialogs.
extern std::int16_t DBSearchScope;
// The folders of the private reading sets, NUL-terminated; written at start-up from the
// configuration.
extern char DBReadingFolderTable[kReadingFolders][256];

// The two image-record buffers (the second and third image angles as stored), and below
// them the entry's and step's image blocks: written by every record read of the store.
extern std::uint8_t DBHeaderImageRecordBuffer[kDBImageRecordSize];
extern std::uint8_t DBStepImageRecordBuffer[kDBImageRecordSize];
// The entry's and the current step's three image angles in memory (angle index 0..2 is
// image block 1..3).
extern core::ImageStatFields DBEntryImageBlocks;
extern core::ImageStatFields DBStepImageBlocks;
// Both sets of blocks emptied: a write after them carries no images of a record read before.
void ClearEntryAndStepImageBlocks();

// Byte offsets of the records' fields.
namespace layout {
// DBIndexRecord (DBT.dat, DBT2.dat)
inline constexpr std::size_t kIndexEntryId = 0;
inline constexpr std::size_t kIndexShortText = 4;  // char[5][11]
inline constexpr std::size_t kShortTextWidth = 11;
inline constexpr std::size_t kIndexColourTag = 60;  // int16[10][3][3]
constexpr std::size_t IndexColourTag(int step, int angle, int component) {
  return kIndexColourTag + static_cast<std::size_t>((step * 3 + angle) * 3 + component) * 2;
}
// DBHeaderRecord (DBH.dat)
inline constexpr std::size_t kHeaderTextOffset[5] = {0, 64, 96, 160, 192};
inline constexpr std::size_t kHeaderTextWidth[5] = {64, 32, 64, 32, 32};
inline constexpr std::size_t kHeaderTargetSpectra = 224;
inline constexpr std::size_t kHeaderSubstrateSpectra = 1464;
inline constexpr std::size_t kHeaderTargetLab = 2704;
inline constexpr std::size_t kHeaderTargetImage = 2824;
inline constexpr std::size_t kHeaderTolerance = 20544;
// DBHeader3Record (DBH3.dat)
constexpr std::size_t Item16(int k) { return static_cast<std::size_t>(16 * k); }
constexpr std::size_t Item64(int k) { return 160 + static_cast<std::size_t>(64 * k); }
constexpr std::size_t Item512(int k) { return 800 + static_cast<std::size_t>(512 * k); }
// DBStepRecord (DB%09d.dat)
inline constexpr std::size_t kStepTrialSpectra = 0;
inline constexpr std::size_t kStepSubstrateSpectra = 1240;
inline constexpr std::size_t kStepTrialLab = 2480;
inline constexpr std::size_t kStepFormulaArea = 2600;  // 240 bytes, two views
inline constexpr std::size_t kStepFormulaAreaSize = 240;
inline constexpr std::size_t kStepAbsorptionIds = 2600;
inline constexpr std::size_t kStepAbsorptionAmounts = 2648;
inline constexpr std::size_t kStepMetallicIds = 2696;
inline constexpr std::size_t kStepMetallicAmounts = 2720;
inline constexpr std::size_t kStepPearlIds = 2744;
inline constexpr std::size_t kStepPearlAmounts = 2768;
inline constexpr std::size_t kStepFlopIds = 2792;
inline constexpr std::size_t kStepFlopAmounts = 2816;
inline constexpr std::size_t kStepSlotIds = 2600;
inline constexpr std::size_t kStepSlotLayer = 2660;
inline constexpr std::size_t kStepSlotClass = 2690;
inline constexpr std::size_t kStepSlotAmounts = 2720;
inline constexpr std::size_t kStepExtraIds = 2840;
inline constexpr std::size_t kStepExtraValues = 2848;
inline constexpr std::size_t kStepImage = 2856;
inline constexpr std::size_t kStepStatus = 20576;
inline constexpr std::size_t kStepCoatCode = 20578;
inline constexpr std::size_t kStepTail = 20580;
// DBCommentRecord (DBCM.dat)
inline constexpr std::size_t kCommentText = 0;
inline constexpr std::size_t kCommentTargetImageValues = 128;
inline constexpr std::size_t kCommentTargetTexture = 152;
inline constexpr std::size_t kCommentStepImageValues = 192;
inline constexpr std::size_t kCommentStepTexture = 216;
inline constexpr std::size_t kCommentAuxIds = 256;
inline constexpr std::size_t kCommentAuxAmounts = 276;
inline constexpr std::size_t kCommentFilmThickness = 316;
// ImageStatBlock parts
inline constexpr std::size_t kImagePartA = 0;  // float[4][7][14]
inline constexpr std::size_t kImagePartASize = 1568;
inline constexpr std::size_t kImagePartB = 1568;  // float[4][8]
inline constexpr std::size_t kImagePartBSize = 128;
inline constexpr std::size_t kImageHistogram = 1696;  // int16[20][20][20]
inline constexpr std::size_t kImageHistogramSize = 16000;
inline constexpr std::size_t kImageAxisRanges = 17696;  // float[3][2]
inline constexpr std::size_t kImageAxisRangesSize = 24;
// DBImageRecord: the parts of image angles 2 and 3 interleaved part by part
inline constexpr std::size_t kImageRecordPartA = 0;
inline constexpr std::size_t kImageRecordPartB = 3136;
inline constexpr std::size_t kImageRecordHistogram = 3392;
inline constexpr std::size_t kImageRecordAxisRanges = 35392;
}  // namespace layout

// Step status words.
inline constexpr std::int16_t kStatusNotSelfLearning = 0;
inline constexpr std::int16_t kStatusSelfLearning = 1;
inline constexpr std::int16_t kStatusImported = 3;
inline constexpr std::int16_t kStatusDeleted = 9;

// Step coat codes.
inline constexpr std::int16_t kCoatTwoCoat = 0;
inline constexpr std::int16_t kCoatSolid = 1;
inline constexpr std::int16_t kCoatThreeCoat = 2;
inline constexpr std::int16_t kCoatCandy = 3;
inline constexpr std::int16_t kCoatMultiLayer = 104;
inline constexpr std::int16_t kCoatThreeCoatVariant = 105;
inline constexpr std::int16_t kSlotViewCoatCodes = 100;  // codes from 100 on hold the slot view

struct DBIndexRecord {
  std::int32_t entryId;
  char shortText[5][11];
  std::int16_t stepColourTag[kDBSteps][kDBTagAngles][3];
};

// The header record without its first image angle, which is held in DBEntryImageBlocks.
struct DBHeaderRecord {
  char headerText1[64];
  char headerText2[32];
  char headerText3[64];
  char headerText4[32];
  char headerText5[32];
  float targetSpectra[kDBGeometries][kDBBands];
  float substrateSpectra[kDBGeometries][kDBBands];
  float targetLab[kDBGeometries][3];
  std::uint8_t tolerance[core::kToleranceRecordSize];  // carried whole, never interpreted
};

struct DBHeader3Record {
  char item16[10][16];
  char item64[10][64];
  char item512[10][512];
};

// The step record in its grouped view, without its first image angle (DBStepImageBlocks).
struct DBStepRecord {
  float trialSpectra[kDBGeometries][kDBBands];
  float substrateSpectra[kDBGeometries][kDBBands];
  float trialLab[kDBGeometries][3];
  std::int32_t absorptionIds[12];
  float absorptionAmounts[12];
  std::int32_t metallicIds[6];
  float metallicAmounts[6];
  std::int32_t pearlIds[6];
  float pearlAmounts[6];
  std::int32_t flopIds[6];
  float flopAmounts[6];
  std::int32_t extraIds[2];
  float extraValues[2];
  std::int16_t status;
  std::int16_t coatCode;
  std::int32_t tail;  // the last int32 of the record
};

// The formula area of a step in its slot view (coat codes from 100 on).
struct DBSlotView {
  std::int16_t slotIds[30];
  std::uint8_t slotLayer[30];
  std::uint8_t slotClass[30];
  float slotAmounts[30];
};

struct DBCommentRecord {
  char comment[128];
  float targetImageValues[6];
  float targetTexture[10];  // Sg, Si, Sa at 15, 45, 75 degrees, then G
  float stepImageValues[6];
  float stepTexture[10];  // the same order
  std::int16_t auxMaterialIds[kDBAuxMaterials];
  float auxMaterialAmounts[kDBAuxMaterials];
  float filmThickness[2];
};

void UnpackIndexRecord(std::span<const std::uint8_t> bytes, DBIndexRecord& record);
void PackIndexRecord(const DBIndexRecord& record, std::span<std::uint8_t> bytes);
void UnpackHeaderRecord(std::span<const std::uint8_t> bytes, DBHeaderRecord& record);
void PackHeaderRecord(const DBHeaderRecord& record, std::span<std::uint8_t> bytes);
void UnpackHeader3Record(std::span<const std::uint8_t> bytes, DBHeader3Record& record);
void PackHeader3Record(const DBHeader3Record& record, std::span<std::uint8_t> bytes);
void UnpackStepRecord(std::span<const std::uint8_t> bytes, DBStepRecord& record);
void PackStepRecord(const DBStepRecord& record, std::span<std::uint8_t> bytes);
void UnpackSlotView(std::span<const std::uint8_t> bytes, DBSlotView& view);
void PackSlotView(const DBSlotView& view, std::span<std::uint8_t> bytes);
void UnpackCommentRecord(std::span<const std::uint8_t> bytes, DBCommentRecord& record);
void PackCommentRecord(const DBCommentRecord& record, std::span<std::uint8_t> bytes);

// One ImageStatBlock (17,720 bytes) and image angle `angle` (0..2) of the in-memory blocks.
void UnpackImageStatBlock(std::span<const std::uint8_t> block, core::ImageStatFields& fields, int angle);
void PackImageStatBlock(const core::ImageStatFields& fields, int angle, std::span<std::uint8_t> block);
// A DBImageRecord and image angles 2 and 3 (indexes 1 and 2) of the in-memory blocks.
void UnpackImageRecord(std::span<const std::uint8_t> record, core::ImageStatFields& fields);
void PackImageRecord(const core::ImageStatFields& fields, std::span<std::uint8_t> record);

// The records of the database record buffers as the last read left them, unpacked.
struct LoadedRecords {
  DBHeaderRecord header;
  DBStepRecord step;
  DBSlotView slots;
  DBCommentRecord comment;
};
void UnpackLoadedRecords(LoadedRecords& records);

// The header texts k = 1..5 of a header record in the buffer (bytes up to the NUL).
std::span<const char> HeaderTextField(const std::uint8_t* header, int k);

// Short-hand readers of the loaded step (DBStepRecordBuffer).
std::int16_t LoadedStepStatus();
std::int16_t LoadedStepCoatCode();
void SetLoadedStepStatus(std::int16_t status);

// What the index keeps of a header text (up to its first NUL): at most its first ten
// bytes, cut back so as not to end inside a character.
std::string_view IndexShortText(std::string_view header_text);
// That part of a header text written into a short-text field, the rest zero.
void SetIndexShortText(char (&field)[layout::kShortTextWidth], std::string_view header_text);

// A colour tag value: the stored (float) L*, a* or b* times 50 in float, truncated toward zero.
std::int16_t ColourTagValue(double value);

// Geometry position of the first tag angle: 1 when the instrument lists a -15 degree
// geometry first and has more than five geometries, else 0. The tags are taken at p, p + 2
// and p + 4 (15, 45 and 110 degrees).
int TagAngleShift(int geometry_count);

}  // namespace database
