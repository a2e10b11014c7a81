// The maintenance utilities over the general set and their helpers.

#include <cstring>

#include "database/maintenance/maintenance_utilities.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

class MaintenanceTest : public DatabaseTest {
 protected:
  static std::string Log() { return TextOf(core::DataFolder + "\\useroperation.log"); }
  // The measure-data set record in memory: reflectance `r` at every geometry and band.
  static void Measured(float r) {
    std::memset(core::MeasureDataSetRecordBuffer, 0, sizeof core::MeasureDataSetRecordBuffer);
    for (int i = 0; i < 310; ++i) PutF32(core::MeasureDataSetRecordBuffer, 64 + 4 * static_cast<std::size_t>(i), r);
    PutF32(core::MeasureDataSetRecordBuffer, 19360, 2.5f);  // texture value 0
  }
  static void FindAll() {
    // The index is brought up to date before the search, and the patterns are cleared so that none
    // left from before narrows the result. The hits land in DBHitTable, which
    // UpdateActualFromMeasurement works through.
    MakeSearchIndexCurrent(0);
    ClearPatterns();
    SearchDatabase(5, 0, DBCoatTypeFilter{}, 0);
  }
};

// The two hits end differently. Entry 0, with status 0, takes the measured spectra and texture,
// its status becomes 1 and its comment gets the marker text. Entry 1 is too far from the
// measurement, so it is left out of the OK count and counted under BIG_DE.
TEST_F(MaintenanceTest, MeasurementUpdatesStepZero) {
  StepSpec not_used, used;
  not_used.status = 0;
  not_used.spectra = Sample(0.7, 0.1, 25.0);
  PutEntry(0, {"2CM/P", "VOR1", "A", "", ""}, {not_used});
  PutEntry(1, {"2CM/P", "VOR2", "B", "", ""}, {used});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  FindAll();
  ASSERT_EQ(DBHitTable.count, 2);
  Measured(0.02f);  // far from entry 1's target (zero target spectra there)
  EXPECT_EQ(UpdateActualFromMeasurement("MK", "V", "C", "D:\\img\\base", 0), 1);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DBCommentRecordBuffer), "BYK-MACI KVR DE=0.000000");
  EXPECT_EQ(LoadedStepStatus(), 1);
  EXPECT_FLOAT_EQ(F32At(std::vector<std::uint8_t>(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584), 4 * 40),
                  0.02f);
  EXPECT_FLOAT_EQ(F32At(std::vector<std::uint8_t>(core::DBCommentRecordBuffer, core::DBCommentRecordBuffer + 512), 216),
                  2.5f);
  const std::string log = Log();
  EXPECT_NE(log.find("NOT UPDATE BIG DE: DE="), std::string::npos);
  EXPECT_NE(log.find("[TORVEL MD->Actual] OK VOR=V,Maker=MK,ColorCode=C, OK=1 "
                     "NG=1[BIG_DE:1,ALREADY_BYK:0,BASEOF2LAYER:0,DBERROR:0]"),
            std::string::npos);
}

TEST_F(MaintenanceTest, NoHitsLogFailed) {
  // The update works from the hit table, so with no hits it returns 0 and logs FAILED with zero
  // counts.
  ClearHitTable();
  EXPECT_EQ(UpdateActualFromMeasurement("MK", "V", "C", "", 1), 0);
  EXPECT_NE(Log().find("[TORVEL MD->Actual] FAILED VOR=V,Maker=MK,ColorCode=C, OK=0 "
                       "NG=0[BIG_DE:0,ALREADY_BYK:0,BASEOF2LAYER:0,DBERROR:0]"),
            std::string::npos);
}

// The marker in the step comment selects what is promoted. The step's spectra go to the header
// record and its texture to the target texture at byte 152 of the comment record, apart from the
// actual texture at byte 216.
TEST_F(MaintenanceTest, MarkedStepsArePromotedToTheTarget) {
  StepSpec marked, plain;
  marked.comment = "BYK-MACI KVR";  // promoted before: promoted again
  marked.spectra = Sample(0.3, 0.2, 8.0);
  marked.texture[0] = 4.0f;
  PutEntry(0, {"2CM/P", "V1", "A", "V4", ""}, {marked});
  PutEntry(1, {"2CM/P", "V2", "B", "", ""}, {plain});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  UpdateTargetFromActual();
  EXPECT_EQ(Shown(), std::vector<std::string>{"[TORVEL Actual->Target] FINISHED 1 records updated"});
  const auto dbh = Bytes(SetFile("DBH.dat"));
  EXPECT_FLOAT_EQ(F32At(dbh, 224 + 4 * 12), static_cast<float>(marked.spectra[0][12]));
  // A header record takes 21444 bytes, so this looks at the same target area in entry 1, which has
  // no marker and must still hold zero.
  EXPECT_EQ(F32At(dbh, 21444 + 224), 0.0f);
  EXPECT_FLOAT_EQ(F32At(Bytes(SetFile("DBCM.dat")), 152), 4.0f);
  EXPECT_NE(Log().find("[TORVEL Actual->Target] OK VOR[V1,V4]"), std::string::npos);
}

