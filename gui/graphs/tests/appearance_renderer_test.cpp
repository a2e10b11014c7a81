// The ray-traced appearance picture and the pair painter that feeds it.

#include "gui/graphs/appearance_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_map.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

// Holds the inputs of a painted pair and one reference on the shared renderer. That state outlives
// a single test, so SetUp and TearDown bring every test to the same start: one reference and seed
// 7.
class AppearanceRendererTest : public testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    ASSERT_TRUE(InitAppearanceRenderer());
    SetAppearanceNoiseSeed(7);
  }
  // Releases in a loop because a test may have taken a second reference or already given up its
  // only one; with none left the loop does nothing.
  void TearDown() override {
    while (AppearanceRendererReady()) ReleaseAppearanceRenderer();
  }

  // Index 0 is the target and index 1 the trial, whose lift is the only difference between them.
  // Both get the same texture values, and the triples stay untouched for the renderer to fill.
  void BuildPair(double trial_lift) {
    spectra_[0] = BlueMetallic();
    spectra_[1] = BlueMetallic(trial_lift);
    for (auto& t : texture_) t = {2.0f, 3.0f, 6.0f, 1.5f, 2.0f, 4.0f, 0.0f, 0.0f, 0.0f, 4.0f};
  }

  core::AngleSpectra spectra_[2] = {};
  core::ColourTriple triples_[2][10] = {};
  core::TextureValues texture_[2] = {};
};

TEST_F(AppearanceRendererTest, SceneConstantsComeFromTheQuaternions) {
  const AppearanceScene& s = AppearanceSceneConstants();
  struct Case {
    Vec3 got, want;
  };
  for (const Case& c :
       {Case{s.CameraX, {0.657046, 0.033597, -0.753101}}, Case{s.CameraY, {-0.582323, 0.657046, -0.478738}},
        Case{s.CameraZ, {0.478738, 0.753101, 0.451274}}, Case{s.Eye, {-15.798362, -24.852338, -14.892047}},
        Case{s.Light, {-0.368439, -0.372179, -0.930216}}}) {
    // The expected values are written with six decimals, so the tolerance covers their rounding
    // and little more.
    EXPECT_NEAR(c.got.x, c.want.x, 2e-6);
    EXPECT_NEAR(c.got.y, c.want.y, 2e-6);
    EXPECT_NEAR(c.got.z, c.want.z, 2e-6);
  }
}

