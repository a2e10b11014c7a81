/*
 * Rates how far a sample lies from the current job's target, by colour or by texture. Each of the
 * two Grade functions fills a ten-place difference list, and Rate then turns places 0, 2 and 4 of
 * it into a grade or a percent for the job's coat type. The code reads the work, output, history
 * and prediction tables and changes none of them.
 */
#include "engine/recipe/match_grades.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/delta_e.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

// The first, third and fifth geometries.
constexpr int kPlace1 = 0, kPlace3 = 2, kPlace5 = 4;

// A difference equal to a limit falls into the worse grade: with limits 2.0 and 5.0, 2.0 gives 1
// and 5.0 gives 2.
int PlaceGrade(double d, double limit0, double limit1) {
  if (d < limit0) return 0;
  if (d < limit1) return 1;
  return 2;
}

int Rate(int mode, const double (&d)[10]) {
  if (mode == kMatchGrade) return MatchGrade(d, CurrentJob().CoatType);
  // The clamp comes before the cut to a whole number, so 42.5 gives 60 and 87.9 gives 87.
  const double p = std::clamp(MatchPercent(d, CurrentJob().CoatType), 60.0, 100.0);
  return static_cast<int>(std::trunc(p));
}

int Worst(int mode) { return mode == kMatchGrade ? 2 : 60; }

// Points into the table row itself, or is null for an index outside the table, which the caller
// must test before use.
const core::AngleSpectra* SampleSpectra(int source, int index) {
  if (source == kMatchSourceOutput)
    return index >= 0 && index < core::kOutputCount ? &core::OutputTable[index].PredictedSpectra : nullptr;
  if (source == kMatchSourceHistory)
    return index >= 0 && index < core::kHistorySteps ? &core::HistoryTable[index].TrialSpectra : nullptr;
  return index >= 0 && index < core::kPredictionScratchEntries ? &core::PredictionScratch[index] : nullptr;
}

// Falls in a straight line from 100 at no difference to 0 at the limit: 2.5 against a limit of 5
// gives 50.
double Term(double d, double limit) { return d > limit ? 0.0 : 100.0 * (1.0 - d / limit); }

}  // namespace

int GradeColourMatch(int mode, int source, int index) {
  const core::AngleSpectra* sample = SampleSpectra(source, index);
  if (sample == nullptr) return Worst(mode);
  const core::AngleSpectra& target = CurrentJob().TargetSpectra;
  // Rate reads places 0, 2 and 4 whatever the geometry count is, so every place needs a value from
  // the start.
  double d[10] = {};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    const auto k = static_cast<std::size_t>(g);
    const core::ColourTriple standard = core::SpectrumToLab(target[k]);
    const core::ColourTriple lab = core::SpectrumToLab((*sample)[k]);
    core::ColourTriple weights;
    d[g] = core::JobColourDifference(lab, standard, weights, 0);
  }
  return Rate(mode, d);
}

int GradeTextureMatch(int mode, int source, int index) {
  double d[10] = {};
  const float* sample = nullptr;
  if (source == kMatchSourceOutput || source == kMatchSourceHistory) {
    const int size = source == kMatchSourceOutput ? core::kOutputCount : core::kHistorySteps;
    if (index < 0 || index >= size) return Worst(mode);
    sample =
        source == kMatchSourceOutput ? core::OutputTable[index].TextureValues : core::HistoryTable[index].TextureValues;
  }
  if (sample != nullptr) {
    const float* t = CurrentJob().TextureValues;
    const float* s = sample;
    // Si and Sa belong to one angle, while the G value is shared by both angles.
    auto triple = [](const float* v, int si, int sa) { return core::TextureTriple{v[si], v[sa], v[core::kTextureG]}; };
    d[kPlace1] = core::TextureDifference(triple(t, core::kTextureSi15, core::kTextureSa15),
                                         triple(s, core::kTextureSi15, core::kTextureSa15), 0);
    d[kPlace3] = core::TextureDifference(triple(t, core::kTextureSi45, core::kTextureSa45),
                                         triple(s, core::kTextureSi45, core::kTextureSa45), 1);
  }
  return Rate(mode, d);
}

int MatchGrade(const double (&d)[10], int coat_type) {
  if (core::IsSolid(coat_type)) {
    // Differences of 0.3, 0.6 and 1.2 have the mean 0.7, which gives grade 1.
    const double m = (d[kPlace1] + d[kPlace3] + d[kPlace5]) / 3.0;
    return m < 0.6 ? 0 : (m < 1.5 ? 1 : 2);
  }
  // One poor place decides the grade: 1.0, 2.0 and 0.5 grade as 0, 1 and 0, so the result is 1.
  return std::max(
      {PlaceGrade(d[kPlace1], 2.0, 5.0), PlaceGrade(d[kPlace3], 1.0, 3.0), PlaceGrade(d[kPlace5], 1.0, 3.0)});
}

double MatchPercent(const double (&d)[10], int coat_type) {
  if (core::IsSolid(coat_type)) return (Term(d[kPlace3], 5.0) + Term(d[kPlace5], 5.0)) / 2.0;
  // Differences of 5, 2 and 1 give 75, 80 and 90, a percent of about 81.7.
  return (Term(d[kPlace1], 20.0) + Term(d[kPlace3], 10.0) + Term(d[kPlace5], 10.0)) / 3.0;
}

// The goal never falls as p rises: 70 gives 86 (86.2 cut), 84 gives 87, 85 gives 88 and 99 gives
// 99.
int ScaleMatchPercent(int p) {
  if (p < 60) return 85;
  if (p <= 84) return static_cast<int>(std::trunc(85.0 + 0.12 * (p - 60)));
  if (p <= 99) return static_cast<int>(std::trunc(88.0 + 0.8 * (p - 85)));
  return 100;
}

}  // namespace engine
