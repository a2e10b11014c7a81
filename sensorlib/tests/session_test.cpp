// The library against the simulated CM-3600d, through the program's binding.

#include <chrono>

#include "sensorlib/tests/session_fixture.h"

namespace sensorlib::testing {
namespace {

using sim::Cm3600dSimulator;
using sim::PortCounts;

PortCounts SampleCounts() {
  PortCounts c = Cm3600dSimulator::WhiteTile();
  for (int line = 0; line < 3; ++line)
    for (int ch = 0; ch < 40; ++ch) c.sample[line][ch] = c.sample[line][ch] * (20 + ch * 3 / 2) / 100;
  return c;
}

TEST_F(DravikSession, MainSequenceGivesSampleOverWhiteTimesTheCertifiedTile) {
  const Reply idr = Send("IDR");
  EXPECT_EQ(idr.result, 0);
  // A code-2 instrument answers with a blank for the code's leading zero.
  EXPECT_EQ(idr.text.substr(0, 7), "OK00, 2");
  EXPECT_EQ(idr.text.substr(12, 8), "K0000001");
  Calibrate();
  EXPECT_EQ(Send("STR").text, "OK00,0,1");

  const PortCounts white = Cm3600dSimulator::WhiteTile();
  const PortCounts sample = SampleCounts();
  sim_.SetCounts(sample);
  EXPECT_EQ(Send("MES").result, 0);
  const Reply sci = Send("MDR,00");
  ASSERT_EQ(sci.result, 0);
  ASSERT_EQ(sci.text.substr(0, 5), "OK00,");
  const std::vector<double> v = Values(sci.text);
  ASSERT_EQ(v.size(), 39u);
  for (int k = 0; k < 39; ++k) {
    const double expected = static_cast<double>(sample.sample[0][k]) / white.sample[0][k] * Certified(0, k);
    EXPECT_NEAR(v[k], expected, 0.01) << "band " << k;
  }
  const Reply sce = Send("MDR,10");
  ASSERT_EQ(sce.result, 0);
  const std::vector<double> e = Values(sce.text);
  ASSERT_EQ(e.size(), 39u);
  for (int k = 0; k < 39; ++k) {
    EXPECT_GE(e[k], 0.0);
    EXPECT_LE(e[k], v[k] + 0.005);
  }

  // The instrument was told the conditions: SCI+SCE (field 1), LAV; MES type 0 each time.
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "CPS,1,0"), sent.end());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "MES,0"), 3 + 3 + 1);
}

// What the instrument is told for each caller's conditions, and the measure command the
// conditions then give (sent before the missing calibration ends it).
TEST_F(DravikSession, ConditionsGiveTheirInstrumentCommands) {
  struct Case {
    const char* conditions;
    const char* instrument;
    const char* record;  // bytes 0-8 of the condition file
    const char* measure;
  } cases[] = {
      {"CPS,05,0,1,040,0", "CPS,0,1",
       "0501\0"
       "0400",
       "MES,1"},
      {"CPS,01,4,2,042,0", "CPS,1,2",
       "0142\0"
       "0420",
       "MES,2"},
      {"CPS,01,4,0,140,0", "CPS,1,0",
       "0140\0"
       "1400",
       "MES,1"},
      {"CPS,01,4,0,141,0", "CPS,1,0",
       "0140\0"
       "1410",
       "MES,5"},
      {"CPS,01,4,0,142,0", "CPS,1,0",
       "0140\0"
       "1420",
       "MES,2"},
      {"CPS,01,4,0,143,0", "CPS,1,0",
       "0140\0"
       "1430",
       "MES,7"},
      {"CPS,01,3,0,999,1", "CPS,0,0",
       "0130\0"
       "9991",
       "MES,3"},
      {"CPS,03,4,0,999,0", "CPS,1,0",
       "0340\0"
       "9990",
       "MES,0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Send(c.conditions).text, "OK00") << c.conditions;
    EXPECT_EQ(sim_.Commands().back(), c.instrument) << c.conditions;
    EXPECT_EQ(FileText(Data("dll3600s.env")).substr(0, 9), std::string(c.record, 9)) << c.conditions;
    const std::size_t before = sim_.Commands().size();
    const Reply mes = Send("MES");
    EXPECT_EQ(mes.text, "ER07") << c.conditions;
    const std::vector<std::string> sent = sim_.Commands();
    // One exchange per averaged reading, each with the answer lines of its type.
    const std::vector<std::string> expected(std::stoul(std::string(c.conditions + 4, 2)), c.measure);
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()), expected) << c.conditions;
  }
}

