// CZQBasedataDlg driven as a user would: fields commit on leaving, Enter saves what was
// typed, the status claims only what happened, and the form follows the kind.

#include "gui/primarydata/primary_data_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/data/records/path_helpers.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/primary_editor_state.h"
#include "gui/pickers/master_pickers.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/record_fields.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::primarydata {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// Base for the tests below. Each script runs against a fresh dialog, while the record buffers and
// the editor state live in core globals and outlast it. A check can therefore read a record's
// bytes while the dialog is open or after it has closed, and what a test puts into those globals
// before the dialog opens is what the dialog meets.
class PrimaryDataDialogTest : public testing::PrimaryFolderTest {
 protected:
  // Reads the double straight from the record buffer in memory, at a byte offset within the part.
  // It proves what is on disk only after ReadPrimaryData has refilled that buffer.
  static double StoredLevel(int kind, RecordPart part, std::size_t offset) {
    return ByteReader(RecordPartBytes(kind, part)).F64(offset);
  }

  // Demo draw-downs for colorant 0 of every kind: a blue-ish colorant whose levels get
  // darker, the black-ground curves lower, geometry by geometry a little lighter.
  static void WriteDemoColorants() {
    // Fills one block of 10 geometries by 31 bands of doubles, geometry by geometry: g = 1, l = 0
    // lies 248 bytes in, and the block is 2480 bytes, the stride used below. The cosine peaks at l
    // = 6, where geometry 0 gets 0.75 * level, and falls to about 0.15 * level near l = 18 or 19.
    auto spectra = [](int kind, RecordPart part, std::uint32_t offset, double level) {
      ByteWriter out(RecordPartBytes(kind, part));
      for (int g = 0; g < 10; ++g)
        for (int l = 0; l < 31; ++l) {
          const double blue = 0.5 + 0.5 * std::cos((l - 6) * 0.25);
          out.F64(offset + (g * 31 + l) * 8u, level * (0.15 + 0.6 * blue) * (1.0 - 0.12 * g));
        }
    };
    // The editor's kind and number are set along with each cleared buffer, so the steps below and
    // the write all concern colorant 0 of the same kind.
    for (int kind = 0; kind < 4; ++kind) {
      core::PrimaryEditor.Kind = kind;
      core::PrimaryEditor.Number = 0;
      core::ClearPrimaryBuffers(kind);
      // Kind 3 keeps these blocks at other offsets than the remaining kinds, so each address below
      // is chosen by this flag.
      const bool flop = kind == 3;
      spectra(kind, RecordPart::kMain, flop ? 34792 : 14952, 1.0);
      spectra(kind, RecordPart::kMain, flop ? 37272 : 17432, 0.9);
      // Three levels in two sets that lie back to back. From 72 the first set fills 3 * 2480 =
      // 7440 bytes and ends at 7512, where the second starts; that one ends at 14952, where the
      // pair written above begins.
      for (std::uint32_t r = 0; r < 3; ++r) {
        spectra(kind, RecordPart::kMain, (flop ? 39976 : 72) + 2480 * r, 0.8 - 0.2 * r);
        spectra(kind, RecordPart::kMain, (flop ? 47416 : 7512) + 2480 * r, 0.5 - 0.15 * r);
      }
      // Only kinds 1 and 2 get these blocks. In the main part the two series interleave: 19984,
      // 22464, 24944, 27424. In the extra part each series is contiguous, starting at 0 and at
      // 24800.
      if (kind == 1 || kind == 2) {
        for (std::uint32_t e = 0; e < 2; ++e) {
          spectra(kind, RecordPart::kMain, 19984 + 4960 * e, 0.7 - 0.2 * e);
          spectra(kind, RecordPart::kMain, 22464 + 4960 * e, 0.4 - 0.1 * e);
          spectra(kind, RecordPart::kExtra, 2480 * e, 0.6 - 0.2 * e);
          spectra(kind, RecordPart::kExtra, 24800 + 2480 * e, 0.3 - 0.1 * e);
        }
      }
      // The name goes through the same field table the form uses, and only after the clear, which
      // would otherwise wipe it.
      CommitField(*FindRecordField(1147), kind, kind == 0 ? "PHTHALO BLUE" : "DEMO");
      SetDefaultConcentrations(kind);
      // A failed ASSERT returns from this helper alone; the calling test carries on.
      ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + kind, 0), 0);
    }
  }

  // Runs the dialog modally under the script and returns its modal result. The scripts finish by
  // clicking IDCANCEL so that the modal loop ends; IDOK saves and leaves the dialog open.
  static int Run(const std::function<void(testkit::Driver&, CZQBasedataDlg&)>& script) {
    CZQBasedataDlg dlg;
    return testkit::RunModal(dlg, [&](testkit::Driver& d) { script(d, dlg); });
  }
};

