// The page around the formula block: header, step heading, colour data, footer, reflectance
// graph, difference graph and colour panel, the same for every coat type.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/main_window_title.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "gui/reports/colour_data_report.h"
#include "gui/reports/formula_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kFramePen = gfx::RGB(0x32, 0xC8, 0xC8), kRulePen = gfx::RGB(0xC8, 0xDC, 0xDC),
                     kCurveFramePen = gfx::RGB(40, 40, 130), kTargetPen = gfx::RGB(0x82, 0xE6, 0x82),
                     kSamplePen = gfx::RGB(0x96, 0x96, 0x00), kAxisPen = gfx::RGB(0x6E, 0x6E, 0x6E),
                     kVectorPen = gfx::RGB(0x32, 0xFA, 0x0A), kMarkerPen = gfx::RGB(0xFF, 0, 0);

// At the default quality, the body font too: the platform font carries no quality, and for a
// TrueType face such as this one proof quality draws the same glyphs.
gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}
gfx::Pen SolidPen(int width, gfx::Color c) { return gfx::Pen{gfx::PS_SOLID, width, c}; }

// Moves the canvas's current position, and draws with whichever pen is selected at the time.
void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}
// A closed polyline leaves the interior untouched, so a frame can be drawn over finished curves
// and bars.
void Frame(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  const gfx::Point p[5] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  dc.Polyline(p);
}

// 0, 1, 2, 2.5, 5 ... 300: the first step above the largest value, 300 outside.
double FullScale(double m) {
  static constexpr double kSteps[] = {0, 1, 2, 2.5, 5, 10, 20, 50, 100, 150, 200, 250, 300};
  // The upper end of each step is included: 2.3 and 2.5 both give 2.5, 2.6 gives 5. A value of 0
  // matches no step and falls through to 300, so the result is positive and can be divided by.
  for (int i = 0; i < 12; ++i)
    if (kSteps[i] < m && m <= kSteps[i + 1]) return kSteps[i + 1];
  return 300;
}

// Both conversions must use the same pair of codes, since L*a*b* is relative to the white of the
// light the XYZ values were computed for. The codes are fixed here and not taken from the work
// record.
core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

gfx::Color DisplayColour(const core::Spectrum31& s) {
  int rgb[3] = {};
  core::SpectrumToDisplayRGB(s.data(), rgb);
  return gfx::RGB(rgb[0], rgb[1], rgb[2]);
}

// Mixes k parts of b into n - k parts of a, channel by channel, truncating the result. For a
// channel going from 200 to 100 with k = 3 and n = 10 this gives 140 + 30 = 170. At k = 0 the
// result is a itself.
gfx::Color Blend(gfx::Color a, gfx::Color b, int k, int n) {
  const auto ch = [&](int shift) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<int>(ca * (n - k) / static_cast<double>(n) + cb * k / static_cast<double>(n));
  };
  return gfx::RGB(ch(0), ch(8), ch(16));
}

// The primary-data reflectance set `set` (0..2) of a colorant.
const core::AngleSpectra* ChipSpectra(int category, int id, int set) {
  // The id and set are checked before they index a table; null tells the chip drawing to skip this
  // colorant.
  if (id < 0 || id >= core::kColorantSlots || set < 0 || set > 2) return nullptr;
  switch (category) {
    case core::kAbsorption:
      return &core::ClLevelSpectraW[id][set];
    case core::kMetallic:
      return &core::EmLevelSpectraW[id][set];
    case core::kPearl:
      return &core::EpLevelSpectraW[id][set];
    case core::kFlopControl:
      return &core::FfLevelSpectraW[id][set];
    default:
      return nullptr;
  }
}

