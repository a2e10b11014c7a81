// The conditioning of the calibration readings before the constants are computed: the
// near-specular excess of solid panels moved into excess tables, smoothing, readings over
// white kept above those over black, the masstones' black-to-white ratio capped, the
// flop-control panels made to fall over the geometries, and the substrates' surface removed.

#include <algorithm>
#include <cstring>

#include "core/colour/flop_match_score.h"
#include "core/data/settings_block.h"
#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"

namespace engine::detail {

namespace {

bool Exists(const core::AngleSpectra& over_white) { return over_white[0][0] != 0.0; }

// Signed illumination elevation and aspecular angle of geometry g in float arithmetic, as
// the geometry is stored. An azimuth other than 0 and 180 places the geometry out of the
// plane of incidence, where neither is defined: it never matches.
bool InPlaneAngles(int g, float* elevation, float* aspecular) {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  float e;
  if (wg.IncidencePhi[g] == 0.0f) {
    e = wg.IncidenceTheta[g];
  } else if (wg.IncidencePhi[g] == 180.0f) {
    e = -wg.IncidenceTheta[g];
  } else {
    return false;
  }
  if (wg.DetectionPhi[g] == 0.0f) {
    *aspecular = -e - wg.DetectionTheta[g];
  } else if (wg.DetectionPhi[g] == 180.0f) {
    *aspecular = wg.DetectionTheta[g] - e;
  } else {
    return false;
  }
  *elevation = e;
  return true;
}

// The geometry at signed illumination -45 and aspecular 45; the last match wins.
int FindReferenceGeometry(int geometries) {
  int r = -1;
  for (int g = 0; g < geometries; ++g) {
    float e, a;
    if (InPlaneAngles(g, &e, &a) && e == -45.0f && a == 45.0f) r = g;
  }
  return r;
}

void SmoothTwice(core::Spectrum31& s, int rule) {
  core::SmoothSpectrum(s, rule);
  core::SmoothSpectrum(s, rule);
}

// Readings of geometries before g45 minus the g45 reading (floored at 0 when asked) go to
// the excess table; then those geometries take the g45 readings.
void MoveAngleExcess(core::AngleSpectra& panel, core::AngleSpectra& excess, bool floor, const BaseDataRun& run) {
  if (!run.g45_measured) return;
  for (int g = 0; g < run.g45; ++g) {
    for (int b = 0; b < run.bands; ++b) {
      double d = panel[g][b] - panel[run.g45][b];
      if (floor && d < 0.0) d = 0.0;
      excess[g][b] = d;
      panel[g][b] = panel[run.g45][b];
    }
  }
}

void CopyFrom45(core::AngleSpectra& panel, const BaseDataRun& run) {
  if (!run.g45_measured) return;
  for (int g = 0; g < run.g45; ++g)
    for (int b = 0; b < run.bands; ++b) panel[g][b] = panel[run.g45][b];
}

void ConditionAbsorptionLevels(int c, const BaseDataRun& run) {
  auto& w = core::ClLevelSpectraW[c];
  auto& k = core::ClLevelSpectraB[c];
  const bool level1 = core::ClLevelConc[c][1] != 0.0 && Exists(w[1]);
  const bool level2 = core::ClThreeLevel[c] == 1;
  for (int g = 0; g < run.geometries; ++g) {
    if (c == core::StdBlackIndex) {
      for (int l = 0; l < (level1 ? 2 : 1); ++l) {
        for (int pass = 0; pass < 2; ++pass) {
          core::SmoothSpectrum(w[l][g], 0);
          core::SmoothSpectrum(k[l][g], 1);
        }
      }
    }
    auto crossings = [&](int l) {
      for (int pass = 0; pass < 2; ++pass) {
        core::SmoothSpectrumCrossings(w[l][g], 0.01);
        core::SmoothSpectrumCrossings(k[l][g], 0.01);
      }
    };
    crossings(0);
    if (level1) crossings(1);
    if (level2) crossings(2);
    for (int l = 0; l < 3; ++l) {
      if (!Exists(w[l])) continue;
      for (int b = 0; b < run.bands; ++b) FloorWhiteOnBlack(w[l][g][b], k[l][g][b]);
    }
  }
  for (int l = 0; l < 3; ++l) {
    CopyFrom45(w[l], run);
    CopyFrom45(k[l], run);
  }
}

void ConditionAbsorptionSeries(int c, const BaseDataRun& run) {
  auto& w = core::ClStepSpectraW[c];
  auto& k = core::ClStepSpectraB[c];
  auto& mw = core::ClEbSpectraW[c][0];
  auto& mb = core::ClEbSpectraB[c][0];
  for (int g = 0; g < run.geometries; ++g) {
    for (int l = 0; l < 7; ++l) {
      core::SmoothSpectrum(w[l][g], 1);
      core::SmoothSpectrum(k[l][g], 1);
    }
    core::SmoothSpectrum(mw[g], 1);
    core::SmoothSpectrum(mb[g], 1);
    for (int l = 0; l < 7; ++l) {
      if (!Exists(w[l])) continue;
      for (int b = 0; b < run.bands; ++b) FloorWhiteOnBlack(w[l][g][b], k[l][g][b]);
    }
    if (Exists(mw)) {
      for (int b = 0; b < run.bands; ++b) FloorWhiteOnBlack(mw[g][b], mb[g][b]);
    }
  }
  for (int l = 0; l < 7; ++l) {
    MoveAngleExcess(w[l], SeriesAngleExcessTables[0][c][l], false, run);
    MoveAngleExcess(k[l], SeriesAngleExcessTables[1][c][l], false, run);
  }
  MoveAngleExcess(mw, MixPanelAngleExcessTables[0][c][0], false, run);
  MoveAngleExcess(mb, MixPanelAngleExcessTables[1][c][0], false, run);
}

void ConditionEffectColorant(core::EffectColorantTables& t, int c, const BaseDataRun& run) {
  auto& w = t.LevelSpectraW[c];
  auto& k = t.LevelSpectraB[c];
  for (int g = 0; g < run.geometries; ++g) {
    if (g == 0) {
      // The largest black-to-white ratio of the first masstone becomes 0.98 at most.
      double m = 0.0;
      bool above = false;
      for (int b = 0; b < run.bands; ++b) {
        // A band without a reading over white has no ratio: taken in, its infinite ratio would
        // divide the whole spectrum to 0.
        if (w[0][0][b] == 0.0) continue;
        const double ratio = k[0][0][b] / w[0][0][b];
        if (ratio > 0.98) {
          m = above ? std::max(m, ratio) : ratio;
          above = true;
        }
      }
      if (above) {
        const double divisor = m / 0.98;
        for (int b = 0; b < run.bands; ++b) k[0][0][b] /= divisor;
      }
    }
    for (int b = 0; b < run.bands; ++b) {
      for (int l = 0; l < 3; ++l) {
        if (Exists(w[l])) FloorWhiteOnBlack(w[l][g][b], k[l][g][b]);
      }
      for (int m = 0; m < 2; ++m) {
        if (Exists(t.EbSpectraW[c][m])) FloorWhiteOnBlack(t.EbSpectraW[c][m][g][b], t.EbSpectraB[c][m][g][b]);
      }
    }
  }
}

void ConditionFlopControlSteps(int c, const BaseDataRun& run) {
  for (int l = 0; l < 7; ++l) {
    auto& w = core::FfStepSpectraW[c][l];
    auto& k = core::FfStepSpectraB[c][l];
    if (!Exists(w)) continue;
    for (int g = 0; g < run.geometries; ++g) {
      for (int pass = 0; pass < 2; ++pass) {
        core::SmoothSpectrum(w[g], 2);
        core::SmoothSpectrum(k[g], 2);
      }
      // Here the reading over black is lowered; the one over white stays as measured.
      for (int b = 0; b < run.bands; ++b) {
        if (k[g][b] > w[g][b]) k[g][b] = w[g][b] - 0.0001;
      }
    }
  }
}

void ConditionFlopControlLevels(int c, const BaseDataRun& run) {
  auto& w = core::FfLevelSpectraW[c];
  auto& k = core::FfLevelSpectraB[c];
  for (int g = 0; g < run.geometries; ++g) {
    for (int l = 0; l < 3; ++l) {
      for (int pass = 0; pass < 2; ++pass) {
        core::SmoothSpectrum(w[l][g], 2);
        core::SmoothSpectrum(k[l][g], 2);
      }
    }
    for (int l = 0; l < 3; ++l) {
      if (!Exists(w[l])) continue;
      for (int b = 0; b < run.bands; ++b) FloorWhiteOnBlack(w[l][g][b], k[l][g][b]);
    }
  }
  // A monotone envelope from the last geometry down; level 2 takes its bound from level 1.
  for (int g = run.geometries - 1; g >= 1; --g) {
    for (int b = 0; b < run.bands; ++b) {
      for (int l = 0; l < 2; ++l) {
        w[l][g - 1][b] = std::max(w[l][g - 1][b], w[l][g][b]);
        k[l][g - 1][b] = std::max(k[l][g - 1][b], k[l][g][b]);
      }
      w[2][g - 1][b] = std::max(w[2][g - 1][b], w[1][g][b]);
      k[2][g - 1][b] = std::max(k[2][g - 1][b], k[1][g][b]);
    }
  }
}

}  // namespace

void PrepareBaseDataRun(BaseDataRun& run) {
  run.geometries = OpticsGeometryCount();
  run.bands = OpticsBandCount();
  const int model = std::clamp<int>(core::CurrentInstrumentModel, 0, core::kFlopAngleModels - 1);
  run.g45 = std::clamp(core::FlopAngleIndexTable[model][2], 0, kMaxGeometries - 1);
  // An instrument without a measured 45-degree geometry has nothing to copy from: the steps
  // that give the earlier geometries the 45-degree readings are left out.
  run.g45_measured = run.g45 < run.geometries;
  run.reference_geometry = -1;
  run.stopped = false;
}

void ConditionPrimaryData(BaseDataRun& run) {
  run.reference_geometry = FindReferenceGeometry(run.geometries);
  // Only the geometries before the 45-degree one have an excess. The tables start empty, so
  // neither an earlier load's colorants nor the readings that the second solid pass leaves
  // in them can reach the solid model through the other entries.
  std::memset(static_cast<void*>(&SubstrateAngleExcessTables), 0, sizeof SubstrateAngleExcessTables);
  std::memset(static_cast<void*>(&ClearPanelAngleExcessTables), 0, sizeof ClearPanelAngleExcessTables);
  std::memset(static_cast<void*>(&SeriesAngleExcessTables), 0, sizeof SeriesAngleExcessTables);
  std::memset(static_cast<void*>(&MixPanelAngleExcessTables), 0, sizeof MixPanelAngleExcessTables);
  auto& gw = core::StdSubstrateSpectraW;
  auto& gb = core::StdSubstrateSpectraB;
  auto& pw = core::ReferencePanelSpectraW;
  auto& pb = core::ReferencePanelSpectraB;

  MoveAngleExcess(gw, SubstrateAngleExcessTables[0], true, run);
  MoveAngleExcess(gb, SubstrateAngleExcessTables[1], true, run);
  for (int g = 0; g < run.geometries; ++g) {
    SmoothTwice(gw[g], 2);
    SmoothTwice(gb[g], 1);
    SmoothTwice(pw[g], 2);
    SmoothTwice(pb[g], 1);
  }
  MoveAngleExcess(pw, ClearPanelAngleExcessTables[0], true, run);
  MoveAngleExcess(pb, ClearPanelAngleExcessTables[1], true, run);

  // Every colorant's panels are conditioned on their own.
  ForEachColorant(run, SlotCount(core::kAbsorption), [&](int c) {
    if (Exists(core::ClLevelSpectraW[c][0])) ConditionAbsorptionLevels(c, run);
    if (Exists(core::ClStepSpectraW[c][0]) || Exists(core::ClStepSpectraW[c][1])) ConditionAbsorptionSeries(c, run);
  });
  if (run.Stop()) return;
  for (int category : {0, 1}) {
    ForEachColorant(run, SlotCount(category == 0 ? core::kMetallic : core::kPearl), [&](int c) {
      if (Exists(core::EffectTables[category].LevelSpectraW[c][0]))
        ConditionEffectColorant(core::EffectTables[category], c, run);
    });
  }
  ForEachColorant(run, SlotCount(core::kFlopControl), [&](int c) {
    ConditionFlopControlSteps(c, run);
    ConditionFlopControlLevels(c, run);
  });
  if (run.Stop()) return;

  for (int g = 0; g < run.geometries; ++g) {
    for (int b = 0; b < run.bands; ++b) {
      gw[g][b] = SaundersonCorrect(gw[g][b], g, 1, 0);
      gb[g][b] = SaundersonCorrect(gb[g][b], g, 1, 0);
    }
  }
}

}  // namespace engine::detail
