// The library's data-file layer and arithmetic, without an instrument.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sensorlib/library/correction.h"
#include "sensorlib/library/files.h"
#include "sensorlib/library/link.h"
#include "sensorlib/library/state.h"
#include "sensorlib/library/uv_fit.h"
#include "sensorlib/sim/cm3600d_simulator.h"
#include "sensorlib/tests/generated_tables.h"

namespace sensorlib {
namespace {

namespace fs = std::filesystem;

// Fixture that gives a test freshly generated tables in a folder named after the process id, so
// test processes running side by side do not share files. Library state is global, so SetUp points
// it at that folder again before each test.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dravik-core-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    // A fatal failure here ends SetUp, and the test body is then skipped instead of running
    // against a half-filled folder.
    ASSERT_TRUE(testing::GenerateTables(folder_));
    InitLibraryInstance("/nowhere");
    // Set after InitLibraryInstance, which is given another path, and before ReadConditionFile,
    // which looks for its file here.
    State().data_folder = folder_.string() + "/";
    SensorConditions c;
    ASSERT_EQ(ReadConditionFile(c), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Replaces the whole file. Binary mode and the string's own length let zero bytes through
  // unchanged, and the stream closes on return, so the library then reads complete contents.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::uintmax_t Size(const std::string& name) { return fs::file_size(folder_ / name); }

  fs::path folder_;
};

// Fields are read from the last of the count characters to the first. "1.2.3" shows it: 3, then a
// point makes 0.3, 2 makes 2.3, the next point 0.23, and 1 gives 1.23. Other characters are
// skipped, so "1,5" is 15. A minus marks the whole result as negative, so "--3" is -3, and a count
// of zero gives 0.
TEST(FieldParsing, RightToLeftRules) {
  struct Case {
    const char* text;
    int count;
    double value;
  } cases[] = {{"12.345", 6, 12.345}, {" -0.50", 6, -0.5}, {"1.2.3", 5, 1.23}, {"1,5", 3, 15}, {"1e5", 3, 15},
               {"00012.50", 8, 12.5}, {"00012.50", 6, 12}, {"--3", 3, -3},     {"7", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ParseDoubleField(c.text, c.count), c.value, 1e-12) << c.text << " " << c.count;
    EXPECT_NEAR(ParseFloatField(c.text, c.count), c.value, 1e-5) << c.text;
  }
  // A leading zero does not mean octal: "040" is 40, not 32.
  EXPECT_EQ(ParseIntegerField("040", 3), 40);
  EXPECT_EQ(ParseIntegerField("999", 3), 999);
  EXPECT_EQ(ParseIntegerField("1-2", 3), -12);
  EXPECT_EQ(RaiseToPower(2.0f, 3), 8.0f);
  EXPECT_EQ(RaiseToPower(2.0f, 0), 1.0f);
  // A negative exponent acts like zero: the result is 1, not 0.5.
  EXPECT_EQ(RaiseToPower(2.0f, -1), 1.0f);
}

TEST(ConditionRecord, Validation) {
  SensorConditions good;
  // The length is given because byte 4 is zero and a string copy would stop there. Bytes 0 and 1
  // hold "01", 2 holds '4', 3 holds '0', 5 to 7 hold "999" and 8 holds '0'.
  std::memcpy(good.bytes.data(),
              "0140\0"
              "9990",
              9);
  good.bytes[25] = '0';
  EXPECT_EQ(ValidateConditions(good), 0);
  struct Change {
    int offset;
    const char* text;
    bool valid;
  } changes[] = {{0, "00", false},  {0, "A0", false}, {0, "99", true},  {2, "2", false},
                 {2, "1", true},    {3, "3", false},  {5, " 40", true}, {5, "041", false},
                 {5, "-40", false}, {8, "2", false},  {25, "1", true},  {25, "x", false}};
  for (const Change& c : changes) {
    // Each change starts from the good record, so one bad field cannot hide the verdict on the
    // next. strlen leaves out the terminator, so the byte after the changed text keeps its value.
    SensorConditions r = good;
    std::memcpy(r.bytes.data() + c.offset, c.text, std::strlen(c.text));
    EXPECT_EQ(ValidateConditions(r) == 0, c.valid) << c.offset << " '" << c.text << "'";
  }
}

TEST_F(DataFolder, ConditionFileIsValidatedBothWays) {
  // Copied with an explicit length of 38, the size of the record in the file, so bytes after a
  // zero are compared too.
  const std::string before(reinterpret_cast<const char*>(State().mirror.bytes.data()), 38);
  SensorConditions bad = State().mirror;
  // "00" is outside the accepted range of the first field. The refusal must leave the mirror in
  // memory as it was.
  bad.bytes[0] = bad.bytes[1] = '0';
  EXPECT_EQ(WriteConditionFile(bad), kFileBadArgs);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(State().mirror.bytes.data()), 38), before);
  EXPECT_EQ(Size("dll3600s.env"), 38u);

