// The BYK micro TRI instruments: the XML answers, and the commands through a scripted
// instrument behind the library's stand-in.
#include "instruments/byk_micro_tri.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/byk_xml_answers.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(ORBANTH_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Spectrum(double percent, int floats = 31) {
  std::string s = "<Spectrum>";
  for (int i = 0; i < floats; ++i) s += "<Float Value=\"" + std::to_string(percent) + "\" />";
  return s + "</Spectrum>";
}

std::string Answer(const std::string& inner, const std::string& attributes = "TimeStamp=\"2026-12-27T10:20:30\"") {
  return "<?xml version=\"1.0\"?><A><D><MeasureValue " + attributes + ">" + inner +
         "</MeasureValue><String Value=\"OK\" /></D></A>";
}

class MicroTri : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    core::EditionCode = core::kDefaultEditionCode;
    core::CurrentLanguage = 0;
    core::SettingsBlock.InstrumentLinkSetting = 0;
    UnloadBykCommunication();
  }
  void TearDown() override {
    UnloadBykCommunication();
    core::EditionCode = core::kDefaultEditionCode;
    core::SettingsBlock.InstrumentLinkSetting = 0;
    InstrumentTest::TearDown();
  }
};

TEST_F(MicroTri, PerformMeasureAnswerGivesThreeSpectraAndTexts) {
  BykXmlReading reading;
  ASSERT_EQ(ParseMeasureAnswer(Fixture("byk_perform_measure.xml"), reading), 1);
  EXPECT_FLOAT_EQ(reading.Spectra[0], 0.40f);
  EXPECT_FLOAT_EQ(reading.Spectra[30], 0.43f);
  EXPECT_FLOAT_EQ(reading.Spectra[31], 0.20f);
  EXPECT_FLOAT_EQ(reading.Spectra[62 + 30], 0.08f);
  EXPECT_EQ(reading.Name, "Panel & 7");
  EXPECT_EQ(reading.Id, "42");
  EXPECT_EQ(reading.SerialNumber, "1234567");
  EXPECT_EQ(reading.CatalogNumber, "6830");
  // The tricolor answer has no image figures: the effect parse refuses it.
  BykXmlReading effect;
  EXPECT_EQ(ParseEffectMeasureAnswer(Fixture("byk_perform_measure.xml"), effect), 0);
  ASSERT_EQ(ParseEffectMeasureAnswer(Fixture("byk_perform_measure_effect.xml"), effect), 1);
  EXPECT_FLOAT_EQ(effect.ImageParameters[0][0], 1.5f);
  EXPECT_FLOAT_EQ(effect.ImageParameters[1][2], 6.5f);
  EXPECT_FLOAT_EQ(effect.ImageParameters[1][3], 24.0f);
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(MicroTri, IncompleteAndErrorAnswers) {
  struct Case {
    std::string answer;
    int result;
  } cases[] = {
      {Answer(Spectrum(10) + Spectrum(20) + Spectrum(30)), 1},
      {Answer(Spectrum(10) + Spectrum(20)), 0},
      {Answer(Spectrum(10) + Spectrum(20, 30) + Spectrum(30)), 0},
      {Answer(Spectrum(10) + Spectrum(20) + Spectrum(30) + Spectrum(40)), 0},
  };
  for (const Case& c : cases) {
    BykXmlReading reading;
    EXPECT_EQ(ParseMeasureAnswer(c.answer, reading), c.result) << c.answer.size();
  }
  EXPECT_TRUE(prompter->Texts().empty());  // structural faults go to the debugger output only

  BykXmlReading reading;
  reading.Spectra[0] = 0.7f;
  EXPECT_EQ(ParseMeasureAnswer("<?xml version=\"1.0\"?><A><Error Code=\"12\">Lamp failure</Error><Data>"
                               "<DataValueCollection><String Value=\"NG\" /></DataValueCollection></Data></A>",
                               reading),
            0);
  EXPECT_EQ(prompter->Texts().back(), "Error[12] Lamp failure");
  EXPECT_EQ(reading.Spectra[0], 0.7f);
  EXPECT_EQ(ParseMeasureAnswer("<A><B></A>", reading), 0);
  EXPECT_EQ(prompter->Texts().back().rfind("loadxml Error:", 0), 0u);

  std::vector<std::string> names{"old"}, ids;
  ParseMeasurementIdList("<L><Guid Id=\"7\" /><Guid Name=\"Second\" Id=\"8\" /></L>", names, ids);
  EXPECT_EQ(names, (std::vector<std::string>{"", "Second"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"7", "8"}));
}

TEST_F(MicroTri, AnswerFiguresAndTextsReadTheSameInAnyLocale) {
  std::string decimal = "<Spectrum>";
  for (int i = 0; i < 31; ++i) decimal += "<Float Value=\"45.25\" />";
  decimal += "</Spectrum>";
  const std::string answer = Answer(decimal + decimal + decimal, "Name=\"" + std::string(300, 'n') + "\"");
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no decimal-comma locale installed";
  BykXmlReading reading;
  const int parsed = ParseMeasureAnswer(answer, reading);
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(parsed, 1);
  EXPECT_FLOAT_EQ(reading.Spectra[0], 0.4525f);
  EXPECT_FLOAT_EQ(reading.Spectra[92], 0.4525f);
  EXPECT_EQ(reading.Name, std::string(259, 'n'));

  // An effect answer without complete image figures fails, yet its spectra are read.
  BykXmlReading effect;
  EXPECT_EQ(ParseEffectMeasureAnswer(Answer(Spectrum(10) + Spectrum(20) + Spectrum(30)), effect), 0);
  EXPECT_FLOAT_EQ(effect.Spectra[31], 0.2f);
}

TEST_F(MicroTri, WithoutTheLibraryTheConnectionFailsWithInitFail) {
  EXPECT_EQ(BykXmlConnection(0), 0);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Init Fail."});
  EXPECT_EQ(BykXmlMeasure(0, -1, 1), -4);
  core::EditionCode = 16;  // "Init Fail." is shown in every edition
  EXPECT_EQ(BykXmlDeleteAllMeasurements(), -4);
  EXPECT_EQ(prompter->Texts().size(), 3u);
}

TEST_F(MicroTri, ASlotOutsideTheBufferIsRefusedBeforeAnyExchange) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  for (int slot : {-2, 8}) {
    EXPECT_EQ(BykXmlMeasure(slot, -1, 1), -1) << slot;
    EXPECT_EQ(prompter->Texts().back(), "BYK_MCT_Measure wrong input no=" + std::to_string(slot));
  }
  EXPECT_TRUE(device.Commands().empty());
  EXPECT_EQ(core::DataReady.load(), 0);
}

