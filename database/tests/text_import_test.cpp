// The database text import: staging and checking the lines, then registering them.

#include "database/maintenance/text_import.h"

#include <cstring>

#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The defaults describe a line that is accepted once a case adds a base material. The pairs hold a
// material code and its amount as text, as they appear in the file.
struct LineSpec {
  std::string name1 = "N1", name2 = "N2", name3 = "N3";
  std::string coat = "2CM/P";
  Pairs base{}, top{};
  std::string unique = "U1";
  std::string status{};
  double reflectance = 40.0;  // percent, every geometry and band
  double geometry1_400 = -1;  // a different value for geometry 1 at 400 nm
};

// Builds one line of 233 tab-separated fields: names first, then 155 reflectances, the coat type
// in field 166, code and amount pairs of the base from 168 and of the top from 198, and at the end
// the unique code and the status. The base has room for 15 pairs before it would run into the top.
std::string Line(const LineSpec& s) {
  std::vector<std::string> f(233);
  f[0] = s.name1, f[1] = s.name2, f[2] = s.name3, f[3] = "unused";
  // Five geometries of 31 bands follow each other, so geometry g, counted from 1, starts at field
  // 4 + 31 * (g - 1).
  for (int i = 4; i <= 158; ++i) f[static_cast<std::size_t>(i)] = platform::text::Format("%.2f", s.reflectance);
  // Zero is a value of its own here; only a negative number leaves the general reflectance in
  // place.
  if (s.geometry1_400 >= 0) f[4] = platform::text::Format("%.2f", s.geometry1_400);
  f[166] = s.coat;
  for (std::size_t i = 0; i < s.base.size(); ++i) f[168 + 2 * i] = s.base[i].first, f[169 + 2 * i] = s.base[i].second;
  for (std::size_t i = 0; i < s.top.size(); ++i) f[198 + 2 * i] = s.top[i].first, f[199 + 2 * i] = s.top[i].second;
  f[231] = s.unique, f[232] = s.status;
  std::string line;
  for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "\t" : "") + f[i];
  return line + "\r\n";
}

// The two header lines make the first data line number 3, the number the log reports.
std::string File(const std::vector<std::string>& lines) {
  std::string text = "header one\r\nheader two\r\n";
  for (const auto& l : lines) text += l;
  return text;
}

class TextImportTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Clears the names first, so that the codes in the lines can match only the materials named
    // below.
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    for (int i = 0; i < 10; ++i) Name(0, i, "ABS" + std::to_string(i));
    Name(0, 10, "REDOXIDE-A");
    Name(0, 11, "REDOXIDE-B");
    Name(1, 0, "ALU1"), Name(1, 1, "ALU2"), Name(1, 2, "ALU3"), Name(1, 3, "ALU4");
    Name(2, 0, "PRL1");
    Name(3, 0, "FLOP1");
    for (int i = 1; i <= 12; ++i) {
      Name(3, i, "AUX" + std::to_string(i));
      // Role 5 makes colorants 1 to 12 of class 3 auxiliary materials, while number 0 of the same
      // class remains a flop material.
      core::FfLayerRole[i] = 5;
    }
    // Six geometries are the five in the text plus geometry 0, which the import derives.
    core::MeasureConditions.MeasuredGeometryCount = 6;
    core::MeasureConditions.GeometryCount = 6;
    core::CurrentInstrumentModel = 0;
  }
  static std::vector<ImportLine> Stage(const std::vector<std::string>& lines, std::string& log) {
    return StageImportLines(File(lines), log);
  }
  static void Import(const std::vector<std::string>& lines) {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\csv\\TamberDB.txt", File(lines)));
    ImportDatabaseText();
  }
  // Reads the third header text of an entry straight from the file: records are 21444 bytes long,
  // and the text starts at byte 96 and ends at its zero byte.
  static std::string Header3(int entry) {
    const auto dbh = Bytes(SetFile("DBH.dat"));
    return std::string(reinterpret_cast<const char*>(dbh.data()) + 21444 * entry + 96);
  }
};

