#include "gui/primarydata/check_calibration.h"

#include <algorithm>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "gui/common/script_font.h"
#include "gui/graphs/simulation_painters.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

void Percent(const core::AngleSpectra& from, core::AngleSpectra& to) {
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) to[g][b] = 100 * from[g][b];
}

double WithRatio(double amount, int kind, int colorant) {
  if (colorant < 0 || colorant >= core::kColorantSlots) return amount;
  const double r = core::ContentsRatioTable[kind][colorant];
  return r != 0 ? amount * r / 100 : amount;
}

// One prediction over both substrates into `slot`; the stored formula holds one or two
// colorants.
struct Entry {
  int slot_index, colorant;
  double amount;
};
void Predict(CheckSlotSet& set, int slot, std::initializer_list<Entry> entries) {
  core::GroupedFormula stored{};
  std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
  for (const Entry& e : entries) {
    if (e.colorant < 0) return;  // an unmarked standard colorant: nothing to predict
    stored.Ids[e.slot_index] = e.colorant;
    stored.Amounts[e.slot_index] = e.amount;
  }
  const engine::GroupedFormula formula = engine::GroupsOf(stored);
  core::AngleSpectra white{}, black{};
  engine::SimulateTwoCoatReflectance(formula, white, core::StdSubstrateSpectraW, 0);
  engine::SimulateTwoCoatReflectance(formula, black, core::StdSubstrateSpectraB, 0);
  set.predictions += 2;
  Percent(white, set.slots[slot][0]);
  Percent(black, set.slots[slot][1]);
  set.predicted[slot] = set.filled[slot] = true;
}

void Measured(CheckSlotSet& set, int slot, const core::AngleSpectra& white, const core::AngleSpectra& black) {
  Percent(white, set.slots[slot][0]);
  Percent(black, set.slots[slot][1]);
  set.filled[slot] = true;
}

}  // namespace

void BuildCheckResimulation(int kind, int n, CheckSlotSet& set) {
  set = CheckSlotSet{};
  if (kind < 0 || kind > 3 || n < 0 || n >= core::kColorantSlots) return;
  if (kind == core::kAbsorption) {
    set.present = core::ClLevelSpectraW[n][0][0][0] != 0;
    if (!set.present) return;
    for (int l = 0; l < 3; ++l) Measured(set, l, core::ClLevelSpectraW[n][l], core::ClLevelSpectraB[n][l]);
    for (int l = 0; l < 3; ++l) Predict(set, 8 + l, {{0, n, WithRatio(core::ClLevelConc[n][l], kind, n)}});
  } else if (kind == core::kMetallic || kind == core::kPearl) {
    const core::EffectColorantTables& t = core::EffectTables[kind - 1];
    set.present = t.LevelSpectraW[n][0][0][0] != 0;
    if (!set.present) return;
    const int effect_slot = kind == core::kMetallic ? core::kMetallicSlot0 : core::kPearlSlot0;
    for (int l = 0; l < 3; ++l) Measured(set, l, t.LevelSpectraW[n][l], t.LevelSpectraB[n][l]);
    for (int e = 0; e < 2; ++e) Measured(set, 3 + e, t.EbSpectraW[n][e], t.EbSpectraB[n][e]);
    for (int l = 0; l < 3; ++l) Predict(set, 8 + l, {{effect_slot, n, WithRatio(t.LevelConc[n][l], kind, n)}});
    const int black = core::StdBlackIndex;
    for (int e = 0; e < 2; ++e)
      Predict(set, 11 + e,
              {{effect_slot, n, WithRatio(t.EbConc[n][2 * e], kind, n)},
               {0, black, WithRatio(t.EbConc[n][2 * e + 1], core::kAbsorption, black)}});
  } else {
    set.present = core::FfLevelSpectraW[n][0][0][0] != 0;
    if (!set.present) return;
    for (int l = 0; l < 2; ++l) Measured(set, l, core::FfLevelSpectraW[n][l], core::FfLevelSpectraB[n][l]);
    for (int k = 0; k < 6; ++k) Measured(set, 2 + k, core::FfStepSpectraW[n][k], core::FfStepSpectraB[n][k]);
    for (int l = 0; l < 2; ++l)
      Predict(set, 8 + l, {{core::kFlopSlot0, n, WithRatio(core::FfLevelConc[n][l], kind, n)}});
    const int metallic = core::StdMetallicIndex;
    for (int k = 0; k < 6; ++k)
      Predict(set, 10 + k,
              {{core::kMetallicSlot0, metallic, WithRatio(core::FfStepConc2[n][k], core::kMetallic, metallic)},
               {core::kFlopSlot0, n, WithRatio(core::FfStepConc[n][k], kind, n)}});
  }
}

