// The RUDU parameter dialog over the simulator's data folder.

#include "gui/gonio/rudu_param_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class RuduParamTest : public instruments::gonio_testing::GonioTest {};

TEST_F(RuduParamTest, EditsStoreTheirRoundingAndReturnRestoresTheFile) {
  testkit::Prompts prompts;
  CGCMSParam dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(rp::kTiltCompensation + 3, "12.34");
    d.Leave(rp::kTiltCompensation + 3);
    EXPECT_EQ(core::RuduMachineParams.TiltCompensation[3], 12.3f);
    EXPECT_EQ(d.Text(rp::kTiltCompensation + 3), " 12.3");
    d.Type(rp::kLimits[0], "12.34");
    d.Leave(rp::kLimits[0]);
    EXPECT_EQ(core::RuduMachineParams.GonioAngleLimits[0], 12.34f);
    EXPECT_EQ(d.Text(rp::kLimits[0]), " 12.3");
    // A decimal comma reads as a point; a text that is no number is refused with the message.
    d.Type(rp::kTiltCompensation + 4, "-1,26");
    d.Leave(rp::kTiltCompensation + 4);
    EXPECT_EQ(core::RuduMachineParams.TiltCompensation[4], -1.3f);
    // So is a number its field cannot keep: past a float or an int, or one "%8.6f" cannot show.
    const std::pair<int, const char*> refused[] = {
        {rp::kTiltCompensation + 4, "n/a"},
        {rp::kLimits[0], "n/a"},
        {rp::CoefficientEdit(12), "n/a"},
        {rp::kTiltCompensation + 4, "3.4e39"},
        {rp::kLimits[0], "-3.4e39"},
        {rp::CoefficientEdit(12), "1e308"},
        {rp::kTiltHome, "3e9"},
    };
    for (const auto& [edit, typed] : refused) {
      SCOPED_TRACE(typed);
      const std::string before = d.Text(edit);
      d.Type(edit, typed);
      d.Leave(edit);
      EXPECT_EQ(d.Text(edit), before);
    }
    EXPECT_EQ(core::RuduMachineParams.TiltCompensation[4], -1.3f);
    EXPECT_EQ(core::RuduMachineParams.GonioAngleLimits[0], 12.34f);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(7, "Enter a number."));
    prompts.Clear();
    d.Choose(rp::kCoefficientTable, 1);
    EXPECT_EQ(d.Text(rp::CoefficientEdit(0)), "1.530340");
    prompts.Answer(ui::IDNO);
    d.Click(rp::kClear[2]);
    prompts.Answer(ui::IDYES);
    d.Click(rp::kClear[0]);
    // Behind the curves the spectrum colours: green near 540 nm, high in the chart.
    const ui::Rect c = dlg.GetDlgItem(rp::kPlot[0]).GetClientRect();
    const platform::gfx::Color behind =
        d.Pixel(rp::kPlot[0], (510 + 50) * c.right / 1100, c.bottom - (950 + 50) * c.bottom / 1100);
    EXPECT_GT(platform::gfx::GetGValue(behind), 40) << std::hex << behind;
    // The wavelength labels stand under the coefficient chart's yellow lines.
    const ui::Rect chart = dlg.GetDlgItem(rp::kCoefficientChart).GetClientRect();
    int label_pixels = 0;
    for (int y = chart.bottom - 50 * chart.bottom / 1100 + 1; y < chart.bottom; ++y)
      for (int x = 0; x < chart.right; ++x)
        label_pixels += d.Pixel(rp::kCoefficientChart, x, y) == platform::gfx::RGB(200, 200, 200);
    EXPECT_GT(label_pixels, 20);
    d.Screenshot("gonio_rudu_param.png");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Are you Sure?", "Are you Sure?"}));
  // Return read the saved file back: the typed values are gone.
  EXPECT_EQ(core::RuduMachineParams.TiltCompensation[3], -40.0f);
  EXPECT_EQ(core::RuduMachineParams.GonioAngleLimits[0], 0.0f);
}

TEST_F(RuduParamTest, OkSavesTheTiltOffsetAndTakesItAsTheHomeOffset) {
  CGCMSParam dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Rect size{0, 0, 825, 371};
    dlg.MapDialogRect(&size);
    EXPECT_EQ(dlg.GetClientRect().bottom, size.bottom);
    d.Type(rp::kTiltOffset, "-12");
    d.Leave(rp::kTiltOffset);
    EXPECT_EQ(d.Text(rp::kTiltOffset), "-12");
    EXPECT_EQ(d.Text(rp::kRotateOffset), "-12");
    // Another edit formats its own text only: the offset keeps how it was shown.
    d.Type(rp::kHoldingTime, "7");
    d.Leave(rp::kHoldingTime);
    EXPECT_EQ(core::RuduMachineParams.HoldingTime, 7);
    EXPECT_EQ(d.Text(rp::kHoldingTime), "7");
    EXPECT_EQ(d.Text(rp::kTiltOffset), "-12");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::AxisHomeOffsets[2], -12);
  core::RuduMachineParams.UnitOffset[2] = 0;
  ASSERT_EQ(instruments::gonio::RUDU_Read_Write_MachineParam(0), 0);
  EXPECT_EQ(core::RuduMachineParams.UnitOffset[2], -12);
}

}  // namespace
}  // namespace gui::gonio
