/*
 * Draws the colour values panel afresh from the global work, history and output tables.
 * PaintColourValues clears the canvas, then lays out the status line and rows in a y-up logical
 * grid, the dual-condition frame in a second grid and the sample pictures in plain pixels, so the
 * order of the painters matters. The rows yield the mean differences, which the picture strip
 * prints and the caller receives. DrawColourValues calls it first, then puts the flake images on
 * the cleared area and colours the lamp. CurrentResult picks the result for both.
 */
#include "gui/panels/colour_values_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/flake_painters.h"
#include "instruments/model_traits.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;
using gfx::RGB;

constexpr gfx::Color kBlack = RGB(0, 0, 0);
constexpr int kCurrentSettings = 99;  // illuminant and observer of the settings

// The height counts in the logical units of the mapping in force: 60 in the 2000-unit status grid
// is 12 pixels on a panel 400 high, while 12 in PaintSampleImages is simply 12 pixels.
gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Cuts the result at 159 characters; the substrate line needs at most 73.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, const std::string& text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The result on display: a history step, or with none the current candidate. A candidate
// index out of range reads as a cleared output (all zero).
struct ShownResult {
  const core::AngleSpectra* spectra = nullptr;
  const double (*differences)[4] = nullptr;
  int step = -1;
};

// A valid history step goes before the candidate, and an out-of-range step falls through to it.
// The pointers lead into the global tables, or to the static zero blocks when neither index is
// valid, so callers read through them without a null check. step stays -1 unless a history step is
// shown.
ShownResult CurrentResult() {
  static const core::AngleSpectra kNone{};
  static const double kNoDifferences[10][4] = {};
  ShownResult r;
  r.spectra = &kNone;
  r.differences = kNoDifferences;
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) {
    r.step = step;
    r.spectra = &core::HistoryTable[step].TrialSpectra;
    r.differences = core::HistoryTable[step].ColourValues;
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    r.spectra = &core::OutputTable[core::CurrentOutput].PredictedSpectra;
    r.differences = core::OutputTable[core::CurrentOutput].ColourValues;
  }
  return r;
}

core::ColourTriple LabOf(const core::Spectrum31& spectrum) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(spectrum, xyz, kCurrentSettings, kCurrentSettings);
  core::XYZToLab(xyz, lab, kCurrentSettings, kCurrentSettings);
  return lab;
}

// The negative viewport height turns the y axis upwards, and the origin is a fraction of the
// client area. On a panel 400 pixels high, with 2000 units and origin_y 0.97, the origin lies at
// pixel 388, so y 1920 lands 384 pixels above it, at pixel 4. The map mode is set first because
// MM_TEXT ignores extents.
void SetAnisotropic(gfx::Canvas& dc, gfx::Size client, int window_width, int window_height, double origin_x,
                    double origin_y) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(window_width, window_height);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(origin_x * client.cx), static_cast<int>(origin_y * client.cy));
}

void PaintStatus(gfx::Canvas& dc, const core::WorkRecord& w, const ShownResult& shown) {
  dc.SelectFont(GothicFont(60));
  // The candidate the history started from is kept with history step 0, where the windows
  // store it when they take a candidate over.
  const int source = core::HistoryTable[0].StepValue;
  Text(dc, 0, 1920, RGB(50, 255, 50), source == -1 ? "CANDIDATE: --" : Format("CANDIDATE: %02d", source + 1));
  std::string history = "HISTORY: --";
  if (shown.step == 0) history = "HISTORY: F";
  if (shown.step > 0) history = Format("HISTORY: C%d", shown.step);
  Text(dc, 170, 1920, RGB(50, 255, 255), history);
  std::string state(18, ' ');
  if (shown.step >= 0) {
    switch (core::HistoryTable[shown.step].TrialKind) {
      case 1:
        state = "CALCULATE: FINISHED";
        break;
      case 2:
        state = "CALCULATE: ACTUAL";
        break;
      default:
        state = "CALCULATE: UNFINISHED";
        break;
    }
  }
  Text(dc, 320, 1920, RGB(255, 255, 50), state);

  dc.SelectFont(GothicFont(48));
  char name[64];
  // The terminator is forced into the last byte so that a name filling the whole field cannot be
  // read past its end. The 40-character cut below leaves 30 characters of the name after the
  // label.
  std::memcpy(name, w.SubstrateName, sizeof name);
  name[63] = '\0';
  Text(dc, 0, 1865, RGB(170, 170, 170), Format("SUBSTRATE:%s", name).substr(0, 40));
  Text(dc, 0, 938, RGB(170, 170, 170), "TARGET       TRIAL         SUB.");
  Text(dc, 310, 1830, RGB(220, 220, 220), "   STD    TRIAL  DELTA");
  Text(dc, 517, 1830, RGB(255, 255, 255), " DE");
}

