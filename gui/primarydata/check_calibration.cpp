/*
 * Collects the curves of one colorant into a slot set and paints them as five panels side by side.
 * The painter takes the colorant and first geometry from shared check state, lets one of three
 * builders refill the set, and stops after clearing the background if the colorant has no data. It
 * then picks a common full scale, applies the selectors where the graph has them, and draws grid,
 * curves, frame and label for each panel. Choosing the scale can also write the user's scale step
 * back to the shared state, so painting is not free of side effects.
 */
#include "gui/primarydata/check_calibration.h"

#include <algorithm>
#include <vector>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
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

// A ratio of 0 counts as not set and leaves the amount unchanged, while an amount of 20 with a
// ratio of 50 becomes 10. An index outside the table also passes through, so a standard colorant
// marked -1 reaches Predict, which rejects it.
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
// Builds a formula from the entries, simulates it over the white and the black substrate and
// stores both results as percent. The set is written only after all entries are accepted, so a
// rejected prediction leaves its slot as the builder prepared it.
void Predict(CheckSlotSet& set, int slot, std::initializer_list<Entry> entries) {
  core::GroupedFormula stored{};
  // Zero is a valid colorant index, so the zero-initialised ids must become -1 before the used
  // slots are filled in.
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
  set.pens[slot] = {CheckPen::kSim, CheckPen::kSim};
}

void Measured(CheckSlotSet& set, int slot, const core::AngleSpectra& white, const core::AngleSpectra& black,
              CheckPen pen = CheckPen::kGloss) {
  Percent(white, set.slots[slot][0]);
  Percent(black, set.slots[slot][1]);
  set.filled[slot] = true;
  set.pens[slot] = {pen, pen};
}

// The two sides of a table pair given as [side][...] (the excess tables).
template <typename T>
void Pair(CheckSlotSet& set, int slot, const T& tables, CheckPen pen) {
  Measured(set, slot, tables[0], tables[1], pen);
}

// By the GDI convention a pen of width 0 stays one pixel wide under any mapping, while width 3
// scales with the panel. The dotted simulation pen has to be thin, since wider GDI pens of that
// style come out solid.
gfx::Pen PenOf(CheckPen p) {
  switch (p) {
    case CheckPen::kSub:
      return {gfx::PS_SOLID, 3, RGB(200, 100, 100)};
    case CheckPen::kGloss:
      return {gfx::PS_SOLID, 3, RGB(200, 200, 200)};
    case CheckPen::kPanel:
      return {gfx::PS_SOLID, 0, RGB(30, 120, 120)};
    case CheckPen::kPanelGloss:
      return {gfx::PS_SOLID, 0, RGB(50, 200, 200)};
    case CheckPen::kLevel:
      return {gfx::PS_SOLID, 0, RGB(150, 150, 0)};
    case CheckPen::kExtra:
      return {gfx::PS_SOLID, 0, RGB(220, 220, 80)};
    case CheckPen::kSolidA:
      return {gfx::PS_SOLID, 0, RGB(30, 120, 30)};
    case CheckPen::kSolidB:
      return {gfx::PS_SOLID, 0, RGB(50, 255, 50)};
    case CheckPen::kPearlA:
      return {gfx::PS_SOLID, 0, RGB(150, 0, 150)};
    case CheckPen::kPearlB:
      return {gfx::PS_SOLID, 0, RGB(255, 0, 255)};
    case CheckPen::kSim:
      return {gfx::PS_DOT, 0, RGB(0, 255, 255)};
    default:
      return {gfx::PS_SOLID, 0, RGB(255, 255, 255)};
  }
}

}  // namespace

