// Calibration, identification and the stored-data commands against the simulator.

#include <filesystem>

#include "sensorlib/tests/session_fixture.h"

namespace sensorlib::testing {
namespace {

using sim::Cm3600dSimulator;
using sim::PortCounts;

// Gives value, value + 1 and so on up to value + 38, with the six decimals of std::to_string:
// ThirtyNine(50) runs from 50.000000 to 88.000000.
std::string ThirtyNine(double value) {
  std::string text;
  for (int i = 0; i < 39; ++i) text += (i ? "," : "") + std::to_string(value + i);
  return text;
}

TEST_F(DravikSession, StatusAfterAResetSendsTheGainTableAndClearsCalibration) {
  Calibrate();
  ASSERT_EQ(Send("STR").text, "OK00,0,1");
  // The simulator now reports a reset in its STR answer, and the library is expected to react on
  // its own by sending the gain table.
  sim_.SetReset(true);
  EXPECT_EQ(Send("STR").text, "OK00,0,0");
  // Eighty "00" fields without a trailing comma, compared as a whole because the text must match
  // exactly. It is the last command received, so it followed the STR.
  std::string gain = "GAS,";
  for (int i = 0; i < 80; ++i) gain += i < 79 ? "00," : "00";
  EXPECT_EQ(sim_.Commands().back(), gain);
  // The integer at 9660 marks the stored calibration as valid and the readings follow four bytes
  // later. A reset must clear both, which is why the MES below is refused.
  EXPECT_EQ(FileI32(Data("dll3600s.wcr"), 9660), 0);
  EXPECT_EQ(FileF64(Data("dll3600s.wcr"), 9660 + 4), 0.0);
  EXPECT_EQ(FileI32(Data("dll3600s.hsd"), 0), 0);
  EXPECT_EQ(Send("MES").text, "ER07");
  // The gain table went out once: the instrument is no longer reset.
  EXPECT_EQ(Send("STR").text, "OK00,0,0");
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), gain), 1);
}

TEST_F(DravikSession, CalibrationReadingsOutsideTheirLimitsAreRefused) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  PortCounts black = Cm3600dSimulator::BlackTrap();
  // One channel at the limit is enough to refuse the zero calibration: 600 fails and 599 passes.
  // The flag in the file has to stay 0 after the refusal.
  black.sample[0][17] = 600;
  sim_.SetCounts(black);
  EXPECT_EQ(Send("UZC").text, "ER11");
  EXPECT_EQ(FileI32(Data("dll3600s.zcr"), 9660), 0);
  black.sample[0][17] = 599;
  sim_.SetCounts(black);
  EXPECT_EQ(Send("UZC").text, "OK00");

  PortCounts white = Cm3600dSimulator::WhiteTile();
  // White calibration has a lower limit instead: 1500 fails and 1501 passes, again tried on a
  // single channel.
  white.sample[0][3] = 1500;
  sim_.SetCounts(white);
  EXPECT_EQ(Send("CAL").text, "ER11");
  EXPECT_EQ(FileI32(Data("dll3600s.wcr"), 9660), 0);
  white.sample[0][3] = 1501;
  sim_.SetCounts(white);
  EXPECT_EQ(Send("CAL").text, "OK00");
  EXPECT_EQ(FileI32(Data("dll3600s.wcr"), 9660), 1);
}

// The calibration readings are the sums of their three repetitions times one third. A
// sample-channel matrix of 0.1 makes the converted counts fractions, for which that is not
// always the sum divided by 3.
TEST_F(DravikSession, CalibrationReadingsAreTheirSumsTimesOneThird) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  {
    // The matrix file carries the simulator's default unit id in its name. The inner block closes
    // the stream, so the data is on disk before the next command.
    std::ofstream matrix(Data("K0000001.ivl"), std::ios::binary);
    for (int r = 0; r < 40; ++r) {
      for (int c = 0; c < 40; ++c) matrix << (r == c ? " 0.100000 " : " 0.000000 ");
      matrix << "\n";
    }
  }
  // Sample counts of 0 on the trap keep a dark reading out of the expected values below.
  sim_.SetCounts(Cm3600dSimulator::BlackTrap());
  ASSERT_EQ(Send("UZC").text, "OK00");
  PortCounts white = Cm3600dSimulator::WhiteTile();
  // Each channel gets its own count, from 30001 to 31444, so a mix-up of channels would show.
  for (int ch = 0; ch < 40; ++ch) white.sample[0][ch] = 30001 + 37 * ch;
  sim_.SetCounts(white);
  ASSERT_EQ(Send("CAL").text, "OK00");
  for (int ch = 0; ch < 40; ++ch) {
    const double converted = 0.1 * (30001 + 37 * ch);
    // The comparison is exact, so the expected value repeats the same operations in the same
    // order; dividing by 3 could differ in the last bit.
    EXPECT_EQ(FileF64(Data("dll3600s.wcr"), 9660 + 4 + 8 * ch), (converted + converted + converted) * (1.0 / 3)) << ch;
  }
}