TEST_F(TextImportTest, LinesAreCheckedAndLogged) {
  const std::string id = "N1_N2";
  // Eleven known auxiliary materials exceed the limit of ten, and the unknown twelfth code adds a
  // second message, which the log lists first.
  Pairs eleven_aux;
  for (int i = 1; i <= 11; ++i) eleven_aux.emplace_back("AUX" + std::to_string(i), "1");
  eleven_aux.emplace_back("NOSUCH", "1");
  Pairs six_aux;
  for (int i = 1; i <= 6; ++i) six_aux.emplace_back("AUX" + std::to_string(i), "1");
  // A line with a message is refused in each of these cases. Coat types are case-sensitive, so 3cc
  // is unknown while 3CC is read as a candy coat.
  const struct {
    LineSpec line;
    std::string log;  // lines between "Data Start." and "Data End."
    bool accepted;
  } cases[] = {
      {{.coat = "3cc", .base = {{"ABS1", "5"}}}, "Unknown Coat Type,ID=N1_N2\r\n", false},
      {{.base = {{"ABS1", "5"}}, .unique = ""}, "No Unique Code Type,ID=N1_N2\r\n", false},
      {{.coat = "3CP", .base = {{"ALU1", "5"}}}, "3Coat:Matrial Missing in Base,ID=N1_N2,CODE=ALU1,\r\n", false},
      {{.base = eleven_aux},
       "2Coat:Matrial Missing,ID=N1_N2,CODE=NOSUCH,\r\n2Coat AX more than 10,ID=N1_N2,\r\n",
       false},
      {{.coat = "3CP", .base = {{"ABS1", "5"}}, .top = six_aux}, "3Coat Top AX more than 5,ID=N1_N2,\r\n", false},
      {{.coat = "1CS", .base = {{"FLOP1", "1"}, {"FLOP1", "1"}}}, "Solid Flop more than 1,ID=N1_N2,\r\n", false},
      {{.coat = "3CC", .base = {{"ABS1", "5"}}, .top = {{"ALU1", "1"}}},
       "Candy:Matrial Missing in Top,ID=N1_N2,CODE=ALU1,\r\n",
       false},
      {{.base = {{"ABS1", "5"}}}, "", true},
      {{.name1 = std::string(80, 'x')}, "Field more than 79 characters,LINE=3,FIELD=0,\r\n", false},
  };
  for (const auto& c : cases) {
    std::string log;
    const auto staged = Stage({Line(c.line)}, log);
    EXPECT_EQ(log, "Data Start.\r\n" + c.log + "Data End.\r\n") << c.log;
    EXPECT_EQ(staged.size(), c.accepted ? 1u : 0u) << c.log;
  }
  std::string log;
  EXPECT_TRUE(Stage({}, log).empty());
  EXPECT_EQ(log, "Data Start.\r\nData End.\r\n");
  // A blank line is not skipped: it has no coat type, and its ID is two empty names joined by the
  // underscore. The log holds only this call's lines, so staging starts it afresh.
  EXPECT_TRUE(Stage({"\r\n"}, log).empty());
  EXPECT_EQ(log, "Data Start.\r\nUnknown Coat Type,ID=_\r\nData End.\r\n");
  (void)id;
}

