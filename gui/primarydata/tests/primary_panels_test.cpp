// The editor panel's scales, the image and texture data each row reads, and what the
// histograms, bars, sparkle diagrams and level graphs draw from them.

#include "gui/primarydata/primary_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/primary_buffers.h"
#include "core/data/settings_block.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/image.h"

namespace gui::primarydata {
namespace {

namespace gfx = platform::gfx;
using Bytes = std::span<std::uint8_t>;

// The stored layout of an image half of `rows` rows: tables, statistics, histograms, ranges.
constexpr std::uint32_t kTable = 1568, kStats = 128, kHistogram = 16000;

// Row `r` of the half at `half`: band values `band` + k, one histogram cell at L* 50..55.
void PutImage(Bytes bytes, std::uint32_t half, std::uint32_t rows, std::uint32_t r, float band) {
  // Tables, statistics, histograms and ranges each hold all rows before the next block begins, so
  // every offset depends on `rows`. One row takes 1568 + 128 + 16000 + 24 = 17720 bytes in total,
  // which makes a half of three rows 53160 bytes long. The wrong row count would put the values
  // into another block.
  platform::bytes::ByteWriter out(bytes);
  for (std::uint32_t k = 0; k < 7; ++k) out.F32(half + rows * kTable + r * kStats + (24 + k) * 4, band + k);
  // The histogram has 20 x 20 x 20 cells of two bytes. All three indices are 10, so the cell is
  // the same whatever the axis order; with the ranges below, bin 10 starts at 50 on the 0..100
  // axis and at 0 on the two -60..60 axes.
  out.I16(half + rows * (kTable + kStats) + r * kHistogram + (10 * 400 + 10 * 20 + 10) * 2, 100);
  const float ranges[6] = {0, 100, -60, 60, -60, 60};
  for (std::uint32_t i = 0; i < 6; ++i)
    out.F32(half + rows * (kTable + kStats + kHistogram) + r * 24 + 4 * i, ranges[i]);
}

// Texture entry `r` of a side at `side`, in the stored order Sg, Sa, Si per angle, then G.
void PutTexture(Bytes bytes, std::uint32_t side, std::uint32_t r, const float (&stored)[10]) {
  // An entry is ten floats, 40 bytes: three per angle for three angles, then G at index 9. Index 3
  // is therefore Sg45.
  platform::bytes::ByteWriter out(bytes);
  for (std::uint32_t i = 0; i < 10; ++i) out.F32(side + r * 40 + 4 * i, stored[i]);
}

// The panels read global settings and record buffers directly, so these tests fill the buffers in
// memory and need no data folder. SetUp and TearDown both clear all four kinds, which keeps one
// test's images and textures out of the next.
class PrimaryPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals must be saved before the lines below overwrite them, since TearDown puts these
    // copies back for other tests in the same program.
    saved_ = core::MeasureConditions;
    saved_illuminant_ = core::SettingsBlock.IlluminantIndexSetting;
    // The lists' colours under the built-in D65, not an empty user illuminant row.
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    const float angles[3] = {15, 45, 110};
    std::copy(std::begin(angles), std::end(angles), core::MeasureConditions.AspecularAngles);
    for (int k = 0; k < 4; ++k) core::ClearPrimaryBuffers(k);
  }
  void TearDown() override {
    for (int k = 0; k < 4; ++k) core::ClearPrimaryBuffers(k);
    core::MeasureConditions = saved_;
    core::SettingsBlock.IlluminantIndexSetting = saved_illuminant_;
  }

  static core::PrimaryEditorWords View(int kind, int mode, int angle = 0, int toggle = 0) {
    core::PrimaryEditorWords v;
    v.Kind = kind;
    v.PanelMode = mode;
    v.ImageAngle = angle;
    v.ImageToggle = toggle;
    return v;
  }

  // The canvas records drawing calls as text instead of painting. The coordinates in that text are
  // logical ones: expected positions such as x = 1770 lie beyond the 1000 units of the canvas
  // given here.
  static std::vector<std::string> Calls(const core::PrimaryEditorWords& view) {
    auto dc = gfx::Canvas::Recording({1000, 1000});
    PaintPrimaryPanel(*dc, gfx::Rect{0, 0, 1000, 1000}, view);
    return dc->Calls();
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& part) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(part) != std::string::npos; });
  }
  // A line drawn from `from` straight to `to`.
  static bool HasSegment(const std::vector<std::string>& calls, const std::string& from, const std::string& to) {
    // Only neighbouring calls count, so a pen change or any other call between the two ends hides
    // the segment. Pass the closing bracket in both texts, or "LineTo(120,20" would also match
    // "LineTo(120,200)".
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i].starts_with(from) && calls[i + 1].starts_with(to)) return true;
    return false;
  }

  core::MeasureConditionsRecord saved_;
  std::int32_t saved_illuminant_ = -1;
};

