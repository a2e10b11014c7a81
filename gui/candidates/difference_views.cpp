#include "gui/candidates/difference_views.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const core::AngleSpectra kNone{};

struct Differences {
  bool measured = false;
  core::ColourTriple target[10] = {}, sample[10] = {};
  double d[10][3] = {};  // dL*, da*, db*
  double flop = 0;
};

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

const core::WorkRecord& Work() { return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]; }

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

// The a*-b* plane at L* 50: the same for every column and paint, so it is made once.
const gfx::Color (&PlaneColours())[200][200] {
  static gfx::Color plane[200][200];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 200; ++i)
      for (int j = 0; j < 200; ++j) plane[i][j] = LabColour(50, (2 * i - 200) / 5.0, (2 * j - 200) / 5.0);
    made = true;
  }
  return plane;
}

}  // namespace

double DeltaLabScale(double m) {
  static constexpr double kSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40};
  for (int i = 0; i < 13; ++i)
    if (kSteps[i] < m && m <= kSteps[i + 1]) return kSteps[i + 1];
  return 40;
}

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
  for (int y = 0; y < 400; ++y) dc.FillSolidRect({420, y, 540, y + 1}, LabColour(y / 6.0, 0, 0));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(100, 100, 100)});
  constexpr double kPi = 3.1415926;
  for (int m = 1; m <= 10; ++m)
    for (int l = 0; l <= 180; ++l) {
      const double a0 = 2 * l * kPi / 180, a1 = (2 * l + 2) * kPi / 180;
      dc.MoveTo(static_cast<int>(20 * m * std::cos(a0)) + 200, static_cast<int>(20 * m * std::sin(a0)) + 200);
      dc.LineTo(static_cast<int>(20 * m * std::cos(a1)) + 200, static_cast<int>(20 * m * std::sin(a1)) + 200);
    }
  for (int i = 1; i <= 19; ++i) {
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
  double m = std::fabs(d.flop);
  for (int g = 0; g < n; ++g)
    if (g != 1 && g != 3)
      for (int c = 0; c < 3; ++c) m = std::max(m, std::fabs(d.d[g][c]));
  const double s = DeltaLabScale(m);
  for (int g = 0; g < n; ++g) {
    const int x = static_cast<int>(d.d[g][1] * 200 / s) + 200, y = static_cast<int>(d.d[g][2] * 200 / s) + 200;
    dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(150, 150, 150)});
    dc.MoveTo(x, 200), dc.LineTo(x, y);
    dc.MoveTo(200, y), dc.LineTo(x, y);
    dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 0)});
    dc.MoveTo(200, 200), dc.LineTo(x, y);
    dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(255, 5, 5)});
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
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

std::vector<std::string> ValueViewLines(int e) {
  std::vector<std::string> lines;
  if (Work().TargetSpectra[0][0] == 0.0 || SampleSpectra(e)[0][0] == 0.0) return lines;
  const Differences d = Compute(e);
  lines.push_back("      DL*     Da*     Db*     DE*");
  for (int i = 0; i < 6; ++i) {
    const int g = core::CandidateAngleOffset + i;
    if (g >= 10) {
      lines.push_back("");
      continue;
    }
    const double de = d.measured ? core::DeltaEab(d.sample[g], d.target[g]) : 0.0;
    lines.push_back(Format("%3d:%6.2f  %6.2f  %6.2f  %6.2f", static_cast<std::int16_t>(core::SignedAspecularAngle(g)),
                           d.d[g][0], d.d[g][1], d.d[g][2], de));
  }
  lines.push_back(Format(" DF:%6.2f", std::fabs(d.flop)));
  const bool byk = core::CurrentInstrumentModel == 12;
  lines.push_back(byk ? "     DSa     DSi     DSg     DG" : "     DSa     DSi     DSg       ");
  const float* s = SampleTexture(e);
  const float* t = Work().TextureValues;
  const auto diff = [&](int k) { return static_cast<double>(s[k] - t[k]); };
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
  for (std::size_t i = 8; i < lines.size(); ++i) dc.TextOut(20, 112 + 12 * static_cast<int>(i - 8), lines[i]);
}

}  // namespace gui::candidates
