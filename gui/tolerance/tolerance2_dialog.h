#pragma once
// CTolerance2 (dialog 216 "Tolerance"): the extended tolerance editor. Its right-hand column
// shows the limits, offsets and factors of one geometry at a time ("<-" and "->" step it),
// the texture tolerances of the first three geometries and the target's colour-difference
// setting; the chart beside them draws the tolerance bodies of that geometry. Like CTolerance
// it edits copies, which the caller's record and texture block take on OK.

#include <string>

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "gui/tolerance/tolerance_cells.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "gui/tolerance/tolerance_view.h"
#include "platform/ui/dialog.h"

namespace gui::tolerance {

inline constexpr int kTolerance2DialogId = 216;
inline constexpr int kStepBack = 2870, kStepForward = 2871;  // "<-", "->"
inline constexpr int kDefaultProduct = 2868, kDefaultMaterial = 2869;

// The extended editor's record cells: the edit, its label and its row (the two flops take
// slots 0 and 1; every other row the shown geometry), in the column's order.
struct Tolerance2Cell {
  int id;
  const char* label;
  int row;
};
inline constexpr int kTolerance2CellCount = 26;
extern const Tolerance2Cell kTolerance2Cells[kTolerance2CellCount];
inline constexpr int kTextureEditIds[5] = {1541, 1542, 1543, 1544, 1545};

class CTolerance2 : public platform::ui::Dialog {
 public:
  CTolerance2(core::ToleranceRecord& record, core::ToleranceExtension& texture, ToleranceTarget target);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

  void ApplyToleranceEdit(int id);
  void SetDeltaESetting(int code);
  void StepGeometry(int step);
  void LoadDefaultFactors(bool product);
  void DrawToleranceChart();
  void DrawSelectionLamps();
  void ShowGeometryAngles();
  void DrawProfilePanel();
  void SelectOptionChart(int n);

  const core::ToleranceRecord& Draft() const { return draft_; }
  const core::ToleranceExtension& TextureDraft() const { return texture_draft_; }
  graphs::C3DSettingDialog* SettingsPopup() const { return view_.Popup(); }

 protected:
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void OnDeltaESettingButton(int id);
  void OnChartChoice(int id);
  void OnStepBack() { StepGeometry(-1); }
  void OnStepForward() { StepGeometry(1); }
  void OnDefaultProduct() { LoadDefaultFactors(true); }
  void OnDefaultMaterial() { LoadDefaultFactors(false); }
  void OnView(int id) { view_.Preset(id, ViewKind()); }
  // The surface pages and the Option page's charts A and C look at their box, the others at
  // their bodies.
  static int ViewKind();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnChartScroll(int k, int code, int thumb, platform::ui::ScrollBar bar);
  void ApplyChartEdit(int k);
  void ApplyWeightPreset(int button);
  void ResetChartControls(bool opening);
  void OnReset();
  void OnTarget();
  static float* ChartValue(int k);
  void SetChartBar(int k, int position);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }
  void OnLButtonDown(unsigned, platform::ui::Point pt) { view_.LeftDown(pt); }
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  // Each release ends its own drag (and the other one running with it).
  void OnLButtonUp(unsigned, platform::ui::Point) { view_.Release(true); }
  void OnRButtonUp(unsigned, platform::ui::Point) { view_.Release(false); }
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt) { return view_.Wheel(delta, pt); }
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }

  bool InsideChart(platform::ui::Point pt) const;
  void LoadGeometryTexts();
  std::string* TextOf(int id);

  core::ToleranceRecord& record_;
  core::ToleranceExtension& texture_;
  core::ToleranceRecord draft_;
  core::ToleranceExtension texture_draft_;
  ToleranceTarget target_;
  core::ColourTriple target_lab_[10]{};
  std::string cell_texts_[kTolerance2CellCount], texture_texts_[5], angles_text_, variant_text_;
  std::string chart_texts_[6];
  ToleranceView view_;
};

// CTolerance2 modally; IDOK when `record` and `texture` took the edits and the record's
// formula word the colour-difference setting.
int RunExtendedToleranceEditor(core::ToleranceRecord& record, core::ToleranceExtension& texture,
                               ToleranceTarget target);

}  // namespace gui::tolerance
