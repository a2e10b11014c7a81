/*
 * Draws four panels of the weighing edition: a colour comparison of trial and target, a texture
 * comparison, a bar chart of the steps, and a version strip. Spectra go through Lab to one dE per
 * geometry, and the dE values then drive the label colours, the match score with its gauge, and
 * the bar heights. Each painter saves the canvas state, sets its own mapping, draws and restores,
 * so a return in between must restore too. The small helpers leave font, text colour and
 * background changed behind them, and later text relies on what the call before it selected. The
 * two summaries share frame, title and structure label; the chart and the version strip set up
 * their own.
 */
#include "gui/panels/weighing_summary_panels.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/local_text.h"
#include "core/data/texture_values.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/panels/tablet_panels.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr gfx::Color kBlack = RGB(0, 0, 0);
constexpr gfx::Color kCyan = RGB(0, 255, 255);

// The first value of a geometry's spectrum serves as its presence flag: exactly 0 means no
// spectrum there, and a null set has none at all. The geometry is not range checked.
bool Has(const core::AngleSpectra* s, int geometry) { return s && (*s)[static_cast<std::size_t>(geometry)][0] != 0.0; }

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The weights are a local that is dropped after the call, so callers get the difference alone.
// Neither spectrum is tested here; callers use Has first where absence matters.
double DeltaE(const core::AngleSpectra& trial, const core::AngleSpectra& target, int g) {
  core::ColourTriple weights{};
  return core::ColourDifference(LabOf(trial[static_cast<std::size_t>(g)]), LabOf(target[static_cast<std::size_t>(g)]),
                                weights, 0, g);
}

// The summary's frame: 800 x 800 logical units, y up, origin at 5 % of the width and 125 % of
// the height.
void SummaryFrame(gfx::Canvas& dc, gfx::Size client) {
  // The map mode comes first because the extents are ignored in MM_TEXT. With this origin the
  // panel shows x -40..760 and y 200..1000. In a client 400 x 320 the origin is pixel (20, 400),
  // so y 1000 falls on 400 - 1000 * 320 / 800 = 0, the top edge.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(0.05 * client.cx), static_cast<int>(1.25 * client.cy));
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, std::string_view text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The panels are in Japanese under Japanese and in English under every other language.
constexpr core::LocalText kTitle{"FORMULATION :%02d", "配合ナンバー:%02d"};
constexpr core::LocalText kRemake{"[ REMAKE ]", "[都度作成]"};
constexpr core::LocalText kAppend{"[ APPEND ]", "[追加作成]"};
constexpr core::LocalText kHiliteSparkle{"HILITE DSg %5.2f", "ﾊｲﾗｲﾄ DSg %5.2f"};
constexpr core::LocalText kFaceSparkle{"FACE   DSg %5.2f", "ﾁｭｳｶﾝ DSg %5.2f"};
constexpr core::LocalText kFirstStep{"F", "初回"};
constexpr core::LocalText kCorrectionStep{"C%d", "補正%d"};
// Indexed directly by the amount mode, so the order of the entries is fixed: 0, 1, 2.
constexpr core::LocalText kAmountModes[] = {{"  Total  ", " 現在量 "}, {" 1000g ", " 1000g "}, {"Append", " 追加量 "}};

// The work counts from 0 and is shown from 1: work 0 prints 01. One Format call serves both
// languages, so both texts of a format must take the same arguments. The font and the opaque black
// ground set here also serve the remake and append texts that follow.
void Title(gfx::Canvas& dc, const gfx::Font& font, int work, int language) {
  dc.SelectFont(font);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  Text(dc, 20, 980, RGB(200, 200, 200), Format(kTitle.For(language).data(), work + 1));
}

// The coat kind over a grey box in the band y 1335..1405 of the summary's frame, which lies above
// the panel: it shows on the window there.
void StructureLabel(gfx::Canvas& dc, const gfx::Font& font, std::string_view label) {
  // Without a label the grey box is left out as well.
  if (label.empty()) return;
  dc.FillSolidRect(gfx::Rect{-40, 1335, 460, 1405}, RGB(192, 192, 192));
  dc.SelectFont(font);
  dc.SetBkMode(gfx::TRANSPARENT);
  Text(dc, -20, 1395, kBlack, label);
}

// A flake image of the summary: 800 x 800 logical units from the panel's bottom-left corner.
void SummaryFlake(gfx::Canvas& dc, gfx::Size client, const core::AngleSpectra& spectra, int x0, int x1) {
  // This image needs its origin in the corner instead of the summary's shifted one, so the mapping
  // is changed inside its own save and restore and the caller's frame survives.
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(0, client.cy);
  // The extents 800 x 800 and the origin fractions 0 and 1 repeat the mapping set just above; the
  // two must be changed together.
  const auto layout =
      graphs::FlakeStripLayout({0, 0, client.cx, client.cy}, 800, 800, 0.0f, 1.0f, x0, x1, 100, 720, 600);
  graphs::PaintFlakeBands(dc, layout, spectra, {}, 0, 0);
  dc.RestoreDC(saved);
}

// x and y are the centre of the marker on the flake image; the leader line and the text are placed
// relative to it. The geometry also selects the marker's shape.
struct AngleLabel {
  int geometry;
  int x, y;
  core::LocalText text;
};
constexpr AngleLabel kAngleLabels[] = {{1, 430, 700, {"HILITE:%5.2f", "ﾊｲﾗｲﾄ:%5.2f"}},
                                       {3, 430, 550, {"FACE:%5.2f", "ﾁｭｳｶﾝ:%5.2f"}},
                                       {5, 430, 330, {"SHADE:%5.2f", "ｼｪｰﾄﾞ:%5.2f"}}};

double Score(double d, double limit) { return d > limit ? 0.0 : 100.0 * (1.0 - d / limit); }

}  // namespace

