#pragma once
// CDBctlDialogSub (dialog 372 "Tolerance"): the detail conditions of a database search per
// geometry, and the tolerance bodies they describe around the current target, one geometry
// or six at a time, with the shared 3D interaction.

#include <string>

#include "gui/database/view3d_mixin.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::database {

namespace condition_id {
// Edits of the per-geometry values, in the order of core::DetailLimit.
inline constexpr int kLimitEdits[19] = {1385, 1386, 1387, 1486, 1498, 1524, 1388, 1389, 1390, 1391,
                                        1392, 1393, 1394, 1395, 1396, 1397, 1398, 1399, 1400};
inline constexpr int kDupontFlop = 1491, kColourFlop = 1492, kGraininess = 1481;
inline constexpr int kTextureEdits[9] = {2669, 2670, 2671, 2672, 1470, 1471, 2673, 1473, 1474};
inline constexpr int kNext = 1793, kPrev = 1794, kAngles = 2073;
inline constexpr int kGraph = 1380, kTargetPanel = 1465;
inline constexpr int kCoatButtons[6] = {1597, 1598, 1599, 1600, 1601, 1627};
inline constexpr int kCoatLamps[6] = {1493, 1494, 1495, 1496, 1497, 1529};
inline constexpr int kLowerButtons = 1602, kUpperButtons = 1607;  // five each
inline constexpr int kLowerLamps = 1499, kUpperLamps = 1504;
inline constexpr int kSingle = 1612, kMulti = 1613, kSingleLamp = 1509, kMultiLamp = 1510;
inline constexpr int kClassButtons = 1616, kClassLamps = 1513, kClear = 1620;  // four classes
inline constexpr int kColorantList = 1530;
}  // namespace condition_id

// The value an edit stores: the text read as a leading number and rounded through "%6.2f";
// the graininess also truncated to a whole number.
float CommittedConditionValue(const std::string& text, bool whole_number);

// The "Component" list: twelve rows of the shown category from DetailListTop, marked rows in
// cyan. The row under a point of the list picture flips its colorant's mark when the colorant
// has a name; false when nothing changed.
void DrawColorantList(platform::gfx::Canvas& dc, platform::gfx::Size size);
bool ToggleColorantRow(int y, int list_height);

// The tolerance graph of DetailConditionSet around `target_lab` (per geometry) into a canvas.
void DrawToleranceGraph(platform::gfx::Canvas& dc, platform::gfx::Size size, const double (*target_lab)[3]);

class CDBctlDialogSub : public platform::ui::Dialog {
 public:
  CDBctlDialogSub();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void RedrawToleranceGraph();

 private:
  void OnPaint();
  // The member text of numeric edit `id`; null for any other control.
  std::string* NumberText(int id, platform::ui::NumberRange& range);
  void OnCommit(int id);
  void OnNextGeometry();
  void OnPrevGeometry();
  void OnToggle(int id);
  void OnSingle();
  void OnMulti();
  void OnViewPreset(int id);
  void OnSelectMaterialClass(int id);
  void OnClearMaterials();
  void RedrawColorantList();
  void DrawTargetPanel();
  void OnScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();
  void FillTexts();
  void DrawConditionLamps();
  bool InsideGraph(platform::ui::Point pt);

  View3DMixin view_;
  std::string limit_text_[19];
  std::string texture_text_[9];
  std::string dupont_text_, colour_flop_text_, graininess_text_, angles_text_;
};

int RunDetailConditionDialog();

}  // namespace gui::database
