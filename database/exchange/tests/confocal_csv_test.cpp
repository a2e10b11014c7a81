/*
 * Checks the confocal CSV export by painting the global scanner map with simple patterns,
 * exporting it and comparing the file's lines with values worked out by hand. Fill sets the image,
 * Export writes and splits the file, and Row builds the expected map line. The value formulas are
 * also tested directly, without a file.
 */
#include "database/exchange/confocal_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/confocal_maps.h"
#include "database/exchange/tests/csv_exchange_fixture.h"
#include "platform/text/text.h"

namespace database {
namespace {

using testing::CsvExchangeTest;

class ConfocalCsvTest : public CsvExchangeTest {
 protected:
  void SetUp() override {
    CsvExchangeTest::SetUp();
    // The maps are global, so they are cleared to keep one test's image out of the next.
    std::memset(core::ConfocalScannerMap, 0, sizeof core::ConfocalScannerMap);
    std::memset(core::ConfocalLabMap, 0, sizeof core::ConfocalLabMap);
    // The trailing backslash is needed because Export appends the bare file name.
    folder_ = core::DataFolder + "\\Confocal\\";
    std::filesystem::create_directories(Host(folder_));
  }
  static void Fill(const std::function<std::array<int, 3>(int x, int y)>& rgb) {
    for (int x = 0; x < core::kConfocalWidth; ++x)
      for (int y = 0; y < core::kConfocalHeight; ++y) {
        const std::array<int, 3> c = rgb(x, y);
        for (int i = 0; i < 3; ++i) core::ConfocalScannerMap[x][y][i] = static_cast<std::int16_t>(c[i]);
      }
  }
  std::vector<std::string> Export(int kind, const char* file) {
    EXPECT_TRUE(ExportConfocalCsv(kind, folder_));
    return CrLfLines(TextOf(folder_ + file));
  }
  // A map row as the file holds it: quoted values, x = 0..1023.
  static std::string Row(const std::function<long(int x)>& value) {
    std::string row;
    for (int x = 0; x < core::kConfocalWidth; ++x) row += (x ? ",\"" : "\"") + std::to_string(value(x)) + "\"";
    return row;
  }
  // The files are in code page 932 and the expected texts in UTF-8. Bytes that cannot be converted
  // give "?", which fails the comparison.
  static std::string Utf8(const std::string& cp932) { return platform::text::Cp932ToUtf8(cp932).value_or("?"); }
  std::string folder_;
};

TEST_F(ConfocalCsvTest, UniformImageGivesTheHeaderOnly) {
  Fill([](int, int) { return std::array<int, 3>{128, 128, 128}; });
  // The comma operator runs the export first and then reads the file whole, so line ends are
  // compared too.
  const std::string laser = TextOf((Export(kConfocalLaser, "laser.csv"), folder_ + "laser.csv"));
  EXPECT_EQ(Utf8(laser), TestData("confocal_header_laser.txt"));
  const std::vector<std::string> height = Export(kConfocalHeight, "height.csv");
  ASSERT_EQ(height.size(), 48u);
  EXPECT_EQ(Utf8(height[0]), "\"高さ\"");
  EXPECT_EQ(Utf8(height[45]), "\"幅\",\"高さ\",\"間引き量\"");
}

TEST_F(ConfocalCsvTest, HalfBlackHalfWhiteMaps) {
  Fill([](int x, int) { return x < 512 ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{255, 255, 255}; });
  const std::vector<std::string> laser = Export(kConfocalLaser, "laser.csv");
  // 48 header lines, a title, 768 map rows and the empty piece after the last CR LF. Map row y is
  // therefore at index 49 + y.
  ASSERT_EQ(laser.size(), 48u + 1 + 768 + 1);
  EXPECT_EQ(Utf8(laser[48]), "\"レーザ光量:0～16383\"");
  // White has lightness 100 and the mean is 50, so 100 / 50 * 4096 = 8192.
  const std::string laser_row = Row([](int x) { return x < 512 ? 0 : 8192; });  // the mean is half the white
  EXPECT_EQ(laser[49], laser_row);
  EXPECT_EQ(laser[48 + 768], laser_row);
  EXPECT_EQ(laser.back(), "");
  // The lightness map was refilled from the scanner image.
  EXPECT_EQ(core::ConfocalLabMap[0][0][0], 0.0f);
  // SetUp zeroed this map, so the white pixel is what proves the refill; the black one would read
  // 0 anyway.
  EXPECT_NEAR(core::ConfocalLabMap[1023][767][0], 100.0f, 0.1f);

  const std::vector<std::string> height = Export(kConfocalHeight, "height.csv");
  ASSERT_EQ(height.size(), 48u + 1 + 768 + 1);
  EXPECT_EQ(Utf8(height[48]), "\"高さ:0～16777215\"");
  EXPECT_EQ(height[100], Row([](int x) { return x < 512 ? 0 : 16777215; }));
}

TEST_F(ConfocalCsvTest, LaserValuesAreCappedAt16383) {
  // With a quarter of the image white the mean is 25, and 100 / 25 * 4096 = 16384 is just one
  // above the cap.
  Fill([](int x, int) { return x < 256 ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{0, 0, 0}; });
  const std::vector<std::string> laser = Export(kConfocalLaser, "laser.csv");
  ASSERT_GT(laser.size(), 49u);
  EXPECT_EQ(laser[49], Row([](int x) { return x < 256 ? 16383 : 0; }));
}

TEST_F(ConfocalCsvTest, ColourFileHasThreeChannelSections) {
  Fill([](int x, int y) { return std::array<int, 3>{x % 256, y % 256, 7}; });
  const std::vector<std::string> lines = Export(kConfocalColour, "color.csv");
  // Three sections of a title and 768 rows, with two blank lines between them, so sections start
  // 770 lines apart. No CR LF follows the last row.
  ASSERT_EQ(lines.size(), 48u + 3 * 769 + 2);
  EXPECT_EQ(Utf8(lines[0]), "\"カラー\"");
  EXPECT_EQ(lines[48], "\"\x83J\x83\x89\x81[(R):0\x81`255\"");  // code page 932 bytes
  EXPECT_EQ(lines[49 + 3], Row([](int x) { return x % 256; }));
  EXPECT_EQ(lines[48 + 769], "");
  EXPECT_EQ(Utf8(lines[48 + 770]), "\"カラー(G):0～255\"");
  // Row y = 300 of the green section, where every value is 300 - 256 = 44.
  EXPECT_EQ(lines[48 + 770 + 1 + 300], Row([](int) { return 300 % 256; }));
  EXPECT_EQ(Utf8(lines[48 + 2 * 770]), "\"カラー(B):0～255\"");
  EXPECT_EQ(lines.back(), Row([](int) { return 7; }));
}

TEST_F(ConfocalCsvTest, MapValueFormulas) {
  const struct {
    float lightness, mean;
    std::int32_t value;
  } laser[] = {{40, 40, 4096}, {39.99f, 40, 4095}, {80, 40, 8192}, {200, 40, 16383}, {0, 40, 0}, {10, 40, 1024}};
  for (const auto& c : laser) EXPECT_EQ(ConfocalLaserValue(c.lightness, c.mean), c.value) << c.lightness;
  EXPECT_EQ(ConfocalHeightValue(20, 20, 90), 0);
  EXPECT_EQ(ConfocalHeightValue(90, 20, 90), 16777215);
  // Halfway between the lowest and highest lightness is 8388607.5, which rounds up.
  EXPECT_EQ(ConfocalHeightValue(55, 20, 90), 8388608);
}

TEST_F(ConfocalCsvTest, FolderAndFailures) {
  Fill([](int, int) { return std::array<int, 3>{1, 2, 3}; });
  // An empty folder means the data folder itself.
  ASSERT_TRUE(ExportConfocalCsv(kConfocalHeight, ""));
  EXPECT_TRUE(platform::fs::FileExists(core::DataFolder + "\\height.csv"));
  // An unknown kind fails silently, while the missing folder below also brings up a message.
  EXPECT_FALSE(ExportConfocalCsv(3, folder_));
  EXPECT_FALSE(platform::fs::FileExists(folder_ + "color.csv"));
  EXPECT_TRUE(prompter_->Texts().empty());
  EXPECT_FALSE(ExportConfocalCsv(kConfocalColour, core::DataFolder + "\\Nowhere\\"));
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can't Open Result !!"});
}

}  // namespace
}  // namespace database
