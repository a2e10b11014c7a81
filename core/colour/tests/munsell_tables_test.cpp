#include "core/colour/munsell_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/numeric/polynomial_roots.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {
namespace {

// A private drive root, scripted prompts and empty tables.
class MunsellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ =
        std::filesystem::temp_directory_path() / ("orbanth_munsell_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    std::memset(MunsellTables, 0, sizeof MunsellTables);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

  // Writes a page file of the Munsell folder and returns its system path.
  std::string Page(const std::string& name, const std::string& text) {
    const std::string path = std::string(kMunsellFolder) + "\\" + name;
    std::filesystem::create_directories(platform::fs::HostPath(kMunsellFolder));
    std::ofstream(platform::fs::HostPath(path), std::ios::binary) << text;
    return path;
  }

  std::vector<std::string> Shown() const { return prompter_->Texts(); }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

// One illuminant-C line: value, row, then x, y of five columns.
std::string LineC(int value, int row, const double (&xy)[10]) {
  std::string line = platform::text::Format("%d,%d", value, row);
  for (double v : xy) line += platform::text::Format(",%.6f", v);
  return line;
}

// The Y of a Munsell value by the quintic that MunsellValueFromY inverts.
double YOfValue(double V) {
  return 1.1913 * V - 0.22532 * V * V + 0.23351 * V * V * V - 0.020483 * V * V * V * V + 0.00081936 * V * V * V * V * V;
}

// Illuminant-C rows of one page and value laid out as a square grid: column c at
// x = 0.2 + 0.01·c, chroma row r at y = 0.5 - 0.01·r (so the corners run clockwise), with
// `rows` rows.
void SquareGrid(int page, int value, int rows) {
  for (int r = 0; r < rows; ++r) {
    double* row = MunsellTables[page][value][r];
    row[0] = value;
    row[1] = r;
    for (int c = 0; c < 5; ++c) {
      row[2 + 2 * c] = 0.2 + 0.01 * c;
      row[3 + 2 * c] = 0.5 - 0.01 * r;
    }
  }
}

// Rows 0..rows-1 of one page and value fanned around a centre: chroma row r at radius
// step·r, hue column c at angle start + 0.25·c, counter-clockwise with the hue as on the
// chromaticity diagram. D65 pages carry `Y` in front of every x, y.
void Fan(int page, int value, int rows, double cx, double cy, double step, double start, bool d65, double Y) {
  for (int r = 0; r < rows; ++r) {
    double* row = MunsellTables[page][value][r];
    row[0] = value;
    row[1] = r;
    for (int c = 0; c < 5; ++c) {
      const double angle = start + 0.25 * c;
      const int f = d65 ? 2 + 3 * c : 2 + 2 * c;
      if (d65) row[f] = Y;
      row[f + (d65 ? 1 : 0)] = cx + step * r * std::cos(angle);
      row[f + (d65 ? 2 : 1)] = cy + step * r * std::sin(angle);
    }
  }
}

// The point at bilinear coordinates (u, v) of the quadrilateral of column c and row t.
void PointIn(int page, int value, int t, int c, double u, double v, bool d65, double& x, double& y) {
  const auto& rows = MunsellTables[page][value];
  const int fx = d65 ? 3 + 3 * c : 2 + 2 * c, step = d65 ? 3 : 2;
  const double X[4] = {rows[t][fx], rows[t][fx + step], rows[t + 1][fx + step], rows[t + 1][fx]};
  const double Y[4] = {rows[t][fx + 1], rows[t][fx + 1 + step], rows[t + 1][fx + 1 + step], rows[t + 1][fx + 1]};
  x = X[0] + u * (X[1] - X[0]) + v * (X[3] - X[0]) + u * v * (X[2] - X[1] - X[3] + X[0]);
  y = Y[0] + u * (Y[1] - Y[0]) + v * (Y[3] - Y[0]) + u * v * (Y[2] - Y[1] - Y[3] + Y[0]);
}

TEST(PolynomialRoots, DividesAndFindsRoots) {
  const Complex a{3.5, -2.25};
  const Complex self = ComplexDivide(a, a);
  EXPECT_EQ(self.re, 1.0);
  EXPECT_EQ(self.im, 0.0);
  const Complex by_zero = ComplexDivide(a, Complex{0, 0});
  EXPECT_EQ(by_zero.re, 0.0);
  EXPECT_EQ(by_zero.im, 0.0);

  // 2z³ - 12z² + 22z - 12 = 2(z - 1)(z - 2)(z - 3)
  const Complex cubic[4] = {{2, 0}, {-12, 0}, {22, 0}, {-12, 0}};
  Complex roots[4] = {};
  ASSERT_EQ(dka(cubic, roots, 3, 1e-12, 100), kDkaConverged);
  std::vector<double> re;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(roots[i].im, 0.0, 1e-9);
    re.push_back(roots[i].re);
  }
  std::sort(re.begin(), re.end());
  EXPECT_NEAR(re[0], 1.0, 1e-9);
  EXPECT_NEAR(re[1], 2.0, 1e-9);
  EXPECT_NEAR(re[2], 3.0, 1e-9);
}

TEST(PolynomialRoots, RefusesIllegalParameters) {
  const Complex p[2] = {{1, 0}, {-1, 0}};
  Complex roots[2] = {};
  EXPECT_EQ(dka(p, roots, 0, 1e-6, 100), kDkaIllegalParameter);
  EXPECT_EQ(dka(p, roots, 1, 0.0, 100), kDkaIllegalParameter);
  EXPECT_EQ(dka(p, roots, 1, 1e-6, 0), kDkaIllegalParameter);
}

TEST(MunsellValueFromY, SolvesTheRenotationQuintic) {
  EXPECT_NEAR(MunsellValueFromY(100), 10.0001, 5e-5);
  EXPECT_NEAR(MunsellValueFromY(50), 7.5378, 5e-5);
  EXPECT_NEAR(MunsellValueFromY(0), 0.0, 1e-6);
  for (double V : {1.0, 2.5, 5.0, 8.75}) EXPECT_NEAR(MunsellValueFromY(YOfValue(V)), V, 1e-6) << V;
}

TEST(NextCsvField, SkipsBlanksAndEndsAtTheLineEnd) {
  char field[100];
  const char* line = " \t5.5,,  abc ,x";
  const char* p = NextCsvField(line, field, sizeof field);
  EXPECT_STREQ(field, "5.5");
  p = NextCsvField(p, field, sizeof field);
  EXPECT_STREQ(field, "");
  p = NextCsvField(p, field, sizeof field);
  EXPECT_STREQ(field, "abc ");
  p = NextCsvField(p, field, sizeof field);
  EXPECT_STREQ(field, "x");
  EXPECT_EQ(NextCsvField(p, field, sizeof field), nullptr);
  EXPECT_STREQ(field, "");
  EXPECT_EQ(NextCsvField("  \t", field, sizeof field), nullptr);

  // A field of 100 characters or more keeps its first 99; the rest is passed over.
  const std::string long_line = std::string(150, '7') + ",8";
  p = NextCsvField(long_line.c_str(), field, sizeof field);
  EXPECT_EQ(std::string(field), std::string(99, '7'));
  NextCsvField(p, field, sizeof field);
  EXPECT_STREQ(field, "8");
}

TEST_F(MunsellTest, PageLinesFillTheRowsTheyName) {
  const double xy[10] = {0.31, 0.32, 0.33, 0.34, 0.35, 0.36, 0.37, 0.38, 0.39, 0.4};
  const std::string fields = LineC(0, 0, xy).substr(3);  // ",0.310000,...,0.400000"
  const std::string text = LineC(5, 4, xy) + "\n" + "5.9,6" + fields + "\r\n" + "7,1" +
                           fields.substr(0, fields.rfind(',')) + ",0.4123456";  // last line: no newline
  const std::string path = Page("R.csv", text);
  EXPECT_EQ(ReadMunsellPageC(path, 0), 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(MunsellTables[0][5][4][0], 5.0);
  EXPECT_EQ(MunsellTables[0][5][4][1], 4.0);
  EXPECT_EQ(MunsellTables[0][5][4][11], 0.4);
  EXPECT_EQ(MunsellTables[0][5][6][0], 5.9);   // 5.9 goes to value 5, the field kept as read
  EXPECT_EQ(MunsellTables[0][5][6][11], 0.4);  // the CR of a CR LF line is not part of it
  EXPECT_EQ(MunsellTables[0][7][1][11], 0.4123456);
  EXPECT_EQ(MunsellTables[0][5][5][2], 0.0);  // rows no line names stay 0

  // Loading again only replaces the rows named.
  EXPECT_EQ(ReadMunsellPageC(Page("R.csv", LineC(5, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1})), 0), 0);
  EXPECT_EQ(MunsellTables[0][5][4][2], 1.0);
  EXPECT_EQ(MunsellTables[0][5][6][2], 0.31);
}

TEST_F(MunsellTest, D65LinesGoToTheirOwnPages) {
  std::string line = "3,2";
  for (int f = 0; f < 15; ++f) line += platform::text::Format(",%d.5", f);
  EXPECT_EQ(ReadMunsellPageD65(Page("GY_D65.csv", line + "\n"), 3), 0);
  EXPECT_EQ(MunsellTables[13][3][2][2], 0.5);
  EXPECT_EQ(MunsellTables[13][3][2][16], 14.5);
  EXPECT_EQ(MunsellTables[3][3][2][2], 0.0);
}

TEST_F(MunsellTest, FaultyLinesEndTheFile) {
  const double xy[10] = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
  struct Case {
    std::string text;
    int result;
    const char* message;
  } cases[] = {
      {LineC(1, 1, xy) + "\n\n" + LineC(2, 1, xy) + "\n", 0, "読み込みエラー"},         // blank line
      {LineC(1, 1, xy) + "\n1,2,0.3\n" + LineC(2, 1, xy) + "\n", 0, "読み込みエラー"},  // too few fields
      {LineC(1, 1, xy) + "\n" + LineC(3, 1, xy) + ",9\n" + LineC(2, 1, xy) + "\n", 0, "エラー"},
      {LineC(1, 1, xy) + "\n" + LineC(3, 1, xy) + std::string(1000, ' ') + "\n" + LineC(2, 1, xy) + "\n", -1,
       "データが不正です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::memset(MunsellTables, 0, sizeof MunsellTables);
    prompter_->Clear();
    EXPECT_EQ(ReadMunsellPageC(Page("Y.csv", c.text), 2), c.result);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
    EXPECT_EQ(MunsellTables[2][1][1][2], 0.3);  // the rows before stay
    EXPECT_EQ(MunsellTables[2][2][1][2], 0.0);  // the rest is not read
  }
}

TEST_F(MunsellTest, IndexesOutsideTheTablesArePassedOver) {
  const double xy[10] = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
  EXPECT_EQ(ReadMunsellPageC(Page("B.csv", LineC(32, 1, xy) + "\n" + LineC(-1, 1, xy) + "\n" + LineC(4, 40, xy) + "\n" +
                                               LineC(4, 1, xy) + "\n"),
                             6),
            0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(MunsellTables[6][4][1][2], 0.3);
}

TEST_F(MunsellTest, LoadingReportsEveryMissingFile) {
  EXPECT_EQ(LoadMunsellTables(), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>(21, "ファイルが開けません"));
  EXPECT_EQ(ReadMunsellPageC(std::string(kMunsellFolder) + "\\R.csv", 0), -1);
}

TEST_F(MunsellTest, PccsTextAfterTheLastFieldGoesToTheOutput) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ReadPccsColours(Page("PCCS_colors.csv", "a,b,c,d\na,b,c,d,e\n")), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "エラー\n");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(ReadPccsColours(Page("PCCS_colors.csv", "a,b,c\n")), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"読み込みエラー"});
}

