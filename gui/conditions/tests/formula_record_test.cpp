// The formula record: the colour-design sheet built from a sample, its printed page, and the
// dialog's edits, DB Save refusal and printing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_design_sheet.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/colour_design_sheet.h"
#include "gui/conditions/formula_record_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace gui::conditions {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace formula_record;

// Sets up one work with one trial whose small three-coat formula is enough to show sorting,
// layers, captions and totals. The records are program-wide globals, so SetUp rewrites the ones it
// relies on before each test, and a test that alters other globals has to consider what it leaves
// behind.
class FormulaRecordTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    // The absorption reference file: colorant 3 carries a comment.
    core::DataPathTable.clrefPath = (root_ / "clref.dat").string();
    // Five zeroed records, enough for colorant ids 0 to 4. The comment is written at the very
    // start of record 3, and the zeros after it end the string.
    std::vector<char> refs(5 * core::kPrimaryReferenceSize, '\0');
    std::strcpy(refs.data() + 3 * core::kPrimaryReferenceSize, "fast blue");
    std::ofstream(core::DataPathTable.clrefPath, std::ios::binary).write(refs.data(), refs.size());
    core::CurrentWork = 2;
    core::CurrentHistoryStep = 1;
    core::MeasureConditions.GeometryCount = 5;
    core::CurrentInstrumentModel = 0;
    // The first index is the colorant class (0 absorption, 1 metallic, 3 flop) and the second the
    // colorant id, so one id can name different colorants in different classes.
    std::strcpy(core::ColorantName[0][3], "Blue");
    std::strcpy(core::ColorantName[0][1], "Black");
    std::strcpy(core::ColorantName[1][2], "Alu Fine");
    std::strcpy(core::ColorantName[3][4], "White");
    core::HistoryRecord& h = core::HistoryTable[1];
    h = core::HistoryRecord{};
    // An empty slot is -1. The zeros left by the reset would not do, because 0 is a valid colorant
    // id.
    std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    // A three-coat formula: absorption 1-4 and flop 1 in the first coat, the rest on top.
    h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 4.0;
    h.Formula.Ids[1] = 1, h.Formula.Amounts[1] = 0.000001;  // too small to print
    h.Formula.Ids[4] = 3, h.Formula.Amounts[4] = 2.5;       // absorption 5: the top coat
    // Under coat type 4 the metallic colorant goes to the second coat, while the flop colorant
    // below stays in the first.
    h.Formula.Ids[core::kMetallicSlot0] = 2, h.Formula.Amounts[core::kMetallicSlot0] = 10.0;
    h.Formula.Ids[core::kFlopSlot0] = 4, h.Formula.Amounts[core::kFlopSlot0] = 30.0;
    core::WorkTable[2].CoatType = 4;
  }
  // Reduces a recording canvas to its text calls in drawing order, so a test can check the first
  // ones by index.
  static std::vector<std::string> TextsOf(const gfx::Canvas& dc) {
    std::vector<std::string> out;
    for (const std::string& c : dc.Calls())
      if (c.rfind("TextOut(", 0) == 0) out.push_back(c);
    return out;
  }
  // Matches by prefix: an expected string that stops early leaves the padding and the rest of the
  // line open, while one that runs to the closing bracket fixes the whole call.
  static bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }

  // Supplies the answer to the printer dialog and collects the message texts that the dialog tests
  // check afterwards.
  testkit::Prompts prompts_;
};

