#pragma once
// The global work, output and history tables, and their clear operations.
//
// Every table is a fixed array in static storage, zero when the program starts. Fields
// that the record layouts carry without naming them keep the record offset in their name;
// their meaning belongs to the dialogs and threads that set and read them.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kWorkCount = 200;
inline constexpr int kOutputCount = 100;           // formulation outputs of a work
inline constexpr int kCorrectionOutputCount = 20;  // correction outputs of a work
inline constexpr int kHistorySteps = 10;
inline constexpr int kImageAngles = 3;

// The image statistics of the three image angles of an entry, one field per part of the
// 17,720-byte block of each angle.
struct ImageStatFields {
  float BandStats[kImageAngles][4][7][14];
  float Rows[kImageAngles][4][8];
  std::int16_t Histogram[kImageAngles][20][20][20];
  float HistogramRanges[kImageAngles][3][2];
};

// The TextureValues fields of the work, output and history tables hold the one in-memory
// order of texture_values.h (kTextureSg15 ...); the image records store Sg, Sa, Si per
// angle and are mapped by meaning when they are read and written.

struct WorkRecord {
  // Stored in the TargetRecord.
  char Name[64];
  AngleSpectra TargetSpectra;
  AngleSpectra SubstrateSpectra;
  GroupedFormula TargetFormula;
  std::int32_t SelectedOutput;
  double JobDouble5208;
  double JobDouble5216;
  double JobDouble5224;
  double HidingPowerValue;  // 5,232: the limit of the hiding-power optimisation
  float JobFloats5240[2];
  double JobDouble5248;
  float MinimumPercent[4];  // per colorant class
  std::int16_t JobInt16_5272;
  std::int16_t DumperSetting;  // 5,274: the editor's "Dumper" minus 50
  std::int16_t DualCondition;  // 0 off, 1 paired with the next work, 2 with the previous
  std::int16_t JobInt16_5288;
  std::uint8_t TextureWeights[10];
  std::int16_t JobInt16_5294[5];
  std::int32_t FormulaSlotFlags[kGroupedSlots];  // stored as signed bytes
  std::int32_t JobMode;                          // 0 "Laboratory Refinishing", 1 "Batch Correction"; a signed byte
  std::int32_t Illuminant;                       // IlluminantCode
  std::int32_t Observer;                         // ObserverCode
  std::int32_t SelfLearning;
  std::int16_t OpenAtTrialOutput;  // 5,332: 1 = the candidate dialogs open at the trial's output
  std::int16_t CalculationMode;    // 2 hiding-power simulation, 1,000 or more convert mode
  std::int16_t AngleWeights[10];
  std::uint8_t PriorityOn;
  std::uint8_t PriorityIntensities[19];
  std::int32_t CoatType;
  std::int32_t CorrectionType;  // 0 REMAKE, 1 APPEND, 2 CALC INITIAL, 3 RE-USE RE-PRODUCE
  std::int16_t AppendMode;
  std::int16_t WarningMessage;
  std::int16_t ClassLists[4][5];  // base classes, base "Add", top classes, top "Add"
  std::int16_t JobInt16_6044;
  std::int16_t MinimumDeOptimize;    // 6,046
  std::int16_t HidingPowerOptimize;  // 6,048
  std::int16_t JobInt16_6050;
  float MaximumPercent[4];
  double KeepRatio;  // relative TCAM keep ratio, percent
  char HeaderText1[64];
  char HeaderText2[32];
  char HeaderText3[64];
  char HeaderText4[32];
  char HeaderText5[30];      // the record keeps the first 26 bytes
  std::uint8_t JobFlags[4];  // database check, hit filter, joint enumeration, unused
  std::int16_t JobInt16_6302;
  ToleranceRecord Tolerance;
  // In the reserved bytes after the angle weights: 1 when the work carries a formula that
  // may not be corrected or edited (the weighing edition's lock), and the weighing
  // edition's maker-list and colour-list rows last chosen for the work.
  std::int16_t WorkEditionFlag;
  std::int16_t WorkListRows[2];