TEST(XYZToYxy, ConvertsBothWays) {
  ColourTriple xyz{20, 30, 50}, yxy{};
  EXPECT_EQ(XYZToYxy(xyz, yxy, 0), 0);
  EXPECT_DOUBLE_EQ(yxy[0], 30);
  EXPECT_DOUBLE_EQ(yxy[1], 0.2);
  EXPECT_DOUBLE_EQ(yxy[2], 0.3);
  ColourTriple back{};
  XYZToYxy(back, yxy, 1);
  EXPECT_NEAR(back[0], 20, 1e-12);
  EXPECT_NEAR(back[2], 50, 1e-12);
  ColourTriple black{0, 0, 0};
  XYZToYxy(black, yxy, 0);
  EXPECT_EQ(yxy, (ColourTriple{0, 0, 0}));
  ColourTriple untouched{1, 2, 3};
  XYZToYxy(untouched, yxy, 2);
  EXPECT_EQ(untouched, (ColourTriple{1, 2, 3}));
}

TEST(InvertBilinearQuad, RecoversTheCoordinatesOfAPoint) {
  // A general quadrilateral and a point built at u = 0.3, v = 0.6.
  const double X[4] = {0.30, 0.34, 0.37, 0.31}, Y[4] = {0.30, 0.31, 0.25, 0.26};
  const double u = 0.3, v = 0.6;
  const double x = X[0] + u * (X[1] - X[0]) + v * (X[3] - X[0]) + u * v * (X[2] - X[1] - X[3] + X[0]);
  const double y = Y[0] + u * (Y[1] - Y[0]) + v * (Y[3] - Y[0]) + u * v * (Y[2] - Y[1] - Y[3] + Y[0]);
  double hue = -1, chroma = -1;
  LocateInQuad(x, y, X, Y, 20.0, 6.0, hue, chroma);
  EXPECT_NEAR(hue, 20.0 + 2.5 * u, 1e-4);
  EXPECT_NEAR(chroma, 6.0 + 2 * v, 1e-4);
  const double Z[4] = {10, 12, 14, 16};
  double level = -1;
  LocateInQuadWithLevel(x, y, X, Y, Z, 0.0, 2.0, hue, chroma, level);
  EXPECT_NEAR(chroma, 2.6, 1e-4);
  EXPECT_NEAR(level, 0.4 * (0.7 * 10 + 0.3 * 12) + 0.6 * (0.7 * 16 + 0.3 * 14), 1e-3);

  hue = chroma = -1;
  LocateInQuad(0.9, 0.9, X, Y, 20.0, 6.0, hue, chroma);  // outside: nothing written
  EXPECT_EQ(hue, -1);
  EXPECT_EQ(chroma, -1);
}