// The command table as the caller sees it: what each command sends to the instrument (the
// stored-data commands send nothing) and the shape of its reply, the value lists in "%6.2f"
// or "%8.4f" cells joined by commas without a trailing one.
TEST_F(DravikSession, CommandTableSendsAndRepliesAsListed) {
  std::string values;
  for (int i = 0; i < 39; ++i) values += (i ? "," : "") + std::to_string(40 + i) + ".5";
  struct Case {
    std::string command;
    std::vector<std::string> instrument;
    std::string reply;  // the whole reply, or its fixed start when `cells` is non-zero
    int cells;          // values after the start
    int width;          // characters of each value cell
    int decimals;
  } cases[] = {
      {"CPS,01,4,0,999,0", {"CPS,1,0"}, "OK00", 0, 0, 0},
      {"CPR", {"CPR"}, "OK00,01,4,0,999,0", 0, 0, 0},
      {"IDR", {"IDR"}, "OK00, 2,1.00K0000001,CM-3600d,000", 0, 0, 0},
      {"STR", {"STR"}, "OK00,0,1", 0, 0, 0},
      {"MES", {"MES,0"}, "OK00", 0, 0, 0},
      {"MDR,00", {}, "OK00,", 39, 6, 2},
      {"MDR,10", {}, "OK00,", 39, 6, 2},
      {"CDR,00", {}, "OK00,", 39, 6, 2},
      {"CDR,12", {}, "OK00,", 39, 6, 2},
      {"CIS,00000001", {}, "OK00", 0, 0, 0},
      {"CIR", {}, "OK00,00000001", 0, 0, 0},
      {"UPS,0,0,1,100,1", {}, "OK00", 0, 0, 0},
      {"UPR", {}, "OK00,0,  0.00,  1.00,100.00,  1.00", 0, 0, 0},
      {"PDS," + values, {}, "OK00", 0, 0, 0},
      {"PDR", {}, "OK00,", 39, 6, 2},
      {"UCS,00," + values, {}, "OK00", 0, 0, 0},
      {"UCR,00", {}, "OK00,", 39, 6, 2},
      {"USS,0", {}, "OK00", 0, 0, 0},
      {"USR", {}, "OK00,0", 0, 0, 0},
      {"UKS,0,0,0,140," + values, {}, "&", 0, 0, 0},
      {values, {}, "OK00", 0, 0, 0},
      {"UKR,0,0,0,140", {}, "OK00,", 39, 8, 4},
      {"&", {}, "OK00,", 39, 8, 4},
      {"EMS,1", {}, "OK00", 0, 0, 0},
      // Refused before anything is measured: no user calibration, no adjusted UV code.
      {"USC", {}, "ER00", 0, 0, 0},
      {"UVC", {}, "ER00", 0, 0, 0},
  };
  Calibrate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 20));
    const std::size_t before = sim_.Commands().size();
    const Reply r = Send(c.command);
    EXPECT_EQ(r.result, 0 - (r.text.compare(0, 2, "ER") == 0 ? 2 : 0));
    const std::vector<std::string> sent = sim_.Commands();
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()), c.instrument);
    if (c.cells == 0) {
      EXPECT_EQ(r.text, c.reply);
      continue;
    }
    ASSERT_EQ(r.text.substr(0, c.reply.size()), c.reply);
    std::vector<std::string> cells;
    std::size_t at = c.reply.size();
    for (;;) {
      const std::size_t comma = r.text.find(',', at);
      cells.push_back(r.text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    ASSERT_EQ(static_cast<int>(cells.size()), c.cells);
    for (const std::string& cell : cells) {
      EXPECT_EQ(static_cast<int>(cell.size()), c.width) << "'" << cell << "'";
      const std::size_t point = cell.find('.');
      ASSERT_NE(point, std::string::npos) << cell;
      EXPECT_EQ(static_cast<int>(cell.size() - point - 1), c.decimals) << cell;
    }
  }
  // The calibration commands measure three times; zero calibration reads the zero levels first.
  sim_.SetCounts(Cm3600dSimulator::BlackTrap());
  std::size_t before = sim_.Commands().size();
  ASSERT_EQ(Send("UZC").text, "OK00");
  std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()),
            (std::vector<std::string>{"ZCR", "MES,0", "MES,0", "MES,0"}));
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  before = sim_.Commands().size();
  ASSERT_EQ(Send("CAL").text, "OK00");
  sent = sim_.Commands();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()),
            (std::vector<std::string>{"MES,0", "MES,0", "MES,0"}));
}

