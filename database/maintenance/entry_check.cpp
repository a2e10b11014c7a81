/*
 * Checks stored formulas by predicting their reflectance with the optical models and comparing it
 * with the measured trial, and finds steps whose colorants do not fit the coat code or that copy
 * another step. The hits to check come from DBHitTable, and results gather in the one
 * EntryCheckState that EntryCheck returns. BuildEntryColourTable has to run first, since it sets
 * the entry count and the display colours by which duplicates are grouped. RunUnattendedChecks
 * chains the checks, collects removal marks and then marks the steps as deleted in the user set.
 * Reads go through shared record buffers and DBSetSelector, so the order of reading and unpacking
 * matters.
 */
#include "database/maintenance/entry_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "core/colour/delta_e.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/merge_state.h"
#include "core/data/tables/colorant_tables.h"
#include "database/maintenance/database_record_checks.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace database {

namespace {

// How a coat code is predicted: the model, the density divisors and the merge's level.
enum class Model { kNone, kTwoCoat, kSolid, kThreeCoat, kCandy, kSlots, kSlotsThreeCoat };
struct CoatRule {
  Model model = Model::kNone;
  bool solid_divisors = false;
  int level = -1;  // index into the merge's levels, -1 none
};

// Maps a coat code to its row: 201, for example, gives the three-coat slot model, solid divisors
// and level 3, the level it shares with candy. A code not listed gets the defaults, no model and
// level -1, and CheckEntry treats it as one it cannot judge.
CoatRule RuleOf(int code) {
  switch (code) {
    case 0:
      return {Model::kTwoCoat, false, 0};
    case 1:
      return {Model::kSolid, true, 1};
    case 2:
      return {Model::kThreeCoat, false, 2};
    case 3:
      return {Model::kCandy, false, 3};
    case 104:
    case 200:
    case 203:
    case 204:
      return {Model::kSlots, false, 4};
    case 105:
    case 202:
      return {Model::kSlotsThreeCoat, false, 3};
    case 201:
    case 205:
      return {Model::kSlotsThreeCoat, true, 3};
    default:
      return {};
  }
}

// The limits match the 10 x 31 spectra tables, so loops that run up to these counts stay inside
// them.
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp<int>(core::MeasureConditions.BandCount, 0, 31); }

// The stored formula of the loaded step, in the two forms the models take.
struct StoredFormula {
  // The rows are absorption, metallic, pearl and flop, in this order; Groups and EntryFromRecords
  // rely on it.
  std::int32_t ids[4][6];
  double amounts[4][6];
  std::int16_t slot_ids[15];
  double slot_amounts[15];
  std::uint8_t slot_layers[15], slot_classes[15];

  // Built from pointers into this object, so the formula must outlive any use of the result.
  // Absorption is passed with 6 places, the other three groups with 3.
  engine::GroupedFormula Groups() const {
    return {{ids[0], amounts[0], 6}, {ids[1], amounts[1], 3}, {ids[2], amounts[2], 3}, {ids[3], amounts[3], 3}};
  }
};

StoredFormula FormulaOf(const LoadedRecords& r) {
  StoredFormula f{};
  const std::int32_t* ids[4] = {r.step.absorptionIds, r.step.metallicIds, r.step.pearlIds, r.step.flopIds};
  const float* amounts[4] = {r.step.absorptionAmounts, r.step.metallicAmounts, r.step.pearlAmounts, r.step.flopAmounts};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 6; ++k) f.ids[c][k] = ids[c][k], f.amounts[c][k] = amounts[c][k];
  for (int s = 0; s < 15; ++s) {
    f.slot_ids[s] = r.slots.slotIds[s];
    f.slot_amounts[s] = r.slots.slotAmounts[s];
    f.slot_layers[s] = r.slots.slotLayer[s];
    f.slot_classes[s] = r.slots.slotClass[s];
  }
  return f;
}

