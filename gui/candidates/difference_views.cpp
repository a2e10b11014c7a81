/*
 * Works out how one list entry differs from the current target and paints the result in three
 * forms: a colour plane with bars, rows of text, and a texture plane. The entry index is looked up
 * in the history table when CandidateDialogMode is 1 and in the output table otherwise; the target
 * is the work record picked by CurrentWork. Compute turns both spectra into L*a*b* values and
 * differences for the first two views, while the texture view reads the stored texture values
 * directly. The two graphic views choose one full scale first and then place their marks with it.
 */
#include "gui/candidates/difference_views.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/screen_colours.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "gui/graphs/ring_target.h"
#include "gui/graphs/stepped_scale.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const core::AngleSpectra kNone{};

// Differences are sample minus target, so a positive dL* means the entry is lighter. While
// measured is false, d keeps its zeros and the views show no colour difference.
struct Differences {
  bool measured = false;
  core::ColourTriple target[10] = {}, sample[10] = {};
  double d[10][3] = {};  // dL*, da*, db*
  double flop = 0;
};

// Returns a reference into the table or to the static empty spectrum, so nothing is copied. An
// index outside the table in use gives the empty one, whose zero first value the text view takes
// as "no spectrum".
const core::AngleSpectra& SampleSpectra(int e) {
  if (core::CandidateDialogMode == 1)
    return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TrialSpectra : kNone;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].PredictedSpectra : kNone;
}

const float* SampleTexture(int e) {
  static const float kZero[10] = {};
  if (core::CandidateDialogMode == 1)
    return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TextureValues : kZero;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].TextureValues : kZero;
}

// The clamp keeps an unset or too large work number inside the table: -1 reads record 0.
const core::WorkRecord& Work() { return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]; }

// The geometry count is limited to ten because target, sample and d have ten rows. Rows from the
// count upwards stay zero, which the text view relies on when it prints angles that were not
// measured.
Differences Compute(int e) {
  Differences r;
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const core::AngleSpectra& t = Work().TargetSpectra;
  const core::AngleSpectra& s = SampleSpectra(e);
  for (int g = 0; g < n; ++g) {
    core::ColourTriple xyz;
    core::SpectrumToXYZ(t[g], xyz, 99, 99);
    core::XYZToLab(xyz, r.target[g], 99, 99);
    core::SpectrumToXYZ(s[g], xyz, 99, 99);
    core::XYZToLab(xyz, r.sample[g], 99, 99);
  }
  // An L* of exactly zero at the first geometry stands for a missing spectrum on that side.
  // Subtracting from a missing side would otherwise show the other side's full colour as the
  // difference.
  r.measured = n > 0 && r.target[0][0] != 0.0 && r.sample[0][0] != 0.0;
  if (r.measured)
    for (int g = 0; g < n; ++g)
      for (int c = 0; c < 3; ++c) r.d[g][c] = r.sample[g][c] - r.target[g][c];
  r.flop = core::FlopIndex(r.sample, 0) - core::FlopIndex(r.target, 0);
  return r;
}

gfx::Color LabColour(double l, double a, double b) {
  core::ColourTriple xyz;
  core::LabToXYZ({l, a, b}, xyz, 99, 99);
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = std::clamp(static_cast<int>(rgb[k] * 255.0f), 0, 255);
  return gfx::RGB(c[0], c[1], c[2]);
}

// The a*-b* plane at L* 50: the same for every column, so it is made again only when the
// white point or the working RGB space it is converted with has changed.
const gfx::Color (&PlaneColours())[200][200] {
  static gfx::Color plane[200][200];
  static core::ColourTriple white{};
  static int rgb_space = -1;
  static bool made = false;
  const core::ColourTriple now = core::IlluminantWhitePoint(99, 99);
  const int space = core::SettingsBlock.RgbWorkingSpaceSetting;
  if (!made || now != white || space != rgb_space) {
    // Cell i stands for an a* from -40 in steps of 0.4, and j for b* in the same way: i = 0 gives
    // -40, i = 100 gives 0 and i = 199 gives 39.6. The neutral point therefore falls on the
    // crossing of the axes at 200, 200.
    for (int i = 0; i < 200; ++i)
      for (int j = 0; j < 200; ++j) plane[i][j] = LabColour(50, (2 * i - 200) / 5.0, (2 * j - 200) / 5.0);
    white = now;
    rgb_space = space;
    made = true;
  }
  return plane;
}

}  // namespace

double DeltaLabScale(double m) { return graphs::RingTargetScale(m); }