TEST_F(DravikSession, TheWhiteTileMeasuresAsItsCertifiedValues) {
  Calibrate();
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  ASSERT_EQ(Send("MES").result, 0);
  const std::vector<double> sci = Values(Send("MDR,00").text);
  const std::vector<double> sce = Values(Send("MDR,10").text);
  ASSERT_EQ(sci.size(), 39u);
  ASSERT_EQ(sce.size(), 39u);
  for (int k = 0; k < 39; ++k) {
    EXPECT_NEAR(sci[k], Certified(0, k), 0.01) << k;
    EXPECT_NEAR(sce[k], Certified(1, k), 0.01) << k;
  }
}

TEST_F(DravikSession, CalibrationRecordsSitAtTheirOffsets) {
  Calibrate();
  const PortCounts white = Cm3600dSimulator::WhiteTile();
  // Mode '4' files with mode '1': the second group of 15 records, LAV, slots 1 and 2.
  const std::vector<std::uint8_t> zcr = FileBytes(Data("dll3600s.zcr"));
  const std::vector<std::uint8_t> wcr = FileBytes(Data("dll3600s.wcr"));
  ASSERT_EQ(zcr.size(), 19320u);
  ASSERT_EQ(wcr.size(), 19320u);
  platform::bytes::ByteReader z(zcr), w(wcr);
  for (int slot = 0; slot < 2; ++slot) {
    const std::size_t at = 9660 + 644 * slot;
    EXPECT_EQ(z.I32(at), 1);
    EXPECT_EQ(w.I32(at), 1);
    for (int c = 0; c < 40; ++c) {
      EXPECT_DOUBLE_EQ(z.F64(at + 4 + 8 * c), 0.0);
      EXPECT_DOUBLE_EQ(z.F64(at + 324 + 8 * c), 20000.0);
      EXPECT_DOUBLE_EQ(w.F64(at + 4 + 8 * c), white.sample[slot][c]);
      EXPECT_DOUBLE_EQ(w.F64(at + 324 + 8 * c), 20000.0);
    }
  }
  // Nothing else was written: the mode-0 group and slot 3 stay empty.
  EXPECT_EQ(z.I32(0), 0);
  EXPECT_EQ(w.I32(9660 + 644 * 2), 0);

  // The measured white tile: slot 1 (set 0) and slot 2 (set 1, not SCI-only), LAV.
  const std::vector<std::uint8_t> hsd = FileBytes(Data("dll3600s.hsd"));
  ASSERT_EQ(hsd.size(), 2880u);
  platform::bytes::ByteReader h(hsd);
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(h.I32(160 * slot), 1);
    // Counts over the reference, times the white reference block of the lens table.
    const std::vector<double> block = TableValues(Data("K0000001.cxl"), kBlockStart[slot], 39);
    ASSERT_EQ(block.size(), 39u);
    for (int k = 0; k < 39; ++k) {
      const double expected = white.sample[slot][k] / 20000.0 * block[static_cast<std::size_t>(k)];
      EXPECT_NEAR(h.F32(160 * slot + 4 + 4 * k), expected, 1e-3 * expected) << slot << " " << k;
    }
  }
  EXPECT_EQ(h.I32(160 * 5), 0);
  EXPECT_TRUE(z.ok() && w.ok() && h.ok());
}