TEST(InvertBilinearQuad, HueEdgesRunningStraightUpStillGiveTheHue) {
  // The hue runs along y here: its x equation has no solution, the y equation has.
  const double X[4] = {0.0, 0.0, 1.0, 1.0}, Y[4] = {0.0, 1.0, 1.0, 0.0};
  double hue = 0, chroma = 0;
  InvertBilinearQuad(0.3, 0.6, X, Y, 40.0, 2.0, hue, chroma);
  EXPECT_NEAR(hue, 40.0 + 2.5 * 0.6, 1e-9);
  EXPECT_NEAR(chroma, 2.3, 1e-9);
}

TEST(LocateInQuad, EdgesBelongToOneSideOnly) {
  const double X[4] = {0, 0, 1, 1}, Y[4] = {0, 1, 1, 0};
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{0.5, 0.5, true}, {0.0, 0.5, false}, {0.5, 1.0, true}, {1.0, 0.5, true}, {0.5, 0.0, false}};
  for (const Case& c : cases) {
    double hue = -1, chroma = -1;
    LocateInQuad(c.x, c.y, X, Y, 0, 0, hue, chroma);
    EXPECT_EQ(hue != -1, c.inside) << c.x << "," << c.y;
  }
}

TEST_F(MunsellTest, ForwardUnderCInterpolatesHueChromaAndValue) {
  SquareGrid(3, 4, 4);
  SquareGrid(3, 5, 4);
  // Level 5 is the same grid moved up one hue column's worth, so its hue is 2.5 more.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) MunsellTables[3][5][r][2 + 2 * c] -= 0.01;
  ColourTriple yxy{YOfValue(4.25), 0.215, 0.475}, hvc{};
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 0), 0);
  // Level 4: column 1.5 (hue 33.75), chroma row 2.5; level 5: column 2.5 (hue 36.25).
  EXPECT_NEAR(hvc[1], 4.25, 1e-6);
  EXPECT_NEAR(hvc[0], 33.75 + 0.25 * 2.5, 1e-3);
  EXPECT_NEAR(hvc[2], 2.5, 1e-3);
}

