// The converters of the touch edition's older database exports.

#include "database/maintenance/legacy_touch_convert.h"

#include <string>
#include <vector>

#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// The digits before the dash give the entry and those after it the step, so kKey1 means entry 1,
// step 0. SetUp registers just these two entries.
const std::string kKey0 = "DB000000000-000";
const std::string kKey1 = "DB000000001-000";

// Each test feeds a small text file to a converter, then checks the log that Run returns and the
// records read back. Both entries start out alike, so a later difference between them comes from
// the conversion.
class LegacyConvertTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\Conv"));
    // Two entries of one step each.
    for (int e = 0; e < 2; ++e) {
      MakeWork(0, Sample(0.2, 0.5, 12));
      MakeTrial(0, Sample(0.2, 0.5, 12), 2);
      Texts("A", "B", "C", "D", "E");
      ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
    }
  }
  // Puts a heading line before the body because the converters take their data from the second
  // line on. The returned log covers this run alone, and a run that rejects lines still ends with
  // 0 and the completed message.
  std::string Run(LegacyConversion kind, const std::string& body) {
    const std::string path = core::DataFolder + "\\in.txt";
    EXPECT_TRUE(platform::fs::WriteFileAtomically(path, "heading\r\n" + body));
    EXPECT_EQ(RunLegacyConversion(kind, path), 0);
    EXPECT_EQ(Shown().back(), kLegacyCompleted);
    return TextOf(core::DataFolder + "\\Conv\\" + std::string(LegacyConversionOf(kind).log_name));
  }
  // Reads step 0 of the entry through the shared buffer, which the next read overwrites, and
  // unpacks it into its own record. ASSERT macros need a void function, hence EXPECT.
  static DBStepRecord Step(int entry) {
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, 0), 0);
    DBStepRecord s;
    UnpackStepRecord(core::DBStepRecordBuffer, s);
    return s;
  }
  static DBCommentRecord Comment(int entry) {
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartComment, entry, 0), 0);
    DBCommentRecord c;
    UnpackCommentRecord(core::DBCommentRecordBuffer, c);
    return c;
  }
  static std::string Tabbed(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i];
    return out + "\r\n";
  }
  // One recipe line: structure (field 6), layer (7), colorant code (8), amount (9).
  static std::string RecipeLine(const std::string& key, const std::string& structure, const std::string& layer,
                                const std::string& code, double amount) {
    return Tabbed({key, "", "", "", "", "", structure, layer, code, std::to_string(amount), ""});
  }
};

TEST_F(LegacyConvertTest, KeysNeedTheExactShapeAndAStepTheSetHolds) {
  int entry = -1, step = -1;
  EXPECT_TRUE(ParseLegacyKey("DB000000001-000", entry, step));
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(step, 0);
  // A key can fail by its shape, by its range or because the set lacks it: with two entries of one
  // step each, DB000000002-000 is well formed but lies past the last entry.
  for (const char* bad : {"DB000100000-000",  // entry 100000
                          "DB000000000-010",  // step 10
                          "DB100000000-000",  // third character not 0
                          "DB010000000-000",  // fourth character not 0
                          "DB000000002-000",  // no such entry
                          "DB000000000-001",  // no such step
                          "DB00000000-000", "XB000000000-000", "DB000000000_000", "DB00000000A-000", ""})
    EXPECT_FALSE(ParseLegacyKey(bad, entry, step)) << bad;
}

