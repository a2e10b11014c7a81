// The ten-row colorant picker: its own list, rows with and without data, its paging and the
// colours of a row kept for the opening.

#include "gui/pickers/colorant_picker.h"

#include <gtest/gtest.h>

#include "core/colour/screen_colours.h"
#include "gui/graphs/flop_swatch.h"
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

// Each row's strips start where that row's own offset puts them, whichever row it is: a
// strip edge is trunc(H x (row + s / 75)) + 3, not row 0's edge moved down.
TEST_F(ColorantPicker, EveryRowsStripsLieAtThatRowsOwnEdges) {
  for (int n = 0; n < 10; ++n) {
    Name(core::ColorantName[core::kAbsorption][n], "Ramp");
    for (int g = 0; g < 6; ++g) core::ClLevelSpectraW[n][0][g].fill(0.08 + 0.15 * g);
  }
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;
  CZQMaster2 picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    const int h = picker.GetDlgItem<ui::Window>(kGridId).GetClientRect().Height();
    const double row_height = static_cast<float>(h) / 10.05f;
    for (int r = 0; r < 10; ++r) {
      const int(&col)[5][3] = picker.RowColours(r).columns[0];
      for (int s = 0; s < 72; ++s) {
        const int k = s / 12, m = s % 12;
        const int* from = col[graphs::kFlopPairsFromFace[static_cast<std::size_t>(2 * k)]];
        const int* to = col[graphs::kFlopPairsFromFace[static_cast<std::size_t>(2 * k + 1)]];
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(from[i] * (12 - m) / 12.0 + to[i] * m / 12.0) & 0xFF;
        const int top = static_cast<int>(row_height * (r + s / 75.0)) + 3;
        const int bottom = static_cast<int>(row_height * (r + (s + 1) / 75.0)) + 3;
        for (int y = top; y < bottom; ++y)
          EXPECT_EQ(d.Pixel(kGridId, 200, y), gfx::RGB(c[0], c[1], c[2])) << "row " << r << " strip " << s;
      }
    }
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::pickers
