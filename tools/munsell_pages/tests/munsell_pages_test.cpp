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
#include <tuple>
#include <utility>

#include "core/colour/colour_matching_tables.h"
#include "core/colour/munsell_notation.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/tristimulus.h"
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

  // The page row of a published colour; a hue 10k is also the last column of page k - 1.
  static int PageOf(const RenotationSample& s) { return static_cast<int>(std::fmod(s.H, 100.0) / 10.0); }
  static int ColumnOf(const RenotationSample& s) { return static_cast<int>(std::lround(std::fmod(s.H, 10.0) / 2.5)); }
  static int RowOf(const RenotationSample& s) { return s.C <= 4 ? s.C : (s.C + 4) / 2; }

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

TEST_F(MunsellPagesTest, PagesHoldEveryPublishedColourInCompleteRows) {
  for (const RenotationSample& s : *samples_) {
    SCOPED_TRACE(::testing::Message() << s.H << " " << s.V << "/" << s.C);
    const int page = PageOf(s), column = ColumnOf(s), row = RowOf(s);
    // Column 0 of a page is column 4 of the page before.
    for (auto [k, c] : {std::pair{page, column}, std::pair{(page + 9) % 10, column + 4}}) {
      if (c > 4) continue;
      ASSERT_LT(row, static_cast<int>(c_pages_->rows[k][s.V].size()));
      const PagePoint& p = c_pages_->rows[k][s.V][row][c];
      EXPECT_EQ(p.x, s.x);
      EXPECT_EQ(p.y, s.y);
      EXPECT_FALSE(p.continued);
    }
  }
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = kBlackValue; v <= kWhiteValue; ++v) {
      SCOPED_TRACE(::testing::Message() << "page " << k << " value " << v);
      const auto& rows = c_pages_->rows[k][v];
      const auto& d65 = d65_pages_->rows[k][v];
      ASSERT_GE(rows.size(), 4u);
      ASSERT_EQ(d65.size(), rows.size());
      for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(rows[0][c].x, kIlluminantCx);
        EXPECT_EQ(rows[0][c].y, kIlluminantCy);
        EXPECT_EQ(d65[0][c].x, core::kMunsellD65WhiteX);
        EXPECT_EQ(d65[0][c].y, core::kMunsellD65WhiteY);
        // One row past the longest published column, in every column.
        EXPECT_TRUE(rows.back()[c].continued);
      }
      // A 0 in the x of column 0 would end the page when it is read back.
      for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_GE(std::fabs(rows[r][0].x), 1e-6) << r;
        EXPECT_GE(std::fabs(d65[r][0].x), 1e-6) << r;
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(std::isfinite(d65[r][c].Y) && d65[r][c].Y >= 0.0) << r;
      }
    }
    // The black and the white repeat the chromaticities next to them with their own
    // luminance factor.
    for (auto [v, from, Y] : {std::tuple{kBlackValue, 1, 0.0}, std::tuple{kWhiteValue, 9, 100.0}}) {
      ASSERT_EQ(c_pages_->rows[k][v].size(), c_pages_->rows[k][from].size());
      for (std::size_t r = 0; r < c_pages_->rows[k][v].size(); ++r) {
        for (int c = 0; c < 5; ++c) {
          EXPECT_EQ(c_pages_->rows[k][v][r][c].x, c_pages_->rows[k][from][r][c].x);
          EXPECT_EQ(c_pages_->rows[k][v][r][c].y, c_pages_->rows[k][from][r][c].y);
        }
      }
      EXPECT_NEAR(d65_pages_->rows[k][v][0][0].Y, Y, 1e-9);
    }
    EXPECT_TRUE(c_pages_->rows[k][kWhiteValue + 1].empty());
  }
}