TEST_F(LegacyConvertTest, MissingInputOrLogFolderStopsWithItsMessage) {
  EXPECT_EQ(RunLegacyConversion(LegacyConversion::kStatus, core::DataFolder + "\\none.txt"), -1);
  EXPECT_EQ(Shown().back(), kLegacyInputMissing);
  // The input file is written after the folder is removed, so the missing folder is the one thing
  // left to stop the second run.
  std::filesystem::remove_all(Host(core::DataFolder + "\\Conv"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\in.txt", "heading\r\n"));
  EXPECT_EQ(RunLegacyConversion(LegacyConversion::kStatus, core::DataFolder + "\\in.txt"), -1);
  EXPECT_EQ(Shown().back(), kLegacyLogMissing);
}

TEST_F(LegacyConvertTest, StatusLettersAreCaseSensitiveAndBadLinesAreLogged) {
  EXPECT_EQ(Run(LegacyConversion::kStatus, ""), "");  // heading only: nothing, empty log
  // The capital D deletes entry 0, while the small d gives Error2 and does not delete entry 1.
  // Keys that cannot be resolved give Error1, and the log keeps the input's order.
  const std::string log = Run(LegacyConversion::kStatus, kKey0 + "\tD\r\n" + kKey1 + "\td\r\n" +
                                                             "DB000000000-010\tS\r\n" + "DB000100000-000\tS\r\n");
  EXPECT_EQ(log, kKey1 + "\tError2\r\nDB000000000-010\tError1\r\nDB000100000-000\tError1\r\n");
  EXPECT_EQ(Step(0).status, kStatusDeleted);
  EXPECT_NE(Step(1).status, kStatusDeleted);
  Run(LegacyConversion::kStatus, kKey0 + "\tS\r\n" + kKey1 + "\tN");  // the last line without its end
  EXPECT_EQ(Step(0).status, kStatusImported);
  EXPECT_EQ(Step(1).status, 0);
}

// The columns do not follow the header's order: after the key come texts 3, 1, 2, 4 and 5, which
// is why "third" stands first.
TEST_F(LegacyConvertTest, FiveTextsGoToTheirPlacesWithinTheirWidths) {
  const std::string t63(63, 'x');
  const std::string log =
      Run(LegacyConversion::kFiveTexts, Tabbed({kKey0, "third", t63, "second", "fourth", "fifth"}) +
                                            Tabbed({kKey1, "t", "f", std::string(32, 's'), "", ""}) + kKey1 +
                                            "\ta\tb\tc\td\te\n" + Tabbed({"DB000000000-010", "a"}));
  // Log lines follow the input, so Error3 belongs to the 32-character second text and Error2 to
  // the line ended by LF alone. The last line has only two fields as well as a bad key, and the
  // key decides the error.
  EXPECT_EQ(log, kKey1 + "\tError3\r\n" + kKey1 + "\tError2\r\nDB000000000-010\tError1\r\n");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), 0);
  DBHeaderRecord h;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  EXPECT_EQ(std::string(h.headerText1, 63), t63);
  EXPECT_EQ(h.headerText1[63], '\0');
  EXPECT_STREQ(h.headerText2, "second");
  EXPECT_STREQ(h.headerText3, "third");
  EXPECT_STREQ(h.headerText4, "fourth");
  EXPECT_STREQ(h.headerText5, "fifth");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 1, 0), 0);
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  EXPECT_STREQ(h.headerText1, "A");  // the rejected lines changed nothing
}

// A header the database cannot read is left alone and not logged (reporting it is the database
// service's part); the other lines still convert.
TEST_F(LegacyConvertTest, AnUnreadableHeaderIsSkippedWithoutALogLine) {
  const auto header = Host(SetFile("DBH.dat"));
  // Cuts one record off the end of the file. With one header per entry, entry 0 stays readable and
  // entry 1 now lies past the end.
  std::filesystem::resize_file(header, std::filesystem::file_size(header) - kDBHeaderRecordSize);
  const std::string log = Run(LegacyConversion::kFiveTexts, Tabbed({kKey1, "third", "first", "second", "", ""}) +
                                                                Tabbed({kKey0, "3rd", "1st", "2nd", "4th", "5th"}));
  EXPECT_EQ(log, "");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), 0);
  DBHeaderRecord h;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  EXPECT_STREQ(h.headerText1, "1st");
  EXPECT_EQ(std::filesystem::file_size(header), kDBHeaderRecordSize) << "entry 1 was not written";
  std::vector<std::string> items(31, "");
  items[0] = kKey1;
  EXPECT_EQ(Run(LegacyConversion::kHeader3, Tabbed(items)), "");
}

