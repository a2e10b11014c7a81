// The database entry editor: its rules as tables, then the dialog over a stored set, opened
// from the result list's Data Edit and written back through the store.

#include "gui/database/entry_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/hit_list.h"
#include "database/store/tests/db_entries.h"
#include "gui/common/image_angle_bar.h"
#include "gui/database/database_list.h"
#include "gui/database/entry_edit_session.h"
#include "gui/database/entry_editor_views.h"
#include "gui/database/tests/entry_fixture.h"
#include "platform/gfx/canvas.h"
#include "platform/testkit/driver.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using ::database::DBHitTable;
using ::database::testing::StepSpec;

TEST(EntryEditorRules, StatusFollowsTheFlagsAndDataDeleteWins) {
  struct Case {
    bool sl, fp, dd;
    std::int16_t status;
  };
  for (const Case c : {Case{false, false, false, 0}, Case{true, false, false, 1}, Case{false, true, false, 2},
                       Case{true, true, false, 3}, Case{true, true, true, 9}, Case{false, false, true, 9}}) {
    EXPECT_EQ(StatusFromFlags(c.sl, c.fp, c.dd), c.status) << c.sl << c.fp << c.dd;
    EntryEditBuffer e;
    FlagsFromStatus(c.status, e);
    if (c.status != 9) {
      EXPECT_EQ(std::tuple(e.self_learning, e.finaly_pass, e.data_delete), std::tuple(c.sl, c.fp, c.dd));
    }
  }
  EntryEditBuffer e;
  e.self_learning = true;
  FlagsFromStatus(7, e);  // an unknown status keeps the flags
  EXPECT_TRUE(e.self_learning);
}

TEST(EntryEditorRules, HeaderTextsAreCutOnCharacterBoundaries) {
  const std::string ka = "\xE3\x81\x82";  // three bytes
  std::string japanese = "a";
  for (int i = 0; i < 21; ++i) japanese += ka;  // 64 bytes: byte 63 lies inside a character
  struct Case {
    int field;
    std::string in;
    std::size_t kept;
    const char* message;
  };
  const Case cases[] = {
      {1, std::string(64, 'x'), 63, "Inputed charactor length is more than 63 byte."},
      {1, std::string(63, 'x'), 63, nullptr},
      {2, std::string(32, 'x'), 31, "Inputed charactor length is more than 31 byte."},
      {4, std::string(31, 'x'), 31, nullptr},
      {0, japanese, 61, "Inputed charactor length is more than 63 byte."},
  };
  for (const Case& c : cases) {
    const CutText cut = CutHeaderText(c.field, c.in);
    EXPECT_EQ(cut.text, c.in.substr(0, c.kept)) << c.field << " " << c.in.size();
    EXPECT_EQ(cut.message.value_or(""), c.message ? c.message : "");
  }
  EXPECT_EQ(CutComment(std::string(130, 'c')).size(), 127u);
}

TEST(EntryEditorRules, BalanceByLayoutAndMode) {
  {  // two-coat, percent mode
    EntryEditBuffer e;
    e.coat_code = 0, e.base_total = 200;
    e.grouped_percent[0] = 10;
    BalanceFormula(e);
    EXPECT_DOUBLE_EQ(e.grouped_quantity[0], 20);
    EXPECT_DOUBLE_EQ(e.base_remainder, 180);
  }
  {  // three-coat, quantity mode: the top total comes from its remainder and quantities
    EntryEditBuffer e;
    e.coat_code = 2, e.amount_mode = 1, e.base_total = 100, e.top_total = 40, e.top_remainder = 50;
    SetRowAmount(e, 5, 10);  // absorption 5, top layer
    SetRowAmount(e, 7, 20);  // metallic 1, top layer
    BalanceFormula(e);
    EXPECT_DOUBLE_EQ(e.top_total, 80);
    EXPECT_DOUBLE_EQ(e.grouped_percent[4], 12.5);
    EXPECT_DOUBLE_EQ(e.grouped_percent[6], 25);
  }
  {  // candy, quantity mode: the base percentages add up to 100
    EntryEditBuffer e;
    e.coat_code = 3, e.amount_mode = 1;
    SetRowAmount(e, 0, 30), SetRowAmount(e, 4, 10), SetRowAmount(e, 7, 10);
    BalanceFormula(e);
    EXPECT_DOUBLE_EQ(e.base_total, 50);
    EXPECT_DOUBLE_EQ(e.grouped_percent[0] + e.grouped_percent[6] + e.grouped_percent[9], 100);
  }
  {  // a layer total of 0 in quantity mode keeps the percentages
    EntryEditBuffer e;
    e.coat_code = 0, e.amount_mode = 1, e.base_total = 0;
    e.grouped_percent[0] = 40;
    BalanceFormula(e);
    EXPECT_DOUBLE_EQ(e.grouped_percent[0], 40);
  }
}

