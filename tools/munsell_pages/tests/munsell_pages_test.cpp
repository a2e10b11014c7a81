#include "tools/munsell_pages/munsell_pages.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/colour/munsell_notation.h"
#include "core/colour/munsell_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace tools {
namespace {

// The published table (fetched by the test set-up) built into pages, written into a
// private drive root and loaded by the colour science as the program would.
class MunsellPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto read = ReadRenotationData(MUNSELL_REAL_DAT, &error);
    ASSERT_TRUE(read.has_value()) << error;
    samples_ = new std::vector<RenotationSample>(std::move(*read));
    c_pages_ = new MunsellPageSet(BuildIlluminantCPages(*samples_));
    d65_pages_ = new MunsellPageSet(AdaptPagesToD65(*c_pages_));
  }
  static void TearDownTestSuite() {
    delete samples_;
    delete c_pages_;
    delete d65_pages_;
  }

  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orbanth_munsell_pages_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    std::memset(core::MunsellTables, 0, sizeof core::MunsellTables);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

  void WriteAndLoad() {
    ASSERT_TRUE(WriteMunsellPages(core::kMunsellFolder, *c_pages_, *d65_pages_));
    core::LoadMunsellTables();
    // Only the PCCS colours, which the pages do not include, are missing.
    ASSERT_EQ(prompter_->Texts(), std::vector<std::string>{"ファイルが開けません"});
  }

  // Whether the C pages hold the quadrilateral corner that a sample is: its page row, or
  // for a hue 10k the row of the page before, where it is the last column.
  static bool InPages(const RenotationSample& s) {
    const int row = s.C <= 4 ? s.C : (s.C + 4) / 2;
    const int column_page = static_cast<int>(std::fmod(s.H, 100.0) / 10.0);
    const bool on_seam = std::fmod(s.H, 10.0) == 0.0;
    const int page = on_seam ? (column_page + 9) % 10 : column_page;
    return static_cast<int>(c_pages_->rows[page][s.V].size()) > row;
  }

  static double HueDistance(double a, double b) { return std::fabs(std::remainder(a - b, 100.0)); }

  // The luminance factor of a Munsell value by the quintic the conversions invert.
  static double YOfValue(double V) {
    return 1.1913 * V - 0.22532 * V * V + 0.23351 * V * V * V - 0.020483 * V * V * V * V +
           0.00081936 * V * V * V * V * V;
  }

  static std::vector<RenotationSample>* samples_;
  static MunsellPageSet* c_pages_;
  static MunsellPageSet* d65_pages_;
  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

std::vector<RenotationSample>* MunsellPagesTest::samples_ = nullptr;
MunsellPageSet* MunsellPagesTest::c_pages_ = nullptr;
MunsellPageSet* MunsellPagesTest::d65_pages_ = nullptr;

TEST_F(MunsellPagesTest, ReadsThePublishedTable) {
  ASSERT_EQ(samples_->size(), 2729u);
  const RenotationSample& first = samples_->front();  // "10RP 1 2 0.3629 0.2710 1.210"
  EXPECT_EQ(first.H, 100.0);
  EXPECT_EQ(first.V, 1);
  EXPECT_EQ(first.C, 2);
  EXPECT_EQ(first.x, 0.3629);
  EXPECT_EQ(first.y, 0.2710);
  EXPECT_EQ(first.Y, 1.210);

  const std::filesystem::path bad = root_ / "bad.dat";
  std::ofstream(bad) << "    h   V  C    x      y      Y\n  5Q  1  2 0.3 0.3 1.2\n";
  std::string error;
  EXPECT_FALSE(ReadRenotationData(bad.string(), &error).has_value());
  EXPECT_NE(error.find("line 2"), std::string::npos);
}

TEST_F(MunsellPagesTest, PagesStartAtTheNeutralAndKeepEveryColumnFilled) {
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = 1; v <= 9; ++v) {
      SCOPED_TRACE(::testing::Message() << "page " << k << " value " << v);
      const auto& rows = c_pages_->rows[k][v];
      ASSERT_GE(rows.size(), 3u);  // every hue reaches chroma 2 at values 1..9
      for (const PagePoint& p : rows[0]) {
        EXPECT_EQ(p.x, kIlluminantCx);
        EXPECT_EQ(p.y, kIlluminantCy);
      }
      for (const PagePoint& p : d65_pages_->rows[k][v][0]) {
        EXPECT_EQ(p.x, core::kMunsellD65WhiteX);
        EXPECT_EQ(p.y, core::kMunsellD65WhiteY);
      }
      for (const PageRow& row : rows)
        for (const PagePoint& p : row) EXPECT_GT(p.x, 0.0);
    }
    EXPECT_TRUE(c_pages_->rows[k][0].empty());
    EXPECT_TRUE(c_pages_->rows[k][10].empty());
  }
}