// A largest value that equals a step keeps that step, and the smallest excess moves to the next:
// for kind 0, 100 gives 100 but 100.01 gives 120. The steps differ by panel, as 320 gives 350 for
// kind 1 and 400 for kind 3. A value of 0 gives 400, and 450 is held at 400.
TEST(PrimaryPanelScale, EachPanelTakesItsStepOfTheLargestValue) {
  struct Case {
    int kind, mode;
    double m, full;
  } const cases[] = {
      {0, 0, 0, 400}, {0, 0, 100, 100}, {0, 0, 100.01, 120}, {0, 0, 1.5, 2},     {0, 1, 450, 400},
      {1, 0, 50, 50}, {1, 0, 320, 350}, {1, 1, 80, 80},      {1, 1, 80.01, 100}, {2, 0, 0, 400},
      {3, 0, 50, 50}, {3, 1, 320, 400}, {3, 0, 0, 400},      {3, 0, 450, 400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PanelRowFullScale(c.kind, c.mode, c.m), c.full) << c.kind << "/" << c.mode << " at " << c.m;
}

TEST_F(PrimaryPanelsTest, AngleListsShowStoredSpectraBeyondTheGeometryCount) {
  // Geometry 3 lies beyond the three measured: its stored spectrum is listed, but it does
  // not take part in the row's scale.
  platform::bytes::ByteWriter main(core::PrimaryRecordBuffers.cl.Main);
  // Spectra are stored as 31 doubles per geometry, so geometry 3 begins 93 doubles after 14952.
  // With GeometryCount at 3 the measured indices are 0 to 2.
  for (std::uint32_t l = 0; l < 31; ++l) main.F64(14952 + (3 * 31 + l) * 8, 0.5);
  const auto calls = Calls(View(0, 0));
  const auto line =
      std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("TextOut(330,142,"); });
  ASSERT_NE(line, calls.end());
  EXPECT_EQ(line->find("L*   0.00"), std::string::npos) << *line;
  // 400.0 is the scale for a largest value of 0, which shows that the stored 0.5 was left out of
  // the maximum.
  EXPECT_TRUE(Has(calls, "TextOut(0,230,\"SCALE:400.0\")"));
}

TEST_F(PrimaryPanelsTest, EachRowReadsItsOwnImageRecordOfTheChosenAngle) {
  auto& b = core::PrimaryRecordBuffers;
  // The offsets follow from 17720 bytes per row. Three rows give a black half at 53160, two rows
  // put it 35440 after the white one (141760 - 106320), and ten rows put it at 177200. The
  // flop-control images start at 248080, after two halves of seven rows.
  struct Case {
    const char* what;
    int kind, mode, row, angle;
    Bytes bytes;
    std::uint32_t white, black, rows, r;
  } const cases[] = {
      {"absorption level 3", 0, 0, 3, 1, b.cl.Img[1], 0, 53160, 3, 2},
      {"metallic level 2", 1, 0, 2, 2, b.em.Img[2], 0, 53160, 3, 1},
      {"metallic EB1", 1, 0, 4, 0, b.em.Img[0], 106320, 141760, 2, 0},
      {"pearl EB4", 2, 0, 7, 1, Bytes(b.ep.Exi).subspan(531600), 0, 177200, 10, 1},
      {"pearl C03", 2, 1, 3, 0, b.ep.ImgA[0], 0, 53160, 3, 2},
      {"flop-control row 1", 3, 0, 1, 0, b.ff.Img[0], 248080, 301240, 3, 0},
  };
  // The buffers are not cleared between cases, so each case needs a place of its own. White bands
  // start at 20 and black ones at 30, so band 3 over white reads 23 and band 0 over black reads
  // 30; exchanged halves would show at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutImage(c.bytes, c.white, c.rows, c.r, 20);
    PutImage(c.bytes, c.black, c.rows, c.r, 30);
    const PanelRowImage image = ReadPanelRowImage(View(c.kind, c.mode, c.angle), c.row);
    EXPECT_EQ(image.bands[0][3], 23);
    EXPECT_EQ(image.bands[1][0], 30);
    EXPECT_EQ(image.profiles[0][0][50], 10000) << "the L* profile peaks at its one filled bin";
    EXPECT_EQ(image.profiles[1][0][50], 10000);
    EXPECT_EQ(ReadPanelRowImage(View(c.kind, c.mode, (c.angle + 1) % 3), c.row).bands[0][3], 0) << "another angle";
    EXPECT_EQ(ReadPanelRowImage(View(c.kind, c.mode, 3), c.row).bands[0][3], 0) << "no angle 3";
    EXPECT_EQ(ReadPanelRowImage(View(c.kind, c.mode, c.angle), 0).profiles[0][0][50], 0) << "the substrate row";
  }
  // This relies on the "metallic level 2" case, whose values still stand in the image of angle 2.
  // Reading level 2 by mistake would return 23 here instead of 0.
  EXPECT_EQ(ReadPanelRowImage(View(1, 1, 2), 2).bands[0][3], 0) << "C02 comes from the second record, not level 2";
}