TEST(EntryEditorRules, APickChangesTheColorantOnlyAfterOk) {
  EntryEditBuffer e;
  e.coat_code = 104;
  e.slot_ids[3] = 5, e.slot_class[3] = 0;
  // The chooser said Metallic, the picker was cancelled: absorption 5 stays absorption 5.
  EXPECT_FALSE(ApplyRowPick(e, 3, 101, ui::IDCANCEL, 9));
  EXPECT_EQ(e.slot_ids[3], 5);
  EXPECT_EQ(e.slot_class[3], 0);
  EXPECT_FALSE(ApplyRowPick(e, 3, 2, ui::IDOK, 9));  // no class chosen
  EXPECT_TRUE(ApplyRowPick(e, 3, 101, ui::IDOK, 9));
  EXPECT_EQ(e.slot_ids[3], 9);
  EXPECT_EQ(e.slot_class[3], 1);

  e.coat_code = 1;  // solid: rows 6-11 and 14 pick nothing
  for (int row : {6, 11, 14}) EXPECT_EQ(RowPickKind(e, row), -1) << row;
  EXPECT_EQ(RowPickKind(e, 13), 3);
  EXPECT_TRUE(ApplyRowPick(e, 13, std::nullopt, ui::IDOK, 4));
  EXPECT_EQ(e.grouped_ids[13], 4);  // flop control 2
}

TEST(EntryEditorRules, ExtraMaterialsGoToTheDialogByLayer) {
  struct Case {
    int coat, layer, code;
    int at;  // where the layer's weights lie in the exchange
    double total;
  };
  // Base total 200, top total 50.
  const Case cases[] = {{0, 0, 0, 0, 200}, {0, 1, -1, 0, 0}, {1, 1, -1, 0, 0},    {2, 0, 1, 3, 200}, {2, 1, 2, 0, 50},
                        {3, 0, 3, 3, 200}, {3, 1, 4, 0, 50}, {104, 0, 5, 3, 200}, {205, 1, 6, 0, 50}};
  for (const Case& c : cases) {
    EntryEditBuffer e;
    e.coat_code = static_cast<std::int16_t>(c.coat), e.amount_mode = 1, e.base_total = 200, e.top_total = 50;
    e.aux_ids.fill(-1);
    e.aux_ids[1] = 7, e.aux_amounts[1] = 10;  // a base material at 10 %
    e.aux_ids[6] = 8, e.aux_amounts[6] = 4;   // a top one at 4 %
    core::ReinputExchangeRecord x{};
    core::ReinputAuxArgsRecord args{};
    ASSERT_EQ(FillAuxExchange(e, c.layer, x, args), c.code >= 0) << c.coat << "/" << c.layer;
    if (c.code < 0) continue;
    EXPECT_EQ(args.layerCode, c.code) << c.coat;
    EXPECT_EQ(args.inputMode, 1);
    EXPECT_EQ(x.additive_ids[6], 8);
    EXPECT_FLOAT_EQ(x.additive_amounts[1], 10.0f);
    EXPECT_DOUBLE_EQ(x.totals[c.at + 2], c.total);
    // The single layer carries both materials; in two layers each its own.
    const double other = c.code == 0 ? 28 : c.layer == 0 ? 20 : 2;
    EXPECT_DOUBLE_EQ(x.totals[c.at + 1], other) << c.coat;
    EXPECT_DOUBLE_EQ(x.colour_totals[c.at == 3 ? 1 : 0], c.total - other) << c.coat;

    e.base_remainder = 11, e.top_remainder = 22;
    x.additive_ids[6] = 9, x.additive_amounts[6] = 6;
    TakeAuxExchange(e, x);
    EXPECT_EQ(e.aux_ids[6], 9);
    EXPECT_DOUBLE_EQ(e.aux_amounts[6], 6);
    EXPECT_DOUBLE_EQ(e.base_remainder, 11);
    EXPECT_DOUBLE_EQ(e.top_remainder, 22);
  }
}

