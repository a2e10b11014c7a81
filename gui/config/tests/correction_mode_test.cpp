// The two correction-mode dialogs, driven by clicks on their picture areas.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/config/correction_mode_dialogs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::config {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace corr;

// Clicks points on the picture areas of the two correction-mode dialogs and reads the outcome from
// lamp colours while they are open and from work slot 3 once they have closed. The choices stay in
// the dialog until OK, which writes the mode, the auto flag and, in the second dialog, the
// variant, and clears older job data. Return leaves the slot as it was. The colours here are those
// of a lit lamp in each group; a dark lamp is black in all of them.
const gfx::Color kModeLit = gfx::RGB(230, 230, 30);
const gfx::Color kAutoLit = gfx::RGB(180, 255, 30);
const gfx::Color kVariantLit = gfx::RGB(100, 255, 230);
const gfx::Color kBlack = gfx::RGB(0, 0, 0);

class CorrectionModeTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::CurrentWork = 3;
    core::CurrentHistoryStep = 0;
    core::CurrentLanguage = 0;
    core::ClearWorkSlot(3);
    // The seeds are nonzero so that the clearing done by OK shows up. Element 4 holds the stored
    // mode, here 2, and is the one a dialog opens on.
    work().JobInt16_5294[0] = 7;
    work().JobInt16_5294[3] = 9;
    work().JobInt16_5294[4] = 2;
    work().CorrectionAutoMode = 1;
    work().JobMode = 0;
    std::fill(std::begin(work().FormulaSlotFlags), std::end(work().FormulaSlotFlags), 1);
  }
  // Returns the slot itself, not a copy, so a test sees what the dialog wrote as soon as it has
  // closed.
  static core::WorkRecord& work() { return core::WorkTable[3]; }
  static gfx::Color Lamp(testkit::Driver& d, int id) { return d.Pixel(id, 10, 10); }
};

TEST_F(CorrectionModeTest, OpensOnTheStoredModeAndOkWritesTheJobData) {
  CCorrectionModeRDM dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(Lamp(d, kModeLamp0 + 2), kModeLit);
    EXPECT_EQ(Lamp(d, kModeLamp0), kBlack);
    EXPECT_EQ(Lamp(d, kAutoLamp), kAutoLit);
    // The OK button is hidden; the dialog is confirmed by clicking the OK area or by pressing
    // Enter.
    EXPECT_FALSE(d.Visible(ui::IDOK));
    ASSERT_TRUE(d.LeftClickAt({300, 280}));  // Effect Ratio Fix
    EXPECT_EQ(Lamp(d, kModeLamp0 + 1), kModeLit);
    EXPECT_EQ(Lamp(d, kModeLamp0 + 2), kBlack);
    // The left edge belongs to the area: x = 82 toggles the flag from 1 to 0, while x = 81 below
    // leaves it alone.
    d.LeftClickAt({82, 65});  // the corner of the Auto Mode area
    EXPECT_EQ(Lamp(d, kAutoLamp), kBlack);
    d.LeftClickAt({81, 65});  // outside every area
    // An even number of clicks on one point cancels out, so the flag is still 0 from the corner
    // click.
    d.LeftClickAt({423, 127});
    d.LeftClickAt({423, 127});
    EXPECT_EQ(dlg.auto_flag(), 0);
    d.LeftClickAt({100, 500});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(work().JobInt16_5294[4], kEffectRatioFixMode);
  // OK clears the four elements before the mode, so the seeded 7 and 9 are gone, while element 4
  // receives the new mode.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(work().JobInt16_5294[i], 0) << i;
  EXPECT_EQ(work().CorrectionAutoMode, 0);
  EXPECT_TRUE(std::all_of(std::begin(work().FormulaSlotFlags), std::end(work().FormulaSlotFlags),
                          [](std::int32_t f) { return f == 0; }));
}

TEST_F(CorrectionModeTest, AStoredModeOutsideTheRangeLightsNothingAndStaysOnOk) {
  // The lamps cover modes 0 to 3, so 6 matches none of them. OK writes it back unchanged, and the
  // cleared element 0 proves that OK did write.
  work().JobInt16_5294[4] = 6;
  CCorrectionModeRDM dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int m = 0; m < 4; ++m) EXPECT_EQ(Lamp(d, kModeLamp0 + m), kBlack) << m;
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(work().JobInt16_5294[4], 6);
  EXPECT_EQ(work().JobInt16_5294[0], 0);
}

TEST_F(CorrectionModeTest, ReturnWritesNothing) {
  for (const bool by_key : {false, true}) {
    CCorrectionModeRDM dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.LeftClickAt({200, 400});  // Effect Value Fix
      // The click has changed the dialog's own mode by now, which makes the untouched slot below a
      // real result and not a missed click.
      EXPECT_EQ(dlg.mode(), kEffectValueFixMode);
      if (by_key) {
        d.Escape();
      } else {
        d.LeftClickAt({400, 500});
      }
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(work().JobInt16_5294[4], 2);
    EXPECT_EQ(work().JobInt16_5294[0], 7);
    EXPECT_EQ(work().FormulaSlotFlags[14], 1);
  }
}

