// The identifier dialog's panels: scales, the false-colour ramp, the spectral graph, the
// image panel's layouts, the two maps and the gloss panel, which never changes the gloss data.

#include "gui/readings/identifier_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/input_id_dialog.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;
using namespace id_panels;

TEST(IdentifierPanelScales, StepsOfTheTwoTables) {
  struct Case {
    double peak, scale;
  };
  for (const Case& c : {Case{0, 400}, Case{5, 10}, Case{50, 50}, Case{50.1, 80}, Case{400, 400}, Case{401, 400}})
    EXPECT_EQ(ReflectanceFullScale(c.peak), c.scale) << c.peak;
  struct GlossCase {
    float peak, scale;
  };
  for (const GlossCase& c : {GlossCase{0, 1}, GlossCase{-3, 1}, GlossCase{0.5f, 1}, GlossCase{2.5f, 2.5f},
                             GlossCase{180, 200}, GlossCase{250, 250}})
    EXPECT_EQ(GlossFullScale(c.peak), c.scale) << c.peak;
}

TEST(IdentifierPanelScales, FalseColourRampBands) {
  struct Case {
    double x;
    gfx::Color c;
  };
  for (const Case& c :
       {Case{-0.1, gfx::RGB(0, 0, 0)}, Case{5, gfx::RGB(0, 0, 128)}, Case{15, gfx::RGB(0, 128, 255)},
        Case{20, gfx::RGB(0, 255, 255)}, Case{40, gfx::RGB(255, 255, 0)}, Case{55, gfx::RGB(255, 0, 128)},
        Case{69.9, gfx::RGB(255, 240, 255)}, Case{70, gfx::RGB(255, 255, 255)}})
    EXPECT_EQ(FalseColourRamp(c.x), c.c) << c.x;
}

// A canvas over an image, so that the pixels a painter leaves can be read back.
struct Panel {
  explicit Panel(int w, int h) : image(gfx::Image::Create(w, -h)), dc(image), size{w, h} {}
  gfx::Color At(int x, int y) const { return image.GetPixel(x, y); }
  bool AllBlack() const {
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (image.GetPixel(x, y) != gfx::RGB(0, 0, 0)) return false;
    return true;
  }
  gfx::Image image;
  gfx::Canvas dc;
  gfx::Size size;
};

TEST(IdentifierSpectralGraph, ScaleAndCurvesFollowTheToggles) {
  static float record[10][31];
  static double staged[10][31];
  std::memset(record, 0, sizeof record);
  std::memset(staged, 0, sizeof staged);
  core::MeasureConditions = core::MeasureConditionsRecord{};
  int toggles[4] = {};
  auto texts = [&](const int(&t)[4]) {
    auto dc = gfx::Canvas::Recording({400, 300});
    PaintSpectralGraph(*dc, {400, 300}, Curves{record, staged, t});
    std::string all;
    for (const std::string& call : dc->Calls()) all += call + "\n";
    return all;
  };
  EXPECT_NE(texts(toggles).find("SCALE:400.0"), std::string::npos);
  record[2][10] = 0.5f;  // exactly 50 %
  EXPECT_NE(texts(toggles).find("SCALE:50.0"), std::string::npos);
  staged[0][3] = 0.501;  // seen only while the re-load toggle is on
  EXPECT_NE(texts(toggles).find("SCALE:50.0"), std::string::npos);
  toggles[kMeasureReload] = 1;
  EXPECT_NE(texts(toggles).find("SCALE:80.0"), std::string::npos);

  // The curves are grey (record) and yellow (staged); a measure delete leaves neither.
  Panel p(400, 300);
  PaintSpectralGraph(p.dc, p.size, Curves{record, staged, toggles});
  auto has = [&](gfx::Color c) {
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (p.At(x, y) == c) return true;
    return false;
  };
  EXPECT_TRUE(has(gfx::RGB(150, 150, 150)));
  EXPECT_TRUE(has(gfx::RGB(220, 220, 0)));
  toggles[kMeasureDelete] = 1;
  PaintSpectralGraph(p.dc, p.size, Curves{record, staged, toggles});
  EXPECT_FALSE(has(gfx::RGB(150, 150, 150)));
  EXPECT_FALSE(has(gfx::RGB(220, 220, 0)));
  EXPECT_TRUE(has(gfx::RGB(0, 255, 255)));  // the frame stays
}

gfx::Image Filled(int w, int h, gfx::Color c) {
  gfx::Image image = gfx::Image::Create(w, -h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, c);
  return image;
}

