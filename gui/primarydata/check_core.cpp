/*
 * Turns presses and scroll codes from the check window into changes of shared state words in core,
 * and derives from those words the painter, the lamp states and the scale figures.
 * OpenPrimaryCheck has to run first, since the step functions move on from whatever the words
 * hold. Steps that would pass a bound report false or nothing and change nothing, which lets the
 * caller skip a repaint. CheckScaleButton is the exception: it stores an unbounded step that
 * CheckFullScale limits later.
 */
#include "gui/primarydata/check_core.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "platform/ui/styles.h"

namespace gui::primarydata {

namespace ui = platform::ui;

bool IsCheckedEffectColorant(int kind, int n) {
  return (kind == core::kMetallic || kind == core::kPearl) && n >= 0 && n < core::kColorantSlots;
}

namespace {

// The graph number of each "Graph n" button, n = 1..15.
constexpr int kGraphOfButton[kCheckGraphCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12, 14};

bool EffectKind(int kind) { return kind == core::kMetallic || kind == core::kPearl; }

// The position a scroll code asks for; `line`/`page` the steps, `last` the bar's end.
int BarTarget(int code, int thumb, int current, int line, int page, int last) {
  // The result may lie outside the bar's range, for example -1 from a line step left at 0, so the
  // caller must limit it.
  switch (code) {
    case ui::SB_LINELEFT:
      return current - line;
    case ui::SB_LINERIGHT:
      return current + line;
    case ui::SB_PAGELEFT:
      return current - page;
    case ui::SB_PAGERIGHT:
      return current + page;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      return thumb;
    case ui::SB_LEFT:
      return 0;
    case ui::SB_RIGHT:
      return last;
    default:
      return current;
  }
}

}  // namespace

CheckPainter CheckPainterFor(int kind, int graph_number) {
  if (kind < core::kAbsorption || kind > core::kFlopControl) return CheckPainter::kNothing;
  switch (graph_number) {
    case 0:
    case 1:
      return CheckPainter::kMeasuredData;
    case 2:
    case 3:
      return CheckPainter::kSimulatedReflectance;
    case 4:
    case 5:
      return CheckPainter::kOpticalConstants;
    case 6:
      return CheckPainter::kCurvesByGeometry3d;
    case 7:
    case 8:
      return CheckPainter::kEffectReflectance;
    case 9:
      if (kind == core::kAbsorption) return CheckPainter::kMeasuredData;
      return EffectKind(kind) ? CheckPainter::kParticleImages : CheckPainter::kNothing;
    case 10:
      if (kind == core::kAbsorption) return CheckPainter::kSimulatedReflectance;
      return EffectKind(kind) ? CheckPainter::kParticleImages : CheckPainter::kNothing;
    case 11:
    case 14:
      return CheckPainter::kCalibrationPanels;
    case 12:
      return CheckPainter::kOpticalQuantities;
    case 13:
      return EffectKind(kind) ? CheckPainter::kImageBandSurfaces3d : CheckPainter::kNothing;
    default:
      return CheckPainter::kNothing;
  }
}

CheckOpening OpenPrimaryCheck() {
  core::CheckScaleStep = 0;
  core::CheckGraphNumber = 0;
  core::CheckBPMode = 0;
  core::CheckPartnerNumber = 0;
  core::CheckRatioStep = 0;
  core::CheckAngleIndex = 0;
  core::CheckImageIndex = 0;
  CheckOpening o;
  o.angle_last = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  const int type = core::MeasureConditions.MeasureType;
  // Types 6 and 8 are tested first because 6 also lies within 3..7: type 6 gives 2, types 3, 4, 5
  // and 7 give 1, the others 0.
  o.image_last = (type == 6 || type == 8) ? 2 : (type >= 3 && type <= 7) ? 1 : 0;
  static constexpr const char* kCaptions[4] = {"ABSORPTION", "METALLIC", "PEARLESCENT", "FLOP CONTROLER"};
  static constexpr int kPartnerRows[4] = {0, 2, 2, 0};
  const int kind = core::CheckKind;
  if (kind >= 0 && kind < 4) {
    o.caption = kCaptions[kind];
    // The starting partner row complements the kind: absorption and flop control colorants start
    // on row 0, metallic, while metallic and pearl ones start on row 2, absorption.
    core::CheckPartnerCategory = kPartnerRows[kind];
  } else {
    o.caption = "Primary Data Check";
  }
  // No sample image is loaded while the check runs.
  core::SampleImageWidth = core::SampleImageHeight = 0;
  core::PrimaryDataCheckActive = 1;
  std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 1);
  return o;
}

int CheckGraphOfButton(int n) { return n >= 1 && n <= kCheckGraphCount ? kGraphOfButton[n - 1] : -1; }

int CheckButtonOfGraph(int graph_number) {
  for (int n = 1; n <= kCheckGraphCount; ++n)
    if (kGraphOfButton[n - 1] == graph_number) return n;
  return -1;
}

// The step may run past the table's ends here, because the table isn't known until CheckFullScale
// gets it.
void CheckScaleButton(int delta) { core::CheckScaleStep = delta == 0 ? 0 : core::CheckScaleStep + delta; }

bool CheckPartnerStep(int category, bool up) {
  // The first press on another row moves there whichever button it was, so "DC" also lands on
  // number 0 and isn't refused as a step below it.
  if (core::CheckPartnerCategory != category) {
    core::CheckPartnerCategory = category;
    core::CheckPartnerNumber = 0;
    return true;
  }
  const int next = core::CheckPartnerNumber + (up ? 1 : -1);
  if (next < 0 || next > kCheckLastColorant) return false;
  core::CheckPartnerNumber = next;
  return true;
}

