// The colorant class chooser: its answers as the callers read them, and where it opens.

#include "gui/common/select_materials.h"

#include <gtest/gtest.h>

#include "platform/testkit/driver.h"
#include "platform/ui/window.h"

namespace gui {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

TEST(SelectMaterials, EachButtonChoosesItsClassAndEveryOtherEndChoosesNone) {
  struct Case {
    const char* what;
    void (*act)(testkit::Driver&);
    int chosen;
  };
  const Case cases[] = {
      {"Absorption", [](testkit::Driver& d) { d.Click(kAbsorptionChoiceId); }, 0},
      {"Metallic", [](testkit::Driver& d) { d.Click(kMetallicChoiceId); }, 1},
      {"Pearl", [](testkit::Driver& d) { d.Click(kPearlChoiceId); }, 2},
      {"Flop CTRL.", [](testkit::Driver& d) { d.Click(kFlopControlChoiceId); }, 3},
      {"Enter", [](testkit::Driver& d) { d.Enter(); }, -1},
      {"Esc", [](testkit::Driver& d) { d.Escape(); }, -1},
      {"close box", [](testkit::Driver& d) { d.CloseBox(); }, -1},
  };
  for (const Case& c : cases) {
    // The script is registered first, because AskColorantClass does not return until the dialog
    // has closed. Enter is among the cases because it must not pick a button by default: it gives
    // -1 like Esc and the close box.
    testkit::OnNextModal(c.act);
    EXPECT_EQ(AskColorantClass(), c.chosen) << c.what;
  }
  // A script left over would mean that some call never opened the chooser.
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

TEST(SelectMaterials, OpensWithItsCornerAtThePointer) {
  CSelectMaterials chooser;
  // Read before the dialog opens, as that is the position its corner is compared with.
  const ui::Point pointer = ui::GetCursorPos();
  const int result = testkit::RunModal(chooser, [&](testkit::Driver& d) {
    const ui::Rect r = ui::Window(chooser).GetWindowRect();
    EXPECT_EQ(r.left, pointer.x);
    EXPECT_EQ(r.top, pointer.y);
    EXPECT_EQ(ui::Window(chooser).GetWindowText(), "Sel");
    EXPECT_TRUE(d.Screenshot("select_materials.png"));
    d.Click(kPearlChoiceId);
  });
  // This is the dialog's own result, 102 for Pearl, where AskColorantClass answers 2 for the same
  // button.
  EXPECT_EQ(result, 102);
}

}  // namespace
}  // namespace gui