// Follows a number from typed text to the record in memory and then to the file. Field 1148 is the
// double at 19912 and field 1151 the one at 19920.
TEST_F(PrimaryDataDialogTest, FieldsCommitOnLeavingAndEnterSavesWhatWasTyped) {
  testkit::Prompts prompts;
  const int result = Run([&](testkit::Driver& d, CZQBasedataDlg& dlg) {
    EXPECT_EQ(d.Text(kNumberCaption), "No.:1");
    d.Type(1148, "1.5");
    // Leaving is what commits: the text is parsed, stored as a double and shown again in the fixed
    // format, so "1.5" comes back padded to seven characters.
    d.Leave(1148);
    EXPECT_EQ(d.Text(1148), "  1.500");
    EXPECT_EQ(StoredLevel(0, RecordPart::kMain, 19912), 1.5);
    // A decimal comma reads as a point; a text that is no number is refused with the message,
    // the field and the record as they were.
    d.Type(1148, "1,25");
    d.Leave(1148);
    EXPECT_EQ(d.Text(1148), "  1.250");
    EXPECT_EQ(StoredLevel(0, RecordPart::kMain, 19912), 1.25);
    // "1.2.5" starts with a valid number, so it proves that the whole text must parse, not merely
    // its beginning.
    for (const char* typed : {"abc", "1.2.5"}) {
      d.Type(1148, typed);
      d.Leave(1148);
      EXPECT_EQ(d.Text(1148), "  1.250") << typed;
      EXPECT_EQ(StoredLevel(0, RecordPart::kMain, 19912), 1.25) << typed;
    }
    // Exactly two messages for the two refusals, so the decimal comma raised none.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, "Enter a number."));
    d.Type(1151, "2.25");
    d.Enter();  // Save with the field still focused
    EXPECT_EQ(dlg.StatusShown(), "SAVE COMPLETED");
    d.Type(1272, "3");  // G.C01 leaves the status alone; Cost blanks it
    d.Leave(1272);
    EXPECT_EQ(dlg.StatusShown(), "SAVE COMPLETED");
    d.Type(1264, "3");
    d.Leave(1264);
    EXPECT_EQ(dlg.StatusShown(), "");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // Rereading replaces the buffers with the file's content, so the two checks after it see what
  // Enter saved and not what editing left in memory.
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 0, 0), 0);
  EXPECT_EQ(StoredLevel(0, RecordPart::kMain, 19912), 1.25);
  EXPECT_EQ(StoredLevel(0, RecordPart::kMain, 19920), 2.25) << "the value being typed was saved";
}

