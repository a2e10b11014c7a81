/*
 * Turns chosen optical constants into calibration panels and stores them in the global colorant
 * tables. The work runs in two passes, because some panels can only be predicted by the two-coat
 * model after a base-data run has produced its constants. The first pass clears the tables, writes
 * the panels computed directly from Kubelka-Munk films and hiding splits, and runs the base-data
 * calculation; the second predicts the remaining panels and writes them. Geometry and band counts
 * come from the global measuring conditions, so an instrument has to be set before panels are
 * written. The passes share the colorant tables, the conditioned readings and the engine's
 * transmission and flop coefficient tables.
 */
#include "engine/optics/synthetic_colorants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/colour/flop_match_score.h"
#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"

namespace engine::synthetic {

namespace {

// Angles from the specular direction in degrees, ascending; the position in this array is the
// geometry index.
constexpr double kAspecular[5] = {15.0, 25.0, 45.0, 75.0, 110.0};

double Wavelength(int b) { return 400.0 + 10.0 * b; }
// A Gaussian that is 1 at the centre and 1/e, about 0.37, one width away: centre 420 and width 80
// give 0.37 at 500 nm.
double Bell(double lambda, double centre, double width) {
  const double u = (lambda - centre) / width;
  return std::exp(-u * u);
}
// The geometry index of the five-angle curves, the last one repeated beyond them.
int Upto4(int g) { return g < 4 ? g : 4; }

// 0 at 400 nm, 1 at 700 nm.
double Ramp(int b) { return b / 30.0; }

template <typename T>
void Zero(T& t) {
  // The parameter is a reference, so an array keeps its extent and sizeof covers the whole table.
  // Handing in a pointer would clear just the pointer.
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

// The clamps here and in Bands keep loops inside the fixed table dimensions whatever the global
// counts hold; a count of zero makes them empty.
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, kMaxGeometries); }
int Bands() { return std::clamp<int>(core::MeasureConditions.BandCount, 0, kMaxBands); }
// Column 2 of the flop-angle table is the 45-degree geometry of the current model. The result is a
// valid table index but may still be at or above Geometries(), so callers compare the two before
// they use it.
int Geometry45() {
  const int model = std::clamp<int>(core::CurrentInstrumentModel, 0, core::kFlopAngleModels - 1);
  return std::clamp(core::FlopAngleIndexTable[model][2], 0, kMaxGeometries - 1);
}

// The internal substrate as the base-data calculation will see it: the geometries before
// the 45-degree one read as that one, and lose the surface of their own geometry.
struct Substrates {
  // The internal spectra lie under a film and enter the layer calculation; the measured ones
  // include the surface and are stored as substrate panels. Geometries and bands beyond the
  // current counts stay 0.
  core::AngleSpectra internal_w{}, internal_b{}, measured_w{}, measured_b{};
};

Substrates MakeSubstrates(const ColorantSet& set) {
  Substrates s;
  const int g45 = Geometry45();
  for (int g = 0; g < Geometries(); ++g) {
    for (int b = 0; b < Bands(); ++b) {
      // With the 45-degree geometry at index 2, geometries 0 and 1 take this branch: both get the
      // surface of geometry 2 and then have that of geometry 0 or 1 removed, so their internal
      // values differ from the set's. Without a 45-degree geometry in range, every geometry takes
      // the other branch.
      if (g < g45 && g45 < Geometries()) {
        s.measured_w[g][b] = SaundersonCorrect(set.white_substrate[b], g45, 1, 1);
        s.measured_b[g][b] = SaundersonCorrect(set.black_substrate[b], g45, 1, 1);
        s.internal_w[g][b] = SaundersonCorrect(s.measured_w[g][b], g, 1, 0);
        s.internal_b[g][b] = SaundersonCorrect(s.measured_b[g][b], g, 1, 0);
      } else {
        s.internal_w[g][b] = set.white_substrate[b];
        s.internal_b[g][b] = set.black_substrate[b];
        s.measured_w[g][b] = SaundersonCorrect(set.white_substrate[b], g, 1, 1);
        s.measured_b[g][b] = SaundersonCorrect(set.black_substrate[b], g, 1, 1);
      }
    }
  }
  return s;
}

// The readings of a Kubelka-Munk film over both substrates. Solid films read at the
// near-specular geometries as at the 45-degree one (no gloss excess).
template <typename Constants>
void FilmPanels(const Substrates& s, Constants constants, bool solid, core::AngleSpectra& w, core::AngleSpectra& k) {
  const int g45 = Geometry45();
  const bool copy_45 = solid && g45 < Geometries();
  // For solid films the rows before the 45-degree one are skipped, since the copy below fills
  // them. The callback gets just the band, so scattering and absorption are the same at every
  // geometry and angular differences come from the substrate and the surface.
  for (int g = copy_45 ? g45 : 0; g < Geometries(); ++g) {
    for (int b = 0; b < Bands(); ++b) {
      double sx, kx;
      constants(b, &sx, &kx);
      w[g][b] = SaundersonCorrect(KubelkaMunkLayerReflectance(sx, kx, s.internal_w[g][b]), g, 1, 1);
      k[g][b] = SaundersonCorrect(KubelkaMunkLayerReflectance(sx, kx, s.internal_b[g][b]), g, 1, 1);
    }
  }
  // This has to follow the loop, which is what fills the 45-degree row being copied.
  if (copy_45) {
    for (int g = 0; g < g45; ++g) w[g] = w[g45], k[g] = k[g45];
  }
}

// Returns a pointer into the set's vector, valid while that vector is unchanged. An id that is not
// there, such as -1 for no standard, gives null, and the first of several equal ids wins.
const FlopControlColorant* Find(const ColorantSet& set, int id) {
  for (const FlopControlColorant& f : set.flop_controls)
    if (f.id == id) return &f;
  return nullptr;
}
const AbsorptionColorant* FindAbsorption(const ColorantSet& set, int id) {
  for (const AbsorptionColorant& a : set.absorption)
    if (a.id == id) return &a;
  return nullptr;
}

// The writers that follow skip slots, levels and mixtures the set does not have, so anything not
// cleared here would survive from the previous primary data and mix with the new set.
void ClearPrimaryData() {
  DiscardConditionedReadings();
  Zero(core::StdSubstrateSpectraW), Zero(core::StdSubstrateSpectraB);
  Zero(core::ReferencePanelSpectraW), Zero(core::ReferencePanelSpectraB);
  Zero(core::ClThreeLevel), Zero(core::ClLevelConc), Zero(core::ClLevelSpectraW), Zero(core::ClLevelSpectraB);
  Zero(core::ClEbSpectraW), Zero(core::ClEbSpectraB), Zero(core::ClEbShare1), Zero(core::ClEbShare2);
  Zero(core::ClStepSpectraW), Zero(core::ClStepSpectraB), Zero(core::ClStepShare1), Zero(core::ClStepShare2);
  Zero(core::ClStepConcMax), Zero(core::ClStepConc2Base);
  Zero(core::EffectTables);
  Zero(core::FfLevelSpectraW), Zero(core::FfLevelSpectraB), Zero(core::FfLevelConc);
  Zero(core::FfStepSpectraW), Zero(core::FfStepSpectraB), Zero(core::FfStepConc), Zero(core::FfStepConc2);
  Zero(core::FfStepG), Zero(core::FfLayerRole);
  Zero(core::ContentsRatioTable), Zero(core::ColorantName);
}

// The panels measured directly: substrates, clear layer, absorption levels, series and
// mixtures with the black, effect masstones and flop-control levels.
void WriteDirectPanels(const ColorantSet& set, const Substrates& s) {
  core::StdSubstrateSpectraW = s.measured_w;
  core::StdSubstrateSpectraB = s.measured_b;
  FilmPanels(
      s, [&](int b, double* sx, double* kx) { *sx = set.clear_scatter[b], *kx = set.clear_absorb[b]; }, true,
      core::ReferencePanelSpectraW, core::ReferencePanelSpectraB);

  // Either standard may be missing: without the white the series panels are left out, without the
  // black the black mixtures are.
  const FlopControlColorant* white = Find(set, set.standard_white);
  const AbsorptionColorant* black = FindAbsorption(set, set.standard_black);
  for (const AbsorptionColorant& a : set.absorption) {
    const int c = a.id;
    core::ClThreeLevel[c] = a.three_levels ? 1 : 0;
    for (int l = 0; l < (a.three_levels ? 3 : 2); ++l) {
      core::ClLevelConc[c][l] = a.levels[l];
      // The set's curves hold for 100 percent, so a level of 25 uses a quarter of both scattering
      // and absorption.
      const double x = a.levels[l] / 100.0;
      FilmPanels(
          s, [&](int b, double* sx, double* kx) { *sx = a.scatter[b] * x, *kx = a.absorb[b] * x; }, true,
          core::ClLevelSpectraW[c][l], core::ClLevelSpectraB[c][l]);
    }
    // Level 0 normally has share 0, the pure white, so the first share that can show whether a
    // series exists is that of level 1.
    if (white && a.series_shares[1] != 0.0) {
      double top = 0.0;
      for (int l = 0; l < 7; ++l) {
        const double share = a.series_shares[l];
        // After level 0 a zero share ends the series, and later levels stay cleared even if they
        // hold a share.
        if (l > 0 && share == 0.0) break;
        const double rest = 100.0 - share;
        core::ClStepShare1[c][l] = share;
        core::ClStepShare2[c][l] = rest;
        // The maximum is gathered over the levels written, so the shares need not ascend.
        top = std::max(top, share);
        FilmPanels(
            s,
            [&](int b, double* sx, double* kx) {
              *sx = (share * a.scatter[b] + rest * white->scatter[b]) / 100.0;
              *kx = (share * a.absorb[b] + rest * white->absorb[b]) / 100.0;
            },
            true, core::ClStepSpectraW[c][l], core::ClStepSpectraB[c][l]);
      }
      core::ClStepConcMax[c] = top;
      // The white's part at level 0, which is 100 when the colorant's share there is 0.
      core::ClStepConc2Base[c] = core::ClStepShare2[c][0];
    }
    // Mixture slot 0 is the one with the black; slot 1, with the metallic, is filled by
    // WriteModelPanels. The two amounts are separate percentages that need not add up to 100: 10
    // and 2 give 0.10 of the colorant's curves plus 0.02 of the black's.
    if (black && a.mix_with_black[0] != 0.0 && a.mix_with_black[1] != 0.0) {
      core::ClEbShare1[c][0] = a.mix_with_black[0];
      core::ClEbShare2[c][0] = a.mix_with_black[1];
      FilmPanels(
          s,
          [&](int b, double* sx, double* kx) {
            *sx = (a.mix_with_black[0] * a.scatter[b] + a.mix_with_black[1] * black->scatter[b]) / 100.0;
            *kx = (a.mix_with_black[0] * a.absorb[b] + a.mix_with_black[1] * black->absorb[b]) / 100.0;
          },
          true, core::ClEbSpectraW[c][0], core::ClEbSpectraB[c][0]);
    }
    std::snprintf(core::ColorantName[core::kAbsorption][c], 64, "SYN-A%02d", c + 1);
  }

  for (const EffectColorant& e : set.effects) {
    core::EffectColorantTables& t = core::EffectTables[e.category == core::kMetallic ? 0 : 1];
    const int c = e.id;
    for (int l = 0; l < 3; ++l) {
      t.LevelConc[c][l] = t.StepConc[c][l] = e.levels[l];
      for (int g = 0; g < Geometries(); ++g) {
        for (int b = 0; b < Bands(); ++b) {
          // The hidden fraction of the substrate. A density of 12 at level 5 gives 1 - 10^(-0.6),
          // about 0.75, so three quarters of the reading come from the film and one quarter from
          // the substrate; level 0 would leave the bare substrate.
          const double f = 1.0 - std::pow(10.0, -e.density[b] * e.levels[l] / 100.0);
          const double film = f * e.film[g][b];
          t.LevelSpectraW[c][l][g][b] = SaundersonCorrect(film + (1.0 - f) * s.internal_w[g][b], g, 1, 1);
          t.LevelSpectraB[c][l][g][b] = SaundersonCorrect(film + (1.0 - f) * s.internal_b[g][b], g, 1, 1);
        }
      }
      // With no second panel set of its own a colorant's record carries its main panels.
      t.StepSpectraW[c][l] = t.LevelSpectraW[c][l];
      t.StepSpectraB[c][l] = t.LevelSpectraB[c][l];
    }
    // The amounts are interleaved by panel: entry 2p is the colorant and 2p+1 the standard black,
    // so amounts of 3 and 0.5, then 6 and 0.5, are stored as 3, 0.5, 6, 0.5. The matching spectra
    // follow in WriteModelPanels.
    for (int p = 0; p < 2; ++p) {
      t.EbConc[c][2 * p] = e.transmission_amounts[p][0];
      t.EbConc[c][2 * p + 1] = e.transmission_amounts[p][1];
    }
    std::snprintf(core::ColorantName[e.category][c], 64, e.category == core::kMetallic ? "SYN-M%02d" : "SYN-P%02d",
                  c + 1);
  }

  for (const FlopControlColorant& f : set.flop_controls) {
    const int c = f.id;
    core::FfLayerRole[c] = static_cast<std::int16_t>(f.kind);
    // These films are passed as not solid, the white included, so each near-specular geometry is
    // computed for itself and not copied from the 45-degree one.
    for (int l = 0; l < 3; ++l) {
      core::FfLevelConc[c][l] = f.levels[l];
      const double x = f.levels[l] / 100.0;
      FilmPanels(
          s, [&](int b, double* sx, double* kx) { *sx = f.scatter[b] * x, *kx = f.absorb[b] * x; }, false,
          core::FfLevelSpectraW[c][l], core::FfLevelSpectraB[c][l]);
    }
    // Just the amounts are known at this point. The step spectra remain zero through the base-data
    // run and are filled from the model's predictions afterwards.
    for (int l = 0; l < 7; ++l) {
      core::FfStepConc[c][l] = f.step_concentrations[l];
      core::FfStepConc2[c][l] = f.step_metallic[l];
    }
    std::snprintf(core::ColorantName[core::kFlopControl][c], 64, "SYN-F%02d", c + 1);
  }
}

// A scratch recipe for one model prediction. An id of -1 with amount 0 marks an unused slot, so
// callers set just the slots they need.
struct Formula {
  std::int32_t a_ids[6] = {-1, -1, -1, -1, -1, -1};
  double a_amounts[6] = {};
  std::int32_t m_ids[3] = {-1, -1, -1};
  double m_amounts[3] = {};
  std::int32_t p_ids[3] = {-1, -1, -1};
  double p_amounts[3] = {};
  std::int32_t f_ids[3] = {-1, -1, -1};
  double f_amounts[3] = {};
  void Predict(core::AngleSpectra& result, const core::AngleSpectra& substrate) {
    const GroupedFormula formula{
        {a_ids, a_amounts, 6}, {m_ids, m_amounts, 3}, {p_ids, p_amounts, 3}, {f_ids, f_amounts, 3}};
    SimulateTwoCoatReflectance(formula, result, substrate, 0);
  }
};

// The panels the base-data calculation fits against the two-coat model, predicted by it
// with the chosen transmission factors and flop coefficients in place. The readings in the
// colorant tables are the conditioned ones of the base-data run just made.
struct ModelPanels {
  // Flat lists in the order of the set's vectors, without ids. Effect panel p of effect e is at 2e
  // + p and level l of flop-control colorant f at 7f + l, so level 3 of the third one is at 17;
  // the mixtures have one entry per absorption colorant.
  std::vector<core::AngleSpectra> effect_w, effect_b;  // [effect][panel]
  std::vector<core::AngleSpectra> flop_w, flop_b;      // [flop][level]
  std::vector<core::AngleSpectra> mix_w, mix_b;        // [absorption]
};

// Needs the constants and conditioned readings of a finished base-data run, and overwrites that
// run's transmission factors and flop coefficients with the chosen ones. The results are collected
// rather than stored in the colorant tables, so no prediction is made after a part of these panels
// has been replaced.
ModelPanels PredictModelPanels(const ColorantSet& set) {
  ModelPanels out;
  const int geometries = Geometries(), bands = Bands();
  auto fill = [&](core::AngleSpectra& table, const core::AngleSpectra& value) {
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) table[g][b] = value[g][b];
  };
  // All transmission factors go in before the first prediction, because the later flop-control and
  // metallic mixture panels also depend on the standard metallic's factors.
  for (const EffectColorant& e : set.effects) {
    const bool metallic = e.category == core::kMetallic;
    auto& tables = metallic ? MetallicTransmissionTables : PearlTransmissionTables;
    for (int p = 0; p < 2; ++p) {
      // Both halves of the table receive the same factors, so the chosen values apply whichever
      // half the model reads.
      fill(tables[0][e.id][p], e.transmission[p]);
      fill(tables[1][e.id][p], e.transmission[p]);
    }
  }
  for (const EffectColorant& e : set.effects) {
    for (int p = 0; p < 2; ++p) {
      Formula f;
      // Without a standard black the slot stays at -1 and the panel holds the effect colorant
      // alone.
      if (set.standard_black >= 0) f.a_ids[0] = set.standard_black, f.a_amounts[0] = e.transmission_amounts[p][1];
      if (e.category == core::kMetallic) {
        f.m_ids[0] = e.id, f.m_amounts[0] = e.transmission_amounts[p][0];
      } else {
        f.p_ids[0] = e.id, f.p_amounts[0] = e.transmission_amounts[p][0];
      }
      out.effect_w.emplace_back(), out.effect_b.emplace_back();
      f.Predict(out.effect_w.back(), ConditionedStdSubstrateSpectraW());
      f.Predict(out.effect_b.back(), ConditionedStdSubstrateSpectraB());
    }
  }
  for (const FlopControlColorant& fc : set.flop_controls) {
    // Level 0 is the metallic without flop control, so its table entry is left alone. This has to
    // precede the predictions below, which are meant to carry the chosen coefficients.
    for (int l = 1; l < 7; ++l) fill(FlopFitCoefficientTable[fc.id][l], fc.coefficients[l]);
  }
  for (const FlopControlColorant& fc : set.flop_controls) {
    for (int l = 0; l < 7; ++l) {
      // The entries are added before any level can be skipped, so a skipped level still takes its
      // place as a zero panel and the running index in WriteModelPanels stays aligned.
      out.flop_w.emplace_back(), out.flop_b.emplace_back();
      // Level 0 passes with concentration 0 and predicts the metallic alone. In a set from
      // MakeColorantSet levels 0 to 4 are predicted and 5 and 6 skipped, while the white has no
      // metallic amounts and skips all seven.
      if (l > 0 && fc.step_concentrations[l] == 0.0) continue;
      if (fc.step_metallic[l] == 0.0 || set.standard_metallic < 0) continue;
      Formula f;
      f.m_ids[0] = set.standard_metallic, f.m_amounts[0] = fc.step_metallic[l];
      f.f_ids[0] = fc.id, f.f_amounts[0] = fc.step_concentrations[l];
      f.Predict(out.flop_w.back(), ConditionedStdSubstrateSpectraW());
      f.Predict(out.flop_b.back(), ConditionedStdSubstrateSpectraB());
    }
  }
  for (const AbsorptionColorant& a : set.absorption) {
    // Added ahead of the test for the same reason: a colorant without this mixture, such as the
    // black, must still use up one index.
    out.mix_w.emplace_back(), out.mix_b.emplace_back();
    if (a.mix_with_metallic[0] == 0.0 || a.mix_with_metallic[1] == 0.0 || set.standard_metallic < 0) continue;
    Formula f;
    f.a_ids[0] = a.id, f.a_amounts[0] = a.mix_with_metallic[0];
    f.m_ids[0] = set.standard_metallic, f.m_amounts[0] = a.mix_with_metallic[1];
    f.Predict(out.mix_w.back(), ConditionedStdSubstrateSpectraW());
    f.Predict(out.mix_b.back(), ConditionedStdSubstrateSpectraB());
  }
  return out;
}