TEST_F(PrimaryPanelsTest, EachEffectRowReadsItsOwnTextureValues) {
  auto& b = core::PrimaryRecordBuffers;
  // Sg15, Sa15 and Si15 are all different, so a reader that kept the stored order where the
  // texture indices expect another would fail the checks below.
  const float stored[10] = {2, 20, 10, 3, 0, 0, 4, 0, 0, 5};  // Sg15 2, Sa15 20, Si15 10, ..., G 5
  struct Case {
    const char* what;
    int kind, mode, row;
    Bytes bytes;
    std::uint32_t white, black, r;
  } const cases[] = {
      {"metallic level 1", 1, 0, 1, b.em.ImgE, 0, 192, 0},
      {"metallic EB2", 1, 0, 5, b.em.ImgE, 384, 512, 1},
      {"pearl EB3", 2, 0, 6, b.ep.Ex, 49920, 50560, 0},
      {"metallic C01", 1, 1, 1, b.em.ImgE_A, 0, 192, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the entry over white is filled. The Sg15 of 0 expected over black therefore shows that
    // the two sides are not read from the same place.
    PutTexture(c.bytes, c.white, c.r, stored);
    const PanelRowImage image = ReadPanelRowImage(View(c.kind, c.mode), c.row);
    EXPECT_EQ(image.texture[0][core::kTextureSi15], 10);
    EXPECT_EQ(image.texture[0][core::kTextureSa15], 20);
    EXPECT_EQ(image.texture[0][core::kTextureG], 5);
    EXPECT_EQ(image.texture[1][core::kTextureSg15], 0) << "over black is its own entry";
  }
}

TEST(PrimaryPanelProfiles, TheLargestProfileReachesTheBoxTop) {
  // The cast cuts off decimals, so a product of 199.99 would give 199 and leave the peak short of
  // the top. Values such as 3 and 7777 test this because 200 divided by them has no exact float.
  for (std::int32_t largest : {1, 3, 7777, 9999, 10000}) {
    PanelRowImage image;
    image.profiles[1][2][40] = largest;
    // A smaller peak in another profile, over the other background, checks that the factor comes
    // from the largest value of all profiles and not from the first one found.
    image.profiles[0][0][10] = largest / 2;
    const float f = NormalisedProfileFactor(image);
    EXPECT_EQ(static_cast<int>(static_cast<float>(largest) * f), 200) << largest;
  }
  // An empty image has no peak to divide by, so a fixed factor is returned instead.
  EXPECT_EQ(NormalisedProfileFactor(PanelRowImage{}), 0.018f);
}

TEST(PrimaryPanelSparkle, OnlyTheOrdinaryPearlPanelMarksWithoutSg15) {
  core::TextureValues only45{};
  only45[core::kTextureSg45] = 3;
  core::TextureValues with15{};
  with15[core::kTextureSg15] = 1;
  // The reference member may bind to the temporary in the last case: brace initialisation of an
  // aggregate extends the temporary's life to that of the array.
  struct Case {
    int kind, mode;
    const core::TextureValues& t;
    bool marked;
  } const cases[] = {{2, 0, only45, true},  {1, 0, only45, false}, {1, 1, only45, false},
                     {2, 1, only45, false}, {1, 0, with15, true},  {2, 0, core::TextureValues{}, false}};
  for (const Case& c : cases) EXPECT_EQ(SparkleMarked(c.kind, c.mode, c.t), c.marked) << c.kind << "/" << c.mode;
}

TEST_F(PrimaryPanelsTest, HistogramsAndBarsUseEachPanelsFactors) {
  auto& b = core::PrimaryRecordBuffers;
  // Band 0 is 80, which becomes a bar of 80 x 1.5 = 120 on the metallic panel and 80 x 2.5 = 200
  // on the flop-control panel. The peak of 10000 is drawn at 89 with the fixed factor and at 200
  // when normalised.
  PutImage(b.em.Img[0], 0, 3, 0, 80);
  PutImage(b.cl.Img[0], 0, 3, 0, 80);
  PutImage(b.ff.Img[0], 248080, 3, 0, 80);
  const auto metallic = Calls(View(1, 0));
  EXPECT_TRUE(Has(metallic, "LineTo(1010,89)")) << "the fixed factor puts 10000 just below 90";
  EXPECT_TRUE(Has(metallic, "FillSolidRect(1132,0,1142,120,")) << "a band of 80 at 1.5";
  EXPECT_TRUE(Has(metallic, "TextOut(1280,112,\"HISTOGRAM (BLACK)\")"));
  EXPECT_TRUE(Has(metallic, "TextOut(1770,55,\"EB3\")"));
  const auto absorption = Calls(View(0, 0));
  EXPECT_TRUE(Has(absorption, "LineTo(1010,200)")) << "normalised to the box top";
  const auto flop = Calls(View(3, 1));
  EXPECT_TRUE(Has(flop, "LineTo(1010,89)")) << "the same fixed factor on a box of 200";
  EXPECT_TRUE(Has(flop, "FillSolidRect(1132,0,1142,200,")) << "a band of 80 fills the box at 2.5";
  EXPECT_FALSE(Has(Calls(View(0, 1)), "HISTOGRAM")) << "the solid absorption panel has no histograms";
}

TEST_F(PrimaryPanelsTest, TheImageToggleSwapsHistogramsForSparkleDiagrams) {
  auto& b = core::PrimaryRecordBuffers;
  // Stored row 1 is panel row 2, the row whose box is scanned below.
  PutImage(b.em.Img[0], 0, 3, 1, 10);
  // This test looks at real pixels, not recorded calls. The inner block flushes the canvas and
  // ends its life before the image is returned.
  auto paint = [](int toggle) {
    gfx::Image image = gfx::Image::Create(1000, 1000);
    {
      gfx::Canvas dc(image);
      PaintPrimaryPanel(dc, gfx::Rect{0, 0, 1000, 1000}, View(1, 0, 0, toggle));
      dc.Flush();
    }
    return image;
  };
  // Inside the white histogram box of row "  2" (logical 940..1110 of 2215, 0..100 of 830).
  auto count = [](const gfx::Image& image, auto test) {
    // The scanned area is 56 x 115 = 6440 pixels. It is smaller than the box, which at this size
    // covers about 77 x 120, so the frame and base line stay out of the count.
    int n = 0;
    for (int x = 620; x < 676; ++x)
      for (int y = 305; y < 420; ++y) n += test(image.GetPixel(x, y)) ? 1 : 0;
    return n;
  };
  const auto l_pen = [](gfx::Color c) {  // any of the three profile pens
    return c == gfx::RGB(200, 200, 200) || c == gfx::RGB(255, 100, 100) || c == gfx::RGB(220, 220, 0);
  };
  // The map is drawn in varying shades, so any pure green above zero counts rather than one fixed
  // colour.
  const auto map_green = [](gfx::Color c) {
    return gfx::GetRValue(c) == 0 && gfx::GetBValue(c) == 0 && gfx::GetGValue(c) > 0;
  };
  const gfx::Image histograms = paint(0), sparkle = paint(1);
  EXPECT_GT(count(histograms, l_pen), 20) << "the profiles' ink stands in the box";
  EXPECT_EQ(count(histograms, map_green), 0);
  EXPECT_EQ(count(sparkle, l_pen), 0);
  EXPECT_GT(count(sparkle, map_green), 1000) << "the sparkle map covers the box";

  core::ClearPrimaryBuffers(1);
  EXPECT_EQ(count(paint(0), l_pen), 0) << "without a histogram the profile lies on the base line";
}

TEST_F(PrimaryPanelsTest, SparkleCirclesFollowEachPanelsRule) {
  const float stored[10] = {0, 0, 0, 3, 0, 0, 0, 0, 0, 0};  // Sg45 3, all else 0
  // Both kinds get the same entry, so a difference in the circles can only come from the panels'
  // rules.
  PutTexture(core::PrimaryRecordBuffers.ep.ImgE, 0, 0, stored);
  PutTexture(core::PrimaryRecordBuffers.em.ImgE, 0, 0, stored);
  const auto pearl = Calls(View(2, 0, 0, 1));
  EXPECT_TRUE(Has(pearl, "Ellipse(-7,-7,7,7)")) << "Si15 and Sa15 of 0 at the map's corner";
  // The circles have a radius of 7: this box has its centre at (250,30), so an Sg45 of 3 stands at
  // 30.
  EXPECT_TRUE(Has(pearl, "Ellipse(243,23,257,37)")) << "Sg45 3 on the bar at 30";
  EXPECT_FALSE(Has(Calls(View(1, 0, 0, 1)), "Ellipse(")) << "the metallic panel needs Sg15";
  EXPECT_FALSE(Has(Calls(View(2, 0, 0, 0)), "Ellipse(")) << "no circles without the toggle";
}

TEST_F(PrimaryPanelsTest, FlopLevelGraphsRunOverThePositiveConcentrations) {
  auto& main = core::PrimaryRecordBuffers.ff.Main;
  platform::bytes::ByteWriter out(main);
  // The largest concentration, 4, takes the full width of 240, so 1, 2 and 4 stand at x = 60, 120
  // and 240. The zeros before and after check that the curve skips unused levels.
  const double c[7] = {0, 1, 2, 4, 0, 0, 0};
  for (std::uint32_t p = 0; p < 7; ++p) {
    out.F64(39752 + 8 * p, c[p]);
    // All ten stored geometries are filled, not just the three measured ones, so that graphs
    // beyond the geometry count have data to draw. One level takes 10 x 31 x 8 = 2480 bytes.
    for (std::uint32_t g = 0; g < 10; ++g)
      for (std::uint32_t l = 0; l < 31; ++l) out.F64(72 + 2480 * p + (g * 31 + l) * 8, 0.5);
  }
  PutImage(core::PrimaryRecordBuffers.ff.Img[0], 0, 7, 1, 40);  // C02's bands over white, image angle 0
  const auto normal = Calls(View(3, 0));
  EXPECT_TRUE(Has(normal, "TextOut(0,230,\"SCALE:50.0  15 deg.\")"));
  EXPECT_TRUE(HasSegment(normal, "MoveTo(60,200)", "LineTo(120,200)"));
  EXPECT_TRUE(HasSegment(normal, "MoveTo(120,200)", "LineTo(240,200)")) << "C04 at the right edge, 50 % at the top";
  // The spectra are all 0.5, so every wavelength draws the same segment and the count gives the
  // number of curves: 5 graphs x 31 bands = 155.
  std::size_t c02_to_c03 = 0;
  for (std::size_t i = 0; i + 1 < normal.size(); ++i)
    c02_to_c03 += normal[i].starts_with("MoveTo(60,200)") && normal[i + 1].starts_with("LineTo(120,200)");
  EXPECT_EQ(c02_to_c03, 5u * 31u) << "all five graphs, also the two beyond the three measured geometries";
  EXPECT_FALSE(Has(normal, "MoveTo(240,200)")) << "nothing runs on to C05";
  EXPECT_TRUE(HasSegment(normal, "MoveTo(0,0)", "LineTo(135,200)")) << "a band value of 40 reaches the top";
  EXPECT_TRUE(Has(normal, "TextOut(0,230,\"Image Parameter & Gloss.\")"));
  const auto texture = Calls(View(3, 0, 0, 1));
  EXPECT_FALSE(HasSegment(texture, "MoveTo(0,0)", "LineTo(135,200)")) << "the texture view does not show the bands";
  EXPECT_TRUE(Has(texture, "SelectPen(PS_SOLID,2,")) << "its outline";
}

}  // namespace
}  // namespace gui::primarydata