// The second argument of BuildColourDesignSheet is the sample's coat type, the third the work's.
// They agree here at first and differ in the double-effect part further down.
TEST_F(FormulaRecordTest, TheSheetSortsByCoatClassAndColorant) {
  BuildColourDesignSheet(CurrentSheetSample(), 4, 4);
  const auto& s = core::ColourDesignSheet;
  struct Entry {
    int id, layer, cls;
    float amount;
  };
  // Order is layer, then class, then colorant id. Black (id 1) therefore comes before Blue (id 3)
  // although Blue has the earlier slot, and Blue appears twice because its second slot belongs to
  // the other coat. The tiny amount of Black still takes an entry; only the printed page drops it.
  const Entry expected[] = {{1, 0, 0, 0.000001f}, {3, 0, 0, 4.0f}, {4, 0, 3, 30.0f}, {3, 1, 0, 2.5f}, {2, 1, 1, 10.0f}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.colorantId[i], expected[i].id) << i;
    EXPECT_EQ(s.layer[i], expected[i].layer) << i;
    EXPECT_EQ(s.colorantClass[i], expected[i].cls) << i;
    EXPECT_FLOAT_EQ(s.amount[i], expected[i].amount) << i;
  }
  // The first id of -1 ends the list.
  EXPECT_EQ(s.colorantId[5], -1);
  // Entries 1 and 3 are both colorant 3, so both carry the comment from the reference file.
  EXPECT_STREQ(s.remark[1], "fast blue");
  EXPECT_STREQ(s.remark[3], "fast blue");
  EXPECT_EQ(s.twoLayer, 1);
  // Totals are indexed by layer and then class: the flop colorant in the first coat, the metallic
  // one in the second.
  EXPECT_FLOAT_EQ(s.classTotals[0][3], 30.0f);
  EXPECT_FLOAT_EQ(s.classTotals[1][1], 10.0f);
  EXPECT_STREQ(s.typeText, "3 COAT");
  // The second coat's thickness. The printed page and the dialog show the same 20.0.
  EXPECT_FLOAT_EQ(s.filmThickness[2], 20.0f);

  // Double effect: two coats only when an entry lies in the second.
  BuildColourDesignSheet(CurrentSheetSample(), 4, 108);
  EXPECT_EQ(core::ColourDesignSheet.twoLayer, 1);
  // Sample type 0 puts the whole formula into the first coat, so the work's type 108 alone does
  // not produce a second one.
  BuildColourDesignSheet(CurrentSheetSample(), 0, 108);
  EXPECT_EQ(core::ColourDesignSheet.twoLayer, 0);
}

