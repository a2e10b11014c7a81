// The Re-Input dialogs driven as a colourist would: what reaches the exchange record on OK,
// Enter and Data Clear, the zero-weight refusal, and the convert-rule form's calculation mode.

#include "gui/reinput/reinput_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/pickers/master_pickers.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::reinput {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace gfx = platform::gfx;
using platform::text::Format;

class ReinputDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::CurrentWork = 1;
    core::CurrentHistoryStep = 0;
    core::WorkRecord& w = core::WorkTable[1];
    w.CoatType = 0;
    w.CorrectionType = 0;
    w.JobMode = 0;
    w.CalculationMode = 0;
    for (int k = 0; k < 6; ++k) std::snprintf(core::ColorantName[0][k], 64, "Absorption %d", k);
    std::snprintf(core::ColorantName[1][2], 64, "Alu Coarse");
    std::snprintf(core::ColorantName[3][1], 64, "Clear Flop");
    FillExchange();
  }
  // Four colorants, a 100 g batch and a 60 g base layer.
  static void FillExchange() {
    core::ClearReinputExchange();
    core::ReinputExchangeRecord& x = core::ReinputExchange;
    x.mark = 0;
    x.ids[0] = 2, x.amounts[0] = 40.0;
    x.ids[1] = 4, x.amounts[1] = 35.0;
    x.ids[core::kMetallicSlot0] = 2, x.amounts[core::kMetallicSlot0] = 15.0;
    x.ids[core::kFlopSlot0] = 1, x.amounts[core::kFlopSlot0] = 10.0;
    x.totals[2] = 100.0;
    x.totals[5] = 60.0;
  }
  testkit::Prompts prompts_;
};

TEST_F(ReinputDialogTest, AnAmountTypedThenEnterIsStored) {
  core::WorkTable[1].CoatType = 6;  // candy: absorption 1 is in the base layer
  CReinput5 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("reinput_candy.png"));
    d.Type(ids::kRowEdit[0], "25");
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[0], 25.0);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[1], 35.0);
  EXPECT_EQ(core::ReinputExchange.mark, 0);
}

// A typed amount follows the one rule of typed numbers: a decimal comma reads as a point; a
// text that is no number, or no percent in percent entry, is refused with a message and the
// old value stays, in the edit and on OK.
TEST_F(ReinputDialogTest, TypedAmountsTakeADecimalCommaAndRefuseWhatIsNoAmount) {
  struct Case {
    int edit;
    const char* typed;
    const char* message;  // "" none
    const char* shown;
    double stored;  // amount of row 0, or the final weight for the weight edit
  };
  const Case cases[] = {
      {ids::kRowEdit[0], "11,5", "", "  11.50", 11.5},
      {ids::kRowEdit[0], " 12.25 ", "", "  12.25", 12.25},
      {ids::kRowEdit[0], "abc", "Enter a number.", "  40.00", 40.0},
      {ids::kRowEdit[0], "12abc", "Enter a number.", "  40.00", 40.0},
      {ids::kRowEdit[0], "", "Enter a number.", "  40.00", 40.0},
      {ids::kRowEdit[0], "99999999", "Enter a number between 0 and 100.", "  40.00", 40.0},
      {ids::kRowEdit[0], "-1", "Enter a number between 0 and 100.", "  40.00", 40.0},
      {ids::kMinMax0, "1,5x", "Enter a number.", "   0.00", 40.0},
      {ids::kTopWeights[kFinalWeight], "250,5", "", " 250.50", 250.5},
      {ids::kTopWeights[kFinalWeight], "99999999", "Enter a number between 0 and 99999.", " 100.00", 100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.edit));
    testkit::Prompts prompts;
    FillExchange();
    CReinput dlg;
    std::string shown;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      if (*c.typed)
        d.Type(c.edit, c.typed);
      else
        d.Focus(c.edit), d.dialog().SetDlgItemText(c.edit, "");  // the colourist emptied the edit
      d.Leave(c.edit);
      shown = d.Text(c.edit);
      d.Click(ui::IDOK);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(shown, c.shown);
    if (*c.message) {
      ASSERT_EQ(prompts.Texts().size(), 1u);
      EXPECT_EQ(prompts.Texts()[0], c.message);
    } else {
      EXPECT_TRUE(prompts.Texts().empty());
    }
    const bool weight = c.edit == ids::kTopWeights[kFinalWeight];
    EXPECT_DOUBLE_EQ(weight ? core::ReinputExchange.totals[2] : core::ReinputExchange.amounts[0], c.stored);
  }
}