// Field 1 goes to item16[0], field 11 to item64[0] and field 30 to item512[9]. A record ends at CR
// LF, so an LF inside a field is kept as part of the text.
TEST_F(LegacyConvertTest, HeaderItemsRecordsMaySpanLinesEndedByLfAlone) {
  std::vector<std::string> f(31, "");
  f[0] = kKey0, f[1] = "short", f[11] = "two\nlines", f[30] = std::string(511, 'z');
  std::vector<std::string> bad = f;
  bad[0] = kKey1, bad[5] = std::string(16, 'q');
  std::string body = Tabbed(f);
  body.replace(body.find("two\nlines"), 9, "two\nlines");  // the LF inside the record continues it
  // The trailing piece for entry 0 never reaches a CR LF. It is neither stored nor logged, so
  // item16[0] must still read "short" below.
  const std::string log = Run(LegacyConversion::kHeader3, body + Tabbed(bad) + kKey0 + "\topen at the end");
  EXPECT_EQ(log, kKey1 + "\tError2\r\n");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), 0);
  DBHeader3Record h3;
  UnpackHeader3Record(core::DBHeader3RecordBuffer, h3);
  EXPECT_STREQ(h3.item16[0], "short");
  EXPECT_STREQ(h3.item64[0], "two\nlines");
  EXPECT_EQ(std::string(h3.item512[9], 511), std::string(511, 'z'));
}

struct RecipeCase {
  const char* what;
  std::vector<std::string> lines;  // structure;layer;code;amount
  std::string log;                 // after the key
};

TEST_F(LegacyConvertTest, RejectedRecipesAreLoggedAndLeaveTheStepAlone) {
  core::FfLayerRole[1] = 3;  // C3-1 is an additive
  const auto lines = [](const std::string& structure, int n, const std::string& code_base, int first = 0) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(structure + ";4;" + code_base + std::to_string(first + i) + ";10");
    return out;
  };
  // Layer code 4 is the first layer and 3 the second. One bad line rejects the whole recipe even
  // when a valid line follows, and Error9 carries the offending code, which may be empty. A
  // two-layer structure with lines for only one layer gets the same Error6 as a layer whose
  // amounts add up to 0.
  std::vector<RecipeCase> cases = {
      {"sixteen lines", lines("2S", 16, "C0-"), "\tError7\r\n"},
      {"unknown structure", lines("9X", 1, "C0-"), "\tError8\r\n"},
      {"seven absorption", lines("2M", 7, "C0-"), "\tError1\r\n"},
      {"unknown code", {"2M;4;ZZZZZ;10", "2M;4;C0-1;10"}, "\tError9:ZZZZZ\r\n"},
      {"empty code", {"2M;4;;10", "2M;4;C0-1;10"}, "\tError9:\r\n"},
      {"metallic in the first layer of 3C", {"3C;4;C0-1;10", "3C;4;C1-1;10", "3C;3;C1-2;10"}, "\tError9:C1-1\r\n"},
      {"zero layer total", {"2M;4;C0-1;0"}, "\tError6\r\n"},
      {"second layer missing", {"CD;4;C0-1;10"}, "\tError6\r\n"},
  };
  const DBStepRecord before = Step(0);
  for (const RecipeCase& c : cases) {
    std::string body;
    for (const std::string& l : c.lines) {
      std::vector<std::string> p;
      std::size_t start = 0;
      // The loop collects the parts that end at a semicolon and the push after it adds the tail.
      // Empty parts are kept: 2M;4;;10 gives four parts, the third empty.
      for (std::size_t end; (end = l.find(';', start)) != std::string::npos; start = end + 1)
        p.push_back(l.substr(start, end - start));
      p.push_back(l.substr(start));
      body += RecipeLine(kKey0, p[0], p[1], p[2], std::atof(p[3].c_str()));
    }
    EXPECT_EQ(Run(LegacyConversion::kRecipe, body), kKey0 + c.log) << c.what;
    EXPECT_EQ(Step(0).absorptionIds[0], before.absorptionIds[0]) << c.what;
    EXPECT_EQ(Step(0).coatCode, before.coatCode) << c.what;
  }
}