TEST_F(MicroTri, NewEffectReadingFillsRowsTextureAndPictures) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  ASSERT_TRUE(device.installed());
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbanth_micro_tri_images_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  core::DataPathTable.ImageDataPrefix = folder.string() + "/";
  device.SetAnswer("PerformMeasure", Fixture("byk_perform_measure_effect.xml"));
  device.SetImage(std::vector<std::uint8_t>(614400, 0x11));
  core::CurrentInstrumentModel = 41;
  ASSERT_EQ(BykXmlMeasure(7, -1, 1), 0);
  EXPECT_EQ(BykXmlConnectionName(), "USB0");
  const auto& rows = core::MeasurementResult.Spectra;
  EXPECT_NEAR(rows[3][0], 0.20, 1e-6);  // 45 degrees as measured
  EXPECT_NEAR(rows[5][0], 0.05, 1e-6);
  EXPECT_GT(rows[2][0], rows[3][0]);  // 25 degrees computed between 15 and 45
  const auto& t = core::MeasurementResult.TextureValues;
  EXPECT_FLOAT_EQ(t[core::kTextureSg15], 1.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSi15], 2.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSa15], 3.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSa45], 6.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSg75], 12.0f);
  EXPECT_FLOAT_EQ(t[core::kTextureSa75], 24.0f);
  EXPECT_STREQ(core::MeasuredSampleLabel.Date, "2026-12-27");
  EXPECT_STREQ(core::MeasuredSampleLabel.Time, "T10:20:30");
  for (auto& flag : core::MeasurementBuffer.SlotFilled) EXPECT_EQ(flag.load(), 0);
  EXPECT_EQ(core::DataReady.load(), 1);
  const auto commands = device.Commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[1], "BIN 00 00 00 01 00");  // a new reading: record 0, memory position 1
  EXPECT_EQ(commands[2], "BIN 00 00 01 01 00");
  EXPECT_EQ(core::MteImageStoreBuffer[100], 0x11);
  EXPECT_EQ(std::filesystem::file_size(folder / "BYKMTE_45D.dat"), core::kMteImageStoreSize);
  // A stored reading asks for its own record's pictures at the window's memory position.
  device.SetAnswer("RetrieveMeasurementIdList", "<L><Guid Name=\"a\" Id=\"288\" /></L>");
  device.SetAnswer("Value=\"288\"", Fixture("byk_perform_measure_effect.xml"));
  core::MeasurementResult.MemoryRecord = 3;
  ASSERT_EQ(BykXmlMeasure(7, 1, 1), 0);
  core::MeasurementResult.MemoryRecord = 0;
  const auto stored = device.Commands();
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(stored[stored.size() - 2], "BIN 20 01 00 04 00");
  EXPECT_EQ(stored.back(), "BIN 20 01 01 04 00");
  core::DataPathTable.ImageDataPrefix.clear();
  std::filesystem::remove_all(folder);
}