// With kNone `out` is left untouched; CheckEntry returns before it gets here with such a code.
void Predict(Model model, const StoredFormula& f, const core::AngleSpectra& substrate, core::AngleSpectra& out) {
  switch (model) {
    case Model::kTwoCoat:
      engine::SimulateTwoCoatReflectance(f.Groups(), out, substrate, 0);
      break;
    case Model::kSolid:
      engine::SimulateSolidReflectance(f.Groups(), out, substrate);
      break;
    case Model::kThreeCoat:
      engine::SimulateThreeCoatReflectance(f.Groups(), out, substrate, 0);
      break;
    case Model::kCandy:
      engine::SimulateCandyReflectance(f.Groups(), out, substrate);
      break;
    case Model::kSlots:
      engine::SimulateSlotsReflectance(f.slot_ids, f.slot_amounts, f.slot_layers, f.slot_classes, out, substrate);
      break;
    case Model::kSlotsThreeCoat:
      engine::SimulateSlotsReflectanceThreeCoat(f.slot_ids, f.slot_amounts, f.slot_layers, f.slot_classes, out,
                                                substrate);
      break;
    case Model::kNone:
      break;
  }
}

core::AngleSpectra Widen(const float (&spectra)[kDBGeometries][kDBBands]) {
  core::AngleSpectra a{};
  for (int g = 0; g < kDBGeometries && g < 10; ++g)
    for (int b = 0; b < kDBBands && b < 31; ++b) a[g][b] = spectra[g][b];
  return a;
}

// A reflectance of 0 has no logarithm and is shown as density 0. Otherwise 35 over a divisor of
// 350 gives -log10(0.1) = 1.
double Density(double r, double divisor) { return r == 0 ? 0.0 : -std::log10(r / divisor); }

// The reference correction is off for the check and the caller's again on every way out.
class ReferenceCorrectionOff {
 public:
  ReferenceCorrectionOff() : saved_(core::ReferenceCorrectionSwitch.load()) { core::ReferenceCorrectionSwitch = 0; }
  ~ReferenceCorrectionOff() { core::ReferenceCorrectionSwitch = saved_; }
  // Not copyable, because a copy would put the switch back a second time when it is destroyed.
  ReferenceCorrectionOff(const ReferenceCorrectionOff&) = delete;
  ReferenceCorrectionOff& operator=(const ReferenceCorrectionOff&) = delete;

 private:
  std::int32_t saved_;
};

// Reads hit i of the hit table from its own set.
int ReadHit(int i, int part) {
  core::DBSetSelector = DBHitTable.set_code[i];
  return AccessDatabaseRecord(kDbRead, part, DBHitTable.entry[i], DBHitTable.step[i]);
}

std::string HeaderText(const DBHeaderRecord& h, int k) {
  const char* fields[5] = {h.headerText1, h.headerText2, h.headerText3, h.headerText4, h.headerText5};
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  return std::string(platform::text::FromField(std::span<const char>(fields[k], widths[k])));
}

}  // namespace

CheckedEntry EntryFromRecords(const LoadedRecords& r) {
  CheckedEntry e;
  for (int k = 0; k < 5; ++k) e.header[static_cast<std::size_t>(k)] = HeaderText(r.header, k);
  e.standard = Widen(r.header.targetSpectra);
  e.trial = Widen(r.step.trialSpectra);
  e.substrate = Widen(r.step.substrateSpectra);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), e.stored_texture.begin());
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 7; ++i) {
      // The image bands come from the store's shared blocks and not from `r`. This function must
      // therefore run while those blocks still belong to the entry that `r` was unpacked from.
      e.image_bands[a][i] = DBStepImageBlocks.Rows[a][3][i];
      e.standard_image_bands[a][i] = DBEntryImageBlocks.Rows[a][3][i];
    }
  e.coat_code = r.step.coatCode;
  // Both formula forms come from this step, the unused one too: left as it was, it would hold
  // another entry's formula, and readers follow the coat code anyway.
  const StoredFormula f = FormulaOf(r);
  // Start of each colorant group in the flat arrays of the entry, in the row order of
  // StoredFormula.
  const int first[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < (c == 0 ? core::kAbsorptionSlots : core::kEffectSlots); ++k) {
      e.grouped.Ids[first[c] + k] = f.ids[c][k];
      e.grouped.Amounts[first[c] + k] = f.amounts[c][k];
    }
  for (int k = 0; k < core::kSlotCount; ++k) {
    e.slots.Ids[k] = f.slot_ids[k];
    e.slots.Layers[k] = f.slot_layers[k];
    e.slots.Classes[k] = f.slot_classes[k];
    e.slots.Amounts[k] = f.slot_amounts[k];
  }
  return e;
}

