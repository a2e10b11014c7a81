#include "engine/recipe/correction_risk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"

namespace engine {

const double RiskScaleSeries[kRiskScaleSteps] = {0.5, 1, 1.5, 2, 3, 4, 5, 8, 10, 12, 15, 20, 30, 40, 50};

double RiskScaleFor(double m) {
  for (double s : RiskScaleSeries)
    if (s > m) return s;
  return 50.0;
}

RiskRgb RiskLevelColour(double level) {
  auto byte = [](double x) { return static_cast<std::uint8_t>(15 * static_cast<int>(x)); };
  if (level < 10) return {0, 0, byte(level < 0 ? 0 : level)};
  if (level < 20) return {0, byte(level - 10), 150};
  if (level < 30) return {0, 150, byte(30 - level)};
  if (level < 40) return {byte(level - 30), 150, 0};
  if (level < 50) return {150, byte(50 - level), 0};
  if (level < 60) return {150, 0, byte(level - 50)};
  if (level < 70) return {150, byte(level - 60), 150};
  return {150, 150, 150};
}

double OverweightRisk(double amount, double step) { return amount == 0.0 ? 10.0 : (amount + step) / amount - 1.0; }

namespace {

struct RiskPoint {
  double d[10][3];
  double risk;
};

// The two coordinates of plane p: Da*-Db*, DL*-Da*, DL*-Db*.
constexpr int kPlaneAxes[3][2] = {{1, 2}, {0, 1}, {0, 2}};

void Predict(const core::GroupedFormula& f, core::AngleSpectra& out) {
  out = {};  // what the prediction does not write reads as zero
  SimulateFormulaReflectance(GroupsOf(f), out, core::WorkTable[core::CurrentWork].SubstrateSpectra);
}

}  // namespace

void ComputeRisk() {
  std::memset(core::RiskMaps, 0, sizeof core::RiskMaps);
  std::memset(core::RiskDifferences, 0, sizeof core::RiskDifferences);
  core::RiskTrialShown = false;
  core::RiskScale = 0.5;
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[work];
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int t = core::CurrentHistoryStep;
  core::RiskTrialShown = t >= 1 && t <= core::kHistorySteps - 1;

  core::ColourTriple target[10] = {};
  for (int g = 0; g < n; ++g) target[g] = core::SpectrumToLab(w.TargetSpectra[g]);

  const core::GroupedFormula& formula = core::RiskFormula;
  static core::AngleSpectra predicted;
  Predict(formula, predicted);
  double m = 0.0;
  for (int g = 0; g < n; ++g) {
    const core::ColourTriple p = core::SpectrumToLab(predicted[g]);
    for (int c = 0; c < 3; ++c) {
      core::RiskDifferences[0][g][c] = p[c] - target[g][c];
      m = std::max(m, std::fabs(core::RiskDifferences[0][g][c]));
    }
    if (!core::RiskTrialShown) continue;
    const core::ColourTriple trial = core::SpectrumToLab(core::HistoryTable[t - 1].TrialSpectra[g]);
    for (int c = 0; c < 3; ++c) {
      core::RiskDifferences[1][g][c] = trial[c] - target[g][c];
      m = std::max(m, std::fabs(core::RiskDifferences[1][g][c]));
    }
  }
  core::RiskScale = RiskScaleFor(m);

  double total = 0.0;
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (formula.Ids[s] != -1) total += formula.Amounts[s];
  const double step = 0.005 * total;

  std::vector<RiskPoint> points;
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    if (formula.Ids[s] == -1) continue;
    core::GroupedFormula deviated = formula;
    for (int k = 0; k < core::kGroupedSlots; ++k)
      if (deviated.Ids[k] == -1) deviated.Amounts[k] = 0.0;
    const double a = formula.Amounts[s];
    const double under = a - step;
    const double amounts[2] = {a + step, under <= 0.0 ? 0.0 : under};
    const double risks[2] = {OverweightRisk(a, step), 0.005};
    for (int side = 0; side < 2; ++side) {
      deviated.Amounts[s] = amounts[side];
      Predict(deviated, predicted);
      RiskPoint p{};
      p.risk = risks[side];
      for (int g = 0; g < n; ++g) {
        const core::ColourTriple lab = core::SpectrumToLab(predicted[g]);
        for (int c = 0; c < 3; ++c) p.d[g][c] = lab[c] - target[g][c];
      }
      points.push_back(p);
    }
  }
  if (points.empty()) return;

  const double s = core::RiskScale;
  for (int g = 0; g < n; ++g)
    for (int plane = 0; plane < 3; ++plane) {
      const int hx = kPlaneAxes[plane][0], vy = kPlaneAxes[plane][1];
      for (int i = 0; i < core::kRiskNodes; ++i)
        for (int j = 0; j < core::kRiskNodes; ++j) {
          const double x = (i - 25) * s / 25.0, y = (j - 25) * s / 25.0;
          float node = 0.0f;
          double weights = 0.0;
          for (const RiskPoint& p : points) {
            const double d = std::hypot(x - p.d[g][hx], y - p.d[g][vy]);
            if (d == 0.0) {
              node = static_cast<float>(p.risk);
              weights = 1.0;
              break;
            }
            weights += 1.0 / d;
            node += static_cast<float>(p.risk * (1.0 / d));
          }
          core::RiskMaps[plane][g][i][j] = static_cast<float>(node / weights * 500.0);
        }
    }
}

}  // namespace engine
