/*
 * Paints the result panels of the touch screens: the appearance pair with its colour differences,
 * the four sparkle pictures, and the trend graph of the correction steps; it also places the knob
 * of a trial slider. Spectra are turned into L*a*b* by LabOf, differences are taken per geometry,
 * and the painters map these to pixels. ComputeTrend and ScaleOf serve both the graph and
 * TrendGraphScale, so the two agree on the scale. The painters keep no state between calls, but
 * leave their fonts, pens and colours selected in the caller's canvas.
 */
#include "app/editions/touch/touch_result_panels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_page.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "engine/recipe/touch_history.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app::touch {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kTextGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kFrameGrey = gfx::RGB(140, 140, 140);
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

// Both conversions get the same pair of codes, as do the swatches of the trend graph; a difference
// between two results means something only while they match.
core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// Emptiness is read from the first value of the first geometry alone, which must be exactly 0. A
// null pointer counts as empty too, so callers can pass a step's pointer untested.
bool Empty(const core::AngleSpectra* s) { return s == nullptr || (*s)[0][0] == 0.0; }

// dE*ab at the highlight, 45 degree and shade geometries (slots 1, 3, 5).
std::array<double, 3> ThreeDifferences(const ResultPanelData& d) {
  std::array<double, 3> out{};
  // With either side missing all three differences stay 0, and the panel prints them as 0.0.
  if (!d.standard || !d.sample) return out;
  for (int k = 0; k < 3; ++k) out[k] = core::DeltaEab(LabOf((*d.sample)[2 * k + 1]), LabOf((*d.standard)[2 * k + 1]));
  return out;
}

void Point(gfx::Canvas& dc, int x, int y, int half) { dc.Ellipse(x - half, y - half, x + half, y + half); }

constexpr Text3 kSparkleLabel{"SPARKLE:", "ｷﾗｷﾗ感:", "SPARKLE:"};
constexpr Text3 kGrainLabel{"GRAIN:", "粗さ感:", "GRAIN:"};
// These texts are passed to Format as the format string itself, by bare pointer. Each language
// must therefore keep exactly one floating-point conversion, and the texts must stay
// null-terminated literals.
constexpr Text3 kSparkleValue{"SPARKLE:%4.1f", "ｷﾗｷﾗ感:%4.1f", "SPARKLE:%4.1f"};
constexpr Text3 kGrainValue{"GRAIN  :%4.1f", "粗さ感:%4.1f", "GRAIN  :%4.1f"};
// Index order is highlight, 45 degrees, shade, the same as in ThreeDifferences; kAngleNames has to
// follow it too.
constexpr Text3 kAngleValues[3] = {{"HILITE:%5.1f", "ﾊｲﾗｲﾄ:%5.1f", "HILITE:%5.1f"},
                                   {"45 Deg:%5.1f", "45° :%5.1f", "45 do:%5.1f"},
                                   {"SHADE :%5.1f", "ｼｪｰﾄﾞ:%5.1f", "SHADE :%5.1f"}};
constexpr Text3 kAngleNames[3] = {
    {"HILITE:", "ﾊｲﾗｲﾄ:", "HILITE:"}, {"45 Deg:", "45°:", "45 do:"}, {"SHADE:", "ｼｪｰﾄﾞ:", "SHADE:"}};
constexpr Text3 kSparkle15{"15°SPARKLE", "15°ｷﾗｷﾗ感"};
constexpr Text3 kSparkle45{"45°SPARKLE", "45°ｷﾗｷﾗ感"};
constexpr Text3 kFirstStep{"F", "初回", "F"};
constexpr Text3 kCorrectionStep{"C%d", "修%d", "K%d"};

}  // namespace

core::TextureValues StandardTexture(int instrument_model, const float* target, const float* sample) {
  core::TextureValues out{};
  // Instruments without a stored target texture get the sample's own values as the standard, so a
  // texture difference against that same sample comes out as 0. The chosen pointer must lead to a
  // full set of out.size() floats.
  const float* from = TouchInstrumentOf(instrument_model).stored_target_texture ? target : sample;
  std::copy(from, from + out.size(), out.begin());
  return out;
}