bool CheckRatioButton(int delta) {
  const int next = delta == 0 ? 0 : core::CheckRatioStep + delta;
  if (next < 0 || next > kCheckLastRatioStep || next == core::CheckRatioStep) return false;
  core::CheckRatioStep = next;
  return true;
}

bool CheckToggleSelector(int i) {
  if (i < 0 || i >= core::kCheckSelectorCount) return false;
  const bool calibration_only = i == 2 || i == 3 || i == 7 || i == 8;
  if (calibration_only && core::CheckGraphNumber != 11) return false;
  core::CheckSelectors[i] = core::CheckSelectors[i] ? 0 : 1;
  return true;
}

std::optional<int> CheckColorantStep(int delta) {
  const int next = core::CheckNumber + delta;
  if (next < 0 || next > kCheckLastColorant) return std::nullopt;
  core::CheckNumber = next;
  return next;
}

std::optional<int> CheckAngleBarTarget(int code, int thumb, int current, int last_applied, int geometry_count) {
  // With 8 geometries SB_RIGHT asks for 7 and the limit below brings it to 3, the first of the
  // last five.
  int p = BarTarget(code, thumb, current, 1, 2, geometry_count - 1);
  // Five geometries are shown from the first; with fewer than five the bar stays at 0.
  p = std::max(std::min(p, geometry_count - 5), 0);
  if (p == last_applied) return std::nullopt;
  return p;
}

std::optional<int> CheckImageBarTarget(int code, int thumb, int current, int last_applied, int maximum) {
  // Line and page codes both move by one image; SB_LEFT, SB_RIGHT and unknown codes keep the
  // current position.
  int p = current;
  if (code == ui::SB_LINELEFT || code == ui::SB_PAGELEFT) p = current - 1;
  if (code == ui::SB_LINERIGHT || code == ui::SB_PAGERIGHT) p = current + 1;
  if (code == ui::SB_THUMBPOSITION || code == ui::SB_THUMBTRACK) p = thumb;
  p = std::clamp(p, 0, std::max(maximum, 0));
  if (p == last_applied) return std::nullopt;
  return p;
}

bool CheckGraphLampOn(int k) { return CheckGraphOfButton(k + 1) == core::CheckGraphNumber; }
bool CheckCategoryLampOn(int row) { return core::CheckPartnerCategory == row; }
bool CheckSelectorLampOn(int i) { return i >= 0 && i < core::kCheckSelectorCount && core::CheckSelectors[i] == 1; }

// An absorption colorant uses p1 and falls back to p2 only when p1 is 0: p1 = 2 gives 20, and p1 =
// 0 with p2 = 5 gives 20 as well. Flop control goes the other way round, p2 first, then 2.5 * p1.
double CheckFullConcentration(int kind, double p1, double p2, double p3) {
  double c = 0;
  if (kind == core::kAbsorption) {
    c = 10 * p1;
    if (c == 0) c = 4 * p2;
  } else if (EffectKind(kind)) {
    c = p3;
  } else if (kind == core::kFlopControl) {
    c = p2;
    if (c == 0) c = 2.5 * p1;
  }
  // NaN fails both tests below; a full scale of 100 keeps the panels drawable.
  if (!(c > 0) || c > 100) c = 100;
  return c;
}

void CheckCalibrationConcentrations(int kind, int number, double& p1, double& p2, double& p3) {
  // Cleared first, so a number out of range or an unknown kind leaves three zeros, from which
  // CheckFullConcentration makes 100.
  p1 = p2 = p3 = 0;
  if (number < 0 || number >= core::kColorantSlots) return;
  const double* levels = nullptr;
  if (kind == core::kAbsorption) levels = core::ClLevelConc[number];
  if (kind == core::kMetallic) levels = core::EmLevelConc[number];
  if (kind == core::kPearl) levels = core::EpLevelConc[number];
  if (kind == core::kFlopControl) levels = core::FfLevelConc[number];
  if (!levels) return;
  p1 = levels[0], p2 = levels[1], p3 = levels[2];
}

double CheckRangeFactor(int step) {
  static constexpr double kFactors[7] = {1.0, 0.75, 0.5, 0.2, 0.1, 0.05, 0.02};
  return step >= 0 && step <= kCheckLastRatioStep ? kFactors[step] : 1.0;
}

// m = 35 over kCheckPercentScaleSteps lies between 30 and 40, so k is 6 and the scale 40; a
// CheckScaleStep of 2 raises it to 80. m = 40 still gives 40, since the upper bound is inclusive.
// The table must ascend and n must be at least 1.
double CheckFullScale(const double* table, int n, double m) {
  int k = n - 1;
  for (int j = 0; j + 1 < n; ++j) {
    if (table[j] < m && m <= table[j + 1]) {
      k = j + 1;
      break;
    }
  }
  int d = core::CheckScaleStep;
  // Limiting the step itself, not just the index, stops presses from piling up beyond the table's
  // ends: with k = 15 of 17 entries a step of 3 becomes 1, and the next "Down Scale" takes effect
  // at once.
  if (k + d < 0) d = -k;
  if (k + d > n - 1) d = n - 1 - k;
  core::CheckScaleStep = d;
  return table[k + d];
}

}  // namespace gui::primarydata
