/*
 * Predicts an effect colorant mixed with black over a square grid of amounts and draws each
 * predicted quantity as a mesh over the two amounts. The computation fills either the image bands
 * or the texture values, never both, and CheckSurfaceValue hides that choice from the painter. The
 * painter first finds the scales over the whole grid, then draws box by box into an off-screen
 * picture. The side selectors and the image index are read only while painting, so changing them
 * needs no new predictions.
 */
#include "gui/primarydata/check_image_surfaces.h"

#include <algorithm>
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
#include "gui/primarydata/check_box_3d.h"
#include "gui/primarydata/check_core.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// The full scale of a maximum under CheckFullScaleSteps; moves and stores the user's step.
double SurfaceScale(double m) { return CheckFullScale(kCheckFullScaleSteps, 27, m); }

}  // namespace

CheckSurfaceKey CurrentCheckSurfaceKey() {
  CheckSurfaceKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.ratio_step = core::CheckRatioStep;
  // The view kind is part of the key because it decides which of the two result vectors is filled.
  k.texture = core::CheckBPMode == 1;
  // The computation below does not read the coat type from the key. It is there so that a change
  // of coat type counts as a different grid. The clamp keeps the table index valid for a work
  // number outside the table.
  k.coat_type = core::WorkTable[std::clamp<int>(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  return k;
}

void ComputeCheckSurfaceGrid(const CheckSurfaceKey& key, CheckSurfaceGrid& grid) {
  grid.key = key;
  constexpr std::size_t cells = kSurfaceSteps * kSurfaceSteps;
  // Only the vector for the chosen view gets cells, and the other is emptied. Calling Bands on a
  // texture grid, or Texture on a band grid, would therefore index an empty vector.
  grid.bands.assign(key.texture ? 0 : cells, {});
  grid.texture.assign(key.texture ? cells : 0, {});
  grid.predictions = 0;
  if (!IsCheckedEffectColorant(key.kind, key.number)) return;
  const core::EffectColorantTables& t = core::EffectTables[key.kind - 1];
  // Both ranges are capped at 100. The black range is four times the black amount of the second EB
  // panel: 5 gives 20, while 30 would give 120 and becomes 100.
  grid.effect_range = std::min(t.LevelConc[key.number][2], 100.0);
  grid.black_range = std::min(4 * t.EbConc[key.number][3], 100.0);
  grid.factor = CheckRangeFactor(key.ratio_step);
  core::GroupedFormula stored{};
  // Zero is itself a colorant index, so slots left unset must not keep the zero from the
  // initialisation.
  std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
  const int effect_slot = key.kind == core::kMetallic ? core::kMetallicSlot0 : core::kPearlSlot0;
  stored.Ids[0] = core::StdBlackIndex;
  stored.Ids[effect_slot] = key.number;
  // Index 2 picks the third geometry of the substrate spectra. The order, white then black, fixes
  // the meaning of side everywhere else.
  const double* substrates[2] = {core::StdSubstrateSpectraW[2].data(), core::StdSubstrateSpectraB[2].data()};
  for (int i = 0; i < kSurfaceSteps; ++i)
    for (int j = 0; j < kSurfaceSteps; ++j) {
      const double black = grid.black_range * grid.factor * j / 30, effect = grid.effect_range * grid.factor * i / 30;
      // A mixture cannot exceed 100 in total. With ranges 60 and 80 and factor 1, i = 15 and j =
      // 30 give 30 + 80 = 110 and are skipped, while a sum of exactly 100 is kept.
      if (black + effect > 100) continue;
      stored.Amounts[0] = black;
      stored.Amounts[effect_slot] = effect;
      // The grouped form is built anew for each cell because the two amounts have just changed;
      // the ids stay.
      const engine::GroupedFormula formula = engine::GroupsOf(stored);
      // Must match the index in the Bands and Texture accessors: i = 2, j = 5 is cell 67.
      const std::size_t c = static_cast<std::size_t>(i * kSurfaceSteps + j);
      for (int side = 0; side < 2; ++side) {
        if (key.texture)
          engine::PredictTexture(formula, grid.texture[c][static_cast<std::size_t>(side)], substrates[side]);
        else
          engine::PredictImageBands(formula, grid.bands[c][static_cast<std::size_t>(side)], substrates[side]);
        ++grid.predictions;
      }
    }
}

// No index is checked here: i and j must be within 0 to 30 and side 0 or 1. For a texture grid the
// image argument has no effect.
double CheckSurfaceValue(const CheckSurfaceGrid& grid, int i, int j, int side, int q, int image) {
  if (grid.key.texture)
    return grid.Texture(i, j, side)[static_cast<std::size_t>(core::kTextureShownOrder[static_cast<std::size_t>(q)])];
  return grid.Bands(i, j, side)[static_cast<std::size_t>(image)][static_cast<std::size_t>(q)];
}

void PaintCheckImageSurfaces(gfx::Canvas& target, gfx::Size client, CheckSurfaceCache& cache) {
  // Leaves before the cache is asked, so another kind of colorant costs no predictions and the
  // target keeps what it shows.
  if (!IsCheckedEffectColorant(core::CheckKind, core::CheckNumber) || client.cx <= 0 || client.cy <= 0) return;
  const CheckSurfaceGrid& grid = cache.For(CurrentCheckSurfaceKey());
  const int n = grid.key.number, image = std::clamp<int>(core::CheckImageIndex, 0, engine::kImageAngleCount - 1);
  const bool texture = grid.key.texture;
  // The value of quantity q (a band of the image, or a texture entry) at a cell.
  auto value = [&](int i, int j, int side, int q) { return CheckSurfaceValue(grid, i, j, side, q, image); };
  // Texture groups: Sg, then Sa and Si, then G, each scaled by its own maximum.
  auto group_of = [](int q) { return q == 9 ? 2 : q % 3 == 0 ? 0 : 1; };
  const int quantities = texture ? 10 : engine::kImageBandCount;
  double largest[3] = {0, 0, 0};
  // Both sides count even when a selector hides one, so switching a side on or off does not change
  // the scale.
  for (int i = 0; i < kSurfaceSteps; ++i)
    for (int j = 0; j < kSurfaceSteps; ++j)
      for (int side = 0; side < 2; ++side)
        for (int q = 0; q < quantities; ++q) {
          // Quantity 4 has remainder 1 and falls in group 1. Quantity 9 is also divisible by 3,
          // which is why group_of tests for it first. The image bands all use group 0 and so share
          // one scale.
          const int g = texture ? group_of(q) : 0;
          largest[g] = std::max(largest[g], value(i, j, side, q));
        }
  double scales[3] = {};
  // Each call may move the stored user step, so only the groups in use are scaled.
  for (int g = 0; g < (texture ? 3 : 1); ++g) scales[g] = SurfaceScale(largest[g]);

  gfx::Image picture = gfx::Image::Create(client.cx, client.cy);
  gfx::Canvas dc(picture);
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(14));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(10, 10, "SIMURATED REFLECTANCE  UPPER:On White  LOWER:On Black");
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, 10, Format("NO:%03d  %.63s", n + 1, core::ColorantName[grid.key.kind][n]));
  dc.SetTextColor(RGB(255, 100, 100));
  dc.TextOut(1000, 10, Format("Image P%d", core::CheckImageIndex + 1));

  const core::EffectColorantTables& t = core::EffectTables[grid.key.kind - 1];
  // The measured panels c1, c2, c3, EB1 and EB2: amounts and texture over white and black.
  struct Panel {
    float effect, black;
    const core::TextureValues* over[2];
  };
  // The three level panels hold no black and lie on the front edge of the mesh, j = 0. EbConc
  // stores its two panels as pairs, effect amount then black amount. The texture pointers refer to
  // the tables and copy nothing.
  const Panel panels[5] = {{static_cast<float>(t.LevelConc[n][0]), 0, {&t.LevelTextureW[n][0], &t.LevelTextureB[n][0]}},
                           {static_cast<float>(t.LevelConc[n][1]), 0, {&t.LevelTextureW[n][1], &t.LevelTextureB[n][1]}},
                           {static_cast<float>(t.LevelConc[n][2]), 0, {&t.LevelTextureW[n][2], &t.LevelTextureB[n][2]}},
                           {static_cast<float>(t.EbConc[n][0]),
                            static_cast<float>(t.EbConc[n][1]),
                            {&t.EbTextureW[n][0], &t.EbTextureB[n][0]}},
                           {static_cast<float>(t.EbConc[n][2]),
                            static_cast<float>(t.EbConc[n][3]),
                            {&t.EbTextureW[n][1], &t.EbTextureB[n][1]}}};
  float effect_span = static_cast<float>(grid.effect_range * grid.factor);
  float black_span = static_cast<float>(grid.black_range * grid.factor);
  // The spans are divisors for the panel markers, so a zero range is replaced by 100.
  if (effect_span == 0) effect_span = 100;
  if (black_span == 0) black_span = 100;

  static const char* const kTextureNames[10] = {"Sg15", "Sa15", "Si15", "Sg45", "Sa45",
                                                "Si45", "Sg75", "Sa75", "Si75", "G"};
  const gfx::Rect area{0, 0, client.cx, client.cy};
  for (int q = 0; q < quantities; ++q) {
    float fx = 0, fy = 0;
    if (texture) {
      // Texture boxes stand in two rows of five: q = 7 goes to the third column of the lower row.
      // The seven image boxes stand four above three.
      fx = 0.1f + 0.2f * static_cast<float>(q % 5);
      fy = q < 5 ? 0.31f : 0.78f;
    } else {
      fx = q < 4 ? 0.15f + 0.238f * static_cast<float>(q) : 0.26f + 0.238f * static_cast<float>(q - 4);
      fy = q < 4 ? 0.31f : 0.78f;
    }
    const CheckBoxPlot plot(area, 1360, 720, fx, fy);
    const double S = scales[texture ? group_of(q) : 0];
    DrawCheckBox(dc, plot, 30);
    // Side 1 (over black) first, then over white; the outer lines in the edge pen.
    const gfx::Color edge_pens[2] = {RGB(0, 255, 0), RGB(80, 170, 80)};
    const gfx::Color line_pens[2] = {RGB(255, 255, 0), RGB(170, 170, 80)};
    for (int side : {1, 0}) {
      // Selector 0 shows the meshes over white and selector 1 those over black.
      if (core::CheckSelectors[side] != 1) continue;
      // Line by line in the order of the two families, each in its own pen: where the mesh
      // folds over itself in the view, the later line lies on top.
      std::vector<gfx::Point> line;
      auto add = [&](int i0, int j0, int i1, int j1) {
        const double v0 = value(i0, j0, side, q), v1 = value(i1, j1, side, q);
        if (v0 == 0 || v1 == 0) return;  // skipped cells leave holes
        // A grid step is 10 units, so step 30 ends at 300. A value of 20 under a scale of 60
        // reaches height 100.
        plot.Segment(line, 10 * i0, 10 * j0, v0 * 300 / S, 10 * i1, 10 * j1, v1 * 300 / S);
      };
      auto draw = [&](bool outer) {
        if (line.empty()) return;
        dc.SelectPen({gfx::PS_SOLID, 0, outer ? edge_pens[side] : line_pens[side]});
        dc.PolySegments(line);
        line.clear();
      };
      // First family: the black amount is fixed and the effect amount runs. Drawing after each
      // line lets the first and last line take the edge pen.
      for (int j = 0; j < kSurfaceSteps; ++j) {
        for (int i = 0; i + 1 < kSurfaceSteps; ++i) add(i, j, i + 1, j);
        draw(j == 0 || j == 30);
      }
      // Second family: the effect amount is fixed and the black amount runs.
      for (int i = 0; i < kSurfaceSteps; ++i) {
        for (int j = 0; j + 1 < kSurfaceSteps; ++j) add(i, j, i, j + 1);
        draw(i == 0 || i == 30);
      }
      // The last line may have been empty, in which case draw selected no pen, so the edge pen is
      // set explicitly.
      dc.SelectPen({gfx::PS_SOLID, 0, edge_pens[side]});  // the markers' outline
      if (texture) {
        std::vector<gfx::Rect> marks;
        for (const Panel& p : panels) {
          // Panels are placed by their real amounts, not by grid steps. With factor 1 and no cap
          // reached, the third level panel stands at 300 on the effect axis and the second EB
          // panel at 75 on the black axis.
          const gfx::Point at =
              plot.At(p.effect / effect_span * 300, p.black / black_span * 300,
                      (*p.over[side])[core::kTextureShownOrder[static_cast<std::size_t>(q)]] * 300 / S);
          marks.push_back({at.x - 3, at.y - 3, at.x + 3, at.y + 3});
        }
        dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
        dc.Ellipses(marks);
      }
    }
    auto axis_names = [&] {
      const gfx::Color effect_colour = RGB(255, 100, 100), black_colour = RGB(80, 170, 80);
      std::vector<gfx::Point> line;
      plot.Segment(line, 0, 330, 0, 300, 330, 0);
      dc.SelectPen({gfx::PS_SOLID, 0, effect_colour});
      dc.PolySegments(line);
      dc.SetTextColor(effect_colour);
      gfx::Point p = plot.At(120, 400, 0);
      dc.TextOut(p.x, p.y, "Effect");
      line.clear();
      plot.Segment(line, 330, 0, 0, 330, 300, 0);
      dc.SelectPen({gfx::PS_SOLID, 0, black_colour});
      dc.PolySegments(line);
      dc.SetTextColor(black_colour);
      p = plot.At(340, 180, 0);
      dc.TextOut(p.x, p.y, "Black");
    };
    auto scale_label = [&] {
      const gfx::Point p = plot.Place(texture ? -100 : 0, 180);
      dc.SetTextColor(texture ? RGB(230, 70, 230) : RGB(255, 0, 255));
      dc.TextOut(p.x, p.y,
                 texture ? Format("SCALE:%4.1f %s", S, kTextureNames[q]) : Format("SCALE:%4.1f No:%d", S, q + 1));
    };
    // Text is painted with an opaque background, so where the scale label and the axis names meet,
    // the later one covers the earlier.
    if (texture) {
      scale_label();
      axis_names();
    } else {
      axis_names();
      scale_label();
    }
  }
  // Finishes drawing on the picture before it is copied.
  dc.Flush();
  target.BitBlt(0, 0, client.cx, client.cy, picture, 0, 0, gfx::SRCCOPY);
}

}  // namespace gui::primarydata