  // A short file and a record that does not validate are refused on reading too.
  Write("dll3600s.env", std::string("0140\0"
                                    "999",
                                    8));
  SensorConditions read;
  EXPECT_EQ(ReadConditionFile(read), kFileRead);
  // Long enough this time, so the read gets as far as validation and fails on the leading "00".
  // The mirror must survive both failed reads.
  Write("dll3600s.env", std::string(38, '0'));
  EXPECT_EQ(ReadConditionFile(read), kFileBadArgs);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(State().mirror.bytes.data()), 38), before);

  // Code 12 has a condition file of its own; the other files keep the 3600 stem.
  State().instrument_code = 12;
  EXPECT_EQ(ConditionFileName(), "dll3300s.env");
  EXPECT_EQ(StemName(".ems"), "dll3600s.ems");
}

// For MES the count depends on the digit after the comma; ZCR has a fixed two lines. The command
// is passed with its closing carriage return, the same form that SerialExchange takes.
TEST(AnswerLines, CountFollowsTheCommand) {
  const std::pair<const char*, int> cases[] = {{"MES,0\r", 2}, {"MES,1\r", 3},  {"MES,2\r", 3}, {"MES,5\r", 3},
                                               {"MES,7\r", 3}, {"MES,3\r", 1},  {"ZCR\r", 2},   {"IDR\r", 1},
                                               {"STR\r", 1},   {"CPS,1,0\r", 1}};
  for (const auto& [command, lines] : cases) EXPECT_EQ(AnswerLineCount(command), lines) << command;
}

// A line that is down ends the exchange before the command goes out.
TEST(InstrumentLink, LineDownSendsNothing) {
  sim::Cm3600dSimulator instrument;
  ::setenv("ORBANTH_COM7", instrument.slave_path().c_str(), 1);
  InitLibraryInstance("/nowhere");
  // Port indexes start at zero, so index 6 goes with the variable ORBANTH_COM7, which has to be
  // set before the link is opened.
  State().port_index = 6;
  ASSERT_EQ(OpenInstrumentLink(6, 5), 0);
  // The library asks the port's DSR line; a pseudo-terminal has none and counts as up, a
  // port that is not open as down.
  ASSERT_EQ(State().line_up, &PortDsrUp);
  EXPECT_TRUE(State().line_up(6));
  EXPECT_FALSE(State().line_up(7));
  // line_up is a plain function pointer, so a replacement lambda must capture nothing. Swapping it
  // drops the line while the port stays open, which is why the later exchange works without
  // opening the link again.
  State().line_up = [](int) { return false; };
  char answer[40] = {};
  EXPECT_EQ(SerialExchange("STR\r", answer, sizeof answer), kLineDown);
  EXPECT_EQ(State().error_number, kErrDisconnect);
  EXPECT_EQ(ComposeErrorText(kLineDown),
            "Communication Error\nFunction: Communication Disconnect\n\nThis port closed.");
  // True for index 6 alone, so the exchange succeeds only if it asks about the port that
  // State().port_index names.
  State().line_up = [](int index) { return index == 6; };
  EXPECT_EQ(SerialExchange("STR\r", answer, sizeof answer), 0);
  EXPECT_EQ(std::string(answer), "OK00,0,1");
  // The instrument saw the second command only.
  EXPECT_EQ(instrument.Commands(), std::vector<std::string>{"STR"});
  // State outlives this test, so the real line check is put back before the link is closed.
  State().line_up = &PortDsrUp;
  EXPECT_EQ(CloseInstrumentLink(6), 0);
  ::unsetenv("ORBANTH_COM7");
}

