#pragma once
// The working formula of the two compact simulation dialogs (the tablet dialog 379 and the
// weighing edition's 344): 19 slots, one colorant each, with the layer totals, the previous
// step of an append correction, the engine arguments and the prediction the painters read.
// One block for the program run, written by the user-interface thread while either dialog
// is open; each opening resets and refills it, and it keeps its contents after the dialog
// closes.
//
// Layers: [0] the first (base) layer, [1] the second (top) layer. Classes: 0 absorption,
// 1 metallic, 2 pearl, 3 flop control, 4 additive (a flop-control colorant of type 3 or 5),
// 99 a slot emptied by a deletion. Amounts are in the unit of the batch totals (grams).

#include <array>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kCompactSlots = 19;
inline constexpr std::uint8_t kCompactAdditive = 4;
inline constexpr std::uint8_t kCompactNoClass = 99;

// SimAmountMode of the weighing edition.
inline constexpr int kAmountCurrent = 0, kAmountThousand = 1, kAmountAppend = 2;

struct CompactSimulationTables {
  std::int16_t SlotColorant[kCompactSlots];  // -1 empty
  std::uint8_t SlotClass[kCompactSlots];
  std::uint8_t SlotLayer[kCompactSlots];
  double SlotPercent[kCompactSlots];
  double SlotAmount[kCompactSlots];
  double SlotAmountAtOpen[kCompactSlots];
  double SlotAddition[kCompactSlots];  // grams to add to the previous step (weighing edition)

  // The step before the edited one (weighing edition, trial steps after the first).
  std::int16_t PrevColorant[kCompactSlots];
  std::uint8_t PrevClass[kCompactSlots];
  std::uint8_t PrevLayer[kCompactSlots];
  double PrevPercent[kCompactSlots];
  double PrevAmount[kCompactSlots];
  std::int32_t PrevMatch[kCompactSlots];  // per current slot, -1 none

  double LayerTotal[2];
  double LayerFullScale[2];  // the amount a scroll position of 10000 stands for
  double PrevBatchTotal[2];

  // Engine arguments, rebuilt before every prediction.
  GroupedFormula SimGrouped;
  SlotFormula SimSlotFormula;

  AngleSpectra SimSpectra;
  AngleSpectra SimBaseSpectra;
  AngleSpectra SimSpectraOverWhite;
  AngleSpectra SimSpectraOverBlack;
  // The image-band prediction's outputs: its image block, its band values and a second value
  // set, which the opening clears. The prediction itself writes the band values only and hands
  // the other two on untouched, as the caller's work areas, so they keep the opening's zeros.
  std::int16_t SimImageBands[3][20][20][20];
  float SimImageValues[3][7];
  float SimImageValuesAlt[3][7];
  TextureValues SimTexture, SimTextureWhite, SimTextureBlack;
  std::int32_t OverTwentyFlag;  // mono-coat solid with more than 20 % outside the CL group

  // Caller-supplied colour shown in FORMULA EDIT: sample, over white, over black.
  AngleSpectra FormulaEditSpectra[3];
  double FormulaEditTexture[3][10];

  std::int32_t SimAmountMode;
  std::int32_t DiffGraphKind;  // 0 angle differences, 1 sparkle differences
  std::int32_t ImageViewMode;  // weighing edition's image area: 0, 1 or 2
  std::int32_t FullRedraw;
  float SimRecordTexture[6];
};

extern CompactSimulationTables CompactSimulation;

// The tablet main window's flag (1 once it is the window in use); with EditionCode 8 and
// this 0 the compact dialogs compare the target with the stored trial or output.
extern std::int32_t TabletSubMode;

// The progress panel's clearing word: -1 when a correction starts, 0 before the first and
// every cleared drawing, 1 before a drawing over the previous picture.
extern std::int32_t ProgressFirstTick;

void ResetCompactSimulationForTests();

}  // namespace core