TEST_F(ReinputDialogTest, ZeroWeightBeforeAddingKeepsTheDialogOpenUntilGiven) {
  core::WorkTable[1].CorrectionType = 1;  // APPEND
  core::CurrentHistoryStep = 2;
  core::HistoryTable[1] = core::HistoryRecord{};
  core::HistoryTable[1].Formula.Amounts[0] = 50.0;
  core::HistoryTable[1].Formula.Amounts[1] = 50.0;
  CReinput dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(ids::kTopWeights[0]));  // additions with "%"/"Qt." free: the weights are open
    d.Type(ids::kRowEdit[0], "10");
    d.Leave(ids::kRowEdit[0]);
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ids::kQuantity);  // already in quantities: nothing changes
    d.Type(ids::kTopWeights[0], "200");
    d.Leave(ids::kTopWeights[0]);
    EXPECT_TRUE(d.Screenshot("reinput_append.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(prompts_.Texts().size(), 2u);
  EXPECT_EQ(prompts_.Texts()[0], "Current Volume before adding is Zero.");
  EXPECT_EQ(prompts_.Texts()[1], "Please go back previous histry and check final total weight.");
  const core::ReinputExchangeRecord& x = core::ReinputExchange;
  EXPECT_DOUBLE_EQ(x.additions[0], 10.0);
  EXPECT_DOUBLE_EQ(x.totals[0], 200.0);
  // 110 g and 100 g of colorant are in the can: the shares of the whole batch.
  EXPECT_NEAR(x.amounts[0], 110.0 / 210 * 100, 1e-9);
  EXPECT_NEAR(x.amounts[1], 100.0 / 210 * 100, 1e-9);
}

TEST_F(ReinputDialogTest, DataClearEmptiesTheFormulaAndDeletesTheTrialImage) {
  core::CurrentHistoryStep = 3;
  core::DataPathTable.ImageWorkHDFolder = "C:\\Data\\ImageData\\WorkData\\HD";
  const std::string image = core::BuildSampleImagePath(core::kImageSourceWork, 2, 1, 3, 0, 0);
  ASSERT_FALSE(image.empty());
  const std::filesystem::path file = platform::fs::HostPath(image);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "bmp";
  CReinput dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    prompts_.Answer(platform::prompt::IDNO);
    d.Click(ids::kDataClear);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(ids::kDataClear);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::ReinputExchange.mark, core::kReinputReentered);
  EXPECT_EQ(core::ReinputExchange.ids[0], -1);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[0], 0.0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ReinputDialogTest, ThreeCoatLayersEachGetTheirFinalWeight) {
  core::WorkTable[1].CoatType = 4;
  CReinput4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("reinput_three_coat.png"));
    d.Type(ids::kRowEdit[1], "20");  // absorption 2: base layer
    d.Leave(ids::kRowEdit[1]);
    EXPECT_EQ(d.Text(ids::kBaseWeights[2]), "  70.00");  // 40 + 20 and flop control 1
    d.Type(ids::kRowEdit[core::kMetallicSlot0], "25");   // metallic: top layer
    d.Leave(ids::kRowEdit[core::kMetallicSlot0]);
    EXPECT_EQ(d.Text(ids::kTopWeights[2]), "  25.00");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[1], 35.0);  // Return writes nothing
}

// A solid work's absorption strips: the standard sheet shows the solid set, the convert-rule
// entry and the edition's face the two-coat set.
TEST_F(ReinputDialogTest, OnlyTheStandardSheetStripsASolidWorkFromTheSolidSet) {
  core::CurrentHistoryStep = -1;
  core::WorkTable[1].CoatType = 3;
  auto solid = [](ReinputDialog& dlg) {
    bool shows = false;
    testkit::RunModal(dlg, [&](testkit::Driver&) {
      shows = dlg.StripsShowSolidSet();
      dlg.OnCancel();
    });
    return shows;
  };
  CReinput standard;
  Reinput2 convert;
  CReinput3 edition;
  EXPECT_TRUE(solid(standard));
  EXPECT_FALSE(solid(convert));
  EXPECT_FALSE(solid(edition));
}

TEST_F(ReinputDialogTest, ConvertFormKeepsTheCalculationModeWithoutARule) {
  core::CurrentHistoryStep = -1;
  core::WorkTable[1].CalculationMode = 2;
  Reinput2 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kRuleName), "");
    d.Click(ids::kDelete0);
    EXPECT_TRUE(d.Screenshot("reinput_convert.png"));
    d.Type(ids::kRowEdit[0], "45");
    d.Leave(ids::kRowEdit[0]);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(prompts_.Texts().size(), 1u);
  EXPECT_EQ(prompts_.Texts()[0], "Please Set Convert Rule");
  EXPECT_EQ(core::WorkTable[1].CalculationMode, 2);  // hiding-power simulation stays on
  EXPECT_EQ(core::ReinputExchange.ids[0], 2);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[0], 45.0);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.totals[0], 0.0);
}

TEST_F(ReinputDialogTest, SlotFormMovesARowToTheTopLayer) {
  core::WorkTable[1].CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 0, x.amounts[0] = 60.0;
  x.ids[1] = 2, x.classes[1] = 1, x.layers[1] = 1, x.amounts[1] = 30.0;
  x.totals[2] = 30.0, x.totals[5] = 60.0;
  CReinput6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("reinput_slots.png"));
    EXPECT_EQ(d.Text(ids::kLayerToggle0), "B");
    EXPECT_EQ(d.Pixel(ids::kLayerLamp0, 1, 1), gfx::RGB(0, 0, 255));
    d.Click(ids::kLayerToggle0);
    EXPECT_EQ(d.Text(ids::kTopWeights[2]), "  90.000");
    EXPECT_EQ(d.Text(ids::kBaseWeights[2]), "   0.000");
    d.Paint();
    EXPECT_EQ(d.Text(ids::kLayerToggle0), "T");
    EXPECT_EQ(d.Pixel(ids::kLayerLamp0, 1, 1), gfx::RGB(255, 255, 0));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(x.layers[0], 1);
  EXPECT_DOUBLE_EQ(x.totals[2], 90.0);
}

// The slot form shows the values the other-materials dialog writes back with "%7.3f": the
// layer's two totals and, in quantity entry, its rescaled rows; the rest keep "%8.3f".
TEST_F(ReinputDialogTest, SlotFormShowsTheOtherMaterialsWriteBackOneColumnNarrower) {
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = 108;
  w.CorrectionType = 0;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 0, x.amounts[0] = 60.0;
  x.ids[1] = 2, x.classes[1] = 1, x.layers[1] = 1, x.amounts[1] = 30.0;
  x.totals[3 + kOtherMaterials] = 10.0, x.totals[3 + kFinalWeight] = 70.0;
  x.totals[kFinalWeight] = 30.0;
  CReinput6 dlg;
  testkit::OnNextModal([](testkit::Driver& aux) { aux.Click(ui::IDOK); });
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Click(ids::kQuantity);
    const std::string top_row = d.Text(ids::kRowEdit[1]);
    d.Click(ids::kAuxBase);
    EXPECT_EQ(d.Text(ids::kBaseWeights[kOtherMaterials]), " 10.000");
    EXPECT_EQ(d.Text(ids::kBaseWeights[kFinalWeight]).size(), 7u) << d.Text(ids::kBaseWeights[kFinalWeight]);
    EXPECT_EQ(d.Text(ids::kRowEdit[0]).size(), 7u) << d.Text(ids::kRowEdit[0]);
    EXPECT_EQ(d.Text(ids::kRowEdit[1]), top_row) << "the top layer's rows are not written back";
    EXPECT_EQ(top_row.size(), 8u) << top_row;
    d.Click(ui::IDCANCEL);
  });
}