// Every coat type lists the colorants and additives of its layers; repeated colorants keep the
// order they are met in, layer by layer and category by category.
TEST_F(FormulaRecordTest, EachCoatTypeListsItsLayersColorants) {
  // The amounts work as serial numbers: 1 to 15 come from the grouped formula, 20 to 29 from the
  // extras and 40 upwards from the free slots. An entry in an expected string can thus be traced
  // back to its slot.
  core::HistoryRecord& h = core::HistoryTable[1];
  // Ids cycle through 0, 1, 2, so every colorant occurs repeatedly and the order among equals
  // becomes visible.
  for (int i = 0; i < core::kGroupedSlots; ++i) h.Formula.Ids[i] = i % 3, h.Formula.Amounts[i] = i + 1;
  for (int k = 0; k < 10; ++k) h.ExtraIds[k] = static_cast<std::int16_t>(k % 4), h.ExtraAmounts[k] = 20.0f + k;
  // The free slots carry their own layer and class. Slot 5 gets id 0, layer 1, class 1 and amount
  // 45, which reads 0/1/1/45 in the double-effect case.
  for (int i = 0; i < core::kSlotCount; ++i)
    h.Slots.Ids[i] = static_cast<std::int16_t>(i % 5), h.Slots.Amounts[i] = 40.0 + i,
    h.Slots.Layers[i] = static_cast<std::uint8_t>(i % 2), h.Slots.Classes[i] = static_cast<std::uint8_t>(i % 4);
  struct Case {
    int coat_type;
    const char* expected;
  };
  // Each string holds the caption, the two-layer flag and the entries as id/layer/class/amount,
  // with class 4 for additives. Types 0 and 2 put everything in one coat, and type 3 keeps just
  // the absorption colorants, amount 13 and the additives. Types 4 to 7 divide the grouped slots
  // between two coats, while 108 and 109 read the free slots instead. Unknown types give the first
  // caption and no entries. In type 0, additive 1 lists 25 before 21, so the extras are not met in
  // index order.
  const Case cases[] = {
      {0,
       "2 COAT two 0: 0/0/0/1 0/0/0/4 1/0/0/2 1/0/0/5 2/0/0/3 2/0/0/6 0/0/1/7 1/0/1/8 2/0/1/9 0/0/2/10 1/0/2/11 "
       "2/0/2/12 0/0/3/13 1/0/3/14 2/0/3/15 0/0/4/20 0/0/4/24 0/0/4/28 1/0/4/25 1/0/4/21 1/0/4/29 2/0/4/22 2/0/4/26 "
       "3/0/4/23 3/0/4/27"},
      {2,
       "2 COAT two 0: 0/0/0/1 0/0/0/4 1/0/0/2 1/0/0/5 2/0/0/3 2/0/0/6 0/0/1/7 1/0/1/8 2/0/1/9 0/0/2/10 1/0/2/11 "
       "2/0/2/12 0/0/3/13 1/0/3/14 2/0/3/15 0/0/4/20 0/0/4/24 0/0/4/28 1/0/4/25 1/0/4/21 1/0/4/29 2/0/4/22 2/0/4/26 "
       "3/0/4/23 3/0/4/27"},
      {3,
       "SOLID two 0: 0/0/0/1 0/0/0/4 1/0/0/2 1/0/0/5 2/0/0/3 2/0/0/6 0/0/3/13 0/0/4/20 0/0/4/24 0/0/4/28 1/0/4/25 "
       "1/0/4/21 1/0/4/29 2/0/4/22 2/0/4/26 3/0/4/23 3/0/4/27"},
      {4,
       "3 COAT two 1: 0/0/0/1 0/0/0/4 1/0/0/2 2/0/0/3 0/0/3/13 0/0/4/20 0/0/4/24 1/0/4/21 2/0/4/22 3/0/4/23 1/1/0/5 "
       "2/1/0/6 0/1/1/7 1/1/1/8 2/1/1/9 0/1/2/10 1/1/2/11 2/1/2/12 1/1/3/14 2/1/3/15 0/1/4/28 1/1/4/25 1/1/4/29 "
       "2/1/4/26 3/1/4/27"},
      {5,
       "3 COAT two 1: 0/0/0/1 0/0/0/4 1/0/0/2 2/0/0/3 0/0/3/13 0/0/4/20 0/0/4/24 1/0/4/21 2/0/4/22 3/0/4/23 1/1/0/5 "
       "2/1/0/6 0/1/1/7 1/1/1/8 2/1/1/9 0/1/2/10 1/1/2/11 2/1/2/12 1/1/3/14 2/1/3/15 0/1/4/28 1/1/4/25 1/1/4/29 "
       "2/1/4/26 3/1/4/27"},
      {6,
       "CANDY two 1: 0/0/0/1 0/0/0/4 1/0/0/2 2/0/0/3 0/0/1/7 1/0/1/8 2/0/1/9 0/0/2/10 1/0/2/11 2/0/2/12 0/0/3/13 "
       "1/0/3/14 0/0/4/20 0/0/4/24 1/0/4/21 2/0/4/22 3/0/4/23 1/1/0/5 2/1/0/6 2/1/3/15 0/1/4/28 1/1/4/25 1/1/4/29 "
       "2/1/4/26 3/1/4/27"},
      {7,
       "CANDY two 1: 0/0/0/1 0/0/0/4 1/0/0/2 2/0/0/3 0/0/1/7 1/0/1/8 2/0/1/9 0/0/2/10 1/0/2/11 2/0/2/12 0/0/3/13 "
       "1/0/3/14 0/0/4/20 0/0/4/24 1/0/4/21 2/0/4/22 3/0/4/23 1/1/0/5 2/1/0/6 2/1/3/15 0/1/4/28 1/1/4/25 1/1/4/29 "
       "2/1/4/26 3/1/4/27"},
      {108,
       "DOUBLE E. two 1: 0/0/0/40 2/0/0/52 3/0/0/48 4/0/0/44 0/0/2/50 1/0/2/46 2/0/2/42 4/0/2/54 0/0/4/20 0/0/4/24 "
       "1/0/4/21 2/0/4/22 3/0/4/23 0/1/1/45 1/1/1/41 3/1/1/53 4/1/1/49 1/1/3/51 2/1/3/47 3/1/3/43 0/1/4/28 1/1/4/25 "
       "1/1/4/29 2/1/4/26 3/1/4/27"},
      {109,
       "CANDY two 1: 0/0/0/40 2/0/0/52 3/0/0/48 4/0/0/44 0/0/2/50 1/0/2/46 2/0/2/42 4/0/2/54 0/0/4/20 0/0/4/24 "
       "1/0/4/21 2/0/4/22 3/0/4/23 0/1/1/45 1/1/1/41 3/1/1/53 4/1/1/49 1/1/3/51 2/1/3/47 3/1/3/43 0/1/4/28 1/1/4/25 "
       "1/1/4/29 2/1/4/26 3/1/4/27"},
      {200, "2 COAT two 0:"},
      {-1, "2 COAT two 0:"},
  };
  for (const Case& c : cases) {
    BuildColourDesignSheet(CurrentSheetSample(), c.coat_type, c.coat_type);
    const auto& sheet = core::ColourDesignSheet;
    std::string d = std::string(sheet.typeText) + " two " + std::to_string(sheet.twoLayer) + ":";
    // Stops at the terminating -1, or at the array's end should the sheet be full.
    for (int i = 0; i < core::kSheetEntries && sheet.colorantId[i] != -1; ++i)
      d += platform::text::Format(" %d/%d/%d/%g", sheet.colorantId[i], sheet.layer[i], sheet.colorantClass[i],
                                  sheet.amount[i]);
    EXPECT_EQ(d, c.expected) << c.coat_type;
  }
}

