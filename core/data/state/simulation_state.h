#pragma once
// The working block of the manual simulation and its edition forks: the edited, start and
// base formulas in both forms, the totals per coat, the batch weights, the modes and the
// prediction. One block for the program run, written only by the user-interface thread
// while a simulation dialog is open; values the opening does not reload carry over to the
// next opening on purpose (graph kind, "Relative").
//
// Coats: [0] the lower (or only) coat, [1] the upper coat. Classes: 0 absorption,
// 1 metallic, 2 pearl, 3 flop control. Amounts are percent of the coat or quantities in the
// unit of the trials' batch weights.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kSimulationCoats = 2;
inline constexpr int kSimulationClasses = 4;
inline constexpr int kImageBandCount = 7;

struct ManualSimulationState {
  // Grouped form (coat types 0 to 7), slots 0-5 absorption, 6-8 metallic, 9-11 pearl,
  // 12-14 flop control; -1 marks an empty slot.
  std::int32_t SlotIds[kGroupedSlots];
  double SlotPercent[kGroupedSlots];
  double SlotQuantity[kGroupedSlots];
  std::int32_t StartSlotIds[kGroupedSlots];
  double StartSlotPercent[kGroupedSlots];
  double StartSlotQuantity[kGroupedSlots];
  std::int32_t BaseSlotIds[kGroupedSlots];
  double BaseSlotPercent[kGroupedSlots];
  double BaseSlotQuantity[kGroupedSlots];

  // Slot form (coat types 108, 109): each slot with its own layer and class (class 4 counts
  // in no class total).
  std::int16_t SlotFormulaIds[kSlotCount];
  std::uint8_t SlotFormulaLayer[kSlotCount];
  std::uint8_t SlotFormulaClass[kSlotCount];
  double SlotFormulaPercent[kSlotCount];
  double SlotFormulaQuantity[kSlotCount];
  std::int16_t SlotFormulaStartIds[kSlotCount];
  std::uint8_t SlotFormulaStartLayer[kSlotCount];
  std::uint8_t SlotFormulaStartClass[kSlotCount];
  double SlotFormulaStartPercent[kSlotCount];
  double SlotFormulaStartQuantity[kSlotCount];
  std::int16_t SlotFormulaBaseIds[kSlotCount];
  std::uint8_t SlotFormulaBaseLayer[kSlotCount];
  std::uint8_t SlotFormulaBaseClass[kSlotCount];
  double SlotFormulaBasePercent[kSlotCount];
  double SlotFormulaBaseQuantity[kSlotCount];

  // Totals per coat.
  double ClassPercent[kSimulationCoats][kSimulationClasses];
  double ClassQuantity[kSimulationCoats][kSimulationClasses];
  double StartClassQuantity[kSimulationCoats][kSimulationClasses];
  double BaseClassQuantity[kSimulationCoats][kSimulationClasses];
  double CoatCmaPercent[kSimulationCoats];
  double PercentScale;       // lower coat's CMA percent at opening, at most 100
  double UpperPercentScale;  // upper coat's CMA percent at opening
  double BaseCmaPercent;     // lower coat
  double CoatQuantity[kSimulationCoats];
  double QuantityScale;  // full scale of every amount bar in quantity mode
  double BaseCoatQuantity[kSimulationCoats];
  double OtherQuantity[kSimulationCoats];
  double StartOtherQuantity[kSimulationCoats];
  double BaseOtherQuantity[kSimulationCoats];
  double DumpQuantity[kSimulationCoats];
  double LayerPercent[kSimulationCoats];
  double LayerPercentScale[kSimulationCoats];

  // Batch weights of the trial, per coat (the upper coat's only for two-layer coat types).
  double StartBatchWeight[kSimulationCoats];
  double StartBaseBatchWeight[kSimulationCoats];
  double PreviousBatchWeight[kSimulationCoats];

  float CoatThickness[kSimulationCoats];
  float CoatOrientation[kSimulationCoats];  // -10 to +10

  // Modes and flags.
  std::int32_t AmountMode;  // 0 percent, 1 quantity
  std::int32_t AddOnly;
  std::int32_t RelativeFlag;
  std::int32_t ShownCoat;
  std::int32_t ImageGraphOn;    // 0 batch gauge, 1 sparkle difference panel
  std::int32_t GraphMode;       // 0 spectrum, 1 colour, 2 texture
  std::int32_t BackgroundMode;  // 0 measured, 1 white, 2 black, 3 white against black
  std::int32_t FormulaOrigin;   // 0 by hand, 1 loaded, 2 MINIMUM DE, 3 PREVIOUS
  std::int32_t FirstShownGeometry;
  std::int32_t ShownImageAngle;
  std::int32_t LastVerticalBarPosition[2];
  std::int32_t FullRedrawFlag;
  std::int32_t SimStateInitialised;
  std::int32_t ResetRequest;
  std::int32_t MinimumDeComputed;

  // Prediction over the measured, white and black substrate ([0], [1], [2]).
  AngleSpectra PredictedOnMeasured;
  AngleSpectra PredictedOnWhite;
  AngleSpectra PredictedOnBlack;
  AngleSpectra PredictedLayerSpectra;
  float PredictedImageBands[3][3][kImageBandCount];  // substrate, image angle, band (percent)
  TextureValues PredictedTexture[3];
  float PredictedGloss[6];  // the gloss first; the other five stay 0

  AngleSpectra MeasuredSubstrate;
  AngleSpectra SubstrateA;  // white
  AngleSpectra SubstrateB;  // black

  // MINIMUM DE result, kept for the opening. The percentages are in slot order rather than
  // in class rows of six: an effect class's row never holds more than its three slots, and
  // the dialog copies them slot by slot.
  double MinimumDeBatchTotal;
  double MinimumDeAuxResult;
  double MinimumDePercentSum;
  double MinimumDePercent[kGroupedSlots];

  // The thickness edition: per coat the three film thicknesses (micrometres) the formula is
  // also predicted at, the thinner, the standard and the thicker; they keep what was typed
  // for the program run. The predictions by variant and substrate (measured, white, black).
  float ThicknessVariants[kSimulationCoats][3] = {{16.0f, 20.0f, 24.0f}, {16.0f, 20.0f, 24.0f}};
  AngleSpectra ThicknessSpectra[3][3];
  // The work's colour-difference limits at 25, 45 and 75 degrees (dL*, da*, db*, dE*) and
  // the substrate's name, as the dialog edits them until OK.
  double AngleDeltaLimits[3][4];
  char SubstrateName[128];

  // The cost edition: which difference view its panel shows (0 image, 1 colour-difference
  // plane, 2 texture); kept between openings.
  std::int32_t DifferencePanelKind;
};

extern ManualSimulationState SimulationState;

// Back to the program-start state (everything 0).
void ResetSimulationStateForTests();

}  // namespace core