TEST_F(LegacyConvertTest, AdditiveOverflowOutranksAbsorptionInTheSameLayer) {
  // Within one layer the checks run absorption first and additives later, and the last one
  // that applies stands.
  core::FfLayerRole[1] = 3;
  std::string body;
  // Seven and eight make fifteen lines, one fewer than the sixteen that give Error7, so the line
  // count does not hide the layer checks.
  for (int i = 0; i < 7; ++i) body += RecipeLine(kKey0, "2M", "4", "C0-" + std::to_string(i), 10);
  for (int i = 0; i < 8; ++i) body += RecipeLine(kKey0, "2M", "4", "C3-1", 1);
  EXPECT_EQ(Run(LegacyConversion::kRecipe, body), kKey0 + "\tError1\r\n");
  // Three-coat second layer: absorption from slot 4 (three are one too many), additives from
  // slot 5 (six are one too many).
  std::string both = RecipeLine(kKey1, "3C", "4", "C0-1", 10);
  for (int i = 0; i < 3; ++i) both += RecipeLine(kKey1, "3C", "3", "C0-" + std::to_string(2 + i), 10);
  // One code repeated six times still counts as six additives. The three absorption lines are also
  // too many, yet a single error is logged.
  for (int i = 0; i < 6; ++i) both += RecipeLine(kKey1, "3C", "3", "C3-1", 1);
  EXPECT_EQ(Run(LegacyConversion::kRecipe, both), kKey1 + "\tError5\r\n");
}

// Each amount is divided by the total of its own layer. The candy recipe's first layer adds up to
// 50, so 30 is stored as 60 percent and 10 as 20; its second adds up to 20, so 5 becomes 25
// percent and 15 becomes 75.
TEST_F(LegacyConvertTest, RecipesAreStoredAsPercentagesOfTheirLayers) {
  core::FfLayerRole[2] = 5;  // C3-2 is an additive
  const std::string body =
      // candy form: two flop-control colorants in the first layer, one absorption in the second
      RecipeLine(kKey0, "CD", "4", "C0-1", 30) + RecipeLine(kKey0, "CD", "4", "C3-4", 10) +
      RecipeLine(kKey0, "CD", "4", "C3-5", 10) + RecipeLine(kKey0, "CD", "3", "C0-7", 5) +
      RecipeLine(kKey0, "CD", "3", "C3-2", 15) +
      // an invalid key between recipes, then the slot form
      RecipeLine("DB000000000-010", "2S", "4", "C0-1", 1) + RecipeLine(kKey1, "3S", "3", "C1-3", 20) +
      RecipeLine(kKey1, "3S", "4", "C2-2", 10) + RecipeLine(kKey1, "3S", "4", "C0-2", 30) +
      RecipeLine(kKey1, "3S", "9", "C0-3", 99);
  EXPECT_EQ(Run(LegacyConversion::kRecipe, body), "DB000000000-010\tError1\r\n");

  const DBStepRecord candy = Step(0);
  EXPECT_EQ(candy.coatCode, kCoatCandy);
  EXPECT_EQ(candy.status, kStatusImported);  // the step has trial spectra
  EXPECT_EQ(candy.absorptionIds[0], 1);
  EXPECT_FLOAT_EQ(candy.absorptionAmounts[0], 60.0f);
  EXPECT_EQ(candy.flopIds[0], 4);
  EXPECT_EQ(candy.flopIds[1], 5);
  EXPECT_FLOAT_EQ(candy.flopAmounts[1], 20.0f);
  EXPECT_EQ(candy.absorptionIds[4], 7);
  EXPECT_FLOAT_EQ(candy.absorptionAmounts[4], 25.0f);
  EXPECT_EQ(candy.metallicIds[0], -1);
  // The layer totals before scaling are kept here: 30 + 10 + 10 and 5 + 15.
  EXPECT_FLOAT_EQ(candy.extraValues[0], 50.0f);
  EXPECT_FLOAT_EQ(candy.extraValues[1], 20.0f);
  const DBCommentRecord aux = Comment(0);
  EXPECT_EQ(aux.auxMaterialIds[5], 2);  // the second layer's additives start at slot 5
  EXPECT_FLOAT_EQ(aux.auxMaterialAmounts[5], 75.0f);
  EXPECT_EQ(aux.auxMaterialIds[0], -1);

  // Slot form: the first layer (absorption before pearl), then the second; layer code 9 ignored.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 1, 0), 0);
  DBSlotView v;
  UnpackSlotView(core::DBStepRecordBuffer2, v);
  EXPECT_EQ(Step(1).coatCode, kCoatThreeCoatVariant);
  // The input gives layer 3 first, yet the slots start with layer 4. That layer totals 40, so C0-2
  // gets 75 percent and C2-2 gets 25; C1-3 is alone in its layer at 100. An empty slot is known by
  // its id of -1, since layer 0 and class 0 also occur in used slots.
  const int ids[] = {2, 2, 3, -1};
  const int layers[] = {0, 0, 1, 0};
  const int classes[] = {0, 2, 1, 0};
  const float amounts[] = {75.0f, 25.0f, 100.0f, 0.0f};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(v.slotIds[s], ids[s]) << s;
    EXPECT_EQ(v.slotLayer[s], layers[s]) << s;
    EXPECT_EQ(v.slotClass[s], classes[s]) << s;
    EXPECT_FLOAT_EQ(v.slotAmounts[s], amounts[s]) << s;
  }
  EXPECT_EQ(v.slotIds[15], -1);
}