// The slot form: an addition is entered in quantities only; a final weight typed in percent
// entry is only stored, the other materials count on until OK stores them as 0; "O to T"
// writes the work's own slot formula.
TEST_F(ReinputDialogTest, SlotFormLocksAnAdditionsUnitsAndCopiesToTheSlotFormula) {
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 0, x.amounts[0] = 60.0;
  x.totals[3 + kOtherMaterials] = 10.0, x.totals[3 + kFinalWeight] = 100.0;
  w.CorrectionType = 1;
  CReinput6 addition;
  testkit::RunModal(addition, [](testkit::Driver& d) {
    EXPECT_FALSE(d.Enabled(ids::kPercent));
    EXPECT_FALSE(d.Enabled(ids::kQuantity));
    d.Type(ids::kRowEdit[0], "5");
    d.Leave(ids::kRowEdit[0]);
    d.Click(ids::kOToT);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_DOUBLE_EQ(w.TargetSlotFormula.Amounts[0], 60.0) << "the formula, not the 5 added";

  w.CorrectionType = 0;
  w.TargetSlotFormula.Ids[0] = -1, w.TargetFormula.Ids[0] = -1;
  CReinput6 remake;
  testkit::RunModal(remake, [](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(ids::kPercent));
    d.Type(ids::kBaseWeights[kFinalWeight], "300");
    d.Leave(ids::kBaseWeights[kFinalWeight]);
    EXPECT_EQ(d.Text(ids::kBaseWeights[kOtherMaterials]), "  10.000");
    d.Click(ids::kOToT);
    // The final weight counts the other materials the entry still holds.
    d.Type(ids::kRowEdit[0], "50");
    d.Leave(ids::kRowEdit[0]);
    EXPECT_EQ(d.Text(ids::kBaseWeights[kFinalWeight]), "  60.000");
    // A row's entry sums the other layer's final weight again as well.
    d.Type(ids::kTopWeights[kFinalWeight], "77");
    d.Leave(ids::kTopWeights[kFinalWeight]);
    EXPECT_EQ(d.Text(ids::kTopWeights[kFinalWeight]), "  77.000");
    d.Type(ids::kRowEdit[0], "50");
    d.Leave(ids::kRowEdit[0]);
    EXPECT_EQ(d.Text(ids::kTopWeights[kFinalWeight]), "   0.000");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(w.TargetSlotFormula.Ids[0], 2);
  EXPECT_DOUBLE_EQ(w.TargetSlotFormula.Amounts[0], 60.0);
  EXPECT_EQ(w.TargetFormula.Ids[0], -1);
  EXPECT_DOUBLE_EQ(x.amounts[0], 50.0);
  EXPECT_DOUBLE_EQ(x.totals[3 + kOtherMaterials], 0.0);
  EXPECT_DOUBLE_EQ(x.totals[3 + kFinalWeight], 60.0);
}

// The slot forms and the picture entry refuse a later addition without a batch weight by the
// warning alone; the grouped forms add where to look (above).
TEST_F(ReinputDialogTest, SlotAndPictureFormsRefuseByTheWarningAlone) {
  core::WorkTable[1].CorrectionType = 1;  // APPEND
  core::CurrentHistoryStep = 2;
  core::HistoryTable[1] = core::HistoryRecord{};
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& s = core::ReinputSlotExchange;
  s.ids[0] = 2, s.classes[0] = 0, s.layers[0] = 1, s.amounts[0] = 60.0;
  s.totals[3] = 100.0;  // the base is weighed, the top is not
  const auto refuse = [&](ReinputDialog& dlg, const char* what) {
    SCOPED_TRACE(what);
    prompts_.Clear();
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      dlg.OnOK();
      EXPECT_TRUE(d.dialog().IsModalRunning());
      dlg.OnCancel();
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    ASSERT_EQ(prompts_.Texts().size(), 1u);
    EXPECT_EQ(prompts_.Texts()[0], "Current Volume before adding is Zero.");
  };
  core::WorkTable[1].CoatType = 108;
  CReinput6 slots;
  refuse(slots, "standard slot form");
  core::WorkTable[1].CoatType = 0;
  CReinput3 picture;
  refuse(picture, "picture entry");
}

// The eight-language entry: a REMAKE formula opens in quantities at its final weight, the
// rest of it other materials; the final weight rescales the batch; the clicks on the picture
// run the hidden buttons, "%" not for an addition.
TEST_F(ReinputDialogTest, EditionEntryOpensInQuantitiesAndTakesClicksOnItsPicture) {
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  x.ids[core::kMetallicSlot0] = -1, x.amounts[core::kMetallicSlot0] = 0.0;
  x.ids[core::kFlopSlot0] = -1, x.amounts[core::kFlopSlot0] = 0.0;
  x.amounts[1] = 30.0;
  x.totals[2] = 200.0;
  testkit::ModalAnswers answers;
  CReinput3 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kRowEdit[0]), "  80.000");
    EXPECT_EQ(d.Text(ids::kRowEdit[1]), "  60.000");
    EXPECT_EQ(d.Text(ids::kTopWeights[kOtherMaterials]), "  60.000");
    EXPECT_FALSE(d.Enabled(ids::kTopWeights[kBeforeAdding]));
    EXPECT_TRUE(d.Enabled(ids::kTopWeights[kOtherMaterials]));
    EXPECT_FALSE(d.Visible(ui::IDOK));
    EXPECT_TRUE(d.Screenshot("reinput_edition.png"));
    d.Type(ids::kTopWeights[kFinalWeight], "100");
    d.Leave(ids::kTopWeights[kFinalWeight]);
    EXPECT_EQ(d.Text(ids::kRowEdit[0]), "  40.000");
    EXPECT_EQ(d.Text(ids::kTopWeights[kOtherMaterials]), "  30.000");
    // The picker of absorption 1 from its area's corner; a click beside every area does nothing.
    answers.AnswerNext(pickers::kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 5;
      return ui::IDOK;
    });
    d.LeftClickAt({2, 67});
    EXPECT_EQ(answers.Answered().size(), 1u);
    d.LeftClickAt({300, 10});
    EXPECT_EQ(answers.Answered().size(), 1u);
    d.LeftClickAt({730, 450});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(x.ids[0], 5);
  EXPECT_NEAR(x.amounts[0], 40.0, 1e-9);
  EXPECT_NEAR(x.amounts[1], 30.0, 1e-9);
  EXPECT_DOUBLE_EQ(x.totals[2], 100.0);

  core::WorkTable[1].CorrectionType = 1;  // an addition stays in quantities
  CReinput3 append;
  testkit::RunModal(append, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(ids::kTopWeights[kBeforeAdding]));
    d.LeftClickAt({760, 90});  // "%"
    EXPECT_EQ(append.Rules().EntryMode(), 1);
    d.LeftClickAt({730, 520});  // Return
  });
}

