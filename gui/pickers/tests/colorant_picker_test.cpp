// The ten-row colorant picker: its own list, rows with and without data, its paging and the
// colours of a row kept for the opening.

#include "gui/pickers/colorant_picker.h"

#include <gtest/gtest.h>

#include "core/colour/screen_colours.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::pickers {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using testing::Hue;
using testing::Name;

class ColorantPicker : public testing::PickerTest {};

TEST_F(ColorantPicker, RowsWithDataShowTheirColumnsAndTheListStateIsItsOwn) {
  Absorption(0, "Grey", Hue::kGrey, 0.5);
  Name(core::ColorantName[core::kAbsorption][1], "No data");
  core::PickerListState.TopRow = 17;  // the shared state stays as the other pickers left it
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;
  core::MasterPickerArgs.PickedKind = -7;  // the pick leaves the category to its caller
  int grey[3];
  core::Spectrum31 flat;
  flat.fill(0.5);
  core::SpectrumToDisplayRGB(flat.data(), grey);
  CZQMaster2 picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "ABSORPTION");
    EXPECT_TRUE(d.Screenshot("colorant_picker.png"));
    const int h = picker.GetDlgItem<ui::Window>(kGridId).GetClientRect().Height();
    const float row = static_cast<float>(h) / 10.05f;
    const int y0 = static_cast<int>(row * 0.5f), y1 = static_cast<int>(row * 1.5f);
    EXPECT_EQ(d.Pixel(kGridId, 200, y0), gfx::RGB(grey[0], grey[1], grey[2]));
    EXPECT_EQ(d.Pixel(kGridId, 200, y1), gfx::RGB(0, 0, 0));  // no columns without data
    EXPECT_TRUE(picker.RowColours(0).has_data);
    EXPECT_FALSE(picker.RowColours(1).has_data);
    d.Click(1598);  // "Image" and "Flop" are headings only
    d.Click(1599);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    for (int top : {10, 20, 30, 40, 50, 60, 70, 80, 90, 99, 99}) {
      d.Scroll(kScrollBarId, ui::SB_PAGEDOWN);
      EXPECT_EQ(picker.list().TopRow, top);
    }
    EXPECT_EQ(core::PickerListState.TopRow, 17);
    d.Scroll(kScrollBarId, ui::SB_TOP);
    d.Click(kFirstRowButtonId + 1);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 1);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, -7);
}

}  // namespace
}  // namespace gui::pickers