// Measured curves occupy slots 0 to 7 and each prediction sits 8 above its measured partner: flop
// step k is measured in slot 2 + k and predicted in 10 + k. The flop case uses all sixteen slots.
void BuildCheckResimulation(int kind, int n, CheckSlotSet& set) {
  set = CheckSlotSet{};
  // Slots without data are flat on the bottom edge, in the measured pen.
  for (auto& p : set.pens) p = {CheckPen::kGloss, CheckPen::kGloss};
  // The range check comes before any table access; the set is already reset, so the caller sees
  // present as false.
  if (kind < 0 || kind > 3 || n < 0 || n >= core::kColorantSlots) return;
  if (kind == core::kAbsorption) {
    // One value, the first band of the first geometry of the first level, decides whether the
    // colorant has data.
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
    // EbConc holds pairs of effect amount and black amount, so panel 1 reads entries 2 and 3. Each
    // amount is corrected with the ratio of its own kind. Without a marked standard black these
    // two slots stay unpredicted, but the level predictions above remain.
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
    // FfStepConc2 supplies the amount of the standard metallic and FfStepConc that of the flop
    // agent itself.
    for (int k = 0; k < 6; ++k)
      Predict(set, 10 + k,
              {{core::kMetallicSlot0, metallic, WithRatio(core::FfStepConc2[n][k], core::kMetallic, metallic)},
               {core::kFlopSlot0, n, WithRatio(core::FfStepConc[n][k], kind, n)}});
  }
}

namespace {

// Checks both indices before reading, so a true result also tells the callers that kind and n may
// index the tables. The last line is reached only by the two effect kinds, whose tables start at
// kind - 1.
bool Present(int kind, int n) {
  if (kind < 0 || kind > 3 || n < 0 || n >= core::kColorantSlots) return false;
  if (kind == core::kAbsorption) return core::ClLevelSpectraW[n][0][0][0] != 0;
  if (kind == core::kFlopControl) return core::FfLevelSpectraW[n][0][0][0] != 0;
  return core::EffectTables[kind - 1].LevelSpectraW[n][0][0][0] != 0;
}

}  // namespace

// Unlike the re-simulation, slots that are not filled here keep the kNone pen and are not drawn at
// all. The solid flag matters only for absorption colorants.
void BuildCheckMeasuredPanels(int kind, int n, bool solid, CheckSlotSet& set) {
  set = CheckSlotSet{};
  set.present = Present(kind, n);
  if (!set.present) return;
  static const char* const kTitles[4] = {
      "MEASURED REFLECTANCE   ABSORPTION DATA", "MEASURED REFLECTANCE   METALLIC DATA",
      "MEASURED REFLECTANCE   PEARLESCENT DATA", "MEASURED REFLECTANCE   FLOP CONTROL AGENT"};
  set.title = kTitles[kind];
  using P = CheckPen;
  Measured(set, 0, core::StdSubstrateSpectraW, core::StdSubstrateSpectraB, P::kSub);
  Pair(set, 1, engine::SubstrateAngleExcessTables, P::kGloss);
  const bool pearl = kind == core::kPearl;
  // This layout fills every remaining slot: steps in 2 to 6, their excess in 7 to 11, then two
  // panels in 12 and 13 with their excess in 14 and 15. It returns early because the general
  // layout would overwrite slots from 2 on.
  if (kind == core::kAbsorption && solid) {
    for (int k = 0; k < 5; ++k) Measured(set, 2 + k, core::ClStepSpectraW[n][k], core::ClStepSpectraB[n][k], P::kLevel);
    const int excess_slots[5] = {7, 8, 9, 10, 11};
    for (int k = 0; k < 5; ++k)
      Measured(set, excess_slots[k], engine::SeriesAngleExcessTables[0][n][k], engine::SeriesAngleExcessTables[1][n][k],
               P::kExtra);
    for (int e = 0; e < 2; ++e) {
      Measured(set, 12 + e, core::ClEbSpectraW[n][e], core::ClEbSpectraB[n][e], P::kSolidA);
      Measured(set, 14 + e, engine::MixPanelAngleExcessTables[0][n][e], engine::MixPanelAngleExcessTables[1][n][e],
               P::kSolidB);
    }
    return;
  }
  Measured(set, 2, core::ReferencePanelSpectraW, core::ReferencePanelSpectraB, pearl ? P::kPearlA : P::kPanel);
  Pair(set, 3, engine::ClearPanelAngleExcessTables, pearl ? P::kPearlB : P::kPanelGloss);
  const auto& snap = engine::PanelSnapshotTables;
  if (kind == core::kAbsorption) {
    for (int l = 0; l < 3; ++l)
      Measured(set, 4 + l, core::ClLevelSpectraW[n][l], core::ClLevelSpectraB[n][l], P::kLevel);
    for (int e = 0; e < 2; ++e) Measured(set, 7 + e, core::ClEbSpectraW[n][e], core::ClEbSpectraB[n][e], P::kExtra);
  } else if (kind == core::kFlopControl) {
    // Only two levels exist here, so slot 6 stays empty and the panel copies start at 7.
    for (int l = 0; l < 2; ++l)
      Measured(set, 4 + l, core::FfLevelSpectraW[n][l], core::FfLevelSpectraB[n][l], P::kLevel);
    for (int l = 0; l < 2; ++l)
      Measured(set, 7 + l, snap.FlopControlPanelsW[n][l], snap.FlopControlPanelsB[n][l], P::kExtra);
  } else {
    const core::EffectColorantTables& t = core::EffectTables[kind - 1];
    const auto& copies_w = pearl ? snap.PearlPanelsW : snap.MetallicPanelsW;
    const auto& copies_b = pearl ? snap.PearlPanelsB : snap.MetallicPanelsB;
    const auto& eb_copies_w = pearl ? snap.PearlTransmissionPanelsW : snap.MetallicTransmissionPanelsW;
    const auto& eb_copies_b = pearl ? snap.PearlTransmissionPanelsB : snap.MetallicTransmissionPanelsB;
    for (int l = 0; l < 3; ++l) Measured(set, 4 + l, t.LevelSpectraW[n][l], t.LevelSpectraB[n][l], P::kLevel);
    for (int l = 0; l < 3; ++l) Measured(set, 7 + l, copies_w[n][l], copies_b[n][l], P::kExtra);
    for (int e = 0; e < 2; ++e) {
      Measured(set, 10 + e, t.EbSpectraW[n][e], t.EbSpectraB[n][e], pearl ? P::kPanelGloss : P::kExtra);
      Measured(set, 12 + e, eb_copies_w[n][e], eb_copies_b[n][e], pearl ? P::kPanel : P::kExtra);
    }
  }
}

