// The appearance export record: its byte layout, the colour of each geometry, the texture
// order and the peak and colour statistics of the Vexa images.

#include "appearance/appearance_export_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/appearance_export.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "platform/bytes/bytes.h"
#include "platform/crt/crt.h"

namespace appearance {
namespace {

namespace vexa = core::vexa;
namespace L = core::export_layout;

TEST(AppearanceExportLayoutTest, PackedAtTheRecordOffsets) {
  static core::AppearanceExportFields r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.Id, "SAMPLE");
  r.Comment[255] = 'c';
  r.SpType = 2;
  r.Geometry[1][2] = -15.5f;
  r.Reflectance[19][30] = 0.25f;
  r.LCh[3][2] = 270.0f;
  r.XYZ[19][2] = 88.0f;
  r.Texture[9] = 6.5f;
  r.PeakCount[3] = 123456;
  r.PeakDistribution[3][39][39] = 1.5f;
  r.ColourDistribution[0][1][2][3] = 2.5f;
  r.ColourDistribution[3][19][19][23] = 3.5f;
  r.PeakMap[0][0][1] = 1;
  r.PeakMap[3][599][599] = 1;
  static std::vector<std::uint8_t> bytes(core::kAppearanceExportRecordSize, 0xEE);
  core::PackAppearanceExportRecord(r, bytes);
  platform::bytes::ByteReader in(bytes);
  EXPECT_EQ(in.Text(L::kId, 64), "SAMPLE");
  EXPECT_EQ(in.U8(L::kComment + 255), 'c');
  EXPECT_EQ(in.I16(L::kSpType), 2);
  EXPECT_EQ(in.I16(L::kSpType + 2), 0);  // reserved
  EXPECT_EQ(in.F32(324 + 4 * (1 * 4 + 2)), -15.5f);
  EXPECT_EQ(in.F32(644 + 4 * (19 * 31 + 30)), 0.25f);
  EXPECT_EQ(in.F32(3124 + 4 * (3 * 3 + 2)), 270.0f);
  EXPECT_EQ(in.F32(3364 + 4 * (19 * 3 + 2)), 88.0f);
  EXPECT_EQ(in.F32(3640), 6.5f);
  EXPECT_EQ(in.I32(3656), 123456);
  EXPECT_EQ(in.F32(3660 + 4 * (3 * 1600 + 39 * 40 + 39)), 1.5f);
  EXPECT_EQ(in.F32(29260 + 4 * ((1 * 20 + 2) * 24 + 3)), 2.5f);
  EXPECT_EQ(in.F32(182860 - 4), 3.5f);
  EXPECT_EQ(in.U8(182860 + 1), 1);
  EXPECT_EQ(in.U8(core::kAppearanceExportRecordSize - 1), 1);
  EXPECT_EQ(in.U8(core::kAppearanceExportRecordSize - 2), 0);
  EXPECT_TRUE(in.ok());
}

class AppearanceExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::CurrentInstrumentModel = 12;
    std::memset(name, 0, sizeof name);
    std::memset(comment, 0, sizeof comment);
    std::strcpy(name, "PANEL 7");
  }
  void TearDown() override {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentInstrumentModel = 0;
  }
  static platform::bytes::ByteWriter Vexa() { return platform::bytes::ByteWriter(core::VexaPrimaryRecord); }
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i) * vexa::kSlotSize; }
  static void Pixel(int image, int row, int col, float v) {
    Vexa().F32(Slot(image) + vexa::kLImage + 4 * static_cast<std::size_t>(row * 600 + col), v);
  }
  static void FillImage(int image, float v) {
    for (int p = 0; p < 360000; ++p) Vexa().F32(Slot(image) + vexa::kLImage + 4 * static_cast<std::size_t>(p), v);
  }
  static void Total(int image, std::size_t section, int bin, int count) {
    Vexa().I32(Slot(image) + section + 4 * static_cast<std::size_t>(bin), count);
  }
  // Cluster g of bin `bin` of a section (counts offset, cells offset, bins of the section).
  static void Cluster(int image, std::size_t counts, std::size_t cells, int bins, int g, int bin, int count, int first,
                      int second) {
    const std::size_t at = static_cast<std::size_t>(g * bins + bin);
    Vexa().I32(Slot(image) + counts + 4 * at, count);
    Vexa().U8(Slot(image) + cells + 2 * at, static_cast<std::uint8_t>(first));
    Vexa().U8(Slot(image) + cells + 2 * at + 1, static_cast<std::uint8_t>(second));
  }
  void Build() { BuildAppearanceExportRecord(name, comment, spectra, texture); }
  char name[64];
  char comment[256];
  core::AngleSpectra spectra{};
  core::TextureValues texture{};
};

