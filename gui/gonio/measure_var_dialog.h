#pragma once
// CMeasureVar (dialog 212 "BRDF Measure"): the goniometric appearance window. Its left
// column holds five tab pages, the data-folder edit and its buttons; the rest is the graph
// frame of one or four areas, each showing one graph kind of the two measured sides, with
// 3D views the mouse and the shared 3D settings pop-up turn and zoom.

#include <memory>
#include <string>

#include "gui/gonio/area_views.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/gonio/open.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kMeasureVarDialogId = 212;

namespace mv {
inline constexpr int kFrame = 1798, kTab = 2051, kPicture = 2091, kDataPath = 1001, kRef = 2102;
inline constexpr int kShader = 2269, kDbCheck = 2270, kDbCalc = 2271, kDbSave = 2272;
}  // namespace mv

class CMeasureVar : public platform::ui::Dialog {
 public:
  CMeasureVar();
  ~CMeasureVar() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Redraws the whole frame, or only the current area after a view change.
  void DrawGraphAreas();

  void OnPaint();
  void OnSize(unsigned type, int cx, int cy);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnTabChange();
  void OnShader();
  void OnRef();
  void OnDataPathKillFocus();
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewRedraw(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();

  CMeasureVarC1& graph_page() { return *c1_; }
  CMeasureVarC2& measure_page() { return *c2_; }
  CMeasureVarC3& config_page() { return *c3_; }
  CMeasureVarC4& data_page() { return *c4_; }
  CMeasureVarC5& led_page() { return *c5_; }
  graphs::C3DSettingDialog* popup() const { return popup_.get(); }
  const AreaDragState& drag() const { return drag_; }

 private:
  platform::ui::Dialog* Page(int tab) const;
  int CurrentKind() const;
  // The area hit at a window-client point; makes it the current one.
  bool HitAndSelect(platform::ui::Point pt);
  bool PressSplit(platform::ui::Point pt);
  bool StartRotation(platform::ui::Point pt);
  bool MayChangeDataFolder();
  void TakeDataFolder(const std::string& folder);
  void EndRotation();
  int PageBar(int id) const;
  void SetBars(int id, int position);

  std::unique_ptr<CMeasureVarC1> c1_;
  std::unique_ptr<CMeasureVarC2> c2_;
  std::unique_ptr<CMeasureVarC3> c3_;
  std::unique_ptr<CMeasureVarC4> c4_;
  std::unique_ptr<CMeasureVarC5> c5_;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::string data_path_;
  AreaDragState drag_;
};

}  // namespace gui::gonio