// Walks the set in the same nested order as PredictModelPanels. The set must not change between
// the two calls, and a new loop or skip in one needs its counterpart in the other, or panels land
// on the wrong colorants.
void WriteModelPanels(const ColorantSet& set, const ModelPanels& panels) {
  std::size_t i = 0;
  for (const EffectColorant& e : set.effects) {
    core::EffectColorantTables& t = core::EffectTables[e.category == core::kMetallic ? 0 : 1];
    for (int p = 0; p < 2; ++p, ++i) {
      t.EbSpectraW[e.id][p] = panels.effect_w[i];
      t.EbSpectraB[e.id][p] = panels.effect_b[i];
    }
  }
  i = 0;
  for (const FlopControlColorant& fc : set.flop_controls) {
    for (int l = 0; l < 7; ++l, ++i) {
      core::FfStepSpectraW[fc.id][l] = panels.flop_w[i];
      core::FfStepSpectraB[fc.id][l] = panels.flop_b[i];
    }
  }
  i = 0;
  for (const AbsorptionColorant& a : set.absorption) {
    if (a.mix_with_metallic[0] != 0.0 && a.mix_with_metallic[1] != 0.0) {
      core::ClEbShare1[a.id][1] = a.mix_with_metallic[0];
      core::ClEbShare2[a.id][1] = a.mix_with_metallic[1];
      core::ClEbSpectraW[a.id][1] = panels.mix_w[i];
      core::ClEbSpectraB[a.id][1] = panels.mix_b[i];
    }
    // Advances for colorants without a mixture too, since they own a zero entry in the lists.
    ++i;
  }
}

}  // namespace