TEST_F(MunsellPagesTest, FilesHaveTheLayoutTheLoaderReads) {
  const std::string c = PageTextC(*c_pages_, 1);
  const std::string d65 = PageTextD65(*d65_pages_, 1);
  std::istringstream lines(c);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("1,0,0.310060,0.316160,", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 11);
  std::istringstream d65_lines(d65);
  ASSERT_TRUE(std::getline(d65_lines, line));
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 16);
  EXPECT_EQ(line.rfind("1,0,1.179750,0.312700,0.329000,", 0), 0u) << line;
  EXPECT_EQ(c.back(), '\n');
  EXPECT_EQ(c.find("\n\n"), std::string::npos);
}

TEST_F(MunsellPagesTest, BradfordAgreesWithLittleCms) {
  const cmsCIEXYZ source{kIlluminantCx / kIlluminantCy, 1.0, (1 - kIlluminantCx - kIlluminantCy) / kIlluminantCy};
  const cmsCIEXYZ target{core::kMunsellD65WhiteX / core::kMunsellD65WhiteY, 1.0,
                         (1 - core::kMunsellD65WhiteX - core::kMunsellD65WhiteY) / core::kMunsellD65WhiteY};
  for (const core::ColourTriple& xyz :
       {core::ColourTriple{0.2, 0.1, 0.05}, core::ColourTriple{0.1, 0.3, 0.4}, core::ColourTriple{0.5, 0.5, 0.6}}) {
    cmsCIEXYZ in{xyz[0], xyz[1], xyz[2]}, out{};
    ASSERT_TRUE(cmsAdaptToIlluminant(&out, &source, &target, &in));
    const core::ColourTriple ours = BradfordCToD65(xyz);
    EXPECT_NEAR(ours[0], out.X, 1e-4);
    EXPECT_NEAR(ours[1], out.Y, 1e-4);
    EXPECT_NEAR(ours[2], out.Z, 1e-4);
  }
  const core::ColourTriple white = BradfordCToD65({source.X, source.Y, source.Z});
  EXPECT_NEAR(white[0], target.X, 1e-12);
  EXPECT_NEAR(white[2], target.Z, 1e-12);
}

TEST_F(MunsellPagesTest, ForwardUnderCRecoversThePublishedSamples) {
  WriteAndLoad();
  int checked = 0;
  for (const RenotationSample& s : *samples_) {
    if (!InPages(s)) continue;
    SCOPED_TRACE(::testing::Message() << s.H << " " << s.V << "/" << s.C);
    // Just inside the values the pages hold (1..9), whose neighbour levels are needed.
    const double V = s.V < 9 ? s.V + 1e-5 : s.V - 1e-5;
    core::ColourTriple yxy{YOfValue(V), s.x, s.y}, hvc{};
    ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantC, 0, 0), 0);
    EXPECT_LT(HueDistance(hvc[0], s.H), 2e-3);
    EXPECT_NEAR(hvc[1], V, 1e-5);
    EXPECT_NEAR(hvc[2], s.C, 2e-3);
    ++checked;
  }
  EXPECT_GT(checked, 2200);
}

// Whether any quadrilateral of the loaded D65 pages at value `level` holds (x, y), the
// first row fanned out from the white point as the conversion does.
bool CoveredByD65Level(int level, double x, double y) {
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    const auto& rows = core::MunsellTables[core::kMunsellD65PageBase + k][level];
    for (int t = 0; t + 1 < core::kMunsellChromaRows && rows[t + 1][2] != 0.0; ++t) {
      for (int c = 0; c < 4; ++c) {
        double X[4] = {rows[t][3 + 3 * c], rows[t][6 + 3 * c], rows[t + 1][6 + 3 * c], rows[t + 1][3 + 3 * c]};
        double Y[4] = {rows[t][4 + 3 * c], rows[t][7 + 3 * c], rows[t + 1][7 + 3 * c], rows[t + 1][4 + 3 * c]};
        if (t == 0) {
          for (auto [corner, towards] : {std::pair{0, 3}, std::pair{1, 2}}) {
            const double a = std::atan2(Y[towards] - core::kMunsellD65WhiteY, X[towards] - core::kMunsellD65WhiteX);
            X[corner] = core::kMunsellD65WhiteX + 1e-5 * std::cos(a);
            Y[corner] = core::kMunsellD65WhiteY + 1e-5 * std::sin(a);
          }
        }
        double hue = -1, chroma = -1;
        core::LocateInQuad(x, y, X, Y, 0, 0, hue, chroma);
        if (hue != -1) return true;
      }
    }
  }
  return false;
}

