/*
 * Draws three difference planes by five geometries of risk maps into an off-screen image when the
 * dialog opens, and copies that image into the picture frame at each paint. OnInitDialog runs the
 * risk calculation before the drawing, because the panels take their maps, differences and scale
 * from the shared state in core. Each panel gets its own mapping with the origin at its centre, so
 * map, grid, circles and colour bar share one set of coordinates.
 */
#include "gui/selection/correction_risk_dialog.h"

#include <cmath>
#include <vector>

#include "core/data/state/colorant_selection_state.h"
#include "engine/recipe/correction_risk.h"
#include "gui/selection/open.h"
#include "platform/ui/controls.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = {
      {kRiskPicture, ControlKind::kFrame, "", 2, 2, 683, 507, ui::SS_BLACKFRAME},
      {ui::IDCANCEL, ControlKind::kButton, "Return", 688, 483, 40, 24, ui::WS_TABSTOP},
  };
  static const ui::DialogTemplate t{kRiskDialogId,
                                    "Correction Risk",
                                    730,
                                    510,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

gfx::Color Ramp(double level) {
  const engine::RiskRgb c = engine::RiskLevelColour(level);
  return gfx::RGB(c.r, c.g, c.b);
}

const char* const kPlaneLabels[3] = {"Da*-Db*", "DL*-Da*", "DL*-Db*"};
// Indexes into a difference triple, horizontal axis first, with 0 for DL*, 1 for Da* and 2 for
// Db*. The rows follow kPlaneLabels, so both tables must change together.
constexpr int kPlaneAxes[3][2] = {{1, 2}, {0, 1}, {0, 2}};

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

}  // namespace

void DrawRiskPanels(gfx::Canvas& dc, int width, int height) {
  dc.FillSolidRect(gfx::Rect{0, 0, width, height}, gfx::RGB(0, 0, 0));
  // The difference that reaches the panel's frame, 500 units from the centre. A scale of zero or
  // less would break the divisions below and falls back to 0.5, where a difference of 0.25 lands
  // at 250.
  const double s = core::RiskScale > 0 ? core::RiskScale : 0.5;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      const int g = c;
      dc.SetMapMode(gfx::MM_ANISOTROPIC);
      dc.SetWindowExt(5500, 3420);
      // The negative height turns the y axis upwards. With 5500 units over the whole width each
      // panel has 1100, so a frame of 1000 leaves a gap of 100 to the next.
      dc.SetViewportExt(width, -height);
      dc.SetViewportOrg(static_cast<int>(width * (0.1 + 0.2 * c)), static_cast<int>(height * (0.167 + 0.333 * r)));
      // The map: 49 x 49 cells of 5 x 5 squares, interpolated between the cell's corners.
      const auto& map = core::RiskMaps[r][g];
      for (int i = 0; i < 49; ++i)
        for (int j = 0; j < 49; ++j) {
          const int v00 = static_cast<int>(map[i][j]), v10 = static_cast<int>(map[i + 1][j]);
          const int v01 = static_cast<int>(map[i][j + 1]), v11 = static_cast<int>(map[i + 1][j + 1]);
          if (v00 == 0 && v10 == 0 && v01 == 0 && v11 == 0) continue;
          // The levels are square roots, so a map value of 100 counts as 10. With 0 at both
          // corners of column i and 4 at both of i + 1, the square p = 2 gets 0.8 and stays black,
          // while p = 3 gets 1.2 and is painted.
          const double l00 = std::sqrt(v00), l10 = std::sqrt(v10), l01 = std::sqrt(v01), l11 = std::sqrt(v11);
          for (int p = 0; p < 5; ++p)
            for (int q = 0; q < 5; ++q) {
              const double fp = p / 5.0, fq = q / 5.0;
              const double low = l00 + (l10 - l00) * fp, high = l01 + (l11 - l01) * fp;
              const double level = low + (high - low) * fq;
              if (level < 1.0) continue;
              const int x = 20 * (i - 25) + 4 * p + 2, y = 20 * (j - 25) + 4 * q + 2;
              dc.FillSolidRect(gfx::Rect{x, y, x + 4, y + 4}, Ramp(level));
            }
        }
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(80, 80, 80)});
      dc.SelectBrush(gfx::Brush::Null());
      dc.Rectangle(-500, -500, 500, 500);
      for (int k = -9; k <= 10; ++k) {
        Line(dc, 50 * k, -500, 50 * k, 500);
        Line(dc, -500, 50 * k, 500, 50 * k);
      }
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(180, 180, 180)});
      Line(dc, 0, -500, 0, 500);
      Line(dc, -500, 0, 500, 0);
      // The formula's predicted colour, and the measured trial where there is one; circles
      // filled white as the default brush fills them.
      dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
      const int hx = kPlaneAxes[r][0], vy = kPlaneAxes[r][1];
      for (int row = 0; row < 2; ++row) {
        if (row == 1 && !core::RiskTrialShown) continue;
        const int x = static_cast<int>(core::RiskDifferences[row][g][hx] * 500 / s);
        const int y = static_cast<int>(core::RiskDifferences[row][g][vy] * 500 / s);
        const int radius = row == 0 ? 15 : 20;
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, row == 0 ? gfx::RGB(200, 50, 50) : gfx::RGB(50, 250, 10)});
        dc.Ellipse(x - radius, y + radius, x + radius, y - radius);
        Line(dc, x, y, 0, 0);
      }
      dc.SelectFont(
          gfx::Font::Create(60, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.SetTextColor(gfx::RGB(255, 255, 0));
      dc.TextOut(-500, 560, kPlaneLabels[r]);
      // The colour bar has 500 columns one unit wide for the levels from 0 to just under 70, so
      // column 250 shows level 35.
      for (int u = 0; u < 500; ++u) dc.FillSolidRect(gfx::Rect{u, 515, u + 1, 560}, Ramp(u * 70.0 / 500.0));
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(80, 80, 80)});
      dc.SelectBrush(gfx::Brush::Null());
      dc.Rectangle(0, 515, 500, 560);
    }
  // Back to pixels from the top left corner; otherwise the caller's next drawing would go through
  // the last panel's mapping.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
}

CZQRISK::CZQRISK(ui::Window parent) : Dialog(Template(), parent) {}

bool CZQRISK::OnInitDialog() {
  Dialog::OnInitDialog();
  engine::ComputeRisk();
  const gfx::Rect r = GetDlgItem(kRiskPicture).GetClientRect();
  panels_ = gfx::Image::Create(r.right, r.bottom);
  gfx::Canvas dc(panels_);
  DrawRiskPanels(dc, r.right, r.bottom);
  return true;
}

void CZQRISK::OnPaint() {
  // Constructing the paint context clears the dialog's update region, without which Windows would
  // keep sending paint messages; the copy itself goes to the picture control.
  ui::PaintDC paint(*this);
  ui::Window picture = GetDlgItem(kRiskPicture);
  ui::ClientDC dc(picture);
  const gfx::Rect r = picture.GetClientRect();
  dc.BitBlt(0, 0, r.right, r.bottom, panels_, 0, 0, gfx::SRCCOPY);
}

const ui::MessageMap* CZQRISK::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQRISK>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Paint(&CZQRISK::OnPaint)});
  return &map;
}

int RunCorrectionRisk() {
  CZQRISK risk;
  return risk.DoModal();
}

}  // namespace gui::selection