TEST_F(AppearanceExportTest, IdentityColourAndTexture) {
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b)
      spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = 0.1 + 0.01 * g + 0.005 * b;
  core::SettingsBlock.WorkingGeometry.IncidenceTheta[2] = 45;
  core::SettingsBlock.WorkingGeometry.DetectionPhi[2] = 90;
  for (int k = 0; k < 10; ++k) texture[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  comment[255] = 'x';  // every byte of the comment is copied
  Build();
  const auto& r = core::AppearanceExportRecord;
  EXPECT_STREQ(r.Id, "PANEL 7");
  EXPECT_EQ(r.Comment[255], 'x');
  EXPECT_EQ(r.SpType, 0);
  EXPECT_EQ(r.Geometry[2][0], 45.0f);
  EXPECT_EQ(r.Geometry[2][3], 90.0f);
  EXPECT_EQ(r.Reflectance[4][30], static_cast<float>(spectra[4][30]));
  core::ColourTriple xyz, lab, lch;
  core::SpectrumToXYZ(spectra[3], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  core::LabToLCh(lab, lch);
  EXPECT_FLOAT_EQ(r.XYZ[3][1], static_cast<float>(xyz[1]));
  EXPECT_FLOAT_EQ(r.LCh[3][0], static_cast<float>(lch[0]));
  EXPECT_FLOAT_EQ(r.LCh[3][2], static_cast<float>(lch[2]));
  for (int g = 5; g < 20; ++g) {  // places past the five geometries stay 0
    EXPECT_EQ(r.Reflectance[g][0], 0.0f) << g;
    EXPECT_EQ(r.LCh[g][0], 0.0f) << g;
    EXPECT_EQ(r.XYZ[g][1], 0.0f) << g;
  }
  // Sg of the three angles, then Si, then Sa, then G, from the in-memory order.
  const float expected[10] = {1, 4, 7, 2, 5, 8, 3, 6, 9, 10};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(r.Texture[k], expected[k]) << k;

  const struct { int model, type; } models[] = {{12, 0}, {15, 1}, {37, 2}, {5, 0}, {-1, 0}};
  for (const auto& m : models) {
    core::CurrentInstrumentModel = m.model;
    Build();
    EXPECT_EQ(core::AppearanceExportRecord.SpType, m.type) << m.model;
  }
}

TEST_F(AppearanceExportTest, PeaksOfFlatAndSinglePixelImages) {
  FillImage(0, 0.0f);  // flat: every pixel is a peak
  FillImage(1, 10.0f);
  Pixel(1, 300, 300, 100.0f);
  FillImage(2, 250.0f);   // height class 39
  Pixel(2, 0, 0, -7.0f);  // a negative value is class 0, never a negative index
  Pixel(2, 599, 599, std::numeric_limits<float>::quiet_NaN());
  Build();
  const auto& r = core::AppearanceExportRecord;
  EXPECT_EQ(r.PeakCount[0], 360000);
  EXPECT_FLOAT_EQ(r.PeakDistribution[0][0][0], 100.0f);
  EXPECT_EQ(r.PeakMap[0][17][599], 1);

  EXPECT_EQ(r.PeakCount[1], 360000 - 8);  // the bright pixel's neighbours are not peaks
  EXPECT_EQ(r.PeakMap[1][300][300], 1);
  EXPECT_EQ(r.PeakMap[1][299][301], 0);
  EXPECT_EQ(r.PeakMap[1][298][301], 1);
  // The bright pixel: height 100 / 5, width from the mean of its neighbours, 10 / 5.
  EXPECT_FLOAT_EQ(r.PeakDistribution[1][20][2], 1.0f / 3600.0f);
  EXPECT_FLOAT_EQ(r.PeakDistribution[1][2][2], (360000 - 9) / 3600.0f);
  // No peak has the bright pixel among its neighbours.
  EXPECT_EQ(r.PeakDistribution[1][2][20], 0.0f);

  EXPECT_EQ(r.PeakMap[2][0][0], 0);  // below its neighbours
  EXPECT_GT(r.PeakDistribution[2][39][39], 99.0f);
  EXPECT_EQ(r.PeakCount[3], 0);  // image 4 is never filled
  EXPECT_EQ(r.PeakMap[3][0][0], 0);
}

TEST_F(AppearanceExportTest, SeededColourCells) {
  FillImage(0, 1.0f);
  // L* bin 4 holds 20 pixels. The L* section names cell (4, 5, 7) with 50, the hue
  // section names the same cell later with 20: the later entry holds.
  Total(0, vexa::kLSliceTotal, 4, 20);
  Cluster(0, vexa::kLSliceCount, vexa::kLSliceCell, 20, 0, 4, 50, 5, 7);
  Cluster(0, vexa::kHueSliceCount, vexa::kHueSliceCell, 24, 3, 7, 20, 4, 5);
  // A seed in an L* bin whose histogram count is 0 stays, outside the grand total; its
  // bin numbers above the tables count as the last bins.
  Cluster(0, vexa::kCSliceCount, vexa::kCSliceCell, 20, 9, 2, 10, 200, 30);
  Cluster(0, vexa::kCSliceCount, vexa::kCSliceCell, 20, 1, 3, -5, 0, 0);  // a negative count is empty
  platform::crt::CrtSrand(1);
  Build();
  const auto& d = core::AppearanceExportRecord.ColourDistribution[0];
  EXPECT_FLOAT_EQ(d[4][5][7], 100.0f);  // the seeds reach the bin's count: no random cells
  EXPECT_FLOAT_EQ(d[19][2][23], 50.0f);
  EXPECT_EQ(d[0][3][0], 0.0f);
  double sum = 0;
  for (const auto& l : d)
    for (const auto& c : l)
      for (const float v : c) sum += v;
  EXPECT_NEAR(sum, 150.0, 1e-4);  // more than 100 with the seed outside the grand total
  // Nothing to share out in the other images: their distributions stay 0.
  EXPECT_EQ(core::AppearanceExportRecord.ColourDistribution[1][4][5][7], 0.0f);
}

TEST_F(AppearanceExportTest, RandomCompletionFollowsTheHistograms) {
  Total(0, vexa::kLSliceTotal, 3, 1000);
  Total(0, vexa::kCSliceTotal, 2, 216000);  // 60 % of the pixels
  Total(0, vexa::kCSliceTotal, 5, 144000);
  Total(0, vexa::kHueSliceTotal, 7, 360000);
  platform::crt::CrtSrand(1);
  Build();
  const auto& d = core::AppearanceExportRecord.ColourDistribution[0];
  EXPECT_NEAR(d[3][2][7] + d[3][5][7], 100.0, 1e-3);  // the bin filled to its count
  EXPECT_GT(d[3][2][7], 50.0f);
  EXPECT_LT(d[3][2][7], 70.0f);
  EXPECT_EQ(d[4][2][7], 0.0f);
  // The same generator state gives the same distribution.
  const float first = d[3][2][7];
  platform::crt::CrtSrand(1);
  Build();
  EXPECT_EQ(core::AppearanceExportRecord.ColourDistribution[0][3][2][7], first);
}

}  // namespace
}  // namespace appearance