// A continued column must not run into its neighbours: the conversions take the last
// quadrilateral that holds a colour, so overlapping ones would give a colour two answers.
TEST_F(MunsellPagesTest, ContinuedColumnsKeepTheQuadrilateralsApart) {
  auto cross = [](const PagePoint& o, const PagePoint& a, const PagePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  auto segments_cross = [&](const PagePoint& a, const PagePoint& b, const PagePoint& c, const PagePoint& d) {
    return cross(c, d, a) * cross(c, d, b) < 0.0 && cross(a, b, c) * cross(a, b, d) < 0.0;
  };
  for (const MunsellPageSet* pages : {c_pages_, d65_pages_}) {
    for (int v = kBlackValue; v <= kWhiteValue; ++v) {
      SCOPED_TRACE(::testing::Message() << (pages == c_pages_ ? "C" : "D65") << " value " << v);
      // Hue code 4k + c as far as the longer of its two pages runs.
      std::vector<PagePoint> columns[40];
      for (int k = 0; k < core::kMunsellFamilies; ++k) {
        const auto& rows = pages->rows[k][v];
        for (int c = 0; c < 5; ++c) {
          std::vector<PagePoint>& column = columns[(4 * k + c) % 40];
          for (std::size_t r = column.size(); r < rows.size(); ++r) column.push_back(rows[r][c]);
        }
        // Every quadrilateral beyond the first row convex and clockwise, as the inside test needs.
        for (std::size_t t = 1; t + 1 < rows.size(); ++t) {
          for (int c = 0; c < 4; ++c) {
            const PagePoint q[4] = {rows[t][c], rows[t][c + 1], rows[t + 1][c + 1], rows[t + 1][c]};
            for (int i = 0; i < 4; ++i)
              ASSERT_LT(cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]), 0.0) << "page " << k << " row " << t << " " << c;
          }
        }
      }
      int crossings = 0;
      for (int a = 0; a < 40; ++a)
        for (int b = a + 1; b < 40; ++b)
          for (std::size_t i = 0; i + 1 < columns[a].size(); ++i)
            for (std::size_t j = 0; j + 1 < columns[b].size(); ++j)
              if (segments_cross(columns[a][i], columns[a][i + 1], columns[b][j], columns[b][j + 1])) ++crossings;
      EXPECT_EQ(crossings, 0);
    }
  }
}

TEST_F(MunsellPagesTest, FilesHaveTheLayoutTheLoaderReads) {
  const std::string c = PageTextC(*c_pages_, 1);
  const std::string d65 = PageTextD65(*d65_pages_, 1);
  std::istringstream lines(c);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("0,0,0.310060,0.316160,", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 11);
  std::istringstream d65_lines(d65);
  ASSERT_TRUE(std::getline(d65_lines, line));
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 16);
  EXPECT_EQ(line.rfind("0,0,0.000000,0.312700,0.329000,", 0), 0u) << line;
  EXPECT_NE(d65.find("\n1,0,1.179750,0.312700,0.329000,"), std::string::npos);
  EXPECT_NE(d65.find("\n10,0,100.000000,0.312700,0.329000,"), std::string::npos);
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

// Every published colour, with its luminance factor on the system's scale, converts to
// its own notation. The four-digit luminance factors of the table put its value up to
// 6e-4 off the whole value, to either side, so the pages of both neighbouring values must
// hold it too; their hue and chroma enter with that weight.
TEST_F(MunsellPagesTest, EveryPublishedColourConvertsBackUnderC) {
  WriteAndLoad();
  for (const RenotationSample& s : *samples_) {
    SCOPED_TRACE(::testing::Message() << s.H << " " << s.V << "/" << s.C);
    core::ColourTriple yxy{s.Y * kMagnesiumOxideToPerfectDiffuser, s.x, s.y}, hvc{};
    ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantC, 0, 0), 0);
    EXPECT_LT(HueDistance(hvc[0], s.H), 5e-3);
    EXPECT_NEAR(hvc[1], s.V, 1e-3);
    EXPECT_NEAR(hvc[2], s.C, 5e-3);
  }
}

