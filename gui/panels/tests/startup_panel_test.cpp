// The start-up sequence panel: its drawing calls for the stage words, the moving band, and the
// panel drawn into a live window's control.

#include "gui/panels/startup_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/state/startup_stage.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr gfx::Rect kClient{0, 0, 561, 532};
const char* const kLines[6] = {
    "WORK DATA READING......",      "PRIMARY DATA READING......",        "PRIMARY DATA CALCULATING......",
    "GAMUT DATA CALCULATING......", "DATABASE INDEX DATA READING......", "DATABASE MASTER DATA CREATING....",
};
const std::string kGrey = "RGB(70,70,70)", kYellow = "RGB(250,250,100)", kGreen = "RGB(100,250,100)",
                  kRed = "RGB(250,70,70)", kTitleYellow = "RGB(255,255,0)", kCyan = "RGB(0,255,255)",
                  kBlack = "RGB(0,0,0)";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

class StartupPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    for (auto& w : core::StartupStage) w.store(0);
    core::StartupBandPhase = 0;
  }
  static void Words(std::vector<std::int32_t> stages, std::int32_t loader) {
    for (int k = 0; k < 6; ++k) core::StartupStage[k].store(stages[k]);
    core::StartupStage[core::kStartupLoaderWord].store(loader);
  }
  static std::vector<std::string> Paint() {
    auto dc = gfx::Canvas::Recording({kClient.right, kClient.bottom});
    gui::panels::PaintStartupPanel(*dc, kClient);
    return dc->Calls();
  }
  static gfx::Image PaintImage() {
    gfx::Image image = gfx::Image::Create(kClient.right, kClient.bottom);
    gfx::Canvas canvas(image);
    gui::panels::PaintStartupPanel(canvas, kClient);
    canvas.Flush();
    return image;
  }
  // The text colour in force at each TextOut, keyed by the text drawn.
  static std::string ColourOf(const std::vector<std::string>& calls, const std::string& text) {
    std::string colour = "none";
    for (const auto& c : calls) {
      if (c.rfind("SetTextColor(", 0) == 0) colour = c.substr(13, c.size() - 14);
      if (c.rfind("TextOut(", 0) == 0 && c.find(Quoted(text)) != std::string::npos) return colour;
    }
    return "not drawn";
  }
  static std::vector<std::string> BandFills(const std::vector<std::string>& calls) {
    std::vector<std::string> band;
    for (const auto& c : calls)
      if (c.rfind("FillSolidRect(", 0) == 0 && c.find(",494,") != std::string::npos) band.push_back(c);
    return band;
  }
};

