#pragma once
// The result that a screen hands to the result text export, and the sections it asks for.
//
// The screens (database lists and entry details, the candidate dialog, the measured-data
// browser) fill ResultExportRecord completely before each export call; the export only
// reads it. User-interface thread only.

#include <array>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

struct ResultExportBlock {
  AngleSpectra TargetSpectra{};     // fraction, one curve per geometry
  AngleSpectra TrialSpectra{};      // the trial, candidate or database trial
  AngleSpectra SubstrateSpectra{};  // measured with the target
  TextureValues TargetTexture{};
  TextureValues TrialTexture{};
  std::int32_t Number = 0;          // position in the caller's export run, from 1
  std::int32_t Source = 0;          // 0 a work, 1 the formula database
  std::int32_t ResultKind = 0;      // 0 computed, 1 measured
  std::int32_t CoatKind = 0;        // 0 two-coat, 1 solid, 2 three-coat, 3 candy, 4 and 5 layered
  std::int32_t WorkNumber = -1;     // from 1; -1 when not from a work
  std::int32_t DatabaseNumber = 0;  // database entry (the browser puts its list position here)
  std::int32_t DatabaseStep = 0;
  std::int32_t StepNumber = -1;  // trial index + 1 for work results; not read by the writers
  char WorkName[64] = {};
  // 0-5 absorption, 6-8 metallic colorants; -1 empty.
  std::int32_t AbsorptionMetallicIds[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // 0-2 pearl, 3-5 flop-control colorants; -1 empty.
  std::int32_t PearlFlopIds[6] = {-1, -1, -1, -1, -1, -1};
  // Numbers in the flop-control list; 0-4 the lower, 5-9 the upper layer of layered results.
  std::int16_t AdditiveIds[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  double AbsorptionAmounts[6] = {};     // percent
  double MetallicPearlAmounts[6] = {};  // 0-2 metallic, 3-5 pearl
  double FlopAmounts[3] = {};
  float AdditiveAmounts[10] = {};
  // The 15-slot formula of the layered coat kinds (layer 0 lower, 1 upper; class 0..3 the
  // colorant category).
  SlotFormula Slots{{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {}, {}, {}};
  // The five header texts of the entry, in the record's order, and its comment.
  char HeaderText2[64] = {};
  char HeaderText3[32] = {};
  char HeaderText1[64] = {};
  char HeaderText4[32] = {};
  char HeaderText5[32] = {};
  char Comment[256] = {};
};

extern ResultExportBlock ResultExportRecord;

// The sections of a result text export; 1 = on, any other value off.
inline constexpr int kExportOptionCount = 10;
inline constexpr int kExportDatabaseLines = 0;  // database line and date line
inline constexpr int kExportHeaderTexts = 1;    // header texts and comment
inline constexpr int kExportFormulation = 2;
inline constexpr int kExportLab = 3;
inline constexpr int kExportLch = 4;
inline constexpr int kExportRgb = 5;       // RGB columns and the sRGB / Adobe RGB table
inline constexpr int kExportSpectral = 6;  // spectral columns and the texture block
inline constexpr int kExportH16H64 = 8;
inline constexpr int kExportH512 = 9;
using ExportOptions = std::array<std::int32_t, kExportOptionCount>;

// The binder codes of the record sheet's solid test: additives whose names begin with one of
// the first two five-character codes make a one-stage solid ("1S"), with one of the last two
// a two-stage solid. Empty codes never match. An installation setting, empty until the
// paint line's start-up sets it.
inline constexpr int kBinderCodeLength = 5;
extern char SolidBinderCodes[4][kBinderCodeLength + 1];

}  // namespace core