ColourValuesMeans PaintRows(gfx::Canvas& dc, const core::WorkRecord& w, const ShownResult& shown,
                            const ColourValuesDisplay& display) {
  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int rows = ColourValuesRowCount(count);
  // Keeps the last row on a real geometry: 8 geometries on 6 rows allow offsets 0 to 2, and 3
  // geometries on 5 rows allow just 0.
  const int offset = std::clamp(display.angle_row_offset, 0, std::max(0, count - rows));
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  double sum_job = 0, sum_ab = 0;
  for (int i = 0; i < rows; ++i) {
    const int g = offset + i;
    // Geometries past the instrument's count have no measurement, whatever their toggle says.
    if (g >= count || core::AngleToggles[g] == 0) continue;
    const core::ColourTriple standard = LabOf(w.TargetSpectra[g]);
    const core::ColourTriple trial = LabOf((*shown.spectra)[g]);
    const double* delta = shown.differences[g];
    core::ColourTriple weights{};
    const double de_ab = core::ColourDifferenceCore(trial, standard, weights, 0, g, 0);
    const double de_job = core::ColourDifferenceCore(trial, standard, weights, w.Tolerance.DeltaEFormula, g, 0);
    sum_ab += de_ab;
    sum_job += de_job;

    const gfx::Color colour = i % 2 == 0 ? RGB(150, 200, 200) : RGB(150, 160, 200);
    const int y = 1785 - 150 * i;
    if (display.lch_mode == 1) {
      core::ColourTriple s{}, t{};
      core::LabToLCh(standard, s);
      core::LabToLCh(trial, t);
      const double dc_star = t[1] - s[1];
      // Stored differences from other viewing settings can make this negative; show 0 then.
      const double dh2 = de_ab * de_ab - delta[0] * delta[0] - dc_star * dc_star;
      // The hue difference is what remains of the total after lightness and chroma: a total of 5
      // with 3 in lightness and 0 in chroma leaves 4. It carries no sign, and the h line prints it
      // beside two hue angles, so it is not their difference.
      const double dh_star = dh2 > 0 ? std::sqrt(dh2) : 0.0;
      Text(dc, 306, y, colour, Format("L*%6.2f %6.2f %6.2f", s[0], t[0], delta[0]));
      Text(dc, 306, y - 50, colour, Format("C*%6.2f %6.2f %6.2f", s[1], t[1], dc_star));
      Text(dc, 306, y - 100, colour, Format("h %6.2f %6.2f %6.2f", s[2], t[2], dh_star));
    } else {
      Text(dc, 306, y, colour, Format("L*%6.2f %6.2f %6.2f", standard[0], trial[0], delta[0]));
      Text(dc, 306, y - 50, colour, Format("a*%6.2f %6.2f %6.2f", standard[1], trial[1], delta[1]));
      Text(dc, 306, y - 100, colour, Format("b*%6.2f %6.2f %6.2f", standard[2], trial[2], delta[2]));
    }
    // The sign is turned, so an incidence of -45 with a detection of 30 prints as [ 15]; the cast
    // drops fractions towards zero.
    const int angle = static_cast<int>(-geometry.IncidenceTheta[g] - geometry.DetectionTheta[g]);
    Text(dc, 505, y, RGB(180, 180, 180), Format(" [%3d]", angle));
    Text(dc, 505, y - 50, RGB(160, 250, 250), Format(" %5.2f", de_job));
    Text(dc, 505, y - 100, RGB(140, 160, 160), Format(" %5.2f", de_ab));
  }
  // Divided by the rows laid out, not by those drawn.
  return {sum_job / rows, sum_ab / rows};
}