TEST_F(MaintenanceTest, Reports) {
  StepSpec byk, noref;
  noref.status = 0;
  DBHeader3Record items{};
  std::strcpy(items.item512[1], "  same size  ");
  DBHeader3Record other{};
  std::strcpy(other.item512[2], "size same");
  // Entry 0 has two steps but counts once in the source report. For the text report, the spaces
  // around "same size" are dropped, leaving 9 bytes, as many as "size same" has; on the tie the
  // first entry is reported.
  PutEntry(0, {"2CM/P", "VOR1", "A", "", ""}, {byk, byk}, &items);
  PutEntry(1, {"2CM/P", "VOR2", "B", "", ""}, {noref}, &other);
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  ReportColourCodeSources();
  FindLongestExtraText();
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "TORVEL 2 records VOR checked [byk=0,xrite=1,noref=1]");  // VOR1 listed once
  EXPECT_EQ(shown[1], "LARRGEST COMMENT has 9 BYTES\r\nVOR=VOR1,COMMENT=same size");
  EXPECT_NE(Log().find("VOR2,NOREF"), std::string::npos);
}

TEST_F(MaintenanceTest, ListedCodesAreLookedUpAsDeleted) {
  StepSpec deleted;
  deleted.status = 9;
  PutEntry(0, {"2CM/P", "", "", "K1", ""}, {deleted});
  PutEntry(1, {"2CM/P", "K2", "", "", ""}, {deleted});
  PutEntry(2, {"2CM/P", "K3", "", "", ""}, {StepSpec{}});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  // A code is found in the second text (K2) or the fourth (K1), and blanks around a listed code
  // are ignored. K3 exists but is not deleted, so it is NG.
  CheckListedCodesDeleted({"K1", " K2 ", "K3"});
  EXPECT_EQ(Shown(), std::vector<std::string>{"DONE 2 deleted counts in 3"});
  const std::string log = Log();
  EXPECT_NE(log.find("VOR=K2 is OK"), std::string::npos);
  EXPECT_NE(log.find("VOR=K3 is NG"), std::string::npos);
}

// The result tells whether the folder exists, not whether anything was found: an empty folder
// gives 1 with an empty list. The file and the folder whose name begins with a dot are left out.
TEST_F(MaintenanceTest, SubfolderListing) {
  const std::string folder = "D:\\Lines";
  std::filesystem::create_directories(Host(folder));
  std::vector<std::string> list;
  EXPECT_EQ(ListSubfolders(folder, list, 0), 1);
  EXPECT_TRUE(list.empty());
  std::filesystem::create_directories(Host(folder) / "a");
  std::filesystem::create_directories(Host(folder) / ".hidden");
  Touch(folder + "\\file.txt");
  EXPECT_EQ(ListSubfolders(folder, list, 0), 1);
  EXPECT_EQ(list, std::vector<std::string>{"a"});
  list.clear();
  EXPECT_EQ(ListSubfolders(folder + "\\", list, 1), 1);
  EXPECT_EQ(list, std::vector<std::string>{"D:\\Lines\\a"});
  EXPECT_EQ(ListSubfolders("D:\\Nowhere", list, 0), 0);
}