TEST(EntryEditorRules, DeleteClearsOneRowOnly) {
  EntryEditBuffer e;
  e.coat_code = 3;
  e.grouped_ids.fill(1), e.grouped_percent.fill(5);
  DeleteFormulaRow(e, 8);  // candy row 8: pearl 2
  for (int g = 0; g < kEditRows; ++g)
    EXPECT_EQ(e.grouped_ids[static_cast<std::size_t>(g)], g == kGroupedFirst[2] + 1 ? -1 : 1) << g;
}

TEST(EntryEditorRules, GeometryWindowAndImageAngleBars) {
  EXPECT_EQ(StepGeometryWindow(0, ui::SB_RIGHT, 0, 10), 5);
  EXPECT_EQ(StepGeometryWindow(4, ui::SB_PAGERIGHT, 0, 10), 5);
  EXPECT_EQ(StepGeometryWindow(0, ui::SB_RIGHT, 0, 4), 0);
  EXPECT_EQ(ImageAngleScroll(ui::SB_PAGERIGHT, 0, 0, ImageAngleBarLast(6)), 1);
  EXPECT_EQ(ImageAngleScroll(ui::SB_LINERIGHT, 0, 2, ImageAngleBarLast(6)), 2);
  EXPECT_EQ(ImageAngleBarLast(2), 0);
  EXPECT_EQ(HistoryLabel(0), "First");
  EXPECT_EQ(HistoryLabel(2), "Correction 2");
}

using EntryEditorTest = testing::StoredEntriesTest;

TEST_F(EntryEditorTest, ListDataEditSavesFlagsAndCutTextEndToEnd) {
  CDBDisp list;
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(edit_id::kHeaderEdits[1]), "P-100");  // B is the record's first text
    EXPECT_EQ(d.Text(edit_id::kHistory), "First");
    d.Click(edit_id::kFinalyPass);  // Self Learning is already set by the stored status 1
    d.Type(edit_id::kHeaderEdits[1], std::string(64, 'Q'));
    d.Leave(edit_id::kHeaderEdits[1]);
    EXPECT_EQ(d.Text(edit_id::kHeaderEdits[1]), std::string(63, 'Q'));
    EXPECT_TRUE(d.Screenshot("entry_editor.png"));
    d.Click(ui::IDOK);
  });
  testkit::RunModal(list, [&](testkit::Driver& d) {
    d.Click(list_id::kDataEdit);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Inputed charactor length is more than 63 byte."});
  const auto r = Stored(0);
  EXPECT_EQ(r.step.status, 3);
  EXPECT_EQ(std::string(r.header.headerText1), std::string(63, 'Q'));
  ::database::DBIndexRecord index;
  ::database::UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  EXPECT_EQ(std::string(index.shortText[0]), std::string(10, 'Q'));
  EXPECT_EQ(std::string(Stored(1).header.headerText1), "P-101");
}

// The thickness, amount and total edits follow the rule of typed numbers: a decimal comma
// reads as a point; a text that is no number is refused with the message and the edit shows its
// value again.
TEST_F(EntryEditorTest, TypedNumbersTakeADecimalCommaAndRefuseTextThatIsNoNumber) {
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(edit_id::kLowerThickness, "18,26");
    d.Leave(edit_id::kLowerThickness);
    EXPECT_EQ(d.Text(edit_id::kLowerThickness), "18.3");
    // So are a negative amount or total and a number past the float the record keeps.
    const std::pair<int, const char*> refused[] = {
        {edit_id::kLowerThickness, "1 0"},    {edit_id::kRowEdits[0], "1 0"}, {edit_id::kBaseTotal, "1 0"},
        {edit_id::kLowerThickness, "3.4e39"}, {edit_id::kRowEdits[0], "-2"},  {edit_id::kBaseTotal, "-2"},
        {edit_id::kBaseTotal, "1e308"},
    };
    for (const auto& [edit, typed] : refused) {
      SCOPED_TRACE(typed);
      const std::string before = d.Text(edit);
      d.Type(edit, typed);
      d.Leave(edit);
      EXPECT_EQ(d.Text(edit), before);
    }
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 1, 0));
  const char* const kNoNumber = "Enter a number.";
  const char* const kNegative = "Enter a number of at least 0.";
  EXPECT_EQ(prompter_->Texts(),
            (std::vector<std::string>{kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNegative, kNegative, kNoNumber}));
  EXPECT_FLOAT_EQ(Stored(1).comment.filmThickness[0], 18.3f);
}