TEST_F(MicroTri, StoredReadingsByNumberAndTheMemoryList) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  device.SetAnswer("RetrieveMeasurementIdList",
                   "<L><Guid Name=\"a\" Id=\"31\" /><Guid Name=\"b\" Id=\"32\" /><Guid Name=\"c\" Id=\"33\" /></L>");
  device.SetAnswer("Value=\"32\"", Answer(Spectrum(50) + Spectrum(25) + Spectrum(5), "Name=\"b\""));
  core::CurrentInstrumentModel = 34;
  core::MeasurementBuffer.Slots[2][5].fill(0.9);
  ASSERT_EQ(BykXmlMeasure(2, 2, 0), 0);
  EXPECT_NEAR(core::MeasurementBuffer.Slots[2][0][4], 0.5, 1e-6);
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][5][4], 0.9);  // model 34 keeps row 5
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  EXPECT_STREQ(core::MeasuredSampleLabel.Label, "b");

  EXPECT_EQ(BykXmlMeasure(2, 4, 0), -2);
  EXPECT_EQ(prompter->Texts().back(), "input number[4] > max number[3] in memory");
  // The last id for number 0 has no answer scripted: no data, the slot unchanged.
  core::MeasurementBuffer.SlotFilled[2] = 0;
  EXPECT_EQ(BykXmlMeasure(2, 0, 0), -5);
  EXPECT_EQ(prompter->Texts().back(), "Failed to get data from BYK MicroTriColor");
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
  EXPECT_NE(device.Commands().back().find("Value=\"33\""), std::string::npos);

  core::InstrumentMemoryList list;
  const int flags[4] = {1, 0, 0, 1};
  EXPECT_EQ(BykXmlReadStoredMeasurements(list, flags), 3);
  EXPECT_STREQ(list.Entries[1].Texts[0], "32");
  EXPECT_NEAR(list.Entries[1].Values[2][0], 0.25, 1e-6);
  EXPECT_EQ(list.Entries[0].Values[2][0], 0.0f);  // its exchange gave no reading: left as it was
}

TEST_F(MicroTri, ConnectionAttemptsJobListAndEmptyMemory) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  device.SetFailedConnections(-1);
  EXPECT_EQ(BykXmlConnection(0), 0);
  EXPECT_EQ(device.ConnectionNames().size(), 10u);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Please check Spectrophotometer connection ! (Error 1)"});

  // Two TCP/IP connects use increasing attempt numbers over the run.
  device.SetFailedConnections(0);
  core::SettingsBlock.InstrumentLinkSetting = 1;
  EXPECT_EQ(BykXmlConnection(0), 1);
  const std::string first = BykXmlConnectionName();
  EXPECT_EQ(BykXmlConnection(1), 1);
  EXPECT_EQ(BykXmlConnection(0), 1);
  EXPECT_NE(BykXmlConnectionName(), first);
  EXPECT_EQ(first.rfind("TCPIP", 0), 0u);
  EXPECT_EQ(device.InitUnits().back(), "BykGardnerInstrumentUnits");

  // An instrument that announces itself on TCP/IP is greeted with two commands behind the
  // padded declaration (one blank, eleven tabs, three blanks); their answers are not read.
  EXPECT_EQ(BykXmlConnection(1), 1);
  device.SetEventKind(1);
  const std::size_t before = device.Commands().size();
  EXPECT_EQ(BykXmlConnection(0), 1);
  const std::string prefix = "<?xml version=\"1.0\" encoding=\"utf-8\"?> " + std::string(11, '\t') + "   ";
  const std::vector<std::string> commands = device.Commands();
  const std::vector<std::string> greeting(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end());
  EXPECT_EQ(greeting, (std::vector<std::string>{prefix + "<Command Id=\"4\" Name=\"GetInstrumentInfo\" />",
                                                prefix + "<Command Id=\"150\" Name=\"PerformMeasure\" />"}));
  device.SetEventKind(0);

  char names[21][21] = {};
  EXPECT_EQ(BykXmlSendJobList(names, 21), -1);
  EXPECT_EQ(prompter->Texts().back(), "input no = 21 > 20");
  std::snprintf(names[0], 21, "  A&B  ");
  ASSERT_EQ(BykXmlSendJobList(names, 1), 0);
  EXPECT_NE(device.Commands().back().find("<String Value=\"A&amp;B\" />"), std::string::npos);

  EXPECT_EQ(BykXmlSetUserSettings(6, 0), -1);
  EXPECT_EQ(prompter->Texts().back(), "BYK_MCT_Change_Parameter A_mode=0 no=6 is out of range");
  ASSERT_EQ(BykXmlSetUserSettings(700, 1), 0);
  EXPECT_NE(device.Commands().back().find("<ParameterInt32 Name=\"MaxNumberOfStoredMeasurements\" Value=\"700\" />"),
            std::string::npos);

  // Number 0 with nothing stored names no reading.
  EXPECT_EQ(BykXmlMeasure(0, 0, 0), -2);
  core::InstrumentMemoryList list;
  const int flags[4] = {1, 1, 1, 1};
  EXPECT_EQ(BykXmlReadStoredMeasurements(list, flags), -1);
  EXPECT_EQ(prompter->Texts().back(), "No stored data in BYK Micro Tri");
}

