/*
 * Drives the eight-language candidate dialog with scripted clicks and also compares its formula
 * lines and caption directly. A click on a column sets CandidateChosen, and OK then copies the
 * chosen row into the work or the current history step; the tests check both stages apart. What a
 * panel prints depends on global state, namely edition, language, dialog mode and the work's coat
 * type, so most tests set these and ask for the lines again. Formula lines are identified by row
 * number together with text.
 */
#include "gui/candidates/eight_language_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/colour/screen_colours.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "gui/candidates/list_panels.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace rdm;

class EightLanguageListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    FillTarget();
    // Colorant ids start at the row's own number, which lets a test read from Ids[0] which row was
    // adopted.
    for (int r = 0; r < 8; ++r) GroupedRow(r, r);
    // Edition 5 shows a price line in the grouped panel. A test that switches to another edition
    // relies on this line to bring it back for the next one.
    core::EditionCode = 5;
    core::CurrentLanguage = 0;
  }
};

TEST_F(EightLanguageListTest, OnePaintDrawsTheFaceOnce) {
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Opening the dialog has already painted it, so the check counts from the present number and
    // not from zero.
    const int before = dlg.full_paints();
    d.dialog().Invalidate();
    d.Paint();
    EXPECT_EQ(dlg.full_paints(), before + 1);
    d.LeftClickAt({1253, 699});
  });
}

// Without the installation's picture the paging keys, OK and Return are drawn in their places.
TEST_F(EightLanguageListTest, WithoutItsPictureTheCommandPlacesAreDrawn) {
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Color stand_in = gfx::RGB(90, 88, 92);
    for (const HitArea& a : kHitAreas) {
      // The probe lies 3 pixels inside the area's corner. The areas of other commands, such as the
      // select strips, are passed over.
      const gfx::Color c = d.Pixel(a.r.left + 3, a.r.top + 3);
      if (a.command == 1 || a.command == 2 || (a.command >= kPageBack5 && a.command <= kPageForward5)) {
        EXPECT_EQ(c, stand_in) << a.command;
      }
    }
    // A point outside the drawn places must have another colour, so filling the whole face would
    // not pass.
    EXPECT_NE(d.Pixel(1140, 300), stand_in);
    d.LeftClickAt({1253, 699});
  });
}

TEST_F(EightLanguageListTest, SelectOnlyChoosesAndOkAdopts) {
  CZQCandidate2 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // One step of paging makes the first column show row 1, and the second column therefore shows
    // row 2.
    d.LeftClickAt({1205, 34});  // ">"
    d.LeftClickAt({300, 20});   // column 2: row 2
    // The click marks the column and leaves the dialog open. Nothing is adopted until OK, after
    // which Ids[0] of the target is 2, the first colorant of row 2.
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(core::CandidateChosen, 2);
    EXPECT_EQ(d.Pixel(kMark[1], 2, 2), gfx::RGB(255, 255, 0));
    d.LeftClickAt({1151, 570});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 2);
  EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[0], 2);
}

TEST_F(EightLanguageListTest, ACorrectionChoiceIsAdoptedIntoTheStepAndRecordedByTheFirstBatch) {
  core::WorkTable[0].CorrectionAutoMode = 2;  // any correction kind adopts into the step
  // SelectedOutput is 1 and CurrentOutput is 4 on purpose: the choice at opening shows which of
  // the two the dialog took.
  core::WorkTable[0].SelectedOutput = 1;
  core::CurrentOutput = 4;
  core::CurrentHistoryStep = 3;
  // Both steps start at -1 so that a write to either can be seen. Afterwards step 0 must hold the
  // row and step 3 must still hold -1.
  core::HistoryTable[0].StepValue = -1;
  core::HistoryTable[3].StepValue = -1;
  CZQCandidate2 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CandidateChosen, 1) << "the current output is the choice only for correction kind 1";
    d.LeftClickAt({748, 11});    // column 4: row 3
    d.LeftClickAt({1151, 570});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 3);
  // The choice made here goes to CurrentOutput, while the work's SelectedOutput keeps its earlier
  // row. Formula 3 lands in step 3; the numbers agree by the choice of values, since one is a row
  // and the other a step.
  EXPECT_EQ(core::WorkTable[0].SelectedOutput, 1);
  EXPECT_EQ(core::HistoryTable[3].Formula.Ids[0], 3);
  EXPECT_EQ(core::HistoryTable[0].StepValue, 3) << "the first batch names the adopted row";
  EXPECT_EQ(core::HistoryTable[3].StepValue, -1);
}