// A number field refuses, with the message, what its record field cannot keep: past a float,
// a text longer than 15 characters through its format, a negative cost or limit. The field and
// the record stay as they were; a concentration may be negative.
TEST_F(PrimaryDataDialogTest, NumberFieldsRefuseWhatTheirRecordFieldsCannotKeep) {
  // The readers fetch the value anew at each call, so one reader serves several cases. Cost and
  // thickness are stored as floats and widened here; 12.5 is exact in both widths.
  const auto cost = [] { return double{ByteReader(RecordPartBytes(0, RecordPart::kSide)).F32(72)}; };
  const auto maximum = [] { return StoredLevel(0, RecordPart::kMain, 19944); };
  const auto level = [] { return StoredLevel(0, RecordPart::kMain, 19912); };
  const auto thickness = [] { return double{ByteReader(RecordPartBytes(0, RecordPart::kMain)).F32(19960)}; };
  struct Case {
    int field;
    const char* typed;
    const char* shown;    // nullptr: refused, the text before stays
    const char* message;  // the refusal's
    std::function<double()> stored;
    double value;
  };
  const char* const kNoNumber = "Enter a number.";
  const char* const kNegative = "Enter a number of at least 0.";
  // The order matters: all cases run in one dialog, and a refused case expects the value left by
  // the accepted one before it, as cost stays 12.5 until "0" is taken. The length limit shows at
  // 99999999999, which takes 11 + 4 = 15 characters with its three decimals, while 1e11 takes 16.
  // 1e308 fits a double but runs to hundreds of characters in that format.
  const Case cases[] = {
      {1264, "12,5", "12.50", "", cost, 12.5},
      {1264, "1e308", nullptr, kNoNumber, cost, 12.5},  // a float would keep "inf"
      {1264, "3.4e39", nullptr, kNoNumber, cost, 12.5},
      {1264, "-2", nullptr, kNegative, cost, 12.5},
      {1264, "0", "0.00", "", cost, 0.0},
      {1152, "99999999999", "99999999999.000", "", maximum, 99999999999.0},
      {1152, "1e11", nullptr, kNoNumber, maximum, 99999999999.0},  // 16 characters through "%7.3f"
      {1152, "-1", nullptr, kNegative, maximum, 99999999999.0},
      {1148, "-1,5", " -1.500", "", level, -1.5},
      {1148, "1e308", nullptr, kNoNumber, level, -1.5},
      {1150, "12,5", "12.50", "", thickness, 12.5},
      {1150, "3.4e39", nullptr, kNoNumber, thickness, 12.5},
  };
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Taken before typing, because a refused entry must bring back exactly this text.
      const std::string before = d.Text(c.field);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, c.field, c.typed);
      EXPECT_EQ(e.shown, c.shown ? c.shown : before);
      // Compared for accepted entries too, with an empty message.
      EXPECT_EQ(e.said, testkit::Saying(c.message));
      EXPECT_DOUBLE_EQ(c.stored(), c.value);
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(PrimaryDataDialogTest, ClearAsksAndSaveFailureShowsNoSuccess) {
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CZQBasedataDlg& dlg) {
    d.Type(1301, "7");
    d.Leave(1301);
    // Saves the 7, so the record on file holds it before the clearing starts.
    d.Click(ui::IDOK);
    // Answers are queued before the click, since the question comes up while the click is still
    // being handled.
    prompts.Answer(platform::prompt::IDNO);
    d.Click(kDataClearButton);
    EXPECT_EQ(d.Text(1301), "7") << "No keeps the record";
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kDataClearButton);
    EXPECT_EQ(d.Text(1301), "");
    EXPECT_EQ(dlg.StatusShown(), " DATA CLEARED ");

    // A directory under the data file's own name makes the next write fail. The file has to go
    // first, because a directory cannot be created where a file of that name exists.
    std::filesystem::remove(Host(core::DataPathTable.cldataPath));
    std::filesystem::create_directory(Host(core::DataPathTable.cldataPath));
    d.Click(ui::IDOK);
    // The status read " DATA CLEARED " before this click, so the blank also shows that the old
    // message does not linger after a failed save.
    EXPECT_EQ(dlg.StatusShown(), "") << "a failed write is no completed save";
    d.Click(ui::IDCANCEL);
  });
  // Only the first text is compared; the question came up twice, once for each click on the clear
  // button.
  EXPECT_EQ(prompts.Texts().front(), "Are you Sure?");
}