// Draws in a 640 by 470 logical space whose y axis points up, since the viewport height is
// negative. The a*-b* plane takes 0 to 400 on both axes, the L* bars 420 to 540 across and the
// flop bar 560 to 605; zero difference is at 200 in each of them.
void PaintDeltaLabView(gfx::Canvas& dc, gfx::Size client, int e) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SelectFont(gfx::Font::Create(static_cast<int>(client.cy / 9.0f), 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0,
                                  "MS Gothic"));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(640, 470);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.03), static_cast<int>(client.cy * 0.95));
  const Differences d = Compute(e);
  const auto& plane = PlaneColours();
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) dc.FillSolidRect({2 * i, 2 * j, 2 * i + 2, 2 * j + 2}, plane[i][j]);
  // The grey ramp behind the L* bars runs from L* 0 at the bottom to 66.5 at y = 399. It is a
  // backdrop and does not follow the scale.
  for (int y = 0; y < 400; ++y) dc.FillSolidRect({420, y, 540, y + 1}, LabColour(y / 6.0, 0, 0));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(100, 100, 100)});
  constexpr double kPi = 3.1415926;
  // Ten rings, each made of two-degree chords, stand at tenths of the full scale: ring m has
  // radius 20 * m, and the tenth touches the frame at 200 units from the centre.
  for (int m = 1; m <= 10; ++m)
    for (int l = 0; l <= 180; ++l) {
      const double a0 = 2 * l * kPi / 180, a1 = (2 * l + 2) * kPi / 180;
      dc.MoveTo(static_cast<int>(20 * m * std::cos(a0)) + 200, static_cast<int>(20 * m * std::sin(a0)) + 200);
      dc.LineTo(static_cast<int>(20 * m * std::cos(a1)) + 200, static_cast<int>(20 * m * std::sin(a1)) + 200);
    }
  for (int i = 1; i <= 19; ++i) {
    // The middle line at 200 is left to the black axes drawn below.
    if (i == 10) continue;
    dc.MoveTo(20 * i, 0), dc.LineTo(20 * i, 400);
    dc.MoveTo(0, 20 * i), dc.LineTo(400, 20 * i);
    dc.MoveTo(420, 20 * i), dc.LineTo(540, 20 * i);
    dc.MoveTo(560, 20 * i), dc.LineTo(605, 20 * i);
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 0, 0)});
  dc.MoveTo(200, 0), dc.LineTo(200, 400);
  dc.MoveTo(0, 200), dc.LineTo(400, 200);
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The scale starts from the flop difference because its bar shares the scale with the colour
  // differences. Geometries 1 and 3 do not raise it, yet the next loop still plots them, so their
  // values may exceed the full scale.
  double m = std::fabs(d.flop);
  for (int g = 0; g < n; ++g)
    if (g != 1 && g != 3)
      for (int c = 0; c < 3; ++c) m = std::max(m, std::fabs(d.d[g][c]));
  const double s = DeltaLabScale(m);
  for (int g = 0; g < n; ++g) {
    graphs::PlotDifferencePoint(dc, d.d[g][1], d.d[g][2], s, nullptr);
    // The bar grows from the zero line at 200: with a scale of 5, a dL* of 2.5 ends at 300 and one
    // of -2.5 at 100.
    dc.FillSolidRect({430 + 23 * g, 200, 440 + 23 * g, static_cast<int>(d.d[g][0] * 200 / s) + 200},
                     gfx::RGB(0, 255, 0));
  }
  dc.FillSolidRect({575, 200, 595, static_cast<int>(d.flop * 200 / s) + 200}, gfx::RGB(150, 150, 150));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(150, 150, 150)});
  const gfx::Point f1[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}};
  const gfx::Point f2[] = {{420, 0}, {420, 400}, {540, 400}, {540, 0}, {420, 0}};
  const gfx::Point f3[] = {{560, 0}, {560, 400}, {605, 400}, {605, 0}, {560, 0}};
  dc.Polyline(f1), dc.Polyline(f2), dc.Polyline(f3);
  dc.MoveTo(420, 200), dc.LineTo(540, 200);
  dc.MoveTo(560, 200), dc.LineTo(605, 200);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(0, 435, Format("SCALE:%4.1f", s));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(310, 435, "Da*-Db*");
  dc.TextOut(425, 435, "DL*");
  dc.TextOut(563, 435, "DFlp");
}