TEST_F(FormulaRecordTest, ThePageStartsWithItsTitleAndListsEachCoat) {
  BuildColourDesignSheet(CurrentSheetSample(), 4, 4);
  std::strcpy(core::ColourDesignSheet.colourCode, "M-501");
  // A reference into the global work record, not a copy. SetUp does not reset this field, so its
  // content is kept aside and put back after drawing.
  char(&long_text)[128] = core::WorkTable[2].LongText;
  char kept[128];
  std::memcpy(kept, long_text, sizeof kept);
  // The field is filled to its last byte with no terminator. The change of letter after 100
  // characters makes a comment cut short or read past its end show up in the comparison.
  std::memset(long_text, 'c', 100);
  std::memset(long_text + 100, 'd', 28);
  auto dc = gfx::Canvas::Recording({1000, 1000});
  // In this mode y grows upwards, so positions down the page are negative. Rows are 300 units
  // apart, which puts row 12 at -3600.
  dc->SetMapMode(gfx::MM_TWIPS);
  DrawColourDesignPage(*dc, gfx::Font{}, CurrentSheetSample(), "2026年12月28日");
  // Restored before the first assertion, because a failing ASSERT leaves the test at once and
  // would skip it.
  std::memcpy(long_text, kept, sizeof kept);
  const std::vector<std::string> texts = TextsOf(*dc);
  ASSERT_GE(texts.size(), 2u);
  // The underline is drawn before the title, and both precede all other text; only these two
  // checks depend on the drawing order.
  EXPECT_EQ(texts[0], "TextOut(4400,-550,\"__________________\")");
  EXPECT_EQ(texts[1], "TextOut(4400,-500,\"COLOR DESIGN INFO.\")");
  EXPECT_TRUE(Has(texts, "TextOut(1000,-1500,\"Color CODE M-501\")"));
  EXPECT_TRUE(Has(texts, "TextOut(8500,-1500,\" 発行  2026年12月28日\")"));
  // First coat from row 12: the tiny black is left out, so Blue is line 1; it still counts for
  // the caption, which it already started for Blue's class. White starts the flop class.
  EXPECT_TRUE(Has(texts, "TextOut(2500,-3600,\"01 : Blue"));
  EXPECT_FALSE(Has(texts, "TextOut(1000,-3600,"));
  EXPECT_TRUE(Has(texts, "TextOut(6750,-3600,\"  4.00(%)  fast blue\")"));
  EXPECT_TRUE(Has(texts, "TextOut(2500,-3900,\"02 : White"));
  EXPECT_TRUE(Has(texts, "TextOut(1000,-3900,\"Flop,WHITE\")"));
  // The coat's total: 4 of Blue plus 30 of White, with Black's trace lost in two decimals.
  EXPECT_TRUE(Has(texts, "TextOut(6750,-4200,\" 34.00(%)\")"));
  EXPECT_TRUE(Has(texts, "TextOut(6750,-4500,\"---.--(%)\")"));
  // The second coat numbers its lines from 1 again.
  EXPECT_TRUE(Has(texts, "TextOut(1000,-5100,\"SECOND COAT\")"));
  EXPECT_TRUE(Has(texts, "TextOut(2500,-5700,\"01 : Blue"));
  EXPECT_TRUE(Has(texts, "TextOut(2500,-6000,\"02 : Alu Fine"));
  // The second coat's line with the thickness that the sheet holds for it.
  EXPECT_TRUE(Has(texts, "TextOut(1000,-7800,\"     BC2          2ST           20.0\")"));
  // The work's comment is printed whole: all 128 characters of its field, which then has no NUL.
  const std::string comment = std::string(100, 'c') + std::string(28, 'd');
  // Searches for the BC1 line and checks its end, so all 128 characters must be there and nothing
  // may follow them.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.find("BC1") != std::string::npos && t.ends_with("       " + comment + "\")");
  }));
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("粒子情報") != std::string::npos;
  })) << "particle information only for instruments 12 and 13";
}