EntryCheckState& EntryCheck() {
  // One state for the whole program, created on the first call; all the checks here read and
  // change this same object.
  static EntryCheckState state;
  return state;
}

// Clears the counters and sums only. The status of the entries and the last differences stay as
// they are.
void ResetEntryCheckStatistics() {
  EntryCheckState& s = EntryCheck();
  s.pass = s.caution = s.fail = s.error = s.accepted = 0;
  std::fill(std::begin(s.angle_de_sum), std::end(s.angle_de_sum), 0.0f);
  std::fill(std::begin(s.sparkle_error_totals), std::end(s.sparkle_error_totals), 0.0f);
  s.sparkle_error_count = 0;
  s.extrapolation_error_total = 0;
}

void BuildEntryColourTable() {
  EntryCheckState& s = EntryCheck();
  // Fixes how many entries the later checks go through. They use this count and not
  // DBHitTable.count, which two of them overwrite with the length of their own list.
  s.entry_count = std::clamp(DBHitTable.count, 0, kCheckEntryLimit);
  const auto n = static_cast<std::size_t>(s.entry_count);
  s.names.assign(n, {});
  s.standard_colours.assign(n, {});
  s.trial_colours.assign(n, {});
  const std::int16_t selector = core::DBSetSelector;
  const int bands = std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 0, 31);
  for (std::size_t i = 0; i < n; ++i) {
    ReadHit(static_cast<int>(i), kPartIndexHeaderStep);
    LoadedRecords r;
    UnpackLoadedRecords(r);
    s.names[i] = HeaderText(r.header, 2);
    for (int g = 0; g < Geometries(); ++g) {
      double curve[31] = {};
      int rgb[3];
      // The same bands are overwritten for the target and then for the trial, and those beyond
      // `bands` remain zero for both.
      for (int b = 0; b < bands; ++b) curve[b] = r.header.targetSpectra[g][b];
      core::SpectrumToDisplayRGB(curve, rgb);
      for (int c = 0; c < 3; ++c) s.standard_colours[i][g][c] = static_cast<std::int16_t>(rgb[c]);
      for (int b = 0; b < bands; ++b) curve[b] = r.step.trialSpectra[g][b];
      core::SpectrumToDisplayRGB(curve, rgb);
      for (int c = 0; c < 3; ++c) s.trial_colours[i][g][c] = static_cast<std::int16_t>(rgb[c]);
    }
  }
  core::DBSetSelector = selector;
}

// Returns the worst verdict over the geometries. Differences of 1.2, 6.0 and 3.0 with limit 0 give
// caution; with limit 6 the second one reaches the limit and the result is an error. With no
// geometries the result stays kCheckNotYet.
std::int8_t ClassifyDifferences(const double* differences, int geometries, double limit) {
  std::int8_t status = kCheckNotYet;
  for (int q = 0; q < geometries; ++q) {
    const double e = differences[q];
    // A value that is not finite ends the search at once, since comparisons with it would give no
    // meaningful verdict.
    if (!std::isfinite(e)) return kCheckBroken;
    std::int8_t c = e < 5.0 ? kCheckPass : e < 10.0 ? kCheckCaution : kCheckFail;
    // A limit of 0 switches this test off. Otherwise it overrides the fixed bounds: with limit 4 a
    // difference of 4.5 is an error, although it lies below 5.
    if (limit != 0 && e >= limit) c = kCheckError;
    // Depends on the status constants rising with severity, from not yet through pass, caution and
    // fail to error.
    status = std::max(status, c);
  }
  return status;
}