void PaintAppearancePicture(const platform::ui::Window& window, gfx::Canvas& dc, const ResultPanelData& d) {
  const std::array<double, 3> de = ThreeDifferences(d);
  const int mode = d.render_mode;
  // The picture needs both spectra and a mode from 0 to 2; the value panel below is painted
  // without them as well.
  if (d.standard && d.sample && mode >= 0 && mode <= 2) {
    const core::AngleSpectra pair[2] = {*d.standard, *d.sample};
    core::ColourTriple triples[2][10] = {};
    core::TextureValues textures[2]{};
    // Sparkle and intensity of 15 and 45 degrees only; the rest stays 0.
    for (int i = 0; i < 6; ++i) {
      textures[0][i] = d.standard_texture[i];
      textures[1][i] = d.sample_texture[i];
    }
    // The enlarged picture ends at x 697 and the plain one at 629. The strip cleared further down
    // starts at 698 or 629 to match, so these edges and that rectangle have to change together.
    const int wide_h[2] = {313, 697}, wide_v[2] = {11, 346};
    const int plain_h[2] = {338, 629}, plain_v[2] = {76, 339};
    const int* horizontal = mode == 2 ? wide_h : plain_h;
    const int* vertical = mode == 2 ? wide_v : plain_v;
    const int h[2] = {horizontal[0], horizontal[1]}, v[2] = {vertical[0], vertical[1]};
    gui::graphs::PaintAppearancePair(window, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, h, v, 500, pair, triples,
                                     0, textures, mode == 0 ? 0 : 1, 0);
    if (mode == 2) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrameGrey});
      dc.MoveTo(h[0], v[0]);
      dc.LineTo(h[1], v[0]);
      dc.LineTo(h[1], v[1]);
      dc.LineTo(h[0], v[1]);
      dc.LineTo(h[0], v[0]);
    }
  }
  // In the enlarged mode the picture takes the panel's place and the values go over it; only
  // the panel's strip right of the picture is cleared of the other modes' values.
  dc.FillSolidRect(gfx::Rect{mode == 2 ? 698 : 629, 76, 780, 340}, kBlack);
  dc.SelectFont(TouchFont("MS Gothic", 16, 0, 400));
  dc.SetTextColor(kTextGrey);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrameGrey});
  const int lang = d.language;
  const double sparkle = d.sample_texture[core::kTextureSg15], grain = d.sample_texture[core::kTextureG];
  if (!instruments::DeliversSparkle(d.instrument_model)) {
    if (mode == 2) {
      dc.TextOut(710, 90, kSparkleLabel.For(lang));
      dc.TextOut(710, 110, Format("     %4.1f", sparkle));
      dc.TextOut(710, 135, kGrainLabel.For(lang));
      dc.TextOut(710, 155, Format("     %4.1f", grain));
    } else {
      dc.TextOut(680, 90, Format(kSparkleValue.For(lang).data(), sparkle));
      dc.TextOut(680, 115, Format(kGrainValue.For(lang).data(), grain));
    }
  }
  dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  for (int k = 0; k < 3; ++k) {
    if (mode == 0) {
      // HILITE first, from the top.
      const int y = k == 0 ? 180 : k == 1 ? 240 : 320;
      // The dot lies on the picture, left of its edge at 629; the line runs from it to the panel
      // and underlines the value.
      Point(dc, 600, y, 3);
      dc.MoveTo(600, y);
      dc.LineTo(650, y + 10);
      dc.LineTo(770, y + 10);
      dc.TextOut(680, y - 10, Format(kAngleValues[k].For(lang).data(), de[k]));
    } else {
      // SHADE first, from the top.
      const int g = 2 - k;
      if (mode == 1) {
        // Each row moves 20 pixels left and 40 down. For k = 1 the dot is at (550, 220), the line
        // bends at (620, 240) and ends at (760, 240), and the text starts at (665, 220).
        Point(dc, 570 - 20 * k, 180 + 40 * k, 3);
        dc.MoveTo(570 - 20 * k, 180 + 40 * k);
        dc.LineTo(640 - 20 * k, 200 + 40 * k);
        dc.LineTo(780 - 20 * k, 200 + 40 * k);
        dc.TextOut(685 - 20 * k, 180 + 40 * k, Format(kAngleValues[g].For(lang).data(), de[g]));
      } else {
        dc.TextOut(710, 200 + 50 * k, kAngleNames[g].For(lang));
        dc.TextOut(710, 220 + 50 * k, Format("    %5.1f", de[g]));
      }
    }
  }
}

