// The colour value calculator: conversions through the six spaces and the dialog's edits.

#include "core/colour/colour_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/colour_tool_exchange.h"
#include "gui/colourtools/colour_calculator_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace calc;

// Runs the calculator dialog from scripted user input and checks both the texts it shows and the
// globals it shares with its caller. CalculatorLab carries the colour in and, on OK, back out,
// while CalculatorInput holds the three numbers of the space now chosen. Since both are globals
// that outlive a dialog, SetUp puts the same Lab colour in place before each test. Each script
// runs inside RunModal and has to end with OK or Cancel, and the results handed back are checked
// after it returns.
class ColourCalculatorDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::CalculatorLab[0] = 50.0f;
    core::CalculatorLab[1] = 20.0f;
    core::CalculatorLab[2] = -30.0f;
  }
  static void ChooseSpace(testkit::Driver& d, int space) { d.Choose(kSpace, space); }
};

TEST_F(ColourCalculatorDialogTest, OpensOnLabAndSwitchesSpacesRoundingEachStep) {
  testkit::Prompts prompts;  // the Munsell pages are not installed here
  ColorCalculator dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kSpace), "L*a*b*");
    EXPECT_EQ(d.Text(kLabel2), "a*");
    EXPECT_EQ(d.Text(kValue1), " 50.00");
    EXPECT_EQ(d.Text(kValue3), "-30.00");
    ChooseSpace(d, core::kCalcLCh);
    EXPECT_EQ(d.Text(kLabel3), "hd");
    EXPECT_EQ(d.Text(kValue1), " 50.00");
    // Chroma is the length of the (a*, b*) vector: sqrt(20² + 30²) = 36.06, padded to six
    // characters.
    EXPECT_EQ(d.Text(kValue2), platform::text::Format("%6.2f", std::hypot(20.0, 30.0)));
    ChooseSpace(d, core::kCalcXYZ);
    ChooseSpace(d, core::kCalcLab);
    // Each step rounds to two decimals, so the colour comes back within a rounding's reach.
    EXPECT_NEAR(core::CalculatorInput[0], 50.0, 0.02);
    // a* and b* get a wider margin than L* because their formulas multiply differences by 500 and
    // 200, against 116 for L*, so the same rounding in XYZ moves them further.
    EXPECT_NEAR(core::CalculatorInput[1], 20.0, 0.05);
    EXPECT_NEAR(core::CalculatorInput[2], -30.0, 0.05);

    ChooseSpace(d, core::kCalcSrgb);
    // Typing alone does not finish an edit; Leave moves the focus away, and the value is taken
    // then.
    d.Type(kValue1, "-5");
    d.Leave(kValue1);
    d.Type(kValue2, "-7");
    d.Leave(kValue2);
    d.Paint();
    d.Click(ui::IDCANCEL);
  });
  // Said once when entered, never again by the repaints.
  int negative = 0;
  // The comparison adds 1 for an exact match only, so other prompts do not disturb the count.
  for (const auto& t : prompts.Texts()) negative += t == "calc_RGB_XYZEx RGB value cannot < 0";
  EXPECT_EQ(negative, 1);
  EXPECT_EQ(core::CalculatorLab[0], 50.0f);  // Cancel hands nothing back
}

TEST_F(ColourCalculatorDialogTest, MunsellHueTextsAreParsedOrRefused) {
  testkit::Prompts prompts;
  ColorCalculator dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ChooseSpace(d, core::kCalcMunsell);
    EXPECT_EQ(d.Text(kLabel1), "Hue");
    EXPECT_EQ(d.Text(kValue1), "------");  // no pages: the colour cannot be placed
    // Drops whatever the switch of space may have prompted, so the next check sees only the
    // refused edit.
    prompts.Clear();
    d.Type(kValue1, "12.5");
    d.Leave(kValue1);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Ivalidate Value."});
    EXPECT_EQ(d.Text(kValue1), "------");  // the text it had before
    prompts.Clear();
    d.Type(kValue1, "5YR");
    d.Leave(kValue1);
    // The hue circle runs to 100 with ten steps per family: R covers 0 to 10 and YR follows, so
    // 5YR is 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(core::CalculatorInput[0], 15.0);
    EXPECT_EQ(d.Text(kValue1), " 5.00YR");
    d.Type(kValue1, "12.5");
    d.Leave(kValue1);
    // The list was last cleared before 5YR was typed, so a single entry also shows that the valid
    // hue raised no message.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Ivalidate Value."});
    EXPECT_EQ(d.Text(kValue1), " 5.00YR");
    EXPECT_DOUBLE_EQ(core::CalculatorInput[0], 15.0);
    d.Type(kValue2, "6.126");
    d.Leave(kValue2);
    // The stored number itself is rounded to two decimals, not just its text.
    EXPECT_DOUBLE_EQ(core::CalculatorInput[1], 6.13);
    // A decimal comma reads as a point; a text that is no number is refused with the message.
    d.Type(kValue2, "6,5");
    d.Leave(kValue2);
    EXPECT_DOUBLE_EQ(core::CalculatorInput[1], 6.5);
    // Keeps the text as displayed, so the check after the refusal does not depend on its padding.
    const std::string shown = d.Text(kValue2);
    prompts.Clear();
    d.Type(kValue2, "six");
    d.Leave(kValue2);
    EXPECT_DOUBLE_EQ(core::CalculatorInput[1], 6.5);
    EXPECT_EQ(d.Text(kValue2), shown);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Enter a number."});
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ColourCalculatorDialogTest, OkHandsBackLabAndLeavesItForBlack) {
  testkit::Prompts prompts;
  {
    ColorCalculator dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ChooseSpace(d, core::kCalcSrgb);
      for (int id : {kValue1, kValue2, kValue3}) {
        d.Type(id, "255");
        d.Leave(id);
      }
      d.Click(ui::IDOK);
    });
  }
  EXPECT_NEAR(core::CalculatorLab[0], 100.0f, 0.5f);
  EXPECT_NEAR(core::CalculatorLab[1], 0.0f, 0.5f);
  // A marker that is neither the 100 of white nor the 0 of black, so finding it unchanged proves
  // that OK wrote nothing.
  core::CalculatorLab[0] = 33.0f;
  ColorCalculator dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int id : {kValue1, kValue2, kValue3}) {
      d.Type(id, "0");
      d.Leave(id);
    }
    // The row comes from a default-made colour passed in, not from the dialog: seven characters of
    // number, then two spaces.
    EXPECT_EQ(CalculatorTableRow(core::CalculatorColour{}, 0).substr(0, 9), "   0.00  ");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::CalculatorLab[0], 33.0f);
}

TEST_F(ColourCalculatorDialogTest, Screenshot) {
  testkit::Prompts prompts;
  ColorCalculator dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("colour_calculator.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::colourtools