TEST_F(FormulaRecordTest, TheFormulaPanelListsEachCoatWithItsTotals) {
  BuildColourDesignSheet(CurrentSheetSample(), 4, 4);
  auto dc = gfx::Canvas::Recording({1100, 700});
  // Panel rows are 26 units apart: row 3 lies at 60, row 4 at 86 and row 5 at 112.
  DrawFormulaPanel(*dc, {0, 0, 1100, 700}, CurrentSheetSample());
  const std::vector<std::string> texts = TextsOf(*dc);
  // Base coat from row 3: black (its caption), blue, white (a new caption), then the totals.
  EXPECT_TRUE(Has(texts, "TextOut(10,60,\"ベースコート層：\")"));
  EXPECT_TRUE(Has(texts, "TextOut(10,86,\"ソリッド原色:\")"));
  EXPECT_TRUE(Has(texts, "TextOut(200,112,\"Blue                      4.000  fast blue\")"));
  EXPECT_TRUE(Has(texts, "TextOut(10,138,\"ＦＦ調整材:\")"));
  // AUX is what the coat's colorants leave of 100: 100 - 4 - 30 = 66. Black's 0.000001 does not
  // reach the third decimal.
  EXPECT_TRUE(Has(texts, "TextOut(200,294,\"      AUX                66.000\")"));
  EXPECT_TRUE(Has(texts, "TextOut(10,398,\"トップコート層：\")"));

  // An empty sheet still shows its headings and an AUX of 100.
  core::HistoryTable[1].Formula.Ids[0] = core::HistoryTable[1].Formula.Ids[1] = -1;
  // Together with the line above and the one below, this clears the five slots that SetUp filled,
  // which leaves the formula empty.
  core::HistoryTable[1].Formula.Ids[4] = core::HistoryTable[1].Formula.Ids[core::kMetallicSlot0] = -1;
  core::HistoryTable[1].Formula.Ids[core::kFlopSlot0] = -1;
  BuildColourDesignSheet(CurrentSheetSample(), 0, 0);
  // The canvas keeps recording across drawings. Without this the check would also search the calls
  // of the first one.
  dc->ClearCalls();
  DrawFormulaPanel(*dc, {0, 0, 1100, 700}, CurrentSheetSample());
  EXPECT_TRUE(Has(TextsOf(*dc), "TextOut(200,190,\"      AUX               100.000\")"));
}

// An absorption colorant's strip shows its solid set when the work is a solid, whatever coat
// type the shown sample was stored with.
TEST_F(FormulaRecordTest, TheStripOfASolidWorkShowsTheSolidSet) {
  // SetUp does not rebuild these spectra and settings, so they are copied here and written back at
  // the end of the test.
  const core::AngleSpectra level = core::ClLevelSpectraW[3][0], solid = core::ClStepSpectraW[3][2];
  const core::SettingsRecord settings = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
  core::SettingsBlock.ObserverSetting = 1;
  // Colorant 3 gets a dark level set (0.05) and a bright solid set (0.8), so the strip's
  // brightness tells which of the two was drawn.
  for (auto& g : core::ClLevelSpectraW[3][0]) g.fill(0.05);
  for (auto& g : core::ClStepSpectraW[3][2]) g.fill(0.8);
  // Draws the panel into a real image for one pair of coat types and returns the strip's colour. A
  // recording canvas would not do, since the result is read from pixels.
  auto strip = [&](int sample_coat_type, int work_coat_type) {
    core::WorkTable[2].CoatType = work_coat_type;
    BuildColourDesignSheet(CurrentSheetSample(), sample_coat_type, work_coat_type);
    gfx::Image image = gfx::Image::Create(1100, 700);
    {
      // The canvas lives only in this inner block, so it is gone before the pixels are read.
      gfx::Canvas dc(image);
      DrawFormulaPanel(dc, {0, 0, 1100, 700}, CurrentSheetSample());
    }
    for (int y = 0; y < 700; ++y)  // the first strip, whichever row the colorant takes
      if (image.GetPixel(180, y) != gfx::RGB(0, 0, 0)) return image.GetPixel(180, y);
    // Black means that no strip was found; the first expectation below rules that out for the
    // solid work.
    return gfx::RGB(0, 0, 0);
  };
  // The two types are crossed on purpose: (0, 3) is a two-coat sample in a solid work, (3, 0) the
  // reverse. Only a choice by the work's type makes the first one the brighter.
  const gfx::Color light = strip(0, 3), dark = strip(3, 0);
  EXPECT_NE(light, gfx::RGB(0, 0, 0));
  EXPECT_GT(gfx::GetGValue(light), gfx::GetGValue(dark));
  core::ClLevelSpectraW[3][0] = level;
  core::ClStepSpectraW[3][2] = solid;
  core::SettingsBlock = settings;
}