void PaintSampleQuadrants(gfx::Canvas& dc, const QuadrantPictures& pictures, const ResultPanelData& d) {
  dc.FillSolidRect(gfx::Rect{629, 76, 780, 340}, kBlack);
  dc.SelectFont(TouchFont("MS Gothic", 16, 0, 400));
  dc.SetTextColor(kTextGrey);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  // The figures in brackets are sample minus standard, so a positive one means that the sample
  // sparkles more. They are drawn before the pictures because PaintPictureQuadrants selects its
  // own font and text colour.
  dc.TextOut(680, 150, kSparkle15.For(d.language));
  dc.TextOut(
      680, 170,
      Format("  (%5.2f)", double{d.sample_texture[core::kTextureSg15]} - d.standard_texture[core::kTextureSg15]));
  dc.TextOut(680, 200, kSparkle45.For(d.language));
  dc.TextOut(
      680, 220,
      Format("  (%5.2f)", double{d.sample_texture[core::kTextureSg45]} - d.standard_texture[core::kTextureSg45]));
  // The labels keep the panel's opaque black text background.
  PaintPictureQuadrants(dc, QuadrantFrame{}, pictures, {.mode = gfx::OPAQUE});
}

void PaintPictureQuadrants(gfx::Canvas& dc, const QuadrantFrame& frame, const QuadrantPictures& pictures,
                           const QuadrantLabelStyle& labels) {
  dc.SelectFont(TouchFont("MS Gothic", 14, labels.font_width, labels.font_weight));
  dc.SetTextColor(labels.text);
  dc.SetBkMode(labels.mode);
  dc.SetBkColor(kBlack);
  // Halves are rounded down and widened by one, so the boxes cover an odd frame size too. A frame
  // 290 wide gives boxes of 146, which together reach 2 pixels past its right edge; an odd width
  // reaches 1 past.
  const int w = frame.width / 2 + 1, h = frame.height / 2 + 1;
  // The target stands in the left column and the trial in the right, with 15 degrees above 45.
  const struct {
    int x, y;
    const gfx::Image* image;
    const char* label;
  } quadrants[4] = {{frame.left, frame.top, pictures.target[0], "15 deg."},
                    {frame.left, frame.top + h, pictures.target[1], "45 deg."},
                    {frame.left + w, frame.top, pictures.trial[0], "15 deg."},
                    {frame.left + w, frame.top + h, pictures.trial[1], "45 deg."}};
  for (const auto& q : quadrants) PaintCentredPicture(dc, q.image, gfx::Rect{q.x, q.y, q.x + w, q.y + h}, q.label);
}

// The box is cleared before the picture is tested, so a missing picture leaves plain black without
// a label and wipes whatever was there. The label uses the font and colours that the caller has
// selected.
void PaintCentredPicture(gfx::Canvas& dc, const gfx::Image* image, gfx::Rect box, const char* label) {
  dc.FillSolidRect(box, kBlack);
  if (image == nullptr || image->IsNull() || image->Width() <= 0 || image->Height() <= 0) return;
  const int w = box.right - box.left, h = box.bottom - box.top;
  // The picture's centre over the box's; a smaller picture stands in the middle, on black.
  const int sx = (image->Width() - w) / 2, sy = (image->Height() - h) / 2;
  // A positive sx crops, a negative one insets. In a box 146 wide, a picture of 200 gives sx 27
  // and is copied from column 27 for 146 columns; one of 100 gives -23 and is drawn whole, 23
  // pixels in. Height works the same way on its own.
  dc.BitBlt(box.left + std::max(-sx, 0), box.top + std::max(-sy, 0), std::min(w, image->Width()),
            std::min(h, image->Height()), *image, std::max(sx, 0), std::max(sy, 0), gfx::SRCCOPY);
  dc.TextOut(box.left + 5, box.top + 5, label);
}

namespace {

// dE*ab per geometry of a sample against the standard's L*a*b*.
std::array<double, 10> TrendDifferences(const std::array<core::ColourTriple, 10>& standard, const core::AngleSpectra& s,
                                        int geometries) {
  // Slots from `geometries` upwards stay 0. The standard comes already converted, so that it is
  // not computed again for each step.
  std::array<double, 10> out{};
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple lab = LabOf(s[g]);
    double sum = 0;
    for (int c = 0; c < 3; ++c) sum += (lab[c] - standard[g][c]) * (lab[c] - standard[g][c]);
    // The distance is the plain Euclidean one: differences of 3, 4 and 0 give 5.
    out[g] = std::sqrt(sum);
  }
  return out;
}

// Geometries 0, 2 and 4 neither raise the scale nor get a curve; both places must use this one
// test, or a curve could leave the plot.
bool Counted(int g) { return g != 0 && g != 2 && g != 4; }