// Reads one entry, predicts it from its stored formula, grades the difference to its trial and
// adds the outcome to the statistics. The entry is s.current_entry, which the caller sets first.
// The early returns leave later parts undone, so whatever the next entry must not inherit is
// cleared before them.
void CheckEntry(bool unattended) {
  EntryCheckState& s = EntryCheck();
  const int h = s.current_entry;
  if (h < 0 || h >= s.entry_count || h >= kCheckEntryLimit) return;
  s.checked_de_known = false;
  const std::int16_t selector = core::DBSetSelector;
  const int read = ReadHit(h, kPartAll);
  // Put back right after the read, so that none of the returns below leaves the caller on the
  // hit's set.
  core::DBSetSelector = selector;
  // An entry that cannot be read is not judged on what another left in the buffers.
  if (read != 0) {
    s.entry = CheckedEntry{};
    s.status[static_cast<std::size_t>(h)] = kCheckBroken;
    ++s.error;
    return;
  }
  LoadedRecords r;
  UnpackLoadedRecords(r);
  const int code = r.step.coatCode;
  const CoatRule rule = RuleOf(code);
  s.entry = EntryFromRecords(r);
  // Replaces the limit in the shared state, where it remains after the call; an attended check
  // uses whatever limit is set there.
  if (unattended && rule.level >= 0) s.error_limit = core::DBCheckAutoParams.level[rule.level];

  // Must exist before the first prediction and last until the function ends, as the texture and
  // image predictions run under the same setting.
  const ReferenceCorrectionOff reference_off;
  const core::AngleSpectra standard = Widen(r.header.targetSpectra), trial = Widen(r.step.trialSpectra);
  const core::AngleSpectra substrate =
      r.step.substrateSpectra[0][0] != 0.0f ? Widen(r.step.substrateSpectra) : core::StdSubstrateSpectraW;
  const StoredFormula formula = FormulaOf(r);
  const int n = Geometries(), bands = Bands();

  // A coat code the engine has no model for cannot be judged: an error, not a verdict on
  // the tables of another entry.
  if (rule.model == Model::kNone) {
    s.sim_texture.fill(0.0f);
    // The unattended filter deletes every error: an entry it cannot judge is passed over.
    if (unattended) {
      // Neither a counter nor a sum changes here, and the status keeps the entry out of the
      // removal loop of RunUnattendedChecks.
      s.status[static_cast<std::size_t>(h)] = kCheckNotYet;
      return;
    }
    s.status[static_cast<std::size_t>(h)] = kCheckBroken;
    ++s.error;
    return;
  }

  auto& optics = s.optics;
  for (int block = 0; block <= 11; ++block) optics[static_cast<std::size_t>(block)] = {};
  // A model that leaves a layer quantity unwritten shows it as zero, not as the last entry's.
  for (core::AngleSpectra& table : engine::PredictionLayerTables) table = {};
  Predict(rule.model, formula, substrate, optics[0]);
  // The layer tables are shared by the engine's predictions, so their values are copied into
  // `optics` here, before the further predictions below can change them.
  const auto& layers = engine::PredictionLayerTables;
  for (int q = 0; q < n; ++q) {
    // The first two geometries have larger divisors unless the rule asks for the solid ones. A
    // reflectance of 35 becomes density 1 at geometry 0 and about 0.46 at geometry 2.
    const double d = rule.solid_divisors ? 100 : q == 0 ? 350 : q == 1 ? 250 : 100;
    for (int b = 0; b < bands; ++b) {
      optics[1][q][b] = Density(standard[q][b], d);
      optics[2][q][b] = Density(trial[q][b], d);
      optics[3][q][b] = Density(optics[0][q][b], d);
      optics[4][q][b] = layers[engine::kRecordTopScatter][q][b];
      optics[5][q][b] = layers[engine::kRecordTopAbsorb][q][b];
      // Light paths, orientation and the effect layers' transmittance, as the accuracy view
      // reads them from the same prediction.
      optics[6][q][b] = layers[engine::kRecordTransmission][q][b];
      optics[7][q][b] = layers[engine::kRecordOneMinusTransmission][q][b];
      optics[8][q][b] = layers[engine::kRecordFlopFactor][q][b];
      optics[9][q][b] = layers[engine::kRecordMetallicHiding][q][b];
      optics[10][q][b] = layers[engine::kRecordPearlHiding][q][b];
      // Absorption over scatter; where scatter is 0 the ratio is set to 0 to avoid dividing by
      // zero.
      optics[11][q][b] = optics[4][q][b] == 0 ? 0.0 : optics[5][q][b] / optics[4][q][b];
    }
  }

  double de[10] = {};
  for (int q = 0; q < n; ++q) {
    s.trial_lab[q] = core::SpectrumToLab(trial[q]);
    s.sim_lab[q] = core::SpectrumToLab(optics[0][q]);
    // Prediction against the measured trial, not against the standard: this judges how well the
    // model explains the stored step, not how good the match was.
    de[q] = core::DeltaEab(s.sim_lab[q], s.trial_lab[q]);
  }
  const std::int8_t status = ClassifyDifferences(de, n, s.error_limit);
  s.status[static_cast<std::size_t>(h)] = status;
  s.checked_de_known = status != kCheckBroken;
  // All ten places are written, so geometries beyond n show 0 and not a value of the entry before.
  for (int q = 0; q < 10; ++q) s.checked_de[q] = q < n ? static_cast<float>(de[q]) : 0.0f;
  // Only pass, caution and fail enter the sums. `accepted` counts exactly these entries, so it is
  // the number to divide angle_de_sum by; one wild error entry cannot distort the mean.
  if (status >= kCheckPass && status <= kCheckFail) {
    for (int q = 0; q < n; ++q) {
      s.angle_de_sum[q] += static_cast<float>(de[q]);
      s.last_angle_de[q] = static_cast<float>(de[q]);
    }
    ++s.accepted;
  }
  switch (status) {
    case kCheckPass:
      ++s.pass;
      break;
    case kCheckCaution:
      ++s.caution;
      break;
    case kCheckFail:
      ++s.fail;
      break;
    case kCheckError:
    case kCheckBroken:
      ++s.error;
      break;
    default:
      break;
  }
  // Cleared ahead of the returns below, so an entry without a texture prediction does not show the
  // figures of the one before.
  s.sim_texture.fill(0.0f);
  if (code == kCoatSolid) return;

  if (code == kCoatTwoCoat) {
    // The effect alone: the metallic, the pearl and both, each without the other colorants.
    struct Part {
      int block;
      bool metallic, pearl;
    } const parts[3] = {{13, true, false}, {14, false, true}, {15, true, true}};
    for (const Part& p : parts) {
      StoredFormula only = formula;
      for (int k = 0; k < 6; ++k) {
        // Rows 0 and 3, absorption and flop, are emptied in each of the three parts. The ids stay,
        // as an amount of 0 is what takes a colorant out.
        only.amounts[0][k] = only.amounts[3][k] = 0;
        if (!p.metallic) only.amounts[1][k] = 0;
        if (!p.pearl) only.amounts[2][k] = 0;
      }
      engine::SimulateTwoCoatReflectance(only.Groups(), optics[static_cast<std::size_t>(p.block)], substrate, 0);
    }
  }
  const bool grouped_effect = code == kCoatTwoCoat || code == kCoatThreeCoat || code == kCoatCandy;
  // Points into the local `substrate`, at its third geometry, and is valid until the function
  // returns.
  const double* third = substrate[2].data();
  if (grouped_effect) {
    if (code == kCoatTwoCoat) engine::PredictImageBandsTwoCoat(formula.Groups(), s.sim_bands, third);
    if (code == kCoatThreeCoat) engine::PredictImageBandsThreeCoat(formula.Groups(), s.sim_bands, third);
    if (code == kCoatCandy) engine::PredictImageBandsCandy(formula.Groups(), s.sim_bands, third);
  }

  const float* stored = r.comment.stepTexture;
  // Nine stored figures that are all 0 mean that no texture was measured, so there is nothing to
  // compare a prediction with.
  const bool has_texture = std::any_of(stored, stored + 9, [](float v) { return v != 0.0f; });
  const int model = core::CurrentInstrumentModel;
  if (!has_texture || instruments::TraitsOf(model).texture != instruments::TextureFigures::kFull) return;
  if (code == kCoatTwoCoat) engine::PredictTextureTwoCoat(formula.Groups(), s.sim_texture, third);
  if (code == kCoatThreeCoat) engine::PredictTextureThreeCoat(formula.Groups(), s.sim_texture, third);
  if (code == kCoatCandy) engine::PredictTextureCandy(formula.Groups(), s.sim_texture, third);
  core::AngleSpectra work{};
  s.extrapolation_error_total += FirstAngleExtrapolationError(trial, work);
  for (int k = 0; k < 3; ++k)
    s.sim_texture[3 * k] = core::SparkleGradeFromSiSa(s.sim_texture[3 * k + 1], s.sim_texture[3 * k + 2]);
  for (int k = 0; k < 3; ++k) {
    const double dsa = stored[1 + 3 * k] - s.sim_texture[1 + 3 * k], dsi = stored[2 + 3 * k] - s.sim_texture[2 + 3 * k];
    // The distance in the plane of the two figures: deviations of 3 and 4 add 5. Dividing the
    // totals by sparkle_error_count gives the mean.
    s.sparkle_error_totals[k] += static_cast<float>(std::sqrt(dsi * dsi + dsa * dsa));
  }
  ++s.sparkle_error_count;
}