// Edition 5's test paint system takes no other paint materials: the field stays empty and counts
// as 0; another paint system, or another edition's third one, shows them.
TEST_F(ReinputDialogTest, TheTestPaintSystemOfEdition5HasNoOtherMaterials) {
  struct Case {
    int edition, paint_system;
    const char* shown;
  };
  for (const Case& c : {Case{5, 2, ""}, Case{5, 1, "  60.000"}, Case{13, 2, "  60.000"}}) {
    core::EditionCode = c.edition;
    core::CurrentPaintSystem = static_cast<std::int16_t>(c.paint_system);
    core::ReinputExchangeRecord& x = core::ReinputExchange;
    x.ids[core::kMetallicSlot0] = -1, x.amounts[core::kMetallicSlot0] = 0.0;
    x.ids[core::kFlopSlot0] = -1, x.amounts[core::kFlopSlot0] = 0.0;
    x.amounts[1] = 30.0;
    x.totals[2] = 200.0;
    CReinput3 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(ids::kTopWeights[kOtherMaterials]), c.shown) << c.edition << " " << c.paint_system;
      d.LeftClickAt({730, 520});  // Return
    });
  }
  core::CurrentPaintSystem = 0;
}

// The three-coat face: each layer opens in quantities at its own final weight, whatever the
// work's correction type; a row's entry and "X" move its layer's final weight; "%" then OK
// stores the rows as percents, the other materials 0 and the weight before adding kept.
TEST_F(ReinputDialogTest, ThreeCoatFaceEntersEachLayerAsARemake) {
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = 4;
  w.CorrectionType = 1;  // an addition work: this entry re-weighs all the same, and makes it a remake
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const int metallic = core::kMetallicSlot0, pearl = core::kPearlSlot0;
  x.amounts[0] = 20.0, x.amounts[1] = 30.0;
  x.ids[core::kFlopSlot0] = -1, x.amounts[core::kFlopSlot0] = 0.0;
  x.ids[metallic] = 2, x.amounts[metallic] = 10.0;
  x.ids[pearl] = 1, x.amounts[pearl] = 70.0;
  x.totals[0] = 7.0, x.totals[2] = 250.0;  // the top layer
  x.totals[5] = 0.0;                       // the base layer: none
  std::snprintf(core::ColorantName[2][1], 64, "Pearl Red");
  testkit::ModalAnswers answers;
  Reinput3C dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kRowEdit[0]), "  20.000");
    EXPECT_EQ(d.Text(ids::kFaceBaseWeights[kOtherMaterials]), "  50.000");
    EXPECT_EQ(d.Text(ids::kFaceBaseWeights[kFinalWeight]), " 100.000");
    EXPECT_EQ(d.Text(ids::kRowEdit[metallic]), "  25.000");
    EXPECT_EQ(d.Text(ids::kTopWeights[kOtherMaterials]), "  50.000");
    EXPECT_EQ(d.Text(ids::kTopWeights[kBeforeAdding]), "");
    EXPECT_FALSE(d.Enabled(ids::kFaceBaseWeights[kBeforeAdding]));
    EXPECT_TRUE(d.Enabled(ids::kFaceBaseWeights[kOtherMaterials]));
    EXPECT_TRUE(d.Screenshot("reinput_three_coat_face.png"));
    d.Type(ids::kRowEdit[metallic], "30");
    d.Leave(ids::kRowEdit[metallic]);
    EXPECT_EQ(d.Text(ids::kTopWeights[kFinalWeight]), " 255.000");
    EXPECT_EQ(d.Text(ids::kFaceBaseWeights[kFinalWeight]), " 100.000");
    // The picker of row 0 from its area's corner, nothing beside it.
    answers.AnswerNext(pickers::kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 5;
      return ui::IDOK;
    });
    d.LeftClickAt({60, 57});
    d.LeftClickAt({61, 57});
    EXPECT_EQ(answers.Answered().size(), 1u);
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt({600, 420});  // "X" of pearl 1
    EXPECT_EQ(d.Text(ids::kRowEdit[pearl]), "   0.000");
    EXPECT_EQ(d.Text(ids::kTopWeights[kFinalWeight]), "  80.000");
    d.LeftClickAt({760, 90});  // "%"
    EXPECT_EQ(dlg.Rules().EntryMode(), 0);
    d.Paint();
    EXPECT_FALSE(d.Enabled(ids::kTopWeights[kOtherMaterials]));
    d.LeftClickAt({730, 500});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(w.CorrectionType, 0);
  EXPECT_EQ(x.ids[0], 5);
  EXPECT_EQ(x.ids[pearl], -1);
  EXPECT_NEAR(x.amounts[0], 20.0, 1e-9);
  EXPECT_NEAR(x.amounts[metallic], 30.0 / 80.0 * 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(x.totals[kOtherMaterials], 0.0);
  EXPECT_DOUBLE_EQ(x.totals[3 + kOtherMaterials], 0.0);
  EXPECT_DOUBLE_EQ(x.totals[kBeforeAdding], 7.0);
  EXPECT_DOUBLE_EQ(x.totals[kFinalWeight], 80.0);
}

