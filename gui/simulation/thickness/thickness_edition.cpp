/*
 * Predicts the trial's formula at three film thicknesses over three substrates, and moves the
 * colour-difference limits and the substrate between the simulation block and the current work.
 * The prediction fills the block's ThicknessSpectra, and VariantLabValues turns the part over the
 * measured substrate into table colours. Choosing a library substrate changes the block alone; the
 * store functions copy it into the work and save.
 */
#include "gui/simulation/thickness/thickness_edition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace gui::simulation::thickness {

namespace {

// The counts from the settings are held to 10 geometries of 31 bands, the extent the library
// reader fills, so loops over them stay inside the spectra; a negative count runs no loop.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// The first geometry the variants read: past a leading -15 degree one.
int LeadingGeometry(int instrument) { return instruments::LeadsWithMinus15Geometry(instrument) ? 1 : 0; }

// Reads 31 values whatever Bands() answers, so the curve must be a full row.
double Lightness(const double* curve) { return core::SpectrumToLab(std::span<const double>(curve, 31))[0]; }

// A library record is a 64-byte name, then 10 x 31 four-byte floats, geometry by geometry:
// geometry 1, band 0 lies at 64 + 31 * 4 = 188.
constexpr std::size_t kLibraryName = 0, kLibrarySpectra = 64;
constexpr int kLibraryRecords = 100;

}  // namespace

// Fills ThicknessSpectra as [variant][substrate]; a coat type of neither kind returns at once and
// leaves the earlier spectra standing. Ids, layers and classes are copied once, because only the
// amounts change between variants: a variant of 30 gives a factor of 30 / 20 = 1.5.
void PredictThicknessVariants(core::ManualSimulationState& s, int coat_type) {
  if (!core::IsGroupedCoatType(coat_type) && !core::IsWorkSlotCoatType(coat_type)) return;
  const core::AngleSpectra* substrates[3] = {&s.MeasuredSubstrate, &s.SubstrateA, &s.SubstrateB};
  core::SlotFormula slots{};
  std::copy(std::begin(s.SlotFormulaIds), std::end(s.SlotFormulaIds), slots.Ids);
  std::copy(std::begin(s.SlotFormulaLayer), std::end(s.SlotFormulaLayer), slots.Layers);
  std::copy(std::begin(s.SlotFormulaClass), std::end(s.SlotFormulaClass), slots.Classes);
  for (int j = 0; j < 3; ++j) {
    // Against the standard film of 20, not the work's own thickness.
    const CoatScaledFormula scaled =
        ScaleAmountsByCoat(s, coat_type, s.ThicknessVariants[0][j] / 20.0f, s.ThicknessVariants[1][j] / 20.0f);
    std::copy(std::begin(scaled.slots), std::end(scaled.slots), slots.Amounts);
    // The work's own model, as the prediction at the coats' thickness takes it: a solid on a
    // substrate pair is the two-coat model's, the three-coat variant its own slot model's.
    for (int k = 0; k < 3; ++k)
      engine::SimulateStoredFormulaReflectance(coat_type, scaled.grouped, slots, s.ThicknessSpectra[j][k],
                                               *substrates[k]);
  }
}

void PredictWithThicknessVariants(core::ManualSimulationState& s, int coat_type) {
  PredictSimulation(s, coat_type);
  PredictThicknessVariants(s, coat_type);
}

void LoadWorkSettings(core::ManualSimulationState& s) {
  const core::WorkRecord& work = engine::CurrentJob();
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k) s.AngleDeltaLimits[a][k] = work.AngleDeltaLimits[a][k];
  // The zero fill and a copy that stops one byte short keep the name terminated even when the
  // work's field is full.
  std::memset(s.SubstrateName, 0, sizeof s.SubstrateName);
  std::memcpy(s.SubstrateName, work.SubstrateName, sizeof work.SubstrateName - 1);
}

void StoreWorkSettings(const core::ManualSimulationState& s) {
  core::WorkRecord& work = engine::CurrentJob();
  // The limits go in first, because StoreWorkSubstrate ends with the save that writes them out
  // too.
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k) work.AngleDeltaLimits[a][k] = static_cast<float>(s.AngleDeltaLimits[a][k]);
  StoreWorkSubstrate(s);
}