// A port that fails while the line is awaited ends the exchange with the read failure at
// once, not with a time-out at the end of the wait.
TEST(InstrumentLink, APortFailingWhileWaitingIsAReadFailure) {
  sim::Cm3600dSimulator instrument;
  // Switched off, the instrument still records the command it receives, which the breaker thread
  // waits for, but leaves the library waiting for an answer.
  instrument.SwitchOff(true);
  ::setenv("ORBANTH_COM7", instrument.slave_path().c_str(), 1);
  ::setenv("DRAVIK_LINE_TIMEOUT_MS", "20000", 1);
  // With a wait of 20 seconds configured, the breaker acts long before a time-out could end the
  // exchange.
  InitLibraryInstance("/nowhere");
  State().port_index = 6;
  ASSERT_EQ(OpenInstrumentLink(6, 5), 0);
  // The links under /proc/self/fd show resolved paths, so the slave path is resolved too before
  // the two are compared. The search finds the descriptor number that the library holds for the
  // port.
  const std::string slave = fs::canonical(instrument.slave_path()).string();
  int port_fd = -1;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // With an error code, an entry that cannot be read gives an empty path, which matches nothing,
    // instead of throwing.
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec).string() == slave) port_fd = std::stoi(entry.path().filename().string());
  }
  // Without a descriptor the breaker would have nothing to replace and the exchange would sit out
  // its full wait.
  ASSERT_GE(port_fd, 0);
  // Once the command is out, the port's descriptor turns into one that answers no queue query.
  std::thread breaker([&] {
    while (instrument.Commands().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // dup2 puts /dev/null under the port's own number in one step. The library goes on using that
    // number, and its next queue query fails.
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(null_fd, port_fd);
    ::close(null_fd);
  });
  char answer[40] = {};
  const int result = SerialExchange("STR\r", answer, sizeof answer);
  // Joined before the checks and before the link is closed, so the thread cannot overwrite a
  // number that has since been given to something else.
  breaker.join();
  EXPECT_EQ(result, kCommFailure);
  EXPECT_EQ(State().error_number, kErrSioGetc);
  CloseInstrumentLink(6);
  ::unsetenv("DRAVIK_LINE_TIMEOUT_MS");
  ::unsetenv("ORBANTH_COM7");
}

TEST(RecordPlaces, OffsetsAndFiles) {
  InitLibraryInstance("/nowhere");
  // The second argument chooses the file: '4' and '1' share dll3600s.wcr and the same offset,
  // while '3' goes to dll3600s.wct, where each slot and area maps to offset 0.
  RecordPlace p = LocateWhiteCalRecord(3, '4', '2');
  EXPECT_EQ(p.name, "dll3600s.wcr");
  EXPECT_EQ(p.offset, 17388);
  EXPECT_EQ(LocateWhiteCalRecord(3, '1', '2').offset, 17388);
  EXPECT_EQ(LocateZeroCalRecord(1, '0', '0').name, "dll3600s.zcr");
  for (int slot = 1; slot <= 5; ++slot)
    for (char area : {'0', '1', '2'}) {
      p = LocateWhiteCalRecord(slot, '3', area);
      EXPECT_EQ(p.name, "dll3600s.wct");
      EXPECT_EQ(p.offset, 0);
    }
  // An empty name reports a place that does not exist. Slot and area are checked even for '3',
  // although they do not affect its offset.
  EXPECT_TRUE(LocateWhiteCalRecord(6, '3', '0').name.empty());
  EXPECT_TRUE(LocateWhiteCalRecord(1, '3', '3').name.empty());
  EXPECT_TRUE(LocateWhiteCalRecord(1, '2', '0').name.empty());
  EXPECT_EQ(LocateUserCalRecord('1', '2').offset, 468 + 312);
  EXPECT_EQ(LocateUserCalRecord('3', '9').name, "dll3600s.cdt");
  // Slots count from 1 and areas from '0'. Slot 6 skips five records of 160 bytes, area '2' skips
  // two blocks of six records, 960 bytes each, which gives 2720.
  EXPECT_EQ(LocateHsdRecord(6, '2').offset, 5 * 160 + 2 * 960);
  EXPECT_EQ(LocateHudRecord('1', '1').offset, 320 + 160);
  // Record numbers start at 1, and 0 means no such record. From '0', '0', 140, '0' up to '1', '2',
  // 143, '3' there are 2 x 3 x 4 x 4 = 96 combinations, so this is the last.
  EXPECT_EQ(KisRecordNumber('1', '2', 143, '3'), 96);
  EXPECT_EQ(KisRecordNumber('0', '0', 140, '0'), 1);
  EXPECT_EQ(KisRecordNumber('0', '0', 40, '0'), 0);
}

