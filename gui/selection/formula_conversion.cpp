/*
 * Converts a work's formula by colour: the old formula is predicted over white and black with its
 * own paint system's data, and amounts of the mapped colorants that reproduce both colours are
 * then searched with the working system's data. Control runs from ConvertWorkFormula through the
 * loaders, the start amounts, two searches and their mean into output 0. The colorant tables and
 * the work record are globals that these steps overwrite, so the order is fixed: predict before
 * the reload, search after it, and restore the work's spectra before the result is compared with
 * its target.
 */
#include "gui/selection/formula_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "calc/candidate_output.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/converted_search.h"
#include "engine/recipe/convert_rule.h"
#include "instruments/model_traits.h"

namespace gui::selection {

namespace {

constexpr int kGroups = 4;
constexpr int kGroupSize[kGroups] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots,
                                     core::kEffectSlots};
constexpr int kFirstSlot[kGroups] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kIterations = 1000;

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 1, 31); }

ConversionResult Failed(std::string message) { return {ConversionOutcome::kFailed, std::move(message)}; }

// The work's target and substrate as they were, whichever way the conversion ends.
class KeptSpectra {
 public:
  explicit KeptSpectra(core::WorkRecord& w) : w_(w), target_(w.TargetSpectra), substrate_(w.SubstrateSpectra) {}
  // Covers each early return of the conversion. After an explicit Restore it only writes the same
  // spectra again.
  ~KeptSpectra() { Restore(); }
  KeptSpectra(const KeptSpectra&) = delete;
  KeptSpectra& operator=(const KeptSpectra&) = delete;
  void Restore() {
    w_.TargetSpectra = target_;
    w_.SubstrateSpectra = substrate_;
  }

 private:
  core::WorkRecord& w_;
  core::AngleSpectra target_, substrate_;
};

bool ReloadWorkingSystem() {
  const bool loaded = core::LoadAllPrimaryData() == 0;
  // Runs even after a failed load, so the base data follow whatever the tables now hold; the
  // result still reports the failure.
  engine::CalculateBaseData();
  return loaded;
}

// The primary data of `folder` and its base data; the folder name is put back, the data stay.
bool LoadPaintSystem(const std::string& folder) {
  const std::string kept = core::PrimaryDataFolder;
  core::PrimaryDataFolder = folder;
  core::BuildDataPaths();
  const bool loaded = core::LoadAllPrimaryData() == 0;
  core::PrimaryDataFolder = kept;
  // The paths follow the folder name, so they are rebuilt once it is put back. The tables keep the
  // other system's data until ReloadWorkingSystem runs.
  core::BuildDataPaths();
  if (loaded) engine::CalculateBaseData();
  return loaded;
}

// The amounts in f are the starting point on entry and the search's result on return.
void Optimize(int work, calc::WorkingFormula& f) {
  engine::OptimizeConvertedFormula(work, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                                   f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3],
                                   kIterations);
}

}  // namespace

calc::WorkingFormula ConvertedStart(const core::GroupedFormula& work_formula, const calc::WorkingFormula& mapped,
                                    double factor) {
  calc::WorkingFormula f = mapped;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k)
      f.amounts[g][k] = k < mapped.counts[g] ? work_formula.Amounts[kFirstSlot[g] + k] * factor : 0.0;
  return f;
}

calc::WorkingFormula MeanOfSearches(const calc::WorkingFormula& white, const calc::WorkingFormula& black,
                                    const bool source_used[4]) {
  // Ids and counts are taken from white alone, so black must hold the same colorants at the same
  // positions, as a copy of white does.
  calc::WorkingFormula f = white;
  double sum = 0.0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      f.amounts[g][k] = source_used[g] ? 0.5 * white.amounts[g][k] + 0.5 * black.amounts[g][k] : 0.0;
      sum += f.amounts[g][k];
    }
  // Amounts summing to 125 are multiplied by 0.8; a sum of 80 is left as it is, not raised to 100.
  if (sum > 100.0)
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] *= 100.0 / sum;
  return f;
}

double ConversionFactor(int work) {
  const double total = core::FormulaTotal(core::WorkTable[work]);
  const int metallic = core::StdMetallicIndex;
  // Keeps the total from being a zero divisor and the index inside the table. A level amount of 40
  // over a total of 80 gives 0.5.
  if (total == 0.0 || metallic < 0 || metallic >= core::kColorantSlots) return 1.0;
  return core::EmLevelConc[metallic][2] / total;
}

