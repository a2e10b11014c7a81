/*
 * Paints the summary in two coordinate systems: title, framed coat text and appearance halves in
 * an 800 x 800 space with y up, then the indicator in plain pixels. PaintQfSummaryPanel sets each
 * mapping just before the drawing that needs it and undoes its changes with SaveDC and RestoreDC.
 * QfIndicatorValidity decides whether the traffic light and the percentage show a rating, a
 * no-data form or nothing; the numbers are drawn whatever it says. The two rated forms use the
 * stored de values, while the numbers work out their own differences from the spectra.
 */
#include "gui/panels/qf_summary_panel.h"

#include <algorithm>
#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/tables/language_table.h"
#include "engine/recipe/match_grades.h"
#include "gui/graphs/flake_painters.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// Its components 39, 37 and 40 are written out again in Percentage and QfPercentEndColour; change
// them together, or the band no longer grows out of the background.
constexpr gfx::Color kPanel = RGB(39, 37, 40);

constexpr const char* kTitles[] = {"FORMULATION:%02d", " FORMULA:%02d", " FORMULE:%02d", " KANDIDAT:%02d",
                                   "FORMULACION:%02d"};
// Padded to 16 characters, as in kSolid, so that in the fixed-pitch font both kinds stand centred
// from the same x.
constexpr const char* kEffect[] = {"     EFFECT     ", "    EFFETTO     ", "     EFFET      ", "     EFFEKT     ",
                                   "     EFECTO     "};
constexpr const char* kSolid[] = {"     SOLID      ", "    PASTELLO    ", "     OPAQUE     ", "  UNI-FARBTON   ",
                                  "   COLOR LISO   "};

gfx::Font GothicFont(int height, int width) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic");
}

// The first value of the first geometry speaks for the whole set: 0.0 there counts as no data,
// just like a null pointer.
bool HasData(const core::AngleSpectra* s) { return s != nullptr && (*s)[0][0] != 0.0; }

// One appearance half in the 800 x 800 mapping: x0..x1, y 300..720.
void Half(gfx::Canvas& dc, gfx::Size client, const core::AngleSpectra* spectra, int x0, int x1) {
  // The negative extent and the origin at the bottom turn y upwards: in a client 400 pixels high,
  // logical 720 lands at 400 - 360 = 40 from the top.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(0, client.cy);
  if (!HasData(spectra)) {
    const gfx::Point corners[] = {{x0, 300}, {x1, 300}, {x1, 720}, {x0, 720}};
    dc.SelectPen(gfx::Pen{gfx::PS_NULL, 0, kPanel});
    dc.SelectBrush(gfx::Brush::Solid(kPanel));
    dc.Polygon(corners);
    return;
  }
  const graphs::FlakeImageLayout layout =
      graphs::FlakeStripLayout({0, 0, client.cx, client.cy}, 800, 800, 0.0f, 1.0f, x0, x1, 300, 720, 600);
  graphs::PaintFlakeBands(dc, layout, *spectra, {}, 0, 0);
}

core::ColourTriple Lab(const core::AngleSpectra* s, int g) {
  if (s == nullptr || g < 0 || g >= static_cast<int>(s->size())) return {};
  return core::SpectrumToLab((*s)[static_cast<std::size_t>(g)]);
}

// Differences are sample minus target. Each geometry takes two lines of 11 pixels, the font
// height, hence the step of 22.
void Numbers(gfx::Canvas& dc, const QfSummaryView& v) {
  dc.SelectFont(GothicFont(11, 0));
  dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color grey = RGB(160, 160, 160), lilac = RGB(150, 150, 200);
  dc.SetTextColor(grey);
  dc.TextOut(3, 277, "        L*      a*     b*");
  constexpr const char* kRows[] = {" 15: %6.2f  %6.2f  %6.2f", " 45: %6.2f  %6.2f  %6.2f", "105: %6.2f  %6.2f  %6.2f"};
  // Indices of 15, 45 and 105 degrees in the spectra. With a geometry_count of 3, index 2 is still
  // shown and index 4 becomes zeros.
  constexpr int kGeometries[] = {0, 2, 4};
  for (int k = 0; k < 3; ++k) {
    // Geometries the instrument does not measure show as zero.
    const bool measured = kGeometries[k] < v.geometry_count;
    const core::ColourTriple t = measured ? Lab(v.target, kGeometries[k]) : core::ColourTriple{};
    const core::ColourTriple s = measured ? Lab(v.sample, kGeometries[k]) : core::ColourTriple{};
    const double d0 = s[0] - t[0], d1 = s[1] - t[1], d2 = s[2] - t[2];
    dc.SetTextColor(grey);
    dc.TextOut(3, 288 + 22 * k, Format(kRows[k], t[0], t[1], t[2]));
    dc.TextOut(3, 299 + 22 * k, Format("    (%6.2f)(%6.2f)(%6.2f)", d0, d1, d2));
    dc.SetTextColor(RGB(200, 200, 150));
    // The plain Euclidean distance in L*a*b*: differences of 1, 2 and 2 give (3.00).
    dc.TextOut(172, 299 + 22 * k, Format("(%5.2f)", std::sqrt(d0 * d0 + d1 * d1 + d2 * d2)));
  }
  dc.SetTextColor(lilac);
  dc.TextOut(3, 355, "        Sg      Sa     Si");
  for (int k = 0; k < 2; ++k) {
    // The six texture values are two runs of three: 0..2 for 15 degrees, 3..5 for 45.
    const float* t = v.target_texture.data() + 3 * k;
    const float* s = v.sample_texture.data() + 3 * k;
    dc.TextOut(3, 366 + 22 * k,
               Format(k == 0 ? " 15: %6.2f  %6.2f  %6.2f" : " 45: %6.2f  %6.2f  %6.2f", t[0], t[1], t[2]));
    dc.TextOut(3, 377 + 22 * k, Format("    (%6.2f)(%6.2f)(%6.2f)", s[0] - t[0], s[1] - t[1], s[2] - t[2]));
  }
}