// A result that is not empty always begins with eight lines: the heading, six angle rows and the
// flop row. PaintValueView indexes these eight without a check, so a change to their number has to
// be made in both places.
std::vector<std::string> ValueViewLines(int e) {
  std::vector<std::string> lines;
  if (Work().TargetSpectra[0][0] == 0.0 || SampleSpectra(e)[0][0] == 0.0) return lines;
  const Differences d = Compute(e);
  lines.push_back("      DL*     Da*     Db*     DE*");
  for (int i = 0; i < 6; ++i) {
    const int g = core::CandidateAngleOffset + i;
    // An angle past the tenth geometry still takes up a line, which keeps the flop row at index 7.
    // With an offset of 5 the rows are geometries 5 to 9 and one blank.
    if (g >= 10) {
      lines.push_back("");
      continue;
    }
    const double de = d.measured ? core::DeltaEab(d.sample[g], d.target[g]) : 0.0;
    lines.push_back(Format("%3d:%6.2f  %6.2f  %6.2f  %6.2f", static_cast<std::int16_t>(core::WholeAspecularAngle(g)),
                           d.d[g][0], d.d[g][1], d.d[g][2], de));
  }
  // The flop difference is shown without its sign, unlike the colour and texture differences
  // around it.
  lines.push_back(Format(" DF:%6.2f", std::fabs(d.flop)));
  const bool byk = instruments::IsBykMacI(core::CurrentInstrumentModel);
  lines.push_back(byk ? "     DSa     DSi     DSg     DG" : "     DSa     DSi     DSg       ");
  const float* s = SampleTexture(e);
  const float* t = Work().TextureValues;
  const auto diff = [&](int k) { return static_cast<double>(s[k] - t[k]); };
  // Graininess has no angle of its own, so its difference is printed at the end of the 15-degree
  // row.
  if (byk || core::CandidateDialogMode == 1)
    lines.push_back(Format("15:%6.2f  %6.2f  %6.2f  %6.2f", diff(core::kTextureSa15), diff(core::kTextureSi15),
                           diff(core::kTextureSg15), diff(core::kTextureG)));
  else
    lines.push_back(Format("15:%6.2f  %6.2f  %6.2f       ", diff(core::kTextureSa15), diff(core::kTextureSi15),
                           diff(core::kTextureSg15)));
  lines.push_back(Format("45:%6.2f  %6.2f  %6.2f       ", diff(core::kTextureSa45), diff(core::kTextureSi45),
                         diff(core::kTextureSg45)));
  if (byk)
    lines.push_back(Format("75:%6.2f  %6.2f  %6.2f       ", diff(core::kTextureSa75), diff(core::kTextureSi75),
                           diff(core::kTextureSg75)));
  return lines;
}

std::string ValueViewTextureLine(int e) {
  if (core::DeltaEVariant != 3) return {};
  if (Work().TargetSpectra[0][0] == 0.0 || SampleSpectra(e)[0][0] == 0.0) return {};
  const float* s = SampleTexture(e);
  const float* t = Work().TextureValues;
  // The triple is ordered Si, Sa, G, while the texture plane puts Sa on the horizontal axis. The
  // final argument of each call below is the angle class, 0 for 15 degrees and 1 for 45.
  auto triple = [](const float* v, int si, int sa) { return core::TextureTriple{v[si], v[sa], v[core::kTextureG]}; };
  const double dt15 = core::TextureDifference(triple(t, core::kTextureSi15, core::kTextureSa15),
                                              triple(s, core::kTextureSi15, core::kTextureSa15), 0);
  const double dt45 = core::TextureDifference(triple(t, core::kTextureSi45, core::kTextureSa45),
                                              triple(s, core::kTextureSi45, core::kTextureSa45), 1);
  return Format("DTrdm 15:%4.2f 45:%4.2f", dt15, dt45);
}

void PaintValueView(gfx::Canvas& dc, gfx::Size client, int e) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  const std::vector<std::string> lines = ValueViewLines(e);
  if (lines.empty()) return;
  dc.SelectFont(gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0, "MS Gothic"));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  for (int i = 0; i < 8; ++i) dc.TextOut(20, i == 7 ? 96 : 12 + 12 * i, lines[static_cast<std::size_t>(i)]);
  dc.SetTextColor(gfx::RGB(180, 240, 240));
  // The texture block starts at y = 112 with its heading. With the 75-degree row it has four lines
  // and the last is at 148, which leaves 167 free for the bold texture-difference line.
  for (std::size_t i = 8; i < lines.size(); ++i) dc.TextOut(20, 112 + 12 * static_cast<int>(i - 8), lines[i]);
  if (const std::string dt = ValueViewTextureLine(e); !dt.empty()) {
    dc.SelectFont(gfx::Font::Create(18, 0, 0, 0, gfx::FW_BOLD, false, false, false, 0, "MS Gothic"));
    dc.SetTextColor(gfx::RGB(230, 230, 130));
    dc.TextOut(20, 167, dt);
  }
}