TEST_F(MunsellTest, ForwardUnderCFindsNearNeutrals) {
  // Chroma 0 is the neutral point in every column; chroma 1 lies around it.
  Fan(0, 4, 3, 0.31, 0.32, 0.01, 0.2, false, 0);
  Fan(0, 5, 3, 0.31, 0.32, 0.01, 0.2, false, 0);
  ColourTriple yxy{YOfValue(4.5), 0, 0}, hvc{};
  PointIn(0, 4, 0, 1, 0.5, 0.5, false, yxy[1], yxy[2]);
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(hvc[0], 3.75, 0.01);
  EXPECT_NEAR(hvc[2], 0.5, 0.01);

  // The neutral itself, and a point closer to it than the fanned corners, lie in no
  // quadrilateral; they are the neutral.
  for (double offset : {0.0, 3e-6}) {
    ColourTriple grey{YOfValue(4.5), 0.31 + offset, 0.32}, grey_hvc{7, 7, 7};
    ASSERT_EQ(YxyToMunsell(grey, grey_hvc, kMunsellIlluminantC, 0, 0), 0) << offset;
    EXPECT_EQ(grey_hvc[0], 0.0);
    EXPECT_NEAR(grey_hvc[1], 4.5, 1e-6);
    EXPECT_EQ(grey_hvc[2], 0.0);
  }
}