gfx::Color WeighingJudgedColour(double v, double t1, double t2) {
  if (v < t1) return RGB(0, 255, 0);
  if (v < t2) return RGB(255, 255, 0);
  return RGB(255, 0, 0);
}

// The mean of the partial scores of the geometries that exist. For an effect colour with dE 5, 2
// and 4 at geometries 1, 3 and 5 the parts are 75, 80 and 60, so the score is 71.7. When no listed
// geometry lies below the count, the score is 100.
double WeighingMatchScore(const std::array<double, 10>& de, int geometry_count, bool solid) {
  struct Term {
    int geometry;
    double limit;
  };
  static constexpr Term kSolid[] = {{3, 5}, {5, 5}};
  static constexpr Term kEffect[] = {{1, 20}, {3, 10}, {5, 10}};
  double sum = 0;
  int terms = 0;
  for (const Term& t : solid ? std::span<const Term>(kSolid) : std::span<const Term>(kEffect)) {
    if (t.geometry >= geometry_count) continue;
    sum += Score(de[static_cast<std::size_t>(t.geometry)], t.limit);
    ++terms;
  }
  const double score = terms > 0 ? sum / terms : 100.0;
  // The floor of 60 is also the lower end that WeighingGaugeColour is built for.
  return std::max(score, 60.0);
}

// Runs from red at 60 through yellow at 80 to green at 100: 60 gives (255, 37, 40), 70 gives (255,
// 146, 40), 80 gives (255, 255, 40) and 100 gives (39, 255, 40). The score must lie in 60..100, or
// a channel leaves the range 0..255.
gfx::Color WeighingGaugeColour(double score) {
  if (score < 80) return RGB(255, static_cast<int>((score - 60) / 20 * 218) + 37, 40);
  return RGB(static_cast<int>((1 - (score - 80) / 20) * 216) + 39, 255, 40);
}