TEST_F(DravikSession, SilentInstrumentEndsMesWithATimeOutInTheLog) {
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  Calibrate();
  sim_.SwitchOff(true);
  ::setenv("DRAVIK_LINE_TIMEOUT_MS", "300", 1);
  const auto start = std::chrono::steady_clock::now();
  const Reply mes = Send("MES");
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(mes.result, -3);
  EXPECT_EQ(mes.text, "");
  EXPECT_EQ(FileText(Data("dll3600s.log")), "Communication Error\nFunction: Communication TimeOut");
  EXPECT_LT(spent, std::chrono::seconds(10));
}

TEST_F(DravikSession, UnitIdThatWouldLeaveTheDataFolderIsRefused) {
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  ASSERT_EQ(Send("IDR").result, 0);
  for (const char* id : {"K00/0001", "..\\..\\ab", "K 000001"}) {
    sim_.SetIdentity(id, 2);
    EXPECT_EQ(Send("IDR").result, -4) << id;
    EXPECT_EQ(FileText(Data("dll3600s.log")).substr(0, 15), "DLL Data Error\n") << id;
  }
  // The stored unit id is the last good one.
  EXPECT_EQ(FileText(Data("dll3600s.env")).substr(9, 8), "K0000001");
}

TEST_F(DravikSession, MeasurementNeedsCalibration) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  // Loaded afresh, the library identified the instrument before its first command.
  ASSERT_GE(sim_.Commands().size(), 2u);
  EXPECT_EQ(sim_.Commands()[0], "IDR");
  EXPECT_EQ(sim_.Commands()[1], "CPS,1,0");
  EXPECT_EQ(Send("STR").text, "OK00,0,0");
  const Reply mes = Send("MES");
  EXPECT_EQ(mes.result, -2);
  EXPECT_EQ(mes.text, "ER07");
}

// A reading above 200 % is still a reading: MES warns with OK06 and MDR gives the values it
// kept; one below 200 % measures without the warning.
TEST_F(DravikSession, ReadingsAbove200PercentWarnAndAreKept) {
  // Calibrated on a tile half as bright, so that the full range of the counts reaches 200 %.
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  sim_.SetCounts(Cm3600dSimulator::BlackTrap());
  ASSERT_EQ(Send("UZC").text, "OK00");
  PortCounts dim = Cm3600dSimulator::WhiteTile();
  for (auto& line : dim.sample)
    for (int& count : line) count /= 2;
  sim_.SetCounts(dim);
  ASSERT_EQ(Send("CAL").text, "OK00");
  constexpr int kBand = 20;
  for (const double target : {185.0, 215.0}) {
    SCOPED_TRACE(target);
    PortCounts c = dim;
    for (auto& line : c.sample) line[kBand] = static_cast<int>(line[kBand] * target / Certified(0, kBand));
    sim_.SetCounts(c);
    const Reply mes = Send("MES");
    const bool over = target > 200;
    EXPECT_EQ(mes.result, over ? -1 : 0);
    EXPECT_EQ(mes.text, over ? "OK06" : "OK00");
    const std::vector<double> v = Values(Send("MDR,00").text);
    ASSERT_EQ(v.size(), 39u);
    EXPECT_NEAR(v[kBand], target, 2.0);
    EXPECT_NEAR(v[kBand - 1], Certified(0, kBand - 1), 0.05);
  }
}