// The three-coat face makes an addition work a remake as it opens, also when Return leaves it;
// its "Data Clear" keeps the work's fix-control choices, which it has no buttons for.
TEST_F(ReinputDialogTest, ThreeCoatFaceMakesTheWorkARemakeAndItsClearKeepsTheChoices) {
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = 5;
  w.CorrectionType = 1;
  Reinput3C cancelled;
  EXPECT_EQ(testkit::RunModal(cancelled, [](testkit::Driver& d) { d.LeftClickAt({730, 600}); }), ui::IDCANCEL);
  EXPECT_EQ(w.CorrectionType, 0);

  core::ReinputExchange.choices[1] = 2;
  core::ReinputExchange.limits[1][0] = 45.0;
  Reinput3C cleared;
  const int result = testkit::RunModal(cleared, [&](testkit::Driver& d) {
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt({730, 350});  // "Data Clear"
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::ReinputExchange.mark, core::kReinputReentered);
  EXPECT_EQ(core::ReinputExchange.ids[0], -1);
  EXPECT_EQ(core::ReinputExchange.choices[1], 2);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.limits[1][0], 45.0);
}

// "%" straight after opening and then OK give back every amount exactly as it came, whatever
// the layers' weights, and store both layers' other materials as 0.
TEST_F(ReinputDialogTest, ThreeCoatFacePercentThenOkKeepsTheAmountsAsTheyCame) {
  core::WorkTable[1].CoatType = 4;
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  x.ids[0] = 2, x.amounts[0] = 12.345;
  x.ids[1] = 4, x.amounts[1] = 7.1;
  x.ids[2] = 3, x.amounts[2] = 33.3;
  x.ids[core::kFlopSlot0] = 1, x.amounts[core::kFlopSlot0] = 0.77;
  x.ids[core::kMetallicSlot0] = 2, x.amounts[core::kMetallicSlot0] = 41.7;
  x.totals[kFinalWeight] = 250.1;
  x.totals[3 + kFinalWeight] = 137.9;
  const core::ReinputExchangeRecord passed = x;
  Reinput3C dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({760, 90});   // "%"
    d.LeftClickAt({730, 500});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  for (int k = 0; k < kRows; ++k) EXPECT_EQ(x.amounts[k], passed.amounts[k]) << k;
  EXPECT_DOUBLE_EQ(x.totals[kOtherMaterials], 0.0);
  EXPECT_DOUBLE_EQ(x.totals[3 + kOtherMaterials], 0.0);
}

// The slot face: a layer and a class per row, the row buttons of the picture found by the
// click's height; a caller's layout check keeps OK from closing on slots that do not fit.
TEST_F(ReinputDialogTest, SlotFaceTakesRowClicksAndTheCallersCheck) {
  core::WorkTable[1].CoatType = 6;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 0, x.amounts[0] = 60.0;
  x.ids[1] = 1, x.classes[1] = 2, x.layers[1] = 1, x.amounts[1] = 30.0;
  x.limits[0][0] = 3.0f;
  x.totals[2] = 50.0, x.totals[5] = 200.0;
  std::snprintf(core::ColorantName[2][1], 64, "Pearl Red");
  static int checks = 0;
  checks = 0;
  testkit::ModalAnswers answers;
  CReinput7 dlg;
  dlg.SetSlotCheck([](const core::ReinputSlotExchangeRecord& r) -> std::string {
    ++checks;
    return r.layers[0] == 1 && r.classes[0] == 0 ? "Absorption stays in the base." : "";
  });
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kRowEdit[0]), " 120.000");
    EXPECT_EQ(d.Text(ids::kRowEdit[1]), "  15.000");
    EXPECT_EQ(d.Text(ids::kLayerToggle0 + 1), "T");
    EXPECT_EQ(d.Pixel(ids::kLayerLamp0 + 1, 1, 1), gfx::RGB(200, 200, 80));
    EXPECT_EQ(d.Pixel(ids::kLayerLamp0, 1, 1), gfx::RGB(80, 200, 200));
    EXPECT_TRUE(d.Screenshot("reinput_slot_face.png"));
    d.LeftClickAt({1000, 150});  // between "%" and "Qt.": nothing
    EXPECT_EQ(dlg.Rules().EntryMode(), 1);
    d.LeftClickAt({1000, 100});  // "%"
    EXPECT_EQ(dlg.Rules().EntryMode(), 0);
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt({600, 59});  // "Del" of row 1
    EXPECT_EQ(dlg.Rules().Row(1).id, -1);
    answers.AnswerNext(pickers::kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 4;
      return ui::IDOK;
    });
    d.LeftClickAt({700, 351});  // "Abs." of row 14
    EXPECT_EQ(core::MasterPickerArgs.Kind, 0);
    EXPECT_EQ(dlg.Rules().Row(14).id, 4);
    d.Click(ids::kLayerToggle0);  // row 0 to the top layer
    d.Paint();
    EXPECT_EQ(d.Text(ids::kLayerToggle0), "T");
    d.LeftClickAt({1000, 450});  // OK: refused by the check
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ids::kLayerToggle0);
    answers.AnswerNext(pickers::kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 6;
      return ui::IDOK;
    });
    d.LeftClickAt({730, 40});  // "Met." of row 0
    d.LeftClickAt({1000, 450});
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(checks, 2);
  ASSERT_EQ(prompts_.Texts().size(), 2u);
  EXPECT_EQ(prompts_.Texts()[1], "Absorption stays in the base.");
  EXPECT_EQ(x.ids[0], 6);
  EXPECT_EQ(x.classes[0], 1);
  EXPECT_EQ(x.layers[0], 0);
  EXPECT_EQ(x.ids[1], -1);
  EXPECT_EQ(x.ids[14], 4);
  EXPECT_NEAR(x.amounts[0], 60.0, 1e-9);
  EXPECT_EQ(x.limits[0][0], 3.0f);  // this entry has no limits
}