TEST_F(MicroTri, EveryExchangeLogsItsResultAndAnswer) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  device.SetAnswer("Id=\"180\"", "<A><String Value=\"DELETED\" /></A>");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BykXmlDeleteAllMeasurements(), 0);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("BYK XML result[0]"), std::string::npos) << log;
  EXPECT_NE(log.find("<A><String Value=\"DELETED\" /></A>"), std::string::npos) << log;

  // The settings command logs the library's own result: a refusal with its answer, and an
  // accepted command that answers nothing.
  device.SetAnswer("MeasureMeanCount", "<Busy />", 5);
  device.SetAnswer("MaxNumberOfStoredMeasurements", "", 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BykXmlSetUserSettings(3, 0), 0);
  EXPECT_EQ(BykXmlSetUserSettings(100, 1), 0);
  const std::string settings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(settings.find("SetUserSettings result[5]:\n<Busy />"), std::string::npos) << settings;
  EXPECT_NE(settings.find("SetUserSettings result[0]:"), std::string::npos) << settings;
}

TEST_F(MicroTri, CommandTextsAsTheInstrumentReadsThem) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  // 25 stored readings, one with characters that need references inside an attribute.
  std::string list = "<L>";
  for (int i = 1; i <= 25; ++i) list += "<Guid Name=\"n\" Id=\"" + std::to_string(i) + "\" />";
  list += "<Guid Name=\"x\" Id=\"7&lt;&amp;&quot;\" /></L>";
  device.SetAnswer("RetrieveMeasurementIdList", list);
  device.SetAnswer("Id=\"150\"", Answer(Spectrum(10) + Spectrum(20) + Spectrum(30)));
  core::CurrentInstrumentModel = 33;
  ASSERT_EQ(BykXmlMeasure(0, -1, 1), 0);
  ASSERT_EQ(BykXmlMeasure(0, 0, 0), -5);  // the newest id has no answer scripted
  EXPECT_EQ(BykXmlDeleteAllMeasurements(), 0);
  const char names[2][21] = {"Job 1", " Job<2> "};
  EXPECT_EQ(BykXmlSendJobList(names, 2), 0);
  const std::vector<std::string> expected = {
      head + "<Command Id=\"150\" Name=\"PerformMeasure\" />",
      head + "<Command Id=\"143\" Name=\"RetrieveMeasurementIdList\" />",
      head +
          "<Command Id=\"42\"><Parameters><ParameterInt32 Name=\"JobListRecordId\" Value=\"7&lt;&amp;&quot;\" />"
          "</Parameters></Command>",
      head + "<Command Id=\"180\" />",
      head +
          "<Command Id=\"39\"><Data><DataValueCollection><String Value=\"Job 1\" /><String Value=\"Job&lt;2&gt;\" />"
          "</DataValueCollection></Data></Command>",
  };
  EXPECT_EQ(device.Commands(), expected);

  // The memory list: more than 20 stored readings are cut to 20 with a notice.
  core::InstrumentMemoryList memory;
  const int flags[4] = {1, 0, 0, 0};
  EXPECT_EQ(BykXmlReadStoredMeasurements(memory, flags), 20);
  EXPECT_EQ(prompter->Texts().back(), "Data number[26] stored in BYK Micro Tri > 20 only read first 20 data");
  EXPECT_STREQ(memory.Entries[19].Texts[0], "20");

  // Answers: "OK" with blanks around it counts; an effect answer with one FloatCollection does not.
  BykXmlReading reading;
  EXPECT_EQ(ParseMeasureAnswer("<A><D><MeasureValue>" + Spectrum(10) + Spectrum(20) + Spectrum(30) +
                                   "</MeasureValue><String Value=\"  OK \" /></D></A>",
                               reading),
            1);
  EXPECT_EQ(
      ParseEffectMeasureAnswer(
          Answer(Spectrum(10) + Spectrum(20) + Spectrum(30) +
                 "<FloatCollection><ScaleValue Value=\"1\" /><ScaleValue Value=\"2\" /><ScaleValue Value=\"3\" />"
                 "<ScaleValue Value=\"4\" /><ScaleValue Value=\"5\" /><ScaleValue Value=\"6\" /></FloatCollection>"),
          reading),
      0);
}

}  // namespace
}  // namespace instruments