WeighingColourSummary PaintWeighingColourSummary(gfx::Canvas& dc, gfx::Size client,
                                                 const WeighingColourSummaryView& v) {
  WeighingColourSummary out;
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  const int saved = dc.SaveDC();
  const gfx::Font font_a = TabletPanelFont(32, 24), font_c = TabletPanelFont(32, 20);
  SummaryFrame(dc, client);
  StructureLabel(dc, font_a, v.structure_label);
  Title(dc, font_a, v.work, v.language);
  if (v.mixing_method == 0) Text(dc, 500, 980, RGB(180, 250, 180), kRemake.For(v.language));
  if (v.mixing_method == 1) Text(dc, 500, 980, RGB(180, 210, 250), kAppend.For(v.language));

  // The two images adjoin at x 260, target left and trial right; one that lacks its geometry 0
  // leaves its half black.
  if (Has(v.target, 0)) SummaryFlake(dc, client, *v.target, 20, 260);
  if (Has(v.trial, 0)) SummaryFlake(dc, client, *v.trial, 260, 500);

  const int n = std::clamp(v.geometry_count, 0, 10);
  // A comparison needs geometry 1 on both sides and at least two geometries. Otherwise title and
  // images stay, and the result goes back with its default values.
  if (!Has(v.target, 1) || !Has(v.trial, 1) || n < 2) {
    dc.RestoreDC(saved);
    return out;
  }
  // Without a geometry-0 spectrum the other geometries are not compared: their labels show 0.
  out.state = 1;
  for (int g = 0; g < n; ++g) {
    out.de[static_cast<std::size_t>(g)] = DeltaE(*v.trial, *v.target, g);
    if (!Has(v.target, 0) || !Has(v.trial, 0)) out.state = 0;
    // Tested after the geometry-0 check, so -1 replaces a 0 and the loop runs on through all
    // geometries. State 1 later gives a coloured gauge with a score, 0 a grey gauge with dashes,
    // and -1 no gauge.
    if (v.unmeasured_formula) out.state = -1;
    if (out.state == 0) break;
  }

  dc.SelectFont(font_c);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kCyan});
  dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  for (const AngleLabel& l : kAngleLabels) {
    if (l.geometry >= n) continue;
    const double value = out.de[static_cast<std::size_t>(l.geometry)];
    // For a solid work all labels share the colour judged from geometry 2 with tighter thresholds,
    // while each still prints its own value.
    const gfx::Color colour =
        v.solid_work ? WeighingJudgedColour(out.de[2], 0.5, 1.0) : WeighingJudgedColour(value, 1.0, 1.5);
    Text(dc, l.x + 70, l.y + 130, colour, Format(l.text.For(v.language).data(), value));
    const gfx::Point leader[] = {{l.x, l.y}, {l.x + 50, l.y + 80}, {l.x + 280, l.y + 80}};
    dc.Polyline(leader);
    const int x = l.x, y = l.y;
    // Drawn after the leader so that the filled marker covers the line's start. The last branch
    // takes whatever is neither 1 nor 3, which in the table is geometry 5.
    if (l.geometry == 1) {
      const gfx::Point triangle[] = {{x - 10, y - 10}, {x + 10, y - 10}, {x, y + 10}};
      dc.Polygon(triangle);
    } else if (l.geometry == 3) {
      dc.Ellipse(x - 10, y - 10, x + 10, y + 10);
    } else {
      const gfx::Point square[] = {{x - 9, y - 9}, {x + 9, y - 9}, {x + 9, y + 9}, {x - 9, y + 9}};
      dc.Polygon(square);
    }
  }

  // The gauge has its own frame, 500 x 400 units with y down and the origin at pixel (210, 10), so
  // its coordinates have nothing to do with those of the labels.
  if (out.state == 1 || out.state == 0) {
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(500, 400);
    dc.SetViewportExt(client.cx, client.cy);
    dc.SetViewportOrg(210, 10);
    gfx::Color full = RGB(180, 180, 180);
    if (out.state == 1) {
      out.score = WeighingMatchScore(out.de, n, v.solid_work);
      full = WeighingGaugeColour(out.score);
    }
    const int r = gfx::GetRValue(full), g = gfx::GetGValue(full), b = gfx::GetBValue(full);
    // Fifty slices one unit high, each shifted one unit left, form a slanted bar that brightens
    // downwards. It starts at (39, 37, 40), the lowest value of each channel in
    // WeighingGaugeColour, so no step is negative. For a full green of 255 the last slice has 37 +
    // 218 * 49 / 50 = 250.
    for (int i = 0; i < 50; ++i)
      dc.FillSolidRect(gfx::Rect{120 - i, 320 + i, 200 - i, 321 + i},
                       RGB(39 + (r - 39) * i / 50, 37 + (g - 37) * i / 50, 40 + (b - 40) * i / 50));
    const std::string text = out.state == 1 ? Format("%3.0f%%", out.score) : Format("---%%");
    dc.SelectFont(font_c);
    dc.SetBkMode(gfx::TRANSPARENT);
    // The dark copy two units off is the shadow and must go down before the light text.
    Text(dc, 52, 332, RGB(50, 50, 50), text);
    Text(dc, 50, 330, RGB(240, 240, 240), text);
  }
  dc.RestoreDC(saved);
  return out;
}

