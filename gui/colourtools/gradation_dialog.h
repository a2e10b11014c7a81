#pragma once
// Gradation Management (dialog 184): the 33 lightness factors of the gradation curve, their
// common multiplier, the flake-image angle and a sample measurement for the previews, with
// the 3D view of the sample turned and zoomed by bars, drags, the wheel and the shared pop-up.

#include <string>

#include "gui/colourtools/open.h"
#include "gui/graphs/view3d_host.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kGradationDialogId = 184;
inline constexpr int kGradationRows = 33;

namespace grad {
inline constexpr int kAllBar = 1975;
inline constexpr int kAllEdit = 1976;
inline constexpr int kAngleBar = 1978;
inline constexpr int kAngleEdit = 1979;
inline constexpr int kResetToInitial = 1973;
inline constexpr int kResetToOne = 1974;
inline constexpr int kDataFile = 1970;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kTurnBar = 1050;
inline constexpr int kTiltBar = 1051;
inline constexpr int kZoomBar = 1058;
inline constexpr int kFlakePicture = 1193;
inline constexpr int kGraphPicture = 1955;
inline constexpr int kCurvePicture = 1977;
// Value indexes: rows 0..32, then these.
inline constexpr int kAllIndex = 33, kAngleIndex = 34, kTurnIndex = 35, kZoomIndex = 36;
}  // namespace grad

// The scroll bar and the edit of row k, and the value index of a bar or edit id (-1 none).
int GradationRowBar(int k);
int GradationRowEdit(int k);
int GradationIndexOfBar(int id);
int GradationIndexOfEdit(int id);
// Where the mouse reaches the 3D graph: the picture's client rectangle moved by this offset.
inline constexpr platform::ui::Point kGradationGraphHitOffset{238, 524};

class CGradation : public platform::ui::Dialog {
 public:
  explicit CGradation(platform::ui::Window parent = {});
  ~CGradation() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnKillFocusEdit(int id);
  void OnResetToInitial();
  void OnResetToOne();
  void OnDataFile();
  void OnTri();
  void OnAb();
  void OnLa();
  void OnLb();
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewRedraw(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();

  graphs::C3DSettingDialog* popup() const { return view_.Popup(); }
  bool OverGraph(platform::ui::Point pt) const;

 private:
  void ApplyEditedValue(int index);
  void SetFactorRow(int k, float factor);  // text and bar
  void SetAll(float all);
  void SetAngle(float angle, const char* format);
  void Preset(double tilt, double roll, double turn, int h, int v, int m);
  void RedrawValues();
  void RedrawGraph();
  graphs::View3DHostPolicy ViewPolicy();

  std::string text_[35];
  graphs::View3DHost view_;
};

}  // namespace gui::colourtools