TEST_F(EightLanguageListTest, PriceLineAndLayouts) {
  const std::vector<RdmLine> lines = EightLanguageFormulaLines(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].row, 0);
  EXPECT_NE(lines[0].text.find("USD/Kg"), std::string::npos);
  // The language changes currency and spelling of the unit. It stays at 10 for the rest of the
  // test, which is harmless because the remaining checks look at rows and not at text.
  core::CurrentLanguage = 10;
  EXPECT_NE(EightLanguageFormulaLines(0)[0].text.find("AED/KG"), std::string::npos);
  core::WorkTable[0].CorrectionAutoMode = 2;  // no price in the grouped panel
  // Without a price the first line has row 1: the other lines keep their rows and do not move up.
  EXPECT_EQ(EightLanguageFormulaLines(0)[0].row, 1);
  core::WorkTable[0].CoatType = 6;  // candy has no panel here
  EXPECT_TRUE(EightLanguageFormulaLines(0).empty());
}

TEST_F(EightLanguageListTest, HistoryTextsSlotLayersAndTheGraininessLine) {
  const auto has = [](const std::vector<RdmLine>& lines, int row, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const RdmLine& l) { return l.row == row && l.text == text; });
  };
  std::strcpy(core::OutputTable[0].Comment, "row comment");
  std::strcpy(core::SettingsBlock.TermCaptions[0], "Product ID");
  std::strcpy(core::SettingsBlock.TermCaptions[2], "Color Code");
  std::strcpy(core::OutputTable[0].HeaderText1, "Pearl white");  // the product name
  std::strcpy(core::OutputTable[0].HeaderText2, "W-55");         // the colour code
  std::strcpy(core::OutputTable[0].HeaderText3, "PX-100");       // the product ID
  std::strcpy(core::HistoryTable[0].Comment, "step comment");
  std::vector<RdmLine> lines = EightLanguageFormulaLines(0);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const RdmLine& l) { return l.row == 21; }));
  EXPECT_TRUE(has(lines, 27, "row comment"));
  // Captions are set right-aligned in 14 columns before the colon. The rows follow the order
  // product ID, product name, colour code, which is HeaderText3, HeaderText1, HeaderText2.
  EXPECT_TRUE(has(lines, 21, "    Product ID:PX-100"));
  EXPECT_TRUE(has(lines, 22, "              :Pearl white"));
  EXPECT_TRUE(has(lines, 23, "    Color Code:W-55"));
  // In history mode the header rows 21 to 25 disappear, and row 27 takes its text from
  // HistoryTable in place of OutputTable.
  core::CandidateDialogMode = 1;
  lines = EightLanguageFormulaLines(0);
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const RdmLine& l) { return l.row >= 21 && l.row <= 25; }))
      << "a history step has no header items";
  EXPECT_TRUE(has(lines, 26, "Comment:"));
  EXPECT_TRUE(has(lines, 27, "step comment"));
  core::CandidateDialogMode = 0;

  // A multi-layer row with nothing in the lower layer opens with that layer's total.
  core::WorkTable[0].CoatType = 108;
  SlotRow(1, 108);
  // SlotRow puts two slots in layer 0 and one in layer 1. Moving the two up leaves layer 0 empty,
  // and the upper total becomes 5 + 6 + 7 = 18.
  core::OutputTable[1].Slots.Layers[0] = core::OutputTable[1].Slots.Layers[1] = 1;
  lines = EightLanguageFormulaLines(1);
  EXPECT_TRUE(has(lines, 1, "              total   0.00%"));
  EXPECT_TRUE(has(lines, 6, "              total  18.00%")) << "rows 3 to 5 hold the upper slots";
  EXPECT_NE(lines[0].text.find("USD/Kg"), std::string::npos) << "the slot panel always shows its price";

  core::WorkTable[0].CoatType = 0;
  // Outside edition 5 the grouped panel starts at row 1, and row 27, which held the comment
  // before, now shows the graininess.
  core::EditionCode = 8;
  core::OutputTable[0].TextureValues[core::kTextureG] = 2.5f;
  lines = EightLanguageFormulaLines(0);
  EXPECT_EQ(lines[0].row, 1) << "the grouped price line belongs to edition 5";
  EXPECT_TRUE(has(lines, 27, "   GI= 2.5"));
}