void PaintWeighingTextureSummary(gfx::Canvas& dc, gfx::Size client, const WeighingTextureSummaryView& v) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  const int saved = dc.SaveDC();
  const gfx::Font font_a = TabletPanelFont(32, 24), font_c = TabletPanelFont(40), font_d = TabletPanelFont(14);
  SummaryFrame(dc, client);
  StructureLabel(dc, font_a, v.structure_label);
  Title(dc, font_a, v.work, v.language);

  // Signed, trial minus target: a positive value means the trial has more of the texture value
  // than the target.
  const auto diff = [&](int k) {
    const auto i = static_cast<std::size_t>(k);
    return static_cast<double>(v.trial_texture[i] - v.target_texture[i]);
  };
  const double sg15 = diff(core::kTextureSg15), sg45 = diff(core::kTextureSg45), sa45 = diff(core::kTextureSa45);
  dc.SelectFont(font_c);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kCyan});
  Text(dc, 520, 880, WeighingJudgedColour(sg15, 1.0, 1.5), Format(kHiliteSparkle.For(v.language).data(), sg15));
  dc.MoveTo(520, 830);
  dc.LineTo(750, 830);
  Text(dc, 520, 590, WeighingJudgedColour(sa45, 1.0, 1.5), Format(kFaceSparkle.For(v.language).data(), sg45));
  dc.MoveTo(520, 540);
  dc.LineTo(750, 540);

  // The pictures in pixels from the top-left corner, each the middle of its bitmap at 1:1.
  dc.SetMapMode(gfx::MM_TEXT);
  // The viewport origin stays in force when the map mode changes, so the shifted one of the
  // summary frame has to be reset before pixels count from the corner.
  dc.SetViewportOrg(0, 0);
  // Column width and full picture height: a client of 500 x 600 gives 160 and 516. The second
  // column starts at w + 10, right where the first one ends.
  const int w = static_cast<int>(0.32 * client.cx), d = static_cast<int>(0.86 * client.cy);
  // Cuts a w x height piece from the middle of the picture without scaling: from a 640 wide
  // picture and w 160 it copies columns 240..399. Absent or empty pictures and cells without
  // height are skipped.
  const auto picture = [&](int slot, int x, int top, int height) {
    const gfx::Image* image = v.pictures[static_cast<std::size_t>(slot)];
    if (!image || image->IsNull() || height <= 0) return;
    dc.BitBlt(x, top, w, height, *image, (image->Width() - w) / 2, (image->Height() - height) / 2, gfx::SRCCOPY);
  };
  const int mt = v.measure_type;
  const bool stacked = mt == 3 || mt == 4;
  // Slots 0..3 belong to the first column and 4..7 to the second. The measure type decides which
  // of a column's slots are used and how d is divided; types outside 1..8 draw no pictures here.
  for (int column = 0; column < 2; ++column) {
    const int x = column == 0 ? 10 : w + 10, first = column == 0 ? 0 : 4;
    if (mt == 1 || mt == 2) {
      if (column == 0)
        picture(first, x, 470 - d, d);
      else
        picture(first, x, 470, d);
    } else if (stacked) {
      picture(first, x, 30, d / 2);
      picture(first + 2, x, 30 + d / 2, d / 2);
    } else if (mt == 5 || mt == 7) {
      // Slots run upwards, so the column's first slot lies at the bottom.
      picture(first + 1, x, 470, d / 4);
      picture(first, x, 470 + d / 4, d / 4);
    } else if (mt == 6 || mt == 8) {
      picture(first + 2, x, 470, d / 6);
      picture(first + 1, x, 470 + d / 6, d / 6);
      // Twice the rounded strip height, not d / 3, so the strips meet: for d 520 a strip is 86 and
      // this one starts 172 below 470, where 520 / 3 = 173 would leave a gap.
      picture(first, x, 470 + 2 * (d / 6), d / 6);
    }
  }
  if (stacked) {
    const instruments::InstrumentImages images = instruments::TraitsOf(v.instrument_model).images;
    const bool df = images == instruments::InstrumentImages::kBykMacPictures;
    const bool degrees = images == instruments::InstrumentImages::kImageStores;
    dc.SelectFont(font_d);
    dc.SetBkMode(gfx::TRANSPARENT);
    // Instruments of other image kinds get empty labels. The cell tops below repeat the 30 and d /
    // 2 of the stacked pictures and must follow them.
    const char* labels[2] = {df ? "DF" : degrees ? "15°" : "", df ? "45" : degrees ? "45°" : ""};
    for (int cell = 0; cell < 2; ++cell) {
      const int top = 30 + cell * (d / 2);
      Text(dc, 15, top + 6, kBlack, labels[cell]);
      Text(dc, 14, top + 5, RGB(240, 240, 60), labels[cell]);
    }
  }
  // Comes after the columns and so covers what they drew in its area, pixel rows 278 to 470.
  if (v.pictures[8] && !v.pictures[8]->IsNull()) {
    const gfx::Image& image = *v.pictures[8];
    const int dw = static_cast<int>(0.19 * client.cx);
    dc.BitBlt(static_cast<int>(0.05 * client.cx), 278, dw, 470 - 278, image, (image.Width() - dw) / 2,
              (image.Height() - (470 - 278)) / 2, gfx::SRCCOPY);
  }
  // Stacked pictures start at row 30 and can reach under this heading, hence the small font
  // without a ground; the other arrangements use the large font on black.
  dc.SelectFont(stacked ? font_d : font_c);
  dc.SetBkMode(stacked ? gfx::TRANSPARENT : gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  Text(dc, 20, 280, RGB(220, 220, 150), "TARGET              TRIAL");
  dc.RestoreDC(saved);
}