// A curve stays only if the selector of its substrate and that of its slot are both 1. Hiding
// means zeroing, so the curve falls onto the bottom edge instead of disappearing. Slots from 9 up
// are not affected.
void ApplyCheckSelectors(CheckSlotSet& set, int first) {
  const auto on = [](int i) { return core::CheckSelectors[i] == 1; };
  // W, B, then the slot's own selector: S, S, C, C, 1, 2, 3, B1, B2.
  const int own[9] = {2, 2, 3, 3, 4, 5, 6, 7, 8};
  for (int d = 0; d < 9; ++d)
    for (int side = 0; side < 2; ++side) {
      if (on(side) && on(own[d])) continue;
      auto& spectra = set.slots[static_cast<std::size_t>(d)][static_cast<std::size_t>(side)];
      // Only the geometries on show are cleared, cut to the table: first = 8 touches 8 and 9.
      for (int g = std::max(first, 0); g < std::min(first + 5, 10); ++g) spectra[g].fill(0);
    }
}

void BuildCheckOpticalQuantities(int kind, int n, CheckSlotSet& set) {
  set = CheckSlotSet{};
  set.present = Present(kind, n);
  if (!set.present) return;
  static const char* const kTitles[4] = {"AS and Unique Reflectance    ", "LIGHT PATH   METALLIC DATA   ",
                                         "LIGHT PATH   PEARLESCENT DATA", "ORIENT COEF.                 "};
  set.title = kTitles[kind];
  set.zero_line = true;
  using P = CheckPen;
  auto scaled = [](const core::AngleSpectra& from, double factor, double offset, core::AngleSpectra& to) {
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) to[g][b] = from[g][b] * factor + offset;
  };
  // For absorption the two sides of a slot carry two different quantities of the same level rather
  // than white and black, each with its own factor.
  if (kind == core::kAbsorption) {
    for (int l = 0; l < 4; ++l) {
      scaled(engine::AbsorptionDensityTable[n][l], 100, 0, set.slots[l][0]);
      scaled(engine::AbsorptionRInfinityTable[n][l], 1000, 0, set.slots[l][1]);
      set.pens[l] = {P::kExtra, P::kGloss};
      set.filled[l] = true;
    }
  } else if (kind == core::kFlopControl) {
    // The stored value is already a plot height: a coefficient of 0 lands on the zero line at 400,
    // 0.1 at 500 and -0.4 on the bottom edge. The scale step therefore changes only the printed
    // label, not the curves.
    set.plot_stored = true;
    const P pens[7] = {P::kSub, P::kGloss, P::kPanel, P::kPanelGloss, P::kLevel, P::kLevel, P::kLevel};
    for (int k = 0; k < 7; ++k) {
      scaled(engine::FlopFitCoefficientTable[n][k], 1000, 400, set.slots[k][0]);
      set.pens[k] = {pens[k], P::kNone};
      set.filled[k] = true;
    }
  } else {
    // Index 15 is a full scale of 200, so a table value of 1, stored as 100, lies at height 400,
    // exactly on the zero line, until the user moves the scale.
    set.fixed_index = 15;
    const auto& tables = kind == core::kMetallic ? engine::MetallicTransmissionTables : engine::PearlTransmissionTables;
    // Slot 0 the fit over black, slot 1 over white; sides EB1 and EB2.
    for (int s = 0; s < 2; ++s) {
      const auto& table = tables[s == 0 ? 1 : 0][n];
      for (int e = 0; e < 2; ++e) scaled(table[e], 100, 0, set.slots[s][e]);
      set.pens[s] = s == 0 ? std::array{P::kSub, P::kSub} : std::array{P::kGloss, P::kGloss};
      set.filled[s] = true;
    }
  }
}