// The slot face's "sort" and "AUX." buttons are hidden, with no click area: their commands
// still run, the two "AUX." for the base (layer code 3) and the top layer (4).
TEST_F(ReinputDialogTest, SlotFaceCarriesHiddenSortAndAuxButtons) {
  core::WorkTable[1].CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 1, x.amounts[0] = 40.0;
  x.ids[1] = 3, x.classes[1] = 0, x.layers[1] = 0, x.amounts[1] = 60.0;
  x.totals[kFinalWeight] = 50.0, x.totals[3 + kFinalWeight] = 100.0;
  static std::vector<int> layer_codes;
  layer_codes.clear();
  CReinput7 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const int id : {ids::kSort, ids::kFaceAuxBase, ids::kFaceAuxTop}) {
      EXPECT_TRUE(d.dialog().GetDlgItem(id)) << id;
      EXPECT_FALSE(d.Visible(id)) << id;
    }
    for (const int id : {ids::kFaceAuxBase, ids::kFaceAuxTop}) {
      testkit::OnNextModal([](testkit::Driver& aux) {
        layer_codes.push_back(core::ReinputAuxArgs.layerCode);
        aux.Click(ui::IDCANCEL);
      });
      d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(id));
    }
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(ids::kSort));
    EXPECT_EQ(dlg.Rules().Row(0).id, 3);  // the base row first
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(ui::IDCANCEL));
  });
  EXPECT_EQ(layer_codes, (std::vector<int>{3, 4}));
}

TEST(SlotFaceRow, ByTheClicksHeight) {
  const std::pair<int, int> cases[] = {{37, 0}, {58, 0}, {59, 1}, {351, 14}, {36, -1}};
  for (const auto& [y, row] : cases) EXPECT_EQ(SlotFaceRow(y), row) << y;
}

TEST(EditionReinputPicture, ByEditionAndLanguage) {
  EXPECT_EQ(EditionReinputPicture(5, 3), "C:\\Corvane\\TL_RDM\\RE-INPUT_ENG.BMP");
  EXPECT_EQ(EditionReinputPicture(5, 7), "C:\\Corvane\\TL_RDM\\RE-INPUT_RUS.BMP");
  EXPECT_EQ(EditionReinputPicture(5, 42), "C:\\Corvane\\TL_RDM\\RE-INPUT_ENG.BMP");
  EXPECT_EQ(EditionReinputPicture(13, 5), "C:\\Corvane\\TL_RDM\\RE-INPUT2_ENG.BMP");
  EXPECT_EQ(EditionReinputPicture(13, 6), "C:\\Corvane\\TL_RDM\\RE-INPUT2_KOR.BMP");
  EXPECT_EQ(EditionReinputPicture(8, 0), "");
  EXPECT_EQ(EditionThreeCoatPicture(5, 9), "C:\\Corvane\\TL_RDM\\RE-INPUT_3C_CHI.BMP");
  EXPECT_EQ(EditionThreeCoatPicture(5, 3), "");
  EXPECT_EQ(EditionThreeCoatPicture(13, 6), "C:\\Corvane\\TL_RDM\\RE-INPUT_3C2_KOR.BMP");
  EXPECT_EQ(EditionThreeCoatPicture(13, 5), "");
  // The three-coat pictures exist only in the languages of their edition's row.
  for (int language = -1; language <= 11; ++language) {
    const bool in5 = language == 0 || (language >= 4 && language <= 10), in13 = language == 0 || language == 6;
    EXPECT_EQ(EditionThreeCoatPicture(5, language).empty(), !in5) << language;
    EXPECT_EQ(EditionThreeCoatPicture(13, language).empty(), !in13) << language;
    EXPECT_EQ(EditionThreeCoatPicture(8, language), "") << language;
    EXPECT_FALSE(EditionReinputPicture(5, language).empty()) << language;
  }
  EXPECT_EQ(EditionThreeCoatPicture(13, 0), "C:\\Corvane\\TL_RDM\\RE-INPUT_3C2_ENG.BMP");
  EXPECT_EQ(EditionReinputPicture(5, 10), "C:\\Corvane\\TL_RDM\\RE-INPUT_ALB.BMP");
  EXPECT_EQ(EditionReinputPicture(13, 0), "C:\\Corvane\\TL_RDM\\RE-INPUT2_ENG.BMP");
  EXPECT_EQ(EditionSlotPicture(13, 2), "C:\\Corvane\\TL_RDM\\RE-INPUT_DE_ENG.BMP");
  EXPECT_EQ(EditionSlotPicture(5, 9), "C:\\Corvane\\TL_RDM\\RE-INPUT_DE_CHI.BMP");
}