// The chart divides by the result, so the table's first entry, 0, must not be what comes back. The
// table has 19 entries, and the 18 in kRule is its last index.
double WeighingHistoryScale(double largest) {
  static constexpr double kScale[] = {0, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150, 200};
  constexpr graphs::SteppedScaleRule kRule{0, 17, 18, true, true};
  return kScale[graphs::SteppedScaleIndex(kScale, largest, kRule)];
}

double PaintWeighingHistoryChart(gfx::Canvas& dc, gfx::Size client, const WeighingHistoryView& v) {
  // A negative step means a candidate is shown: column 0 alone gets values and bars, and all four
  // columns keep their captions.
  const bool candidate_view = v.shown_step < 0;
  const int n = std::clamp(v.geometry_count, 0, 10);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  const int saved = dc.SaveDC();
  dc.SelectFont(TabletPanelFont(28));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(360, 400);
  dc.SetViewportExt(client.cx, -client.cy);
  // The same two fractions go to FlakeStripLayout further down, which keeps the flake strips in
  // line with the chart's frame.
  const float ox = 0.05f, oy = 0.97f;
  dc.SetViewportOrg(static_cast<int>(static_cast<float>(client.cx) * ox),
                    static_cast<int>(static_cast<float>(client.cy) * oy));

  // The bars' values: the colour view's dE at every geometry, the texture view's |dSg| at 15 and 45.
  std::array<std::array<double, 10>, 4> value{};
  std::array<bool, 4> drawn{};
  const int rows = candidate_view ? 1 : 4;
  const bool compare = Has(v.target, 1) && Has(v.shown_trial, 1);
  for (int s = 0; s < rows; ++s) {
    const WeighingHistoryColumn& c = v.columns[static_cast<std::size_t>(s)];
    auto& row = value[static_cast<std::size_t>(s)];
    // A step without a geometry-0 spectrum gets no bars; a candidate is always drawn, if need be
    // with bars of height 0.
    drawn[static_cast<std::size_t>(s)] = candidate_view || Has(c.trial, 0);
    if (v.view_mode == 0) {
      // When target or shown trial lacks geometry 1, nothing is compared in any column and the
      // values stay 0.
      if (compare && c.trial && (candidate_view || Has(c.trial, 0)))
        for (int g = 0; g < n; ++g) row[static_cast<std::size_t>(g)] = DeltaE(*c.trial, *v.target, g);
    } else if (c.texture[core::kTextureSg15] != 0.0f) {
      row[0] = std::fabs(c.texture[core::kTextureSg15] - v.target_texture[core::kTextureSg15]);
      row[1] = std::fabs(c.texture[core::kTextureSg45] - v.target_texture[core::kTextureSg45]);
    }
  }
  double largest = 0;
  for (const auto& row : value) {
    if (v.view_mode == 0) {
      // Geometries 0, 2 and 4 do not affect the scale. Those from 6 up do, although they have no
      // bar, so the scale can be larger than the visible bars need.
      for (int g = 1; g < n; ++g)
        if (g != 2 && g != 4) largest = std::max(largest, row[static_cast<std::size_t>(g)]);
    } else {
      largest = std::max({largest, row[0], row[1]});
    }
  }
  const double scale = WeighingHistoryScale(largest);
  // The plot is 120 units high for the full scale, so these are the heights of 1.5 and 3.0: at
  // scale 10 they are 18 and 36. At the lowest non-zero scale, 4, the upper one is 90 and still
  // leaves room for the red band.
  const int y15 = static_cast<int>(180 / scale), y30 = static_cast<int>(360 / scale);
  dc.FillSolidRect(gfx::Rect{0, 0, 320, y15}, RGB(0, 50, 0));
  dc.FillSolidRect(gfx::Rect{0, y15, 320, y30}, RGB(50, 50, 0));
  dc.FillSolidRect(gfx::Rect{0, y30, 320, 120}, RGB(50, 0, 0));
  const auto line = [&](gfx::Color pen, int x0, int y0, int x1, int y1) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, pen});
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  line(RGB(40, 200, 40), 0, y15 - 1, 320, y15 - 1);
  line(RGB(180, 180, 0), 0, y30 - 1, 320, y30 - 1);
  // Verticals part the four columns, horizontals mark tenths of the scale.
  for (int x = 80; x <= 240; x += 80) line(RGB(120, 120, 120), x, 0, x, 120);
  for (int y = 12; y <= 108; y += 12) line(RGB(120, 120, 120), 0, y, 320, y);

  static constexpr int kColourBars[3] = {1, 3, 5};
  for (int s = 0; s < rows; ++s) {
    if (!drawn[static_cast<std::size_t>(s)]) continue;
    const WeighingHistoryColumn& c = v.columns[static_cast<std::size_t>(s)];
    // Outside the candidate view only a measured column of kind 2 is coloured; other bars stay
    // grey.
    const bool judged = candidate_view || (c.measured == 1 && c.kind == 2);
    for (int b = 0; b < (v.view_mode == 0 ? 3 : 2); ++b) {
      const int g = v.view_mode == 0 ? kColourBars[b] : b;
      if (v.view_mode == 0 && g >= n) continue;
      const double bar = value[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)];
      // In the colour view the height comes from the dE computed above but the colour from the
      // stored dE, so the two can disagree. In the texture view one value serves both.
      const double judge = v.view_mode == 0 ? c.stored_de[static_cast<std::size_t>(g)] : bar;
      gfx::Color colour = RGB(120, 120, 120);
      if (judged) {
        const int hi = candidate_view ? 150 : 250, lo = candidate_view ? 60 : 80;
        // The same limits as the background bands; exactly 1.5 and exactly 3.0 are both yellow.
        colour = judge > 3.0 ? RGB(hi, lo, lo) : judge < 1.5 ? RGB(lo, hi, lo) : RGB(hi, hi, lo);
      }
      // Columns are 80 wide and bars 15 wide at a pitch of 20: the second bar of step 2 covers
      // 190..205.
      const int x = s * 80 + b * 20 + 10;
      dc.FillSolidRect(gfx::Rect{x, 0, x + 15, static_cast<int>(bar * 120 / scale)}, colour);
    }
  }
  // The border comes after bands and bars, which would otherwise paint over its lower edge.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(200, 200, 200)});
  const gfx::Point frame[] = {{0, 0}, {0, 120}, {320, 120}, {320, 0}, {0, 0}};
  dc.Polyline(frame);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  Text(dc, -13, 130, RGB(255, 0, 0), Format("%2.0f", scale));
  Text(dc, -13, 10, RGB(255, 0, 0), " 0");
  for (int s = 0; s < 4; ++s) {
    const WeighingHistoryColumn& c = v.columns[static_cast<std::size_t>(s)];
    const std::string label =
        s == 0 ? std::string(kFirstStep.For(v.language)) : Format(kCorrectionStep.For(v.language).data(), s);
    dc.SetBkColor(kBlack);  // the strip before leaves its colour as the background
    Text(dc, s * 80 + 30, 370, s == v.shown_step ? RGB(255, 0, 0) : RGB(150, 150, 150), label);
    // The strip fits between the plot's top at 120 and the flake images from 134: green once
    // measured, almost black while not.
    if (c.kind == 2)
      dc.FillSolidRect(gfx::Rect{s * 80, 124, s * 80 + 76, 130}, c.measured == 1 ? RGB(0, 255, 0) : RGB(25, 25, 25));
  }

  // Flake images per column in the chart's frame, from tristimulus values passed in.
  static const core::AngleSpectra kZero{};
  const auto xyz_of = [&](const core::AngleSpectra& s) {
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < 10; ++g)
      core::SpectrumToXYZ(s[static_cast<std::size_t>(g)], xyz[static_cast<std::size_t>(g)], 99, 99);
    return xyz;
  };
  // A missing set is replaced by zeros instead of skipping the strip. The static lifetime of kZero
  // keeps the references valid.
  const core::AngleSpectra& target = v.target ? *v.target : kZero;
  const auto target_xyz = xyz_of(target);
  const gfx::Rect all{0, 0, client.cx, client.cy};
  for (int s = 0; s < 4; ++s) {
    const WeighingHistoryColumn& c = v.columns[static_cast<std::size_t>(s)];
    // In the candidate view the trial halves of columns 1 to 3 are painted from zeros, even if
    // those columns hold a trial.
    const core::AngleSpectra& trial = c.trial && !(candidate_view && s > 0) ? *c.trial : kZero;
    const auto trial_xyz = xyz_of(trial);
    const int x0 = s * 80;
    // Each column has two halves of 38 units, target left and trial right, which leaves 4 units
    // free before the next column.
    graphs::PaintFlakeBands(dc, graphs::FlakeStripLayout(all, 360, 400, ox, oy, x0, x0 + 38, 134, 330, 200), target,
                            target_xyz, 1, 0);
    graphs::PaintFlakeBands(dc, graphs::FlakeStripLayout(all, 360, 400, ox, oy, x0 + 38, x0 + 76, 134, 330, 200), trial,
                            trial_xyz, 1, 0);
  }
  dc.RestoreDC(saved);
  return scale;
}

// Nothing is cleared here: the opaque ground of the mode label replaces what was under it, while
// the version text goes straight onto the existing background.
void PaintWeighingVersionPanel(gfx::Canvas& dc, int amount_mode, int language) {
  const int saved = dc.SaveDC();
  // Also guards the table access; any other mode shows no label. At x -90 the label lies left of
  // the panel's origin.
  if (amount_mode >= 0 && amount_mode <= 2) {
    dc.SelectFont(TabletPanelFont(14));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(RGB(204, 213, 225));
    Text(dc, -90, 0, kBlack, kAmountModes[amount_mode].For(language));
  }
  gfx::Font font =
      gfx::Font::Create(16, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::SHIFTJIS_CHARSET, "Meiryo UI");
  dc.SelectFont(font);
  dc.SetBkMode(gfx::TRANSPARENT);
  // The grey copy one pixel down and right is the shadow, so it is drawn first.
  Text(dc, 11, 1, RGB(55, 55, 55), kWeighingVersion);
  Text(dc, 10, 0, RGB(255, 255, 255), kWeighingVersion);
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