TEST_F(MunsellPagesTest, SaturatedVeryDarkAndVeryLightColoursConvertUnderC) {
  WriteAndLoad();
  // 2.5YR 2/6, beyond the chroma that every hue of the YR page reaches at value 2.
  core::ColourTriple yxy{3.048, 0.5280, 0.3581}, hvc{};
  ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(hvc[0], 12.5, 0.01);
  EXPECT_NEAR(hvc[1], 2.0, 1e-3);
  EXPECT_NEAR(hvc[2], 6.0, 0.01);

  // Lighter than value 9 and darker than value 1, a chromaticity keeps the hue and chroma
  // that it has at value 9 or 1: 5Y 9/4 and 5R 1/4 of the table.
  struct Case {
    double Y, x, y, V, H, C;
  } cases[] = {{77.0, 0.3621, 0.3799, 9.0, 25.0, 4.0},
               {95.0, 0.3621, 0.3799, 9.8, 25.0, 4.0},
               {0.6, 0.4420, 0.2728, 0.5, 5.0, 4.0},
               {0.05, 0.4420, 0.2728, 0.04, 5.0, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Y);
    core::ColourTriple at{c.Y, c.x, c.y}, hvc_at{};
    ASSERT_EQ(core::YxyToMunsell(at, hvc_at, core::kMunsellIlluminantC, 0, 0), 0);
    EXPECT_NEAR(hvc_at[0], c.H, 1e-3);
    EXPECT_NEAR(hvc_at[1], c.V, 0.03);
    EXPECT_NEAR(hvc_at[2], c.C, 1e-3);
  }
  core::ColourTriple light{77.0, 0.32, 0.33}, light_hvc{};
  ASSERT_EQ(core::YxyToMunsell(light, light_hvc, core::kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(light_hvc[1], 9.0, 0.03);
  // Yellow, at about the share of the way from the neutral to 5Y 9/2 (0.3378, 0.3504).
  EXPECT_GT(light_hvc[0], 20.0);
  EXPECT_LE(light_hvc[0], 30.0);
  EXPECT_NEAR(light_hvc[2],
              2.0 * std::hypot(0.32 - kIlluminantCx, 0.33 - kIlluminantCy) /
                  std::hypot(0.3378 - kIlluminantCx, 0.3504 - kIlluminantCy),
              0.05);
  // A grey lighter than value 9 is a neutral.
  core::ColourTriple grey{90.0, kIlluminantCx, kIlluminantCy}, grey_hvc{};
  ASSERT_EQ(core::YxyToMunsell(grey, grey_hvc, core::kMunsellIlluminantC, 0, 0), 0);
  EXPECT_EQ(grey_hvc[0], 0.0);
  EXPECT_EQ(grey_hvc[2], 0.0);
  EXPECT_NEAR(grey_hvc[1], 9.6, 0.05);

  // And back: between value 9 and the white, and between the black and value 1.
  for (auto [V, from] : {std::pair{9.5, 9.0}, std::pair{0.5, 1.0}}) {
    core::ColourTriple notation{5, V, 4}, published{5, from, 4}, a{}, b{};
    ASSERT_EQ(core::YxyToMunsell(a, notation, core::kMunsellIlluminantC, 0, 1), 0);
    ASSERT_EQ(core::YxyToMunsell(b, published, core::kMunsellIlluminantC, 0, 1), 0);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
  }
}

TEST_F(MunsellPagesTest, ColoursOutsideThePagesAreReported) {
  WriteAndLoad();
  // Spectral green at 520 nm is far beyond the pages of values 9 and 10.
  for (int illuminant : {core::kMunsellIlluminantC, core::kMunsellIlluminantD65}) {
    SCOPED_TRACE(illuminant);
    core::ColourTriple yxy{YOfValue(9.5), 0.0743, 0.8338}, hvc{7, 7, 7};
    EXPECT_EQ(core::YxyToMunsell(yxy, hvc, illuminant, 0, 0), -1);
    EXPECT_EQ(hvc, (core::ColourTriple{7, 7, 7}));
    core::ColourTriple xyz{}, back{7, 7, 7};
    core::XYZToYxy(xyz, yxy, 1);
    EXPECT_EQ(core::ConvertXYZMunsell(xyz, back, illuminant, 0, 0), -1);
    EXPECT_EQ(back, (core::ColourTriple{7, 7, 7}));
  }
  // Above the ideal white there is no value row to interpolate towards.
  core::ColourTriple fluorescent{101.0, 0.32, 0.33}, hvc{7, 7, 7};
  EXPECT_EQ(core::YxyToMunsell(fluorescent, hvc, core::kMunsellIlluminantC, 0, 0), -1);
  EXPECT_EQ(core::YxyToMunsell(fluorescent, hvc, core::kMunsellIlluminantD65, 0, 0), -1);
  EXPECT_EQ(hvc, (core::ColourTriple{7, 7, 7}));
}

// Continued columns stay near the spectrum locus (within the widening the renotation's own
// colours at the locus need), so that no quadrilateral takes in chromaticities far outside
// it: the black, whose XYZ gives the chromaticity (0, 0), has no hue under either illuminant.
TEST_F(MunsellPagesTest, PagesStayNearTheSpectrumLocusAndTheBlackHasNoHue) {
  std::vector<std::pair<double, double>> locus;  // 400..700 nm, closed by the line of purples
  for (int row = 4; row <= 64; ++row) {
    const double* xyz = core::ColourMatchingTables[0][row];
    const double sum = xyz[0] + xyz[1] + xyz[2];
    locus.emplace_back(xyz[0] / sum, xyz[1] / sum);
  }
  auto inside_locus = [&](double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < locus.size(); ++i) {
      const auto [x0, y0] = locus[i];
      const auto [x1, y1] = locus[(i + 1) % locus.size()];
      const double side = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
      if (y0 <= y && y1 > y && side > 0) ++winding;
      if (y0 > y && y1 <= y && side < 0) --winding;
    }
    return winding != 0;
  };
  constexpr double kWidening = 1.06;
  int continued = 0;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = kBlackValue; v <= kWhiteValue; ++v) {
      for (std::size_t r = 0; r < c_pages_->rows[k][v].size(); ++r) {
        for (int c = 0; c < 5; ++c) {
          const PagePoint& p = c_pages_->rows[k][v][r][c];
          continued += p.continued;
          EXPECT_TRUE(inside_locus(kIlluminantCx + (p.x - kIlluminantCx) / kWidening,
                                   kIlluminantCy + (p.y - kIlluminantCy) / kWidening))
              << "page " << k << " value " << v << " row " << r << " column " << c << ": " << p.x << " " << p.y;
        }
      }
    }
  }
  EXPECT_GT(continued, 0);

  WriteAndLoad();
  for (int illuminant : {core::kMunsellIlluminantC, core::kMunsellIlluminantD65}) {
    SCOPED_TRACE(illuminant);
    core::ColourTriple black{0, 0, 0}, hvc{7, 7, 7};
    EXPECT_EQ(core::ConvertXYZMunsell(black, hvc, illuminant, 0, 0), -1);
    EXPECT_EQ(hvc, (core::ColourTriple{7, 7, 7}));
  }
}

