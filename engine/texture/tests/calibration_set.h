/*
 * Fills the global calibration tables with simple made-up numbers, so that expected predictions
 * can be worked out by hand. InstallCalibrationSet first calls ClearCalibrationSet and then writes
 * its data, so an entry it does not write is empty whatever ran before. Both work on process-wide
 * state, so a test that installs the set should clear it afterwards. Grouped and Slots build the
 * formulas to predict, one with fixed ranges of slots for each colorant group, the other with a
 * layer and a class for each slot.
 */
#pragma once
// A small synthetic calibration set for the appearance predictions, for the
// tests and the benchmark: a metallic and a pearl colorant measured at three
// amounts over a white and a black substrate, with tint mixes, hiding densities
// and textures, and a flop-control colorant with seven levels.

#include <cstring>

#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/optical_tables.h"

namespace engine::texture_testing {

// Ids start at 0, so 0 is a real colorant and an empty slot or a missing index has to be -1. The
// ids differ across the classes, so a lookup in the wrong class's table meets zeros.
inline constexpr int kBlackId = 0, kTintId = 4;        // absorption
inline constexpr int kMetalId = 1, kOtherMetalId = 5;  // metallic; the second has no data
inline constexpr int kPearlId = 2;                     // pearl
inline constexpr int kFlopId = 3, kBareFlopId = 6;     // flop control; the second has no data

// Takes the object by reference so that sizeof covers a whole array; given a pointer it would
// clear only the pointer. Default member values are not applied, so use it just for types whose
// empty state is all zero bytes.
template <typename T>
void Zero(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

// Back to the empty state of a fresh process.
inline void ClearCalibrationSet() {
  engine::DiscardConditionedReadings();
  Zero(core::EffectTables);
  Zero(MetallicDensityTable);
  Zero(PearlDensityTable);
  Zero(core::FfStepConc);
  Zero(core::FfStepBands1W);
  Zero(core::FfStepBands2W);
  Zero(core::FfStepTextureW);
  Zero(core::ParameterTable);
  Zero(core::ClLevelConc);
  // Not 0, which would name colorant 0 as the standard black; with no black named the saturation
  // amount is 100.
  core::StdBlackIndex = -1;
  core::ReferenceBands1W = core::ReferenceBands1B = core::ReferenceBands2W = core::ReferenceBands2B = {};
  core::ZeroAmountTexture[0] = core::ZeroAmountTexture[1] = {};
  for (auto* s : {&core::StdSubstrateSpectraW, &core::StdSubstrateSpectraB})
    for (auto& curve : *s) curve.fill(0.0);
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::WorkTable[0].CoatType = 0;
  core::ReferenceCorrectionSwitch = 0;
}

// Installs the set and a five-angle instrument with image angles 0 and 1,
// two-coat work 0.
inline void InstallCalibrationSet() {
  ClearCalibrationSet();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 0;
  // 400 to 700 in steps of 10 gives 31 bands, the length of the density rows filled below.
  for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
    range[0] = 400, range[1] = 700, range[2] = 10;
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasureConditions.MeasureType = 4;  // image angles 0 and 1
  core::MeasureConditions.GeometryCount = 5;
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = 0;
  core::CurrentInstrumentModel = 0;
  core::ReferenceCorrectionSwitch = 0;

  for (auto& curve : core::StdSubstrateSpectraW) curve.fill(0.9);
  for (auto& curve : core::StdSubstrateSpectraB) curve.fill(0.05);
  // With factors of 1 the effective amount equals the given amount, as long as no contents ratio
  // is set.
  for (auto& row : core::AmountFactorTables)
    for (float& f : row) f = 1.0f;
  // The saturation amount is 4 times the second amount, 4 x 5 = 20, well under the cap of 100.
  // Were the second amount 0, the first would count instead and give 8.
  core::StdBlackIndex = kBlackId;
  core::ClLevelConc[kBlackId][0] = 2,
  core::ClLevelConc[kBlackId][1] = 5;  // saturation amount 20

  // Geometry 3 carries the bands throughout this set. White runs from 1.0 to 1.3 and black from
  // 1.2 to 1.5, so a mix-up of the substrates shows in the result.
  for (int b = 0; b < 7; ++b)
    for (auto* t : {&core::ReferenceBands1W, &core::ReferenceBands2W}) (*t)[3][b] = 1.0f + 0.05f * b;
  for (int b = 0; b < 7; ++b)
    for (auto* t : {&core::ReferenceBands1B, &core::ReferenceBands2B}) (*t)[3][b] = 1.2f + 0.05f * b;
  core::ZeroAmountTexture[0].fill(1.0f);
  core::ZeroAmountTexture[1].fill(1.2f);

  auto& m = core::EffectTables[0];
  m.LevelConc[kMetalId][0] = 5, m.LevelConc[kMetalId][1] = 10, m.LevelConc[kMetalId][2] = 20;
  m.EbConc[kMetalId][0] = 10,
  m.EbConc[kMetalId][1] = 2;  // mix A at the second level, tint 2
  m.EbConc[kMetalId][2] = 20,
  m.EbConc[kMetalId][3] = 4;  // mix B at the third level, tint 4
  for (int k = 0; k < 3; ++k) {
    for (int b = 0; b < 7; ++b) {
      // Level k adds 1 over white and 1.5 over black, so the gap between the substrates widens
      // from 1 to 2. For k = 1 and b = 2, white is 4.2 and black 5.7; the second band set holds
      // 0.8 times these, 3.36 and 4.56.
      const float w = 3.0f + k + 0.1f * b, bl = 4.0f + 1.5f * k + 0.1f * b;
      m.LevelBands1W[kMetalId][k][3][b] = w, m.LevelBands1B[kMetalId][k][3][b] = bl;
      m.LevelBands2W[kMetalId][k][3][b] = 0.8f * w, m.LevelBands2B[kMetalId][k][3][b] = 0.8f * bl;
    }
    for (int j = 0; j < 10; ++j) {
      m.LevelTextureW[kMetalId][k][j] = 4.0f + k + 0.1f * j;
      m.LevelTextureB[kMetalId][k][j] = 5.0f + k + 0.1f * j;
    }
    // The density is the same in all 31 bands, so its mean is 0.2, 0.4 or 0.6 for the three
    // levels. Geometry 2 is the one the hiding weight reads.
    for (int b = 0; b < 31; ++b) MetallicDensityTable[kMetalId][k][2][b] = 0.2 * (k + 1);
  }
  // Each mix is a fixed fraction of the untinted level with the same metallic amount: mix A is 0.9
  // of level index 1 and mix B 0.8 of level index 2. At band 0 over white that gives 0.9 x 4 = 3.6
  // and 0.8 x 5 = 4.0. Changing LevelConc means changing EbConc as well to keep the pairs aligned.
  for (int b = 0; b < 7; ++b) {
    m.EbBands1W[kMetalId][0][3][b] = 0.9f * m.LevelBands1W[kMetalId][1][3][b];
    m.EbBands1B[kMetalId][0][3][b] = 0.9f * m.LevelBands1B[kMetalId][1][3][b];
    m.EbBands1W[kMetalId][1][3][b] = 0.8f * m.LevelBands1W[kMetalId][2][3][b];
    m.EbBands1B[kMetalId][1][3][b] = 0.8f * m.LevelBands1B[kMetalId][2][3][b];
  }
  for (int j = 0; j < 10; ++j)
    for (int x = 0; x < 2; ++x) {
      m.EbTextureW[kMetalId][x][j] = 0.9f * m.LevelTextureW[kMetalId][x][j];
      m.EbTextureB[kMetalId][x][j] = 0.9f * m.LevelTextureB[kMetalId][x][j];
    }

  auto& p = core::EffectTables[1];
  p.LevelConc[kPearlId][0] = 4, p.LevelConc[kPearlId][1] = 8, p.LevelConc[kPearlId][2] = 16;
  for (int k = 0; k < 3; ++k) {
    for (int b = 0; b < 7; ++b) {
      // Black lies 0.5 above white at each level and band. Unlike the metallic, the pearl has
      // identical values in both band sets.
      const float w = 2.0f + 0.5f * k + 0.1f * b, bl = 2.5f + 0.5f * k + 0.1f * b;
      p.LevelBands1W[kPearlId][k][3][b] = w, p.LevelBands1B[kPearlId][k][3][b] = bl;
      p.LevelBands2W[kPearlId][k][3][b] = w, p.LevelBands2B[kPearlId][k][3][b] = bl;
    }
    for (int j = 0; j < 10; ++j) {
      p.LevelTextureW[kPearlId][k][j] = 2.0f + 0.5f * k;
      p.LevelTextureB[kPearlId][k][j] = 2.5f + 0.5f * k;
    }
    // Half the metallic densities at each level: 0.1, 0.2 and 0.3.
    for (int b = 0; b < 31; ++b) PearlDensityTable[kPearlId][k][2][b] = 0.1 * (k + 1);
  }

  // Amounts 0, 2, 4 and 8 take the first four steps and the last three are 0, though bands and
  // textures are written for all seven. Both fall as the amount rises: step 3, amount 8, has bands
  // of 7 and a texture of 3.5.
  const double levels[7] = {0, 2, 4, 8, 0, 0, 0};
  for (int k = 0; k < 7; ++k) {
    core::FfStepConc[kFlopId][k] = levels[k];
    core::FfStepBands1W[kFlopId][k][0][0] = core::FfStepBands2W[kFlopId][k][0][0] = 1.0f;
    for (int b = 0; b < 7; ++b)
      core::FfStepBands1W[kFlopId][k][3][b] = core::FfStepBands2W[kFlopId][k][3][b] = 10.0f - k;
    core::FfStepTextureW[kFlopId][k].fill(5.0f - 0.5f * k);
    // The bare flop control gets the amounts only; its bands and textures stay 0 from the
    // clearing.
    core::FfStepConc[kBareFlopId][k] = levels[k];
  }
}

// A grouped formula, every slot empty until set.
struct Grouped {
  std::int32_t ids[15];
  double amounts[15] = {};
  Grouped() {
    for (auto& id : ids) id = -1;
  }
  // Overwrites the slot and returns the object so that calls can be chained. Nothing checks the
  // range, so the index given to the helpers below must stay inside its group: Metallic(3, ...)
  // would write slot 9, the first pearl slot.
  Grouped& Set(int slot, int id, double amount) {
    ids[slot] = id, amounts[slot] = amount;
    return *this;
  }
  Grouped& Absorption(int i, int id, double a) { return Set(i, id, a); }
  Grouped& Metallic(int i, int id, double a) { return Set(6 + i, id, a); }
  Grouped& Pearl(int i, int id, double a) { return Set(9 + i, id, a); }
  Grouped& Flop(int i, int id, double a) { return Set(12 + i, id, a); }
  // Cuts the 15 slots into 6 absorption, 3 metallic, 3 pearl and 3 flop slots, matching the
  // offsets 0, 6, 9 and 12 of the helpers. It passes pointers into this object's arrays, so keep
  // the object alive while the result is in use.
  GroupedFormula Groups() const {
    return {{ids, amounts, 6}, {ids + 6, amounts + 6, 3}, {ids + 9, amounts + 9, 3}, {ids + 12, amounts + 12, 3}};
  }
};

// A slot formula, every slot empty until set.
struct Slots {
  std::int16_t ids[15];
  double amounts[15] = {};
  std::uint8_t layers[15] = {}, classes[15] = {};
  Slots() {
    for (auto& id : ids) id = -1;
  }
  // Takes the first slot whose id is -1, so slots fill in call order. A sixteenth colorant is
  // dropped without notice, and adding id -1 leaves the slot free for the next call. Layer and
  // class are narrowed to a byte, so -1 becomes 255, a value that SortSlots puts into no list.
  Slots& Add(int id, double amount, int layer, int cls) {
    for (int i = 0; i < 15; ++i)
      if (ids[i] == -1) {
        ids[i] = static_cast<std::int16_t>(id), amounts[i] = amount;
        layers[i] = static_cast<std::uint8_t>(layer), classes[i] = static_cast<std::uint8_t>(cls);
        break;
      }
    return *this;
  }
};

}  // namespace engine::texture_testing
