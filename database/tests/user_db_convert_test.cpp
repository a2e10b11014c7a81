// The tablet edition's conversion of Data\Data.txt into database entries.

#include "database/user_db_convert.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// One record of six lines: `colorants` as (line, group, layer, name, amount).
struct Colorant {
  // The line must be 0 to 5, as any other value is silently dropped by Record. The group must be 0
  // or 1, because a line has room for two colorants.
  int line, group;
  // In a three-coat record "1" puts the colorant in the base layer and "2" in the top layer.
  const char* layer;
  std::string name;
  double amount;
};

// Builds one record as six CRLF lines of 50 fields separated by semicolons. Identity and structure
// stand on the first line only and the texture numbers on the second, while spectra fill every
// line.
std::string Record(const std::string& id, const std::string& structure, const std::vector<Colorant>& colorants,
                   double percent = 50.0) {
  std::string out;
  for (int l = 0; l < 6; ++l) {
    std::vector<std::string> f(50);
    if (l == 0) {
      f[0] = id, f[1] = "MAKER", f[2] = "TEXT1", f[3] = "comment " + id, f[4] = "CODE " + id, f[5] = structure;
      f[6] = "T5";
    }
    if (l == 1) f[9] = "1.5", f[10] = "2.5", f[11] = "3.5", f[12] = "4.5";
    // The 31 spectral values take fields 13 to 43. Line l holds percent / (1 + l), so 50 gives 50,
    // 25, 16.67 and so on, and a spectrum assigned to the wrong geometry is noticed.
    for (int b = 0; b < 31; ++b) f[13 + static_cast<std::size_t>(b)] = std::to_string(percent / (1 + l));
    for (const Colorant& c : colorants)
      if (c.line == l) {
        // Colorant triples follow the spectrum: group 0 uses fields 44 to 46 and group 1 fields 47
        // to 49, the last of the 50.
        const std::size_t at = 44 + 3 * static_cast<std::size_t>(c.group);
        f[at] = c.layer, f[at + 1] = c.name, f[at + 2] = std::to_string(c.amount);
      }
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ";" : "") + f[i];
    out += "\r\n";
  }
  return out;
}

// Fixture that writes a Data.txt, converts it and reads the resulting records back through the
// shared record buffers. The folder has to exist before the file can be written, and six
// geometries match the six lines of a record.
class ConvertTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\Data"));
    core::MeasureConditions.GeometryCount = 6;
    core::FfLayerRole[7] = 3;  // C3-7 is an auxiliary material
  }
  // Puts the heading line in front of the records, converts, and returns the number of entries
  // made. The write is checked with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  int Convert(const std::string& body, int set = 0) {
    EXPECT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\Data\\Data.txt", "heading\r\n" + body));
    std::uint8_t tolerance[core::kToleranceRecordSize] = {};
    // A recognisable byte, looked for later in the stored header to show that the tolerance was
    // passed through.
    tolerance[0] = 42;
    return ConvertUserDatabaseText(set, tolerance);
  }
  static std::string Log(const char* name) { return TextOf(core::DataFolder + "\\csv\\" + name); }
  // Unpacks straight after reading, because the next step read reuses the same global buffer.
  static DBStepRecord Step(int entry) {
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, 0), 0);
    DBStepRecord s;
    UnpackStepRecord(core::DBStepRecordBuffer, s);
    return s;
  }
};

TEST_F(ConvertTest, HeadingOnlyWritesTheLogsAndNoEntry) {
  // Zero is a successful run without records; a missing file gives -1 instead.
  EXPECT_EQ(Convert(""), 0);
  EXPECT_EQ(Log("ErroLog.csv"), "Data Start.\r\nData End.\r\n");
  EXPECT_EQ(Log("ErroLog2.csv"), "Data Base Setting Start,\r\nData Base Convert Completed.\r\n");
  EXPECT_TRUE(Bytes(SetFile("DBT.dat")).empty());
}