void SetFiveAngleInstrument() {
  auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 5; ++g) {
    wg.IncidenceTheta[g] = -45.0f;
    wg.IncidencePhi[g] = 0.0f;
    // Light arriving at -45 degrees mirrors to +45, and the aspecular angle is counted back from
    // there: 15, 25, 45, 75 and 110 become detection at 30, 20, 0, -30 and -65.
    wg.DetectionTheta[g] = static_cast<float>(45.0 - kAspecular[g]);
    wg.DetectionPhi[g] = 0.0f;
    core::MeasureConditions.AspecularAngles[g] = static_cast<float>(kAspecular[g]);
  }
  core::CurrentInstrumentModel = 0;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  core::MeasureConditions.InstrumentBandCount = 31;
  core::MeasureConditions.InstrumentBandCount2 = 31;
}

ColorantSet MakeColorantSet(int per_category) {
  // At least one colorant per category guarantees that id 0, used below for all three standards,
  // exists.
  const int n = std::clamp(per_category, 1, core::kColorantSlots);
  ColorantSet set;
  for (int b = 0; b < kMaxBands; ++b) {
    set.white_substrate[b] = 0.86 + 0.02 * Ramp(b);
    set.black_substrate[b] = 0.03;
    set.clear_scatter[b] = 0.002;
    set.clear_absorb[b] = 0.004 + 0.004 * (1.0 - Ramp(b));
  }
  set.standard_black = 0;
  set.standard_metallic = 0;
  set.standard_white = 0;

  // Absorption colorants: the black, then tints whose absorption band moves across the
  // spectrum from colorant to colorant.
  for (int i = 0; i < n; ++i) {
    AbsorptionColorant a;
    a.id = i;
    // The remainder keeps the centres from 420 to below 700 nm: colorant 1 lies at 457, while
    // colorant 8 wraps from 296 to 16 and lies at 436.
    const double centre = 420.0 + std::fmod(i * 37.0, 280.0);
    for (int b = 0; b < kMaxBands; ++b) {
      if (i == 0) {
        a.absorb[b] = 3.0 + 0.2 * Ramp(b);
        a.scatter[b] = 0.3;
      } else {
        a.absorb[b] = 0.15 + 2.5 * Bell(Wavelength(b), centre, 80.0);
        a.scatter[b] = 0.5 + 0.3 * (1.0 - Ramp(b));
      }
    }
    const double levels[3] = {10.0, 25.0, 50.0};
    // The strongly absorbing black is calibrated at a fifth of the tints' levels: 2, 5 and 10
    // percent.
    for (int l = 0; l < 3; ++l) a.levels[l] = i == 0 ? levels[l] / 5.0 : levels[l];
    // Ids 3, 7, 11 and so on have two levels, so a set of four or more covers both cases. Their
    // third value is filled in but not written to the tables.
    a.three_levels = i % 4 != 3;
    const double shares[7] = {0.0, 2.0, 5.0, 10.0, 20.0, 40.0, 60.0};
    for (int l = 0; l < 7; ++l) a.series_shares[l] = shares[l];
    // The black is not mixed with itself, nor with the metallic; its zeros make the writers leave
    // those panels out.
    if (i != 0) {
      a.mix_with_black[0] = 10.0, a.mix_with_black[1] = 2.0;
      a.mix_with_metallic[0] = 5.0, a.mix_with_metallic[1] = 5.0;
    }
    set.absorption.push_back(a);
  }

  // Metallic and pearl colorants: a covered film whose reflectance falls away from the
  // specular direction, and transmission factors that fall with the panel's amount.
  static constexpr double kMetallicFlop[5] = {0.95, 0.70, 0.35, 0.15, 0.08};
  static constexpr double kPearlFlop[5] = {0.60, 0.48, 0.32, 0.20, 0.14};
  // Ids start again at 0 for pearls, so an effect is identified by category and id together. The
  // list holds all metallics first, then all pearls.
  for (int category : {core::kMetallic, core::kPearl}) {
    for (int i = 0; i < n; ++i) {
      EffectColorant e;
      e.category = category;
      e.id = i;
      const bool metallic = category == core::kMetallic;
      const double hue = 430.0 + std::fmod(i * 53.0, 260.0);
      // Runs from 1.00 to 1.08 and repeats every five ids, so neighbouring colorants differ in
      // brightness.
      const double coarse = 1.0 + 0.02 * (i % 5);
      for (int g = 0; g < kMaxGeometries; ++g) {
        const double flop = (metallic ? kMetallicFlop : kPearlFlop)[Upto4(g)];
        for (int b = 0; b < kMaxBands; ++b) {
          const double tint = metallic ? 0.92 + 0.06 * Ramp(b) : 0.55 + 0.45 * Bell(Wavelength(b), hue, 90.0);
          // The cap keeps the film a reflectance below 1: the brightest metallic at 15 degrees and
          // 700 nm would reach 0.95 x 0.98 x 1.08, about 1.005.
          e.film[g][b] = std::min(0.98, flop * tint * coarse);
          e.transmission[0][g][b] = 0.55 + 0.08 * Ramp(b) - 0.02 * Upto4(g);
          e.transmission[1][g][b] = 0.35 + 0.06 * Ramp(b) - 0.015 * Upto4(g);
        }
      }
      for (int b = 0; b < kMaxBands; ++b) e.density[b] = (metallic ? 12.0 : 8.0) * (1.0 + 0.05 * Ramp(b));
      e.levels[0] = 2.0, e.levels[1] = 5.0, e.levels[2] = 10.0;
      e.transmission_amounts[0][0] = 3.0, e.transmission_amounts[0][1] = 0.5;
      e.transmission_amounts[1][0] = 6.0, e.transmission_amounts[1][1] = 0.5;
      set.effects.push_back(e);
    }
  }

  // Flop-control colorants: the solid white, then flop controls that darken the flat
  // geometries of a metallic more the more of them there is.
  for (int i = 0; i < n; ++i) {
    FlopControlColorant f;
    f.id = i;
    f.kind = i == 0 ? 4 : 1;
    for (int b = 0; b < kMaxBands; ++b) {
      if (i == 0) {
        f.scatter[b] = 12.0 - 3.0 * Ramp(b);
        f.absorb[b] = 0.02 + 0.06 * Bell(Wavelength(b), 400.0, 30.0);
      } else {
        f.scatter[b] = 0.8 + 0.1 * (i % 3);
        f.absorb[b] = 0.05;
      }
    }
    f.levels[0] = 10.0, f.levels[1] = 25.0, f.levels[2] = 50.0;
    if (i != 0) {
      // The zeros at the end leave levels 5 and 6 without panels; the metallic amount is 0 there
      // as well.
      const double steps[7] = {0.0, 0.5, 1.0, 2.0, 4.0, 0.0, 0.0};
      for (int l = 0; l < 7; ++l) {
        f.step_concentrations[l] = steps[l];
        f.step_metallic[l] = l <= 4 ? 5.0 : 0.0;
        // The coefficient grows with the level and changes sign over the angles: at 400 nm level 4
        // gets -0.16 at geometry 0, 0 at geometry 1 and 0.48 at geometry 4. Geometries past the
        // fifth repeat its value, and level 0 has no effect.
        for (int g = 0; g < kMaxGeometries; ++g)
          for (int b = 0; b < kMaxBands; ++b)
            f.coefficients[l][g][b] = l == 0 ? 0.0 : 0.04 * l * (Upto4(g) - 1.0) * (1.0 + 0.2 * Ramp(b));
      }
    }
    set.flop_controls.push_back(f);
  }
  return set;
}