TEST_F(DataFolder, RecordsBeyondTheFileReadAsNotCalibrated) {
  fs::resize_file(folder_ / "dll3600s.wcr", 5000);
  CalibrationReadingRecord r;
  // Values other than zero go in first, so a read that returned 0 without clearing the record
  // would be noticed.
  r.valid = 1;
  r.sample[0] = 42;
  EXPECT_EQ(ReadWhiteCalRecord(r, 5, '0', '2'), 0);
  EXPECT_EQ(r.valid, 0);
  EXPECT_EQ(r.sample[0], 0.0);

  // A write lands at its offset and extends the file; the next read gives it back.
  fs::resize_file(folder_ / "dll3600s.kis", 0);
  FlaggedSpectrumRecord k;
  k.valid = 1;
  k.values[38] = 1.5f;
  EXPECT_EQ(WriteKisRecord(k, '1', '2', 143, '3'), 0);
  // The file started empty and this is record 96. It begins at 95 x 160 = 15200 and ends at 15360,
  // so the size confirms the offset.
  EXPECT_EQ(Size("dll3600s.kis"), 15360u);
  FlaggedSpectrumRecord back;
  EXPECT_EQ(ReadKisRecord(back, '1', '2', 143, '3'), 0);
  EXPECT_EQ(back.valid, 1);
  EXPECT_EQ(back.values[38], 1.5f);
  EXPECT_EQ(WriteKisRecord(k, '1', '2', 40, '3'), kFileBadArgs);
  EXPECT_EQ(State().last_file_name, "dll3600s.kis");

  // A write needs the file to exist already; it does not create one.
  fs::remove(folder_ / "dll3600s.hsd");
  FlaggedSpectrumRecord h;
  EXPECT_EQ(WriteHsdRecord(h, 1, '0'), kFileOpen);
  EXPECT_FALSE(fs::exists(folder_ / "dll3600s.hsd"));
}

TEST_F(DataFolder, UnitTables) {
  CorrectionMatrix m;
  EXPECT_EQ(ReadCorrectionMatrix(m, 2, '2'), 0);
  EXPECT_EQ(State().last_file_name, "K0000001.i0s");
  EXPECT_EQ(m.coefficient[7][7], 1.0);
  EXPECT_EQ(m.coefficient[7][8], 0.0);
  EXPECT_EQ(m.extra1, 0.0f);
  EXPECT_EQ(m.extra2, 0.0f);
  EXPECT_EQ(ReadCorrectionMatrix(m, 4, '1'), kFileBadArgs);
  EXPECT_EQ(ReadReferenceMatrix(m, 3, '0'), kFileMatrixArgs);
  EXPECT_EQ(ReadReferenceMatrix(m, 1, '2'), 0);
  EXPECT_EQ(State().last_file_name, "K0000001.i0r");

  // Nine characters of each ten-character field; lines 41 and 42 are the bandwidth pair.
  std::string lines;
  for (int r = 0; r < 40; ++r) {
    std::string line;
    // Ten characters per field with no separator. Nine of "1.23456789" give 1.2345678, so element
    // [0][1] shows that the tenth is dropped; in the other fields it is a blank.
    for (int c = 0; c < 40; ++c) line += (r == 0 && c == 1) ? "1.23456789" : " 1.234567 ";
    lines += line + "\n";
  }
  Write("K0000001.ivl", lines + "0.01\n0.002\n");
  EXPECT_EQ(ReadCorrectionMatrix(m, 1, '0'), 0);
  EXPECT_NEAR(m.coefficient[0][0], 1.234567, 1e-12);
  EXPECT_NEAR(m.coefficient[0][1], 1.2345678, 1e-12);
  EXPECT_FLOAT_EQ(m.extra1, 0.01f);
  EXPECT_FLOAT_EQ(m.extra2, 0.002f);
  // With one bandwidth line, the second value takes over the first. A matrix that itself stops
  // early, as in the next case, is a read error.
  Write("K0000001.ivl", lines + "0.01\n");
  EXPECT_EQ(ReadCorrectionMatrix(m, 1, '0'), 0);
  EXPECT_FLOAT_EQ(m.extra1, 0.01f);
  EXPECT_FLOAT_EQ(m.extra2, 0.01f);
  Write("K0000001.ivl", lines.substr(0, lines.size() / 2));
  EXPECT_EQ(ReadCorrectionMatrix(m, 1, '0'), kFileRead);

  // Exactly large enough: 80 entries of two digits, 79 commas and the closing zero make 240.
  char gain[240];
  ASSERT_EQ(ReadGainTable(gain), 0);
  std::string expected;
  for (int i = 0; i < 80; ++i) expected += i < 79 ? "00," : "00";
  EXPECT_EQ(std::string(gain), expected);

  float curves[117] = {};
  // Three heading lines, then curves of 39 values separated by "--". Two curves form a pair, and
  // the result is the first minus the second.
  std::string bdt = "h\nh\nh\n";
  for (int i = 0; i < 39; ++i) bdt += "0.1234\n";
  bdt += "--\n";
  for (int i = 0; i < 39; ++i) bdt += "0.0000\n";
  Write("K0000001.bdt", bdt);
  EXPECT_EQ(ReadBdtDifference(curves, '1'), 0);  // no pair 2: pair 1
  EXPECT_NEAR(curves[0], 0.123, 1e-6);           // five characters of pair 1
  EXPECT_EQ(ReadBdtDifference(curves, '2'), 0);
  EXPECT_NEAR(curves[0], 0.123, 1e-6);
  // With all pairs present, '1' takes pair 2 and '2' takes pair 3. Here the fourth decimal counts,
  // unlike in pair 1, where "0.1234" was read as 0.123.
  for (int pair = 2; pair <= 3; ++pair) {
    bdt += "--\n";
    for (int i = 0; i < 39; ++i) bdt += std::to_string(pair) + ".1234\n";
    bdt += "--\n";
    for (int i = 0; i < 39; ++i) bdt += "0\n";
  }
  Write("K0000001.bdt", bdt);
  EXPECT_EQ(ReadBdtDifference(curves, '2'), 0);
  EXPECT_NEAR(curves[38], 3.1234, 1e-5);
  EXPECT_EQ(ReadBdtDifference(curves, '1'), 0);
  EXPECT_NEAR(curves[0], 2.1234, 1e-5);

  // The unit id in the conditions chooses the tables, with no other step.
  State().mirror.SetField(9, "A1234567", 8);
  // No tables exist for this unit, so the open fails, yet last_file_name still tells which file
  // was tried.
  EXPECT_EQ(ReadGainTable(gain), kFileOpen);
  EXPECT_EQ(State().last_file_name, "A1234567.gan");
}