int CheckPanelScaleIndex(double m) {
  const double* s = kCheckPanelScaleSteps;
  int k = -1;
  for (int i = 0; i < 25; ++i)
    if (s[i] < m && m <= s[i + 1]) {
      k = i + 1;
      break;
    }
  if (k < 0) k = m > s[25] ? 25 : 0;
  if (k + core::CheckScaleStep < 0) core::CheckScaleStep = -k;
  if (k + core::CheckScaleStep > 25) core::CheckScaleStep = 25 - k;
  return k + core::CheckScaleStep;
}

void PaintCheckResimulation(gfx::Canvas& dc, gfx::Size client) {
  const int kind = core::CheckKind, n = core::CheckNumber;
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  CheckSlotSet set;
  BuildCheckResimulation(kind, n, set);
  if (!set.present) return;
  dc.SelectFont(GothicFont(16));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, 10, Format("NO:%03d  %.63s", n + 1, core::ColorantName[kind][n]));

  const int first = core::CheckAngleIndex;
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  double m = 0;
  for (const auto& slot : set.slots)
    for (const auto& side : slot)
      for (int g = std::max(first, 0); g < std::min(first + 5, 10); ++g)
        for (int b = 0; b < bands; ++b) m = std::max(m, side[g][b]);
  const double top = kCheckPanelScaleSteps[CheckPanelScaleIndex(m)];
  const gfx::Pen measured{gfx::PS_SOLID, 3, RGB(200, 200, 200)};
  const gfx::Pen simulated{gfx::PS_DOT, 0, RGB(0, 255, 255)};
  const int w = client.cx, h = client.cy;
  for (int t = 0; t < 5; ++t) {
    const int g = first + t;
    dc.SaveDC();
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(1680, 960);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(static_cast<int>(w * (0.03 + 0.188 * t)), static_cast<int>(h * 0.93));
    dc.SelectPen({gfx::PS_SOLID, 0, RGB(50, 50, 200)});
    for (int x = 20; x < 300; x += 20) dc.MoveTo(x, 0), dc.LineTo(x, 800);
    for (int y = 40; y < 800; y += 40) dc.MoveTo(0, y), dc.LineTo(300, y);
    if (g >= 0 && g < 10) {
      for (int side = 0; side < 2; ++side)
        for (int d = 0; d < kCheckSlots; ++d) {
          // Slots without data are flat on the bottom edge, in the measured pen.
          dc.SelectPen(set.predicted[static_cast<std::size_t>(d)] ? simulated : measured);
          const core::Spectrum31& v = set.slots[static_cast<std::size_t>(d)][static_cast<std::size_t>(side)][g];
          for (int b = 0; b < 30; ++b) {
            dc.MoveTo(10 * b, graphs::ToPixel(v[b] * 800 / top));
            dc.LineTo(10 * b + 10, graphs::ToPixel(v[b + 1] * 800 / top));
          }
        }
    }
    dc.SelectPen({gfx::PS_SOLID, 0, RGB(0, 255, 255)});
    const gfx::Point box[5] = {{0, 0}, {0, 800}, {300, 800}, {300, 0}, {0, 0}};
    dc.Polyline(box);
    dc.SetTextColor(RGB(255, 0, 255));
    dc.TextOut(
        0, 830,
        Format("SCALE:%4.1f %3.0f deg.", top, g >= 0 && g < 10 ? core::MeasureConditions.AspecularAngles[g] : 0.0f));
    dc.RestoreDC();
  }
}

}  // namespace gui::primarydata