// Estimates the first geometry from the next two and returns its colour difference to the measured
// one. `work` receives the estimate in row 0 and copies of rows 1 to 5.
double FirstAngleExtrapolationError(const core::AngleSpectra& trial, core::AngleSpectra& work) {
  for (int g = 1; g <= 5; ++g) work[g] = trial[g];
  for (int b = 0; b < 31; ++b) {
    // A value of 0 or less has no logarithm and is taken as density 10, a reflectance of 1e-10.
    const double a = work[1][b] > 0 ? -std::log10(work[1][b]) : 10.0;
    const double c = work[2][b] > 0 ? -std::log10(work[2][b]) : 10.0;
    // Extends the line through the two densities beyond the first of them. Reflectances 0.1 and
    // 0.01 give a = 1 and c = 2, so the density is 1 - 0.223 = 0.777 and the estimate about 0.167.
    work[0][b] = std::pow(0.1, a + 0.223 * (a - c));
  }
  // Fixed illuminant and observer, so the error does not change with the current colour settings,
  // unlike the differences in CheckEntry.
  constexpr int kD65 = 2, kTenDegree = 1;
  return core::DeltaEab(core::SpectrumToLab(trial[0], kD65, kTenDegree),
                        core::SpectrumToLab(work[0], kD65, kTenDegree));
}