// Sets its own grid of 1000 by 1400, the one DrawColourValues gives the flake images, so the frame
// from -10 to 496 closes round images that span 0 to 490. Change the two together. Conditions
// other than 1 and 2 leave even the mapping as it was.
void PaintDualFrame(gfx::Canvas& dc, gfx::Size client, int condition) {
  if (condition != 1 && condition != 2) return;
  SetAnisotropic(dc, client, 1000, 1400, 0.02, 0.5);
  dc.SelectPen({gfx::PS_SOLID, 1, condition == 1 ? RGB(220, 220, 0) : RGB(50, 250, 10)});
  const gfx::Point frame[] = {{-10, 0}, {-10, 608}, {496, 608}, {496, 0}, {-10, 0}};
  dc.Polyline(frame);
}

// The centred crop of a slot's picture, copied one to one.
void PaintSlot(gfx::Canvas& dc, const ColourValuesDisplay& display, int slot, int x, int y, int width, int height) {
  const gfx::Image* image = display.images[slot];
  if (display.image_loaded[slot] != 1 || image == nullptr || image->IsNull()) return;
  dc.BitBlt(x, y, width, height, *image, (image->Width() - width) / 2, (image->Height() - height) / 2, gfx::SRCCOPY);
}

// slot indexes four labels, so it must be 0 to 3. Null means the instrument has no view names, and
// the caller then draws none.
const char* ViewLabel(int model, int slot) {
  static const char* const kMacI[4] = {"DF", "15", "45", "75"};
  static const char* const kTriEffect[4] = {"15 Iso", "15 Mon", "45 Iso", "45 Mon"};
  const instruments::InstrumentImages images = instruments::TraitsOf(model).images;
  if (images == instruments::InstrumentImages::kBykMacPictures) return kMacI[slot];
  if (images == instruments::InstrumentImages::kImageStores) return kTriEffect[slot];
  return nullptr;
}

void PaintSampleImages(gfx::Canvas& dc, gfx::Size client, const ColourValuesDisplay& display,
                       const ColourValuesMeans& means) {
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  const int w = client.cx;
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  const gfx::Point box[] = {{10, 270}, {w - 10, 270}, {w - 10, 480}, {10, 480}, {10, 270}};
  dc.Polyline(box);

  constexpr int kBandTop = 278, kBand = 192;
  // Views stacked in each column. The band of 192 pixels is shared equally, so four views are 48
  // high and three are 64. Zero for other types skips the loop, and with it the division by
  // per_column.
  int per_column = 0;
  switch (core::MeasureConditions.MeasureType) {
    case 1:
    case 2:
      per_column = 1;
      break;
    case 3:
    case 4:
      per_column = 4;
      break;
    case 5:
    case 7:
      per_column = 2;
      break;
    case 6:
    case 8:
      per_column = 3;
      break;
    default:
      break;
  }
  const int width = static_cast<int>(0.35 * w);
  const int target_x = static_cast<int>(0.25 * w);
  const int trial_x = static_cast<int>(0.6 * w);
  dc.SelectFont(GothicFont(12));
  for (int k = 0; k < per_column; ++k) {
    const int height = kBand / per_column;
    const int y = kBandTop + k * height;
    PaintSlot(dc, display, k, target_x, y, width, height);
    PaintSlot(dc, display, 4 + k, trial_x, y, width, height);
    if (per_column != 4) continue;
    const char* label = ViewLabel(core::CurrentInstrumentModel, k);
    if (label == nullptr) continue;
    // Transparent so that the label and its black shadow leave the picture visible; opaque is put
    // back for the captions below.
    dc.SetBkMode(gfx::TRANSPARENT);
    Text(dc, target_x + 5, y + 5, kBlack, label);
    Text(dc, target_x + 4, y + 4, RGB(240, 240, 60), label);
    dc.SetBkMode(gfx::OPAQUE);
  }
  PaintSlot(dc, display, 8, static_cast<int>(0.05 * w), kBandTop, static_cast<int>(0.19 * w), kBand);

  Text(dc, 20, 485, RGB(220, 220, 150), "HIRES.      TARGET              TRIAL");
  Text(dc, 295, 485, RGB(220, 220, 220), Format("MDE:%5.2f(%5.2f)", means.job, means.ab));
}

}  // namespace

