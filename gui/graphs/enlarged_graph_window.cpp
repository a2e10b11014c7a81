#include "gui/graphs/enlarged_graph_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/result_graph_state.h"
#include "core/data/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/trend_status_painters.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kExGraphFrameId, ControlKind::kFrame, "", 2, 2, 725, 470, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {kExGraphZoomInId, ControlKind::kButton, "Zoom (+)", 728, 5, 33, 25, ui::WS_TABSTOP},
    {kExGraphNeutralId, ControlKind::kButton, "Neutral", 728, 33, 33, 25, ui::WS_TABSTOP},
    {kExGraphZoomOutId, ControlKind::kButton, "Zoom (-)", 728, 61, 33, 25, ui::WS_TABSTOP},
    {kExGraphAngleUpId, ControlKind::kButton, "\u25B2", 731, 92, 29, 16, ui::WS_TABSTOP},
    {2100, ControlKind::kButton, "", 738, 108, 21, 18, ui::WS_TABSTOP},
    {2133, ControlKind::kButton, "", 738, 127, 21, 18, ui::WS_TABSTOP},
    {2101, ControlKind::kButton, "", 738, 146, 21, 18, ui::WS_TABSTOP},
    {2102, ControlKind::kButton, "", 738, 165, 21, 18, ui::WS_TABSTOP},
    {2103, ControlKind::kButton, "", 738, 184, 21, 18, ui::WS_TABSTOP},
    {2104, ControlKind::kButton, "", 738, 203, 21, 18, ui::WS_TABSTOP},
    {1801, ControlKind::kFrame, "", 731, 108, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {1802, ControlKind::kFrame, "", 731, 127, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {1803, ControlKind::kFrame, "", 731, 146, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {1804, ControlKind::kFrame, "", 731, 165, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {1805, ControlKind::kFrame, "", 731, 184, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {1806, ControlKind::kFrame, "", 731, 203, 5, 18, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {kExGraphAngleDownId, ControlKind::kButton, "\u25BC", 731, 221, 29, 16, ui::WS_TABSTOP},
    {kExGraphReturnId, ControlKind::kButton, "Return", 728, 450, 33, 20, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kExGraphDialogId,
                                       "Ex-Graph",
                                       762,
                                       477,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

gfx::Size ClientSize(const ui::Window& w) {
  const gfx::Rect r = w.GetClientRect();
  return {r.Width(), r.Height()};
}

}  // namespace

ExGraph::ExGraph() : Dialog(kTemplate) {}

void ExGraph::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kExGraphFrameId, graph_frame_);
  for (int i = 0; i < 6; ++i) ui::DDX_Control(dx, kExGraphSwatchIds[i], angle_swatch_[i]);
}

bool ExGraph::OnInitDialog() {
  Dialog::OnInitDialog();
  std::fill(std::begin(core::ExGraphImageLoaded), std::end(core::ExGraphImageLoaded), 0);
  core::ExGraphAutoScale = 1;
  core::ExGraphZoomStep = 0;
  core::ExGraphTexturePage = 0;

  const int kind = core::CurrentHistoryStep == -1 ? 1 : 2;
  const int index = core::CurrentHistoryStep == -1 ? core::CurrentOutput : core::CurrentHistoryStep;
  const int type = core::MeasureConditions.MeasureType;
  auto load = [&](int slot, int part, int number, int variant, int view) {
    images_[slot].Destroy();
    const std::string path =
        core::BuildSampleImagePath(core::kImageSourceWork, part, core::CurrentWork, number, variant, view);
    core::ExGraphImageLoaded[slot] = !path.empty() && images_[slot].Load(platform::fs::HostPath(path)) ? 1 : 0;
  };
  for (auto& image : images_) image.Destroy();
  if (type >= 1 && type <= 8) {
    const int view = (type == 1 || type == 3) ? 1 : 0;
    load(0, 0, 0, 0, view);
    load(4, kind, index, 0, view);
    load(8, 0, 0, 2, 0);
  }
  if (type >= 3 && type <= 8) {
    const int view = (type == 3 || type == 4) ? 2 : 5;
    load(1, 0, 0, 0, view);
    load(5, kind, index, 0, view);
  }
  if (type == 3 || type == 4 || type == 6 || type == 8) {
    const int view = (type == 3 || type == 4) ? 3 : 6;
    load(2, 0, 0, 0, view);
    load(6, kind, index, 0, view);
  }
  if (type == 3 || type == 4) {
    load(3, 0, 0, 0, 4);
    load(7, kind, index, 0, 4);
  }
  core::ExGraphFirstAngle = 0;
  return true;
}

void ExGraph::OnPaint() {
  ui::PaintDC paint(*this);
  switch (core::ExGraphKind) {
    case 0:
      PaintSpectralGraph();
      break;
    case 1:
      PaintHistoryTrend();
      break;
    case 2:
      PaintDifferencePage();
      break;
    case 3:
      PaintStatusPanel();
      break;
    default:
      break;
  }
  PaintAngleSwatches();
}

void ExGraph::OnZoomIn() {
  core::ExGraphAutoScale = 0;
  core::ExGraphZoomStep -= 1;
  OnPaint();
}

void ExGraph::OnZoomOut() {
  core::ExGraphAutoScale = 0;
  core::ExGraphZoomStep += 1;
  OnPaint();
}

void ExGraph::OnNeutral() {
  core::ExGraphAutoScale = 1;
  core::ExGraphZoomStep = 0;
  OnPaint();
}

void ExGraph::OnReturn() { OnCancel(); }

void ExGraph::OnAngleUp() {
  if (core::ExGraphFirstAngle > 0) --core::ExGraphFirstAngle;
  PaintAngleSwatches();
}

void ExGraph::OnAngleDown() {
  if (core::ExGraphFirstAngle < core::MeasureConditions.GeometryCount - 6) ++core::ExGraphFirstAngle;
  PaintAngleSwatches();
}

void ExGraph::OnAngleRow(int id) {
  for (int row = 0; row < 6; ++row) {
    if (kExGraphAngleRowIds[row] == id) ToggleAngle(row);
  }
}

void ExGraph::OnSecondAngleRow() { ToggleAngle(1); }

void ExGraph::ToggleAngle(int row) {
  const int g = core::ExGraphFirstAngle + row;
  if (g < 0 || g >= 10) return;
  core::AngleToggles[g] = core::AngleToggles[g] == 1 ? 0 : 1;
  OnPaint();
}

void ExGraph::OnLButtonDblClk(unsigned /*flags*/, ui::Point /*pt*/) {
  core::ExGraphTexturePage = core::ExGraphTexturePage == 0 ? 1 : 0;
  OnPaint();
}

void ExGraph::PaintAngleSwatches() {
  for (int i = 0; i < 6; ++i) {
    const int g = core::ExGraphFirstAngle + i;
    const bool shown = g >= 0 && g < 10 && core::AngleToggles[g] == 1;
    ui::ClientDC dc(angle_swatch_[i]);
    dc.FillSolidRect(angle_swatch_[i].GetClientRect(), shown ? RGB(255, 255, 0) : RGB(0, 0, 0));
  }
}

void ExGraph::PaintSpectralGraph() {
  ui::ClientDC dc(graph_frame_);
  gui::PaintSpectralGraph(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintHistoryTrend() {
  ui::ClientDC dc(graph_frame_);
  gui::PaintHistoryTrend(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintDifferencePage() {
  ui::ClientDC dc(graph_frame_);
  gui::PaintDifferencePage(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintStatusPanel() {
  ui::ClientDC dc(graph_frame_);
  const gfx::Size frame = ClientSize(graph_frame_);
  using namespace graph_paint;
  Begin(dc, frame);
  Mapping(dc, frame, 610, 2000, 0.025, 0.97);
  const int step = core::CurrentHistoryStep;
  const int source = core::HistorySourceCandidate[0];
  Text(dc, 60, RGB(50, 255, 50), 0, 1920, source == -1 ? std::string("CANDIDATE: --") : Format("CANDIDATE: %02d", source + 1));
  Text(dc, 60, RGB(50, 255, 255), 170, 1920,
       step == -1 ? std::string("HISTORY: --") : step == 0 ? std::string("HISTORY: F") : Format("HISTORY: C%d", step));
  std::string state(18, ' ');
  if (step >= 0 && step < core::kHistorySteps) {
    const int kind = core::HistoryTable[step].TrialKind;
    state = kind == 1 ? "CALCULATE: FINISHED" : kind == 2 ? "CALCULATE: ACTUAL" : "CALCULATE: UNFINISHED";
  }
  Text(dc, 60, RGB(255, 255, 50), 320, 1920, state);

  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const ShownSample sample = CurrentShownSample();
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  int x = 190, r = 0;
  for (int g = 0; g < n; ++g) {
    if (g % 7 == 0) {
      x = 190 + 140 * (g / 7);
      r = 0;
      Text(dc, 40, RGB(220, 220, 220), x, 1830, "    STD    TRIAL  DELTA");
      Text(dc, 40, RGB(255, 255, 255), x + 98, 1830, "  DE");
    }
    if (core::AngleToggles[g] == 0) continue;
    const core::ColourTriple t = core::SpectrumToLab(work.TargetSpectra[g], 99, 99);
    const core::ColourTriple s = core::SpectrumToLab((*sample.spectra)[g], 99, 99);
    const double* d = sample.colour_block[g];
    const gfx::Color rows = g % 2 == 0 ? RGB(150, 200, 200) : RGB(150, 160, 200);
    const gfx::Color marks = g % 2 == 0 ? RGB(120, 255, 255) : RGB(160, 200, 255);
    Text(dc, 40, rows, x, 1790 - 120 * r, Format("L*:%6.2f %6.2f %6.2f", t[0], s[0], d[0]));
    Text(dc, 40, rows, x, 1750 - 120 * r, Format("a*:%6.2f %6.2f %6.2f", t[1], s[1], d[1]));
    Text(dc, 40, rows, x, 1710 - 120 * r, Format("b*:%6.2f %6.2f %6.2f", t[2], s[2], d[2]));
    Text(dc, 40, marks, x + 93, 1790 - 120 * r, Format("[No.%02d]", g + 1));
    Text(dc, 40, marks, x + 98, 1750 - 120 * r, Format("%6.2f", d[3]));
    ++r;
  }

  // The images, one logical unit a pixel with y up from the frame's top-left corner.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(frame.cx, frame.cy);
  dc.SetViewportExt(frame.cx, -frame.cy);
  dc.SetViewportOrg(0, 0);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(110, 110, 110)});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(10, -360, frame.cx - 10, -690);
  struct Place {
    int image, y, height;
  };
  std::vector<Place> places;
  const int type = core::MeasureConditions.MeasureType;
  if (type == 3 || type == 4) {
    places = {{0, -449, 77}, {1, -526, 77}, {2, -603, 77}, {3, -680, 77}};
  } else if (type == 5 || type == 7) {
    places = {{0, -525, 155}, {1, -680, 155}};
  } else if (type == 6 || type == 8) {
    places = {{0, -474, 103}, {1, -577, 103}, {2, -680, 103}};
  } else {
    places = {{0, -680, 310}};
  }
  for (const Place& p : places) {
    for (int side = 0; side < 2; ++side) {
      const int i = p.image + 4 * side;
      if (core::ExGraphImageLoaded[i] != 1) continue;
      // Unscaled: the top-left block of the place's size.
      images_[i].Draw(dc, gfx::Rect{side == 0 ? 230 : 630, p.y + p.height, (side == 0 ? 230 : 630) + 400, p.y},
                      gfx::Rect{0, 0, 400, p.height});
    }
  }
  if (core::ExGraphImageLoaded[8] == 1) {
    images_[8].Draw(dc, gfx::Rect{20, -570 + 192, 220, -570}, gfx::Rect{0, 0, 200, 192});
  }
}

const ui::MessageMap* ExGraph::GetMessageMap() const {
  using M = ui::MessageMapOf<ExGraph>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&ExGraph::OnPaint),
                                      M::Clicked(kExGraphZoomInId, &ExGraph::OnZoomIn),
                                      M::Clicked(kExGraphNeutralId, &ExGraph::OnNeutral),
                                      M::Clicked(kExGraphZoomOutId, &ExGraph::OnZoomOut),
                                      M::Clicked(kExGraphReturnId, &ExGraph::OnReturn),
                                      M::Clicked(kExGraphAngleUpId, &ExGraph::OnAngleUp),
                                      M::Clicked(kExGraphAngleDownId, &ExGraph::OnAngleDown),
                                      M::ClickedRange(2100, 2104, &ExGraph::OnAngleRow),
                                      M::Clicked(2133, &ExGraph::OnSecondAngleRow),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &ExGraph::OnLButtonDblClk),
                                  });
  return &map;
}

}  // namespace gui