TEST(IdentifierImagePanel, LayoutsByMeasureType) {
  const gfx::Color red = gfx::RGB(200, 0, 0), green = gfx::RGB(0, 200, 0), blue = gfx::RGB(0, 0, 200);
  PreviewImages previews;
  // A large image shows its central 512 x 384 part: column 44 of a 600-wide image is the first shown.
  previews.image[0] = Filled(600, 400, red);
  for (int y = 0; y < 400; ++y) previews.image[0].SetPixel(44, y, green);
  previews.loaded[0] = 1;
  Panel p(512, 384);
  PaintImagePanel(p.dc, p.size, 1, previews, false, false);
  EXPECT_EQ(p.At(0, 100), green);
  EXPECT_EQ(p.At(1, 100), red);

  // A small image is drawn whole and centred.
  previews.image[0] = Filled(100, 50, red);
  Panel q(300, 200);
  PaintImagePanel(q.dc, q.size, 2, previews, false, false);
  EXPECT_EQ(q.At(100, 75), red);
  EXPECT_EQ(q.At(99, 75), gfx::RGB(0, 0, 0));
  EXPECT_EQ(q.At(199, 124), red);
  EXPECT_EQ(q.At(200, 124), gfx::RGB(0, 0, 0));

  // Type 0 draws nothing; the image delete toggle blanks the panel.
  PaintImagePanel(q.dc, q.size, 0, previews, false, false);
  EXPECT_TRUE(q.AllBlack());
  PaintImagePanel(q.dc, q.size, 2, previews, false, true);
  EXPECT_TRUE(q.AllBlack());

  // Type 3 without slot 0 has no area for its other current images.
  previews.loaded[0] = 0;
  for (int k = 1; k < 4; ++k) {
    previews.image[static_cast<std::size_t>(k)] = Filled(512, 384, green);
    previews.loaded[static_cast<std::size_t>(k)] = 1;
  }
  PaintImagePanel(q.dc, q.size, 3, previews, false, false);
  EXPECT_TRUE(q.AllBlack());

  // Type 5 with the image re-load on: the stored colour image (slot 4) in the lower band and
  // "_C2" (slot 5) in the upper band of the right half.
  previews = PreviewImages{};
  previews.image[0] = Filled(512, 384, red);
  previews.image[1] = Filled(512, 384, red);
  previews.image[4] = Filled(512, 384, green);
  previews.image[5] = Filled(512, 384, blue);
  previews.loaded = {1, 1, 0, 0, 1, 1, 0, 0};
  Panel r(512, 384);
  PaintImagePanel(r.dc, r.size, 5, previews, true, false);
  EXPECT_EQ(r.At(100, 300), red);
  EXPECT_EQ(r.At(300, 300), green);
  EXPECT_EQ(r.At(300, 100), blue);
  PaintImagePanel(r.dc, r.size, 5, previews, false, false);
  EXPECT_EQ(r.At(300, 100), red);
}

TEST(IdentifierImagePanel, LoadsTheImagesTheTypeNames) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orbanth_idpanels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  core::ClearMeasurementResult();
  const std::string good = (dir / "a.bmp").string(), missing = (dir / "none.bmp").string();
  ASSERT_TRUE(Filled(8, 8, gfx::RGB(1, 2, 3)).Save(good));
  platform::text::CopyToField(good, std::span(core::MeasurementImagePath(1), 128));
  platform::text::CopyToField(missing, std::span(core::MeasurementImagePath(3), 128));
  PreviewImages previews;
  previews.loaded[1] = 1;
  LoadPreviewImages(previews, 0, 5, 0);  // type 5: slot 0 from path 0, slot 1 from path 2
  EXPECT_EQ(previews.loaded[0], 1);
  EXPECT_EQ(previews.loaded[1], 0);
  EXPECT_TRUE(previews.image[1].IsNull());
  previews = PreviewImages{};
  LoadPreviewImages(previews, 0, 0, 0);
  for (int v : previews.loaded) EXPECT_EQ(v, 0);
  std::filesystem::remove_all(dir);
}