TEST_F(DataFolder, ParameterFilesRoundTrip) {
  float bam[78];
  // Halves are exact both in a float and in six decimals, so the round trip can be compared for
  // equality.
  for (int i = 0; i < 78; ++i) bam[i] = 0.5f + i;
  ASSERT_EQ(WriteBamValues(bam), 0);
  std::ifstream in(folder_ / "dll3600s.bam");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "0.500000");
  float back[78] = {};
  ASSERT_EQ(ReadBamValues(back), 0);
  EXPECT_EQ(back[77], 77.5f);

  UvAdjustmentSettings s;
  s.identifier = "00000000";
  s.step = '3';
  s.values[2] = 140.25f;
  ASSERT_EQ(WriteUvAdjustment(s), 0);
  UvAdjustmentSettings r;
  ASSERT_EQ(ReadUvAdjustment(r), 0);
  EXPECT_EQ(r.identifier, "00000000");
  EXPECT_EQ(r.step, '3');
  EXPECT_EQ(r.values[2], 140.25f);
  // A value whose line would not read back whole is refused before the file is touched.
  for (const float too_long : {1e12f, -1e11f, std::numeric_limits<float>::infinity()}) {
    UvAdjustmentSettings wide = s;
    wide.values[1] = too_long;
    EXPECT_EQ(WriteUvAdjustment(wide), kFileBadArgs) << too_long;
    float wide_bam[78];
    std::copy(std::begin(bam), std::end(bam), wide_bam);
    // The bam values are tried with far larger numbers, 1e22 and -1e21; infinity stays infinity.
    wide_bam[40] = too_long * 1e10f;
    EXPECT_EQ(WriteBamValues(wide_bam), kFileBadArgs) << too_long;
  }
  // As a float this is 99999997952, eleven digits. The refused -1e11f is the same number with a
  // minus sign, one character more, and 1e12f has twelve digits.
  s.values[1] = 99999999999.0f;  // the widest that still fits
  ASSERT_EQ(WriteUvAdjustment(s), 0);
  ASSERT_EQ(ReadUvAdjustment(r), 0);
  EXPECT_EQ(r.values[1], 99999999999.0f);
  EXPECT_EQ(r.values[2], 140.25f);
  ASSERT_EQ(ReadBamValues(back), 0);
  // Still the value from the first write, so the refused writes left the old file in place.
  EXPECT_EQ(back[40], 40.5f);

  float tile[314] = {};
  EXPECT_EQ(ReadWhiteTileReference(tile, '2'), 0);
  EXPECT_EQ(State().last_file_name, "00000001.cws");
  const std::vector<double> block3 = testing::TableValues(folder_ / "00000001.cws", testing::kBlockStart[2], 39);
  const std::vector<double> block4 = testing::TableValues(folder_ / "00000001.cws", testing::kBlockStart[3], 39);
  ASSERT_EQ(block4.size(), 39u);
  // Block 3 starts at 236 and block 4 at 236 + 39 = 275. Block 4 ends at 313, the last element of
  // the array.
  EXPECT_FLOAT_EQ(tile[236], static_cast<float>(block3[0]));
  EXPECT_FLOAT_EQ(tile[275 + 38], static_cast<float>(block4[38]));
  EXPECT_EQ(ReadWhiteTileReference(tile, '3'), kFileBadArgs);
  std::ifstream cws(folder_ / "00000001.cws");
  std::string text, line;
  for (int i = 0; i < 81 && std::getline(cws, line); ++i) text += line + "\n";
  Write("00000001.cws", text);
  EXPECT_EQ(ReadWhiteTileReference(tile, '2'), kFileRead);
}