std::string LightSourceText(int code, bool layered) {
  // The two header styles read the same code differently: 99 is D65 on the layered page but the
  // current illuminant's name on the other, and 2 is known only there. An unknown code leaves the
  // label without a value.
  if (layered) {
    switch (code) {
      case 0:
        return "Illuminant A";
      case 1:
        return "Illuminant C";
      case 99:
        return "Illuminant D65";
      default:
        return {};
    }
  }
  switch (code) {
    case 0:
      return "A";
    case 1:
      return "C";
    case 2:
      return "D65";
    case 99:
      return core::CurrentIlluminantName();
    default:
      return {};
  }
}

std::string ViewAngleText(int code, bool layered) {
  if (code == 0) return "2 degree";
  if (code == 1 && !layered) return "10 degree";
  // Code 99 is 10 degree on the layered page whatever the setting; on the other page an observer
  // setting of 0 turns it into 2 degree.
  if (code == 99) return layered || core::SettingsBlock.ObserverSetting != 0 ? "10 degree" : "2 degree";
  return {};
}

void DrawPageHeader(gfx::Canvas& dc, const core::WorkRecord& w, bool layered) {
  // The single-layer header has a substrate line and therefore a deeper frame. The two styles also
  // differ in label width, so each branch passes its own flag to the text helpers.
  if (!layered) {
    dc.TextOut(300, -180, Format("Target Name   :%s", platform::text::FromField(w.Name).c_str()));
    dc.TextOut(300, -460, "Parameter");
    dc.TextOut(300, -740, "  Light Source:" + LightSourceText(w.Illuminant, false));
    dc.TextOut(300, -1020, "  View Angle  :" + ViewAngleText(w.Observer, false));
    dc.TextOut(300, -1300, "  Substrate   :" + platform::text::FromField(w.SubstrateName));
    Frame(dc, 150, -1700, 9050, -100);
  } else {
    dc.TextOut(300, -280, Format("Target Name     :%s", platform::text::FromField(w.Name).c_str()));
    dc.TextOut(300, -560, "Target Parameter:");
    dc.TextOut(300, -840, "    Light Source:" + LightSourceText(w.Illuminant, true));
    dc.TextOut(300, -1120, "    View Angle  :" + ViewAngleText(w.Observer, true));
    Frame(dc, 150, -1600, 9050, -100);
  }
}

// The L*a*b* of the standard, the sample and (from the first correction on) the trial before
// it, two geometries a column.
void DrawColourValues(gfx::Canvas& dc, const core::WorkRecord& w, int t, int geometries,
                      const core::ColourTriple* std_lab, const core::ColourTriple* smp_lab,
                      const core::ColourTriple* prev_lab) {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  // Row pitch of one geometry: three lines, or four once there is a previous trial, and half a
  // line of space.
  const double s = t >= 1 ? 4.5 : 3.5;
  // Three columns of two geometries fill the page width, so further geometries are left out of the
  // table.
  for (int g = 0; g < std::min(geometries, 6); ++g) {
    const int x = 400 + 3500 * (g / 2), j = g % 2;
    // Turns an offset in lines into a page position. With s = 3.5 the STD. line of the second
    // geometry in a column has 3.5 + 3.5 = 7 lines, so it lands at -10550 - 1190 = -11740.
    const auto y = [&](double o) { return static_cast<int>(-10550 - 170 * (j * s + o)); };
    core::ColourTriple weights{};
    // The CMP. line shows the difference by the formula chosen in the job's tolerance, while the
    // DLT. and PDT. lines show DeltaEab; the two can differ for the same pair. The weights are a
    // required output that is not used here.
    const double de = core::ColourDifference(smp_lab[g], std_lab[g], weights, w.Tolerance.DeltaEFormula, g);
    // The printed angle is the negated sum of both angles, cut to a whole number: detection -60
    // with incidence 45 prints 15.
    const int angle = static_cast<int>(-wg.DetectionTheta[g] - wg.IncidenceTheta[g]);
    dc.TextOut(x, static_cast<int>(-10550 - 2.5 * 170), "             L*      a*      b*    (DE*)");
    dc.TextOut(x, y(3.5), Format("%3d: STD. %6.2f  %6.2f  %6.2f", angle, std_lab[g][0], std_lab[g][1], std_lab[g][2]));
    dc.TextOut(x, y(4.5),
               Format("     CMP. %6.2f  %6.2f  %6.2f  %6.2f", smp_lab[g][0], smp_lab[g][1], smp_lab[g][2], de));
    dc.TextOut(
        x, y(5.5),
        Format("     DLT. %6.2f  %6.2f  %6.2f (%6.2f)", smp_lab[g][0] - std_lab[g][0], smp_lab[g][1] - std_lab[g][1],
               smp_lab[g][2] - std_lab[g][2], core::DeltaEab(smp_lab[g], std_lab[g])));
    // The previous trial's deviation stands under the current one, so the effect of the correction
    // can be read directly. `prev_lab` is filled only from trial 1 on.
    if (t >= 1)
      dc.TextOut(x, y(6.5),
                 Format("     PDT.(%6.2f)(%6.2f)(%6.2f)(%6.2f)", prev_lab[g][0] - std_lab[g][0],
                        prev_lab[g][1] - std_lab[g][1], prev_lab[g][2] - std_lab[g][2],
                        core::DeltaEab(prev_lab[g], std_lab[g])));
  }
}