TEST_F(EntryEditorTest, DataDeleteSavesNineWhateverTheOtherFlags) {
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kFinalyPass);
    d.Click(edit_id::kDataDelete);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 1, 0));
  EXPECT_EQ(Stored(1).step.status, 9);
}

TEST_F(EntryEditorTest, ReturnNoAuthorityOrAFailedReadWriteNothing) {
  const auto before = Bytes(SetFile("DBH.dat"));
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(edit_id::kHeaderEdits[0], "changed");
    d.Leave(edit_id::kHeaderEdits[0]);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
  core::SettingsBlock.AuthorityFlags[1] = 1;
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(edit_id::kHeaderEdits[0], "changed");
    d.Click(ui::IDOK);
  });
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"This Tessaline setting not permissibly Database Authority."});
  // An entry that cannot be read opens no editor (a modal without a script fails the test).
  EXPECT_FALSE(EditDatabaseHit(0, 50, 0));
  EXPECT_EQ(Bytes(SetFile("DBH.dat")), before);
}

TEST_F(EntryEditorTest, AnotherReadWhileEditingDoesNotReachTheWrite) {
  testkit::OnNextModal([](testkit::Driver& d) {
    // What a detail pop-up repainting under the editor does to the shared buffers.
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, 1, 0), 0);
    d.Click(edit_id::kFinalyPass);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 0, 0));
  const auto edited = Stored(0);
  EXPECT_EQ(edited.step.status, 3);
  EXPECT_EQ(std::string(edited.header.headerText3), "N0");
  EXPECT_EQ(std::string(edited.comment.comment), "entry 0");
  ::database::DBHeader3Record items;
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  EXPECT_EQ(std::string(items.item16[0]), "H3-0");
  const auto other = Stored(1);
  EXPECT_EQ(other.step.status, 1);
  EXPECT_EQ(std::string(other.header.headerText1), "P-101");
}

TEST_F(EntryEditorTest, TheGeometryBarPagesFiveGeometriesAndTheImageBarOneAngle) {
  core::MeasureConditions.GeometryCount = 7;
  core::MeasureConditions.MeasureType = 6;
  testkit::OnNextModal([](testkit::Driver& d) {
    ui::ScrollInfo geometry, angle;
    ASSERT_TRUE(d.Get<ui::ScrollBar>(edit_id::kGeometryBar).GetScrollInfo(&geometry));
    ASSERT_TRUE(d.Get<ui::ScrollBar>(edit_id::kImageAngleBar).GetScrollInfo(&angle));
    EXPECT_EQ(geometry.nMax, 6);
    EXPECT_EQ(geometry.nPage, 5u);
    EXPECT_EQ(angle.nMax, 2);
    EXPECT_EQ(angle.nPage, 1u);
    EXPECT_EQ(d.Text(edit_id::kGeometryBar), "ANGL");
    EXPECT_EQ(d.Text(edit_id::kImageAngleBar), "IMG");
    for (int frame : edit_id::kHiddenFrames) EXPECT_FALSE(d.Visible(frame)) << frame;
    d.Scroll(edit_id::kGeometryBar, ui::SB_RIGHT);
    EXPECT_EQ(d.Get<ui::ScrollBar>(edit_id::kGeometryBar).GetScrollPos(), 2);  // geometries 3-7 shown
    d.Scroll(edit_id::kImageAngleBar, ui::SB_THUMBPOSITION, 2);
    EXPECT_EQ(d.Get<ui::ScrollBar>(edit_id::kImageAngleBar).GetScrollPos(), 2);  // the last angle is reachable
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
}

// The aux dialog's amount edits of rows 1 and 7.
constexpr int kAuxRow1 = 1163, kAuxRow7 = 1170;

TEST_F(EntryEditorTest, ExtraMaterialsAreEditedPerLayerAndStored) {
  // A work correcting by appending must not turn the stored formula's amounts into additions.
  auto& correction = core::WorkTable[core::CurrentWork].CorrectionType;
  correction = 1;
  struct Reset {
    decltype(correction)& c;
    ~Reset() { c = 0; }
  } reset{correction};
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kAuxTop);  // a two-coat entry has no top layer: no dialog
    testkit::OnNextModal([](testkit::Driver& aux) {
      EXPECT_TRUE(aux.Enabled(kAuxRow1));
      aux.Type(kAuxRow7, "2.5");
      aux.Leave(kAuxRow7);
      aux.Click(ui::IDOK);
    });
    d.Click(edit_id::kAuxBase);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 0, 0));
  EXPECT_FLOAT_EQ(Stored(0).comment.auxMaterialAmounts[6], 2.5f);

  testkit::OnNextModal([](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& aux) {
      EXPECT_FALSE(aux.Enabled(kAuxRow1));  // the slot form's top layer edits materials 6-10
      aux.Type(kAuxRow7, "4");
      aux.Leave(kAuxRow7);
      aux.Click(ui::IDOK);
    });
    d.Click(edit_id::kAuxTop);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 2, 0));
  const auto slot = Stored(2);
  EXPECT_FLOAT_EQ(slot.comment.auxMaterialAmounts[6], 4.0f);
  EXPECT_FLOAT_EQ(slot.comment.auxMaterialAmounts[0], 0.0f);
}