// Walks through kinds 0, 2 and 3 in one dialog, so each set of enabled controls has to replace the
// one before it and not add to it.
TEST_F(PrimaryDataDialogTest, TheFormFollowsTheKind) {
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    // Absorption: EB1, EB2 and all C rows with both concentrations; only EB2's IMG.
    EXPECT_TRUE(d.Enabled(1190));
    EXPECT_TRUE(d.Enabled(1189));
    EXPECT_FALSE(d.Enabled(1282));
    EXPECT_TRUE(d.Enabled(1247));
    EXPECT_FALSE(d.Enabled(1246));
    EXPECT_TRUE(d.Enabled(1219));
    EXPECT_FALSE(d.Visible(1302)) << "the side extras show only in variant 9";

    d.Type(1183, "12");  // a value typed before the kind changes goes into the old kind
    // The kind buttons have consecutive ids, so the offset from kKindButton0 is the kind number.
    d.Click(kKindButton0 + 2);
    // Kind 0 is named outright because the editor already stands on kind 2 by now; the pending 12
    // must have been committed before the switch.
    EXPECT_EQ(StoredLevel(0, RecordPart::kMix, 44672), 12.0);
    EXPECT_EQ(core::PrimaryEditor.Kind, 2);
    EXPECT_TRUE(d.Enabled(1295));
    EXPECT_FALSE(d.Enabled(1190)) << "pearl C rows have no Conq. 2";
    EXPECT_FALSE(d.Enabled(1186));
    EXPECT_FALSE(d.Enabled(1219));
    // The type list is refilled for each kind: one entry here, three for kind 3 below.
    EXPECT_EQ(d.Get<ui::ComboBox>(kTypeCombo).GetCount(), 1);

    d.Click(kKindButton0 + 3);
    EXPECT_FALSE(d.Enabled(kModeButton0));
    EXPECT_FALSE(d.Enabled(1172));
    EXPECT_TRUE(d.Enabled(1148)) << "rows 1 to 3 are never switched";
    EXPECT_TRUE(d.Enabled(1242));
    EXPECT_EQ(d.Get<ui::ComboBox>(kTypeCombo).GetCount(), 3);

    // At the lower end the step is ignored. Captions count from 1, so colorant 0 reads "No.:1".
    d.Click(1481);  // Prev. on colorant 0
    EXPECT_EQ(d.Text(kNumberCaption), "No.:1");
    d.Click(1482);
    EXPECT_EQ(d.Text(kNumberCaption), "No.:2");
    d.Click(ui::IDCANCEL);
  });
}

// Needs neither the data folder nor a running dialog, since it only inspects the template. With a
// step of 13, C02 falls on 176 + 13 = 189 and C07 on 176 + 6 * 13 = 254; C02's first concentration
// alone sits at 188.
TEST(PrimaryDataForm, TheCRowsStepByThirteenUnitsWithC02sFirstConcentrationOneHigher) {
  CZQBasedataDlg dlg;
  // An id that is not in the template yields -1, which then shows up in the failed comparison.
  auto y_of = [&](int id) {
    for (const ui::ControlTemplate& c : dlg.GetTemplate()->controls)
      if (c.id == id) return c.y;
    return -1;
  };
  EXPECT_EQ(y_of(1183), 176);  // C01 Conq. 1
  EXPECT_EQ(y_of(1184), 188);  // C02 Conq. 1
  EXPECT_EQ(y_of(1191), 189);  // C02 Conq. 2 keeps the row
  EXPECT_EQ(y_of(1198), 189);  // C02 Thickness
  EXPECT_EQ(y_of(1189), 254);  // C07 Conq. 1
}

// Loading a list goes through several colorants while one is on show. If the last one loaded
// stayed in the buffers, the next save would write "Third" under number 1.
TEST_F(PrimaryDataDialogTest, AfterALoadTheShownColorantIsTheOneSaved) {
  testkit::Prompts prompts;
  // One heading line, then tab-separated rows that land in colorants 0, 1 and 2 in that order.
  const std::string list = "caption\r\nFirst\tsub\tinfo\r\nSecond\t\t\r\nThird\t\t\r\n";
  Put("C:\\in\\names.txt", std::vector<std::uint8_t>(list.begin(), list.end()));
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    d.Click(1482);  // colorant 1 on show
    prompts.AnswerFile("C:\\in\\names.txt");
    d.Click(2861);
    EXPECT_EQ(d.Text(1147), "Second") << "the window shows its own colorant again";
    d.Click(ui::IDOK);
    d.Click(ui::IDCANCEL);
  });
  // Both records are reread from the file: number 1 must hold its own name, and number 2 must
  // still hold what the load stored.
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 0, 1), 0);
  EXPECT_EQ(ByteReader(RecordPartBytes(0, RecordPart::kMain)).Text(0, 64), "Second");
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 0, 2), 0);
  EXPECT_EQ(ByteReader(RecordPartBytes(0, RecordPart::kMain)).Text(0, 64), "Third")
      << "Save did not store colorant 2 under number 1";
}

