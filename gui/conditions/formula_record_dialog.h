#pragma once
// CZQOptionMrt (dialog 408 "123"): the formula record of the car-maker configurations. It
// shows the sample's formula (the current trial's, else the current output's) as a
// colour-design sheet, takes the colour code, name, coat kind, comment and the applied film
// thicknesses, registers the work in the private database set ("DB Save."), and prints the
// sheet ("Print").

#include <string>

#include "gui/conditions/open.h"
#include "platform/ui/dialog.h"

namespace gui::conditions {

inline constexpr int kFormulaRecordDialogId = 408;

namespace formula_record {
inline constexpr int kColourCode = 2855, kColourName = 1712, kTypeEdit = 1713, kComment = 1714;
inline constexpr int kTypeCombo = 2657, kLayerPicture = 2131, kFormulaPanel = 2132;
inline constexpr int kPrint = 2849, kShader = 2850, kCgOutput = 2851;
inline constexpr int kThicknessBc1 = 1715, kThicknessBc2First = 1716, kThicknessBc2Second = 1717;
inline constexpr int kThicknessClear = 1718;
}  // namespace formula_record

class CZQOptionMrt : public platform::ui::Dialog {
 public:
  explicit CZQOptionMrt(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void OnKillFocusText(int id);
  void OnKillFocusThickness(int id);
  void OnTypeChange();
  void OnPrint();
  void OnShader();
  void OnCgOutput();
  void OnDbSave();
  void OnReturn();

  std::string code_, name_, type_, comment_;
  std::string thickness_[4];  // BC1, BC2 1st, BC2 2nd, C.C.
};

}  // namespace gui::conditions