TEST_F(DravikSession, WeakReferenceAtZeroCalibrationWarnsAndStillWrites) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  PortCounts black = Cm3600dSimulator::BlackTrap();
  black.reference[1][13] = 12999;  // below 65 % of the instrument's zero level 20000
  sim_.SetCounts(black);
  const Reply r = Send("UZC");
  // A warning is neither success nor refusal: the result is -1, the text begins with OK, and the
  // record of the second line is still marked valid.
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.text, "OK02");
  EXPECT_EQ(FileI32(Data("dll3600s.zcr"), 9660 + 644), 1);
  // SCI only: the second line is not checked.
  ASSERT_EQ(Send("CPS,01,0,0,999,0").result, 0);
  EXPECT_EQ(Send("UZC").text, "OK00");
  // The same weak reference on the first line does warn with SCI only, so the check follows the
  // lines that are in use.
  black.reference[0][13] = 12999;
  sim_.SetCounts(black);
  EXPECT_EQ(Send("UZC").text, "OK02");
}

TEST_F(DravikSession, AnInstrumentOfAnotherKindIsIdentifiedAgainOnTheNextCommand) {
  // The code is changed before the first Send, as identification happens with the first command.
  sim_.SetIdentity("K0000001", 32);
  const Reply refused = Send("STR");
  EXPECT_EQ(refused.result, -2);
  EXPECT_EQ(refused.text, "ER32");
  sim_.SetIdentity("K0000001", 2);
  EXPECT_EQ(Send("STR").result, 0);
  const std::vector<std::string> sent = sim_.Commands();
  // Two IDRs but a single STR: the refused command never reached the instrument, and the rejected
  // identification was not kept for the second attempt.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "IDR"), 2);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "STR"), 1);
}

TEST_F(DravikSession, TheCm3300dTakesItsOwnConditionFileAndFewerCommands) {
  // copy_file without options fails if the target exists, so this relies on a session folder that
  // has no dll3300s.env yet.
  std::filesystem::copy_file(Data("dll3600s.env"), Data("dll3300s.env"));
  sim_.SetIdentity("K0000001", 12);
  EXPECT_EQ(Send("CPS,05,0,0,040,0").text, "ER00");
  EXPECT_EQ(Send("UKR,0,0,0,140").text, "ER00");
  EXPECT_EQ(Send("UVC").text, "ER00");
  EXPECT_EQ(Send("MDR,01").text, "ER00");
  EXPECT_EQ(Send("CPS,01,4,0,999,0").text, "OK00");
  // Only the file of the identified model changes: its third character follows the area 4 of the
  // CPS above, while the other file still begins with "010".
  EXPECT_EQ(FileText(Data("dll3300s.env")).substr(0, 3), "014");
  EXPECT_EQ(FileText(Data("dll3600s.env")).substr(0, 3), "010");
}

