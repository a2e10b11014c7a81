// The formula CSV: header lines, the layouts of every coat type with their headings, the
// balance line and its threshold, empty and out-of-range slots, file names and folders, the
// effect bitmap beside it, and the failure paths.

#include "database/exchange/formula_csv_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "appearance/flake_colours.h"
#include "core/data/work_tables.h"
#include "database/exchange/tests/exchange_test_support.h"
#include "platform/gfx/bmp_codec.h"

namespace database::testing {
namespace {

// Passed to the export in place of the clock, so that the golden files can hold a fixed time line.
constexpr std::time_t kNow = 1700000000;  // Tue Nov 14 22:13:20 2023 UTC

// Runs the export against the global tables and reads the files back. The language, paint system,
// output and history step are reset for each test, and the balance codes are emptied, so a test
// sets just the ones it expects to see.
class FormulaCsvTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The export does not create its folder: a missing one makes it fail, as FailuresWriteNothing
    // shows. Without an export folder in the settings, the files go here.
    std::filesystem::create_directories(Host("C:\\Corvane\\Information"));
    core::CurrentLanguage = 0;
    core::CurrentPaintSystem = 0;
    core::CurrentOutput = 0;
    // -1 means that there is no current trial; the bitmap then takes its colours from the current
    // output.
    core::CurrentHistoryStep = -1;
    // The codes are saved before they are emptied. The order matters, since TearDown and one of
    // the tests put the saved ones back.
    std::copy(std::begin(FormulaCsvBalanceCodes), std::end(FormulaCsvBalanceCodes), installed_codes_);
    for (auto& code : FormulaCsvBalanceCodes) code.clear();
  }
  void TearDown() override {
    // Without this the next SetUp would save the emptied or changed codes as the installed ones.
    RestoreInstalledCodes();
    core::CurrentLanguage = 0;
    core::CurrentPaintSystem = 0;
    DatabaseTest::TearDown();
  }

  // Fills the header texts from the first on, five at most. Fields beyond the end of a shorter
  // list keep what they held.
  static void Texts(core::WorkRecord& w, const char* name, std::vector<const char*> texts) {
    std::strcpy(w.Name, name);
    char* fields[5] = {w.HeaderText1, w.HeaderText2, w.HeaderText3, w.HeaderText4, w.HeaderText5};
    for (std::size_t k = 0; k < texts.size(); ++k) std::strcpy(fields[k], texts[k]);
  }
  static void Slot(core::GroupedFormula& f, int slot, int id, double percent) {
    f.Ids[slot] = id;
    f.Amounts[slot] = percent;
  }
  // An empty slot has the id -1, not 0, because 0 is a colorant id: the two-coat test puts
  // colorant 0 in its first slot.
  static void EmptyFormula(core::GroupedFormula& f) {
    for (int s = 0; s < core::kGroupedSlots; ++s) Slot(f, s, -1, 0.0);
  }
  // Both arguments count from 0, while the file name counts from 1: work 12 with number 3 gives
  // QVLDdata013-004.
  static std::string Csv(int work, int a) { return TextOf(FormulaCsvBasePath(work, a) + ".csv"); }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      // Text after the last CR LF is dropped, so a final line without its line end shows up as a
      // missing line.
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  void RestoreInstalledCodes() {
    std::copy(std::begin(installed_codes_), std::end(installed_codes_), FormulaCsvBalanceCodes);
  }

  // As a member it is set before SetUp and undone after TearDown, so the whole test runs in UTC.
  ScopedUtc utc_;
  std::string installed_codes_[3];
};