// A level that does not hold the colour has no hue and chroma for it, whatever the other
// level holds.
TEST_F(MunsellTest, ForwardOutsideTheQuadrilateralsOfALevelFails) {
  SquareGrid(3, 4, 4);
  SquareGrid(3, 5, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) MunsellTables[3][5][r][2 + 2 * c] += 0.02;
  // Outside both levels; inside level 4 only; inside level 5 only.
  for (double x : {0.9, 0.205, 0.255}) {
    SCOPED_TRACE(x);
    ColourTriple yxy{YOfValue(4.5), x, 0.475}, hvc{7, 7, 7};
    EXPECT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 0), -1);
    EXPECT_EQ(hvc, (ColourTriple{7, 7, 7}));
  }

  // Under D65 the level 5 fan reaches further than the level 4 one.
  Fan(kMunsellD65PageBase + 2, 4, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.02, 1.0, true, 12.0);
  Fan(kMunsellD65PageBase + 2, 5, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.03, 1.0, true, 20.0);
  const double Y = std::pow((std::cbrt(0.12) + std::cbrt(0.20)) / 2.0, 3.0) * 100.0;
  ColourTriple both{Y, 0, 0}, outer{Y, 0, 0}, hvc{7, 7, 7};
  PointIn(kMunsellD65PageBase + 2, 4, 1, 1, 0.5, 0.5, true, both[1], both[2]);
  EXPECT_EQ(YxyToMunsell(both, hvc, kMunsellIlluminantD65, 0, 0), 0);
  hvc = {7, 7, 7};
  PointIn(kMunsellD65PageBase + 2, 5, 2, 1, 0.5, 0.9, true, outer[1], outer[2]);  // radius 0.087
  EXPECT_EQ(YxyToMunsell(outer, hvc, kMunsellIlluminantD65, 0, 0), -1);
  EXPECT_EQ(hvc, (ColourTriple{7, 7, 7}));
}

TEST_F(MunsellTest, ForwardNeedsDataAtBothLevels) {
  SquareGrid(3, 9, 4);  // no value 10
  ColourTriple yxy{YOfValue(9.5), 0.215, 0.475}, hvc{7, 7, 7};
  EXPECT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 0), -1);
  EXPECT_EQ(hvc, (ColourTriple{7, 7, 7}));
}

TEST_F(MunsellTest, ForwardBlendsHuesAcrossTheSeam) {
  // Level 4 holds the point at hue 98 (page RP, column 3.2), level 5 at hue 2 (page R,
  // column 0.8): half way the hue is 100, not 50.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 5; ++c) {
      double* rp = MunsellTables[9][4][r];
      rp[2 + 2 * c] = 0.2 + 0.01 * c;
      rp[3 + 2 * c] = 0.5 - 0.01 * r;
      double* red = MunsellTables[0][5][r];
      red[2 + 2 * c] = 0.2 + 0.01 * (c + 2.4);
      red[3 + 2 * c] = 0.5 - 0.01 * r;
    }
  }
  ColourTriple yxy{YOfValue(4.5), 0.232, 0.485}, hvc{};
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(hvc[0], 100.0, 1e-3);
}