TEST_F(TextImportTest, MaterialsFormTheGroupedOrTheSlotFormula) {
  std::string log;
  // A code that matches two names by their first eight characters adds both.
  auto staged = Stage({Line({.base = {{"REDOXIDE", "5"}, {"ALU1", "3"}, {"AUX2", "1"}}})}, log);
  ASSERT_EQ(staged.size(), 1u);
  const ImportFormulaRecord& f = staged[0].formula;
  EXPECT_EQ(f.coat_code, 0);
  // REDOXIDE fits both REDOXIDE-A and REDOXIDE-B, so one pair of the line fills two places.
  EXPECT_EQ(f.absorption_ids[0], 10);
  EXPECT_EQ(f.absorption_ids[1], 11);
  EXPECT_EQ(f.metallic_ids[0], 0);
  EXPECT_EQ(f.aux_ids[0], 2);
  EXPECT_FLOAT_EQ(f.aux_amounts[0], 1.0f);

  // Seven absorption colorants among nine: the slot form.
  Pairs nine;
  // The slots follow the order of the line: ABS0 to ABS6 take 0 to 6, ALU1 takes slot 7 with class
  // 1, ALU2 slot 8, and slot 9 stays empty at -1.
  for (int i = 0; i < 7; ++i) nine.emplace_back("ABS" + std::to_string(i), "1");
  nine.emplace_back("ALU1", "1"), nine.emplace_back("ALU2", "1");
  staged = Stage({Line({.base = nine})}, log);
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].formula.coat_code, 200);
  EXPECT_EQ(staged[0].formula.slot_ids[6], 6);
  EXPECT_EQ(staged[0].formula.slot_class[7], 1);
  EXPECT_EQ(staged[0].formula.slot_ids[9], -1);

  // A solid colour with a metallic code: accepted, the metallic not stored.
  staged = Stage({Line({.coat = "1CS", .base = {{"ABS1", "5"}, {"ALU1", "1"}}})}, log);
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].formula.coat_code, 1);
  EXPECT_EQ(staged[0].formula.metallic_ids[0], -1);

  // Three-coat: base absorption in 1-4, top absorption in 5-6, base flop in 1, top flop in 2-3.
  staged = Stage({Line({.coat = "3CM/P",
                        .base = {{"ABS1", "1"}, {"FLOP1", "1"}},
                        .top = {{"ABS2", "1"}, {"ALU1", "1"}, {"FLOP1", "1"}, {"AUX3", "1"}}})},
                 log);
  ASSERT_EQ(staged.size(), 1u);
  const ImportFormulaRecord& t = staged[0].formula;
  EXPECT_EQ(t.coat_code, 2);
  EXPECT_EQ(t.absorption_ids[0], 1);
  EXPECT_EQ(t.absorption_ids[4], 2);
  // FLOP1 has number 0, so 0 is a real material in these arrays and only -1 marks an empty place.
  EXPECT_EQ(t.flop_ids[0], 0);
  EXPECT_EQ(t.flop_ids[1], 0);
  EXPECT_EQ(t.aux_ids[5], 3);  // the top's auxiliary materials start at position 6
  // The base has no auxiliary material, and its places stay empty instead of being filled from the
  // top.
  EXPECT_EQ(t.aux_ids[0], -1);
  EXPECT_EQ(ImportCoatKind("3CWE"), 8);
  EXPECT_EQ(ImportCoatKind("3CS"), 5);
}

TEST_F(TextImportTest, GeometryZeroIsDerived) {
  EXPECT_NEAR(DerivedGeometry0(0.5f, 0.4f), 0.52551f, 1e-5);
  // A zero or negative input gives 0 instead of a derived value.
  EXPECT_EQ(DerivedGeometry0(0.0f, 0.4f), 0.0f);
  EXPECT_EQ(DerivedGeometry0(0.5f, -0.1f), 0.0f);
  std::string log;
  LineSpec s;
  s.base = {{"ABS1", "5"}};
  s.reflectance = 40.0;
  const auto staged = Stage({Line(s)}, log);
  ASSERT_EQ(staged.size(), 1u);
  // Percent becomes a fraction, 40 to 0.4. Geometry 3, band 7 comes from field 4 + 2 * 31 + 7 =
  // 73.
  EXPECT_FLOAT_EQ(staged[0].spectra[3][7], 0.4f);
  EXPECT_NEAR(staged[0].spectra[0][7], 0.4f, 1e-6);  // equal geometries 1 and 2 give the same
}