// What stands for step t: the screen's colour for the current step once it has one, else the
// step's own spectra.
const core::AngleSpectra* StepSample(const TrendGraphData& d, int t) {
  return t == d.current_step && !Empty(d.current_sample) ? d.current_sample : d.steps[t];
}

struct TrendValues {
  std::array<core::ColourTriple, 10> standard{};
  // Tells a missing candidate from one whose differences are all 0.
  bool has_candidate = false;
  std::array<double, 10> candidate{};
  std::array<std::array<double, 10>, 10> steps{};
  int geometries = 0;
};

TrendValues ComputeTrend(const TrendGraphData& d) {
  TrendValues v;
  // The arrays here hold ten geometries, so a larger count is cut to 10 and a negative one to 0.
  v.geometries = std::clamp(d.geometry_count, 0, 10);
  if (!d.standard) return v;
  for (int g = 0; g < v.geometries; ++g) v.standard[g] = LabOf((*d.standard)[g]);
  if (!Empty(d.candidate)) {
    v.has_candidate = true;
    v.candidate = TrendDifferences(v.standard, *d.candidate, v.geometries);
  }
  for (int t = 0; t < 10; ++t)
    if (!Empty(d.steps[t])) v.steps[t] = TrendDifferences(v.standard, *StepSample(d, t), v.geometries);
  return v;
}

// The maximum is taken over all ten steps, not just the four shown, so the scale stays put when
// first_column moves. Steps without values hold 0 and cannot raise it.
double ScaleOf(const TrendValues& v) {
  double m = 0;
  for (int g = 0; g < v.geometries; ++g) {
    if (!Counted(g)) continue;
    if (v.has_candidate) m = std::max(m, v.candidate[g]);
    for (const auto& s : v.steps) m = std::max(m, s[g]);
  }
  return engine::StepTrendScale(m);
}

}  // namespace

double TrendGraphScale(const TrendGraphData& d) { return ScaleOf(ComputeTrend(d)); }