namespace {

// The full-scale steps of the texture plane, single precision as stored.
constexpr float kTextureScaleSteps[12] = {0, 0.1f, 0.25f, 0.5f, 1, 2.5f, 5, 10, 20, 25, 50, 100};

// One test decides the third class for the scale, the marks and the text, so that they agree on
// which classes are in play.
bool ThirdClassShown() { return instruments::IsBykMacI(core::CurrentInstrumentModel); }

}  // namespace

double TextureDeltaScale(const float target[10], const float sample[10], bool third_class) {
  double m = 0;
  // Class c has its three values at 3 * c to 3 * c + 2, so the loop reaches index 8 at most.
  // Graininess is not among them: its bar uses this scale but does not influence it.
  for (int c = 0; c < (third_class ? 3 : 2); ++c)
    for (int k = 0; k < 3; ++k) m = std::max(m, std::fabs(static_cast<double>(sample[3 * c + k]) - target[3 * c + k]));
  double steps[12];
  for (int i = 0; i < 12; ++i) steps[i] = kTextureScaleSteps[i];
  const int index = graphs::SteppedScaleIndex(steps, m, graphs::SteppedScaleRule{0, 10, 11});
  // Step 0 is zero and would make TextureDeltaPosition divide by zero. The lower limit of 1 gives
  // an entry equal to its target a full scale of 0.1.
  return steps[std::clamp(index, 1, 11)];
}

// Zero lands on 500, the full scale on 1000 and its negative on 0: a difference of 2.5 on a scale
// of 5 gives 750.
int TextureDeltaPosition(double d, double scale) { return static_cast<int>(d * 500 / scale) + 500; }

// The plane plots Sa across and Si up, each read at its own position of the texture values;
// the contour comes in (Si, Sa) offsets and is turned into the plane's.
void TextureDeltaContour(const float target[10], double tolerance, int c, core::ContourPoint points[180]) {
  core::TextureToleranceContour(
      {target[core::kTextureSi15 + 3 * c], target[core::kTextureSa15 + 3 * c], target[core::kTextureG]}, tolerance,
      points, c, 0);
  for (int i = 0; i < 180; ++i) std::swap(points[i].x, points[i].y);
}