// Lists the steps whose colorants do not fit their coat code. In this check a pair mark of 1 means
// consistent and 0 inconsistent; CheckDuplicates resets the marks and gives them another meaning.
void CheckCoatTypes() {
  EntryCheckState& s = EntryCheck();
  s.error = 0;
  std::fill(s.pair_marks.begin(), s.pair_marks.end(), 0);
  s.listed.clear();
  const std::int16_t selector = core::DBSetSelector;
  for (int j = 0; j < s.entry_count; ++j) {
    // An entry that cannot be read is not judged on what the entry before it left in the
    // buffers: listed, the filter would delete it for another entry's coat type.
    if (ReadHit(j, kPartAll) != 0) {
      s.pair_marks[static_cast<std::size_t>(j)] = 1;
      continue;
    }
    // Judges the step buffers that ReadHit has just filled, so no other read may come between the
    // two calls.
    const int consistent = DbRecordEffectsConsistent();
    s.pair_marks[static_cast<std::size_t>(j)] = static_cast<std::int8_t>(consistent);
    if (consistent == 0) {
      // This status alone is enough to have the step removed later, as RunUnattendedChecks also
      // goes by the status.
      s.status[static_cast<std::size_t>(j)] = kCheckError;
      ++s.error;
      s.listed.emplace_back(DBHitTable.entry[j], DBHitTable.step[j]);
    }
  }
  core::DBSetSelector = selector;
  // The count now gives the number of listed steps, while the table's entries stay in place and
  // s.entry_count still covers them all.
  DBHitTable.count = static_cast<std::int32_t>(s.listed.size());
}