// Colorant chips: the colorant's colour blended over the geometries, in front of its line.
void DrawColorantChips(gfx::Canvas& dc, const FormulaBlock& block, int geometries) {
  for (const FormulaBlock::Chip& chip : block.chips) {
    const core::AngleSpectra* set = ChipSpectra(chip.category, chip.id, chip.set);
    // A colorant without a spectra table gets no chip; its text line stays.
    if (set == nullptr) continue;
    gfx::Color c[5] = {};
    // Entries past the geometry count keep the value 0, which is black.
    for (int g = 0; g < std::min(geometries, 5); ++g) c[g] = DisplayColour((*set)[g]);
    // Pairs of geometry indices to blend between: the chip runs from 2 to 0 and then out to 4.
    // Each pair starts where the one before ended, so no colour step shows.
    static constexpr int kSegments[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
    for (int s = 0; s < 60; ++s) {
      const int seg = s / 10, k = s % 10;
      // Rows use the same 280 twip pitch as the text, so a chip lines up with its formula line.
      // Sixty strips of 1/80 row cover three quarters of the row's height. Both edges come from
      // the same expression with s and s + 1, so neighbouring strips meet without a gap after
      // truncation.
      dc.FillSolidRect(gfx::Rect{800, static_cast<int>(-280 * (chip.row + (s + 1) / 80.0)), 1100,
                                 static_cast<int>(-280 * (chip.row + s / 80.0))},
                       Blend(c[kSegments[seg][0]], c[kSegments[seg][1]], k, 10));
    }
  }
}

// The substrate's, the standard's and the sample's reflectance over each geometry.
void DrawReflectanceGraph(gfx::Canvas& dc, const core::WorkRecord& w, const ReportSample* sample, int geometries,
                          int bands) {
  // Lower left corner of a field 3600 wide and 3000 high; y grows upwards, so curves add to Y.
  const int X = 7300, Y = -16000;
  dc.SelectPen(SolidPen(1, kRulePen));
  // A vertical rule stands at each second band, as bands are 120 twips apart; horizontal rules
  // mark tenths of the scale.
  for (int i = 1; i <= 14; ++i) Line(dc, X + 240 * i, Y, X + 240 * i, Y + 3000);
  for (int j = 1; j <= 9; ++j) Line(dc, X, Y + 300 * j, X + 3600, Y + 300 * j);
  double m = 0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      // Spectra hold fractions and the scale is in percent, hence the factor 100. Only the
      // instrument's bands take part in finding the maximum.
      m = std::max({m, 100 * w.TargetSpectra[g][b], 100 * w.SubstrateSpectra[g][b]});
      if (sample) m = std::max(m, 100 * (*sample->spectra)[g][b]);
    }
  // One scale for the three sets of curves keeps their heights comparable.
  const double S = FullScale(m);
  const auto curve = [&](const core::Spectrum31& r) {
    // Thirty segments join the 31 bands. The factor 300000 is 100 percent times the 3000 twip
    // height: a reflectance of 0.42 on scale 50 rises 2520 twips, 84 percent of the field.
    for (int b = 0; b < 30; ++b)
      Line(dc, X + 120 * b, Y + static_cast<int>(r[b] * 300000 / S), X + 120 * (b + 1),
           Y + static_cast<int>(r[b + 1] * 300000 / S));
  };
  for (int g = 0; g < geometries; ++g) {
    dc.SelectPen(SolidPen(1, kFramePen));
    // The substrate is drawn first and thin, so that the target and then the sample lie over it.
    curve(w.SubstrateSpectra[g]);
    dc.SelectPen(SolidPen(4, kTargetPen));
    curve(w.TargetSpectra[g]);
    if (sample) {
      dc.SelectPen(SolidPen(4, kSamplePen));
      curve((*sample->spectra)[g]);
    }
  }
  // Drawn after the curves so that they do not cut through the border.
  dc.SelectPen(SolidPen(1, kCurveFramePen));
  Frame(dc, X, Y, X + 3600, Y + 3000);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  dc.TextOut(X, Y + 3300, Format("SCALE:%4.1f", S));
}