TEST_F(AppearanceRendererTest, SourceRectangleKeepsTheMiddleOfThePicture) {
  struct Case {
    int w, h;
    gfx::Rect want;
  };
  // The picture is 768 pixels square and is cropped to the shape of the destination. For 400 x 200
  // the full width stays and the height becomes 768 * 200 / 400 = 384, centred from 192 to 576. A
  // zero side gives an empty rectangle.
  for (const Case& c : {Case{384, 384, {0, 0, 768, 768}}, Case{400, 200, {0, 192, 768, 576}},
                        Case{200, 400, {192, 0, 576, 768}}, Case{0, 300, {}}, Case{300, 0, {}}}) {
    EXPECT_EQ(AppearanceSourceRect(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST_F(AppearanceRendererTest, FiveAngleTablesFollowTheMeasurement) {
  BuildPair(1.0);
  BuildAngleColourTables(spectra_[0], triples_[0], 0);
  const AngleColourTables& t = GetAngleColourTables(0);
  // Blue dominates, the far side never goes below 0, every entry is finite.
  EXPECT_GT(t.FarSideTable[0][2], t.FarSideTable[0][0]);
  // The tables are read at 181 entries, 0 to 180 inclusive. A NaN entry would fail this comparison
  // as well.
  for (int i = 0; i <= 180; ++i) {
    for (int ch = 0; ch < 3; ++ch) EXPECT_GE(t.FarSideTable[i][ch], 0) << i;
  }
  // The fixture's triples start as zeros, so this strict comparison can hold only after the call
  // has written them.
  EXPECT_GT(triples_[0][0][1], triples_[0][4][1]) << "the triples were recomputed from the spectra";
}

TEST_F(AppearanceRendererTest, NoGeometryLeavesBlackTables) {
  // The geometry must be cleared before the tables are built, since that is when it is read. Both
  // tables are then compared with default-constructed ones.
  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  BuildPair(1.0);
  BuildAngleColourTables(spectra_[0], triples_[0], 0);
  EXPECT_EQ(GetAngleColourTables(0).LightSideTable, AngleColourTables{}.LightSideTable);
  EXPECT_EQ(GetAngleColourTables(0).FarSideTable, AngleColourTables{}.FarSideTable);
}

TEST_F(AppearanceRendererTest, TracesWhenInputsChangeAndPaintsOnlyBlit) {
  BuildPair(1.0);
  auto canvas = gfx::Canvas::Recording({400, 400});
  const int h[2] = {0, 384}, v[2] = {0, 384};
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  // The count is taken after the first paint and later counts are compared with it, so traces made
  // by earlier tests do not matter.
  const int traced = AppearanceTraceCount();
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  EXPECT_EQ(AppearanceTraceCount(), traced) << "unchanged inputs must not trace again";

  // A change in one of the two spectra is enough, and it must cost exactly one trace, not one per
  // half.
  spectra_[1] = BlueMetallic(1.3);
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  EXPECT_EQ(AppearanceTraceCount(), traced + 1);
}

TEST_F(AppearanceRendererTest, OneSeedGivesOnePicture) {
  BuildPair(1.0);
  auto canvas = gfx::Canvas::Recording({100, 100});
  const int h[2] = {0, 96}, v[2] = {0, 96};
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  const gfx::Image first = AppearanceImage();
  const gfx::Color a = first.GetPixel(384, 384);
  // Rendering with another seed in between replaces the picture, so the match below shows that
  // seed 7 reproduces it and not merely that nothing was redrawn.
  SetAppearanceNoiseSeed(8);
  RenderAppearanceImage();
  SetAppearanceNoiseSeed(7);
  RenderAppearanceImage();
  int differing = 0;
  // Samples every seventh pixel of the middle region, 52 by 52 points. Counting the differences
  // gives one result instead of a failure per pixel.
  for (int y = 200; y < 560; y += 7) {
    for (int x = 200; x < 560; x += 7) differing += AppearanceImage().GetPixel(x, y) != first.GetPixel(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(AppearanceImage().GetPixel(384, 384), a);
}

TEST_F(AppearanceRendererTest, EqualSamplesShadeBothHalvesAlikeAndBlackBackground) {
  BuildPair(1.0);
  // No grain and no sparkle: the halves differ only by where they lie.
  texture_[0] = texture_[1] = core::TextureValues{};
  auto canvas = gfx::Canvas::Recording({100, 100});
  const int h[2] = {0, 96}, v[2] = {0, 96};
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  const gfx::Image& img = AppearanceImage();
  // Without the environment picture the corners are black.
  EXPECT_EQ(img.GetPixel(0, 0), gfx::RGB(0, 0, 0));
  EXPECT_EQ(img.GetPixel(767, 767), gfx::RGB(0, 0, 0));
  EXPECT_NE(img.GetPixel(384, 384), gfx::RGB(0, 0, 0)) << "the ellipsoid covers the middle";

  // Swapping target and trial with equal samples changes no pixel.
  const gfx::Image before = img;
  // The trial was built with lift 1.0 and the textures are the same, so the swap should leave the
  // halves as they were. ASSERT in the loop stops at the first differing pixel.
  std::swap(spectra_[0], spectra_[1]);
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  for (int y = 0; y < 768; y += 16) {
    for (int x = 0; x < 768; x += 16) ASSERT_EQ(AppearanceImage().GetPixel(x, y), before.GetPixel(x, y));
  }
}

TEST_F(AppearanceRendererTest, WithoutGrainOrSparkleTheSeedChangesNothing) {
  BuildPair(1.1);
  // G = 0 gives no grain; Sa at 45 degrees 0 gives the threshold 1, which never sparkles.
  for (auto& t : texture_) t = core::TextureValues{};
  auto canvas = gfx::Canvas::Recording({10, 10});
  const int h[2] = {0, 96}, v[2] = {0, 96};
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  const gfx::Image first = AppearanceImage();
  SetAppearanceNoiseSeed(12345);
  // Renders directly because the inputs of the last paint are still in the renderer; only the seed
  // has changed. The returned flag is asserted so that a refused render cannot pass as an
  // unchanged picture.
  ASSERT_TRUE(RenderAppearanceImage());
  for (int y = 0; y < 768; y += 5) {
    for (int x = 0; x < 768; x += 5) ASSERT_EQ(AppearanceImage().GetPixel(x, y), first.GetPixel(x, y)) << x << "," << y;
  }
  // With grain the seed shows.
  texture_[0][core::kTextureG] = texture_[1][core::kTextureG] = 8.0f;
  // The new texture values reach the renderer through a paint, so this has to come before the next
  // direct render.
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  const gfx::Image grained = AppearanceImage();
  SetAppearanceNoiseSeed(54321);
  RenderAppearanceImage();
  int differing = 0;
  for (int y = 300; y < 460; y += 3) {
    for (int x = 300; x < 460; x += 3) differing += AppearanceImage().GetPixel(x, y) != grained.GetPixel(x, y);
  }
  // One differing pixel is enough: the test asks whether the seed has an effect, not how strong it
  // is.
  EXPECT_GT(differing, 0);
}

TEST_F(AppearanceRendererTest, NothingIsDrawnUninitialisedOrIntoAnEmptySpan) {
  BuildPair(1.0);
  auto canvas = gfx::Canvas::Recording({100, 100});
  const int empty[2] = {10, 10}, span[2] = {0, 50};
  // The empty span is tried once across and once down. Other canvas calls are allowed here; only
  // the copy of the picture must be missing.
  PaintAppearancePairRayTraced(*canvas, empty, span, spectra_, triples_, texture_);
  PaintAppearancePairRayTraced(*canvas, span, empty, spectra_, triples_, texture_);
  for (const auto& call : canvas->Calls()) EXPECT_EQ(call.find("StretchBlt"), std::string::npos) << call;

  ReleaseAppearanceRenderer();
  ASSERT_FALSE(AppearanceRendererReady());
  // The earlier paints have left calls in the recording, so it is cleared before the check that a
  // released renderer draws nothing at all.
  canvas->ClearCalls();
  PaintAppearancePairRayTraced(*canvas, span, span, spectra_, triples_, texture_);
  EXPECT_TRUE(canvas->Calls().empty());
}

TEST_F(AppearanceRendererTest, SharedStateLivesUntilTheLastRelease) {
  // SetUp took the first reference, so the count goes from 2 to 1 and then to 0, and only the last
  // release ends the shared state.
  ASSERT_TRUE(InitAppearanceRenderer());  // a second window
  ReleaseAppearanceRenderer();
  EXPECT_TRUE(AppearanceRendererReady()) << "the first window still paints";
  ReleaseAppearanceRenderer();
  EXPECT_FALSE(AppearanceRendererReady());
}

TEST(AppearanceSpan, HalvesRoundTowardsZeroAndKeepTheirOrder) {
  struct Case {
    int h[2], first[2], second[2];
  };
  // The middle is the start plus half the signed length, truncated: 101 to 0 gives 101 - 50 = 51,
  // while the plain mean would give 50. Needs no renderer, hence no fixture.
  for (const Case& c : {Case{{0, 101}, {0, 50}, {50, 101}}, Case{{10, 20}, {10, 15}, {15, 20}},
                        Case{{101, 0}, {101, 51}, {51, 0}}, Case{{5, 5}, {5, 5}, {5, 5}}}) {
    const SpanHalves s = SplitAppearanceSpan(c.h);
    EXPECT_EQ(s.first[0], c.first[0]);
    EXPECT_EQ(s.first[1], c.first[1]);
    EXPECT_EQ(s.second[0], c.second[0]);
    EXPECT_EQ(s.second[1], c.second[1]);
  }
}

// A plain window holding the picture, for the screenshot.
class PictureWindow : public ui::Dialog {
 public:
  PictureWindow() : Dialog(kTemplate) {}
  void OnPaint() {
    // Nothing is drawn through this object; it brackets the dialog's own paint, while the picture
    // goes into the child frame through dc.
    ui::PaintDC paint(*this);
    ui::ClientDC dc(GetDlgItem(1798));
    const int h[2] = {0, 600}, v[2] = {0, 400};
    ShowAppearanceImage(dc, h, v);
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<PictureWindow>;
    // Static because the caller receives a pointer to the map, which must outlive this call.
    // Messages not listed here go on to the Dialog's map.
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Paint(&PictureWindow::OnPaint)});
    return &map;
  }
  static constexpr ui::ControlTemplate kControls[] = {
      {1798, ui::ControlKind::kFrame, "", 0, 0, 600, 400, ui::SS_BLACKFRAME, 0, ui::kPixels}};
  static constexpr ui::DialogTemplate kTemplate{
      9001, "Appearance", 600, 400, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kControls, true};
};

TEST_F(AppearanceRendererTest, PairPainterSplitsFlakeStripsAndIgnoresTheirSettingsWhenRayTraced) {
  BuildPair(1.6);
  PictureWindow window;
  ASSERT_TRUE(window.Create());
  window.ShowWindow(ui::SW_SHOW);
  const ui::Window frame = window.GetDlgItem(1798);
  const gfx::Rect client{0, 0, 600, 400};
  // The odd width splits at 300, so the columns 150 and 450 read below lie near the middle of each
  // half.
  const int h[2] = {0, 601}, v[2] = {0, 400};
  // The argument after texture_ picks the method: 0 here paints the flake strips, 1 in the later
  // calls shows the ray-traced picture.
  PaintAppearancePair(frame, client, 600, 400, 1, 0, 0, h, v, 50, spectra_, triples_, 0, texture_, 0, 0);
  auto shown = [&](int x, int y) {
    platform::ui::ClientDC dc(frame);
    return dc.GetPixel(x, y);
  };
  // The middle row (0 degrees) of each half: the lighter trial on the right.
  const gfx::Color left = shown(150, 200), right = shown(450, 200);
  EXPECT_NE(left, right);
  // Blue saturates near the specular direction, where the tables rise toward their anchor.
  EXPECT_LT(gfx::GetGValue(left), gfx::GetGValue(right));

  // Ray traced: frame, extents, mapping, stripes and modes play no part.
  PaintAppearancePair(frame, client, 600, 400, 1, 0, 0, h, v, 50, spectra_, triples_, 0, texture_, 1, 0);
  // Taken after the first ray-traced paint. The next call changes the other settings but keeps the
  // spans, spectra, triples and textures, so neither the count nor the centre pixel may move.
  const int traced = AppearanceTraceCount();
  const gfx::Color centre = shown(300, 200);
  PaintAppearancePair(frame, {5, 5, 90, 90}, 1000, 1400, 0, 0.5f, 0.5f, h, v, 500, spectra_, triples_, 1, texture_, 1,
                      2);
  EXPECT_EQ(AppearanceTraceCount(), traced);
  EXPECT_EQ(shown(300, 200), centre);
  window.DestroyWindow();
}

TEST_F(AppearanceRendererTest, ScreenshotOfTheRayTracedPair) {
  BuildPair(1.25);
  PictureWindow window;
  auto canvas = gfx::Canvas::Recording({10, 10});
  const int h[2] = {0, 600}, v[2] = {0, 400};
  // Traces the picture before the window exists; the small canvas serves only to start that. The
  // window's own paint then has a finished picture to show.
  PaintAppearancePairRayTraced(*canvas, h, v, spectra_, triples_, texture_);
  const int traced = AppearanceTraceCount();
  ASSERT_TRUE(window.Create());
  window.ShowWindow(ui::SW_SHOW);
  // The middle of the picture is the ellipsoid, the corners the (black) background.
  EXPECT_TRUE(platform::testkit::Screenshot(window, platform::testkit::ScreenshotDir() / "appearance_pair.png"));
  EXPECT_EQ(AppearanceTraceCount(), traced) << "the window's paint only blits";
  window.DestroyWindow();
}

}  // namespace
}  // namespace gui::graphs