TEST_F(FormulaRecordTest, TheDialogKeepsItsTextsAndThicknessesAndPrintsOnePage) {
  const auto pdf = root_ / "sheet.pdf";
  // The print goes to a file, and the answer is in place before the dialog runs, because the Print
  // click below asks for it while the script is running.
  ui::PrintChoice choice;
  choice.print_to_file = true;
  choice.output_file = pdf.string();
  prompts_.AnswerPrinter(choice);
  CZQOptionMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetDlgItemText(kThicknessBc2Second), "20.0");
    // Coat type 4 has a second base coat, so its thickness can be edited. The DB Save test shows
    // the same field disabled for a single coat.
    EXPECT_TRUE(d.Control(kThicknessBc2Second).IsWindowEnabled());
    d.Type(kColourCode, "M-501");
    d.Type(kThicknessBc2First, "23.456");
    // An edit is taken over when it loses the focus, so the script moves to another field before
    // it checks the values.
    d.Focus(kColourName);
    EXPECT_STREQ(core::ColourDesignSheet.colourCode, "M-501");
    // The field shows one decimal while the record keeps the number as typed: 23.456 appears as
    // 23.5.
    EXPECT_EQ(d.dialog().GetDlgItemText(kThicknessBc2First), "23.5");
    EXPECT_FLOAT_EQ(static_cast<float>(core::HistoryTable[1].SideDoubles2[0]), 23.456f);  // as typed
    // A decimal comma reads as a point; a text that is no number is refused with the message.
    d.Type(kThicknessBc2First, "21,5");
    d.Focus(kColourName);
    EXPECT_EQ(d.dialog().GetDlgItemText(kThicknessBc2First), "21.5");
    d.Type(kThicknessBc2First, "thick");
    d.Focus(kColourName);
    // The refused text is replaced by the last accepted value, and the record behind it stays at
    // 21.5.
    EXPECT_EQ(d.dialog().GetDlgItemText(kThicknessBc2First), "21.5");
    EXPECT_FLOAT_EQ(static_cast<float>(core::HistoryTable[1].SideDoubles2[0]), 21.5f);
    EXPECT_EQ(prompts_.Texts().back(), "Enter a number.");
    // Choosing a type rewrites the sheet's caption at once. The index is the position in the combo
    // box, not the coat type number.
    d.Choose(kTypeCombo, 3);
    EXPECT_STREQ(core::ColourDesignSheet.typeText, "CANDY");
    EXPECT_TRUE(d.Screenshot("formula_record.png"));
    d.Click(kPrint);
    // Leaves by Cancel, since OK is the DB Save button.
    d.Click(ui::IDCANCEL);
  });
  // Counted once the dialog has closed and the file has been written.
  EXPECT_EQ(gui::testing::PdfPages(pdf), 1);
}

TEST_F(FormulaRecordTest, DbSaveNeedsATrial) {
  // Takes away the trial that SetUp made current. The dialog then works from the calculated
  // output, which is emptied here with -1 in its id slots.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputTable[0] = core::OutputRecord{};
  std::fill(std::begin(core::OutputTable[0].Formula.Ids), std::end(core::OutputTable[0].Formula.Ids), -1);
  std::fill(std::begin(core::OutputTable[0].ExtraIds), std::end(core::OutputTable[0].ExtraIds), std::int16_t{-1});
  core::WorkTable[2].CoatType = 0;
  CZQOptionMrt dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Control(kThicknessBc2Second).IsWindowEnabled());  // one coat
    d.Click(ui::IDOK);
    // OK was refused, so the dialog is still running and has to be closed by Cancel; the result
    // checked below confirms which button ended it.
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // Compares the whole list, so a second message would fail the test as well as a missing one.
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"DB Save function need later than C1 history position."});
}