TEST_F(ConvertTest, RecordsAreCheckedNormalisedAndAppendedAfterTheSetsEntries) {
  // One entry in the set already: the conversion must not overwrite it.
  MakeWork(0, Sample(0.2, 0.5, 12));
  MakeTrial(0, Sample(0.2, 0.5, 12), 2);
  Texts("A", "B", "KEEP", "D", "E");
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);

  std::vector<Colorant> seven;
  for (int i = 0; i < 7; ++i) seven.push_back({i % 6, i / 6, "1", "C0-" + std::to_string(i), 10});
  const std::string body =
      Record("R1", "3S", {{0, 0, "1", "C0-1", 30}, {1, 0, "1", "C1-2", 10}, {2, 0, "2", "C3-7", 10}}) +  // as 2C
      Record("R2", "2C", seven) +                                                                        // 7 absorption
      Record("R3", "3C",
             {{0, 0, "1", "C0-1", 20}, {1, 0, "1", "C0-2", 60}, {2, 0, "2", "C0-3", 1}, {3, 0, "2", "C0-4", 3}}) +
      Record("R4", "2C", {{0, 0, "1", "NOWHERE", 10}, {1, 0, "1", "ALSO NOWHERE", 10}}) +
      Record("R5", "CD", {{0, 0, "1", "C0-1", 10}});  // candy without a top layer
  // Only R1 and R3 become entries. R2 and R4 are rejected with a log line each, and R5 is left out
  // without one.
  EXPECT_EQ(Convert(body), 2);
  // R4 names two unknown materials, but only the first is logged.
  EXPECT_EQ(
      Log("ErroLog.csv"),
      "Data Start.\r\n2Coat Abs Pig. more than 6,ID=R2,\r\n2Coat:Matrial Missing,ID=R4,CODE=NOWHERE,\r\nData End.\r\n");
  // One 240-byte record for the entry kept and one for each of the two converted.
  ASSERT_EQ(Bytes(SetFile("DBT.dat")).size(), 3u * 240u);

  // R1 at entry 1: two-coat, amounts per cent of the one layer, the AX in the comment record.
  const DBStepRecord r1 = Step(1);
  EXPECT_EQ(r1.coatCode, 0);
  EXPECT_EQ(r1.status, kStatusImported);
  EXPECT_EQ(r1.absorptionIds[0], 1);
  // The amounts 30, 10 and 10 add up to 50, so this one becomes 30 / 50 = 60 per cent. The
  // auxiliary material counts in the total although it is stored elsewhere.
  EXPECT_FLOAT_EQ(r1.absorptionAmounts[0], 60.0f);
  EXPECT_EQ(r1.metallicIds[0], 2);
  EXPECT_FLOAT_EQ(r1.metallicAmounts[0], 20.0f);
  EXPECT_EQ(r1.flopIds[0], -1);
  // The file holds per cent and the record fractions: 50 on the first line becomes 0.5 and 25 on
  // the second 0.25.
  EXPECT_FLOAT_EQ(r1.trialSpectra[0][5], 0.5f);
  EXPECT_FLOAT_EQ(r1.trialSpectra[1][5], 0.25f);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartComment, 1, 0), 0);
  DBCommentRecord c;
  UnpackCommentRecord(core::DBCommentRecordBuffer, c);
  EXPECT_STREQ(c.comment, "comment R1");
  EXPECT_EQ(c.auxMaterialIds[0], 7);
  EXPECT_FLOAT_EQ(c.auxMaterialAmounts[0], 20.0f);
  EXPECT_FLOAT_EQ(c.targetTexture[0], 3.5f);  // Sg at 15 degrees
  EXPECT_FLOAT_EQ(c.targetTexture[2], 1.5f);  // Sa
  EXPECT_FLOAT_EQ(c.targetTexture[9], 4.5f);  // G
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 1, 0), 0);
  EXPECT_EQ(core::DBHeaderRecordBuffer[layout::kHeaderTolerance], 42);
  EXPECT_EQ(std::string(HeaderTextField(core::DBHeaderRecordBuffer, 2).data()), "R1");

  // R3 at entry 2: base slots 0-1 and top slots 4-5, each per cent of its own layer.
  const DBStepRecord r3 = Step(2);
  EXPECT_EQ(r3.coatCode, 2);
  // The base amounts 20 and 60 total 80, giving 25 and 75. The top amounts 1 and 3 total 4 and
  // give the same shares, which a sum over both layers would not.
  EXPECT_FLOAT_EQ(r3.absorptionAmounts[0], 25.0f);
  EXPECT_FLOAT_EQ(r3.absorptionAmounts[1], 75.0f);
  EXPECT_EQ(r3.absorptionIds[2], -1);
  EXPECT_EQ(r3.absorptionIds[4], 3);
  EXPECT_FLOAT_EQ(r3.absorptionAmounts[4], 25.0f);
  EXPECT_FLOAT_EQ(r3.absorptionAmounts[5], 75.0f);

  // The entry already there is untouched, and the rebuilt index finds the new ones.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), 0);
  EXPECT_EQ(std::string(HeaderTextField(core::DBHeaderRecordBuffer, 3).data()), "KEEP");
  ClearPatterns();
  // Matches the code texts of R1 and R3 but not "KEEP", hence two hits out of three entries.
  std::strcpy(DBSearchCriteria.header_pattern3, "CODE*");
  MakeSearchIndexCurrent(0);
  EXPECT_EQ(SearchDatabase(0, 0, DBCoatTypeFilter{}, 0), 2);
}

TEST_F(ConvertTest, TheWhitePanelIsTheSubstrateAtEveryGeometryOfTheInstrument) {
  // Seven geometries against the file's six: the seventh has no spectra but was measured on the panel.
  core::MeasureConditions.GeometryCount = 7;
  const core::AngleSpectra saved = core::StdSubstrateSpectraW;
  for (std::size_t g = 0; g < saved.size(); ++g)
    core::StdSubstrateSpectraW[g].fill(0.8 - 0.01 * static_cast<double>(g));
  EXPECT_EQ(Convert(Record("R1", "2C", {{0, 0, "1", "C0-1", 10}})), 1);
  // The panel is global data, so it is put back before the ASSERT below can leave the test early.
  core::StdSubstrateSpectraW = saved;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), 0);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  const DBStepRecord step = Step(0);
  // Checks the first geometry, the last one the file covers, and the seventh, which has only the
  // panel.
  for (int g : {0, 5, 6}) {
    const float panel = static_cast<float>(0.8 - 0.01 * g);
    EXPECT_FLOAT_EQ(header.substrateSpectra[g][3], panel) << g;
    EXPECT_FLOAT_EQ(step.substrateSpectra[g][3], panel) << g;
  }
}

TEST_F(ConvertTest, MissingFilesAreReported) {
  std::uint8_t tolerance[core::kToleranceRecordSize] = {};
  // Called directly, since the Convert helper would first create the file whose absence is tested.
  EXPECT_EQ(ConvertUserDatabaseText(0, tolerance), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't Open FormData !!"});
}

}  // namespace
}  // namespace database::testing