TEST_F(DravikSession, InstrumentRefusalsEndTheCommandWithTheirCode) {
  Calibrate();
  sim_.FailNextMeasurement("ER07");
  EXPECT_EQ(Send("MES").text, "ER07");
  // Not ready twice, then the reading.
  sim_.SetNotReady(2);
  EXPECT_EQ(Send("MES").result, 0);
  // Never ready: the retries end at the bound with the instrument's code.
  ::setenv("DRAVIK_LINE_TIMEOUT_MS", "300", 1);
  sim_.SetNotReady(1000000);
  const Reply busy = Send("MES");
  EXPECT_EQ(busy.result, -2);
  EXPECT_EQ(busy.text, "ER28");
}

TEST_F(DravikSession, ShortOrGarbledAnswersAreFailuresNeverReadings) {
  Calibrate();
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  ASSERT_EQ(Send("MES").result, 0);
  const std::string before = Send("MDR,00").text;
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  for (const char* answer : {"OK00,1,2,3\rOK00,1,2,3\r", "OK00,\r\r", "OK00,1x2\rOK00\r"}) {
    sim_.SetCounts(SampleCounts());
    sim_.ReplaceNextAnswer(answer);
    EXPECT_EQ(Send("MES").result, -3) << answer;
  }
  sim_.ReplaceNextAnswer("OK0\r");
  EXPECT_EQ(Send("STR").result, -3);
  sim_.ReplaceNextAnswer("OK00,02\r");
  EXPECT_EQ(Send("IDR").result, -3);
  sim_.ReplaceNextAnswer("OK00,0\r");
  EXPECT_EQ(Send("CPR").result, -3);
  // The earlier reading is what MDR still reports.
  EXPECT_EQ(Send("MDR,00").text, before);
}

TEST_F(DravikSession, AnswerLinesAreBoundedByTheirShareOfTheBuffer) {
  ASSERT_EQ(Send("EMS,2").text, "OK00");
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  // The status answer has ten bytes: nine characters and the CR fit, ten characters do not.
  sim_.ReplaceNextAnswer("OK00,0,0x\r");
  EXPECT_EQ(Send("STR").text, "OK00,0,0");
  sim_.ReplaceNextAnswer("OK00,0,0xx\r");
  EXPECT_EQ(Send("STR").result, -3);
  EXPECT_EQ(FileText(Data("dll3600s.log")), "Communication Error\nFunction: Communication Data OverFlow");
}

TEST_F(DravikSession, ReplyCopyKeepsTheCallersLength) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  char four[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(instruments::SensorSendToCmd("CIS,12345678", four, 4), 0);
  EXPECT_EQ(std::string(four, 5), "OK00x");
  char room[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(instruments::SensorSendToCmd("CIS,12345678", room, 5), 0);
  EXPECT_EQ(std::string(room, 6), std::string("OK00\0x", 6));
  char five[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(instruments::SensorSendToCmd("CIR", five, 5), 0);
  EXPECT_EQ(std::string(five, 5), "OK00,");
  char six[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(instruments::SensorSendToCmd("USR", six, 6), 0);
  EXPECT_EQ(std::string(six, 6), "OK00,0");
  EXPECT_EQ(Send("CIR").text, "OK00,12345678");
}

TEST_F(DravikSession, UnknownCommandsAndMalformedFieldsAreRefused) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  for (const char* command : {"XYZ", "ME", "", "CPS,00,0,0,999,0", "CPS,01,0,0,999,1", "CIS,1234567A", "EMS,3", "USS,2",
                              "MDR,20", "MDR,01", "CDR,20", "UPS,4,0,1,100,1", "UPS,1,0,1000000000000,100,1"}) {
    const Reply r = Send(command);
    EXPECT_EQ(r.result, -2) << command;
    EXPECT_EQ(r.text, "ER00") << command;
  }
  // The refused CPS wrote nothing: the conditions are those of the first.
  const std::string env = FileText(Data("dll3600s.env"));
  EXPECT_EQ(env.substr(0, 9), std::string("0140\0"
                                          "9990",
                                          9));
  EXPECT_EQ(Send("CIR").text, "OK00,00000001");
}

}  // namespace
}  // namespace sensorlib::testing
