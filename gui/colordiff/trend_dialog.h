#pragma once
// CColorDiff3 (dialog 237 "Color Difference"): the trend and quality-control viewer. It loads
// a series of sets (the two measurement sides, a measured-data file or the database hits),
// compares each with a standard set geometry by geometry and shows one graph mode beside a
// list of the page's positions and a list of the sets. Each graph sets the print layout that
// reproduces it; closing the viewer gives the formula report back.

#include <optional>

#include "gui/colordiff/common/view_control.h"
#include "gui/colordiff/open.h"
#include "platform/ui/dialog.h"

namespace gui::colordiff {

inline constexpr int kTrendDialogId = 237;
inline constexpr int kTrendMainList = 1477, kTrendSetList = 1490;
inline constexpr int kTrendMainBar = 1089, kTrendSetBar = 1084, kTrendColumnBar = 2108, kTrendPerspectiveBar = 1094;
inline constexpr int kTrendAngleMode = 1086, kTrendSetMode = 1088;
inline constexpr int kTrendSetStandard = 1742, kTrendSetCompare = 2214;
inline constexpr int kTrendReadData = 2113, kTrendTolerance = 1336, kTrendMeasure = 1337, kTrendPrintOut = 1008;
inline constexpr int kTrendShowAll = 2351;

struct TrendModeButton {
  int mode, button, lamp, report;
  const char* caption;
};
inline constexpr int kTrendModeCount = 19;
extern const TrendModeButton kTrendModes[kTrendModeCount];

struct TrendPageButton {
  int size, button, lamp;
};
extern const TrendPageButton kTrendPageButtons[8];

// The print layout of graph mode `mode`; nothing for a mode without a graph.
std::optional<int> TrendReportType(int mode);
// The last step "UP" reaches in `mode`, -1 where the scale buttons do nothing.
int TrendLastScaleStep(int mode);

class CColorDiff3 : public platform::ui::Dialog {
 public:
  CColorDiff3();

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void SelectGraphMode(int mode);
  // Paints the current mode, records its print layout and refreshes the pop-up's axes.
  void DrawTrendGraph();
  void PaintMainList();
  void PaintSecondList();
  void PaintLamps();
  graphs::C3DSettingDialog* SettingsPopup() const { return view_.Popup(); }

 private:
  void OnPaint();
  void OnSize(unsigned type, int cx, int cy);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnModeButton(int id);
  void OnToggle(int id);
  void OnColourSpace(int id);
  void OnPageSize(int id);
  void OnListMode(int id);
  void OnPick(int id);
  void OnPrevious();
  void OnNext();
  void OnReadData();
  void OnTolerance();
  void OnMeasure();
  void OnPrintOut();
  void OnShowAll();
  void OnScaleUp() { view_.ScaleUp(); }
  void OnScaleDown() { view_.ScaleDown(); }
  void OnScaleAuto() { view_.ScaleAuto(); }
  void OnView(int id) { view_.PresetButton(id); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned, platform::ui::Point pt);
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  // A button's release ends the drags only when that button's drag runs.
  void OnLButtonUp(unsigned, platform::ui::Point);
  void OnRButtonUp(unsigned, platform::ui::Point);
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  // The wheel moves the window's own perspective bar.
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt);
  void ApplyPerspective(int position);
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }

  void SetListBars();
  void SetColumnBar();
  void RepaintAll();

  // Per opening: another data set starts at its first column.
  // The columns a list mode shows, set by its last paint. The print layouts page five items of
  // their own and leave it alone: the print dialog closing over the viewer repaints it at once,
  // so their five would never be read here.
  int column_top_ = 0;
  // The first size message comes before the controls exist; later ones lay them out.
  bool size_ready_ = false;
  ColourDiffView view_;
};

}  // namespace gui::colordiff