// The perfect white, the XYZ of each illuminant's own weighting table, is N 10: the top of
// the value scale, though the value estimates of both illuminants reach it from above.
TEST_F(MunsellPagesTest, ThePerfectWhiteIsValueTen) {
  WriteAndLoad();
  struct Case {
    int illuminant;
    core::ColourTriple white;
  } cases[] = {{core::kMunsellIlluminantC, core::WeightingWhitePoints[core::kIlluminantC]},
               {core::kMunsellIlluminantD65, core::WeightingWhitePoints[core::kIlluminantD65]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.illuminant);
    core::ColourTriple xyz = c.white, hvc{7, 7, 7};
    ASSERT_EQ(core::ConvertXYZMunsell(xyz, hvc, c.illuminant, 0, 0), 0);
    EXPECT_NEAR(hvc[1], 10.0, 1e-5);
    EXPECT_LE(hvc[1], 10.0);
    EXPECT_NEAR(hvc[2], 0.0, 0.01);
    // Just below the white the value rows 9 and 10 served already; just above it there is
    // still no row to reach.
    for (auto [scale, result] : {std::pair{0.9999, 0}, std::pair{1.01, -1}}) {
      core::ColourTriple near{c.white[0] * scale, c.white[1] * scale, c.white[2] * scale}, near_hvc{};
      EXPECT_EQ(core::ConvertXYZMunsell(near, near_hvc, c.illuminant, 0, 0), result) << scale;
    }
  }
}

// Every published point of the D65 pages, as the loader read it, converts back to its
// hue column, value and chroma row; the value comes from the luminance factors of the
// two value rows around it.
TEST_F(MunsellPagesTest, EveryPublishedPointConvertsBackUnderD65) {
  WriteAndLoad();
  int recovered = 0;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = 1; v <= 9; ++v) {
      for (std::size_t r = 1; r < d65_pages_->rows[k][v].size(); ++r) {
        for (int c = 1; c < 5; ++c) {
          if (d65_pages_->rows[k][v][r][c].continued) continue;
          const double* row = core::MunsellTables[core::kMunsellD65PageBase + k][v][r];
          const double H = 10.0 * k + 2.5 * c, C = r <= 4 ? r : 2.0 * r - 4.0;
          SCOPED_TRACE(::testing::Message() << H << " " << v << "/" << C);
          core::ColourTriple yxy{row[2 + 3 * c], row[3 + 3 * c], row[4 + 3 * c]}, hvc{};
          ASSERT_EQ(core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantD65, 0, 0), 0);
          EXPECT_LT(HueDistance(hvc[0], H), 2e-3);
          EXPECT_NEAR(hvc[1], v, 1e-9);
          EXPECT_NEAR(hvc[2], C, 2e-3);
          ++recovered;
        }
      }
    }
  }
  EXPECT_GT(recovered, 2500);
}