// The sample's Da*-Db* plane, its DL* bars and its flop index and graininess differences.
void DrawDifferenceGraph(gfx::Canvas& dc, const core::WorkRecord& w, const ReportSample& sample, int geometries,
                         const core::ColourTriple* std_lab, const core::ColourTriple* smp_lab) {
  // The plane is 3000 twips square with its origin in the middle, at cx and cy; the DL* and the
  // DF,G fields to its right share the same zero line.
  const int X = 2600, Y = -16000, cx = X + 1500, cy = Y + 1500;
  const double df = core::FlopIndex(smp_lab, 0) - core::FlopIndex(std_lab, 0);
  // The scale is chosen from the flop index difference and the L*a*b* differences; the graininess
  // bar is drawn on it without taking part in the choice.
  double m = std::abs(df);
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(smp_lab[g][k] - std_lab[g][k]));
  const double S2 = FullScale(m);
  dc.SelectPen(SolidPen(1, kRulePen));
  // Largest circle first: an ellipse is filled with the current brush, so a larger one drawn later
  // could hide those inside it.
  for (int i = 10; i >= 1; --i) dc.Ellipse(cx - 150 * i, cy + 150 * i, cx + 150 * i, cy - 150 * i);
  for (int i = 1; i <= 19; ++i) {
    // The tenth line is the zero axis, which is drawn last in its own pen.
    if (i == 10) continue;
    Line(dc, X + 150 * i, Y, X + 150 * i, Y + 3000);
    Line(dc, X, Y + 150 * i, X + 3000, Y + 150 * i);
    Line(dc, X + 3200, Y + 150 * i, X + 4000, Y + 150 * i);
    Line(dc, X + 4200, Y + 150 * i, X + 4500, Y + 150 * i);
  }
  // Half the field, 1500 twips, stands for the full scale: a difference of 1.2 on scale 5 gives
  // 360.
  const auto scaled = [&](double v) { return static_cast<int>(v * 1500 / S2); };
  for (int g = 0; g < geometries; ++g) {
    const int a = scaled(smp_lab[g][1] - std_lab[g][1]), b = scaled(smp_lab[g][2] - std_lab[g][2]),
              l = scaled(smp_lab[g][0] - std_lab[g][0]);
    dc.SelectPen(SolidPen(1, kAxisPen));
    // Two thin lines drop from the point to the axes, so Da* and Db* can be read off separately.
    Line(dc, cx + a, cy, cx + a, cy + b);
    Line(dc, cx, cy + b, cx + a, cy + b);
    dc.SelectPen(SolidPen(1, kVectorPen));
    Line(dc, cx, cy, cx + a, cy + b);
    dc.SelectPen(SolidPen(1, kMarkerPen));
    // Without the empty brush the marker circle would cover the end of the vector and the lines
    // under it.
    dc.SelectStockObject(gfx::NULL_BRUSH);
    dc.Ellipse(cx + a - 40, cy + b + 40, cx + a + 40, cy + b - 40);
    const float n = static_cast<float>(geometries);
    // The 700 twips are shared among the geometries with a 30 twip gap. With five of them the
    // first bar runs from 3265 to 3375 and the last from 3825 to 3935, measured from X.
    dc.FillSolidRect(
        gfx::Rect{X + 3265 + static_cast<int>(g * 700 / n), cy, X + 3235 + static_cast<int>((g + 1) * 700 / n), cy + l},
        gfx::RGB(0, 255, 0));
  }
  dc.FillSolidRect(gfx::Rect{X + 4240, cy, X + 4340, cy + scaled(df)}, gfx::RGB(0xA0, 0xA0, 0xA0));
  const double dg = sample.texture[core::kTextureG] - w.TextureValues[core::kTextureG];
  dc.FillSolidRect(gfx::Rect{X + 4360, cy, X + 4460, cy + scaled(dg)}, gfx::RGB(0x32, 0xB4, 0x32));
  // Frames and zero axes come after the bars, which would otherwise paint over them.
  dc.SelectPen(SolidPen(1, kFramePen));
  Frame(dc, X, Y, X + 3000, Y + 3000);
  Frame(dc, X + 3200, Y, X + 4000, Y + 3000);
  Frame(dc, X + 4200, Y, X + 4500, Y + 3000);
  dc.SelectPen(SolidPen(1, kAxisPen));
  Line(dc, X, cy, X + 3000, cy);
  Line(dc, cx, Y, cx, Y + 3000);
  Line(dc, X + 3200, cy, X + 4000, cy);
  Line(dc, X + 4200, cy, X + 4500, cy);
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  dc.SetTextColor(gfx::RGB(0x96, 0, 0));
  dc.TextOut(X, Y + 3250, Format("SCALE:%4.1f", S2));
  dc.SetTextColor(gfx::RGB(0x96, 0x96, 0));
  dc.TextOut(X + 2000, Y + 3250, "Da*-Db*");
  dc.TextOut(X + 3200, Y + 3250, "DL*");
  dc.TextOut(X + 4100, Y + 3250, "DF,G");
}