std::string OpticalRecord(const std::string& key, const std::string& target, double percent) {
  std::string out;
  for (int s = 0; s < 6; ++s) {
    std::vector<std::string> f(36, "0");
    f[0] = s == 0 ? key : s == 1 ? target : "x";
    f[1] = std::to_string(1 + s), f[2] = std::to_string(10 + s), f[3] = std::to_string(20 + s), f[4] = "7.5";
    for (int b = 0; b < 31; ++b) f[5 + static_cast<std::size_t>(b)] = std::to_string(percent + s);
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
    out += "\r\n";
  }
  return out;
}

TEST_F(LegacyConvertTest, OpticalRecordsWriteTheirTargetAndTheStepsColourBlock) {
  const DBStepRecord before = Step(0);
  std::string body = OpticalRecord(kKey0, "1", 40) + OpticalRecord(kKey1, "4", 40) + OpticalRecord(kKey1, "2", 30);
  // Taking ten bytes off breaks the sixth line, and the next statement trims back to the last
  // whole one, leaving five of six. The fragment adds nothing to the log; the Error2 there belongs
  // to target "4".
  body.resize(body.size() - 10);  // the last record is cut short: not written
  body = body.substr(0, body.rfind("\r\n") + 2);
  EXPECT_EQ(Run(LegacyConversion::kOptical, body), kKey1 + "\tError2\r\n");

  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), 0);
  DBHeaderRecord h;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  EXPECT_FLOAT_EQ(h.targetSpectra[2][5], 0.42f);
  DBStepRecord s;
  UnpackStepRecord(core::DBStepRecordBuffer, s);
  EXPECT_EQ(s.trialSpectra[2][5], before.trialSpectra[2][5]);  // target "1": the step keeps its spectra
  DBIndexRecord index;
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  // The index has to agree with the step's stored colour: the value times 50, cut to a whole
  // number by the cast, so 60.01 would give 3000.
  EXPECT_EQ(index.stepColourTag[0][1][0], static_cast<std::int16_t>(s.trialLab[3][0] * 50.0));
  DBCommentRecord c;
  UnpackCommentRecord(core::DBCommentRecordBuffer, c);
  EXPECT_FLOAT_EQ(c.targetTexture[0], 2.0f);   // Sg15: line 1 field 1
  EXPECT_FLOAT_EQ(c.targetTexture[1], 21.0f);  // Si15: line 1 field 3
  EXPECT_FLOAT_EQ(c.targetTexture[2], 11.0f);  // Sa15: line 1 field 2
  EXPECT_FLOAT_EQ(c.targetTexture[9], 7.5f);   // G
  // The cut record's first line carries 30 percent, which would have been stored here as 0.30.
  EXPECT_NE(Step(1).trialSpectra[0][0], 0.30f);
}

}  // namespace
}  // namespace database::testing
