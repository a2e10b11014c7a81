#pragma once
// The two database scatter views, one window with a policy each: DBDisp2 (dialog 192 "Data
// Base Display") shows the hits as chips at their own colour coordinates, one per hit and
// geometry (or every geometry); DBDisp3 (dialog 373) shows them at their differences from
// the current work's target. Both have the shared 3D interaction and a detail pop-up per
// clicked hit.

#include <memory>
#include <span>

#include "gui/database/detail_info.h"
#include "gui/database/open.h"
#include "gui/database/scatter_points.h"
#include "gui/database/view3d_mixin.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kCoordinateScatterDialogId = 192;
inline constexpr int kDifferenceScatterDialogId = 373;
namespace scatter_id {
inline constexpr int kPicture = 1500;
inline constexpr int kGeometryList = 1731, kGraphTypeList = 2869;
inline constexpr int kScaleX = 2830, kScaleY = 2831, kScaleZ = 2829;
inline constexpr int kOutline = 1502, kScale = 1504, kInRange = 1508, kTarget = 1509;
inline constexpr int kBlack = 1510, kGray = 1511, kWhite = 1512;
inline constexpr int kOutlineLamp = 2675, kScaleLamp = 2676, kInRangeLamp = 2677, kTargetLamp = 2678;
inline constexpr int kBackgroundLamps[3] = {2822, 2823, 2824};
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kMemory = 1506, kRecall = 1507, kScreenShot = 1513;
// The coordinate view's graph-type buttons 0..6 and their lamps.
inline constexpr int kGraphButtonCount = 7;
inline constexpr int kGraphButtons[kGraphButtonCount] = {1495, 1496, 1497, 1498, 1501, 1503, 1505};
inline constexpr int kGraphLamps[kGraphButtonCount] = {1470, 1471, 1472, 1473, 1474, 1475, 1476};
}  // namespace scatter_id

// What the two views do differently.
struct ScatterViewPolicy {
  int dialog_id = kCoordinateScatterDialogId;
  View3DWindow window = View3DWindow::kCoordinate;
  int point_size = 5;
  int offset_start_x = 0, offset_start_yz = 1000;
  std::span<const char* const> graph_types;
  ScatterLoadResult (*load)() = nullptr;
  void (*draw)(platform::gfx::Canvas& dc, platform::gfx::Size size) = nullptr;
  int (*hit)(int x, int y) = nullptr;  // the entry under a picture point, or -1
  bool wide_x_scale = false;           // graphs other than L*-a*-b* take the X:1.00..8.00 scales
};

class ScatterView : public platform::ui::Dialog {
 public:
  explicit ScatterView(const ScatterViewPolicy& policy);
  ~ScatterView() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void DrawGraph();
  void PaintIndicators();
  DetailPopupList<CDetailInfo>& Popups() { return popups_; }
  graphs::C3DSettingDialog* SettingsPopup() const { return view_.Popup(); }

 private:
  bool InsidePlot(platform::ui::Point pt);
  void OnPaint();
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  void OnScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnGeometryChange();
  void OnGraphTypeChange();
  void SetGraphType(int type);
  void OnScaleChange(int id);
  void FillScaleXList();
  void SetOffsetBars();
  void SetDifferenceOffsetBar(int axis);
  void OnCommandButton(int id);
  void OnGraphButton(int id);
  void OnMemory();
  void OnRecall();
  void OnScreenShot();
  void OnToggle(int id);
  void OnBackground(int id);
  void OnViewButton(int id);
  void Preset(graphs::ViewButton button);
  void CloseAll(int result);

  const ScatterViewPolicy& policy_;
  View3DMixin view_;
  DetailPopupList<CDetailInfo> popups_;
  int angle_choice_ = 0;
  // The picture is drawn here and copied in one block, so that a drag shows no half-drawn
  // frame; a painter that draws nothing leaves the last picture.
  platform::gfx::Image frame_;
};

class DBDisp2 : public ScatterView {
 public:
  DBDisp2();
};

class DBDisp3 : public ScatterView {
 public:
  DBDisp3();
};

// "SCR. Shot": the picture of `draw` at `size` saved as "%s\Bmp\SC%d.bmp" under the data
// folder, named by `seconds`; false when the file could not be written.
bool SaveScatterScreenShot(void (*draw)(platform::gfx::Canvas&, platform::gfx::Size), platform::gfx::Size size,
                           long long seconds);

}  // namespace gui::database