TEST(IdentifierMaps, ProfilerAndGuideMaps) {
  static std::uint8_t topo[codec::topography::kSize];
  std::memset(topo, 0, sizeof topo);
  platform::bytes::ByteWriter w(topo);
  w.F32(codec::topography::MapAt(codec::topography::kReflection, 3, 7), 400.0f);  // ramp 10: pure blue
  Panel p(600, 560);
  PaintProfilerMap(p.dc, p.size, topo, false);
  const int ox = (600 - 512) / 2, oy = (560 - 512) / 2;
  EXPECT_EQ(p.At(ox + 3, oy + 7), gfx::RGB(0, 0, 255));
  EXPECT_EQ(p.At(ox + 7, oy + 3), gfx::RGB(0, 0, 0));
  EXPECT_EQ(p.At(ox - 1, oy + 100), gfx::RGB(110, 110, 110));
  PaintProfilerMap(p.dc, p.size, topo, true);
  EXPECT_TRUE(p.AllBlack());

  static std::uint8_t gonio[codec::gonio::kSize];
  std::memset(gonio, 0, sizeof gonio);
  Panel g(640, 640);  // the map reaches below the 540 units of its extent
  PaintGuideMap(g.dc, g.size, gonio, false);
  // All FL values 0: only the white diagonal among the cells (row 0 lies at the bottom).
  EXPECT_EQ(g.At(52, 563), gfx::RGB(255, 255, 255));
  EXPECT_EQ(g.At(66, 563), gfx::RGB(0, 0, 0));
  platform::bytes::ByteWriter gw(gonio);
  gw.F32(codec::gonio::kFlSpectra + 4 * 3, 1.0f);  // spectrum 0, 370 nm: column 2 of row 0
  PaintGuideMap(g.dc, g.size, gonio, false);
  EXPECT_EQ(g.At(66, 563), gfx::RGB(0, 0, 176));
  // Rows between two FL spectra (rows 0 and 5) are filled in linearly: 0.2 at row 1, 0.8 at row 4.
  gw.F32(codec::gonio::kFlSpectra + 4 * 3, 0.0f);
  gw.F32(codec::gonio::kFlSpectra + 4 * (43 + 3), 1.0f);
  PaintGuideMap(g.dc, g.size, gonio, false);
  EXPECT_EQ(g.At(66, 555), gfx::RGB(0, 0, 32));
  EXPECT_EQ(g.At(66, 531), gfx::RGB(0, 0, 128));
  EXPECT_EQ(g.At(66, 563), gfx::RGB(0, 0, 0));
  PaintGuideMap(g.dc, g.size, gonio, true);
  EXPECT_TRUE(g.AllBlack());
}

class IdentifierDialogPanels : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    const float aspecular[5] = {15.0f, 25.0f, 45.0f, 75.0f, 110.0f};
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - aspecular[g];
    }
    core::ClearMeasurementResult();
    core::ClearMeasurementAreas();
    core::CurrentInstrumentModel = 3;
    core::MeasureListLoaded = 0;
  }
};

// The gloss panel shows the measurement's gloss data and never replaces it with the
// analyzer's last result, however often the dialog repaints.
TEST_F(IdentifierDialogPanels, EditPanelsPaintWithoutTouchingTheGlossData) {
  static codec::MeasureSetRecord r;
  r = codec::MeasureSetRecord{};
  r.id = "PANEL-01";
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      r.spectra[g][b] = 0.1f + 0.01f * static_cast<float>(b);
      core::MeasurementResult.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          0.6 - 0.012 * b / (1.0 + g);
    }
  codec::Pack(r, core::IdDialogRecord);
  core::IdDialogMode = core::kIdEdit;
  core::MeasurementAreas.Gloss.gloss[0] = 12.5f;
  for (int m = 0; m < 200; ++m) {
    core::MeasurementAreas.Gloss.profile20[m] = 40.0f * static_cast<float>(m) / 200.0f;
    core::MeasurementAreas.Gloss.profile60[m] = 20.0f;
  }
  core::SurfaceResult = core::SurfaceResultRecord{};
  core::SurfaceResult.gloss20 = 88.0f;
  CInputID dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kInputIdMeasureReloadId);
    d.Paint();
    EXPECT_EQ(d.Pixel(kInputIdLamps[0], 2, 5), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(kInputIdLamps[2], 2, 5), gfx::RGB(0, 0, 0));
    ASSERT_TRUE(d.Screenshot("identifier_dialog_panels.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MeasurementAreas.Gloss.gloss[0], 12.5f);
  EXPECT_EQ(core::MeasurementAreas.Gloss.profile60[7], 20.0f);
  EXPECT_EQ(prompts.Count(), 0u);

  auto dc = gfx::Canvas::Recording({320, 290});
  PaintGlossPanel(*dc, {320, 290}, core::MeasurementAreas.Gloss);
  std::string all;
  for (const std::string& call : dc->Calls()) all += call + "\n";
  EXPECT_NE(all.find("Gloss 20: 12.5"), std::string::npos);
  EXPECT_EQ(all.find("Gloss 20: 88.0"), std::string::npos);
  EXPECT_NE(all.find("   40.0"), std::string::npos);  // full scale 40 for a largest value of 39.8
  EXPECT_EQ(all.find("   50.0"), std::string::npos);
}

}  // namespace
}  // namespace gui::readings