TEST_F(DravikSession, CoefficientTablesTravelInTwoHalves) {
  // The first half is acknowledged with "&" alone, which asks for the rest. The second half is
  // sent as bare numbers without a command name, so the two calls must follow each other directly.
  const Reply first = Send("UKS,0,1,2,141," + ThirtyNine(1.5));
  EXPECT_EQ(first.result, 0);
  EXPECT_EQ(first.text, "&");
  EXPECT_EQ(Send(ThirtyNine(-0.25)).text, "OK00");
  const Reply k = Send("UKR,0,1,2,141");
  ASSERT_EQ(k.result, 0);
  EXPECT_EQ(k.text.substr(0, 23), "OK00,  1.5000,  2.5000,");
  // Reading works the same way in reverse: UKR gives the coefficients and "&" fetches the offsets.
  const Reply o = Send("&");
  EXPECT_EQ(o.text.substr(0, 23), "OK00, -0.2500,  0.7500,");
  // Record 2 + 16 + 32 = 50 of both files.
  EXPECT_EQ(FileI32(Data("dll3600s.kis"), 49 * 160), 1);
  EXPECT_FLOAT_EQ(FileF32(Data("dll3600s.kis"), 49 * 160 + 4), 1.5f);

  // A continuation that does not come is lost: the command is refused and the next runs.
  ASSERT_EQ(Send("UKR,0,1,2,141").result, 0);
  EXPECT_EQ(Send("CIR").text, "ER00");
  EXPECT_EQ(Send("CIR").text, "OK00,00000001");
  // A UV code without coefficients and a half with fewer than 39 values are both refused.
  EXPECT_EQ(Send("UKR,0,1,2,040").text, "ER00");
  EXPECT_EQ(Send("UKS,0,1,2,141,1,2,3").text, "ER00");
}

TEST_F(DravikSession, StoredSettingsRoundTrip) {
  EXPECT_EQ(Send("PDS," + ThirtyNine(50)).text, "OK00");
  EXPECT_EQ(Send("PDR").text.substr(0, 19), "OK00, 50.00, 51.00,");
  const std::string bam = FileText(Data("dll3600s.bam"));
  // The file holds the same content twice, so its two halves must be identical.
  EXPECT_EQ(bam.substr(0, bam.size() / 2), bam.substr(bam.size() / 2));
  // The fields are the fit's step, target tint, tint tolerance, target whiteness and whiteness
  // tolerance, in the order of UvFitTables; the answer pads each number to six characters.
  EXPECT_EQ(Send("UPS,3,1.5,0.5,140.25,2").text, "OK00");
  EXPECT_EQ(Send("UPR").text, "OK00,3,  1.50,  0.50,140.25,  2.00");
  EXPECT_EQ(Send("UCS,01," + ThirtyNine(10)).text, "OK00");
  EXPECT_EQ(Send("UCR,01").text.substr(0, 19), "OK00, 10.00, 11.00,");
  // With 3 as the first character the second makes no difference: what is stored under "3x" is
  // read back under "39".
  EXPECT_EQ(Send("UCS,3x," + ThirtyNine(70)).text, "OK00");
  EXPECT_EQ(Send("UCR,39").text.substr(0, 12), "OK00, 70.00,");
  EXPECT_EQ(Send("UCR,4,").text, "ER00");
  EXPECT_EQ(Send("CDR,00").text.substr(0, 12), "OK00, " + std::to_string(Certified(0, 0)).substr(0, 5) + ",");
  EXPECT_EQ(Send("CDR,39").text.substr(0, 13), "OK00,100.00,1");
  EXPECT_EQ(Send("CDR,03").text, "ER00");
  EXPECT_EQ(Send("USS,1").text, "OK00");
  EXPECT_EQ(Send("USR").text, "OK00,1");
}

TEST_F(DravikSession, ConditionsReportedByTheInstrument) {
  ASSERT_EQ(Send("CPS,07,0,0,999,0").result, 0);
  // The simulator reports SCI and SCE on LAV.
  EXPECT_EQ(Send("CPR").text, "OK00,07,4,0,999,0");
  // CPR does more than report: the area the instrument gave replaces the 0 that CPS had stored.
  EXPECT_EQ(FileText(Data("dll3600s.env"))[2], '4');
  ASSERT_EQ(Send("CPS,01,0,0,999,0").result, 0);
  // With condition 01 there is no SCE result to read, so the selector is refused instead of
  // returning old values.
  EXPECT_EQ(Send("MDR,10").text, "ER00");
  // The UV-cut reading exists at 042; the adjusted one only at 140 to 143.
  ASSERT_EQ(Send("CPS,01,4,0,042,0").result, 0);
  EXPECT_EQ(Send("MDR,01").text.substr(0, 5), "OK00,");
  EXPECT_EQ(Send("MDR,02").text, "ER00");
  ASSERT_EQ(Send("CPS,01,4,0,142,0").result, 0);
  EXPECT_EQ(Send("MDR,02").text.substr(0, 5), "OK00,");
  // With a last field of 1, which selects transmittance, area 3 is accepted and area 0 refused.
  ASSERT_EQ(Send("CPS,01,3,0,999,1").result, 0);
  EXPECT_EQ(Send("CPS,01,0,0,999,1").text, "ER00");
}