// Colour panel: target, sample and substrate blended over the geometries.
void DrawColourPanel(gfx::Canvas& dc, const core::WorkRecord& w, const ReportSample* sample, int geometries) {
  const int X = 400, Y = -16000;
  const auto column = [&](int x0, int x1, const core::AngleSpectra* spectra, bool substrate) {
    gfx::Color c[6] = {};
    // Five geometries at most are blended; entries without a spectrum keep the value 0 and print
    // black, as does the whole sample column when there is no sample.
    for (int g = 0; g < 5; ++g) {
      if (g >= geometries || spectra == nullptr) continue;
      // A substrate whose very first value is exactly 0 is shown white at each angle instead of
      // being converted.
      c[g] = substrate && (*spectra)[0][0] == 0.0 ? gfx::RGB(255, 255, 255) : DisplayColour((*spectra)[g]);
    }
    // From the bottom up the angle goes from geometry 4 to 0 and back to 2. Six segments of 100
    // strips, 5 twips each, give the same 3000 twip height as the graphs.
    static constexpr int kSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
    for (int s = 0; s < 600; ++s) {
      const int seg = s / 100, k = s % 100;
      dc.FillSolidRect(gfx::Rect{x0, Y + 5 * s, x1, Y + 5 * s + 5},
                       Blend(c[kSegments[seg][0]], c[kSegments[seg][1]], k, 100));
    }
  };
  column(X, X + 800, &w.TargetSpectra, false);
  column(X + 800, X + 1600, sample ? sample->spectra : nullptr, false);
  column(X + 1700, X + 2000, &w.SubstrateSpectra, true);
}

}  // namespace

