// The ASC measurement file: geometry blocks by their keys, the text lines, the sparkle block
// and where reading stops.

#include "core/data/records/asc_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/sparkle_grade.h"
#include "core/data/texture_values.h"
#include "platform/text/text.h"

namespace core {
namespace {

// The rows "R 400=" .. "R 700=" of a block, value base + b / 1000.
std::string Rows(double base, int count = 31) {
  std::string s;
  for (int b = 0; b < count; ++b) s += platform::text::Format("R %3d=%.4f\r\n", 400 + 10 * b, base + b / 1000.0);
  return s;
}

std::string Sparkle() {
  return "Geometrie=9999\r\nR 390=2.0\r\nR 400=3.0\r\nR 410=4.0\r\nR 420=2.0\r\nR 430=5.0\r\nR 440=6.0\r\n"
         "R 450=1.5\r\n";
}

TEST(AscMeasurement, BlocksTextsAndSparkle) {
  std::string file = "header R 400=9\r\n";
  file += "Geometrie=-15\r\n" + Rows(0.10);
  file += "Geometrie=150\r\n" + Rows(0.20);  // twelve characters compared: the 15-degree block
  file += "Geometrie=25\r\n" + Rows(0.30, 3) + "Name=Red\r\n" + Rows(0.99);  // the name ends the block
  file += "Geometrie=45\r\n" + Rows(0.40);
  file += "Geometrie=75\r\n" + Rows(0.50);
  file += "Geometrie=110\r\n" + Rows(0.60) + "R 400=0.77\r\n";  // after 700 nm no block is current
  file += "Datum=2026-12-27\r\nInstrumentID=A1\r\n";
  file += Sparkle();
  file += "Geometrie=45\r\nR 400=0.88\r\n";  // after the graininess row nothing is read
  AscMeasurement m;
  ParseAscMeasurement(file, m);
  EXPECT_DOUBLE_EQ(m.Spectra[0][0], 0.10);
  EXPECT_DOUBLE_EQ(m.Spectra[1][30], 0.23);
  EXPECT_DOUBLE_EQ(m.Spectra[2][2], 0.302);
  EXPECT_EQ(m.Spectra[2][3], 0.0);
  EXPECT_DOUBLE_EQ(m.Spectra[3][0], 0.40);
  EXPECT_DOUBLE_EQ(m.Spectra[5][0], 0.60);
  EXPECT_DOUBLE_EQ(m.Spectra[5][30], 0.63);
  EXPECT_EQ(m.Spectra[6][0], 0.0);
  EXPECT_STREQ(m.Texts[0], "Red");
  EXPECT_STREQ(m.Texts[1], "2026-12-27");
  EXPECT_STREQ(m.Texts[2], "InstrumentID=A1");
  ASSERT_TRUE(m.SparkleRead);
  // By meaning: the S_i rows 390..410, the S_a rows 420..440.
  EXPECT_FLOAT_EQ(m.Effects[kTextureSi15], 2.0f);
  EXPECT_FLOAT_EQ(m.Effects[kTextureSa15], 2.0f);
  EXPECT_FLOAT_EQ(m.Effects[kTextureSi45], 3.0f);
  EXPECT_FLOAT_EQ(m.Effects[kTextureSa75], 6.0f);
  EXPECT_FLOAT_EQ(m.Effects[kTextureG], 1.5f);
  EXPECT_NEAR(m.Effects[kTextureSg15], 0.2 * std::pow(0.7, 5), 1e-6);  // about 0.0336
  EXPECT_FLOAT_EQ(m.Effects[kTextureSg75], SparkleGradeFromSiSa(4.0f, 6.0f));
}

TEST(AscMeasurement, SparkleFirstStopsReadingAndLongTextsAreCut) {
  const std::string name(300, 'n');
  AscMeasurement m;
  ParseAscMeasurement("Name=" + name + "\r\n" + Sparkle() + "Geometrie=-15\r\n" + Rows(0.1), m);
  EXPECT_TRUE(m.SparkleRead);
  EXPECT_EQ(m.Spectra[0][0], 0.0);
  EXPECT_EQ(std::string(m.Texts[0]), std::string(127, 'n'));

  AscMeasurement no_sparkle;
  ParseAscMeasurement("Geometrie=9999\r\nR 390=2.0\r\n", no_sparkle);
  EXPECT_FALSE(no_sparkle.SparkleRead);
  EXPECT_FLOAT_EQ(no_sparkle.Effects[kTextureSi15], 2.0f);
}

TEST(AscMeasurement, MissingFileLeavesTheReadingUntouched) {
  AscMeasurement m;
  m.Spectra[0][0] = 0.5;
  EXPECT_FALSE(ReadAscMeasurementFile("/nonexistent/folder/x.asc", m));
  EXPECT_EQ(m.Spectra[0][0], 0.5);
}

}  // namespace
}  // namespace core
