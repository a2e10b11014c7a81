#pragma once
// The working blocks of the two graph simulations: the coat-wise dialog (145) and the one with
// appearance data (178). Each is one block for the program run, written only by the
// user-interface thread while its dialog is open; what an opening does not reload carries over
// to the next opening. The control range is shared by both dialogs' colour-space graphs.
//
// Layers: [0] the base (lower) layer, [1] the top (upper) layer. Classes: 0 absorption,
// 1 metallic, 2 pearl, 3 flop control. Amounts are percent.

#include <array>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kGraphImageAngles = 3;
inline constexpr int kGraphImageBands = 7;
using GraphImageBands = float[kGraphImageAngles][kGraphImageBands];

// The coat-wise graph simulation.
struct GraphSimulationState {
  // The formula edited, as opened (RESET) and of the previous trial ("Previous"): the grouped
  // form for coat types 0 to 7, the slot form for 108 and 109.
  GroupedFormula SimFormula, OpenFormula, PrevFormula;
  SlotFormula SimSlots, OpenSlots, PrevSlots;

  double BaseTotal, OpenBaseTotal, TopTotal, OpenTopTotal;
  double LowerLayerTotal, UpperLayerTotal, OpenLowerLayerTotal, OpenUpperLayerTotal;
  double ClassSums[2][4];
  float FilmThickness[2];

  std::int32_t BackgroundMode;  // 0 measured substrate, 1 white, 2 black
  std::int32_t GraphMode;       // 0 "Single DE", 1 "Multi DE", 2 "REF.1", 3 "REF.2", 4 "Shading", 5 empty
  std::int32_t PlotOptions[6];  // "Number", "Dot", "Flame", "Line", "Connect", "Limit"
  std::int32_t ImageGraphOn;
  std::int32_t ImageRedraw;
  std::int32_t FirstGeometryShown;
  std::int32_t ImageAngleIndex;
  std::int32_t SelectedLayer;
  std::int32_t GraphScrollLast[2];

  AngleSpectra SubstrateSpectra, WhiteSubstrateSpectra, BlackSubstrateSpectra;
  AngleSpectra SimSpectra, SimBaseCoatSpectra, SimOnWhiteSpectra, SimOnBlackSpectra;
  GraphImageBands SimImageBands, SimImageBandsOnWhite, SimImageBandsOnBlack;
  TextureValues SimTexture, SimTextureOnWhite, SimTextureOnBlack;
  float SimGloss[6];
};

// The graph simulation with appearance data: one total with a share per class (grouped form),
// or a total and a film thickness per layer (slot form).
struct GraphSimState {
  std::int32_t colorant[kGroupedSlots];
  double amount[kGroupedSlots];
  double total, openingTotal;
  double groupShare[4];

  std::int16_t slotColorant[kSlotCount];
  std::uint8_t slotLayer[kSlotCount];
  std::uint8_t slotClass[kSlotCount];
  double slotAmount[kSlotCount];
  double layerTotal[2], layerReference[2];
  float layerThickness[2];

  AngleSpectra predicted, predictedOnWhite, predictedOnBlack;
  GraphImageBands predictedBands;
  TextureValues predictedTexture;
  float flopFactor;
  std::int32_t background;   // 0 the work's substrate, 1 white, 2 black
  std::int32_t displayMode;  // 0 "Single DE", 1 "Multi DE", 2 "REF.1", 3 "REF.2"
  std::int32_t plotStyle[6];
  std::int32_t bandImageAngle;
  std::int32_t fullRepaint;
};

// "Contorole Range": entry 0 the first trial's formula, then six entries per varied colorant,
// each the L*a*b* of ten geometries. Count 0 shows no range. The graph simulations fill and
// draw it; the thickness and cost simulations, to which it is the shared colour path and its
// count ColourPathCount, empty it too when they rearrange or rebalance a slot formula. The
// simulations' list of services names the under-tint search as its writer, but the search's
// own description records no path anywhere, so only "Contorole Range" fills it.
inline constexpr int kControlRangeEntries = 200;
struct ControlRangeSet {
  std::int32_t Count;
  std::array<double, 3> Lab[kControlRangeEntries][10];
};

extern GraphSimulationState GraphSimulation;
extern GraphSimState GraphSim;
extern ControlRangeSet ControlRangePoints;

void ResetGraphSimulationStateForTests();

}  // namespace core