// A line is a status and 80 counts, the first 40 for one array and the rest for the other. 65534
// becomes -1, which is 65535 less, while 65500 stays positive, so only counts near the top wrap.
TEST(RawLine, CountsWrapAndMalformedLinesFail) {
  std::string line = "OK00,65534,65500";
  for (int i = 2; i < 80; ++i) line += ",100";
  double s[40], r[40];
  ASSERT_TRUE(ParseRawLine(line.c_str(), s, r));
  EXPECT_EQ(s[0], -1.0);
  EXPECT_EQ(s[1], 65500.0);
  EXPECT_EQ(r[39], 100.0);
  EXPECT_FALSE(ParseRawLine((line + ",5").c_str(), s, r));
  // Cutting the final ",100" leaves 79 counts, as wrong as the 81 above.
  EXPECT_FALSE(ParseRawLine(line.substr(0, line.size() - 4).c_str(), s, r));
  std::string garbled = line;
  // Turns 65534 into "655#4". Unlike ParseDoubleField, which skips foreign characters, this parser
  // refuses the line.
  garbled[8] = '#';
  EXPECT_FALSE(ParseRawLine(garbled.c_str(), s, r));
}

TEST(ChannelArithmetic, ResamplingAndBandwidth) {
  float lambda[40];
  double v[40];
  for (int n = 0; n < 40; ++n) {
    // Channel centres coincide with the output bands at 360, 370 and so on, so values must pass
    // through unchanged.
    lambda[n] = 360.0f + 10.0f * n;
    v[n] = std::sin(n * 0.3) * 10 + 50;
  }
  double out[39];
  ResampleChannels(v, lambda, 0, out);
  for (int k = 0; k < 39; ++k) EXPECT_NEAR(out[k], v[k], 1e-9) << k;
  // Shifted channels: a cubic is reproduced exactly.
  for (int n = 0; n < 40; ++n) {
    // Each band now lies midway between two centres. Straight-line interpolation would miss by
    // about 0.002 at 360 nm, well over the tolerance, and the first and last bands are held to the
    // same accuracy.
    lambda[n] = 355.0f + 10.0f * n;
    const double x = lambda[n];
    v[n] = 1e-6 * x * x * x - 1e-3 * x * x + x;
  }
  ResampleChannels(v, lambda, 0, out);
  for (int k = 0; k < 39; ++k) {
    const double t = 360.0 + 10 * k;
    EXPECT_NEAR(out[k], 1e-6 * t * t * t - 1e-3 * t * t + t, 1e-6) << k;
  }
  double before[40], c[40];
  for (int n = 0; n < 40; ++n) before[n] = v[n] = n * n;
  BandwidthCorrection(v, 0, 0);
  for (int n = 0; n < 40; ++n) EXPECT_EQ(v[n], before[n]);
  // Every row's weights sum to one: a flat series stays flat.
  for (double& x : c) x = 3.0;
  BandwidthCorrection(c, 0.1, 0.05);
  for (double x : c) EXPECT_NEAR(x, 3.0, 1e-12);
}

// Every band alike: sets 0 and 1 of 100 % and 0 %, so the estimate is 100 x e0 and each
// model its a row; boundaries low 0, upper 20, high 30.
SpecularTables FlatSpecularTables(float e0, float a1, float a2, float a3) {
  SpecularTables t;
  for (int k = 0; k < 39; ++k) {
    t.estimate[0][k] = e0;
    t.model[0][0][k] = a1;
    t.model[1][0][k] = a2;
    t.model[2][0][k] = a3;
    t.low[k] = 0;
    t.upper[k] = 20;
    t.high[k] = 30;
  }
  return t;
}