TEST_F(FormulaRecordTest, WithoutATrialTheOutputShowsWithItsStoredCoatType) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputRecord& o = core::OutputTable[0];
  o = core::OutputRecord{};
  std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
  std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
  o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 4.0;
  // This slot is what tells the cases apart: black lies in the second coat of a three-coat and in
  // the first coat otherwise. Slot 0 would be in the first coat either way.
  o.Formula.Ids[4] = 1, o.Formula.Amounts[4] = 2.0;  // absorption 5: the top coat of a three-coat
  core::WorkTable[2].CoatType = 0;
  struct Case {
    std::int16_t stored;  // -1: an output of the calculation, which stores none
    int caption, black_layer;
  };
  // With a stored type of 4 the output wins over the work's type 0: caption 2, black in layer 1.
  // With -1 there is nothing stored, the work's type applies, and both values are 0.
  for (const Case& c : {Case{4, 2, 1}, Case{-1, 0, 0}}) {
    // The function returns a reference into the output record, so this assignment stores the type
    // there before the dialog opens.
    database::OutputCoatType(o) = c.stored;
    CZQOptionMrt dlg;
    // The script fills this in while the dialog is open; -1 matches neither expected caption.
    int shown = -1;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      shown = d.Get<ui::ComboBox>(kTypeCombo).GetCurSel();
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(shown, c.caption) << c.stored;
    const auto& sheet = core::ColourDesignSheet;
    const auto black = std::find(std::begin(sheet.colorantId), std::end(sheet.colorantId), 1);
    // Must stop the case here if black is missing, because the index below would otherwise point
    // past the array.
    ASSERT_NE(black, std::end(sheet.colorantId));
    EXPECT_EQ(sheet.layer[black - std::begin(sheet.colorantId)], c.black_layer) << c.stored;
  }
}

}  // namespace
}  // namespace gui::conditions

namespace gui::conditions {
namespace {

// Exports once through the dialog and once directly with hand-built arguments, then compares the
// two files. The direct call states what the dialog is expected to pass on.
TEST_F(FormulaRecordTest, CgOutputHandsOverTheTrialsMeasuredGeometriesWithItsGlossFirst) {
  core::SettingsBlock.CgOutputTypeSetting = 0;
  core::SettingsBlock.BrdfResourceSetting = 0;
  std::memset(core::WorkTable[2].Name, 0, sizeof core::WorkTable[2].Name);
  core::MeasureConditions.BandCount = 31;
  core::HistoryRecord& h = core::HistoryTable[1];
  // All ten geometries get a level of their own, from 0.8 down to 0.17. SetUp declares five as
  // measured, so values from the other five would make the files differ.
  for (int g = 0; g < 10; ++g) h.TrialSpectra[g].fill(0.8 - 0.07 * g);  // geometries 5..9 are not measured
  // The 21 cells of this row set all differ (cell 2, 6 is 26), so a swapped or shifted index
  // changes the file.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) h.ImageStats.Rows[a][3][b] = 10.0f * a + b;
  h.ImageValues[0] = 42.0f;
  h.TextureValues[0] = 1.5f;
  const std::filesystem::path out = platform::fs::HostPath("c:\\Corvane\\BRDF\\KVR_MTRL.gbrdf");
  // A file left by an earlier run could otherwise pass for the dialog's output.
  std::filesystem::remove(out);
  CZQOptionMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kCgOutput);
    d.Click(ui::IDCANCEL);
  });
  // Read into memory now, because the direct export below writes to the same path.
  const auto written = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(written);

  std::filesystem::remove(out);
  // Starts with zeroed rows and fills the first five only, which leaves the unmeasured geometries
  // at zero.
  std::vector<appearance::MeasurementRow> rows(appearance::kCgRows, appearance::MeasurementRow{});
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) rows[g][b] = h.TrialSpectra[g][b];
  float bands[3][7];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) bands[a][b] = h.ImageStats.Rows[a][3][b];
  // The gloss takes the place of the first cell, which would have been 0 from the fill above. The
  // other twenty cells go out unchanged.
  bands[0][0] = 42.0f;
  float texture[10] = {1.5f};
  appearance::ExportCgMaterial({rows.data(), nullptr, &bands[0][0], texture});
  const auto direct = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(direct);
  // A plain byte comparison; a mismatch does not print both files into the log.
  EXPECT_TRUE(*direct == *written);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace gui::conditions