TEST_F(FormulaCsvTest, ThreeCoatHistoryStepMatchesTheGoldenFile) {
  core::CurrentWork = 12;
  core::WorkRecord& w = core::WorkTable[12];
  Texts(w, "WORK-13", {"H1", "H2", "H3", "H4", "H5"});
  w.CoatType = 4;
  std::strcpy(core::OutputTable[2].Comment, "cand 3");
  core::CurrentOutput = 2;
  core::HistoryRecord& h = core::HistoryTable[3];
  EmptyFormula(h.Formula);
  Slot(h.Formula, 0, 1, 10.0);
  // Slot 1 stays empty between two used ones, so the export has to go on past a gap.
  Slot(h.Formula, 2, 2, 5.0);
  Slot(h.Formula, 4, 3, 20.0);
  // The second coat is made of this slot and the one before it, the metallic and the third flop
  // slot: 20 + 30 + 25 + 25 = 100 %. That leaves nothing to balance, although a balance code is
  // set below.
  Slot(h.Formula, 5, 4, 30.0);
  Slot(h.Formula, core::kMetallicSlot0, 1, 25.0);
  Slot(h.Formula, core::kFlopSlot0, 5, 2.5);
  Slot(h.Formula, core::kFlopSlot0 + 1, 150, 7.0);  // no such colorant: skipped
  Slot(h.Formula, core::kFlopSlot0 + 2, 6, 25.0);   // the second coat adds up to 100 %
  h.StepDoubles[0] = 250.0;                         // the step's batch total
  FormulaCsvBalanceCodes[0] = "XX 999";

  ExportFormulaCsv(kFormulaCsvHistory, 3, kNow);

  EXPECT_EQ(TextOf("C:\\Corvane\\Information\\QVLDdata013-004.csv"), Golden("formula_three_coat.csv"));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FormulaCsvTest, TwoCoatOutputGoesToTheExportFolderWithItsBalanceLine) {
  std::filesystem::create_directories(Host("C:\\Export"));
  std::strcpy(core::SettingsBlock.ExportFolder, "C:\\Export");
  core::CurrentWork = 0;
  core::WorkRecord& w = core::WorkTable[0];
  Texts(w, "W1", {"A", "", "C", "", "E"});
  w.CoatType = 0;
  w.JobDouble5216 = 500.0;  // the work's batch weight
  std::strcpy(core::OutputTable[0].Comment, "first");
  // The current output is 0 but number 1 is exported. The two comments differ, so the golden file
  // settles which of them is printed.
  std::strcpy(core::OutputTable[1].Comment, "second");
  core::OutputRecord& o = core::OutputTable[1];
  EmptyFormula(o.Formula);
  Slot(o.Formula, 0, 0, 40.0);
  Slot(o.Formula, core::kMetallicSlot0, 2, 30.0);
  // The slots add up to 80 %, which leaves 20 % for the balance line, or 100 of the 500 batch
  // weight.
  Slot(o.Formula, core::kPearlSlot0, 3, 10.0);
  core::CurrentPaintSystem = 1;
  FormulaCsvBalanceCodes[0] = "XX 000";
  // Paint system 1 must pick this code; the one at index 0 is there to show up if the wrong entry
  // is used.
  FormulaCsvBalanceCodes[1] = "AB 123";

  ExportFormulaCsv(kFormulaCsvOutput, 1, kNow);

  EXPECT_EQ(TextOf("C:\\Export\\QVLDdata001-002.csv"), Golden("formula_two_coat.csv"));
  // The folder in the settings replaces the default one; the file must not be written to both.
  EXPECT_FALSE(platform::fs::FileExists("C:\\Corvane\\Information\\QVLDdata001-002.csv"));
}