TEST_F(TextImportTest, LinesBecomeEntriesOrUpdateTheirs) {
  // An entry with three steps that carries the code U1, and one carrying A123.
  PutEntry(0, {"2CM/P", "", "U1", "", ""}, {StepSpec{}, StepSpec{}, StepSpec{}});
  PutEntry(1, {"2CM/P", "", "A123", "", ""}, {StepSpec{}});
  StepSpec deleted;
  deleted.status = 9;
  PutEntry(2, {"2CM/P", "", "GONE", "", ""}, {deleted});
  PutEntry(3, {"2CM/P", "", "AB", "", ""}, {StepSpec{}});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  // Drops earlier messages, so that the check below sees only those of the import.
  prompter_->Clear();

  // The unique code is compared with the third header as a whole and literally: A12 must not
  // update A123, and A* must not act as a wildcard and take AB. GONE exists only as a deleted
  // step, so it becomes a new entry.
  Import({Line({.base = {{"ABS1", "30"}, {"ALU1", "10"}, {"AUX1", "10"}}, .unique = "U1"}),
          Line({.base = {{"ABS1", "5"}}, .unique = "A12"}), Line({.base = {{"ABS1", "5"}}, .unique = "GONE"}),
          Line({.base = {{"ABS1", "0"}}, .unique = "ZERO", .status = "Deleted"}),
          Line({.base = {{"ABS1", "5"}}, .unique = "A*"})});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Data Convert Completed.", "Please restart Tessaline."}));
  EXPECT_EQ(TextOf(core::DataFolder + "\\csv\\ErroLog2.csv"),
            "Data Base Setting Start,\r\nData Base Convert Completed.\r\n");
  // Staging accepts the line with amount 0 without a message; its missing formula shows only in
  // the stored step.
  EXPECT_EQ(TextOf(core::DataFolder + "\\csv\\ErroLog.csv"), "Data Start.\r\nData End.\r\n");

  // U1 updated in place, in percent of its layer (auxiliary materials included).
  const auto step0 = Bytes(StepFile(0));
  // The file still holds three steps of 20584 bytes, so the update replaced step 0 and appended
  // nothing.
  EXPECT_EQ(step0.size(), 3u * 20584u);
  EXPECT_EQ(I32At(step0, 2600), 1);
  // The amounts 30, 10 and 10 add up to 50, which gives 30/50 = 60 percent and 10/50 = 20 percent.
  EXPECT_FLOAT_EQ(F32At(step0, 2648), 60.0f);
  EXPECT_FLOAT_EQ(F32At(step0, 2720), 20.0f);
  EXPECT_EQ(I16At(step0, 20576), 3);
  // Geometry 0 occupies the first 31 floats, so geometry 1 begins at byte 124.
  EXPECT_FLOAT_EQ(F32At(step0, 4 * 31), 0.4f);  // geometry 1 from the file
  const auto dbcm = Bytes(SetFile("DBCM.dat"));
  EXPECT_EQ(I16At(dbcm, 256), 1);
  EXPECT_FLOAT_EQ(F32At(dbcm, 276), 20.0f);
  EXPECT_EQ(Header3(0), "U1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes(SetFile("DBH.dat")).data())), "2CM/P");

  // A12, GONE (only deleted), ZERO and A* became entries 4 to 7; A123 and AB are unchanged.
  const auto dbt = Bytes(SetFile("DBT.dat"));
  ASSERT_EQ(dbt.size(), 8u * 240u);
  for (int e = 4; e < 8; ++e) EXPECT_EQ(I32At(dbt, 240 * static_cast<std::size_t>(e)), e);
  EXPECT_EQ(Header3(1), "A123");
  EXPECT_EQ(Header3(3), "AB");
  EXPECT_EQ(Header3(4), "A12");
  EXPECT_EQ(Header3(5), "GONE");
  EXPECT_EQ(Header3(7), "A*");
  // ZERO: no amount, so no formula; deleted by its flag.
  const auto zero = Bytes(StepFile(6));
  EXPECT_EQ(I32At(zero, 2600), -1);
  EXPECT_EQ(I16At(zero, 20576), 9);
  // Each entry has ten records of 512 bytes here, so entry 6 starts at 6 * 10 * 512; the -1 again
  // means no formula.
  EXPECT_EQ(I16At(Bytes(SetFile("DBCM.dat")), 6 * 10 * 512 + 256), -1);
  // The tag of a new entry: geometries 1, 3 and 5.
  const core::ColourTriple lab = StoredLab(Curve(0.4, 0.0, 0));
  // The tag is L* times 50, cut toward zero and not rounded, in the scale of the search index.
  EXPECT_EQ(I16At(dbt, 240 * 4 + 60), static_cast<std::int16_t>(std::trunc(lab[0] * 50.0)));
  EXPECT_EQ(core::DBSetSelector, 0);
}

TEST_F(TextImportTest, LineWithoutSpectrumKeepsTheStoredOne) {
  StepSpec old;
  old.status = 1;
  PutEntry(0, {"2CM/P", "", "U1", "", ""}, {old});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  const auto before = Bytes(StepFile(0));
  // A zero for geometry 1 at 400 nm marks the whole spectrum as absent, even though the other
  // fields of the line hold 40 percent.
  Import({Line({.base = {{"ABS1", "5"}}, .unique = "U1", .geometry1_400 = 0.0})});
  const auto after = Bytes(StepFile(0));
  // The first 2600 bytes, up to the start of the formula, must be unchanged byte for byte.
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.begin() + 2600),
            std::vector<std::uint8_t>(before.begin(), before.begin() + 2600));
  // The stored status survives the update as well.
  EXPECT_EQ(I16At(after, 20576), 1);
}

TEST_F(TextImportTest, MissingFilesStopTheImport) {
  // No text file was written beforehand, so the import stops at opening it and leaves no log
  // behind.
  ImportDatabaseText();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't Open FormData !!"});
  EXPECT_FALSE(platform::fs::FileExists(core::DataFolder + "\\csv\\ErroLog.csv"));
}

}  // namespace
}  // namespace database::testing