TEST(MaintenanceHelpers, MasterRowLookups) {
  const TextTable table = {{"K1", "2", "C1", "5"}, {"K2", "1", "A", "1.5", "B", "2"},
                           {"K2", "2", "Z", "3"},  {"x", "y", "z", "KEY", "w", "v"},
                           {"K3", "2", "Q", "4"},  {"K3", "2", "R", "6"}};
  std::string out[5];
  // The key is matched in the fourth column, and columns 0, 5 and 4 go to out[0], out[1] and
  // out[4]. A failed lookup blanks out[0], so the previous row's text does not linger there.
  EXPECT_EQ(FindMasterRowByKey(table, "KEY", out), 1);
  EXPECT_EQ(out[0], "x");
  EXPECT_EQ(out[1], "v");
  EXPECT_EQ(out[4], "w");
  EXPECT_EQ(FindMasterRowByKey(table, "NONE", out), 0);
  EXPECT_EQ(out[0], "");
  int two = -1;
  std::string c1[15], c2[15];
  float a1[15], a2[15];
  EXPECT_EQ(FindMasterFormulaRows(table, "K1", two, c1, a1, c2, a2), 1);  // layer "2" first: both empty
  EXPECT_EQ(two, 0);
  EXPECT_EQ(c1[0], "");
  // The second column gives the layer, and pairs of code and amount follow from the third. Unused
  // places up to the fifteenth come back empty.
  EXPECT_EQ(FindMasterFormulaRows(table, "K2", two, c1, a1, c2, a2), 1);
  EXPECT_EQ(two, 1);
  EXPECT_EQ(c1[1], "B");
  EXPECT_FLOAT_EQ(a1[0], 1.5f);
  EXPECT_EQ(c2[0], "Z");
  EXPECT_EQ(c2[14], "");
  // The second layer's row counts whatever the first row of the key carries.
  EXPECT_EQ(FindMasterFormulaRows(table, "K3", two, c1, a1, c2, a2), 1);
  // Both K3 rows are for layer 2. The second supplies R with 6, and Q from the first does not
  // appear in the result.
  EXPECT_EQ(two, 1);
  EXPECT_EQ(c1[0], "");
  EXPECT_EQ(c2[0], "R");
  EXPECT_FLOAT_EQ(a2[0], 6.0f);
  EXPECT_EQ(FindMasterFormulaRows(table, "K9", two, c1, a1, c2, a2), 0);
}

class MaterialCountTest : public DatabaseTest {};

TEST_F(MaterialCountTest, LimitsAndCodeTests) {
  // Wiping the name table leaves the six names below as the only colorants, which the later code
  // tests rely on.
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  Name(0, 0, "WHITE"), Name(0, 1, "BLACK"), Name(1, 0, "ALU"), Name(2, 0, "PEARL"), Name(3, 0, "MATT");
  Name(3, 1, "AUXA");
  core::FfLayerRole[1] = 3;
  auto formula = [](std::vector<std::string> codes, std::string(&c)[15], float(&a)[15]) {
    // All 15 places are reset because the arrays are reused; otherwise codes of a longer formula
    // would remain behind a shorter one. The list must hold at most 15 codes.
    for (int i = 0; i < 15; ++i) c[i].clear(), a[i] = 0.0f;
    for (std::size_t i = 0; i < codes.size(); ++i) c[i] = codes[i], a[i] = 1.0f;
  };
  std::string c[15], t[15];
  float a[15], b[15];
  formula({"WHITE", "ALU"}, c, a);
  EXPECT_EQ(CheckSingleLayerMaterialCounts(1, "ID", c, a), 0);  // a solid colour with a metallic
  EXPECT_EQ(CheckSingleLayerMaterialCounts(0, "ID", c, a), 1);
  EXPECT_EQ(HasEffectColorant(c, a), 1);
  formula(std::vector<std::string>(11, "AUXA"), c, a);
  EXPECT_EQ(CheckSingleLayerMaterialCounts(0, "ID", c, a), -1);
  formula({"WHITE", "MATT", "MATT"}, c, a);
  formula({"ALU"}, t, b);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(2, "ID", c, a, t, b), 0);  // base flop > 1
  formula({"WHITE", "MATT"}, c, a);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(2, "ID", c, a, t, b), 1);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(3, "ID", c, a, t, b), 0);  // candy top metallic
  EXPECT_EQ(CheckTwoLayerMaterialCounts(104, "ID", c, a, t, b), 1);
  // Each layer holds what its structure holds: a candy base two flop controls, a three-coat one.
  formula({"WHITE", "MATT", "MATT"}, c, a);
  formula({}, t, b);
  // With an empty top layer only the base is tested: two flop controls pass for structure 3, while
  // the same base failed for structure 2 above.
  EXPECT_EQ(CheckTwoLayerMaterialCounts(3, "ID", c, a, t, b), 1);
  formula({"MATT", "MATT", "MATT"}, c, a);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(3, "ID", c, a, t, b), 0);
  formula({"MATT"}, c, a);
  formula({"BLACK", "BLACK", "BLACK"}, t, b);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(2, "ID", c, a, t, b), 0);  // a three-coat top of three absorption
  formula({"BLACK", "BLACK", "ALU", "ALU", "ALU", "MATT", "MATT"}, t, b);
  EXPECT_EQ(CheckTwoLayerMaterialCounts(2, "ID", c, a, t, b), 1);
  EXPECT_EQ(HasEffectColorant(c, a), 0);
  EXPECT_EQ(IsKnownColorantCode(""), 1);
  // BLA passes though only BLACK is named, so the beginning of a name is enough, while BLUE begins
  // none of them. The empty code also counts as known.
  EXPECT_EQ(IsKnownColorantCode("BLA"), 1);
  EXPECT_EQ(IsKnownColorantCode("BLUE"), 0);
}

}  // namespace
}  // namespace database::testing