void Percentage(gfx::Canvas& dc, const QfSummaryView& v, int validity) {
  // The floor of 60 also keeps the green channel in QfPercentEndColour from going below its start
  // of 37.
  const double p = validity == 1 ? std::max(60.0, engine::MatchPercent(v.de, v.coat_type)) : 0.0;
  const gfx::Color end = QfPercentEndColour(p, validity == 1);
  const int rt = gfx::GetRValue(end), gt = gfx::GetGValue(end), bt = gfx::GetBValue(end);
  // Fifty rows one pixel high, each shifted one pixel left, make the slant: x 120..200 at the top,
  // 71..151 at the bottom. Row 0 is exactly the panel colour, and the last row is 49/50 of the way
  // to the end colour.
  for (int k = 0; k < 50; ++k) {
    const gfx::Color c = RGB((rt - 39) * k / 50 + 39, (gt - 37) * k / 50 + 37, (bt - 40) * k / 50 + 40);
    dc.FillSolidRect(gfx::Rect{120 - k, 320 + k, 200 - k, 321 + k}, c);
  }
  dc.SelectFont(GothicFont(28, 24));
  dc.SetBkMode(gfx::TRANSPARENT);
  const std::string text = validity == 1 ? Format("%3.0f%%", p) : std::string("---%");
  dc.SetTextColor(RGB(50, 50, 50));
  dc.TextOut(52, 332, text);
  dc.SetTextColor(RGB(240, 240, 240));
  dc.TextOut(50, 330, text);
}

}  // namespace

int QfIndicatorValidity(const QfSummaryView& v) {
  const auto& k = v.trial_kinds;
  // Tested before the spectra, so a predicted step gives -1 even when data is there.
  if ((v.shown_step == 1 && k[0] == 2 && k[1] == 1) || (v.shown_step == 2 && k[1] == 2 && k[2] == 1)) return -1;
  return HasData(v.target) && HasData(v.sample) ? 1 : 0;
}

int QfIndicatorPicture(int validity, int grade) {
  if (validity != 1) return kQfPictureNone;
  // Clamping keeps the result within the four pictures: grade 0 gives 3, while grade 2 or higher
  // gives 1.
  return 3 - std::clamp(grade, 0, 2);
}

gfx::Color QfPercentEndColour(double p, bool valid) {
  if (!valid) return RGB(180, 180, 180);
  // The two ramps meet in yellow at 80. For example, 90 gives a red of 108 + 39 = 147, and 70 in
  // the lower ramp gives a green of 109 + 37 = 146.
  if (p >= 80.0) return RGB(static_cast<int>(std::trunc((1.0 - (p - 80.0) / 20.0) * 216.0)) + 39, 255, 40);
  return RGB(255, static_cast<int>(std::trunc((p - 60.0) / 20.0 * 218.0)) + 37, 40);
}

std::string QfSummaryTitle(int work, int language) {
  if (!core::IsFiveLanguageCode(language)) return {};
  return Format(kTitles[language], work + 1);
}

std::string QfCoatKindText(int solid_flag, int language) {
  if (!core::IsFiveLanguageCode(language) || (solid_flag != 0 && solid_flag != 1)) return {};
  return solid_flag == 1 ? kSolid[language] : kEffect[language];
}

void PaintQfSummaryPanel(gfx::Canvas& dc, gfx::Size client, const QfSummaryView& v) {
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_TEXT);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kPanel);
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});

  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(0, client.cy);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kPanel);
  dc.SelectFont(GothicFont(22, 52));
  dc.SetTextColor(RGB(148, 149, 153));
  dc.TextOut(50, 770, QfSummaryTitle(v.work, v.language));
  dc.SelectFont(GothicFont(24, 40));
  dc.SetTextColor(RGB(220, 220, 100));
  dc.TextOut(80, 45, QfCoatKindText(v.solid_flag, v.language));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
  const gfx::Point frame[] = {{50, 16}, {750, 16}, {750, 57}, {50, 57}, {50, 16}};
  dc.Polyline(frame);

  Half(dc, client, v.target, 0, 400);
  Half(dc, client, v.sample, 400, 800);

  // Equal window and viewport extents make one unit one pixel with y down again, as the fixed
  // indicator positions expect.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(client.cx, client.cy);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(0, 0);
  const int validity = QfIndicatorValidity(v);
  switch (v.indicator_mode) {
    case kQfTrafficLight:
      if (validity != -1) {
        const gfx::Image* picture =
            v.pictures[static_cast<std::size_t>(QfIndicatorPicture(validity, engine::MatchGrade(v.de, v.coat_type)))];
        if (picture != nullptr && !picture->IsNull())
          dc.BitBlt(63, 276, picture->Width(), picture->Height(), *picture, 0, 0, gfx::SRCCOPY);
      }
      break;
    case kQfPercentage:
      if (validity != -1) Percentage(dc, v, validity);
      break;
    case kQfNumbers:
      Numbers(dc, v);
      break;
    default:
      break;
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