// The standard layered sheets: each layer's rows in its own panels, the quantity column of a
// layer's own weight, a total line per layer.
TEST(LayerSheetLines, EachLayerInItsPanelsWithItsOwnTotal) {
  struct Case {
    const char* what;
    int dialog, coat;
    std::vector<std::pair<int, int>> lines;  // panel, lines it shows
    int base_total, top_total;
    int base_rows;  // filled rows of the base layer
  };
  const Case cases[] = {
      {"three-coat",
       kReinputThreeDialogId,
       4,
       {{1169, 4}, {1216, 1}, {1218, 1}, {1217, 2}, {1170, 3}, {1174, 3}, {1175, 2}, {1182, 1}},
       1218,
       1182,
       5},
      {"candy",
       kReinputCandyDialogId,
       6,
       {{1169, 4}, {1170, 3}, {1174, 3}, {1175, 2}, {1182, 1}, {1217, 2}, {1216, 1}, {1218, 1}},
       1182,
       1218,
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::ClearReinputExchange();
    core::ReinputExchangeRecord x = core::ReinputExchange;
    for (int r = 0; r < kRows; ++r) x.ids[r] = 0, x.amounts[r] = 1.0;
    x.ids[1] = -1;        // an empty base row: the dashed line, nothing to the total
    x.totals[2] = 200.0;  // top final weight
    x.totals[5] = 400.0;  // base final weight
    for (const bool append : {false, true}) {
      SCOPED_TRACE(append ? "additions" : "formula");
      x.totals[0] = 50.0, x.totals[3] = 100.0;  // before adding: the basis of additions
      ReinputJob job;
      job.coat_type = c.coat, job.append = append, job.trial = 0;
      ReinputRules rules(kLayeredPolicy);
      rules.LoadGrouped(x, job, nullptr, nullptr);
      const LayerSheet* sheet = StandardLayerSheet(c.dialog);
      ASSERT_NE(sheet, nullptr);
      const std::vector<SheetLine> lines = LayerSheetLines(rules, *sheet);
      std::vector<std::pair<int, int>> shown;
      for (const SheetLine& l : lines) {
        if (shown.empty() || shown.back().first != l.panel) shown.push_back({l.panel, 0});
        ++shown.back().second;
        if (l.row < 0) continue;
        EXPECT_EQ(rules.Row(l.row).layer, l.panel == 1169 || l.panel == (c.coat == 4 ? 1216 : 1170) ||
                                                  (c.coat == 6 && (l.panel == 1174 || l.panel == 1175))
                                              ? 0
                                              : 1)
            << "row " << l.row;
      }
      EXPECT_EQ(shown, c.lines);
      EXPECT_EQ(lines[1].text, ": ------------------------    0.00%     0.00     0.00");
      // Base rows weigh 1 % of 400 g (of 100 g for additions), top rows 1 % of 200 g (50 g).
      const double base_qt = append ? 1.0 : 4.0, top_qt = append ? 0.5 : 2.0;
      EXPECT_NE(lines[0].text.find(Format("%7.2f", base_qt)), std::string::npos) << lines[0].text;
      const int base = c.base_rows - 1, top = kRows - c.base_rows;
      for (const SheetLine& l : lines) {
        if (l.row >= 0) continue;
        const bool is_base = l.panel == c.base_total;
        const int n = is_base ? base : top;
        const double qt = is_base ? base_qt : top_qt;
        EXPECT_EQ(l.text, Format("                     Total  %6.2f%%  %7.2f  %7.2f          %7.2f", 1.0 * n, qt * n,
                                 0.0, rules.Row(0).value * n));
      }
    }
  }
}

// Which weights the layered forms open: before adding only for additions, the other
// materials also for a formula entered in quantities.
// The convert form of an addition work opens in percent with the other materials open, and a
// final weight typed in quantities weighs the formula out at it.
TEST_F(ReinputDialogTest, ConvertFormOfAnAdditionWorkWeighsTheFormulaOut) {
  core::ReinputExchange.totals[2] = core::ReinputExchange.totals[5] = 0.0;  // as the opener leaves them
  const core::ReinputExchangeRecord opened = core::ReinputExchange;
  for (const int correction : {0, 1}) {
    SCOPED_TRACE(correction);
    core::ReinputExchange = opened;
    core::CurrentHistoryStep = -1;
    core::WorkTable[1].CalculationMode = 2;
    core::WorkTable[1].CorrectionType = static_cast<std::int16_t>(correction);
    Reinput2 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(d.Enabled(ids::kTopWeights[kOtherMaterials]), correction == 1);
      EXPECT_EQ(d.Text(ids::kRowEdit[0]), "  40.000");  // percent first, also for additions
      d.Click(ids::kQuantity);
      d.Type(ids::kTopWeights[kFinalWeight], "50");
      d.Leave(ids::kTopWeights[kFinalWeight]);
      // The opener leaves the weights 0, so the rows are 0 in quantities until weighed out.
      EXPECT_EQ(d.Text(ids::kRowEdit[0]), correction == 1 ? "  20.000" : "   0.000");
      if (correction == 1) {
        EXPECT_TRUE(d.Screenshot("reinput_convert_addition.png"));
      }
      d.Click(ui::IDOK);
    });
    EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[0], 40.0);
    EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[1], 35.0);
  }
}

TEST_F(ReinputDialogTest, LayeredFormsOpenTheWeightsTheEntryNeeds) {
  struct Case {
    int correction, mode_variant;
    bool quantity;  // "Qt." pressed
    bool before, others;
  };
  const Case cases[] = {
      {0, 0, false, false, false},
      {0, 0, true, false, true},
      {1, 0, false, true, true},  // additions open in quantities
      {1, 1, false, true, true},  // "%" and "Qt." locked
  };
  for (const int coat : {4, 6}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "coat " << coat << " correction " << c.correction << " Qt " << c.quantity);
      core::WorkTable[1].CoatType = static_cast<std::int16_t>(coat);
      core::WorkTable[1].CorrectionType = static_cast<std::int16_t>(c.correction);
      core::WorkTable[1].JobMode = static_cast<std::int16_t>(c.mode_variant);
      std::unique_ptr<ReinputDialog> dlg;
      if (coat == 4)
        dlg = std::make_unique<CReinput4>();
      else
        dlg = std::make_unique<CReinput5>();
      testkit::RunModal(*dlg, [&](testkit::Driver& d) {
        if (c.quantity) d.Click(ids::kQuantity);
        d.Paint();
        for (const int* weights : {ids::kBaseWeights, ids::kTopWeights}) {
          EXPECT_EQ(d.Enabled(weights[kBeforeAdding]), c.before);
          EXPECT_EQ(d.Enabled(weights[kOtherMaterials]), c.others);
          EXPECT_TRUE(d.Enabled(weights[kFinalWeight]));
        }
        if (coat == 4 && c.quantity) {
          EXPECT_TRUE(d.Screenshot("reinput_three_coat_quantities.png"));
        }
        d.Click(ui::IDCANCEL);
      });
    }
  }
}