// Finds steps with the same measured trial. Here mark 1 is the member of a pair that stays, 2 its
// copy and 0 a step without a pair.
void CheckDuplicates() {
  EntryCheckState& s = EntryCheck();
  s.error = 0;
  std::fill(s.pair_marks.begin(), s.pair_marks.end(), 0);
  s.listed.clear();
  // Copies are judged over the bands every match uses, whatever else the instrument measured.
  const int n = Geometries(), bands = Bands();
  const std::int16_t selector = core::DBSetSelector;
  // Only entries whose display colours agree at every geometry can be duplicates: compare
  // within such groups, each entry's trial read once, pairs in the list's order.
  std::map<std::vector<std::int16_t>, std::vector<int>> groups;
  for (int j = 0; j < s.entry_count && j < static_cast<int>(s.trial_colours.size()); ++j) {
    std::vector<std::int16_t> key;
    for (int g = 0; g < n; ++g)
      for (int c = 0; c < 3; ++c) key.push_back(s.trial_colours[static_cast<std::size_t>(j)][g][c]);
    // The key holds three colour values per geometry, 15 for five geometries. Entries are added in
    // list order, so the members of a group are ascending.
    groups[key].push_back(j);
  }
  for (const auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    std::vector<std::vector<float>> spectra;
    for (int j : members) {
      // One that cannot be read has no trial of its own: as an unmeasured step it is no copy
      // (the buffers still hold the entry read before it).
      if (ReadHit(j, kPartAll) != 0) {
        // An all-zero curve is what `unmeasured` below recognises. Adding it also keeps `spectra`
        // in step with `members`, which share their index.
        spectra.emplace_back(static_cast<std::size_t>(n * bands), 0.0f);
        continue;
      }
      LoadedRecords r;
      UnpackLoadedRecords(r);
      std::vector<float> curve;
      for (int g = 0; g < n; ++g)
        for (int b = 0; b < bands; ++b) curve.push_back(r.step.trialSpectra[g][b]);
      spectra.push_back(std::move(curve));
    }
    // A step without a measured trial is like every other such step, not its copy.
    auto unmeasured = [](const std::vector<float>& curve) {
      return std::all_of(curve.begin(), curve.end(), [](float v) { return v == 0.0f; });
    };
    for (std::size_t a = 0; a < members.size(); ++a)
      for (std::size_t b = a + 1; b < members.size(); ++b) {
        if (unmeasured(spectra[a]) || unmeasured(spectra[b])) continue;
        float sum = 0;
        for (std::size_t v = 0; v < spectra[a].size(); ++v)
          sum += (spectra[a][v] - spectra[b][v]) * (spectra[a][v] - spectra[b][v]);
        auto& ma = s.pair_marks[static_cast<std::size_t>(members[a])];
        auto& mb = s.pair_marks[static_cast<std::size_t>(members[b])];
        // The sum of squares runs over all geometries and bands. With 5 x 31 = 155 values, a
        // deviation of 0.002 in each gives 0.00062 and counts as a copy, while 0.003 gives about
        // 0.0014 and does not. The earlier step gets 1, the later one 2.
        if (sum < 0.001f && ma == 0 && mb == 0) ma = 1, mb = 2;
      }
  }
  core::DBSetSelector = selector;
  for (int j = 0; j < s.entry_count; ++j) {
    const std::int8_t m = s.pair_marks[static_cast<std::size_t>(j)];
    if (m == 1 || m == 2) ++s.error;
    // Both members of a pair are counted as errors, but only the copy is listed, so the filter
    // keeps the first one.
    if (m == 2) s.listed.emplace_back(DBHitTable.entry[j], DBHitTable.step[j]);
  }
  DBHitTable.count = static_cast<std::int32_t>(s.listed.size());
}