// Draws one page for the current work. The map mode must be set first, since fonts, pens and
// positions are all in twips; the work index is checked before the table is read, and an invalid
// one leaves the page blank.
void DrawFormulaPage(gfx::Canvas& dc, std::time_t now) {
  dc.SetMapMode(gfx::MM_TWIPS);
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const std::optional<ReportSample> sample = CurrentReportSample();
  // -1 stands for a computed output without a trial; the code below treats it like the first
  // trial, 0.
  const int t = sample ? sample->trial : -1;
  // Every structure beyond the one-layer grouped types prints the layered header.
  const bool layered = !core::IsSingleLayerGrouped(w.CoatType);
  // Ten is the size of the L*a*b* arrays below and 31 the number of bands in a spectrum, so the
  // clamps keep the loops inside both.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  // The caller's font and pen are kept here and selected again at the end.
  const gfx::Font old_font = dc.SelectFont(Gothic(240));
  const gfx::Pen old_pen = dc.SelectPen(SolidPen(1, kFramePen));

  DrawPageHeader(dc, w, layered);

  // Formula block and its rules.
  FormulaBlock block;
  // Without a sample the block stays empty, so no formula text, rules or chips appear, while the
  // header, standard curves and panel are still drawn.
  if (sample) {
    block = BuildFormulaBlock(w, *sample);
    for (const ReportLine& line : block.lines) dc.TextOut(200, -280 * line.row, line.text);
    // Each rule runs along the lower edge of its row's text: drawn after all the text, no text
    // cell covers one, whichever block it belongs to.
    dc.SelectPen(SolidPen(1, kRulePen));
    // Row r reaches down to -280 * (r + 1) and the rule lies 40 twips above that: row 7 is ruled
    // at -2200.
    for (int r : block.rules) Line(dc, 400, -280 * (r + 1) + 40, 9000, -280 * (r + 1) + 40);
  }

  // Step heading.
  dc.SelectFont(Gothic(320));
  dc.TextOut(400, -10600, t <= 0 ? std::string(" First Matching") : Format(" Correction %d", t));

  // Colour values.
  core::ColourTriple std_lab[10]{}, smp_lab[10]{}, prev_lab[10]{};
  // Converted once here, because the value table and the difference graph use the same numbers.
  for (int g = 0; g < geometries; ++g) {
    std_lab[g] = LabOf(w.TargetSpectra[g]);
    if (sample) smp_lab[g] = LabOf((*sample->spectra)[g]);
    // The condition also keeps the index t - 1 from going below 0.
    if (sample && t >= 1) prev_lab[g] = LabOf(core::HistoryTable[t - 1].TrialSpectra[g]);
  }
  dc.SelectFont(Gothic(160));
  if (sample) DrawColourValues(dc, w, t, geometries, std_lab, smp_lab, prev_lab);

  // Footer: the local time as ctime writes it, its line end a blank.
  dc.TextOut(500, -16200, FooterDateText(now));
  dc.TextOut(3700, -16200, platform::text::FromField(core::MainWindowTitle));

  DrawColorantChips(dc, block, geometries);

  DrawReflectanceGraph(dc, w, sample ? &*sample : nullptr, geometries, bands);

  if (sample) DrawDifferenceGraph(dc, w, *sample, geometries, std_lab, smp_lab);

  DrawColourPanel(dc, w, sample ? &*sample : nullptr, geometries);
  dc.SelectFont(old_font);
  dc.SelectPen(old_pen);
}

}  // namespace gui::reports