// In the low branch model 1 weighs (estimate - low) / (upper - low) and model 2 the rest: 5 / 20
// gives 0.25 x 20 + 0.75 x 40 = 35. In the high branch model 1 weighs (high - estimate) / (high -
// upper), limited to 1, and model 3 the rest: 25 gives 0.5 x 20 + 0.5 x 60 = 40. SCE is SCI minus
// the estimate, here 15.
TEST(BlendSpecular, BranchesWeightsAndFloors) {
  const struct {
    float e0, a1;
    float sci, sce;
  } cases[] = {
      {0.1f, 0.2f, 30, 20},        // an estimate of exactly 10: the low branch, half and half of models 1 and 2
      {0.05f, 0.2f, 35, 30},       // 5: a quarter of model 1, three quarters of model 2
      {0.11f, 0.2f, 20, 9},        // 11: the high branch, its first weight 1.9 taken as 1
      {0.25f, 0.2f, 40, 15},       // 25: half and half of models 1 and 3
      {0.11f, -0.5f, 0.05f, 0},    // a negative SCI becomes 0.05, a negative SCE 0
      {0.11f, 0.0002f, 0.02f, 0},  // a small positive SCI stays
  };
  float set0[39], set1[39] = {};
  std::fill(std::begin(set0), std::end(set0), 100.0f);
  for (const auto& c : cases) {
    float sci[39] = {}, sce[39] = {};
    BlendSpecular(FlatSpecularTables(c.e0, c.a1, 0.4f, 0.6f), set0, set1, set0, 0, sci, sce);
    for (int k : {0, 20, 38}) {
      EXPECT_NEAR(sci[k], c.sci, 1e-4) << c.e0 << " " << c.a1 << " band " << k;
      EXPECT_NEAR(sce[k], c.sce, 1e-4) << c.e0 << " " << c.a1 << " band " << k;
    }
  }
}

TEST(BlendSpecular, AFewLargeEstimatesAreSmoothedFromTheFirstBand) {
  float set0[39], set1[39] = {};
  std::fill(std::begin(set0), std::end(set0), 100.0f);
  // Every model 1, so SCI is 100 wherever the estimate lies and SCE shows the smoothing.
  SpecularTables t = FlatSpecularTables(0, 1, 1, 1);
  auto sce_with_large = [&](std::initializer_list<int> bands, int first, float(&sce)[39]) {
    for (int k = 0; k < 39; ++k) t.estimate[0][k] = 0;
    for (int k : bands) t.estimate[0][k] = 0.1f;  // an estimate of 10
    float sci[39];
    // -1 marks bands that BlendSpecular did not write, since its results here lie between 90 and
    // 100.
    std::fill(std::begin(sci), std::end(sci), -1.0f);
    std::fill(std::begin(sce), std::end(sce), -1.0f);
    BlendSpecular(t, set0, set1, set0, first, sci, sce);
    EXPECT_EQ(sci[first], 100.0f);
    for (int k = 0; k < first; ++k) EXPECT_EQ(sci[k], -1.0f) << "bands before the first are left";
  };
  float sce[39];
  sce_with_large({0, 1}, 0, sce);
  // A nine-band mean, centred on the band, with the first band repeated where the window reaches
  // before it. Band 0 sees it five times plus band 1, 60 / 9 = 6.67; band 1 sees it four times
  // plus itself, 50 / 9 = 5.56. The window of band 6 starts at band 2 and holds zeros.
  EXPECT_NEAR(sce[0], 100 - (5 * 10 + 10) / 9.0, 1e-4) << "the first band counts five times";
  EXPECT_NEAR(sce[1], 100 - (4 * 10 + 10) / 9.0, 1e-4);
  EXPECT_NEAR(sce[6], 100.0, 1e-4);
  sce_with_large({0, 1, 2}, 0, sce);
  EXPECT_NEAR(sce[0], 90.0, 1e-4) << "three large estimates are not smoothed";
  EXPECT_NEAR(sce[3], 100.0, 1e-4);
  // The repeated edge is the first band in use, 4, not band 0, and the bands before it stay
  // unwritten.
  sce_with_large({4, 5}, 4, sce);
  EXPECT_NEAR(sce[4], 100 - (5 * 10 + 10) / 9.0, 1e-4) << "from the first band of the UV-cut pair";
  EXPECT_EQ(sce[3], -1.0f);
}