// Runs the checks, gathers their findings in removal_marks and then marks those steps as deleted.
// Without `filter` only the coat type check runs before the removal. Returns the number of deleted
// steps, or -1 when a write failed; steps deleted before that stay deleted.
int RunUnattendedChecks(bool filter) {
  EntryCheckState& s = EntryCheck();
  // Keeps the loops inside removal_marks, should it be shorter than the list.
  const int count = std::min(s.entry_count, static_cast<int>(s.removal_marks.size()));
  s.listed.clear();
  std::vector<char>& remove = s.removal_marks;
  std::fill(remove.begin(), remove.end(), 0);
  // Has to run right after each check, because the next one empties s.listed. The list holds entry
  // and step but no position, so the set is used to find the matching hits.
  auto mark_listed = [&] {
    const std::set<std::pair<std::int32_t, std::int16_t>> listed(s.listed.begin(), s.listed.end());
    for (int j = 0; j < count; ++j)
      if (listed.count({DBHitTable.entry[j], DBHitTable.step[j]})) remove[static_cast<std::size_t>(j)] = '1';
  };
  core::WriteTraceLog(core::kTraceAppend, 0, 0, 0, "Coat Type Check Start");
  CheckCoatTypes();
  mark_listed();
  if (filter) {
    core::WriteTraceLog(core::kTraceAppend, 0, 0, 0, "Double Check Start");
    CheckDuplicates();
    mark_listed();
    core::WriteTraceLog(core::kTraceAppend, 0, 0, 0, "Illigal Data Check Start");
    for (int j = 0; j < count; ++j) {
      // A step already marked is not predicted again, which also keeps the error status it may
      // have from the coat type check.
      if (remove[static_cast<std::size_t>(j)]) continue;
      s.current_entry = j;
      CheckEntry(true);
      // Reads the status from the step that CheckEntry left in the buffers, so it must directly
      // follow that call.
      const std::int16_t step_status = LoadedStepStatus();
      if (step_status == 0 || step_status == 2) remove[static_cast<std::size_t>(j)] = '1';
    }
  }
  for (int j = 0; j < count; ++j)
    if (s.status[static_cast<std::size_t>(j)] == kCheckError || s.status[static_cast<std::size_t>(j)] == kCheckBroken)
      remove[static_cast<std::size_t>(j)] = '1';

  // Deletion reads and writes the user set, whatever set was selected before, and the selector
  // stays there on return.
  core::DBSetSelector = kUserSet;
  int deleted = 0;
  for (int j = 0; j < count; ++j) {
    if (!remove[static_cast<std::size_t>(j)]) continue;
    // The records must be loaded before the status is changed, since the write below stores the
    // whole buffers. A step that cannot be read is passed over and not counted.
    if (AccessDatabaseRecord(kDbRead, kPartIndexHeaderStep, DBHitTable.entry[j], DBHitTable.step[j]) != 0) continue;
    // Deleting here means storing a status in the step; the record itself stays in its place, so
    // the positions in the hit table remain valid during the loop.
    SetLoadedStepStatus(kStatusDeleted);
    if (AccessDatabaseRecord(kDbWrite, kPartIndexHeaderStep, DBHitTable.entry[j], DBHitTable.step[j]) != 0) return -1;
    LoadedRecords r;
    UnpackLoadedRecords(r);
    ++deleted;
    // The log line starts with the running number, followed by the third header text, which also
    // serves as the entry's name, and then the first, second, fourth and fifth.
    const std::string line = platform::text::Format("%d,%s,%s,%s,%s,%s", deleted, HeaderText(r.header, 2).c_str(),
                                                    HeaderText(r.header, 0).c_str(), HeaderText(r.header, 1).c_str(),
                                                    HeaderText(r.header, 3).c_str(), HeaderText(r.header, 4).c_str());
    core::WriteTraceLog(core::kTraceAppend, 0, 0, 0, line.c_str());
  }
  return deleted;
}

}  // namespace database
