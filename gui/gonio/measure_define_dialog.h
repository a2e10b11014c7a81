#pragma once
// CZQMesdef (dialog 183 "Measure Define"): the editor of the measuring-geometry definition.
// Up to 5000 geometries of four angles in NORMAL or RUDU coordinates, each converted into
// the other system and tested against the goniometer's limits, with their usage flags, the
// measuring and colour-matching wavelength ranges and the goniometer model; exchanged with a
// CSV file and saved into the settings with OK.

#include <memory>
#include <string>

#include "gui/gonio/open.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kMeasureDefineDialogId = 183;

namespace md {
inline constexpr int kTableBar = 1291, kFlagList = 1984;
inline constexpr int kCountMeasure = 1986, kCountBase = 1987, kCountRef = 1988, kCountActive = 1989;
inline constexpr int kCountError = 1992;
inline constexpr int kPrev = 1990, kNext = 1991;
inline constexpr int kInputNormal = 1973, kInputRudu = 1974, kInputNormalLamp = 2101, kInputRuduLamp = 2102;
inline constexpr int kModel = 2126;
inline constexpr int kMeasureStart = 1903, kMeasureEnd = 1904, kMeasureInterval = 1907;
inline constexpr int kCcmStart = 1905, kCcmEnd = 1906, kCcmInterval = 1908;
inline constexpr int kAllClear = 1749, kImport = 1971, kExport = 1972;
inline constexpr int kPageRows = 20;
inline constexpr int kPlot = 1985, kTurnBar = 1061, kTiltBar = 1062, kZoomBar = 1067;
inline constexpr int kTri = 1063, kAb = 1064, kLa = 1065, kLb = 1066;
inline constexpr int kDispAll = 1975, kEach = 1976, kPlotNormal = 1977, kPlotRudu = 1978;
inline constexpr int kReflection = 1981, kTransmission = 1982;
inline constexpr int kDispAllLamp = 2103, kEachLamp = 2104, kPlotNormalLamp = 2105, kPlotRuduLamp = 2106;
inline constexpr int kReflectionLamp = 2107, kTransmissionLamp = 2108;
inline constexpr int kSliders[4] = {1068, 1069, 1070, 1071};
inline constexpr int kColumnHeader = 1388;
inline constexpr int kAngleNames = 2124, kAngleValues = 2125, kApply = 1979, kReset = 1980;
// The edit of column c (0..3) in page row r (0..19).
int CellId(int column, int row);
}  // namespace md

// Where the editor's usage-flag list answers a click: columns Measure, Base, Ref. Gr. and
// Active of page row `row`, or -1 for either outside.
struct FlagHit {
  int column = -1, row = -1;
};
// Where the list draws, in its client pixels for a client of `width` x `height`: [left, right]
// of the Measure, Base, Ref. Gr., Active and Error columns and [top, bottom] of the 20 page
// rows. A larger list gives proportionally larger cells.
struct FlagListLayout {
  int column[5][2] = {};
  int row[20][2] = {};
};
FlagListLayout FlagListCells(int width, int height);
FlagHit FlagListHit(const FlagListLayout& cells, int x, int y);
// The usage code after a click in `column`: Measure sets 1 or clears every flag; the others
// toggle their bit on a measured row.
int ToggledUsage(int code, int column);
// Why a wavelength range may not be saved (empty when it may): whole positive steps from
// start to end, at most 35 bands.
std::string RangeRefusal(int start, int end, int interval);

class CZQMesdef : public platform::ui::Dialog {
 public:
  explicit CZQMesdef(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnCellSetFocus(int id);
  void OnCellKillFocus(int id);
  void OnRangeKillFocus(int id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnPrev();
  void OnNext();
  void OnInputNormal();
  void OnInputRudu();
  void OnModelChange();
  void OnAllClear();
  void OnImport();
  void OnExport();
  void OnPaint();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnViewPreset(int id);
  void OnPlotMode(int id);
  void OnOpticalMode(int id);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewRedraw(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();
  // The plot in the plot's coordinate system.
  void RedrawGeometryPlot();
  void ApplyViewPreset(int preset);
  void DrawValuePanels();
  void OnApply();
  void OnReset();

  int current_row() const { return current_row_; }
  int page_top() const { return page_top_; }

 private:
  void LoadCurrentRow();
  void ShowPage();  // the page's cell texts and the range texts
  void CountUsage();
  void DrawFlagList();
  void DrawLamps();
  // `store` false judges the rows only; true also writes the converted rows into the other table.
  void RecomputeStatuses(bool store);

  std::string cells_[4][md::kPageRows];
  std::string ranges_[6];
  std::string counts_[5];
  float current_norm_[4] = {}, current_rudu_[4] = {};
  int current_status_ = 0;
  int current_row_ = 0, page_top_ = 0;
  // 0 until the value panels have filled their backgrounds after the opening or a paint.
  int panel_background_painted_ = 0;
  bool InPlot(platform::ui::Point pt) const;
  void SetSliders();  // ten times the working copy of the input system's angles
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::gonio