// Per coat type: the empty line before the formula, the headings and the balance line.
TEST_F(FormulaCsvTest, CoatTypesChooseBlankLineHeadingsAndBalance) {
  // Types 0, 1 and 3 list the slots in one run, 5 and 7 split them under two headings, and 8
  // writes no formula lines. Type 3 has no balance line although half of the batch is left.
  struct Case {
    int coat_type;
    bool blank_line;
    std::vector<std::string> formula;  // the lines after the header lines
  };
  // Absorption 1 and 5 at 10 %, metallic 1 at 20 %, flop control 1 and 3 at 5 %; 100 g.
  const std::vector<Case> cases = {
      {0,
       true,
       {"C0-1, 10.000%,   10.00", "C0-5, 10.000%,   10.00", "C1-1, 20.000%,   20.00", "C3-1,  5.000%,    5.00",
        "C3-3,  5.000%,    5.00", "BAL 01, 50.000%,   50.00"}},
      {1,
       false,
       {"C0-1, 10.000%,   10.00", "C0-5, 10.000%,   10.00", "C1-1, 20.000%,   20.00", "C3-1,  5.000%,    5.00",
        "C3-3,  5.000%,    5.00", "BAL 01, 50.000%,   50.00"}},
      {3,
       true,
       {"C0-1, 10.000%,   10.00", "C0-5, 10.000%,   10.00", "C1-1, 20.000%,   20.00", "C3-1,  5.000%,    5.00",
        "C3-3,  5.000%,    5.00"}},
      {5,
       false,
       {"# FIRST COAT", "C0-1, 10.000%,   10.00", "C3-1,  5.000%,    5.00", "# SECOND COAT", "C0-5, 10.000%,   10.00",
        "C1-1, 20.000%,   20.00", "C3-3,  5.000%,    5.00", "BAL 01, 65.000%,   65.00"}},
      {7,
       false,
       {"# FIRST COAT", "C0-1, 10.000%,   10.00", "C1-1, 20.000%,   20.00", "C3-1,  5.000%,    5.00", "# SECOND COAT",
        "C0-5, 10.000%,   10.00", "C3-3,  5.000%,    5.00", "BAL 01, 85.000%,   85.00"}},
      {8, false, {}},
  };
  FormulaCsvBalanceCodes[0] = "BAL 01";
  core::WorkRecord& w = core::WorkTable[0];
  w.JobDouble5216 = 100.0;
  core::OutputRecord& o = core::OutputTable[0];
  EmptyFormula(o.Formula);
  Slot(o.Formula, 0, 1, 10.0);
  Slot(o.Formula, 4, 5, 10.0);
  // Its place decides the balance of the split types, which is taken on the second coat alone.
  // Type 5 counts the metallic there, 10 + 20 + 5 = 35 %, leaving 65; type 7 puts it in the first
  // coat, 10 + 5 = 15 %, leaving 85.
  Slot(o.Formula, core::kMetallicSlot0, 1, 20.0);
  Slot(o.Formula, core::kFlopSlot0, 1, 5.0);
  Slot(o.Formula, core::kFlopSlot0 + 2, 3, 5.0);
  for (const Case& c : cases) {
    w.CoatType = c.coat_type;
    ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
    const std::vector<std::string> lines = Lines(Csv(0, 0));
    // The nine header lines are copied from the output itself, so only what follows them is
    // compared here. The minimum keeps the range inside an output with fewer lines.
    std::vector<std::string> expected(lines.begin(), lines.begin() + std::min<std::size_t>(9, lines.size()));
    if (c.blank_line) expected.push_back("");
    expected.insert(expected.end(), c.formula.begin(), c.formula.end());
    EXPECT_EQ(lines, expected) << "coat type " << c.coat_type;
    // Needed beside the comparison above: for type 8 an empty file would equal its own copied
    // lines, and only the count of nine exposes it.
    EXPECT_EQ(lines.size(), 9 + (c.blank_line ? 1 : 0) + c.formula.size()) << "coat type " << c.coat_type;
  }
}

TEST_F(FormulaCsvTest, BalanceLineNamesTheInstallationsCodeOfThePaintLine) {
  // SetUp emptied the codes; this test is about the installed ones, so they are put back first.
  RestoreInstalledCodes();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 1;
  w.JobDouble5216 = 100.0;
  EmptyFormula(core::OutputTable[0].Formula);
  Slot(core::OutputTable[0].Formula, 0, 1, 60.0);
  const std::pair<int, const char*> cases[] = {{0, "QZ 739"}, {1, "R9 111"}, {2, "37 465"}};
  for (const auto& c : cases) {
    core::CurrentPaintSystem = c.first;
    ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
    EXPECT_EQ(Lines(Csv(0, 0)).back(), std::string(c.second) + ", 40.000%,   40.00") << c.first;
  }
}

TEST_F(FormulaCsvTest, BalanceLineOnlyAboveFiveHundredthsOfAGram) {
  FormulaCsvBalanceCodes[0] = "BAL 01";
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 1;
  w.JobDouble5216 = 100.0;
  struct Case {
    double percent;
    bool balance;
  };
  // With a batch of 100 g the percentage left is also the weight left: 99.95 leaves 0.05 g and
  // gets no line, 99.93 leaves 0.07 g and gets one. A sum over 100 % must not give a negative
  // balance.
  for (const Case c : {Case{99.95, false}, Case{99.93, true}, Case{100.0, false}, Case{100.5, false}}) {
    EmptyFormula(core::OutputTable[0].Formula);
    Slot(core::OutputTable[0].Formula, 0, 1, c.percent);
    ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
    const std::string last = Lines(Csv(0, 0)).back();
    // rfind with position 0 tests only whether the line begins with the code.
    EXPECT_EQ(last.rfind("BAL 01,", 0) == 0, c.balance) << c.percent << ": " << last;
  }
}