// Adds the table for whiteness and tint and a pair of spectra that differ by 5 in bands 6 to 15,
// 420 to 510 nm, and are equal elsewhere.
class UvFit : public DataFolder {
 protected:
  void SetUp() override {
    // Runs first because ReadJisTable needs the folder that the base class prepares.
    DataFolder::SetUp();
    ASSERT_EQ(ReadJisTable(tables_.jis), 0);
    for (int i = 0; i < 39; ++i) {
      cut_[i] = 90.0f;
      full_[i] = (i >= 6 && i <= 15) ? 95.0f : 90.0f;
    }
  }
  UvFitTables tables_;
  float full_[39], cut_[39];
};

TEST_F(UvFit, FluorescenceThreshold) {
  float full[39], cut[39];
  for (float& v : cut) v = 10.0f;
  std::memcpy(full, cut, sizeof full);
  // A difference of 0.59 in one band is not enough; 0.6 is. Without fluorescence the fit is
  // refused before a method is tried.
  full[10] = 10.59f;
  EXPECT_FALSE(ShowsFluorescence(full, cut, 142));
  float k[39], o[39];
  tables_.step = '0';
  EXPECT_EQ(FitUvComponent(full, cut, 142, tables_, k, o), kUvNoFluorescence);
  full[10] = 10.6f;
  EXPECT_TRUE(ShowsFluorescence(full, cut, 142));
  // Below the first fluorescent band (410 nm for the 420 nm cut-off) nothing counts.
  full[10] = 10.0f;
  full[5] = 20.0f;
  EXPECT_FALSE(ShowsFluorescence(full, cut, 142));
}

TEST_F(UvFit, WhitenessAlreadyOnTargetStillEnds) {
  double w = 0, t = 0;
  CieWhitenessTint(full_, tables_.jis, w, t);
  // The first pass meets the whiteness exactly while the tint is far away: the search must
  // go on to its other rules and end, not repeat that pass.
  tables_.step = '3';
  // Values 0 and 1 are the tint target and its tolerance, 2 and 3 those for whiteness. A tint 50
  // away with a tolerance of 0.01 keeps the whiteness match from being accepted.
  tables_.values[0] = static_cast<float>(t + 50);
  tables_.values[1] = 0.01f;
  tables_.values[2] = static_cast<float>(w);
  tables_.values[3] = 1.0f;
  float k[39], o[39];
  EXPECT_EQ(FitUvComponent(full_, cut_, 142, tables_, k, o), kUvNoFit);
}

TEST_F(UvFit, MethodsFindTheirTargets) {
  double w_full = 0, t_full = 0, w_cut = 0, t_cut = 0;
  CieWhitenessTint(full_, tables_.jis, w_full, t_full);
  CieWhitenessTint(cut_, tables_.jis, w_cut, t_cut);
  // Makes sure that the halfway target really lies between the two spectra; otherwise the fit
  // below would prove nothing.
  ASSERT_GT(w_full, w_cut);
  float k[39], o[39];
  // Whiteness halfway between the cut and the full spectrum: found within its tolerance.
  tables_.step = '2';
  tables_.values[2] = static_cast<float>((w_full + w_cut) / 2);
  tables_.values[3] = 0.5f;
  ASSERT_EQ(FitUvComponent(full_, cut_, 142, tables_, k, o), 0);
  float adjusted[39];
  // This is how a caller applies the result: k scales the difference between full and cut, and o
  // is added per band.
  for (int i = 0; i < 39; ++i) adjusted[i] = cut_[i] + (full_[i] - cut_[i]) * k[i] + o[i];
  double w = 0, t = 0;
  CieWhitenessTint(adjusted, tables_.jis, w, t);
  EXPECT_NEAR(w, tables_.values[2], 0.5);
  // A target below the cut spectrum's whiteness cannot be reached.
  tables_.values[2] = static_cast<float>(w_cut - 1);
  EXPECT_EQ(FitUvComponent(full_, cut_, 142, tables_, k, o), kUvNoFit);

  // The certified reflectance: the adjusted spectrum reproduces it.
  tables_.step = '0';
  // Outside bands 6 to 15 the spectra are equal, so k has no effect there and o must supply the
  // 0.5. Inside, for example, k = 0.6 turns the difference of 5 into the 3 that is needed.
  for (int i = 0; i < 39; ++i) tables_.target[i] = (i >= 6 && i <= 15) ? 93.0f : 90.5f;
  ASSERT_EQ(FitUvComponent(full_, cut_, 142, tables_, k, o), 0);
  for (int i = 0; i < 39; ++i) EXPECT_NEAR(cut_[i] + (full_[i] - cut_[i]) * k[i] + o[i], tables_.target[i], 1e-3) << i;
}

}  // namespace
}  // namespace sensorlib