void PaintTrialTrendGraph(const platform::ui::Window& window, gfx::Canvas& dc, gfx::Rect frame,
                          const TrendGraphData& d) {
  dc.FillSolidRect(frame, kBlack);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0 || !d.standard) return;
  // Logical 450 x 470, y upwards, the origin 5 % in and 3 % above the bottom.
  const int ox = frame.left + static_cast<int>(0.05 * width), oy = frame.top + static_cast<int>(0.97 * height);
  auto X = [&](int lx) { return ox + lx * width / 450; };
  auto Y = [&](int ly) { return oy - ly * height / 470; };
  auto Fill = [&](int x0, int y0, int x1, int y1, gfx::Color c) {
    // Logical y grows upwards and pixels downwards, so the larger y1 becomes the rectangle's top.
    dc.FillSolidRect(gfx::Rect{X(x0), Y(y1), X(x1), Y(y0)}, c);
  };
  auto Line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(X(x0), Y(y0));
    dc.LineTo(X(x1), Y(y1));
  };
  const TrendValues v = ComputeTrend(d);
  const double scale = ScaleOf(v);
  // A difference equal to the scale reaches the plot's top at 200; with a scale of 5, a difference
  // of 2 stands at 80. The scale is a divisor and must not be 0.
  auto At = [&](double de) { return static_cast<int>(de * 200 / scale); };
  // These are the heights of dE 1.5 and 3.0, since 1.5 * 200 = 300 and 3 * 200 = 600. A scale of 5
  // puts them at 60 and 120; a scale of 2 at 150 and 300, where the olive band is cut at 200 and
  // no red one is drawn.
  const int green = static_cast<int>(300 / scale), olive = static_cast<int>(600 / scale);
  Fill(0, 0, 400, std::min(green, 200), gfx::RGB(0, 50, 0));
  Fill(0, std::min(green, 200), 400, std::min(olive, 200), gfx::RGB(50, 50, 0));
  if (olive < 200) Fill(0, olive, 400, 200, gfx::RGB(50, 0, 0));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(30, 240, 20)});
  if (green - 1 <= 200) Line(0, green - 1, 400, green - 1);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
  if (olive - 1 <= 200) Line(0, olive - 1, 400, olive - 1);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int x = 50; x <= 350; x += 50) Line(x, 0, x, 200);
  for (int y = 20; y <= 180; y += 20) Line(0, y, 400, y);
  // No curve is drawn until the first step has spectra.
  const bool first_filled = !Empty(d.steps[0]);
  for (int g = 0; g < v.geometries && first_filled; ++g) {
    if (!Counted(g)) continue;
    // Yellow is geometry 1 and green geometry 3; geometry 5 and those above it share the red.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1,
                          g == 1   ? gfx::RGB(220, 220, 0)
                          : g == 3 ? gfx::RGB(30, 240, 20)
                                   : gfx::RGB(220, 50, 30)});
    for (int j = 0; j < 4; ++j) {
      const int t = d.first_column + j;
      // The candidate stands on the plot's left edge, and its line leads to step 0 in the middle
      // of the first column.
      if (t == 0 && v.has_candidate) Line(0, At(v.candidate[g]), 50, At(v.steps[0][g]));
      if (t >= 0 && t + 1 <= 9 && !Empty(d.steps[t + 1]))
        Line(100 * j + 50, At(v.steps[t][g]), 100 * j + 150, At(v.steps[t + 1][g]));
    }
  }
  // The border and the half-scale line come after the curves so that they stay visible over them.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  Line(0, 0, 0, 200);
  Line(0, 200, 400, 200);
  Line(400, 200, 400, 0);
  Line(400, 0, 0, 0);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  Line(0, 100, 400, 100);
  // Text shrinks with the frame but not below 8: a height of 470 gives 32, while 100 would give 6
  // and is raised to 8.
  dc.SelectFont(TouchFont("MS Gothic", std::max(32 * height / 470, 8), 0, 400));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(X(0), Y(235), Format("SCALE:%4.1f", scale));
  for (int j = 0; j < 4; ++j) {
    const int t = d.first_column + j;
    if (t < 0 || t > 9) continue;
    dc.SetTextColor(t == d.current_step ? gfx::RGB(255, 0, 0) : gfx::RGB(150, 150, 150));
    const std::string label =
        t == 0 ? std::string(kFirstStep.For(d.language)) : Format(kCorrectionStep.For(d.language).data(), t);
    dc.TextOut(X(100 * j + 40), Y(445), label);
    // Only steps of kind 2 carry this bar, green when `read` is 1 and dark otherwise. It is as
    // wide as the column's two swatches, leaving a gap of 4 before the next column.
    if (d.kinds[t] == 2)
      Fill(100 * j, 240, 100 * j + 96, 250, d.read[t] == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(25, 25, 25));
  }
  // The swatches: target and step of each column, as flake strips in the graph's mapping.
  std::array<core::ColourTriple, 10> standard_xyz{};
  for (int g = 0; g < 10; ++g) core::SpectrumToXYZ((*d.standard)[g], standard_xyz[g], 99, 99);
  for (int j = 0; j < 4; ++j) {
    const int t = d.first_column + j;
    // Each column's pair touches: for j = 1 the target covers 100 to 148 and the step 148 to 196.
    // The target is painted before the range test, so a column outside steps 0 to 9 still shows
    // it.
    const gui::graphs::FlakeImageLayout target =
        gui::graphs::FlakeStripLayout(frame, 450, 470, 0.05f, 0.97f, 100 * j, 100 * j + 48, 255, 410, 400);
    gui::graphs::PaintFlakeImage(window, target, *d.standard, standard_xyz, 1, 0);
    if (t < 0 || t > 9) continue;
    const core::AngleSpectra* sample = StepSample(d, t);
    // An empty step has no colour: its swatch is left to the graph's black rather than painted
    // from zero spectra.
    if (Empty(sample)) continue;
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < 10; ++g) core::SpectrumToXYZ((*sample)[g], xyz[g], 99, 99);
    const gui::graphs::FlakeImageLayout step =
        gui::graphs::FlakeStripLayout(frame, 450, 470, 0.05f, 0.97f, 100 * j + 48, 100 * j + 96, 255, 410, 400);
    gui::graphs::PaintFlakeImage(window, step, *sample, xyz, 1, 0);
  }
}

// The knob's left edge moves by a whole-pixel share of the track per trial and is kept between
// `left` and right - knob_width. With no steps the share is 0, which avoids a division by zero.
int TrialKnobX(int left, int right, int steps, int knob_width, int trial) {
  const int step = steps > 0 ? (right - left) / steps : 0;
  const int x = left + trial * step;
  if (x < left) return left;
  // The last trial is set flush with the right end. On a track from 100 to 500 with 10 steps and a
  // knob 30 wide, trial 3 stands at 220, and trial 9 at 470 instead of the computed 460.
  if (trial == steps - 1 || x + knob_width > right) return right - knob_width;
  return x;
}

}  // namespace app::touch