TEST_F(DravikSession, ConditionsTheRecordCannotHoldAreAnsweredButNotStored) {
  // Mode 2 sends the report of the coming failure to the log file instead of a reporter.
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  ASSERT_EQ(Send("CPS,07,0,1,999,0").result, 0);
  // An area the condition record does not know: the write is refused, the answer still given.
  sim_.ReplaceNextAnswer("OK00,0,9\r");
  const Reply r = Send("CPR");
  EXPECT_EQ(r.result, -4);
  EXPECT_EQ(r.text, "OK00,07,0,9,999,0");
  // The file still holds the 1 from the CPS above, which shows that the refused write changed
  // nothing.
  EXPECT_EQ(FileText(Data("dll3600s.env"))[3], '1');
}

TEST_F(DravikSession, TransmittanceIsSampleOverAirTimesTheCalibrationValues) {
  Calibrate("CPS,01,3,0,999,1");
  PortCounts sample = Cm3600dSimulator::WhiteTile();
  // Integer division drops the remainder: 30250 / 4 is 7562, or 24.998 percent, hence the
  // tolerance around 25.
  for (int ch = 0; ch < 40; ++ch) sample.sample[0][ch] /= 4;
  sim_.SetCounts(sample);
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> t = Values(Send("MDR,30").text);
  ASSERT_EQ(t.size(), 39u);
  for (double v : t) EXPECT_NEAR(v, 25.0, 0.02);
  const std::vector<std::string> sent = sim_.Commands();
  // MES,3 is the last command although MDR came after it, so MDR answers from stored results
  // without using the line.
  EXPECT_EQ(sent.back(), "MES,3");
  EXPECT_EQ(Send("STR").text, "OK00,0,1");
}

TEST_F(DravikSession, AdjustedUvNeedsItsCoefficients) {
  Calibrate("CPS,01,0,0,142,0");
  // The white tile shows no fluorescence: no fit, and nothing is written.
  EXPECT_EQ(Send("UVC").text, "ER30");
  const std::vector<std::uint8_t> kis = FileBytes(Data("dll3600s.kis"));
  platform::bytes::ByteReader records(kis);
  // The first integer of each of the 96 records is its valid flag; all of them must still be 0
  // after a failed fit.
  for (int r = 0; r < 96; ++r) EXPECT_EQ(records.I32(160 * r), 0) << r;
  EXPECT_EQ(Send("STR").text, "OK00,0,0");
  EXPECT_EQ(Send("MES").text, "ER07");
  // With coefficients of 1 and offsets of 0 the adjusted values are the UV-included ones.
  std::string ones, zeros;
  for (int i = 0; i < 39; ++i) {
    ones += (i ? ",1" : "1");
    zeros += (i ? ",0" : "0");
  }
  // Coefficients entered by hand count as much as fitted ones: after both halves STR reports
  // ready.
  ASSERT_EQ(Send("UKS,0,0,0,142," + ones).text, "&");
  ASSERT_EQ(Send(zeros).text, "OK00");
  EXPECT_EQ(Send("STR").text, "OK00,0,1");
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(sent.back(), "MES,2");
  // The adjusted value is cut + (full - cut) * 1 + 0, which is the full one, so the texts must
  // match exactly.
  EXPECT_EQ(Send("MDR,02").text, Send("MDR,00").text);
  const std::vector<double> cut = Values(Send("MDR,01").text);
  ASSERT_EQ(cut.size(), 39u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cut[k], 0.0) << k;  // below the 420 nm cut-off
  EXPECT_NEAR(cut[20], Certified(0, 20), 0.01);
}

