/*
 * Predicts an effect colorant mixed with the standard black at 26 x 26 pairs of amounts, over
 * white and over black, and draws the results as two rows of small curve graphs. Painting makes a
 * key from the shared check state and asks the cache for its grid; the cache calls the computation
 * when the key has changed. A grid holds image bands or texture values, not both, and
 * CheckParticleValue hides the difference from the drawing loops. When the grid's present flag is
 * false it holds no predictions, and painting stops at the black background.
 */
#include "gui/primarydata/check_particle_images.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/formula_types.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/common/script_font.h"
#include "gui/primarydata/check_core.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// Row by row: the effect level picks the row and the black level the column, so (2, 3) is 2 * 26 +
// 3 = 55. Both levels must lie in 0..25.
std::size_t Cell(int i, int j) { return static_cast<std::size_t>(i * kParticleLevels + j); }

}  // namespace

// The chosen image is not part of the key: bands are stored per image and picked when read, so
// another image is only a redraw of the same grid.
CheckParticleKey CurrentCheckParticleKey() {
  CheckParticleKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.black = core::StdBlackIndex;
  k.texture = core::CheckBPMode == 1;
  // The work index is clamped, so a value outside the table takes the coat type of the first or
  // last entry.
  k.coat_type = core::WorkTable[std::clamp<int>(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  return k;
}

// The cache hands in the same grid object again, so vectors, counter and flag are reset before the
// first return; otherwise a colorant without data would show the previous one's curves.
void ComputeCheckParticleGrid(const CheckParticleKey& key, CheckParticleGrid& grid) {
  grid.key = key;
  constexpr std::size_t cells = kParticleLevels * kParticleLevels;
  grid.bands.assign(key.texture ? 0 : cells, {});
  grid.texture.assign(key.texture ? cells : 0, {});
  grid.predictions = 0;
  grid.present = false;
  if (!IsCheckedEffectColorant(key.kind, key.number)) return;
  // The effect tables start at kind 1, so kind 1 reads entry 0. The check above has to come first,
  // since kind 0 has no entry here.
  const core::EffectColorantTables& t = core::EffectTables[key.kind - 1];
  // A first spectral value of exactly 0 counts as "not measured"; no prediction is run then.
  grid.present = t.LevelSpectraW[key.number][0][0][0] != 0.0;
  if (!grid.present) return;
  // The amount at level 25: the third level concentration, unless the contents-ratio table holds a
  // non-zero amount for this colorant.
  grid.effect_max = t.LevelConc[key.number][2];
  if (core::ContentsRatioTable[key.kind][key.number] != 0)
    grid.effect_max = core::ContentsRatioTable[key.kind][key.number];
  // An unknown black leaves black_max at 0, so all 26 black levels are predicted with a black
  // amount of 0.
  const bool black_known = key.black >= 0 && key.black < core::kColorantSlots;
  grid.black_max = 0;
  if (black_known) {
    // Four times the second level concentration, or five times the first when the second is 0,
    // capped at 100. A second level of 10 gives 40; 30 gives 120, cut to 100; 0 with a first level
    // of 4 gives 20.
    grid.black_max = 4 * core::ClLevelConc[key.black][1];
    if (grid.black_max == 0) grid.black_max = 5 * core::ClLevelConc[key.black][0];
    grid.black_max = std::min(grid.black_max, 100.0);
    // A set maximum amount is taken as it stands, above 100 too.
    if (core::ContentsRatioTable[core::kAbsorption][key.black] != 0)
      grid.black_max = core::ContentsRatioTable[core::kAbsorption][key.black];
  }
  // Every slot starts as -1 and two are then filled: the black in slot 0 and the effect colorant
  // in the first slot of its kind. The loops below change just the two amounts.
  core::GroupedFormula stored{};
  std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
  const int effect_slot = key.kind == core::kMetallic ? core::kMetallicSlot0 : core::kPearlSlot0;
  stored.Ids[0] = key.black;
  stored.Ids[effect_slot] = key.number;
  // The order matches `side` everywhere below: 0 white, 1 black.
  const double* substrates[2] = {core::StdSubstrateSpectraW[2].data(), core::StdSubstrateSpectraB[2].data()};
  for (int i = 0; i < kParticleLevels; ++i)
    for (int j = 0; j < kParticleLevels; ++j) {
      // Level 0 is none and level 25 the full maximum: with black_max 40, level 5 is 5 * 40 / 25 =
      // 8.
      stored.Amounts[0] = j * grid.black_max / 25;
      stored.Amounts[effect_slot] = i * grid.effect_max / 25;
      const engine::GroupedFormula formula = engine::GroupsOf(stored);
      for (int side = 0; side < 2; ++side) {
        if (key.texture)
          engine::PredictTexture(formula, grid.texture[Cell(i, j)][static_cast<std::size_t>(side)], substrates[side]);
        else
          engine::PredictImageBands(formula, grid.bands[Cell(i, j)][static_cast<std::size_t>(side)], substrates[side]);
        ++grid.predictions;
      }
    }
}

// The caller keeps levels, side, panel and image in range. `image` has no effect on a texture
// grid.
double CheckParticleValue(const CheckParticleGrid& grid, int effect_level, int black_level, int side, int panel,
                          int image) {
  const auto cell = Cell(effect_level, black_level);
  const auto s = static_cast<std::size_t>(side);
  // Texture values are stored in another order than the panels show them, so the panel number goes
  // through the order table first.
  if (grid.key.texture)
    return grid.texture[cell][s][static_cast<std::size_t>(core::kTextureShownOrder[static_cast<std::size_t>(panel)])];
  return grid.bands[cell][s][static_cast<std::size_t>(image)][static_cast<std::size_t>(panel)];
}

void PaintCheckParticleImages(gfx::Canvas& dc, gfx::Size client, CheckParticleCache& cache) {
  const int W = client.cx, H = client.cy;
  dc.FillSolidRect({0, 0, W, H}, RGB(0, 0, 0));
  // The background is filled before this test, so a colorant of another kind leaves a black window
  // and no remains of an earlier graph.
  if (W <= 0 || H <= 0 || !IsCheckedEffectColorant(core::CheckKind, core::CheckNumber)) return;
  const CheckParticleGrid& grid = cache.For(CurrentCheckParticleKey());
  if (!grid.present) return;
  const int n = grid.key.number, black = grid.key.black;
  const bool texture = grid.key.texture;
  const int image = std::clamp<int>(core::CheckImageIndex, 0, engine::kImageAngleCount - 1);
  auto value = [&](int i, int j, int side, int q) { return CheckParticleValue(grid, i, j, side, q, image); };
  // Texture groups: Sg (0, 3, 6), Sa and Si (1, 2, 4, 5, 7, 8), G (9), each its own scale;
  // the three scale rules clamp the user's step one after the other.
  auto group_of = [](int q) { return q == 9 ? 2 : q % 3 == 0 ? 0 : 1; };
  const int quantities = texture ? 10 : engine::kImageBandCount;
  // The largest value is taken over both sides, so the upper and lower panels of a quantity share
  // one scale and can be compared by eye.
  double largest[3] = {0, 0, 0};
  for (int i = 0; i < kParticleLevels; ++i)
    for (int j = 0; j < kParticleLevels; ++j)
      for (int side = 0; side < 2; ++side)
        for (int q = 0; q < quantities; ++q) {
          const int g = texture ? group_of(q) : 0;
          largest[g] = std::max(largest[g], value(i, j, side, q));
        }
  double scales[3] = {};
  // Image bands all use group 0, so a single scale is worked out for them.
  for (int g = 0; g < (texture ? 3 : 1); ++g) scales[g] = CheckFullScale(kCheckPercentScaleSteps, 17, largest[g]);

  // The mapping, font, pens and colours set below are undone by the restore at the end.
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(16));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(10, 10, "SIMURATED PARTICLE IMAGE WITH STANDARD BLACK  UPPER:WHITE  LOWER:BLACK");
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, 10, Format("NO:%03d  %.63s", n + 1, core::ColorantName[grid.key.kind][n]));
  dc.SetTextColor(RGB(0, 255, 0));
  dc.TextOut(600, 10, Format("No:%2d %.63s", n + 1, core::ColorantName[grid.key.kind][n]));
  if (black >= 0 && black < core::kColorantSlots)
    dc.TextOut(600, 25, Format("No:%2d %.63s", black + 1, core::ColorantName[core::kAbsorption][black]));
  dc.SetTextColor(RGB(255, 100, 100));
  dc.TextOut(1000, 10, Format("Image P%d", core::CheckImageIndex + 1));

  static const char* const kTextureNames[10] = {"Sg15", "Sa15", "Si15", "Sg45", "Sa45",
                                                "Si45", "Sg75", "Sa75", "Si75", "G"};
  const bool along_black = core::CheckGraphNumber == 9;
  const core::EffectColorantTables& t = core::EffectTables[grid.key.kind - 1];
  std::vector<int> markers;
  // A mark stands at its concentration's share of the 300-unit width: 10 of a maximum of 40 is at
  // 300 * 10 / 40 = 75. A maximum of 0 gives no mark, which also avoids the division.
  if (along_black) {
    if (black >= 0 && black < core::kColorantSlots && grid.black_max != 0)
      markers.push_back(static_cast<int>(300 * core::ClLevelConc[black][1] / grid.black_max));
  } else if (grid.effect_max != 0) {
    for (int c = 0; c < 3; ++c) markers.push_back(static_cast<int>(300 * t.LevelConc[n][c] / grid.effect_max));
  }
  const gfx::Pen grid_pen{gfx::PS_SOLID, 1, RGB(50, 50, 200)}, marker_pen{gfx::PS_SOLID, 1, RGB(255, 100, 100)},
      frame_pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)};
  for (int side = 0; side < 2; ++side)
    for (int q = 0; q < quantities; ++q) {
      // The map mode must be anisotropic before the extents are set. The negative height makes y
      // grow upwards from the panel's lower left corner. A panel takes 400 / 960, about 0.42, of
      // the height, so rows based at 0.51 and 0.98 do not meet; in width a band panel takes 300 /
      // 2280, about 0.13, of a 0.141 step.
      dc.SetMapMode(gfx::MM_ANISOTROPIC);
      dc.SetWindowExt(texture ? 3200 : 2280, 960);
      dc.SetViewportExt(W, -H);
      const double x0 = texture ? 0.005 + 0.0997 * q : 0.01 + 0.141 * q;
      dc.SetViewportOrg(static_cast<int>(W * x0), static_cast<int>(H * (side == 0 ? 0.51 : 0.98)));
      dc.SelectPen(grid_pen);
      for (int x = 15; x <= 285; x += 15) dc.MoveTo(x, 0), dc.LineTo(x, 400);
      for (int y = 40; y <= 360; y += 40) dc.MoveTo(0, y), dc.LineTo(300, y);
      dc.SelectPen(marker_pen);
      for (int x : markers) dc.MoveTo(x, 0), dc.LineTo(x, 400);
      const double full = scales[texture ? group_of(q) : 0];
      auto y_of = [&](double v) { return static_cast<int>(v * 400 / full); };
      for (int curve = 0; curve < kParticleLevels; ++curve) {
        gfx::Color colour = RGB(170, 170, 80);
        // Along the effect amount the two end curves stand out: cyan without black, yellow at the
        // full black amount, grey between.
        if (!along_black) colour = curve == 0 ? RGB(0, 255, 255) : curve == 25 ? RGB(255, 255, 0) : RGB(150, 150, 150);
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
        // 26 levels make 25 segments of 12 units, which fill the 300-unit width exactly.
        for (int s = 0; s < kParticleLevels - 1; ++s) {
          // Graph 10: along the black level, curve = effect level; graph 11 the other way round.
          const double a = along_black ? value(curve, s, side, q) : value(s, curve, side, q);
          const double b = along_black ? value(curve, s + 1, side, q) : value(s + 1, curve, side, q);
          dc.MoveTo(12 * s, y_of(a));
          dc.LineTo(12 * s + 12, y_of(b));
        }
      }
      dc.SelectPen(frame_pen);
      // The first corner is repeated to close the outline, drawn after the curves so that it stays
      // visible over them.
      const gfx::Point frame[5] = {{0, 0}, {0, 400}, {300, 400}, {300, 0}, {0, 0}};
      dc.Polyline(frame);
      if (texture) {
        dc.SetTextColor(RGB(230, 70, 230));
        dc.TextOut(0, 430, Format("SCALE:%4.1f %s", full, kTextureNames[q]));
      } else {
        dc.SetTextColor(RGB(255, 0, 0));
        dc.TextOut(0, 430, Format("SCALE:%4.1f", full));
      }
    }
  dc.RestoreDC(saved);
}

}  // namespace gui::primarydata