void StoreWorkSubstrate(const core::ManualSimulationState& s) {
  core::WorkRecord& work = engine::CurrentJob();
  // Only the geometries and bands in use are copied; the rest of the work's substrate keeps its
  // values.
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) work.SubstrateSpectra[g][b] = s.MeasuredSubstrate[g][b];
  // The work holds a shorter name than the block: cut it, never overrun it.
  platform::text::CopyToField(platform::text::FromField(s.SubstrateName), work.SubstrateName);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

OneDecimal ReadOneDecimal(const std::string& typed) {
  const double x = platform::text::ParseNumber(typed.substr(0, 255)).value_or(0.0);
  char text[64];
  // The value is read back from the rounded text so that calculation and box agree: 12.34 gives
  // "12.3" and 12.3. Input that does not parse gives " 0.0" and 0.
  std::snprintf(text, sizeof text, "%4.1f", x);
  return {text, std::atof(text)};
}

VariantLab VariantLabValues(const core::ManualSimulationState& s, int instrument) {
  VariantLab lab{};
  const int o = LeadingGeometry(instrument);
  // Substrate index 0 is the measured one. Row 0 reads geometry 1, or geometry 2 where a -15
  // degree one leads.
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 3; ++a) lab[k][a] = core::SpectrumToLab(s.ThicknessSpectra[k][0][a + 1 + o]);
  return lab;
}

// Averages L* at the 25 and 45 degree geometries, the first two rows of the table.
double ReferenceLightness(const core::AngleSpectra& spectra, int instrument) {
  const int f = LeadingGeometry(instrument);
  return (Lightness(spectra[f + 1].data()) + Lightness(spectra[f + 2].data())) / 2.0;
}

int NearestLightness(std::span<const float> lightness, double reference) {
  // With lightnesses 50, 60 and 52 and a reference of 53 the squares are 9, 49 and 1, so 2 is
  // returned. The start value shuts out records more than about 316 away.
  double best = 100000.0;
  int chosen = -1;
  for (std::size_t r = 0; r < lightness.size(); ++r) {
    const double d = (lightness[r] - reference) * (lightness[r] - reference);
    if (d < best) {
      best = d;
      chosen = static_cast<int>(r);
    }
  }
  return chosen;
}

std::string SubstrateLibraryPath() { return core::PrimaryDataFolder + "\\PrimaryData\\Sub\\Sub.mdat"; }

// The returns of -1 all come before the block is written, so substrate and name change together or
// not at all.
int ChooseLibrarySubstrate(core::ManualSimulationState& s) {
  const std::string path = SubstrateLibraryPath();
  const int t = core::CurrentHistoryStep;
  const core::AngleSpectra* shown = t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t].TrialSpectra
                                    : core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount
                                        ? &core::OutputTable[core::CurrentOutput].PredictedSpectra
                                        : nullptr;
  if (!shown) return -1;
  const double reference = ReferenceLightness(*shown, core::CurrentInstrumentModel);
  const int n = std::min(core::AccessMdFile(path, core::kMdCount, 0), kLibraryRecords);
  if (n < 2) return -1;

  // A record that cannot be read is never compared: its place keeps an impossible lightness.
  std::vector<float> lightness(n, 1.0e6f);
  std::vector<core::AngleSpectra> spectra(n);
  std::vector<std::string> names(n);
  // At least 1, so that a geometry count of zero cannot lead to a division by zero.
  const int geometries = std::max(Geometries(), 1);
  for (int r = 0; r < n; ++r) {
    if (core::AccessMdFile(path, core::kMdRead, r) != 0) continue;
    platform::bytes::ByteReader record(core::MeasureDataSetRecordBuffer);
    names[r] = record.Text(kLibraryName, 64);
    float sum = 0.0f;
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) spectra[r][g][b] = record.F32(kLibrarySpectra + (g * 31 + b) * 4);
    for (int g = 0; g < Geometries(); ++g) sum += static_cast<float>(Lightness(spectra[r][g].data()));
    lightness[r] = sum / static_cast<float>(geometries);
  }
  const int chosen = NearestLightness(lightness, reference);
  if (chosen < 0) return -1;
  s.MeasuredSubstrate = spectra[chosen];
  std::memset(s.SubstrateName, 0, sizeof s.SubstrateName);
  std::strncpy(s.SubstrateName, names[chosen].c_str(), sizeof s.SubstrateName - 1);
  return chosen;
}

}  // namespace gui::simulation::thickness