// Finds the smallest step that is not below m: 60 gives index 11 (80), and exactly 50 gives index
// 10. With index 11 a user step of -15 is cut to -11 and one of 20 to 14, keeping the result
// within 0 to 25.
int CheckPanelScaleIndex(double m) {
  const double* s = kCheckPanelScaleSteps;
  int k = -1;
  for (int i = 0; i < 25; ++i)
    if (s[i] < m && m <= s[i + 1]) {
      k = i + 1;
      break;
    }
  // Values outside the steps end here. Data that is all zero gets index 0, whose step of 0.1 keeps
  // the later division by the scale valid.
  if (k < 0) k = m > s[25] ? 25 : 0;
  if (k + core::CheckScaleStep < 0) core::CheckScaleStep = -k;
  if (k + core::CheckScaleStep > 25) core::CheckScaleStep = 25 - k;
  return k + core::CheckScaleStep;
}

void PaintCheckResimulation(gfx::Canvas& dc, gfx::Size client) { PaintCheckPanels(dc, client, 14); }

void PaintCheckPanels(gfx::Canvas& dc, gfx::Size client, int graph) {
  const int kind = core::CheckKind, n = core::CheckNumber;
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  const int first = core::CheckAngleIndex;
  CheckSlotSet set;
  if (graph == 11)
    BuildCheckMeasuredPanels(kind, n, core::CheckSolidMode == 1, set);
  else if (graph == 12)
    BuildCheckOpticalQuantities(kind, n, set);
  else
    BuildCheckResimulation(kind, n, set);
  // Leaving here also protects the name lookup below, because present is true only for a valid
  // kind and number.
  if (!set.present) return;
  dc.SelectFont(GothicFont(16));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  if (!set.title.empty()) {
    dc.SetTextColor(RGB(255, 255, 0));
    dc.TextOut(10, 10, set.title);
  }
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, 10, Format("NO:%03d  %.63s", n + 1, core::ColorantName[kind][n]));

  // The clamp keeps the search for the maximum inside the 31 bands of a spectrum. It does not
  // shorten the curves, which are drawn over all bands.
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  int index = 0;
  if (set.fixed_index >= 0) {
    const int k = set.fixed_index;
    core::CheckScaleStep = std::clamp<int>(core::CheckScaleStep, -k, 25 - k);
    index = k + core::CheckScaleStep;
  } else {
    // The full scale follows every curve, also those the selectors hide.
    double m = 0;
    for (const auto& slot : set.slots)
      for (const auto& side : slot)
        for (int g = std::max(first, 0); g < std::min(first + 5, 10); ++g)
          for (int b = 0; b < bands; ++b) m = std::max(m, side[g][b]);
    index = CheckPanelScaleIndex(m);
  }
  const double top = kCheckPanelScaleSteps[index];
  // Must follow the choice of scale: zeroing curves earlier would make the scale jump whenever a
  // selector is switched.
  if (graph == 11) ApplyCheckSelectors(set, first);
  const int w = client.cx, h = client.cy;
  for (int t = 0; t < 5; ++t) {
    const int g = first + t;
    dc.SaveDC();
    // The mapping mode comes first because GDI ignores extents in its fixed modes. The negative
    // height makes y grow upwards. In a client of 1680 by 960 the panels start about 316 pixels
    // apart, leaving some 16 between boxes 300 wide.
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(1680, 960);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(static_cast<int>(w * (0.03 + 0.188 * t)), static_cast<int>(h * 0.93));
    dc.SelectPen({gfx::PS_SOLID, 0, RGB(50, 50, 200)});
    std::vector<gfx::Point> grid;
    for (int x = 20; x < 300; x += 20) grid.insert(grid.end(), {{x, 0}, {x, 800}});
    for (int y = 40; y < 800; y += 40) grid.insert(grid.end(), {{0, y}, {300, y}});
    dc.PolySegments(grid);
    // Near the end of the geometries a panel can have no data; it still gets its grid, frame and a
    // label of 0 degrees.
    if (g >= 0 && g < 10) {
      // With the side as the outer loop, all curves of side 1 are drawn over those of side 0.
      for (int side = 0; side < 2; ++side)
        for (int d = 0; d < kCheckSlots; ++d) {
          const CheckPen pen = set.pens[static_cast<std::size_t>(d)][static_cast<std::size_t>(side)];
          if (pen == CheckPen::kNone) continue;
          if (pen != CheckPen::kLast) dc.SelectPen(PenOf(pen));
          const core::Spectrum31& v = set.slots[static_cast<std::size_t>(d)][static_cast<std::size_t>(side)][g];
          auto y = [&](double value) { return graphs::ToPixel(set.plot_stored ? value : value * 800 / top); };
          // One segment a band, each its own line (a dotted pen starts again at every band).
          gfx::Point segments[60];
          // The 31 bands give 30 segments of 10 units, which span the box width of 300.
          for (int b = 0; b < 30; ++b) {
            segments[2 * b] = {10 * b, y(v[b])};
            segments[2 * b + 1] = {10 * b + 10, y(v[b + 1])};
          }
          dc.PolySegments(segments);
        }
    }
    dc.SelectPen({gfx::PS_SOLID, 0, RGB(0, 255, 255)});
    const gfx::Point box[5] = {{0, 0}, {0, 800}, {300, 800}, {300, 0}, {0, 0}};
    dc.Polyline(box);
    if (set.zero_line) {
      dc.SelectPen(PenOf(CheckPen::kGloss));
      const gfx::Point zero[2] = {{0, 400}, {300, 400}};
      dc.Polyline(zero);
    }
    dc.SetTextColor(RGB(255, 0, 255));
    dc.TextOut(
        0, 830,
        Format("SCALE:%4.1f %3.0f deg.", top, g >= 0 && g < 10 ? core::MeasureConditions.AspecularAngles[g] : 0.0f));
    // Brings back the mapping, pen and text colour from before the panel, so the next one sets its
    // origin from the same state.
    dc.RestoreDC();
  }
}

}  // namespace gui::primarydata