  // Stored in the TargetComplexRecord.
  std::int32_t ColorantCounts[8];
  std::int32_t SelectionStates[8][100];  // stored as signed bytes
  char ComplexText[64];
  SlotFormula TargetSlotFormula;
  double ComplexDouble31728;
  std::int32_t SlotFlags[kSlotCount];  // stored as signed bytes
  std::int16_t ExtraIds[kExtraMaterials];
  float ExtraAmounts[kExtraMaterials];
  std::int32_t ExtraFlags[kExtraMaterials];  // stored as signed bytes
  char LongText[128];
  std::int16_t ComplexInt16_33542;
  std::uint8_t ComplexBlock33544[48];
  std::uint8_t ComplexBlock33592[32];  // the record keeps the first 16 bytes
  std::int32_t ComplexInt32_33608;
  std::int16_t ComplexInt16_33612;
  std::int16_t ComplexInt16_33614;
  char ShortTexts[3][32];
  std::uint8_t ComplexBytes[4];
  ToleranceExtension ToleranceExt;

  // Stored in the ImageDataRecords.
  ImageStatFields ImageStats;
  float ImageValues[6];  // element 0 the gloss; kept with image angle 1
  float TextureValues[10];

  // Held in memory only.
  // The target given as colour values: X, Y, Z (Y on the 0..100 scale) per geometry, which
  // the amount searches match when TargetSpectra begins with 0.
  double TargetColourValues[10][3];
  std::int32_t MemoryInt32A;
  std::uint8_t MemoryBlock[40];
  std::int32_t MemoryInt32B;
  // The work's coat variant: in the touch edition a one-coat solid ("Solid 1 Coat") as 0, a
  // two-coat solid ("Solid 2 Coat") as 1, other values none; the weighing edition's solid and
  // double-effect variants likewise. Unlike its neighbours here it is stored with the target
  // record, in reserved bytes after the list rows (zero in a file written before: variant 0).
  std::int16_t SolidCoatKind;
  // The name of the substrate measured for the work (the measurement's sample name), shown
  // by the result panels; its place in the target record is not settled, so it is held in
  // memory only.
  char SubstrateName[64];
  // How a measured trial is corrected: 0 by added weight, 1 by the correction worker through
  // the formula that made it; other values correct nothing. Its place in the target record
  // is not settled, so it is held in memory only.
  std::int16_t CorrectionAutoMode;
  // 1 when an add-only correction also re-optimises a copy of its result freely, for the
  // objective that copy reaches (CalcObjectiveValue). Its place in the target record is not
  // settled, so it is held in memory only.
  std::int16_t IdealPredictionFlag;
  // The colour-difference limits at 25, 45 and 75 degrees (dL*, da*, db*, dE*) that the
  // thickness simulation edits; held in memory only like the substrate name.
  float AngleDeltaLimits[3][4];
  // The eight-language window's CCM choice for the work, the lamp it lights: 1 SEARCH COR,
  // 2 SEARCH, 3 2 Coat CCM, 4 3 Coat CCM, 5 SOLID CCM, 0 none. Its place in the target record
  // is not settled, so it is held in memory only.
  std::int16_t CcmSelection;
  // The weighing window's evaluation variant of the work, which its work loader resets to 0;
  // its place in the target record is not settled, so it is held in memory only.
  std::int16_t EvaluationVariant;
};

struct OutputRecord {
  AngleSpectra PredictedSpectra;
  double ColourValues[10][4];  // per geometry dL*, da*, db* (sample minus target) and dE
  GroupedFormula Formula;
  char HeaderText1[64];
  char HeaderText2[32];
  char HeaderText3[64];  // the record keeps the first 32 bytes
  char HeaderText4[32];
  char HeaderText5[32];
  ImageStatFields ImageStats;
  float ImageValues[6];
  float TextureValues[10];
  std::uint8_t MemoryBlock[40];
  SlotFormula Slots;
  char Comment[128];
  double ComplexValue440;  // stored as a float; a clear keeps it
  std::uint8_t ComplexBlock444[320];
  std::int16_t ExtraIds[kExtraMaterials];
  float ExtraAmounts[kExtraMaterials];
  std::int16_t OutputMark1;  // 824
  std::int32_t OutputMark2;  // 828: database entry of a search hit
  std::int16_t OutputMark3;  // 832: its step, -1 none
  std::int16_t OutputMark4;  // 834: the hit's third search value
  std::int16_t OutputMark5;  // 836: 1 for a hit
  std::uint8_t ComplexValue840[8];
  std::uint8_t ComplexValue848[20];
  std::uint8_t ComplexBlocks868[2][32];  // the record keeps the first 16 bytes of each
  // Held in memory only: a correction's new batch totals, [0] the one layer or the top
  // layer, [1] the base layer (the trial's final weights take them over).
  double BatchTotals[2];
};