TEST_F(MunsellTest, ForwardUnderD65ReadsTheValueFromTheLuminanceFactors) {
  // Two levels of page Y fanned around the D65 white, Y 12 at value 4 and 20 at value 5.
  Fan(kMunsellD65PageBase + 2, 4, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.02, 1.0, true, 12.0);
  Fan(kMunsellD65PageBase + 2, 5, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.02, 1.0, true, 20.0);
  const double Y = std::pow((std::cbrt(0.12) + std::cbrt(0.20)) / 2.0, 3.0) * 100.0;
  ColourTriple yxy{Y, 0, 0}, hvc{};
  PointIn(kMunsellD65PageBase + 2, 4, 1, 2, 0.5, 0.5, true, yxy[1], yxy[2]);
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantD65, 0, 0), 0);
  EXPECT_NEAR(hvc[1], 4.5, 1e-6);
  EXPECT_NEAR(hvc[0], 26.25, 1e-3);
  EXPECT_NEAR(hvc[2], 1.5, 1e-3);

  // Near the white the first row is a fan from the white point itself.
  PointIn(kMunsellD65PageBase + 2, 4, 0, 2, 0.5, 0.5, true, yxy[1], yxy[2]);
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantD65, 0, 0), 0);
  EXPECT_NEAR(hvc[0], 26.25, 0.01);
  EXPECT_NEAR(hvc[2], 0.5, 0.01);

  // The exact white point is placed nowhere; both levels keep Y 0.
  ColourTriple white{Y, kMunsellD65WhiteX, kMunsellD65WhiteY};
  EXPECT_EQ(YxyToMunsell(white, hvc, kMunsellIlluminantD65, 0, 0), -1);
}

TEST_F(MunsellTest, D65RowsOfTheBlackHoldAZeroLuminanceFactor) {
  // Value 0 of page Y is the black: luminance factor 0 in field 2, read on by its x.
  Fan(kMunsellD65PageBase + 2, 0, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.02, 1.0, true, 0.0);
  Fan(kMunsellD65PageBase + 2, 1, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.02, 1.0, true, 1.2);
  ColourTriple yxy{0.6, 0, 0}, hvc{};
  PointIn(kMunsellD65PageBase + 2, 1, 1, 2, 0.5, 0.5, true, yxy[1], yxy[2]);
  ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantD65, 0, 0), 0);
  EXPECT_NEAR(hvc[1], 0.5, 1e-9);  // below Y 0.8856 the value is linear in Y
  EXPECT_NEAR(hvc[0], 26.25, 1e-3);
  EXPECT_NEAR(hvc[2], 1.5, 1e-3);

  ColourTriple notation{26.25, 0.25, 1.5}, back{};
  ASSERT_EQ(YxyToMunsell(back, notation, kMunsellIlluminantD65, 0, 1), 0);
  EXPECT_NEAR(back[0], 0.3, 1e-12);
  EXPECT_GT(back[1], 0.0);
}

TEST_F(MunsellTest, ReverseUnderCPicksRowsByChroma) {
  // x of row r at value v is 0.1·v + 0.01·r in every column (y the same + 0.2).
  for (int v = 4; v <= 5; ++v) {
    for (int r = 0; r < 10; ++r) {
      double* row = MunsellTables[1][v][r];
      for (int c = 0; c < 5; ++c) {
        row[2 + 2 * c] = 0.1 * v + 0.01 * r;
        row[3 + 2 * c] = 0.1 * v + 0.01 * r + 0.2;
      }
    }
  }
  struct Case {
    double C, row;  // the expected fractional row
  } cases[] = {{6, 5}, {5, 4.5}, {3.5, 3.5}, {7, 5.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.C);
    ColourTriple hvc{15, 4.25, c.C}, yxy{};
    ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 1), 0);
    EXPECT_NEAR(yxy[0],
                1.2219 * 4.25 - 0.23111 * std::pow(4.25, 2) + 0.23951 * std::pow(4.25, 3) -
                    0.021009 * std::pow(4.25, 4) + 0.0008404 * std::pow(4.25, 5),
                1e-12);
    EXPECT_NEAR(yxy[1], 0.425 + 0.01 * c.row, 1e-12);
    EXPECT_NEAR(yxy[2], 0.625 + 0.01 * c.row, 1e-12);
  }
  // Beyond the data a corner is missing: Y is written, x and y become 0.
  ColourTriple hvc{15, 4.25, 18}, yxy{0, 9, 9};
  EXPECT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantC, 0, 1), -1);
  EXPECT_GT(yxy[0], 0.0);
  EXPECT_EQ(yxy[1], 0.0);
  EXPECT_EQ(yxy[2], 0.0);
  ColourTriple xyz{1, 1, 1};
  EXPECT_EQ(ConvertXYZMunsell(xyz, hvc, kMunsellIlluminantC, 0, 1), -1);
  EXPECT_EQ(xyz, (ColourTriple{1, 1, 1}));
}