// A row that no run filled is priced by its own coat type (none): nothing, not a kilogram of
// the work's binder, whichever panel the work's coat type chooses.
TEST_F(EightLanguageListTest, AnUnfilledRowCostsNothing) {
  // Binder index and price are global tables that the fixture does not visibly restore, so both
  // are saved here and put back at the end.
  const std::int32_t binder = core::BinderClearIndex;
  const float binder_price = core::ColorantCost[core::kFlopControl][5];
  core::BinderClearIndex = 5;
  core::ColorantCost[core::kFlopControl][5] = 12.0f;
  core::OutputRecord& o = core::OutputTable[0];
  std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
  std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), -1);
  // The row's own coat type of -1 is what marks it as unfilled. The loop then varies the work's
  // coat type, which must have no influence on the price.
  o.OutputMark1 = -1;
  for (int coat : {0, 4}) {
    core::WorkTable[0].CoatType = static_cast<std::int16_t>(coat);
    const std::vector<RdmLine> lines = EightLanguageFormulaLines(0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "     0.00 USD/Kg") << "work coat type " << coat;
  }
  // A filled row keeps its price: the binder of its one coat.
  o.OutputMark1 = 0;
  // With no colorants the whole kilogram is binder at 12.00. The work still has coat type 4 from
  // the loop, so the one-coat price follows from the row's type 0.
  EXPECT_EQ(EightLanguageFormulaLines(0)[0].text, "    12.00 USD/Kg");
  core::BinderClearIndex = binder;
  core::ColorantCost[core::kFlopControl][5] = binder_price;
}

// A slot that no name table covers (an id or class from a damaged file) is an empty line, and
// the layer's total leaves it out as the line does.
TEST_F(EightLanguageListTest, AnUnnamedSlotIsAnEmptyLineOutOfTheTotal) {
  const auto has = [](const std::vector<RdmLine>& lines, int row, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const RdmLine& l) { return l.row == row && l.text == text; });
  };
  core::WorkTable[0].CoatType = 108;
  SlotRow(1, 108);  // layer 0: slots 1 (5 %) and 2 (6 %)
  struct Case {
    std::int16_t id;
    std::uint8_t cls;
  };
  // The cases are an id too high, a negative id, and a valid id in an unknown class. Each one
  // overwrites both fields of slot 0, so nothing carries over from the case before.
  for (const Case c : {Case{150, 0}, Case{-2, 0}, Case{4, 7}}) {
    core::OutputTable[1].Slots.Ids[0] = c.id;
    core::OutputTable[1].Slots.Classes[0] = c.cls;
    const std::vector<RdmLine> lines = EightLanguageFormulaLines(1);
    // The class is widened to int because a std::uint8_t would be streamed as a character.
    EXPECT_TRUE(has(lines, 1, "1 -----------------   0.00%")) << c.id << "/" << int{c.cls};
    // The layer holds 5 and 6 percent; without the unnamed slot 6.00 remains.
    EXPECT_TRUE(has(lines, 3, "              total   6.00%")) << c.id << "/" << int{c.cls};
  }
}

TEST_F(EightLanguageListTest, ReflectanceScaleFollowsTheTargetsPeakAtThreeGeometries) {
  static constexpr int kThree[] = {0, 2, 4};
  const struct {
    double peak;
    int scale;
  } cases[] = {{50.0, 50}, {50.01, 80}, {0.0, 300}, {300.5, 300}, {9.0, 10}};
  // The scale is the first step that holds the peak in percent: 50 keeps 50, 50.01 needs 80. The
  // top step 300 also takes 300.5, and an all-zero target falls back to it.
  for (const auto& c : cases) {
    // FillTarget has left values up to 0.44 in the spectra. They must go first, or the cases with
    // peaks of 9 and 0 would be scaled by them.
    for (auto& g : core::WorkTable[0].TargetSpectra) g.fill(0.0);
    core::WorkTable[0].TargetSpectra[4][12] = c.peak / 100.0;
    // 2.9 is 290 percent. If geometry 1 were counted, the small peaks could not give their small
    // scales.
    core::WorkTable[0].TargetSpectra[1][12] = 2.9;  // geometry 1 is not shown
    EXPECT_EQ(ReflectanceFullScale(kThree), c.scale) << c.peak;
  }
}

