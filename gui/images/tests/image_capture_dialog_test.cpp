/*
 * Checks the image capture viewer and its helpers: the density colour ramp, the image codes and
 * paths, and the dialog itself. The fixture gives each dialog test a temporary directory and puts
 * a sample path into the shared path entry that the viewer reads on opening. Tests write a
 * two-coloured picture there, run the viewer modally and compare the load state, the analysis
 * tables and the files left on disk. The picture has to exist before the viewer opens, and file
 * dialog answers must be queued before the choose button is clicked.
 */
#include "gui/images/image_capture_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/image_capture_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/work_tables.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/images/density_ramp.h"
#include "gui/images/tests/image_test_state.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace gui::images;

TEST(DensityRamp, BandsOfTenInBothStepRules) {
  struct Case {
    double v;
    RampSteps steps;
    gfx::Color colour;
  };
  // Each band of ten fades one channel and the smooth rule truncates: 1 gives 25 from 25.5, 35 is
  // halfway through the red rise and gives 127, and 69.9 gives 252. The sixteen-step rule yields
  // 128 at its halfway value 5. Input below 0 stays black and input above 70 stays white.
  const Case cases[] = {
      {0, RampSteps::kSmooth, gfx::RGB(0, 0, 0)},        {1, RampSteps::kSmooth, gfx::RGB(0, 0, 25)},
      {10, RampSteps::kSmooth, gfx::RGB(0, 0, 255)},     {20, RampSteps::kSmooth, gfx::RGB(0, 255, 255)},
      {35, RampSteps::kSmooth, gfx::RGB(127, 255, 0)},   {69.9, RampSteps::kSmooth, gfx::RGB(255, 252, 255)},
      {70, RampSteps::kSmooth, gfx::RGB(255, 255, 255)}, {-1, RampSteps::kSmooth, gfx::RGB(0, 0, 0)},
      {20, RampSteps::kSixteen, gfx::RGB(0, 255, 255)},  {40, RampSteps::kSixteen, gfx::RGB(255, 255, 0)},
      {5, RampSteps::kSixteen, gfx::RGB(0, 0, 128)},     {1e9, RampSteps::kSixteen, gfx::RGB(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(DensityColourRamp(c.v, c.steps), c.colour) << c.v;
  // Comparisons with NaN are false, so range checks alone do not settle its colour; the ramp has
  // to end at black.
  EXPECT_EQ(DensityColourRamp(std::nan("")), gfx::RGB(0, 0, 0));
}

TEST(SampleImagePaths, PrimaryImageCodesAndCaptions) {
  EXPECT_EQ(PrimaryImageCode(1, 4), 10);
  EXPECT_EQ(PrimaryImageCode(2, 12), 22);
  EXPECT_EQ(PrimaryImageCode(1, 8), -1);
  EXPECT_EQ(PrimaryImageCode(3, 13), 13);
  EXPECT_EQ(PrimaryImageCode(3, 4), -1);
  // The pair 1 and 8 has no image code above, so no path can be built from it; changing only the 8
  // to 4 gives a pair with code 10 and a path.
  EXPECT_TRUE(SampleImagePathOf(4, 1, 1, 8, 3).empty());
  EXPECT_FALSE(SampleImagePathOf(4, 1, 1, 4, 3).empty());
  EXPECT_TRUE(SampleImagePathOf(0, 2, 0, 0, 0).empty());
  EXPECT_STREQ(ImageCaptureCaption(5), "DATABASE DATA TARGET IMAGE");
  EXPECT_EQ(ImageCaptureCaption(9), nullptr);
}

class ImageCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one another's directory.
    dir_ = std::filesystem::temp_directory_path() / ("orbanth_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    gui::images::testing::UseDaylightSettings();
    core::ImageViewerArgs = {0, 0, 0, 0, 0};  // the caller's path in entry 0
    SetEntry0("sample.bmp");
  }
  // The settings and the path entry are global, so both are emptied here; otherwise a later viewer
  // would look for a file in a directory that is gone.
  void TearDown() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::MeasurementImagePath(1)[0] = '\0';
    std::filesystem::remove_all(dir_);
  }
  void SetEntry0(const char* name) {
    // The entry holds 127 characters and the terminator. snprintf cuts a longer path without an
    // error, so the temporary directory's path has to be short.
    std::snprintf(core::MeasurementImagePath(1), 128, "%s", (dir_ / name).string().c_str());
  }
  // Two colours side by side.
  std::filesystem::path WriteImage(const char* name, int w, int h) {
    gfx::Image image = gfx::Image::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, x < w / 2 ? gfx::RGB(200, 40, 40) : gfx::RGB(40, 60, 200));
    EXPECT_TRUE(image.Save(dir_ / name));
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

TEST_F(ImageCaptureTest, SampleImageIsAnalysedAndShownInTheMaps) {
  WriteImage("sample.bmp", 640, 480);
  CZQImage viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    // The load state tells where the picture came from: 1 is the sample file found on opening, 2 a
    // picture chosen by the user, 0 none, and -1 one that has been cleared.
    EXPECT_EQ(core::ImageLoadState, 1);
    // Blocks are 8 pixels on a side: 640 / 8 = 80 columns and 480 / 8 = 60 rows.
    EXPECT_EQ(core::ImageBlockColumns, 80);
    EXPECT_EQ(core::ImageBlockRows, 60);
    // Both colours were counted in the a*-b* table.
    long total = 0;
    for (const auto& row : engine::CapturedImageTables.AbTable)
      for (std::int32_t c : row) total += c;
    // The counts must add up to 307200, the number of pixels, so none is dropped or counted twice
    // overall.
    EXPECT_EQ(total, 640L * 480);
    // The red half lies at positive a*, away from the centre bin.
    EXPECT_LT(engine::CapturedImageTables.AbTable[50][50], 640 * 480 / 2);
    EXPECT_EQ(core::ImageDisplayKind, 0);
    d.Click(1073);  // "ab"
    EXPECT_EQ(core::ImageDisplayKind, 3);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("image_capture_ab.png"));
    // The 3D, plane, profile and block views of the same analysis.
    const struct {
      int button;
      const char* file;
    } kViews[] = {{1075, "image_capture_rgb_3d.png"},
                  {1083, "image_capture_lab_planes.png"},
                  {1086, "image_capture_lab_info.png"},
                  {1094, "image_capture_block_ab.png"}};
    for (const auto& v : kViews) {
      // The click selects the view and Paint draws it, so the screenshot must come last or it
      // could show the view before.
      d.Click(v.button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(v.file)) << v.file;
    }
    d.Click(1148);  // Process 1: the block mosaic
    EXPECT_EQ(core::ImageProcessView, 1);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("image_capture_process1.png"));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ImageCaptureTest, SmallImageIsRefusedAndClearThenOkDeletesTheFile) {
  const auto path = WriteImage("sample.bmp", 100, 80);
  testkit::Prompts prompts;
  CZQImage viewer;
  const int result = testkit::RunModal(viewer, [&](testkit::Driver& d) {
    // A picture that is too small still counts as loaded; only the message reports the refusal.
    // The 12 columns come from 100 / 8 = 12.5 with the partial block dropped.
    EXPECT_EQ(core::ImageLoadState, 1);
    EXPECT_EQ(core::ImageBlockColumns, 12);
    d.Click(kClearImage);
    EXPECT_EQ(core::ImageLoadState, -1);
    // Clear only marks the picture. The file must survive until OK confirms the removal, so this
    // check has to stand between the two clicks.
    EXPECT_TRUE(std::filesystem::exists(path));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FALSE(std::filesystem::exists(path));
  // ASSERT stops the test on a wrong count, before the first message is indexed.
  ASSERT_EQ(prompts.Texts().size(), 1u);
  EXPECT_EQ(prompts.Texts()[0], "The image (100 x 80) is smaller than the 512 x 384 analysis window.");
}

TEST_F(ImageCaptureTest, ChosenImageIsWrittenOnOkAndNotOnReturn) {
  const auto chosen = WriteImage("chosen.png", 600, 400);
  testkit::Prompts prompts;
  prompts.AnswerFile(chosen.string());
  CZQImage first;
  testkit::RunModal(first, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ImageLoadState, 0);  // no sample image yet
    d.Click(kChooseImage);
    EXPECT_EQ(core::ImageLoadState, 2);
    EXPECT_EQ(core::ChosenImagePath, chosen.string());
    d.Click(ui::IDCANCEL);
  });
  // Cancelling drops the choice, so nothing may have been written to the sample path.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sample.bmp"));
  // The first viewer used up the earlier answer, so the second needs its own.
  prompts.AnswerFile(chosen.string());
  CZQImage second;
  testkit::RunModal(second, [&](testkit::Driver& d) {
    d.Click(kChooseImage);
    d.Click(ui::IDOK);
  });
  gfx::Image written;
  ASSERT_TRUE(written.Load(dir_ / "sample.bmp"));
  EXPECT_EQ(written.Width(), 600);
  // At 600 x 400 the picture exceeds the analysis window, so no size message may appear. File
  // requests are not part of these texts.
  EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(ImageCaptureTest, ImageOffersEveryReadableTypeAndNamesTheCauseOfAFailedLoad) {
  const auto broken = dir_ / "broken.png";
  {
    // The inner scope closes the stream, so the text is on disk before the viewer tries to read it
    // as a PNG.
    std::ofstream out(broken);
    out << "not a picture";
  }
  testkit::Prompts prompts;
  // The 2 is the file type left selected in the first dialog; the second request is checked for it
  // below, even though this load fails.
  prompts.Scripted().QueueFile((dir_ / "missing.bmp").string(), 2);
  prompts.Scripted().QueueFile(broken.string());
  CZQImage viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Click(kChooseImage);
    d.Click(kChooseImage);
    // Two failed loads must leave the viewer as it opened, without a picture.
    EXPECT_EQ(core::ImageLoadState, 0);
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(prompts.Texts().size(), 2u);
  // 80070002 is the Windows code for a missing file, and 80004005 the general failure reported for
  // a file that exists but cannot be decoded.
  EXPECT_EQ(prompts.Texts()[0], "Load image failed:\n80070002 - The system cannot find the file specified.");
  EXPECT_EQ(prompts.Texts()[1], "Load image failed:\n80004005 - Unspecified error");

  std::vector<platform::prompt::FileRequest> requests;
  // The record list also holds the two error messages, so only the file requests are picked out.
  for (const auto& r : prompts.Scripted().Records())
    if (r.kind == platform::prompt::ScriptedPrompter::Kind::kFile) requests.push_back(r.file);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filter_index, 0);
  EXPECT_EQ(requests[1].filter_index, 2) << "the type chosen last is shown first";
  // All readable types together first, then one entry per type; no icons or metafiles.
  const auto types = platform::prompt::ParseFilter(requests[0].filter);
  ASSERT_GE(types.size(), 3u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(types[0].label.rfind("All Image Files", 0), 0u) << types[0].label;
  std::vector<std::string> labels;
  // Entry 0 is the combined type, so the single types start at 1. Each of their patterns must also
  // occur in the combined entry.
  for (std::size_t k = 1; k < types.size(); ++k) {
    labels.push_back(types[k].label);
    for (const std::string& pattern : types[k].patterns)
      EXPECT_NE(std::find(types[0].patterns.begin(), types[0].patterns.end(), pattern), types[0].patterns.end())
          << pattern;
  }
  EXPECT_NE(std::find(labels.begin(), labels.end(), "BMP (*.bmp;*.dib)"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "PNG (*.png)"), labels.end());
  // Checking the combined entry is enough: the loop above requires it to contain the patterns of
  // the single types, so an icon or metafile type would show up here too.
  for (const std::string& pattern : types[0].patterns) {
    EXPECT_NE(pattern, "*.ico");
    EXPECT_NE(pattern, "*.emf");
    EXPECT_NE(pattern, "*.wmf");
  }
}

TEST_F(ImageCaptureTest, WheelActsOnlyOverA3DKind) {
  // The picture is exactly as large as the 512 x 384 analysis window, the smallest size that is
  // not below it.
  WriteImage("sample.bmp", 512, 384);
  CZQImage viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ui::Rect r = d.Control(kGraphPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    const ui::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The same wheel notch is sent to a flat and to a 3D kind, so the display kind alone explains
    // why the position stays at 200 and then moves to 210.
    d.Click(1069);  // "La": no 3D view
    d.Wheel(centre, 120);
    EXPECT_EQ(viewer.View().Popup()->Positions().p, 200);
    d.Click(1067);  // "3D"
    d.Wheel(centre, 120);
    EXPECT_EQ(viewer.View().Popup()->Positions().p, 210);
    // A left release during a right drag alone leaves the magnification drag running.
    const int zoom = d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos();
    d.Mouse(ui::WM_RBUTTONDOWN, centre, ui::MK_RBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, centre);
    // The move still reports the right button as held. Nine pixels down shift the bar by 3, one
    // step for three pixels.
    d.Mouse(ui::WM_MOUSEMOVE, {centre.x, centre.y + 9}, ui::MK_RBUTTON);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos(), zoom + 3);
    d.Mouse(ui::WM_RBUTTONUP, {centre.x, centre.y + 9});
    // A drag still running would move the bar further over this distance, so an unchanged position
    // proves that it has ended.
    d.Mouse(ui::WM_MOUSEMOVE, {centre.x, centre.y + 30});
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos(), zoom + 3) << "the right release ends it";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ImageCaptureTest, MicroscopeButtonRunsTheFolderViewerAndComesBackToTheTriView) {
  WriteImage("sample.bmp", 512, 384);
  CZQImage viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    bool opened = false;
    // Has to be registered before the click, because the click opens a nested modal dialog and
    // returns only after that one has closed. The flag stays false if no dialog opens or its title
    // differs.
    testkit::OnNextModal([&](testkit::Driver& folder) {
      opened = folder.dialog().GetWindowText() == "Laser Conforcal Microscope Image";
      folder.Click(ui::IDCANCEL);
    });
    // An arbitrary distance is planted so that the 5000 found afterwards must have been set on the
    // way through the microscope viewer and back.
    core::View3DState.viewerDistance = 1234;
    d.Click(kMicroscope);
    EXPECT_TRUE(opened);
    EXPECT_EQ(core::View3DState.viewerDistance, 5000);
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