ConversionResult ConvertWorkFormula(int work) {
  if (work < 0 || work >= core::kWorkCount) return Failed("There is no work to convert.");
  core::WorkRecord& w = core::WorkTable[work];
  if (w.CalculationMode < 1000) return {};
  // Mode 1007 gives n = 7. Modes below 1000 have returned kNothing above, so n cannot be negative.
  const int n = w.CalculationMode - 1000;
  if (n >= 100) return Failed("There is no convert rule " + std::to_string(n) + ".");

  // The rule into a buffer of its own; the editor's record is put back as it was.
  std::array<std::uint8_t, core::kConvertRuleRecordSize> rule{}, editor{};
  std::memcpy(editor.data(), core::ConvertRuleRecordBuffer, editor.size());
  const int read = core::AccessConvertRule(core::kConvertRuleRead, n);
  std::memcpy(rule.data(), core::ConvertRuleRecordBuffer, rule.size());
  // Put back before the read's result is looked at, so a failed read leaves the editor's record
  // intact too.
  std::memcpy(core::ConvertRuleRecordBuffer, editor.data(), editor.size());
  if (read != 0) return Failed("The convert rule " + std::to_string(n + 1) + " could not be read.");
  const engine::ConstConvertRule own(rule);

  calc::WorkingFormula source;
  bool used[kGroups] = {};
  for (int g = 0; g < kGroups; ++g) {
    int count = 0;
    for (int k = 0; k < kGroupSize[g]; ++k) {
      const std::int32_t id = w.TargetFormula.Ids[kFirstSlot[g] + k];
      // A negative id marks an empty slot. Skipping it packs the group: ids 4, -1, 9 become 4, 9
      // with count 2, each amount staying beside its id.
      if (id < 0) continue;
      source.ids[g][count] = id;
      source.amounts[g][count++] = w.TargetFormula.Amounts[kFirstSlot[g] + k];
    }
    source.counts[g] = count;
    used[g] = count > 0;
  }
  // Converting nothing would only replace output 0 with an empty formula.
  if (std::none_of(std::begin(used), std::end(used), [](bool u) { return u; }))
    return Failed("There is no colorant in the formula.");

  KeptSpectra kept(w);
  // The colours of the old formula over white and black, in its own paint system.
  if (!LoadPaintSystem(engine::RuleFolder(own, 0))) {
    // A failed load may have replaced some tables already, so the working system is loaded again
    // before leaving.
    ReloadWorkingSystem();
    return Failed("The colorant data of the paint system to convert from could not be read.");
  }
  core::AngleSpectra over_white{}, over_black{};
  {
    // The ids in source belong to the other system's tables, so both predictions have to be made
    // before the reload; the spectra outlive the predictor.
    const engine::GroupedPredictor predictor(source.View());
    predictor.Reflectance(engine::ConditionedStdSubstrateSpectraW(), over_white);
    predictor.Reflectance(engine::ConditionedStdSubstrateSpectraB(), over_black);
  }  // the working system's calibration substrates are taken once it is loaded again
  if (!ReloadWorkingSystem()) return Failed("The colorant data of the working paint system could not be read again.");

  calc::WorkingFormula mapped;
  for (int g = 0; g < kGroups; ++g) {
    const std::vector<int> ids(source.ids[g], source.ids[g] + source.counts[g]);
    const std::vector<int> targets = engine::MapConvertGroup(own, g, ids);
    for (std::size_t k = 0; k < targets.size(); ++k) mapped.ids[g][k] = targets[k];
    mapped.counts[g] = static_cast<int>(targets.size());
  }

  // Each search reproduces one colour over the substrate it was predicted on; the black search
  // starts from the white amounts.
  const core::AngleSpectra calibration[2] = {engine::ConditionedStdSubstrateSpectraW(),
                                             engine::ConditionedStdSubstrateSpectraB()};
  calc::WorkingFormula white = ConvertedStart(w.TargetFormula, mapped, ConversionFactor(work));
  // Optimize receives only the work's index, so the colour to reach and its substrate are handed
  // over in the work's record.
  w.TargetSpectra = over_white;
  w.SubstrateSpectra = calibration[0];
  Optimize(work, white);
  calc::WorkingFormula black = white;
  w.TargetSpectra = over_black;
  w.SubstrateSpectra = calibration[1];
  Optimize(work, black);

  calc::CandidateRow row;
  row.f = MeanOfSearches(white, black, used);
  const engine::GroupedPredictor predictor(row.f.View());
  predictor.Reflectance(calibration[0], row.spectra);
  // The comparison and the substrate pointer below must read the work's own spectra, not those set
  // for the black search.
  kept.Restore();
  // Every geometry of the instrument is predicted, so each has a true difference to its target.
  for (int g = Geometries(); g < 10; ++g) row.spectra[g] = {};
  double target_lab[10][3] = {}, de[10] = {};
  for (int g = 0; g < Geometries(); ++g) calc::LabOf(w.TargetSpectra[g], target_lab[g]);
  calc::CompareToTarget(row.spectra, target_lab, Geometries(), de, row.delta);
  const int kind = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  // Kind 1 gets image bands alone, kind 2 bands and texture, kind 3 texture alone; texture also
  // needs an instrument with full figures.
  if (kind == 1 || kind == 2) {
    predictor.ImageBands(row.bands, substrate);
    row.has_bands = true;
  }
  if ((kind == 2 || kind == 3) &&
      instruments::TraitsOf(core::CurrentInstrumentModel).texture == instruments::TextureFigures::kFull) {
    predictor.Texture(row.texture, substrate);
    row.has_texture = true;
  }
  // Cleared first, so no prediction of an earlier output 0 can stay behind in it.
  core::OutputTable[0].PredictedSpectra = core::AngleSpectra{};
  calc::WriteCandidateRow(row, 0, Geometries(), Bands(), false, calc::RowFormula::All);
  core::CurrentOutput = 0;
  // Output 0 and CurrentOutput are already changed in memory if this fails.
  if (core::AccessOutputData(work, core::kOutputWriteAll, 0) != 0)
    return Failed("The formula was converted, but it could not be stored in the output file.");
  return {ConversionOutcome::kConverted, {}};
}

}  // namespace gui::selection