TEST_F(MunsellPagesTest, ForwardUnderD65RecoversThePagePoints) {
  WriteAndLoad();
  // Every point of the D65 pages as the loader read it: hue column c of page k at value v
  // and chroma row r. The value comes from the luminance factors at two neighbouring
  // values (v and v + 1, or v - 1 and v where the value estimate falls below v), so a
  // colour that the neighbour's pages do not reach has no value (-1). Values 1 and 9 have
  // only one neighbour.
  int recovered = 0, unreached = 0;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = 2; v <= 8; ++v) {
      for (std::size_t r = 1; r < d65_pages_->rows[k][v].size(); ++r) {
        for (int c = 1; c < 5; ++c) {
          const double* row = core::MunsellTables[core::kMunsellD65PageBase + k][v][r];
          const double H = 10.0 * k + 2.5 * c, C = r <= 4 ? r : 2.0 * r - 4.0;
          SCOPED_TRACE(::testing::Message() << H << " " << v << "/" << C);
          core::ColourTriple yxy{row[2 + 3 * c], row[3 + 3 * c], row[4 + 3 * c]}, hvc{};
          if (core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantD65, 0, 0) == -1) {
            EXPECT_FALSE(CoveredByD65Level(v - 1, yxy[1], yxy[2]) && CoveredByD65Level(v + 1, yxy[1], yxy[2]));
            ++unreached;
            continue;
          }
          EXPECT_LT(HueDistance(hvc[0], H), 2e-3);
          EXPECT_NEAR(hvc[1], v, 1e-9);
          EXPECT_NEAR(hvc[2], C, 2e-3);
          ++recovered;
        }
      }
    }
  }
  EXPECT_GT(recovered, 1500);
  EXPECT_LT(unreached, recovered / 4);
}

TEST_F(MunsellPagesTest, StrongRedConvertsBothWays) {
  WriteAndLoad();
  // 5R 4/14 of the table, and back to its chromaticity: the reverse takes the mean of the
  // hue columns 5R and 7.5R, so it lands between their published points.
  core::ColourTriple hvc{5, 4, 14}, yxy{};
  ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantC, 0, 1), 0);
  EXPECT_NEAR(yxy[0], 12.0, 5e-3);
  EXPECT_NEAR(yxy[1], (0.5734 + 0.5959) / 2, 1e-9);  // 5R 4/14 and 7.5R 4/14
  EXPECT_NEAR(yxy[2], (0.3057 + 0.3269) / 2, 1e-9);
  char text[core::kNotationTextSize];
  ASSERT_EQ(core::MunsellNotationText(hvc, text, core::kHueTextFormat), 0);
  EXPECT_STREQ(text, "5.00R");
}

TEST_F(MunsellPagesTest, NearNeutralsAndTheSeamUnderC) {
  WriteAndLoad();
  // Half way from the neutral to 5YR 6/2 is 5YR 6/1.
  core::ColourTriple yxy{30.05 * 0.975, (kIlluminantCx + 0.3474) / 2, (kIlluminantCy + 0.3373) / 2}, hvc{};
  ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(hvc[0], 15.0, 0.01);
  EXPECT_NEAR(hvc[2], 1.0, 0.01);
  // 10RP is hue 100 to the notation and 0 to the pages.
  core::ColourTriple at100{100, 5, 4}, at0{0, 5, 4}, yxy100{}, yxy0{};
  ASSERT_EQ(core::YxyToMunsell(yxy100, at100, core::kMunsellIlluminantC, 0, 1), 0);
  ASSERT_EQ(core::YxyToMunsell(yxy0, at0, core::kMunsellIlluminantC, 0, 1), 0);
  EXPECT_EQ(yxy100, yxy0);
}

}  // namespace
}  // namespace tools
