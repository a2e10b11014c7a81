/*
 * Shows one of four graph pages, chosen by ExGraphKind, in a single frame beside zoom buttons and
 * six scrollable angle rows. The view state (scale mode, zoom step, first visible angle, page
 * flag, angle toggles) lives in core globals shared with the page painters, so a handler changes a
 * global and then repaints. OnInitDialog must run first, because it resets most of that state and
 * loads the images that the status page receives. Painting goes through OnPaint, which hands the
 * frame's client area to a free painter function and then refreshes the swatches.
 */
#include "gui/graphs/enlarged_graph_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/trend_status_painters.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using ui::ControlKind;

namespace {

// Each angle row is a button and a swatch sharing one y, 19 units apart from 108. The second row's
// button is 2133, not 2101, so row numbers can't be computed from the ids.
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
  // Index i must follow the row order from top to bottom, because PaintAngleSwatches colours
  // swatch i for angle ExGraphFirstAngle + i.
  for (int i = 0; i < 6; ++i) ui::DDX_Control(dx, kExGraphSwatchIds[i], angle_swatch_[i]);
}

// Slots 0 to 3 take images stored under part 0 and slots 4 to 7 the same views of the shown
// sample, so slot n pairs with n + 4; slot 8 stands alone.
bool ExGraph::OnInitDialog() {
  Dialog::OnInitDialog();
  std::fill(std::begin(core::ExGraphImageLoaded), std::end(core::ExGraphImageLoaded), 0);
  core::ExGraphAutoScale = 1;
  core::ExGraphZoomStep = 0;
  core::ExGraphTexturePage = 0;

  // A history step of -1 means a candidate is shown, so the index then comes from CurrentOutput.
  const int kind = core::CurrentHistoryStep == -1 ? 1 : 2;
  const int index = core::CurrentHistoryStep == -1 ? core::CurrentOutput : core::CurrentHistoryStep;
  const int type = core::MeasureConditions.MeasureType;
  // An empty path or a failed load leaves the slot's flag at 0 and the dialog still opens.
  auto load = [&](int slot, int part, int number, int variant, int view) {
    images_[slot].Destroy();
    const std::string path =
        core::BuildSampleImagePath(core::kImageSourceWork, part, core::CurrentWork, number, variant, view);
    core::ExGraphImageLoaded[slot] = !path.empty() && images_[slot].Load(platform::fs::HostPath(path)) ? 1 : 0;
  };
  // The blocks below fill only the slots that the measure type has, so all slots are emptied first
  // or a picture from an earlier opening could remain.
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
  // Type 3 ends with views 1, 2, 3, 4 in slots 0 to 3; type 6 gets views 0, 5, 6 and leaves slot 3
  // empty; type 5 stops after views 0 and 5.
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
  // Nothing is drawn through this object, but Win32 keeps sending WM_PAINT until the update region
  // is validated. The pages use client DCs, which is why button handlers can call OnPaint
  // directly.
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
  // The step is an offset from the automatic choice, and a lower step means a smaller full scale.
  // On the plane table a maximum of 3.4 selects step 4 (full scale 4); an offset of -1 gives step
  // 3 (full scale 3). No limit is checked here, since ScaleStep writes the offset back when it
  // would leave the table.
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
  // With 10 geometries the first angle stops at 4, showing 4 to 9; with six or fewer the limit is
  // zero or below and the rows never move.
  if (core::ExGraphFirstAngle < core::MeasureConditions.GeometryCount - 6) ++core::ExGraphFirstAngle;
  PaintAngleSwatches();
}

void ExGraph::OnAngleRow(int id) {
  // The row is looked up by id because 2101 is the third row, not the second.
  for (int row = 0; row < 6; ++row) {
    if (kExGraphAngleRowIds[row] == id) ToggleAngle(row);
  }
}

// Needed because 2133 lies outside the id range routed to OnAngleRow.
void ExGraph::OnSecondAngleRow() { ToggleAngle(1); }

// Toggles belong to the geometry, not the row, so they survive scrolling: with first angle 3, row
// 2 flips toggle 5. A value other than 1 becomes 1.
void ExGraph::ToggleAngle(int row) {
  const int g = core::ExGraphFirstAngle + row;
  if (g < 0 || g >= 10) return;
  core::AngleToggles[g] = core::AngleToggles[g] == 1 ? 0 : 1;
  OnPaint();
}

void ExGraph::OnLButtonDblClk(unsigned /*flags*/, ui::Point /*pt*/) {
  // The flag flips whichever page is showing, though only the difference page chooses its content
  // by it.
  core::ExGraphTexturePage = core::ExGraphTexturePage == 0 ? 1 : 0;
  OnPaint();
}

void ExGraph::PaintAngleSwatches() {
  for (int i = 0; i < 6; ++i) {
    const int g = core::ExGraphFirstAngle + i;
    // The bound of 10 matches ToggleAngle, so a row past the toggle table is painted black instead
    // of reading beyond it.
    const bool shown = g >= 0 && g < 10 && core::AngleToggles[g] == 1;
    ui::ClientDC dc(angle_swatch_[i]);
    dc.FillSolidRect(angle_swatch_[i].GetClientRect(), shown ? RGB(255, 255, 0) : RGB(0, 0, 0));
  }
}

void ExGraph::PaintSpectralGraph() {
  ui::ClientDC dc(graph_frame_);
  // The qualified name is required: inside the class, the member of the same name hides the free
  // function.
  gui::graphs::PaintSpectralGraph(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintHistoryTrend() {
  ui::ClientDC dc(graph_frame_);
  gui::graphs::PaintHistoryTrend(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintDifferencePage() {
  ui::ClientDC dc(graph_frame_);
  gui::graphs::PaintDifferencePage(dc, ClientSize(graph_frame_));
}

void ExGraph::PaintStatusPanel() {
  ui::ClientDC dc(graph_frame_);
  gui::graphs::PaintStatusPanel(dc, ClientSize(graph_frame_), images_);
}

const ui::MessageMap* ExGraph::GetMessageMap() const {
  using M = ui::MessageMapOf<ExGraph>;
  // Built on the first call and kept for the program's life, so the returned pointer stays valid.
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

}  // namespace gui::graphs