void PaintTextureDeltaView(gfx::Canvas& dc, gfx::Size client, int e) {
  // The state saved here takes in the clip region and the mapping, and RestoreDC on the last line
  // brings it back. A return added in between would leave the caller's canvas clipped and scaled.
  const int saved = dc.SaveDC();
  // A wide tolerance's contour runs far past the plane: it stays inside the panel.
  dc.IntersectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SelectFont(gfx::Font::Create(90, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0, "MS Gothic"));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1900, 1320);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.5 / 19), static_cast<int>(client.cy * 12.2 / 13.2));
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      // The green rises with the product of both coordinates and is cut into steps of 8: at i = j
      // = 50, v is about 43.5, which gives 13 * 8 = 104.
      const double v = 100 * std::pow((i / 100.0) * (j / 100.0), 0.6);
      const int green = std::clamp(static_cast<int>(32 * v / 100) * 8, 0, 255);
      dc.FillSolidRect({10 * i, 10 * j, 10 * i + 10, 10 * j + 10}, gfx::RGB(0, green, 0));
    }
  for (int j = 0; j < 100; ++j)
    dc.FillSolidRect({1100, 10 * j, 1350, 10 * j + 10},
                     gfx::RGB(0, 0, std::clamp(static_cast<int>(32 * j / 100.0) * 8, 0, 255)));
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  for (int i = 1; i <= 9; ++i) {
    line(100 * i, 0, 100 * i, 1000);
    line(0, 100 * i, 1000, 100 * i);
    line(1100, 100 * i, 1350, 100 * i);
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)});
  line(0, 500, 1000, 500);
  line(500, 0, 500, 1000);
  line(1100, 500, 1350, 500);
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(0, 0, 1000, 1000);
  dc.Rectangle(1100, 0, 1350, 1000);

  const float* target = Work().TextureValues;
  const float* sample = SampleTexture(e);
  const bool third = ThirdClassShown();
  const double scale = TextureDeltaScale(target, sample, third);
  auto at = [scale](double d) { return TextureDeltaPosition(d, scale); };
  auto delta = [&](int k) { return static_cast<double>(sample[k]) - target[k]; };
  static constexpr gfx::Color kPointPens[3] = {gfx::RGB(255, 55, 30), gfx::RGB(150, 30, 10), gfx::RGB(90, 10, 0)};
  static constexpr gfx::Color kGradePens[3] = {gfx::RGB(255, 55, 255), gfx::RGB(150, 30, 150), gfx::RGB(90, 10, 90)};
  dc.SelectStockObject(gfx::WHITE_BRUSH);
  bool content = false;
  // Draws a white line from the zero point to the value and a dot on its end. It also sets
  // content, without which the text blocks on the right are left out.
  auto mark = [&](int x0, int y0, int x, int y, gfx::Color pen) {
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)});
    line(x0, y0, x, y);
    dc.SelectPen({gfx::PS_SOLID, 10, pen});
    dc.Ellipse(x - 15, y - 15, x + 15, y + 15);
    content = true;
  };
  for (int c = 0; c < (third ? 3 : 2); ++c) {
    const int sg = core::kTextureSg15 + 3 * c, sa = core::kTextureSa15 + 3 * c, si = core::kTextureSi15 + 3 * c;
    // A zero Sa on either side counts as not measured, and the class then gets no point; the grade
    // bar below tests Sg in the same way.
    if (target[sa] != 0 && sample[sa] != 0) mark(500, 500, at(delta(sa)), at(delta(si)), kPointPens[c]);
    if (target[sg] != 0 && sample[sg] != 0) mark(1150 + 50 * c, 500, 1150 + 50 * c, at(delta(sg)), kGradePens[c]);
  }
  if (third && target[core::kTextureG] != 0 && sample[core::kTextureG] != 0)
    mark(1300, 500, 1300, at(delta(core::kTextureG)), kPointPens[0]);

  const float* tolerance = Work().ToleranceExt.Values;
  if (tolerance[0] != 0 || tolerance[1] != 0) {
    static constexpr gfx::Color kContours[2] = {gfx::RGB(50, 200, 200), gfx::RGB(50, 200, 50)};
    for (int c = 0; c < 2; ++c) {
      // A class without a tolerance has no contour to draw.
      if (tolerance[c] == 0) continue;
      core::ContourPoint points[180];
      TextureDeltaContour(target, tolerance[c], c, points);
      dc.SelectPen({gfx::PS_SOLID, 1, kContours[c]});
      // Starting from the last of the 180 points closes the contour, because the loop then draws
      // to the first point and on round to the last.
      dc.MoveTo(at(points[179].x), at(points[179].y));
      for (const core::ContourPoint& p : points) dc.LineTo(at(p.x), at(p.y));
    }
  }

  dc.SetBkColor(gfx::RGB(0, 0, 0));
  if (content) {
    struct Block {
      const char* title;
      gfx::Color colour;
      int y;
    } const blocks[3] = {{"15 deg.", gfx::RGB(220, 220, 150), 1200},
                         {"45 deg.", gfx::RGB(150, 230, 150), 810},
                         {"75 deg.", gfx::RGB(150, 150, 230), 420}};
    // Blocks are 390 units apart and hold four lines of 90 each. Once one mark has been drawn, the
    // differences of each active class are listed, including those of a class that got no point.
    for (int c = 0; c < (third ? 3 : 2); ++c) {
      dc.SetTextColor(blocks[c].colour);
      dc.TextOut(1430, blocks[c].y, blocks[c].title);
      dc.TextOut(1430, blocks[c].y - 90, Format("Sa:%5.1f", delta(core::kTextureSa15 + 3 * c)));
      dc.TextOut(1430, blocks[c].y - 180, Format("Si:%5.1f", delta(core::kTextureSi15 + 3 * c)));
      dc.TextOut(1430, blocks[c].y - 270, Format("Sg:%5.1f", delta(core::kTextureSg15 + 3 * c)));
    }
    if (third) {
      dc.SetTextColor(gfx::RGB(250, 250, 230));
      dc.TextOut(1430, 30, Format("G :%5.1f", delta(9)));
    }
  }
  dc.SetTextColor(gfx::RGB(250, 50, 50));
  dc.TextOut(0, 1200, Format("Scale:%5.1f", scale));
  dc.RestoreDC(saved);
}

}  // namespace gui::candidates