TEST_F(DravikSession, UvCalibrationFitsAFluorescentStandard) {
  Calibrate("CPS,01,0,0,142,0");
  // A standard that fluoresces between 420 and 510 nm: less light there behind the UV cut.
  PortCounts standard = Cm3600dSimulator::WhiteTile();
  for (int ch = 6; ch <= 15; ++ch) standard.sample[2][ch] = standard.sample[2][ch] * 9 / 10;
  sim_.SetCounts(standard);
  // Certified: halfway between the standard under the cut and with the UV included.
  std::string target;
  std::vector<double> expected;
  for (int k = 0; k < 39; ++k) {
    // With 90 included and 81 cut the target is 85.5, so the fit should find (85.5 - 81) / 9 = 0.5
    // in these bands. Elsewhere the target equals the measured spectrum and needs no offset.
    const double v = (k >= 6 && k <= 15) ? 0.95 * Certified(0, k) : Certified(0, k);
    expected.push_back(v);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%s%.4f", k ? "," : "", v);
    target += cell;
  }
  ASSERT_EQ(Send("PDS," + target).text, "OK00");
  ASSERT_EQ(Send("UPS,0,0,1,100,1").text, "OK00");
  // The certified-reflectance fit needs no colour-matching table; the whiteness fit does.
  const std::filesystem::path jis = Data("dll3600s.jis");
  const std::filesystem::path kept = Data("kept.jis");
  // Moving the table away proves which method reads it: step 0 still succeeds, while step 2 fails
  // with -4. It must be moved back for the rest of the test.
  std::filesystem::rename(jis, kept);
  ASSERT_EQ(Send("UVC").text, "OK00");
  ASSERT_EQ(Send("UPS,2,0,1,1000,0.01").text, "OK00");
  EXPECT_EQ(Send("UVC").result, -4);
  std::filesystem::rename(kept, jis);
  ASSERT_EQ(Send("UPS,0,0,1,100,1").text, "OK00");
  ASSERT_EQ(Send("UVC").text, "OK00");
  EXPECT_EQ(Send("STR").text, "OK00,0,1");
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> adjusted = Values(Send("MDR,02").text);
  ASSERT_EQ(adjusted.size(), 39u);
  for (int k = 0; k < 39; ++k) EXPECT_NEAR(adjusted[k], expected[k], 0.02) << k;

  // A whiteness no ramp reaches: the search ends with its error and writes nothing.
  ASSERT_EQ(Send("UPS,2,0,1,1000,0.01").text, "OK00");
  EXPECT_EQ(Send("UVC").text, "ER31");
  // The earlier successful fit does not remain in force: after the failure a measurement is
  // refused again.
  EXPECT_EQ(Send("MES").text, "ER07");
}

TEST_F(DravikSession, OnlyTheLastLoggedErrorIsKept) {
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  EXPECT_EQ(FileText(Data("dll3600s.ems")), "2\n");
  // Removing a file the command needs is what provokes the failure, and the log must name exactly
  // that file.
  std::filesystem::remove(Data("00000001.ctr"));
  ASSERT_EQ(Send("CDR,30").result, -4);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "File Open Error\nFilename : 00000001.ctr");
  std::filesystem::remove(Data("00000001.cwl"));
  ASSERT_EQ(Send("CDR,00").result, -4);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "File Open Error\nFilename : 00000001.cwl");
  // The tile table is read before the selector is checked: a missing table is what is
  // reported, and only a bad area is refused before any file is opened.
  std::filesystem::remove(Data("dll3600s.log"));
  EXPECT_EQ(Send("CDR,20").result, -4);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "File Open Error\nFilename : 00000001.cwl");
  const Reply bad_area = Send("CDR,23");
  EXPECT_EQ(bad_area.result, -2);
  EXPECT_EQ(bad_area.text, "ER00");
}