struct HistoryRecord {
  AngleSpectra TrialSpectra;
  double ColourValues[10][4];
  GroupedFormula Formula;
  std::int32_t StepValue;  // the step mark, -1 none; stored as int16
  std::int16_t StepInt16;  // the measured mark (TrialMeasuredMark)
  std::int32_t TrialKind;
  double StepDoubles[3];
  double SecondAmounts[kGroupedSlots];
  double SideDoubles[3];
  double ThirdAmounts[kGroupedSlots];
  double FourthAmounts[kGroupedSlots];
  SlotFormula Slots;
  double SecondSlotAmounts[kSlotCount];
  std::uint8_t SlotValueRows[2][60];
  std::int16_t ExtraIds[kExtraMaterials];
  float ExtraAmounts[kExtraMaterials];
  float ExtraValues[kExtraMaterials];
  std::int16_t SideInt16[2];
  char Comment[128];
  double SideDoubles2[2];  // side-record offsets 1,064 and 1,072
  ImageStatFields ImageStats;
  float ImageValues[6];
  float TextureValues[10];
  std::uint8_t MemoryBlock[40];
  // The cup weights of the step's weighing, [0] single or first layer, [1] top layer; stored
  // in reserved bytes of the side record (offset 792).
  float CupGrams[2];
};

// Written by the user-interface thread (dialogs, file routines, database loads) and by the
// one calculation worker, which runs while the user interface waits and fills the
// OutputTable itself; nothing is locked.
extern WorkRecord WorkTable[kWorkCount];           // by work number; all 200 loaded at start-up
extern OutputRecord OutputTable[kOutputCount];     // the outputs of one work, of the kind loaded last
extern HistoryRecord HistoryTable[kHistorySteps];  // the ten steps of one work, normally CurrentWork

// The dual condition of work `job` as the evaluation and the corrections read it: 1 or 2 when
// its partner (the next or the previous work) lies inside the work table; 0 for any other value
// and for a partner outside the table, which counts as unlinked.
inline int LinkedDualCondition(int job) {
  if (job < 0 || job >= kWorkCount) return 0;
  const int dual = WorkTable[job].DualCondition;
  if (dual == 1 && job + 1 < kWorkCount) return 1;
  if (dual == 2 && job - 1 >= 0) return 2;
  return 0;
}

// Set on the user-interface thread.
extern std::int32_t CurrentWork;    // the work in use
extern std::int32_t CurrentOutput;  // the output shown, -1 none
// The current trial step of the current work (0 first batch, 1..9 corrections, -1 none).
extern std::int32_t CurrentHistoryStep;

// Predicted spectra of trial formulas that the edition main windows compute before they
// grade a prediction; written and read on the user-interface thread.
inline constexpr int kPredictionScratchEntries = kOutputCount;
extern AngleSpectra PredictionScratch[kPredictionScratchEntries];

// Clear operations. A `part` outside the listed values clears nothing.
void ClearWorkSlot(int work);    // every field of that work
void ClearTargetData(int part);  // 0 all works, 1 = 2+3+4, 2 record buffers, 3 image buffers, 4 tolerance edit buffers
// 0 the OutputTable, 1 = 2+3, 2 record buffers of both kinds, 3 image buffers of both kinds.
// Clearing with 0 stays a pure clear on any thread: an edition that shows hit texts for the outputs
// rebuilds them itself on the user-interface thread afterwards.
void ClearOutputData(int part);
// One output as part 0 leaves every output (ids and marks -1, the rest 0).
void ClearOutputEntry(OutputRecord& o);
void ClearHistoryData(int part);  // 0 the HistoryTable, 1 = 2+3, 2 record buffers, 3 image buffers
// One history step as a step that was never filled (every id -1, the rest 0).
void ClearHistoryStep(HistoryRecord& step);

}  // namespace core