TEST_F(FormulaCsvTest, HeadingsFollowTheLanguage) {
  core::WorkTable[0].CoatType = 4;
  // An empty formula still prints both headings, which makes them the only lines after the header.
  EmptyFormula(core::OutputTable[0].Formula);
  const std::vector<std::pair<int, std::pair<std::string, std::string>>> cases = {
      {1, {"# PRIMA TINTA", "# SECONDA TINTA"}}, {2, {"# PREMIERE COUCHE", "# DEUXIEME COUCHE"}},
      {3, {"# VORLACK", "# DECKLACK"}},          {4, {"# PRIMERA CAPA", "# SEGUNDA CAPA"}},
      {5, {"# FIRST COAT", "# SECOND COAT"}},
  };
  for (const auto& [language, headings] : cases) {
    core::CurrentLanguage = language;
    ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
    const std::vector<std::string> lines = Lines(Csv(0, 0));
    // Nine header lines and the two headings. Language 5 gets the same English words as language 0
    // does in the coat type test.
    ASSERT_EQ(lines.size(), 11u) << language;
    EXPECT_EQ(lines[9], headings.first) << language;
    EXPECT_EQ(lines[10], headings.second) << language;
  }
}

TEST_F(FormulaCsvTest, FailuresWriteNothing) {
  // A source or number outside the tables.
  ExportFormulaCsv(kFormulaCsvHistory, 10, kNow);
  // 2 is not a known source. Each of the two calls gives its own message, so two are expected
  // below.
  ExportFormulaCsv(2, 0, kNow);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Output Data Nothing!!", "Output Data Nothing!!"}));
  EXPECT_FALSE(platform::fs::FileExists(FormulaCsvBasePath(0, 10) + ".csv"));
  prompter_->Clear();

  // A folder that does not exist: no CSV and no bitmap, even with a template.
  const auto blank = platform::gfx::EncodeBmp24(2, 2, [](int) {
    // Static because the callback hands out a pointer to the row, which has to stay valid after
    // the callback returns.
    static const std::uint32_t row[2] = {0x102030, 0x102030};
    return row;
  });
  Touch(core::DataFolder + "\\ImageData\\BLANK2.bmp");
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\ImageData\\BLANK2.bmp",
                                                std::span<const std::uint8_t>(blank)));
  std::strcpy(core::SettingsBlock.ExportFolder, "C:\\Missing");
  ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't Open Export File !!"});
  EXPECT_FALSE(platform::fs::FileExists("C:\\Missing\\QVLDdata001-001.bmp"));
}

// Adds the settings that the colour rendering depends on. The expected pixels come from calling
// the renderer directly under the same settings, so these tests check which spectra are used and
// where the rows land, not the colour calculation.
class FormulaBitmapTest : public FormulaCsvTest {
 protected:
  void SetUp() override {
    FormulaCsvTest::SetUp();
    // 400 to 700 nm in steps of 10 makes the 31 bands that Coloured fills.
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    // Light at 45 degrees on the far side, views at 75, 45 and 15 degrees.
    const float detection[3] = {75, 45, 15};
    auto& g = core::SettingsBlock.WorkingGeometry;
    for (int i = 0; i < 3; ++i) g.IncidenceTheta[i] = 45, g.IncidencePhi[i] = 180, g.DetectionTheta[i] = detection[i];
  }
  static void Template(int width, int height, std::uint32_t colour) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width), colour);
    const auto bytes = platform::gfx::EncodeBmp24(width, height, [&](int) { return row.data(); });
    const std::string path = core::DataFolder + "\\ImageData\\BLANK2.bmp";
    Touch(path);
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, std::span<const std::uint8_t>(bytes)));
  }
  // Bands 21 to 30, 610 to 700 nm, take `red` and the others `blue`. Each geometry is darker than
  // the one before: 0.8 becomes 0.4 and then about 0.27, so the rendered rows depend on the angle.
  static core::AngleSpectra Coloured(double red, double blue) {
    core::AngleSpectra a{};
    for (int g = 0; g < 3; ++g)
      for (int b = 0; b < 31; ++b)
        a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = (b > 20 ? red : blue) / (1.0 + g);
    return a;
  }
  // One renderer sample gives one picture row. The channels are packed as opaque ARGB, which needs
  // values of at most 255.
  static std::vector<std::uint32_t> ExpectedRows(const core::AngleSpectra& spectra) {
    std::uint16_t px[appearance::kFlakeSamples][3];
    appearance::RenderFlakeImagePixels(spectra, {}, 0, 0, px);
    std::vector<std::uint32_t> rows;
    for (int y = 0; y < 300; ++y)
      rows.push_back(0xFF000000u | static_cast<std::uint32_t>(px[y][0] << 16 | px[y][1] << 8 | px[y][2]));
    return rows;
  }
  static std::optional<platform::gfx::DecodedBitmap> Bitmap(const std::string& path) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return platform::gfx::DecodeBmp(*bytes);
  }
};