TEST_F(EntryEditorTest, SlotStepIsStoredFromItsSlotFormWithItsFormula) {
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(edit_id::kSort));
    d.Click(edit_id::kSelfLearning);  // off: status 0
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 2, 0));
  const auto r = Stored(2);
  EXPECT_EQ(r.step.status, 0);
  EXPECT_EQ(r.step.coatCode, 104);
  EXPECT_EQ(r.slots.slotIds[0], 1);
  EXPECT_EQ(r.slots.slotClass[1], 1);
  EXPECT_FLOAT_EQ(r.slots.slotAmounts[0], 30.0f);
  EXPECT_EQ(r.slots.slotLayer[1], 1);
}

TEST_F(EntryEditorTest, PaintFillsTheImagePanelBlackAndTheLampsByState) {
  namespace gfx = platform::gfx;
  testkit::OnNextModal([](testkit::Driver& d) {
    const gfx::Color grey = gfx::RGB(100, 100, 100);
    EXPECT_EQ(d.Pixel(edit_id::kImagePanel, 20, 20), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(edit_id::kPercentLamp, 2, 2), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(edit_id::kQuantityLamp, 2, 2), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(edit_id::kSelfLearningLamp, 2, 2), gfx::RGB(0, 200, 200));  // stored status 1
    EXPECT_EQ(d.Pixel(edit_id::kFinalyPassLamp, 2, 2), grey);
    EXPECT_EQ(d.Pixel(edit_id::kDataDeleteLamp, 2, 2), grey);
    d.Click(edit_id::kDataDelete);
    d.Click(edit_id::kFinalyPass);
    EXPECT_EQ(d.Pixel(edit_id::kDataDeleteLamp, 2, 2), gfx::RGB(255, 0, 0));
    EXPECT_EQ(d.Pixel(edit_id::kFinalyPassLamp, 2, 2), gfx::RGB(0, 255, 0));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
}

// Choosing a coat type of the other formula form keeps the step's own measurements: the slot
// buffer of a grouped step still holds whatever slot step was read last, and a trial copied
// in before the change must be the one stored.
TEST_F(EntryEditorTest, ACoatTypeOfTheOtherFormKeepsTheStepsOwnMeasurements) {
  struct Case {
    int entry;
    int coat_index;  // in the coat list
    bool copy_target_to_trial;
    int coat_code;
  };
  for (const Case c : {Case{0, 4, false, 104}, Case{2, 1, true, 1}}) {
    SCOPED_TRACE(c.entry);
    const auto before = Stored(c.entry);
    Stored(c.entry == 0 ? 2 : 0);  // leaves the other entry's step in the buffers
    testkit::OnNextModal([&](testkit::Driver& d) {
      if (c.copy_target_to_trial) d.Click(edit_id::kCopyFromTarget);
      d.Choose(edit_id::kCoatList, c.coat_index);
      d.Click(ui::IDOK);
    });
    EXPECT_TRUE(EditDatabaseHit(0, c.entry, 0));
    const auto r = Stored(c.entry);
    EXPECT_EQ(r.step.coatCode, c.coat_code);
    const auto& trial = c.copy_target_to_trial ? before.header.targetSpectra : before.step.trialSpectra;
    EXPECT_EQ(std::memcmp(r.step.trialSpectra, trial, sizeof r.step.trialSpectra), 0);
  }
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

TEST(EntryEditorViews, SpectralScaleSteps) {
  const std::pair<double, double> cases[] = {{50, 50}, {50.5, 80}, {0, 300}, {-2, 300}, {301, 300}, {5, 10}};
  for (const auto& [m, scale] : cases) EXPECT_EQ(EntrySpectralScale(m), scale) << m;
}

TEST(EntryEditorViews, FormulationRowsWeighEachLayerForItsBatch) {
  namespace gfx = platform::gfx;
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  std::strcpy(core::ColorantName[0][0], "RED");
  std::strcpy(core::ColorantName[1][1], "SILVER");
  struct Painted {
    std::vector<std::string> rows, base, top;
    FormulationLabels labels{};
  };
  const auto paint = [](const EntryEditBuffer& e) {
    auto rows = gfx::Canvas::Recording({400, 234}), base = gfx::Canvas::Recording({530, 22}),
         top = gfx::Canvas::Recording({530, 22});
    Painted p;
    p.labels = PaintEntryFormulation(*rows, {400, 234}, *base, {530, 22}, *top, {530, 22}, e);
    p.rows = rows->Calls(), p.base = base->Calls(), p.top = top->Calls();
    return p;
  };
  const auto has = [](const std::vector<std::string>& calls, const std::string& s) {
    for (const auto& c : calls)
      if (c.find(s) != std::string::npos) return true;
    return false;
  };
  const std::string padded_red = std::string(27, ' ') + "RED";

  EntryEditBuffer three;
  three.coat_code = 2, three.base_total = 200, three.top_total = 50, three.amount_mode = 1;
  three.grouped_ids.fill(-1);
  three.grouped_ids[0] = 0, three.grouped_percent[0] = 10;                                // row 0, base
  three.grouped_ids[kGroupedFirst[1]] = 1, three.grouped_percent[kGroupedFirst[1]] = 20;  // row 7, top
  Painted p = paint(three);
  EXPECT_TRUE(has(p.rows, ": " + padded_red + "   10.000%    20.000")) << "base weighed for 200";
  EXPECT_TRUE(has(p.rows, std::string(24, ' ') + "SILVER   20.000%    10.000")) << "top weighed for 50";
  EXPECT_TRUE(has(p.rows, ": ------------------------------    0.000%     0.000"));
  // Quantity mode ends each totals line with the quantity sum.
  EXPECT_TRUE(has(p.base, "Other 180.000               Total  10.000%    20.000            20.000"));
  EXPECT_TRUE(has(p.top, "Other  40.000               Total  20.000%    10.000            10.000"));
  EXPECT_STREQ(p.labels.top, "Top");

  EntryEditBuffer two = three;
  two.coat_code = 0, two.amount_mode = 0;  // one layer: everything weighed for the base batch
  p = paint(two);
  EXPECT_TRUE(has(p.rows, "SILVER   20.000%    40.000"));
  EXPECT_TRUE(has(p.base, "Other 140.000               Total  30.000%    60.000            30.000"));
  EXPECT_FALSE(has(p.top, "TextOut"));
  EXPECT_STREQ(p.labels.top, "");

  // A formula that fills its batch, with the round-off of amounts stored as floats, leaves
  // nothing over.
  EntryEditBuffer full = two;
  full.grouped_ids[1] = 1, full.grouped_ids[2] = 0, full.grouped_ids[3] = 1;
  const float stored[] = {0.3f, 7.6f, 11.6f, 80.5f};
  for (int r = 0; r < 4; ++r) full.grouped_percent[static_cast<std::size_t>(r)] = stored[r];
  full.grouped_percent[kGroupedFirst[1]] = 0.0, full.grouped_ids[kGroupedFirst[1]] = -1;
  full.base_total = 1000;
  p = paint(full);
  EXPECT_TRUE(has(p.base, "Other   0.000               Total 100.000%  1000.000")) << p.base.back();

  // Slots: a layer line across the whole panel goes above a used slot whose stored layer
  // differs from the slot above it, empty or not.
  EntryEditBuffer slots;
  slots.coat_code = 104, slots.base_total = 100, slots.top_total = 100;
  slots.slot_ids.fill(-1);
  slots.slot_ids[0] = 0, slots.slot_layer[0] = 0;
  slots.slot_ids[2] = 0, slots.slot_layer[2] = 1;
  const int line_y = static_cast<int>(2.4 * (234 / 15.7f)) - 4;
  const std::string line = "MoveTo(0," + std::to_string(line_y) + ")";
  slots.slot_layer[1] = 0;
  EXPECT_TRUE(has(paint(slots).rows, line));
  EXPECT_TRUE(has(paint(slots).rows, "LineTo(400," + std::to_string(line_y) + ")"));
  slots.slot_layer[1] = 1;
  EXPECT_FALSE(has(paint(slots).rows, line));
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
}

}  // namespace
}  // namespace gui::database
