/*
 * Tests the adapters that pack colours into byte records for an installed difference library and
 * read its answers back. A fake library copies what it is handed into static members and writes
 * known numbers at fixed offsets, so one call can be checked in both directions.
 * LibraryColourDifference asks for the S-factors of colour 1 before it asks for the difference,
 * and both requests leave traces in the same fake. The library is installed in a shared service,
 * which the fixture resets after each test so that no binding carries over.
 */
#include "core/colour/difference_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/colour/tests/colour_test_support.h"
#include "platform/bytes/bytes.h"

namespace core {
namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// A recording stand-in of the vendor library for these tests: it keeps the records it is
// given and answers with a result record filled with known values.
struct FakeLibrary {
  // Only the call count is reset between tests. The other members keep what the last call left, so
  // read them only after a call made in the same test.
  static inline int calls = 0;
  static inline std::uint8_t options[36], colour2[748], tolerance1[64];
  static inline std::uint16_t mask = 0;
  static inline float lab[33];
  static inline std::string installation;

  static int Difference(const std::uint8_t* opt, const std::uint8_t*, const std::uint8_t*, const std::uint8_t* tol1,
                        const std::uint8_t* c2, const std::uint8_t*, std::uint8_t* result, const char* text) {
    ++calls;
    installation = text;
    std::memcpy(options, opt, 36);
    std::memcpy(tolerance1, tol1, 64);
    std::memcpy(colour2, c2, 132);
    ByteWriter w({result, 636});
    // Block k, geometry g holds 10k + g, so a value tells where it was read from: block 5,
    // geometry 2 lies at byte 4 + 360 + 24 = 388 and holds 52.
    for (int k = 0; k < 6; ++k)
      for (int g = 0; g < 6; ++g) w.F32(4 + 72 * k + 12 * g, static_cast<float>(10 * k + g));
    for (int i = 0; i < 3; ++i) {
      w.I32(436 + 12 * i, 100 + i);
      w.I32(472 + 12 * i, 200 + i);
      w.I32(508 + 12 * i, 300 + i);
    }
    w.I32(540, 1);
    w.F32(544, 1.5f);
    // Each of these four values has its flag in the word before it. This flag is 0 although 2.5 is
    // stored, so an adapter that ignores flags would deliver 2.5 instead of 0.
    w.I32(552, 0);
    w.F32(556, 2.5f);
    w.I32(576, 1);
    w.F32(580, 3.5f);
    w.I32(588, 1);
    w.F32(592, 4.5f);
    return 0;
  }
  static int SFactors(const float* l, std::uint16_t count, std::uint16_t m, std::uint8_t* sf) {
    ++calls;
    std::memcpy(lab, l, sizeof lab);
    mask = m;
    EXPECT_EQ(count, 30);
    ByteWriter w({sf, 1368});
    // Each geometry takes 34 words, with its five factors in words 1, 3, 5, 7 and 9 and a sixth
    // value in word 13. For geometry 2, factor 3 goes to word 75 and holds 2.3.
    for (int g = 0; g < 6; ++g) {
      for (int k = 0; k < 5; ++k) w.F32(4 * (34 * g + 1 + 2 * k), static_cast<float>(g + 0.1 * k));
      w.F32(4 * (34 * g + 13), static_cast<float>(g + 0.9));
    }
    return 0;
  }
};

class FakeBinding final : public DifferenceLibrary {
 public:
  // Both difference entries lead to the same recorder, so these tests do not show which of them an
  // adapter called.
  int CalcDifference(const std::uint8_t* o, const std::uint8_t* sf, const std::uint8_t* c1, const std::uint8_t* t1,
                     const std::uint8_t* c2, const std::uint8_t* t2, std::uint8_t* r, const char* text) override {
    return FakeLibrary::Difference(o, sf, c1, t1, c2, t2, r, text);
  }
  int CalcDifferenceFromLab(const std::uint8_t* o, const std::uint8_t* sf, const std::uint8_t* c1,
                            const std::uint8_t* t1, const std::uint8_t* c2, const std::uint8_t* t2, std::uint8_t* r,
                            const char* text) override {
    return FakeLibrary::Difference(o, sf, c1, t1, c2, t2, r, text);
  }
  int CalcSFactors(const float* l, std::uint16_t count, std::uint16_t m, std::uint8_t* sf) override {
    return FakeLibrary::SFactors(l, count, m, sf);
  }
  const char* Installation() const override { return "INSTALLATION-TEXT"; }
};

class DifferenceLibraryTest : public testing::ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    FakeLibrary::calls = 0;
  }
  void TearDown() override {
    // The service outlives the test and would go on holding the fake binding.
    DifferenceLibraryService().Reset();
    ColourTest::TearDown();
  }
  // A failed ASSERT returns from this helper only; the test body would still carry on.
  static void InstallFake() { ASSERT_TRUE(DifferenceLibraryService().Install(std::make_shared<FakeBinding>())); }
  Spectrum31 spectra_[6] = {};
  // An all-zero triple marks a geometry as absent. Only 0 and 2 are filled, in both colours, which
  // gives the mask 1 + 4 = 5.
  ColourTriple lab1_[6] = {{50, 10, 10}, {0, 0, 0}, {40, 5, -5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  ColourTriple lab2_[6] = {{51, 11, 9}, {0, 0, 0}, {41, 5, -4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  float s_inputs_[30] = {};
  float tolerance_[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

TEST_F(DifferenceLibraryTest, AbsentLibraryFailsBothAdapters) {
  double results[6][6] = {}, sixth[6] = {}, values[4] = {}, sf[6][5] = {};
  int groups[3][3] = {};
  // Nothing installed, then the run-time binding with no library on this machine: both answer 100.
  EXPECT_FALSE(DifferenceLibraryService().Install(nullptr));
  for (int installed = 0; installed < 2; ++installed) {
    if (installed) {
      ASSERT_TRUE(DifferenceLibraryService().Install(MakeBoundDifferenceLibrary("X")));
    }
    EXPECT_EQ(LibraryColourDifference(1, 1.0f, spectra_, spectra_, lab1_, lab2_, s_inputs_, tolerance_, tolerance_,
                                      results, groups, values),
              -1);
    EXPECT_EQ(LibrarySFactorsOfSample(1, 1.0f, spectra_, lab1_, s_inputs_, nullptr, sf, sixth), -1);
  }
  // The binding from the second round is still installed. Its text is filled with blanks to 36
  // characters.
  EXPECT_EQ(std::string(DifferenceLibraryService().Get()->Installation()), "X" + std::string(35, ' '));
}

TEST_F(DifferenceLibraryTest, ColourWithoutAnyGeometryFailsBeforeTheLibrary) {
  InstallFake();
  ColourTriple none[6] = {};
  double results[6][6] = {}, values[4] = {};
  int groups[3][3] = {};
  EXPECT_EQ(LibraryColourDifference(1, 1.0f, spectra_, spectra_, none, lab2_, s_inputs_, tolerance_, tolerance_,
                                    results, groups, values),
            -1);
  EXPECT_EQ(LibraryColourDifference(1, 1.0f, spectra_, spectra_, lab1_, none, s_inputs_, tolerance_, tolerance_,
                                    results, groups, values),
            -1);
  // With colour 1 empty the call fails before it reaches the fake. With colour 2 empty it fails
  // after the S-factors, which accounts for the single call.
  EXPECT_EQ(FakeLibrary::calls, 1);  // the S-factors of colour 1 only
}

TEST_F(DifferenceLibraryTest, RecordsArePackedAndResultsDelivered) {
  InstallFake();
  for (int i = 0; i < 30; ++i) s_inputs_[i] = static_cast<float>(i);
  double results[6][6], values[4];
  int groups[3][3];
  // The -7 marks slots that must stay untouched, as those of absent geometry 1 do.
  for (auto& r : results)
    for (double& v : r) v = -7;
  for (auto& g : groups)
    for (int& v : g) v = -7;
  ASSERT_EQ(LibraryColourDifference(1, 2.0f, spectra_, spectra_, lab1_, lab2_, s_inputs_, tolerance_, tolerance_,
                                    results, groups, values),
            0);
  // Geometries 0 and 2 present.
  EXPECT_EQ(FakeLibrary::mask, 0x5);
  EXPECT_EQ(FakeLibrary::installation, "INSTALLATION-TEXT");
  EXPECT_EQ(FakeLibrary::lab[0], 50.0f);     // L* of geometry 0
  EXPECT_EQ(FakeLibrary::lab[6 + 2], 5.0f);  // a* of geometry 2
  ByteReader opt({FakeLibrary::options, 36});
  EXPECT_EQ(opt.U16(0), 0x5);
  // Tolerance words by columns: words 0..2 = t1, t4, t7; 3..5 = t0, t3, t6; 6..8 = t2, t5, t8; 10 = t9.
  ByteReader tol({FakeLibrary::tolerance1, 64});
  const float words[11] = {2, 5, 8, 1, 4, 7, 3, 6, 9, 0, 10};
  for (int w = 0; w < 11; ++w) EXPECT_EQ(tol.F32(4 * w), words[w]) << w;
  EXPECT_EQ(opt.U16(4), 4 | 0x100 | 0x80 | 0x40);
  EXPECT_EQ(opt.U16(2), 48);
  EXPECT_EQ(opt.U16(22), 30);
  // Output o of geometry g is result block (5, 0, 1, 2, 3, 4)[o]; absent geometries untouched.
  const int block_of[6] = {5, 0, 1, 2, 3, 4};
  for (int o = 0; o < 6; ++o) {
    EXPECT_EQ(results[o][0], 10 * block_of[o] + 0);
    EXPECT_EQ(results[o][2], 10 * block_of[o] + 2);
    EXPECT_EQ(results[o][1], -7);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(groups[0][i], 100 + i);
    EXPECT_EQ(groups[1][i], 200 + i);
    EXPECT_EQ(groups[2][i], 300 + i);
  }
  // Values at 592, 556, 580, 544 where their flags are 1 (556's is 0).
  EXPECT_EQ(values[0], 4.5);
  EXPECT_EQ(values[1], 0.0);
  EXPECT_EQ(values[2], 3.5);
  EXPECT_EQ(values[3], 1.5);
}

TEST_F(DifferenceLibraryTest, SFactorsOfSample) {
  InstallFake();
  double sf[6][5], sixth[6];
  for (auto& r : sf)
    for (double& v : r) v = -1;
  for (double& v : sixth) v = -1;
  ASSERT_EQ(LibrarySFactorsOfSample(1, 1.0f, spectra_, lab1_, s_inputs_, nullptr, sf, sixth), 0);
  // The record holds floats, and 2.3 is not exact in a float, hence the tolerance.
  EXPECT_NEAR(sf[2][3], 2.3, 1e-6);
  EXPECT_NEAR(sixth[2], 2.9, 1e-6);
  EXPECT_EQ(sf[1][0], -1);  // geometry 1 absent
  EXPECT_EQ(sixth[1], -1);
}

TEST_F(DifferenceLibraryTest, SFactorRecordFillAndScale) {
  LibrarySFactorRecord record;
  float values[30];
  for (int i = 0; i < 30; ++i) values[i] = static_cast<float>(i + 1);
  FillLibrarySFactorRecord(record, values);
  ScaleLibrarySFactors(record, 10.0f);
  ByteReader r(record);
  // The scale reaches only some words. In geometry 2, values[10] = 11 becomes 110 in word 82 and
  // values[13] = 14 becomes 140 in word 85, while values[11] = 12 stays as it is in word 83.
  EXPECT_EQ(r.F32(4 * (34 * 2 + 14)), 11.0f * 10.0f);
  EXPECT_EQ(r.F32(4 * (34 * 2 + 15)), 12.0f);
  EXPECT_EQ(r.F32(4 * (34 * 2 + 17)), 14.0f * 10.0f);
  EXPECT_EQ(r.F32(4 * 247), 1.0f);
  EXPECT_EQ(r.F32(4 * 316), 3.0f);
}

TEST_F(DifferenceLibraryTest, IlluminantCodeFromTheCurrentRowsName) {
  struct Case {
    const char* name;
    int observer;
    int code;
  };
  // Matching goes by the start of the name, so "D50 daylight" counts as D50 and "Custom" as C.
  // Observer 1 usually adds one to the code, as in 4 and 5 for D50, but FL3 gives 7 with either
  // observer.
  const Case cases[] = {{"D50 daylight", 0, 4}, {"D50", 1, 5},    {"FL3", 1, 7},  {"FL3", 0, 7},
                        {"C-something", 0, 2},  {"Custom", 1, 3}, {"F11", 1, 13}, {"A", 0, 0}};
  double spd[kSpdPoints] = {};
  for (const Case& c : cases) {
    // Row 9 is used again for each name. The helper's strncpy fills the rest with zeros, so a
    // short name keeps nothing of a longer one before it.
    SetUserIlluminant(9, spd, c.name);
    SettingsBlock.IlluminantIndexSetting = 9;
    SettingsBlock.ObserverSetting = c.observer;
    EXPECT_EQ(LibraryIlluminantCode(), c.code) << c.name;
  }
  SettingsBlock.IlluminantIndexSetting = -1;  // the built-in D65
  SettingsBlock.ObserverSetting = 1;
  EXPECT_EQ(LibraryIlluminantCode(), 7);
  SettingsBlock.ObserverSetting = 0;
  EXPECT_EQ(LibraryIlluminantCode(), 6);
}

}  // namespace
}  // namespace core