TEST_F(FormulaBitmapTest, RowsShowTheCurrentTrialNotTheExportedStepAndKeepTheTemplateBelow) {
  Template(4, 320, 0x123456);
  core::HistoryTable[1].TrialSpectra = Coloured(0.8, 0.05);  // reddish: the current trial
  core::HistoryTable[3].TrialSpectra = Coloured(0.05, 0.8);  // bluish: the step exported
  // The trial on show is step 1 while step 3 is exported; the file name follows the exported step,
  // the colours the current one.
  core::CurrentHistoryStep = 1;
  EmptyFormula(core::HistoryTable[3].Formula);
  core::CurrentWork = 12;

  ExportFormulaCsv(kFormulaCsvHistory, 3, kNow);

  const auto bmp = Bitmap("C:\\Corvane\\Information\\QVLDdata013-004.bmp");
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->width, 4);
  ASSERT_EQ(bmp->height, 320);
  const std::vector<std::uint32_t> expected = ExpectedRows(core::HistoryTable[1].TrialSpectra);
  // Makes sure that the two spectra render differently; otherwise the comparison below could not
  // tell which step was used.
  ASSERT_NE(expected, ExpectedRows(core::HistoryTable[3].TrialSpectra));
  // Rows 0 to 299 carry one colour across the full width, and rows 300 to 319 keep the template's
  // colour.
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 4; ++x)
      ASSERT_EQ(bmp->pixels[static_cast<std::size_t>(y * 4 + x)],
                y < 300 ? expected[static_cast<std::size_t>(y)] : 0xFF123456u)
          << "row " << y << " column " << x;
}

TEST_F(FormulaBitmapTest, OutputColoursWithoutATrialAndAShortTemplateGrowsToThreeHundredRows) {
  Template(3, 10, 0x000000);
  // Only output 4, the current one, is given coloured spectra here, while output 0 is the one
  // exported.
  core::OutputTable[4].PredictedSpectra = Coloured(0.8, 0.05);
  core::CurrentOutput = 4;
  core::CurrentHistoryStep = -1;
  EmptyFormula(core::OutputTable[0].Formula);

  ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);

  const auto bmp = Bitmap(FormulaCsvBasePath(0, 0) + ".bmp");
  ASSERT_TRUE(bmp.has_value());
  // The template's 10 rows become 300, one for each colour row.
  ASSERT_EQ(bmp->height, 300);
  const std::vector<std::uint32_t> expected = ExpectedRows(core::OutputTable[4].PredictedSpectra);
  for (int y = 0; y < 300; ++y)
    ASSERT_EQ(bmp->pixels[static_cast<std::size_t>(y * 3 + 2)], expected[static_cast<std::size_t>(y)]);
}

// The template is taken only as a regular file of its own: a link in its place, even to a
// picture, makes no bitmap.
TEST_F(FormulaBitmapTest, ATemplateThatIsALinkMakesNoBitmap) {
  Template(3, 10, 0x000000);
  const std::filesystem::path blank = platform::fs::HostPath(core::DataFolder + "\\ImageData\\BLANK2.bmp");
  const std::filesystem::path elsewhere = blank.parent_path() / "elsewhere.bmp";
  // The link leads to a valid picture, so being a link is the only reason left to refuse it. The
  // CSV is still expected.
  std::filesystem::rename(blank, elsewhere);
  std::filesystem::create_symlink(elsewhere, blank);
  EmptyFormula(core::OutputTable[0].Formula);
  ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
  EXPECT_TRUE(platform::fs::FileExists(FormulaCsvBasePath(0, 0) + ".csv"));
  EXPECT_FALSE(platform::fs::FileExists(FormulaCsvBasePath(0, 0) + ".bmp"));
}

TEST_F(FormulaBitmapTest, MissingTemplateLeavesOnlyTheCsv) {
  EmptyFormula(core::OutputTable[0].Formula);
  ExportFormulaCsv(kFormulaCsvOutput, 0, kNow);
  EXPECT_TRUE(platform::fs::FileExists(FormulaCsvBasePath(0, 0) + ".csv"));
  EXPECT_FALSE(platform::fs::FileExists(FormulaCsvBasePath(0, 0) + ".bmp"));
  // A missing template is no error: the export stays silent and the CSV stands alone.
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace database::testing
