// The standard window's Work List, multiple selection and Copy To through the real pickers.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/master_picker.h"
#include "gui/pickers/master_pickers.h"

namespace app::standard_testing {
namespace {

// Row buttons have consecutive ids, so adding a zero-based work index gives the button of that
// work.
constexpr int kRowButton = gui::pickers::kFirstRowButtonId;

TEST_F(StandardWindowTest, WorkListMakesThePickedWorkCurrent) {
  Run([&](testkit::Driver&, COrbanthDlg& dlg) {
    CopyToField("fourth", core::WorkTable[3].Name);
    // The name is stored as well as set in the table, so it is "fourth" after the pick whether the
    // window keeps the record or reads it again.
    ASSERT_EQ(core::AccessTargetData(3, core::kTargetWrite), 0);
    // The handler is set before OnWorkList runs, because the modal picker holds that call until it
    // is closed.
    testkit::OnNextModal([](testkit::Driver& picker) {
      EXPECT_EQ(picker.dialog().GetWindowText(), "TARGET COLOR");
      picker.Click(kRowButton + 3);
    });
    dlg.OnWorkList();
    EXPECT_EQ(core::CurrentWork, 3);
    EXPECT_EQ(FromField(core::WorkTable[3].Name), "fourth");
    // Return changes nothing.
    testkit::OnNextModal([](testkit::Driver& picker) { picker.Click(ui::IDCANCEL); });
    dlg.OnWorkList();
    EXPECT_EQ(core::CurrentWork, 3);
  });
}

TEST_F(StandardWindowTest, MultipleSelectionStartsTheSequenceOnlyWithSelectedWorks) {
  // These flags are global and outlive a test. With none set and the toggle at 0, the first click
  // on the toggle selects and the second clears.
  std::fill(std::begin(core::MultiPickWorking), std::end(core::MultiPickWorking), std::int16_t{0});
  core::MultiPickAllToggle = 0;
  Run([&](testkit::Driver&, COrbanthDlg& dlg) {
    core::WorkTable[1].TargetSpectra[1][0] = 0.4;  // the swatch's first geometry from -15° models on
    core::WorkTable[1].TargetSpectra[0][0] = 0.4;
    core::WorkTable[5].TargetSpectra[0][0] = 0.3;
    testkit::OnNextModal([](testkit::Driver& picker) {
      picker.Click(gui::pickers::kAllToggleId);
      picker.Click(ui::IDOK);
    });
    dlg.OnMultiSelect();
    EXPECT_EQ(core::MultiSequenceMode, 1);
    // Works 1 and 5 are the ones given a target above, so selecting all must flag two works and
    // pass over those without a measurement.
    EXPECT_EQ(std::count(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), 1), 2);
    EXPECT_EQ(core::MultiPickFlags[5], 1);
    testkit::OnNextModal([](testkit::Driver& picker) {
      picker.Click(gui::pickers::kAllToggleId);  // clears all
      picker.Click(ui::IDOK);
    });
    dlg.OnMultiSelect();
    EXPECT_EQ(core::MultiSequenceMode, 0);
  });
}

TEST_F(StandardWindowTest, CopyToCopiesTheCurrentWorkOntoThePickedOne) {
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    EXPECT_EQ(d.Text(id::kCopyTo), "Copy  To");
    CopyToField("source", core::WorkTable[0].Name);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    // Index 6 is the work the prompt below calls Number 7.
    testkit::OnNextModal([](testkit::Driver& picker) { picker.Click(kRowButton + 6); });
    // Earlier prompts are dropped so that the texts compared below are the copy's own two, and the
    // Yes is queued before the question comes up.
    prompts_.Clear();
    prompts_.Answer(prompt::IDYES);
    dlg.OnCopyTo();
    EXPECT_EQ(
        prompts_.Texts(),
        (std::vector<std::string>{"This data will be copy to Number 7. Previous 7 data will be over write. Are you OK?",
                                  "Copy Completed."}));
    // The slot is emptied in memory and read back, which proves that the copy reached the store
    // and not just the table.
    core::ClearWorkSlot(6);
    ASSERT_EQ(core::AccessTargetData(6, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[6].Name), "source");
    EXPECT_EQ(core::CurrentWork, 0);
  });
}

}  // namespace
}  // namespace app::standard_testing