int ColourValuesRowCount(int geometry_count) { return geometry_count <= 5 ? 5 : 6; }

ColourValuesMeans PaintColourValues(gfx::Canvas& dc, gfx::Size client, int work, const ColourValuesDisplay& display) {
  const int saved = dc.SaveDC();
  const int w = client.cx, h = client.cy;
  // The strip at the right between 27 and 262 is the rows' scroll bar.
  dc.FillSolidRect(gfx::Rect{0, 0, w - 16, h}, kBlack);
  // The first fill stops 16 pixels short of the right edge; these two close that strip above and
  // below the scroll bar. All three count in pixels, so they come before any mapping is set.
  dc.FillSolidRect(gfx::Rect{w - 21, 0, w, 27}, kBlack);
  dc.FillSolidRect(gfx::Rect{w - 21, 262, w, h}, kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);

  ColourValuesMeans means;
  if (work >= 0 && work < core::kWorkCount) {
    const core::WorkRecord& record = core::WorkTable[work];
    const ShownResult shown = CurrentResult();
    SetAnisotropic(dc, client, 610, 2000, 0.025, 0.97);
    PaintStatus(dc, record, shown);
    means = PaintRows(dc, record, shown, display);
    PaintDualFrame(dc, client, record.DualCondition);
  }
  PaintSampleImages(dc, client, display, means);
  dc.RestoreDC(saved);
  return means;
}

void DrawColourValues(platform::ui::Window panel, platform::ui::Window lamp, int work,
                      const ColourValuesDisplay& display) {
  const gfx::Rect client = panel.GetClientRect();
  // Comes first because it fills the background, which would wipe out flake images already on the
  // panel.
  if (auto dc = panel.GetDC()) PaintColourValues(*dc, {client.Width(), client.Height()}, work, display);

  if (work >= 0 && work < core::kWorkCount) {
    const core::WorkRecord& record = core::WorkTable[work];
    const ShownResult shown = CurrentResult();
    graphs::FlakeImageLayout layout;
    layout.target = client;
    layout.logical_width = 1000;
    layout.logical_height = 1400;
    layout.placement = 0;
    layout.origin_x = 0.02f;
    layout.origin_y = 0.5f;
    layout.y0 = 0;
    layout.y1 = 600;
    layout.band_count = 600;
    core::ColourTriple xyz[10]{};
    const struct {
      const core::AngleSpectra* spectra;
      int left, right;
    } flakes[] = {{&record.TargetSpectra, 0, 195}, {shown.spectra, 195, 390}, {&record.SubstrateSpectra, 395, 490}};
    // Target and trial share the edge at 195, so a colour difference shows along the line where
    // they meet; the substrate stands apart after a gap of 5 units.
    for (const auto& f : flakes) {
      layout.x_left = f.left;
      layout.x_right = f.right;
      graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(*f.spectra), xyz, 0, 0);
    }
  }

  const int flag = display.multi_target_flag;
  if (flag != 0 && flag != 1) return;
  if (auto dc = lamp.GetDC()) dc->FillSolidRect(lamp.GetClientRect(), flag == 1 ? RGB(255, 255, 0) : kBlack);
}

}  // namespace gui::panels