// The standard slot form: a row takes a colorant of the class whose button was pressed, and
// "sort" brings the base rows first; OK stores the rows in their new order.
TEST_F(ReinputDialogTest, SlotFormPicksByClassAndSorts) {
  core::WorkTable[1].CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 1, x.amounts[0] = 100.0;  // top
  x.totals[2] = 100.0, x.totals[5] = 200.0;
  std::snprintf(core::ColorantName[2][6], 64, "Pearl White");
  testkit::ModalAnswers answers;
  CReinput6 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    answers.AnswerNext(pickers::kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 6;
      return ui::IDOK;
    });
    d.Click(ids::kClassPick[2][4]);  // "Prl." of row 4
    EXPECT_EQ(core::MasterPickerArgs.Kind, 2);
    EXPECT_EQ(dlg.Rules().Row(4).id, 6);
    EXPECT_EQ(dlg.Rules().Row(4).cls, 2);
    d.Type(ids::kRowEdit[4], "50");
    d.Leave(ids::kRowEdit[4]);
    EXPECT_EQ(d.Text(ids::kBaseWeights[2]), "  50.000");
    d.Click(ids::kSort);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("reinput_slots_sorted.png"));
    EXPECT_EQ(d.Text(ids::kRowEdit[0]), "  50.000");  // the base pearl first
    EXPECT_EQ(d.Text(ids::kLayerToggle0 + 7), "B");   // seven of the thirteen empty rows stay base
    EXPECT_EQ(d.Text(ids::kLayerToggle0 + 8), "T");   // the top block
    EXPECT_EQ(d.Text(ids::kRowEdit[8]), " 100.000");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(x.ids[0], 6);
  EXPECT_EQ(x.classes[0], 2);
  EXPECT_EQ(x.layers[0], 0);
  EXPECT_EQ(x.ids[8], 2);
  EXPECT_EQ(x.layers[8], 1);
  EXPECT_EQ(x.ids[4], -1);
  EXPECT_NEAR(x.amounts[0], 50.0, 1e-9);  // a percent entry stores what was typed
  EXPECT_NEAR(x.amounts[8], 100.0, 1e-9);
}

// The standard sheet names its four group panels: each caption stands above its panel, below
// the panel before it, and covers no other control. The convert form's panels have no
// caption. The weights below the sheet still fit either dialog.
TEST(ReinputTemplate, EachGroupPanelIsCaptionedAboveIt) {
  const char* const names[4] = {"Absorption", "Metallic", "Pearl", "Flop Control"};
  CReinput standard;
  Reinput2 convert;
  for (const ui::Dialog* d : {static_cast<const ui::Dialog*>(&standard), static_cast<const ui::Dialog*>(&convert)}) {
    const ui::DialogTemplate* t = d->GetTemplate();
    ASSERT_NE(t, nullptr);
    const auto overlap = [](const ui::ControlTemplate& a, const ui::ControlTemplate& b) {
      return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
    };
    const auto control = [&](int id) -> const ui::ControlTemplate* {
      for (const ui::ControlTemplate& c : t->controls)
        if (c.id == id) return &c;
      return nullptr;
    };
    int above = 0;  // the bottom of the panel before
    for (int g = 0; g < 4; ++g) {
      const ui::ControlTemplate* panel = control(ids::kPanels[g]);
      ASSERT_NE(panel, nullptr) << t->id << " " << g;
      int captions = 0;
      for (const ui::ControlTemplate& c : t->controls) {
        if (c.kind != ui::ControlKind::kStatic || c.text != names[g]) continue;
        if (c.x + c.cx <= panel->x || c.x >= panel->x + panel->cx) continue;  // another column's
        ++captions;
        EXPECT_GE(c.y, above) << t->id << " " << names[g];
        EXPECT_LE(c.y + c.cy, panel->y) << t->id << " " << names[g];
        for (const ui::ControlTemplate& other : t->controls) {
          if (&other == &c) continue;
          EXPECT_FALSE(overlap(c, other)) << t->id << " " << names[g] << " covers " << other.id;
        }
      }
      EXPECT_EQ(captions, d == &convert ? 0 : 1) << t->id << " " << names[g];
      above = panel->y + panel->cy;
    }
    for (const ui::ControlTemplate& c : t->controls) EXPECT_LE(c.y + c.cy, t->cy) << t->id << " " << c.id;
  }
}

// The candy form's "Input Mode" box spans the right column to the dialog's edge and holds
// both unit buttons.
TEST(ReinputTemplate, TheCandyInputModeBoxHoldsTheUnitButtons) {
  CReinput5 candy;
  const ui::DialogTemplate* t = candy.GetTemplate();
  ASSERT_NE(t, nullptr);
  const ui::ControlTemplate* box = nullptr;
  for (const ui::ControlTemplate& c : t->controls)
    if (c.kind == ui::ControlKind::kGroupBox && c.text == "Input Mode") box = &c;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 547);
  EXPECT_EQ(box->y, 8);
  EXPECT_EQ(box->cx, 72);
  EXPECT_EQ(box->cy, 55);
  EXPECT_LE(box->x + box->cx, t->cx);
  for (const ui::ControlTemplate& c : t->controls) {
    if (c.id != ids::kPercent && c.id != ids::kQuantity) continue;
    EXPECT_GE(c.x, box->x) << c.id;
    EXPECT_LE(c.x + c.cx, box->x + box->cx) << c.id;
  }
}

}  // namespace
}  // namespace gui::reinput