TEST_F(CorrectionModeTest, TheSecondDialogsVariantOnlyForTheFirstTrials) {
  // At step 2 the variant click has no effect and JobMode stays 0. At step 1, further down, the
  // same click lights lamp 1 and OK stores 1.
  core::CurrentHistoryStep = 2;
  {
    CCorrectionModeRDM2 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(Lamp(d, kVariantLamp0), kVariantLit);
      d.LeftClickAt({200, 170});  // variant 1: ignored at trial 2
      EXPECT_EQ(dlg.variant(), 0);
      EXPECT_EQ(Lamp(d, kVariantLamp0 + 1), kBlack);
      d.LeftClickAt({200, 380});  // All Correction in this dialog's layout
      EXPECT_EQ(Lamp(d, kModeLamp0), kModeLit);
      d.LeftClickAt({100, 650});
    });
    EXPECT_EQ(work().JobInt16_5294[4], kAllCorrectionMode);
    EXPECT_EQ(work().JobMode, 0);
  }
  core::CurrentHistoryStep = 1;
  CCorrectionModeRDM2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({200, 170});
    EXPECT_EQ(Lamp(d, kVariantLamp0 + 1), kVariantLit);
    EXPECT_EQ(Lamp(d, kVariantLamp0), kBlack);
    d.LeftClickAt({200, 280});  // Auto Mode
    d.LeftClickAt({100, 650});
  });
  EXPECT_EQ(work().JobMode, 1);
  // The flag was still 1 after the first dialog, so a single click on Auto Mode turns it to 0.
  EXPECT_EQ(work().CorrectionAutoMode, 0);
}

// Without the installation's picture every area is a labelled button beside its lamp.
TEST_F(CorrectionModeTest, WithoutItsPictureTheAreasAreDrawnAsButtons) {
  // No picture has been saved on the test drive, so the dialog falls back to drawing the areas
  // itself. The points lie just inside the areas and tell them apart by colour.
  CCorrectionModeRDM2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Pixel(86, 71), gfx::RGB(70, 110, 150));    // for Labo.
    EXPECT_EQ(d.Pixel(86, 544), gfx::RGB(70, 110, 150));   // Effect Value Fix
    EXPECT_EQ(d.Pixel(86, 634), gfx::RGB(60, 140, 80));    // OK
    EXPECT_EQ(d.Pixel(318, 634), gfx::RGB(150, 80, 70));   // Return
    EXPECT_NE(d.Pixel(250, 610), gfx::RGB(70, 110, 150));  // between the areas
    EXPECT_EQ(Lamp(d, kModeLamp0 + 2), kModeLit);
    d.LeftClickAt({318, 634});
  });
}

TEST_F(CorrectionModeTest, PicturesByLanguage) {
  EXPECT_EQ(CorrectionModePicturePath(1, 0), "C:\\Corvane\\TL_RDM\\CORRECTION MODE_ENG.BMP");
  EXPECT_EQ(CorrectionModePicturePath(1, 3), "C:\\Corvane\\TL_RDM\\CORRECTION MODE_ENG.BMP");
  // Language 5 has a Japanese picture for the first dialog only; the second dialog falls back to
  // English for it, as the first does for 3 and 11.
  EXPECT_EQ(CorrectionModePicturePath(1, 5), "C:\\Corvane\\TL_RDM\\CORRECTION MODE_JPN.BMP");
  EXPECT_EQ(CorrectionModePicturePath(1, 10), "C:\\Corvane\\TL_RDM\\CORRECTION MODE_ALB.BMP");
  EXPECT_EQ(CorrectionModePicturePath(1, 11), "C:\\Corvane\\TL_RDM\\CORRECTION MODE_ENG.BMP");
  EXPECT_EQ(CorrectionModePicturePath(2, 6), "C:\\Corvane\\TL_RDM\\CORRECTION MODE2_KOR.BMP");
  EXPECT_EQ(CorrectionModePicturePath(2, 5), "C:\\Corvane\\TL_RDM\\CORRECTION MODE2_ENG.BMP");

  // The picture shows at the top left of the picture area, the lamps over it.
  core::CurrentLanguage = 5;
  gfx::Image picture = gfx::Image::Create(505, 545);
  // A single flat colour lets one pixel away from the lamps prove that the picture was drawn.
  picture.Fill(gfx::RGB(20, 60, 200));
  const auto path = platform::fs::HostPath(CorrectionModePicturePath(1, 5));
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(picture.Save(path));
  CCorrectionModeRDM dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(dlg.picture_drawn());
    EXPECT_EQ(d.Pixel(250, 150), gfx::RGB(20, 60, 200));
    EXPECT_EQ(Lamp(d, kModeLamp0 + 2), kModeLit);
    EXPECT_TRUE(d.Screenshot("correction_mode.png"));
    d.Escape();
  });
}

}  // namespace
}  // namespace gui::config
