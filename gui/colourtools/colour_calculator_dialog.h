#pragma once
// Color Value Calculator (dialog 425): one colour entered in XYZ, L*a*b*, L*C*h, Adobe RGB,
// sRGB or Munsell, shown in all six (D65, 10°), handed back as L*a*b* through
// core::CalculatorLab.

#include <string>

#include "core/colour/colour_calculator.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kColourCalculatorDialogId = 425;

namespace calc {
inline constexpr int kSpace = 1600;
inline constexpr int kLabel1 = 2860;
inline constexpr int kLabel2 = 2861;
inline constexpr int kLabel3 = 2862;
inline constexpr int kValue1 = 1000;
inline constexpr int kValue2 = 1001;
inline constexpr int kValue3 = 1002;
inline constexpr int kTable = 2131;
}  // namespace calc

// The three rows of the value table for a converted colour.
std::string CalculatorTableRow(const core::CalculatorColour& c, int row);

class ColorCalculator : public platform::ui::Dialog {
 public:
  explicit ColorCalculator(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnSelChangeSpace();
  void OnKillFocusValue1();
  void OnKillFocusValue2();
  void OnKillFocusValue3();

 private:
  void PaintColourValueTable();
  void SetLabels();
  void KillFocusNumber(int k);
  bool NegativeRgb() const;

  std::string text_[3];
  std::string hue_text_;  // the last accepted hue notation, restored after a refused one
};

// Opens the calculator modally without a parent, as the appearance simulation does.
int RunColourCalculator();

}  // namespace gui::colourtools