TEST_F(MunsellTest, ReverseOf10RPReadsThePageOfR) {
  // 10RP is hue 100 in the notation and column 0 of page R in the tables; the D65 page of
  // R that follows page RP in the array must not be read as an illuminant-C page.
  SquareGrid(0, 4, 4);
  SquareGrid(0, 5, 4);
  for (int v = 0; v < kMunsellValueRows; ++v)
    for (int r = 0; r < kMunsellChromaRows; ++r)
      for (int f = 0; f < kMunsellFields; ++f) MunsellTables[kMunsellD65PageBase][v][r][f] = 50.0;
  ColourTriple at0{0, 4.5, 2}, at100{100, 4.5, 2}, yxy0{}, yxy100{};
  ASSERT_EQ(YxyToMunsell(yxy0, at0, kMunsellIlluminantC, 0, 1), 0);
  ASSERT_EQ(YxyToMunsell(yxy100, at100, kMunsellIlluminantC, 0, 1), 0);
  EXPECT_EQ(yxy100, yxy0);
  EXPECT_NEAR(yxy0[1], 0.205, 1e-12);
}

TEST_F(MunsellTest, ReverseUnderD65InvertsTheForwardConversion) {
  Fan(kMunsellD65PageBase + 6, 4, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.015, 2.0, true, 11.7);
  Fan(kMunsellD65PageBase + 6, 5, 4, kMunsellD65WhiteX, kMunsellD65WhiteY, 0.015, 2.0, true, 19.3);
  // Luminance factors that vary across the page as well.
  for (int level : {4, 5})
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) MunsellTables[kMunsellD65PageBase + 6][level][r][2 + 3 * c] += 0.1 * r * c;
  // The reverse blends the two hue columns half and half, so the middle of an interval is
  // where it is the exact inverse.
  for (double V : {4.0, 4.3, 4.8}) {
    for (double C : {0.6, 1.5, 2.75}) {
      SCOPED_TRACE(::testing::Message() << "V " << V << " C " << C);
      ColourTriple hvc{61.25, V, C}, yxy{};
      ASSERT_EQ(YxyToMunsell(yxy, hvc, kMunsellIlluminantD65, 0, 1), 0);
      ColourTriple back{};
      ASSERT_EQ(YxyToMunsell(yxy, back, kMunsellIlluminantD65, 0, 0), 0);
      EXPECT_NEAR(back[0], 61.25, 2e-3);
      EXPECT_NEAR(back[1], V, 1e-4);
      EXPECT_NEAR(back[2], C, 2e-3);
    }
  }
  ColourTriple outside{61.25, 4.5, 12}, yxy{0, 5, 5};
  EXPECT_EQ(YxyToMunsell(yxy, outside, kMunsellIlluminantD65, 0, 1), -1);
  EXPECT_EQ(yxy[1], 0.0);
  EXPECT_EQ(yxy[2], 0.0);
}

TEST_F(MunsellTest, OtherIlluminantsAndDirectionsDoNothing) {
  SquareGrid(3, 4, 4);
  ColourTriple yxy{1, 2, 3}, hvc{4, 5, 6};
  EXPECT_EQ(YxyToMunsell(yxy, hvc, 2, 0, 0), 0);
  EXPECT_EQ(YxyToMunsell(yxy, hvc, 0, 0, 2), 0);
  EXPECT_EQ(yxy, (ColourTriple{1, 2, 3}));
  EXPECT_EQ(hvc, (ColourTriple{4, 5, 6}));
  // The conversions from XYZ report what the Yxy conversions give.
  ColourTriple xyz{10, 10, 10};
  EXPECT_EQ(ConvertXYZMunsell(xyz, hvc, kMunsellIlluminantC, 0, 0), -1);
  EXPECT_EQ(hvc, (ColourTriple{4, 5, 6}));
  SquareGrid(3, 5, 4);
  ColourTriple yxy_in{YOfValue(4.25), 0.215, 0.475}, xyz_in{}, from_yxy{}, from_xyz{};
  XYZToYxy(xyz_in, yxy_in, 1);
  ASSERT_EQ(YxyToMunsell(yxy_in, from_yxy, kMunsellIlluminantC, 0, 0), 0);
  ASSERT_EQ(ConvertXYZMunsell(xyz_in, from_xyz, kMunsellIlluminantC, 0, 0), 0);
  EXPECT_NEAR(from_xyz[0], from_yxy[0], 1e-9);
  EXPECT_NEAR(from_xyz[2], from_yxy[2], 1e-9);
}

}  // namespace
}  // namespace core