TEST_F(StartupPanelTest, BeforeTheLoaderRunsShowsTitleGreyLinesHiddenClosingLineAndFramedBand) {
  const auto calls = Paint();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "FillSolidRect(0,0,561,532," + kBlack + ")");
  const auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(has("SelectFont(16,10,0,0,400,0,0,0,128,\"MS Gothic\")"));
  EXPECT_TRUE(has("SetBkColor(" + kBlack + ")"));
  EXPECT_TRUE(has("SetBkMode(OPAQUE)"));
  EXPECT_TRUE(has("TextOut(100,82,\"SYSTEM START SEQUENCE\")"));
  EXPECT_EQ(ColourOf(calls, "SYSTEM START SEQUENCE"), kTitleYellow);
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(has("TextOut(20," + std::to_string(132 + 30 * k) + "," + Quoted(kLines[k]) + ")")) << k;
    EXPECT_EQ(ColourOf(calls, kLines[k]), kGrey) << k;
  }
  EXPECT_TRUE(has("TextOut(20,402,\"ALL DATA ARE READY COMPLETED.\")"));
  EXPECT_EQ(ColourOf(calls, "ALL DATA ARE READY COMPLETED."), kBlack);

  // The frame is one closed white path around the band.
  const std::vector<std::string> frame = {"MoveTo(38,492)", "LineTo(38,502)", "LineTo(344,502)", "LineTo(344,492)",
                                          "LineTo(38,492)"};
  const auto at = std::search(calls.begin(), calls.end(), frame.begin(), frame.end());
  ASSERT_NE(at, calls.end());
  std::string pen;
  for (auto it = calls.begin(); it != at; ++it)
    if (it->rfind("SelectPen(", 0) == 0) pen = *it;
  EXPECT_EQ(pen, "SelectPen(PS_SOLID,1,RGB(255,255,255))");

  // Pixels: black ground, the band's wave (mid grey at its left end, brightest a quarter along,
  // darkest three quarters along), nothing right of column 340, and the white frame.
  core::StartupBandPhase = 0;
  const gfx::Image img = PaintImage();
  EXPECT_EQ(img.GetPixel(5, 5), gfx::RGB(0, 0, 0));
  EXPECT_EQ(img.GetPixel(40, 494), gfx::RGB(125, 125, 125));
  EXPECT_EQ(img.GetPixel(40 + 75, 497), gfx::RGB(249, 249, 249));  // sin just under 1 at pi / 2
  EXPECT_EQ(img.GetPixel(40 + 225, 499), gfx::RGB(0, 0, 0));
  EXPECT_NE(img.GetPixel(340, 497), gfx::RGB(0, 0, 0));
  EXPECT_EQ(img.GetPixel(341, 497), gfx::RGB(0, 0, 0));
  EXPECT_EQ(img.GetPixel(100, 493), gfx::RGB(0, 0, 0));
  EXPECT_EQ(img.GetPixel(100, 500), gfx::RGB(0, 0, 0));
  for (const gfx::Point p : {gfx::Point{38, 492}, gfx::Point{38, 502}, gfx::Point{344, 502}, gfx::Point{344, 492},
                             gfx::Point{200, 492}, gfx::Point{200, 502}, gfx::Point{38, 497}, gfx::Point{344, 497}})
    EXPECT_EQ(img.GetPixel(p.x, p.y), gfx::RGB(255, 255, 255)) << p.x << "," << p.y;
  // The closing line is drawn but stays black on black.
  for (int x = 20; x < 300; ++x)
    for (int y = 402; y < 418; ++y) ASSERT_EQ(img.GetPixel(x, y), gfx::RGB(0, 0, 0)) << x << "," << y;
  // The grey stage lines leave grey pixels.
  bool grey_text = false;
  for (int x = 20; x < 200 && !grey_text; ++x)
    for (int y = 132; y < 148; ++y) grey_text |= img.GetPixel(x, y) == gfx::RGB(70, 70, 70);
  EXPECT_TRUE(grey_text);
}

TEST_F(StartupPanelTest, EachStageLineTakesTheColourOfItsWord) {
  struct Case {
    std::vector<std::int32_t> words;
    std::vector<std::string> colours;
  };
  const Case cases[] = {
      {{2, 2, 1, 0, 0, 0}, {kGreen, kGreen, kYellow, kGrey, kGrey, kGrey}},
      {{2, 2, 2, 2, 2, 2}, {kGreen, kGreen, kGreen, kGreen, kGreen, kGreen}},
      // A failed load is red, never the done green of the line above.
      {{2, -2, 2, -2, 1, 0}, {kGreen, kRed, kGreen, kRed, kYellow, kGrey}},
      // A word of no known state keeps the colour of the line above; the first line the title's.
      {{7, 0, 3, 1, -5, 99}, {kTitleYellow, kGrey, kGrey, kYellow, kYellow, kYellow}},
      {{2, 9, 9, 0, 1, 5}, {kGreen, kGreen, kGreen, kGrey, kYellow, kYellow}},
  };
  for (const Case& c : cases) {
    Words(c.words, 0);
    const auto calls = Paint();
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(ColourOf(calls, kLines[k]), c.colours[k]) << "line " << k << " word " << c.words[k];
  }
}

TEST_F(StartupPanelTest, ClosingLineShowsOnlyOnceTheLoaderHasFinished) {
  // Word 9 after every stage line; the last line's colour must never leak into it.
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, kBlack}, {1, kCyan}, {2, kCyan}, {core::kLoaderStopped, kBlack}, {5, kBlack}};
  for (const auto& [loader, colour] : cases) {
    Words({2, 2, 2, 2, 2, 2}, loader);
    EXPECT_EQ(ColourOf(Paint(), "ALL DATA ARE READY COMPLETED."), colour) << "word 9 = " << loader;
  }
  Words({2, 2, 2, 2, 2, 2}, 2);
  const gfx::Image img = PaintImage();
  bool cyan = false;
  for (int x = 20; x < 300 && !cyan; ++x)
    for (int y = 402; y < 418; ++y) cyan |= img.GetPixel(x, y) == gfx::RGB(0, 255, 255);
  EXPECT_TRUE(cyan);
}