TEST_F(MunsellPagesTest, VeryDarkAndVeryLightColoursConvertUnderD65) {
  WriteAndLoad();
  // 5R 1/4 and 5Y 9/4 as the D65 pages hold them, at half a value below and above.
  struct Case {
    int page, value, row;
    double V;
  } cases[] = {{0, 1, 4, 0.5}, {2, 9, 4, 9.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.V);
    const double* row = core::MunsellTables[core::kMunsellD65PageBase + c.page][c.value][c.row];
    core::ColourTriple notation{10.0 * c.page + 5.0, c.V, 4.0}, yxy{};
    ASSERT_EQ(core::YxyToMunsell(yxy, notation, core::kMunsellIlluminantD65, 0, 1), 0);
    // The chromaticity of the value row next to it, between its luminance and the black's
    // or the white's.
    EXPECT_NEAR(yxy[1], (row[3 + 3 * 2] + row[3 + 3 * 3]) / 2.0, 1e-12);
    EXPECT_GT(yxy[0], c.value == 1 ? 0.0 : row[2 + 3 * 2]);
    EXPECT_LT(yxy[0], c.value == 1 ? row[2 + 3 * 2] : 100.0);
    core::ColourTriple back{};
    ASSERT_EQ(core::YxyToMunsell(yxy, back, core::kMunsellIlluminantD65, 0, 0), 0);
    EXPECT_NEAR(back[0], notation[0] + 1.25, 0.05);
    EXPECT_NEAR(back[1], c.V, 1e-3);
    EXPECT_NEAR(back[2], 4.0, 0.05);
  }
}

// Beyond the published colours: every colour of the sRGB cube (a 17-step grid, from
// just above the black to just below the white), and under C the same colours adapted
// to C, lies inside the pages of both value rows around it.
TEST_F(MunsellPagesTest, TheColoursOfTheSrgbCubeConvert) {
  WriteAndLoad();
  const cmsCIEXYZ c_white{kIlluminantCx / kIlluminantCy, 1.0, (1 - kIlluminantCx - kIlluminantCy) / kIlluminantCy};
  const cmsCIEXYZ d65_white{core::kMunsellD65WhiteX / core::kMunsellD65WhiteY, 1.0,
                            (1 - core::kMunsellD65WhiteX - core::kMunsellD65WhiteY) / core::kMunsellD65WhiteY};
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  int converted = 0;
  for (int r = 0; r <= 16; ++r) {
    for (int g = 0; g <= 16; ++g) {
      for (int b = 0; b <= 16; ++b) {
        const double R = linear(r / 16.0), G = linear(g / 16.0), B = linear(b / 16.0);
        const cmsCIEXYZ d65{0.4124 * R + 0.3576 * G + 0.1805 * B, 0.2126 * R + 0.7152 * G + 0.0722 * B,
                            0.0193 * R + 0.1192 * G + 0.9505 * B};
        // The D65 conversion places no colour below Y 0.0138 (its value estimate is -1 there).
        if (d65.Y < 0.0002 || d65.Y > 0.999) continue;
        cmsCIEXYZ c{};
        ASSERT_TRUE(cmsAdaptToIlluminant(&c, &d65_white, &c_white, &d65));
        SCOPED_TRACE(::testing::Message() << "sRGB " << r << " " << g << " " << b);
        core::ColourTriple xyz_d65{100 * d65.X, 100 * d65.Y, 100 * d65.Z}, xyz_c{100 * c.X, 100 * c.Y, 100 * c.Z};
        core::ColourTriple hvc{};
        ASSERT_EQ(core::ConvertXYZMunsell(xyz_d65, hvc, core::kMunsellIlluminantD65, 0, 0), 0);
        ASSERT_EQ(core::ConvertXYZMunsell(xyz_c, hvc, core::kMunsellIlluminantC, 0, 0), 0);
        ++converted;
      }
    }
  }
  EXPECT_GT(converted, 4800);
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
