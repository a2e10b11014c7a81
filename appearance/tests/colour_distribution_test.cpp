/*
 * Checks the colour distribution writer by reading its file back and counting. The tests set flat
 * spectra, write the file, load it with ReadFile, then look up single counters with Counter or
 * total a plane with Scan, while CellsOf tells which cell a spectrum belongs to. A plane is 150 *
 * 150 * 150 counters of two bytes, or 6,750,000 bytes. The file has room for ten planes, and the
 * five angles fill the first five.
 */
#include "appearance/cg/colour_distribution.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>

#include "appearance/tests/cg_test_support.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"

namespace {

using appearance::DistributionCounterOffset;
using appearance_test::CgTest;

class ColourDistributionTest : public CgTest {
 protected:
  // The file in one read: the shared byte-wise reader is slow for 67.5 MB.
  static std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    // A file that is missing or comes up short gives an empty vector, which the size assertions in
    // the tests then catch.
    std::ifstream in(p, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!in) return bytes;
    bytes.resize(std::filesystem::file_size(p));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
    return bytes;
  }
  // With one level across the bands, any mix of two angles is flat too, so the tests can work out
  // intermediate colours from a single number.
  void Flat(const double (&level)[5]) {
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 31; ++b) spectra_[r][b] = level[r];
  }
  static std::uint16_t Counter(const std::vector<std::uint8_t>& f, int p, int i, int j, int k) {
    std::uint16_t v;
    std::memcpy(&v, f.data() + DistributionCounterOffset(p, i, j, k), 2);
    return v;
  }
  // The working-RGB cells of a spectrum, as the library's own colour conversions give them.
  static std::array<int, 3> CellsOf(const appearance::MeasurementRow& row) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(std::span<const double>(row.data(), 31), xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    float rgb[3];
    core::XYZToWorkingRGB(xyz, rgb);
    return {appearance::DistributionCell(rgb[0]), appearance::DistributionCell(rgb[1]),
            appearance::DistributionCell(rgb[2])};
  }
  struct Plane {
    std::uint64_t sum = 0;
    int cells = 0;
    std::uint16_t largest = 0;
  };
  // Totals the counters of plane p, counts the nonzero ones and finds the largest, which shows
  // whether a counter reached its limit.
  static Plane Scan(const std::vector<std::uint8_t>& f, int p) {
    Plane s;
    const auto* c = reinterpret_cast<const std::uint16_t*>(f.data() + p * appearance::kDistributionPlaneBytes);
    for (std::size_t n = 0; n < appearance::kDistributionPlaneBytes / 2; ++n) {
      s.sum += c[n];
      s.cells += c[n] != 0;
      s.largest = std::max(s.largest, c[n]);
    }
    return s;
  }
};

TEST(DistributionCell, OneHundredFiftyCellsOverTheWorkingRange) {
  // The value times 150, cut to a whole number and held within 0 to 149: 0.0066 gives 0.99 and so
  // cell 0, 0.0067 gives 1.005 and so cell 1. NaN goes to cell 0.
  const std::pair<float, int> cases[] = {{-0.2f, 0},   {0.0f, 0},   {0.0066f, 0},
                                         {0.0067f, 1}, {0.5f, 75},  {0.9999f, 149},
                                         {1.0f, 149},  {4.0f, 149}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [v, cell] : cases) EXPECT_EQ(appearance::DistributionCell(v), cell) << v;
  EXPECT_EQ(DistributionCounterOffset(0, 0, 0, 1), 2u);
  EXPECT_EQ(DistributionCounterOffset(0, 0, 1, 0), 300u);
  EXPECT_EQ(DistributionCounterOffset(0, 1, 0, 0), 45000u);
  // The last counter starts two bytes before the end of its plane, so planes follow each other
  // without a gap.
  EXPECT_EQ(DistributionCounterOffset(4, 149, 149, 149), 4 * 6750000u + 6749998u);
}