TEST_F(StartupPanelTest, BandPhaseCyclesAndTheWaveMovesTenPixelsRightPerDrawing) {
  std::vector<int> phases;
  for (int i = 0; i < 31; ++i) {
    phases.push_back(core::StartupBandPhase);
    Paint();
  }
  for (int i = 0; i < 31; ++i) EXPECT_EQ(phases[i], 10 * i);
  EXPECT_EQ(core::StartupBandPhase, 0) << "the phase comes back to 0 after 31 drawings";

  const auto band0 = BandFills(Paint());
  ASSERT_EQ(band0.size(), 300u);
  EXPECT_EQ(band0.front(), "FillSolidRect(40,494,42,500,RGB(125,125,125))");
  EXPECT_EQ(band0.back().rfind("FillSolidRect(339,494,341,500,", 0), 0u) << band0.back();

  // Phase 10: every grey level is the one phase 0 drew ten columns further left (column 340 is
  // only the last rectangle's overlap, so it has no counterpart).
  const gfx::Image at0 = [&] {
    core::StartupBandPhase = 0;
    return PaintImage();
  }();
  const gfx::Image at10 = PaintImage();
  EXPECT_EQ(core::StartupBandPhase, 20);
  for (int x = 50; x < 340; ++x) ASSERT_EQ(at10.GetPixel(x, 496), at0.GetPixel(x - 10, 496)) << x;
  EXPECT_NE(at10.GetPixel(100, 496), at0.GetPixel(100, 496));

  // Phases 0 and 300 are one period apart and draw the same band, but for the middle column:
  // there the sine of a shortened pi lands a hair either side of 0, and truncation makes that
  // one level of grey.
  core::StartupBandPhase = 300;
  const auto band300 = BandFills(Paint());
  EXPECT_EQ(core::StartupBandPhase, 0);
  core::StartupBandPhase = 0;
  const auto band0_again = BandFills(Paint());
  ASSERT_EQ(band300.size(), 300u);
  ASSERT_EQ(band0_again, band0);
  for (int t = 0; t < 300; ++t) {
    if (t == 150) continue;
    EXPECT_EQ(band300[t], band0[t]) << t;
  }
  EXPECT_EQ(band0[150], "FillSolidRect(190,494,192,500,RGB(125,125,125))");
  EXPECT_EQ(band300[150], "FillSolidRect(190,494,192,500,RGB(124,124,124))");
}

TEST_F(StartupPanelTest, DrawsIntoTheWindowsPanelControl) {
  static constexpr ui::ControlTemplate kControls[] = {
      {gui::panels::kStartupPanelControlId, ui::ControlKind::kFrame, "", 8, 8, 561, 532, ui::SS_BLACKFRAME},
  };
  static constexpr ui::DialogTemplate kTemplate{
      4100, "Orbanth", 577, 548, "MS UI Gothic", 9, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_VISIBLE, kControls, true};
  ui::Dialog dialog(kTemplate);
  ASSERT_TRUE(dialog.Create());
  platform::testkit::Driver d(dialog);
  d.Paint();
  const ui::Window panel = d.Control(gui::panels::kStartupPanelControlId);
  const gfx::Rect client = panel.GetClientRect();
  ASSERT_GE(client.right, 345);
  ASSERT_GE(client.bottom, 503);

  // Half way through the loading: the first stage done, the second failed, the third running.
  Words({2, -2, 1, 0, 0, 0}, 0);
  gui::panels::DrawStartupPanel(panel);
  EXPECT_EQ(d.Pixel(gui::panels::kStartupPanelControlId, 10, 10), gfx::RGB(0, 0, 0));
  EXPECT_EQ(d.Pixel(gui::panels::kStartupPanelControlId, 40, 494), gfx::RGB(125, 125, 125));
  EXPECT_EQ(d.Pixel(gui::panels::kStartupPanelControlId, 200, 502), gfx::RGB(255, 255, 255));
  EXPECT_EQ(core::StartupBandPhase, 10);
  EXPECT_TRUE(d.Screenshot(platform::testkit::ScreenshotDir() / "startup_panel_loading.png"));

  Words({2, 2, 2, 2, 2, 2}, 2);
  gui::panels::DrawStartupPanel(panel);
  bool cyan = false;
  for (int x = 20; x < 300 && !cyan; ++x)
    for (int y = 402; y < 418; ++y) cyan |= d.Pixel(gui::panels::kStartupPanelControlId, x, y) == gfx::RGB(0, 255, 255);
  EXPECT_TRUE(cyan);
  EXPECT_TRUE(d.Screenshot(platform::testkit::ScreenshotDir() / "startup_panel_ready.png"));
  dialog.DestroyWindow();
}

}  // namespace