TEST_F(PrimaryDataDialogTest, DataCopyStoresTheRecordAndItsPicturesUnderTheNewNumber) {
  testkit::Prompts prompts;
  // Metallic colorant 7: where its pictures lie.
  core::ImageViewerArgs = {3, 0, 1, 0, 7};
  std::string first;
  core::CurrentSampleImagePath(0, 1, first);
  // The split cuts the file name off this string in place and returns it, which leaves the bare
  // directory for the paths built below.
  std::string folder = first;
  const std::string name = core::SplitLastPathComponent(folder);
  // Fails at once if the pictures are not named by the zero-based colorant number in three digits,
  // as the file names below rely on it.
  ASSERT_EQ(name.rfind("IPM007_", 0), 0u) << first;
  const std::vector<std::uint8_t> picture = {'B', 'M', 1, 2, 3};
  // The first two belong to colorant 7 and must be copied. "IPM0071.bmp" shares the digits but
  // lacks the underscore, and the last belongs to colorant 8, so neither may be taken along.
  for (const char* file : {"IPM007_MSRW.bmp", "IPM007_1W_S15.bmp", "IPM0071.bmp", "IPM008_MSRW.bmp"})
    Put(folder + "\\" + file, picture);

  testkit::ModalAnswers answers;
  // Captured by reference, so changing it inside the script makes the second copy pick another
  // target.
  int picked = 12;
  // Stands in for the user in the master picker: it leaves the chosen number where the caller
  // looks for it, then closes the picker with OK.
  answers.Answer(pickers::kMasterDialogId, [&] {
    core::MasterPickerArgs.PickedNumber = picked;
    return ui::IDOK;
  });
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    d.Click(kKindButton0 + 1);
    // Seven steps from colorant 0 reach colorant 7, the one whose pictures were laid out.
    for (int i = 0; i < 7; ++i) d.Click(1482);
    d.Type(1148, "33");
    d.Leave(1148);  // an edit not saved goes with the copy
    prompts.Answer(platform::prompt::IDYES);
    d.Click(1279);
    picked = 7;  // onto itself: the record only
    prompts.Answer(platform::prompt::IDYES);
    d.Click(1279);
    d.Click(ui::IDCANCEL);
  });
  // The texts name targets counted from 1, so the picks 12 and 7 appear as 13 and 8. Both copies
  // report completion, the one onto itself included.
  EXPECT_EQ(
      prompts.Texts(),
      (std::vector<std::string>{
          "This data copy to Number 13. Previous Number 13 data will be over write. Are you OK?", "Copy Completed.",
          "This data copy to Number 8. Previous Number 8 data will be over write. Are you OK?", "Copy Completed."}));
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 1, 12), 0);
  EXPECT_EQ(ByteReader(RecordPartBytes(1, RecordPart::kMain)).F64(19912), 33.0);
  // The copies carry the new number in place of the old and keep the rest of the name.
  for (const char* file : {"IPM012_MSRW.bmp", "IPM012_1W_S15.bmp"})
    EXPECT_EQ(Bytes(folder + "\\" + file), picture) << file;
  // Neither a picture without the underscore nor a doubled extension may turn up under the new
  // number.
  for (const char* file : {"IPM0121.bmp", "IPM012_MSRW.bmp.bmp"})
    EXPECT_FALSE(std::filesystem::exists(Host(folder + "\\" + file))) << file;
  EXPECT_EQ(Bytes(folder + "\\IPM007_MSRW.bmp"), picture) << "the pictures survive a copy onto themselves";
}

