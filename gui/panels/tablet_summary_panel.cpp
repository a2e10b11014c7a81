#include "gui/panels/tablet_summary_panel.h"

#include <algorithm>

#include "core/colour/flop_match_score.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/tablet_panels.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// The panel is in Japanese under Japanese, in English under any other language.
struct Tag {
  int coat;
  core::LocalText text;
};
constexpr Tag kTags[] = {
    {-1, {"[TYPE  FREE]", "[  \xE3\x83\x95\xE3\x83\xAA\xE3\x83\xBC  ]"}},
    {0, {"[MET.-PEARL]", "[ \xEF\xBC\x92\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x88 ]"}},
    {3, {"[   SOLID  ]", "[ \xE3\x82\xBD\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x89 ]"}},
    {4, {"[  3 COAT  ]", "[ \xEF\xBC\x93\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x88 ]"}},
    {6, {"[   CANDY  ]", "[\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x87\xE3\x82\xA3]"}},
    {108, {"[ DOUBLE-E ]", "[ \xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB\xEF\xBC\xA5 ]"}},
};

struct AngleLine {
  int geometry;
  int anchor;
  core::LocalText text;
};
constexpr AngleLine kLines[] = {
    {1, 700, {"H.L. :%5.2f", "\xEF\xBE\x8A\xEF\xBD\xB2\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84:%5.2f"}},
    {3, 550, {"FACE :%5.2f", "\xE6\xAD\xA3\xE9\x9D\xA2 :%5.2f"}},
    {5, 330, {"SHADE:%5.2f", "\xEF\xBD\xBC\xEF\xBD\xAA\xEF\xBD\xB0\xEF\xBE\x84\xEF\xBE\x9E:%5.2f"}},
};
constexpr core::LocalText kMatch{"MATCH:%1.0f%%", "\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x81:%1.0f%%"};
constexpr core::LocalText kFormulation{"FORMULATION :%02d", "\xE5\x87\xA6\xE6\x96\xB9 :%02d"};

// One appearance image in the panel's 800 x 800 strip mapping (y up from the bottom edge).
void Strip(gfx::Canvas& dc, gfx::Size client, const core::AngleSpectra& spectra, int x0, int x1) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(0, client.cy);
  const auto layout =
      gui::graphs::FlakeStripLayout({0, 0, client.cx, client.cy}, 800, 800, 0.0f, 1.0f, x0, x1, 100, 720, 600);
  gui::graphs::PaintFlakeBands(dc, layout, spectra, {}, 0, 0);
}

}  // namespace

gfx::Color TabletDifferenceColour(double de) {
  if (de < 1.0) return RGB(0, 200, 80);
  if (de < 1.5) return RGB(200, 200, 80);
  return RGB(200, 0, 0);
}

std::string TabletCoatTag(int coat_type, int language) {
  for (const Tag& t : kTags)
    if (t.coat == coat_type) return std::string(t.text.For(language));
  return {};
}

void PaintTabletSummaryPanel(gfx::Canvas& dc, gfx::Size client, const TabletSummaryView& v) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  const int saved = dc.SaveDC();
  const bool solid = core::IsSolid(v.shown_coat_type);
  const gfx::Font a = TabletPanelFont(24, 36), c = TabletPanelFont(32, 20);
  gfx::Font b = TabletPanelFont(48);
  b.weight = gfx::FW_BOLD;

  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
  // The strips set their own mapping; the texts use the panel's. The strips come first so that
  // the panel's mapping is set once for every text: they share no pixel with the title, tag and
  // folder, so which is drawn first shows nothing.
  const bool target = v.target && (*v.target)[0][0] != 0.0;
  const bool sample = v.sample && (*v.sample)[0][0] != 0.0;
  if (target) Strip(dc, client, *v.target, 20, 260);
  if (sample) Strip(dc, client, *v.sample, 260, 500);

  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(830, 900);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.05), client.cy);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectFont(a);
  dc.SetTextColor(RGB(180, 180, 180));
  dc.TextOut(50, 870, Format(kFormulation.For(v.language).data(), v.work + 1));
  dc.SelectFont(b);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(0, 60, TabletCoatTag(v.work_coat_type, v.language));
  dc.SetTextColor(RGB(150, 250, 150));
  dc.TextOut(420, 60, "[" + (v.data_folder.size() > 3 ? v.data_folder.substr(3) : std::string()) + "]");

  const bool at_one =
      v.geometry_count > 1 && v.target && v.sample && (*v.target)[1][0] != 0.0 && (*v.sample)[1][0] != 0.0;
  if (at_one) {
    int colour[3] = {};
    double difference = 0.0;
    const float match = core::MatchScore(0, *v.target, *v.sample, colour, difference);
    const gfx::Color match_colour = RGB(colour[0], colour[1], colour[2]);
    const std::string match_text = Format(kMatch.For(v.language).data(), static_cast<double>(match));
    if (!solid) {
      dc.SetTextColor(match_colour);
      dc.TextOut(500, 330, match_text);
    }
    // The stored differences; only geometry 0's when either geometry 0 is empty. A solid's
    // face line is its match, which needs none of them.
    const int n = (*v.target)[0][0] == 0.0 || (*v.sample)[0][0] == 0.0 ? 1 : std::clamp(v.geometry_count, 0, 10);
    dc.SelectFont(c);
    for (const AngleLine& line : kLines) {
      if (solid && line.geometry != 3) continue;
      // A geometry the instrument does not measure has no stored difference: a line of it
      // would show a figure nobody measured.
      if (!solid && line.geometry >= n) continue;
      const double de = v.stored_de[line.geometry];
      if (solid) {
        dc.SelectFont(b);
        dc.SetTextColor(match_colour);
        dc.TextOut(500, line.anchor + 130, match_text);
      } else {
        dc.SetTextColor(TabletDifferenceColour(de));
        dc.TextOut(500, line.anchor + 130, Format(line.text.For(v.language).data(), de));
      }
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)});
      const gfx::Point callout[] = {{430, line.anchor}, {480, line.anchor + 80}, {710, line.anchor + 80}};
      dc.Polyline(callout);
      dc.Ellipse(420, line.anchor - 10, 440, line.anchor + 10);
    }
  }
  // In the font the lines above left: the differences' font, or the tag's without them.
  if (!solid && v.show_graininess) {
    dc.SetTextColor(RGB(250, 250, 100));
    dc.TextOut(500, 160, Format("[GI:%4.1f]", v.graininess));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