void WritePrimaryData(const ColorantSet& set) {
  // The panels are the model's own predictions: a reference correction left switched on by
  // the last job would bend them towards that job's references.
  const std::int32_t correction = core::ReferenceCorrectionSwitch.exchange(0, std::memory_order_relaxed);
  // Clearing comes first, as it also discards the conditioned readings of the old data; the
  // standards' indices must then be in place before the base-data run.
  ClearPrimaryData();
  core::StdBlackIndex = set.standard_black;
  core::StdMetallicIndex = set.standard_metallic;
  core::StdTiO2Index = set.standard_white;
  core::ClReferenceIndex = -1;
  core::BinderClearIndex = -1;
  // Every category reports all its slots in use, whatever the size of the set; slots the set does
  // not fill hold zeros.
  for (std::int32_t& count : core::ColorantCount) count = core::kColorantSlots;
  for (auto& category : core::AmountFactorTables)
    for (float& factor : category) factor = 1.0f;

  const Substrates substrates = MakeSubstrates(set);
  WriteDirectPanels(set, substrates);
  // This run sees just the direct panels. It supplies the constants and conditioned readings that
  // PredictModelPanels needs, so it cannot move after that call.
  CalculateBaseData();
  const ModelPanels model = PredictModelPanels(set);
  WriteModelPanels(set, model);
  // The base data just calculated do not include the model panels, so they are marked as not
  // ready. The release order makes the table writes above visible to a thread that reads this 0
  // with acquire.
  core::BaseDataReady.store(0, std::memory_order_release);
  // The conditioned readings were made before the model panels existed and would be stale for the
  // next run.
  DiscardConditionedReadings();
  core::ReferenceCorrectionSwitch.store(correction, std::memory_order_relaxed);
}

}  // namespace engine::synthetic