TEST_F(PrimaryDataDialogTest, StandardAndSubtypeButtonsAndScrollBarsStayInRange) {
  testkit::Prompts prompts;
  // Set before the dialog runs, with limits that the scrolling below runs into: ten geometries and
  // three image angles.
  core::MeasureConditions.GeometryCount = 10;
  core::MeasureConditions.MeasureType = 6;  // three image angles
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    // The mark is the 32-bit integer directly after the 64-byte name.
    auto mark = [](int kind) { return ByteReader(RecordPartBytes(kind, RecordPart::kMain)).I32(64); };
    d.Click(1219);  // "Std. Black"
    EXPECT_EQ(mark(0), 2);
    EXPECT_EQ(d.Pixel(1222, 2, 2), platform::gfx::RGB(255, 255, 0)) << "its lamp lights";
    // A second click on the same button takes the mark back to 0.
    d.Click(1219);
    EXPECT_EQ(mark(0), 0);

    d.Click(kKindButton0 + 3);
    d.Click(1249);  // "Std. TiO2"
    EXPECT_EQ(mark(3), 1);
    d.Click(1251);  // "Top Coat"
    auto subtype = [] { return ByteReader(RecordPartBytes(3, RecordPart::kMain)).I16(39872); };
    EXPECT_EQ(subtype(), 2);
    // The subtype is a single value, so this click replaces the 2 with 5 instead of adding to it;
    // clicking the active button again gives 0.
    d.Click(1280);  // "AUX"
    EXPECT_EQ(subtype(), 5);
    d.Click(1280);
    EXPECT_EQ(subtype(), 0);

    // The last first row is 10 - 5 = 5, so the end of the bar does not go to 9.
    d.Scroll(kAngleBar, ui::SB_BOTTOM);
    EXPECT_EQ(core::PrimaryEditor.ListFirstAngle, 5) << "five geometries stay listed";
    // Three steps down from 0 would give 3, but with three angles the last index is 2.
    for (int i = 0; i < 3; ++i) d.Scroll(kImageAngleBar, ui::SB_LINEDOWN);
    EXPECT_EQ(core::PrimaryEditor.ImageAngle, 2);
    d.Click(ui::IDCANCEL);
  });
  // Three geometries are fewer than the five listed, so the range is empty; a new dialog is run to
  // meet the changed count.
  core::MeasureConditions.GeometryCount = 3;
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    d.Scroll(kAngleBar, ui::SB_LINEDOWN);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kAngleBar).GetScrollPos(), 0) << "fewer than five geometries never scroll";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(PrimaryDataDialogTest, TheRecordShowsWhatItsKindHolds) {
  testkit::Prompts prompts;
  core::DeltaEVariant = 9;  // the side record's extra values show
  // Read first so that the write below stores a whole record, with only the three side values
  // changed.
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 1, 0), 0);
  ByteWriter side(RecordPartBytes(1, RecordPart::kSide));
  side.I16(78, 1);    // CoatingType "Color Clear", which metallic does not list
  // Stored from 0 but shown from 1, which is why field 1301 reads "1" below.
  side.I16(112, 0);   // parent: colorant 1
  side.I16(114, 42);  // ExtraCount1
  ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + 1, 0), 0);
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    EXPECT_TRUE(d.Visible(1302));
    d.Click(kKindButton0 + 1);
    EXPECT_EQ(d.Text(1301), "1");
    EXPECT_EQ(d.Text(1302), "42");
    EXPECT_EQ(d.Get<ui::ComboBox>(kTypeCombo).GetCurSel(), -1) << "no selection for an unlisted type";
    d.Choose(kRankCombo, 3);
    EXPECT_EQ(ByteReader(RecordPartBytes(1, RecordPart::kSide)).I16(76), 3) << "Rank D";
    // 99 steps from colorant 0 end on index 99, shown as 100.
    for (int i = 0; i < 99; ++i) d.Click(1482);
    EXPECT_EQ(d.Text(kNumberCaption), "No.:100");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(PrimaryDataDialogTest, Screenshots) {
  // Has to precede the dialog, which takes the names and curves from the stored records.
  WriteDemoColorants();
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CZQBasedataDlg&) {
    const char* const names[4] = {"primary_data_absorption.png", "primary_data_metallic.png", "primary_data_pearl.png",
                                  "primary_data_flop.png"};
    for (int kind = 0; kind < 4; ++kind) {
      d.Click(kKindButton0 + kind);
      // The name confirms that the kind's stored record was loaded before its picture is taken.
      EXPECT_EQ(d.Text(1147), kind == 0 ? "PHTHALO BLUE" : "DEMO");
      EXPECT_TRUE(d.Screenshot(names[kind]));
    }
    // Image data over white for the metallic levels: histograms, image bands and textures,
    // shown first as histograms, then under the Image toggle as sparkle diagrams.
    d.Click(kKindButton0 + 1);
    auto& em = core::PrimaryRecordBuffers.em;
    // The buffer holds three tables, then three statistics blocks, three histograms and three sets
    // of ranges. A histogram is 20 * 20 * 20 16-bit counts, hence 16000 bytes; row 1's starts at 3
    // * (1568 + 128) + 16000 = 21088, and the ranges start at 3 * 17696 = 53088.
    constexpr std::uint32_t kRows = 3, kTable = 1568, kStats = 128, kHistogram = 16000;
    for (std::uint32_t r = 0; r < kRows; ++r) {
      ByteWriter image(em.Img[0]);
      // Floats 24 to 30 of the row's statistics block, ending at byte 124 of 128. Row 0 gets 20,
      // 25 and so on up to 50, and each later row one more.
      for (std::uint32_t k = 0; k < 7; ++k) image.F32(kRows * kTable + r * kStats + (24 + k) * 4, 20.0f + 5 * k + r);
      for (int l = 0; l < 20; ++l)
        for (int a = 0; a < 20; ++a)
          for (int b = 0; b < 20; ++b) {
            // A round cloud of counts centred on a = 10, b = 7 and l = 9 - 2 * r, so it moves from
            // l = 9 in row 0 to 5 in row 2. The centre bin holds 800 and a direct neighbour about
            // 677.
            const double d2 = (l - 9.0 + 2 * r) * (l - 9.0 + 2 * r) + (a - 10) * (a - 10) + (b - 7) * (b - 7);
            image.I16(kRows * (kTable + kStats) + r * kHistogram + static_cast<std::uint32_t>(l * 400 + a * 20 + b) * 2,
                      static_cast<std::int16_t>(800 * std::exp(-d2 / 6)));
          }
      // Lower and upper bound for each of the three histogram axes, in the order l, a, b.
      const float ranges[6] = {0, 100, -60, 60, -60, 60};
      for (std::uint32_t i = 0; i < 6; ++i)
        image.F32(kRows * (kTable + kStats + kHistogram) + r * 24 + 4 * i, ranges[i]);
      const float texture[10] = {4.0f - r, 2, 3, 3.0f - r, 1.5f, 2.5f, 2, 1, 2, 5};
      // Ten floats make the 40-byte stride. The first and fourth drop by one from row to row, so
      // the three rows do not look alike.
      for (std::uint32_t i = 0; i < 10; ++i) ByteWriter(em.ImgE).F32(r * 40 + 4 * i, texture[i]);
    }
    d.Click(1266);  // "Image" twice: the panel is drawn again with the new data
    d.Click(1266);
    EXPECT_TRUE(d.Screenshot("primary_data_metallic_histograms.png"));
    d.Click(1266);  // "Image"
    EXPECT_EQ(core::PrimaryEditor.ImageToggle, 1);
    EXPECT_TRUE(d.Screenshot("primary_data_metallic_sparkle.png"));
    // Puts the toggle back to 0 before the last picture, which is taken for kind 0 with the second
    // mode button pressed.
    d.Click(1266);
    d.Click(kKindButton0);
    d.Click(kModeButton0 + 1);
    EXPECT_TRUE(d.Screenshot("primary_data_absorption_solid.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::primarydata
