#pragma once
// DBDisp2 (dialog 192 "Data Base Display"): the database hits as chips in a rotatable
// L*-a*-b* box, one per hit and geometry (or every geometry), with the shared 3D interaction,
// and a detail pop-up per clicked hit.

#include <memory>

#include "gui/database/detail_info.h"
#include "gui/database/view3d_mixin.h"
#include "platform/ui/dialog.h"

namespace gui::db {

inline constexpr int kCoordinateScatterDialogId = 192;
namespace scatter_id {
inline constexpr int kPicture = 1500;
inline constexpr int kGeometryList = 1731, kGraphTypeList = 2869;
inline constexpr int kScaleX = 2830, kScaleY = 2831, kScaleZ = 2829;
inline constexpr int kOutline = 1502, kScale = 1504, kInRange = 1508, kTarget = 1509;
inline constexpr int kBlack = 1510, kGray = 1511, kWhite = 1512;
inline constexpr int kOutlineLamp = 2675, kScaleLamp = 2676, kInRangeLamp = 2677, kTargetLamp = 2678;
inline constexpr int kBackgroundLamps[3] = {2822, 2823, 2824};
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
}  // namespace scatter_id

class DBDisp2 : public platform::ui::Dialog {
 public:
  DBDisp2();
  ~DBDisp2() override;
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
  void OnScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();
  void OnGeometryChange();
  void OnGraphTypeChange();
  void OnScaleChange(int id);
  void OnToggle(int id);
  void OnBackground(int id);
  void OnViewButton(int id);
  void CloseAll(int result);

  View3DMixin view_;
  DetailPopupList<CDetailInfo> popups_;
  int angle_choice_ = 0;
};

// The database lists' "Color Coordinate (3D)": the view over DBHitTable.
int RunColourCoordinate3d();

}  // namespace gui::db