TEST_F(DravikSession, UserCalibrationScalesMeasurementsOntoTheReference) {
  Calibrate();
  std::string reference;
  // Whole numbers with ".25" appended, 50.25 to 88.25, give every band its own reference value.
  for (int k = 0; k < 39; ++k) reference += (k ? "," : "") + std::to_string(50 + k) + ".25";
  ASSERT_EQ(Send("UCS,00," + reference).text, "OK00");
  ASSERT_EQ(Send("UCS,10," + reference).text, "OK00");
  EXPECT_EQ(Send("USC").text, "ER00");  // only with the user calibration switched on
  ASSERT_EQ(Send("USS,1").text, "OK00");
  // Switching the user calibration on is not enough: until USC has produced factors a measurement
  // is refused.
  EXPECT_EQ(Send("MES").text, "ER11");  // no factors yet
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  ASSERT_EQ(Send("USC").text, "OK00");
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> sci = Values(Send("MDR,00").text);
  const std::vector<double> sce = Values(Send("MDR,10").text);
  ASSERT_EQ(sci.size(), 39u);
  ASSERT_EQ(sce.size(), 39u);
  for (int k = 0; k < 39; ++k) {
    // The tile itself is measured again, so both components must give the reference; the tolerance
    // covers answers rounded to two decimals.
    EXPECT_NEAR(sci[k], 50.25 + k, 0.011) << k;
    EXPECT_NEAR(sce[k], 50.25 + k, 0.011) << k;
  }
  // A reference sample with no light in a channel gives no factor: refused, never infinite.
  PortCounts dark = Cm3600dSimulator::WhiteTile();
  // The factor is the reference divided by the reading, so a single dark channel has to stop the
  // whole calibration.
  for (int line = 0; line < 3; ++line) dark.sample[line][20] = 0;
  sim_.SetCounts(dark);
  EXPECT_EQ(Send("USC").text, "ER11");
}

TEST_F(DravikSession, TheAlternativeConversionAlsoTiesTheWhiteTileToItsValues) {
  {
    // The file belongs to the simulator's default unit id and must be in place before Calibrate,
    // so that calibration and measurement use the same conversion.
    std::ofstream inf(Data("K0000001.inf"), std::ios::binary | std::ios::trunc);
    inf << "B\n";
  }
  Calibrate();
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> sci = Values(Send("MDR,00").text);
  ASSERT_EQ(sci.size(), 39u);
  for (int k = 0; k < 39; ++k) EXPECT_NEAR(sci[k], Certified(0, k), 0.01) << k;
  PortCounts half = Cm3600dSimulator::WhiteTile();
  for (int line = 0; line < 3; ++line)
    for (int ch = 0; ch < 40; ++ch) half.sample[line][ch] /= 2;
  sim_.SetCounts(half);
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> grey = Values(Send("MDR,00").text);
  ASSERT_EQ(grey.size(), 39u);
  for (int k = 0; k < 39; ++k)
    EXPECT_NEAR(grey[k], Certified(0, k) * half.sample[0][k] / Cm3600dSimulator::WhiteTile().sample[0][k], 0.01) << k;
}

TEST_F(DravikSession, PortArgumentsOutsideTheirSetsFailQuietly) {
  // Reports go to the log file in this mode, so the missing log checked below proves that the
  // rejected arguments were not reported.
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  ASSERT_EQ(Send("STR").result, 0);
  EXPECT_EQ(instruments::SensorOpenToCmd(0, 9600), -3);
  // Port numbers start at 1 and the library has room for 99, so 0 and 100 lie just outside on
  // either side.
  EXPECT_EQ(instruments::SensorOpenToCmd(100, 9600), -3);
  EXPECT_EQ(instruments::SensorOpenToCmd(kPort, 38400), -3);
  EXPECT_EQ(instruments::SensorCloseToCmd(0), -3);
  EXPECT_FALSE(std::filesystem::exists(Data("dll3600s.log")));
  // A port that was never opened fails its exchange and says which operation failed.
  ::setenv("ORBANTH_COM7", (SessionFolder() / "no-such-port").c_str(), 1);
  EXPECT_EQ(instruments::SensorOpenToCmd(7, 9600), -3);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "Communication Error\nFunction: SioReset");
  // The failed open has still made port 7 the current one: the next command fails there, at its
  // first step of clearing the receive buffer.
  EXPECT_EQ(Send("STR").result, -3);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "Communication Error\nFunction: SioRxClean");
}

}  // namespace
}  // namespace sensorlib::testing