namespace gui::conditions {
namespace {

TEST_F(FormulaRecordTest, TheLayerPictureStacksTheCoatsOverTheSubstrate) {
  core::MeasureConditions.BandCount = 31;
  core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
  // 400 to 700 nm in steps of 10 makes 31 bands, which has to agree with the band count set above.
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  // The substrate is far brighter than the trial's 0.3 below, so the two can be told apart in the
  // picture.
  for (auto& s : core::WorkTable[2].SubstrateSpectra) s.fill(0.9);  // a light substrate
  for (auto& s : core::HistoryTable[1].TrialSpectra) s.fill(0.3);
  core::SampleCoatType = 0;
  // One incidence of 45 degrees is combined with five detection angles, one for each geometry that
  // SetUp declares.
  const float detection[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = 45;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = detection[g];
  }
  core::SettingsBlock.GeometryKinds[0] = 1;
  CZQOptionMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Rect r = d.Control(kLayerPicture).GetClientRect();
    auto at = [&](int x, int y) {  // the picture's logical units, 300 x 800 with y upwards
      // Scales a logical point to the control's real size and turns y over, because pixel rows
      // count from the top: y = 760 lies 40/800, or 5 percent, below the upper edge.
      return d.Pixel(kLayerPicture, x * (r.right - r.left) / 300, (r.bottom - r.top) - y * (r.bottom - r.top) / 800);
    };
    const gfx::Color substrate = at(40, 760);
    // A reflectance of 0.9 must come out nearly white, so a lower bound is enough and the exact
    // colour stays open.
    EXPECT_GT(gfx::GetRValue(substrate), 200) << "the substrate panel";
    EXPECT_EQ(at(225, 300), gfx::RGB(50, 60, 80)) << "the clear coat over both base coats";
    // A point outside the drawn layers shows the black ground.
    EXPECT_EQ(at(285, 600), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("formula_record_layers.png"));
    d.Click(ui::IDCANCEL);
  });
}

// Needs neither the fixture nor the globals: the sheet is a local record that is handed straight
// to BaseCoatSlots.
TEST(FormulaRecordBaseCoat, TakesTheFirstCoatsColorantsWithAmounts) {
  core::ColourDesignSheetRecord sheet{};
  // Ids start at -1 for the same reason as in SetUp: the zeros from the initialisation would read
  // as colorant 0.
  std::fill(std::begin(sheet.colorantId), std::end(sheet.colorantId), std::int16_t{-1});
  // Writes one sheet entry directly, so the test decides its position and can leave gaps between
  // entries.
  auto put = [&](int e, int id, int layer, int cls, float amount) {
    sheet.colorantId[e] = static_cast<std::int16_t>(id);
    sheet.layer[e] = static_cast<std::uint8_t>(layer);
    sheet.colorantClass[e] = static_cast<std::uint8_t>(cls);
    sheet.amount[e] = amount;
  };
  put(0, 3, 0, 0, 4.0f);
  put(1, 7, 1, 0, 2.0f);  // the second coat
  put(2, 2, 0, 1, 10.0f);
  put(3, 5, 0, 0, 0.0f);   // no amount
  put(4, 1, 0, 4, 1.0f);   // an additive
  put(16, 9, 0, 0, 1.0f);  // beyond the fifteen slots
  // Of the six entries only 0 and 2 qualify, and they move up into slots 0 and 1 without a gap.
  // The others drop out for their layer, a zero amount, the additive class or their position.
  const core::SlotFormula f = BaseCoatSlots(sheet);
  EXPECT_EQ(f.Ids[0], 3);
  EXPECT_EQ(f.Ids[1], 2);
  EXPECT_EQ(f.Classes[1], 1);
  EXPECT_EQ(f.Amounts[1], 10.0);
  // The slots left over must read as empty, which also shows that none of the rejected entries
  // slipped in further down.
  for (int k = 2; k < core::kSlotCount; ++k) EXPECT_EQ(f.Ids[k], -1) << k;
}

}  // namespace
}  // namespace gui::conditions