TEST_F(EightLanguageListTest, ASolidWorksAbsorptionStripsShowTheFourthSolidSet) {
  core::WorkTable[0].CoatType = 3;
  for (int g = 0; g < 10; ++g) {
    // Set 2 is dark and set 3 is light, so taking the neighbouring set would show up in the
    // strip's colour.
    core::ClStepSpectraW[0][2][g].fill(0.05);
    core::ClStepSpectraW[0][3][g].fill(0.7);
    core::ClLevelSpectraW[0][0][g].fill(0.3);
  }
  int expected[3], other[3];
  core::SpectrumToDisplayRGB(core::ClStepSpectraW[0][3][2].data(), expected);
  core::SpectrumToDisplayRGB(core::ClStepSpectraW[0][2][2].data(), other);
  // The pixel check below proves something just when the two sets give different display colours,
  // which is made sure of here.
  ASSERT_NE(gfx::RGB(expected[0], expected[1], expected[2]), gfx::RGB(other[0], other[1], other[2]));
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The strip begins at 7 percent of the control's width, so x is computed from the control and
    // goes 10 pixels inside.
    const int x = static_cast<int>(d.dialog().GetDlgItem(kFormula[0]).GetClientRect().Width() * 0.07) + 10;
    EXPECT_EQ(d.Pixel(kFormula[0], x, 14), gfx::RGB(expected[0], expected[1], expected[2]));  // colorant 0, line 1
    d.LeftClickAt({1151, 638});
  });
}

// The caption's texture differences only for an effect colour measured on a tri-effect
// instrument, at 15 and 45 degrees; the colour differences always.
TEST_F(EightLanguageListTest, CaptionShowsTheTextureDifferencesOfTheTriEffectInstruments) {
  const std::int32_t model = core::CurrentInstrumentModel;
  core::WorkRecord& work = core::WorkTable[0];
  work.TextureValues[core::kTextureSi15] = 4.0f, work.TextureValues[core::kTextureSa15] = 3.0f;
  work.TextureValues[core::kTextureSi45] = 2.0f, work.TextureValues[core::kTextureSa45] = 1.0f;
  // Row 1 gets the same texture values as the work, which makes the expected differences 0.00.
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), core::OutputTable[1].TextureValues);
  // The caption is painted afresh on a new recording canvas per call, and just the text calls are
  // kept, so lines and fills do not matter.
  auto texts = [] {
    auto dc = gfx::Canvas::Recording({200, 130});
    PaintEightLanguageCaption(*dc, {0, 0, 200, 130}, 1);
    std::vector<std::string> out;
    for (const std::string& c : dc->Calls())
      if (c.rfind("TextOut(", 0) == 0) out.push_back(c);
    return out;
  };
  auto has = [](const std::vector<std::string>& v, const std::string& c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  const struct {
    int model, coat_type;
    // Both conditions are needed: model 41 with coat type 3 shows no texture lines, nor does model
    // 12 with coat type 0. The title and the colour difference heading are expected in all four
    // cases.
    bool shown;
  } cases[] = {{41, 0, true}, {42, 6, true}, {41, 3, false}, {12, 0, false}};
  for (const auto& c : cases) {
    core::CurrentInstrumentModel = c.model;
    work.CoatType = c.coat_type;
    const std::vector<std::string> t = texts();
    EXPECT_TRUE(has(t, "TextOut(20,770,\"CANDIDATE NO:02\")"));
    EXPECT_TRUE(has(t, "TextOut(260,700,\"DE*rdm\")"));
    EXPECT_EQ(has(t, "TextOut(260,400,\"DT*rdm\")"), c.shown) << c.model << " " << c.coat_type;
    EXPECT_EQ(has(t, "TextOut(260,330,\"15.0: 0.00\")"), c.shown);
    EXPECT_EQ(has(t, "TextOut(260,260,\"45.0: 0.00\")"), c.shown);
  }
  core::CurrentInstrumentModel = model;
  work.CoatType = 0;
  std::fill(std::begin(work.TextureValues), std::end(work.TextureValues), 0.0f);
}

TEST_F(EightLanguageListTest, Screenshot) {
  // Mode 1 turns the dialog into the history list, which is visible in the window title. Step 0
  // gets a trial kind and flat spectra of 0.2 so that the picture has a trial to show.
  core::CandidateDialogMode = 1;
  core::HistoryTable[0].TrialKind = 2;
  for (int g = 0; g < 10; ++g) core::HistoryTable[0].TrialSpectra[g].fill(0.2);
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "History");
    d.LeftClickAt({100, 20});
    EXPECT_TRUE(d.Screenshot("candidate_eight_language.png"));
    d.LeftClickAt({1151, 638});
  });
}

}  // namespace
}  // namespace gui::candidates