// One colour at every angle: each plane's whole image lands in that colour's counter, which
// stops at 65535 rather than wrapping.
TEST_F(ColourDistributionTest, AnEvenSampleFillsOneCounterPerPlaneUpToItsLimit) {
  Flat({0.4, 0.4, 0.4, 0.4, 0.4});
  appearance::WritePbrdfColourDistribution(sample_, "DIST");
  const auto f = ReadFile(Brdf("DIST.pbrdf"));
  ASSERT_EQ(f.size(), 67500000u);
  const auto cell = CellsOf(spectra_[0]);
  for (int p = 0; p < 5; ++p) {
    // The image has 720 * 520 = 374,400 samples of this one colour, far more than 16 bits can
    // count.
    EXPECT_EQ(Counter(f, p, cell[0], cell[1], cell[2]), 65535) << p;
    const Plane s = Scan(f, p);
    EXPECT_EQ(s.cells, 1) << p;
    EXPECT_EQ(s.sum, 65535u) << p;
  }
  // Byte 33,750,000 is the end of the fifth plane; the second half of the file stays zero.
  EXPECT_TRUE(std::all_of(f.begin() + 33750000, f.end(), [](std::uint8_t b) { return b == 0; }));
  // Unlike the grid writers this form takes an empty name as it stands.
  appearance::WritePbrdfColourDistribution(sample_, "");
  EXPECT_EQ(std::filesystem::file_size(Brdf(".pbrdf")), 67500000u);
  EXPECT_TRUE(Messages().empty());
}

// A sample whose colour changes from angle to angle: each plane counts all 720 x 520 samples,
// 520 to an image column, running from halfway to the previous angle (mirrored before the
// first) up to the plane's own angle, whose cell is counted.
TEST_F(ColourDistributionTest, EachPlaneCountsOneImageFromTheHalfwayColourToItsAngle) {
  Flat({0.3, 0.05, 0.9, 0.05, 0.9});
  appearance::WritePbrdfColourDistribution(sample_, "DIST");
  const auto f = ReadFile(Brdf("DIST.pbrdf"));
  ASSERT_EQ(f.size(), 67500000u);
  appearance::MeasurementRow first_point{};
  // The mirrored start lies as far above row 0 as the halfway point to row 1 lies below it: 0.3 +
  // 0.125 = 0.425.
  for (int b = 0; b < 31; ++b) first_point[b] = 0.3 + (0.3 - 0.05) * 0.5;
  appearance::MeasurementRow halfway{};  // between rows 1 and 2
  for (int b = 0; b < 31; ++b) halfway[b] = 0.475;
  for (int p = 0; p < 5; ++p) {
    const Plane s = Scan(f, p);
    // A full sum means that no counter was cut off at the limit, so the counts below are exact.
    EXPECT_EQ(s.sum, 720u * 520u) << p;
    EXPECT_LT(s.largest, 65535) << p;
    EXPECT_GT(s.cells, 5) << p;
    const auto own = CellsOf(spectra_[p]);
    const std::uint16_t at_own = Counter(f, p, own[0], own[1], own[2]);
    EXPECT_GT(at_own, 0) << p;
    // An image column has a single colour and adds 520 to one counter, so counts come in multiples
    // of 520.
    EXPECT_EQ(at_own % 520, 0) << p;
  }
  const auto start0 = CellsOf(first_point);
  EXPECT_GT(Counter(f, 0, start0[0], start0[1], start0[2]), 0);
  const auto start2 = CellsOf(halfway);
  EXPECT_GT(Counter(f, 2, start2[0], start2[1], start2[2]), 0);
  // Plane 1 runs from 0.175 down to 0.05 and does not reach 0.475, where plane 2 starts.
  EXPECT_EQ(Counter(f, 1, start2[0], start2[1], start2[2]), 0);  // plane 1 ends at row 1
}

TEST_F(ColourDistributionTest, AShortWriteFailsAndLeavesTheOldFile) {
  Flat({0.4, 0.4, 0.4, 0.4, 0.4});
  appearance::WritePbrdfColourDistribution(sample_, "DIST");
  const auto before = ReadFile(Brdf("DIST.pbrdf"));
  ASSERT_EQ(before.size(), 67500000u);
  // Different spectra, so a file that had been replaced would not compare equal to the old one.
  Flat({0.3, 0.05, 0.9, 0.05, 0.9});
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write fails with an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 16 MiB is well below the 67.5 MB file, so the write breaks off partway. Just the soft limit is
  // lowered, which lets the process raise it again.
  small.rlim_cur = 1 << 24;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  appearance::WritePbrdfColourDistribution(sample_, "DIST");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Can not write BRDF File."});
  EXPECT_TRUE(ReadFile(Brdf("DIST.pbrdf")) == before);
  EXPECT_FALSE(std::filesystem::exists(Brdf("DIST.pbrdf.part")));
}

}  // namespace
