// The eight-language main window: its click table, the dispatch by edition and instrument, a
// run through the one calculation worker, the weighing of a layer, the judgement and the
// formula panel's texts, and screenshots in two languages.

#include "app/editions/eight_language/rd_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/eight_language/rd_navigation.h"
#include "app/editions/eight_language/rd_policy.h"
#include "app/mainwindow/tests/scripted_worker.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/correction_switches.h"
#include "core/data/edition.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/formula_exchange.h"
#include "database/store/trial_fields.h"
#include "engine/optics/grouped_formula.h"
#include "engine/recipe/formula_cost.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/eight_language_dialog.h"
#include "gui/colourtools/illuminant_dialog.h"
#include "gui/common/tests/click_table.h"
#include "gui/pickers/master_pickers.h"
#include "gui/primarydata/accuracy_dialog.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
namespace ui = platform::ui;

TEST(RdClickAreasTest, BordersHitOverlapsGoToTheFirstAndWeighingFollowsTheLayers) {
  struct Case {
    int x, y;
    rd::LayerBlocks blocks;
    int command;
  };
  const rd::LayerBlocks one = rd::kOneBlock, two = rd::kTwoBlocks;
  const Case cases[] = {
      {20, 121, one, id::kWorkNumber},
      {136, 145, one, id::kWorkNumber},  // corners
      {19, 121, one, 0},
      {137, 145, one, 0},
      {351, 133, one, id::kPrevWork},
      {351, 134, one, 0},
      {374, 137, one, id::kNextWork},
      {1223, 70, one, id::kExit},
      {975, 670, one, id::kSolidCcm},  // solid CCM and CSV In both hold x 975: the first
      {976, 670, one, 0},
      {1109, 653, one, 0},  // the CSV areas: not in edition 5
      {662, 441, one, 0},
      {921, 470, one, id::kWeighFirst},
      {968, 510, one, id::kWeighFirst},
      {921, 469, one, 0},
      {921, 511, one, 0},
      {921, 230, two, id::kWeighFirst},
      {921, 470, two, id::kWeighSecond},
      {921, 0, one, id::kWeighSecond},  // no second block: row 0 only
      {921, 1, one, 0},
      {350, 662, one, id::kCorrection},
      {484, 697, one, id::kCorrection},
      {405, 623, one, id::kSetMode},
      {700, 300, one, 0},
  };
  const int edition = core::EditionCode, model = core::CurrentInstrumentModel;
  core::EditionCode = 5;
  core::CurrentInstrumentModel = 0;
  for (const Case& c : cases)
    EXPECT_EQ(gui::HitArea(rd::ClickAreasOf(c.blocks), {c.x, c.y}), c.command) << c.x << "," << c.y;
  core::EditionCode = edition;
  core::CurrentInstrumentModel = model;
}

// The solid CCM area acts in edition 5 only (in 13 it still takes the click), the CSV areas in
// 13 only, the difference view with a BYK Micro Tri Effect.
TEST(RdClickAreasTest, WhatActsByEditionAndInstrument) {
  struct Case {
    platform::ui::Point at;
    int edition, model, command;
  };
  const Case cases[] = {
      {{900, 680}, 5, 0, id::kSolidCcm},
      {{900, 680}, 13, 0, 0},
      {{975, 670}, 13, 0, 0},
      {{1000, 670}, 5, 0, 0},
      {{1000, 670}, 13, 0, id::kImportCsv},
      {{1150, 670}, 13, 0, id::kExportCsv},
      {{700, 500}, 5, 0, 0},
      {{700, 500}, 5, 41, id::kDifferenceView},
      {{700, 500}, 13, 42, id::kDifferenceView},
      {{400, 680}, 13, 0, id::kCorrection},
  };
  const int edition = core::EditionCode, model = core::CurrentInstrumentModel;
  for (const Case& c : cases) {
    core::EditionCode = c.edition;
    core::CurrentInstrumentModel = c.model;
    EXPECT_EQ(gui::HitArea(rd::kOneBlockAreas, c.at), c.command) << c.at.x << "," << c.at.y << " " << c.edition;
  }
  core::EditionCode = edition;
  core::CurrentInstrumentModel = model;
}

// The progress panel of a running worker: its formula lines at x 160 read "%-10s %6.2f", an
// empty slot ten hyphens and 0.00, in the grouped and the slot form; in the slot form each
// slot keeps its own row, whatever its layer.
TEST(RdProgressPanelTest, FormulaLinesWithTwoDecimals) {
  auto& b = core::CalcProgressBlock;
  core::ClearCalcProgress();
  for (auto& v : b.absorptionIds) v.store(-1);
  for (auto& v : b.metallicIds) v.store(-1);
  for (auto& v : b.pearlIds) v.store(-1);
  for (auto& v : b.flopIds) v.store(-1);
  for (auto& v : b.slotIds) v.store(-1);
  b.absorptionIds[0].store(3), b.absorptionAmounts[0].store(12.345);
  b.slotIds[0].store(3), b.slotClasses[0].store(0), b.slotAmounts[0].store(7.5);
  b.slotIds[2].store(3), b.slotLayers[2].store(1), b.slotAmounts[2].store(2.25);
  char saved[64];
  std::memcpy(saved, core::ColorantName[0][3], sizeof saved);
  platform::text::CopyToField("RED", core::ColorantName[0][3]);
  struct Case {
    bool slot_form;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {false, 3, "RED         12.35"}, {false, 9, "----------   0.00"}, {true, 3, "RED          7.50"},
      {true, 4, "----------   0.00"},  {true, 5, "RED          2.25"},
  };
  for (const Case& c : cases) {
    auto dc = platform::gfx::Canvas::Recording({400, 400});
    gui::panels::PaintProgressPanel(*dc, {0, 0, 400, 400},
                                    platform::gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, 0, "MS Gothic"),
                                    RdProgressTable(c.slot_form), b, {"T"});
    const std::string call = "TextOut(160," + std::to_string(c.row * 12) + ",\"" + c.text + "\")";
    const std::vector<std::string> calls = dc->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  }
  std::memcpy(core::ColorantName[0][3], saved, sizeof saved);
  core::ClearCalcProgress();
}

// The caption: edition 5 by language alone (a language without its own word gets none), the
// plant's with the work's correction type and batch words, either of which may be empty.
TEST(RdCaptionTest, ByEditionLanguageAndTheWorksWords) {
  struct Case {
    int edition, language, correction_type, job_mode;
    const char* caption;
  };
  const Case cases[] = {
      {5, 1, 1, 1, "RDM Velmora Ver 1.7.0.11"},
      {5, 7, 0, 0, "RDM Velmora Ver 1.7.0.11 RUSSINAN MODE"},
      {5, 10, 0, 0, "RDM Velmora Ver 1.7.0.11 ALABIC MODE"},
      {13, 5, 1, 1, "RDM Velmora PRODUCT Ver 1.7.0.11 APPEND for Batch Produce"},
      {13, 0, 2, 0, "RDM Velmora PRODUCT Ver 1.7.0.11 ENGLISH MODE  for Labo."},
      {13, 6, 0, 3, "RDM Velmora PRODUCT Ver 1.7.0.11 KOREAN MODE REMAKE "},
  };
  core::WorkRecord w{};
  for (const Case& c : cases) {
    w.CorrectionType = c.correction_type;
    w.JobMode = c.job_mode;
    const auto caption = rd::RdPolicyFor(c.edition).caption;
    ASSERT_NE(caption, nullptr) << c.edition;
    EXPECT_EQ(caption(w, c.language), c.caption) << c.edition << " " << c.language;
  }
  EXPECT_EQ(rd::RdPolicyFor(0).caption, nullptr) << "no caption is composed for another edition";
}

TEST(RdJudgementTest, ThresholdsAndBitmapNames) {
  struct Case {
    bool measured, solid;
    double worst;
    int judgement;
  };
  const Case cases[] = {{false, false, 0.1, 0}, {true, false, 0.99, 1}, {true, false, 1.0, 2}, {true, false, 1.5, 3},
                        {true, true, 0.49, 1},  {true, true, 0.5, 2},   {true, true, 1.0, 3}};
  for (const Case& c : cases) EXPECT_EQ(RdJudgement(c.measured, c.solid, c.worst), c.judgement) << c.worst;
  EXPECT_EQ(RdJudgementBitmap(1, 0), "C:\\Corvane\\TL_RDM\\GOOD_ENG.BMP");
  EXPECT_EQ(RdJudgementBitmap(0, 5), "C:\\Corvane\\TL_RDM\\SIMULATION RESULT_JPN.BMP");
  EXPECT_EQ(RdJudgementBitmap(3, 2), "C:\\Corvane\\TL_RDM\\BAD_ENG.BMP");
  EXPECT_EQ(RdCoatKind(5, 4, 0), 1);
  EXPECT_EQ(RdCoatKind(5, 0, 1), 3);
  EXPECT_EQ(RdCoatKind(13, 3, 0), 1);
  EXPECT_EQ(RdCoatKind(13, 4, 0), 0);
}

TEST(RdFormulaPanelTest, CostCurrencyTotalsAndKinds) {
  namespace g = gui::panels;
  EXPECT_EQ(g::RdCostText(12.5, 9), "    12.50 CNY/Kg");
  EXPECT_EQ(g::RdCostText(12.5, 3), "    12.50 USD/Kg");
  g::RdFormulaInput in;
  for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
  in.formula.Ids[0] = 0, in.formula.Amounts[0] = 40.0;
  in.additive_ids.fill(-1);
  in.edition = 13;
  in.step = 0;
  in.basis = 250.0;
  in.quantity_before = 0.0;
  auto text_at = [](const g::RdFormulaModel& m, int panel, int y) {
    for (const g::RdPanelText& t : m.texts)
      if (t.panel == panel && t.y == y) return t.text;
    return std::string("<none>");
  };
  g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
  ASSERT_TRUE(m.drawn);
  EXPECT_EQ(text_at(m, 0, 8).substr(0, 1), "F");
  EXPECT_EQ(text_at(m, 1, 25), "additional weight  250.00");  // the first batch adds its whole weight
  EXPECT_EQ(text_at(m, 1, 63), "     gross weight  250.00");
  EXPECT_EQ(text_at(m, 0, 17 * 20 + 5), "A:---------------      0.00");
  EXPECT_EQ(m.icon_tops, (std::array<int, 2>{370, 0}));

  in.edition = 5, in.kind = g::kRdThreeCoat;
  m = g::BuildRdFormulaPanel(in);
  EXPECT_EQ(m.icon_tops, (std::array<int, 2>{130, 370}));
  EXPECT_EQ(text_at(m, 0, 122), "           Binder   150.00(g)");  // row 7 at 17.5: 60 % of 250 g is binder
  // A remake step's totals: the added grams, the step's other materials and the step's batch.
  in.kind = g::kRdAppend, in.step = 1, in.work_quantity = 200.0;
  in.additions[0] = 3.5, in.aux_quantity = 12.0;
  m = g::BuildRdFormulaPanel(in);
  EXPECT_EQ(text_at(m, 1, 11), "  12.00(g)");
  EXPECT_EQ(text_at(m, 1, 30), "   3.50(g)");
  EXPECT_EQ(text_at(m, 1, 49), " 250.00(g)") << "the step's batch, not the work's";
  in.step = -1;
  EXPECT_EQ(text_at(g::BuildRdFormulaPanel(in), 1, 49), " 250.00(g)");
  // The R row's strip shows the source output's own prediction.
  const core::AngleSpectra source{};
  in.r_spectra = &source;
  m = g::BuildRdFormulaPanel(in);
  ASSERT_FALSE(m.strips.empty());
  EXPECT_EQ(m.strips.back().spectra, &source);
  EXPECT_EQ(static_cast<int>(m.strips.back().row * m.strips.back().pitch), 323);
  in.kind = 4;
  EXPECT_FALSE(g::BuildRdFormulaPanel(in).drawn) << "an unknown kind draws nothing";
  in.edition = 17, in.kind = 0;
  EXPECT_FALSE(g::BuildRdFormulaPanel(in).drawn);
}

TEST(RdSearchTest, ConditionsFilterAndTextureKindBeforeTheSearchWorker) {
  core::WorkRecord w{};
  w.TextureValues[core::kTextureSg15] = 3.0f;
  w.CoatType = 0;
  EXPECT_EQ(rd::SearchTextureKind(w, 41), 3);
  EXPECT_EQ(rd::SearchTextureKind(w, 20), 0) << "texture only from a BYK Micro Tri Effect";
  w.CoatType = 3;
  EXPECT_EQ(rd::SearchTextureKind(w, 42), 0) << "a solid searches by colour alone";

  w.CoatType = 0;
  rd::SetSearchConditions(w, 3);
  EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
            (std::vector<int>{90, 0, 100, 0, 90}));
  EXPECT_EQ(std::vector<int>(w.AngleWeights, w.AngleWeights + 5), (std::vector<int>{90, 0, 100, 0, 90}));
  EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10),
            (std::vector<int>{50, 100, 100, 100, 100, 100, 100, 100, 0, 100}));
  EXPECT_EQ(std::vector<int>(w.TextureWeights, w.TextureWeights + 10),
            (std::vector<int>{0, 10, 10, 0, 10, 10, 0, 0, 0, 0}));
  EXPECT_EQ(w.PriorityOn, 1);
  rd::SetSearchConditions(w, 1);  // image bands only: the weights stay
  EXPECT_EQ(w.PriorityIntensities[0], 50);
  rd::SetSearchConditions(w, 0);
  EXPECT_EQ(w.PriorityIntensities[0], 100);
  EXPECT_EQ(w.PriorityIntensities[9], 0);
  EXPECT_EQ(w.TextureWeights[1], 0);

  using F = database::DBCoatTypeFilter;
  auto flags = [](const F& f) {
    return std::vector<int>{f.metallic_only,   f.metallic_and_pearl, f.pearl_only,  f.solid_only,
                            f.three_coat_only, f.candy_only,         f.high_complex};
  };
  const F solid = rd::SearchFilter(3, {});
  struct Case {
    int coat;
    std::vector<int> flags;
  };
  const Case cases[] = {{0, {1, 1, 1, 0, 0, 0, 0}},  {2, {1, 1, 1, 0, 0, 0, 0}}, {3, {0, 0, 0, 1, 0, 0, 0}},
                        {5, {0, 0, 0, 0, 1, 0, 0}},  {7, {0, 0, 0, 0, 0, 1, 0}}, {108, {0, 0, 0, 0, 0, 1, 1}},
                        {109, {0, 0, 0, 1, 0, 0, 0}}};  // 109 keeps the last search's flags
  for (const Case& c : cases) EXPECT_EQ(flags(rd::SearchFilter(c.coat, solid)), c.flags) << c.coat;
}

TEST(RdSearchTest, SolidColorantSetsByPaintLine) {
  core::WorkRecord w{};
  std::fill(&w.SelectionStates[0][0], &w.SelectionStates[0][0] + 8 * 100, 1);
  rd::SetSolidColorantSet(w, 2);
  EXPECT_EQ(w.SelectionStates[0][11], 2);
  EXPECT_EQ(w.SelectionStates[0][12], 1);
  EXPECT_EQ(w.SelectionStates[0][13], 0);
  EXPECT_EQ(w.SelectionStates[3][0], 1);
  EXPECT_EQ(w.SelectionStates[1][0], 0) << "metallic colorants stay unselected";
  EXPECT_EQ(w.ColorantCounts[0], 3);
  rd::SetSolidColorantSet(w, 0);
  EXPECT_EQ(w.SelectionStates[0][36], 2);
  EXPECT_EQ(w.SelectionStates[0][11], 0);
  EXPECT_EQ(w.SelectionStates[3][3], 1);
  rd::SetSolidColorantSet(w, 7);
  EXPECT_EQ(std::count(&w.SelectionStates[0][0], &w.SelectionStates[0][0] + 4 * 100, 0), 400);
}

TEST(MakerListsTest, RunsOfAMakerListOnceAndItsCodesFollowIt) {
  const std::vector<MakerKeyPair> table = {{"AUDI", "LY7W"}, {"AUDI", "LY9B"}, {"BMW", "475"},
                                           {"AUDI", "LZ5F"}, {"", ""},         {"FORD", ""}};
  MakerLists lists;
  EXPECT_EQ(ListMakers(table, 1000, lists), (std::vector<std::string>{"AUDI", "BMW", "AUDI", "FORD"}));
  EXPECT_EQ(lists.maker_rows, (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(ListCodes(table, 0, 3000, lists), (std::vector<std::string>{"LY7W", "LY9B"}));
  EXPECT_EQ(FindListedCode(table, lists, "LY9B"), 1);
  EXPECT_EQ(FindListedCode(table, lists, "475"), -1) << "another maker's code";
  EXPECT_EQ(ListCodes(table, -1, 3000, lists), std::vector<std::string>{});
  EXPECT_EQ(FindListedMaker(table, lists, "BMW"), 1);
  EXPECT_EQ(FindListedMaker(table, lists, ""), -1);
  EXPECT_EQ(ListMakers(table, 2, lists).size(), 2u) << "the capacity bounds the list";
}

// The window over the standard window's private data folder, with a scripted worker that
// waits for the test to let it finish.
// An id below -1 (a damaged file) is as empty as -1 in every kind: a dash row or no row, no
// colour strip (its spectra would be read before the table), and nothing summed.
TEST(RdFormulaPanelTest, NegativeIdsAreEmptyRows) {
  namespace g = gui::panels;
  struct Case {
    int edition, kind, panel, y;
    const char* text;
  };
  const Case cases[] = {
      {5, g::kRdTwoCoat, 0, 34, "1:---------------     0.00(g)"},
      {5, g::kRdTwoCoat, 1, 30, "   0.00(g)"},
      {5, g::kRdThreeCoat, 0, 140, "            Color     0.00(g)"},
      {5, g::kRdLayer, 0, 35, "           Binder   250.00(g)"},  // the slot takes no row
      {5, g::kRdAppend, 1, 30, "   0.00(g)"},
      {13, g::kRdTwoCoat, 0, 345, "A:---------------      0.00"},
      {13, g::kRdTwoCoat, 1, 25, "additional weight    0.00"},
  };
  for (const Case& c : cases) {
    g::RdFormulaInput in;
    in.edition = c.edition, in.kind = c.kind;
    for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
    for (int s = 0; s < core::kSlotCount; ++s) in.slots.Ids[s] = -1;
    in.formula.Ids[0] = -2, in.formula.Amounts[0] = 40.0;
    in.slots.Ids[0] = -2, in.slots.Amounts[0] = 40.0;
    in.additive_ids.fill(-1);
    in.additive_ids[0] = -2, in.additive_amounts[0] = 4.0f;
    in.basis = in.work_quantity = 250.0;
    const g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
    ASSERT_TRUE(m.drawn);
    EXPECT_TRUE(m.strips.empty()) << c.edition << "/" << c.kind;
    const auto at = std::find_if(m.texts.begin(), m.texts.end(),
                                 [&](const g::RdPanelText& t) { return t.panel == c.panel && t.y == c.y; });
    ASSERT_NE(at, m.texts.end()) << c.text;
    EXPECT_EQ(at->text, c.text) << c.edition << "/" << c.kind;
  }
}

class RdWindowTest : public window_testing::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    core::EditionCode = 5;
    core::CurrentLanguage = 0;
    const core::DataPathTableRecord& t = core::DataPathTable;
    int category = 0;
    for (const std::string* path : {&t.clcostPath, &t.emcostPath, &t.epcostPath, &t.ffcostPath})
      window_testing::Sized(*path, 4 * static_cast<std::size_t>(core::kCostEntries[category++]), 1);
  }
  void TearDown() override {
    Release();
    core::EditionCode = 0;
    core::CurrentLanguage = 0;
    core::CurrentPaintSystem = 0;
    core::TextureKind = 0;
    core::CurrentCharacterSet = 0;
    MainWindowTest::TearDown();
  }
  COrbanthDlgRD::Hooks RdHooks() {
    COrbanthDlgRD::Hooks h;
    h.startup = [this] { ++startups_; };
    h.maker_pairs = [this] { return makers_; };
    h.engine = worker_.Engine();
    h.weigh = [this] { return weigh_ ? weigh_() : platform::ui::IDCANCEL; };
    h.pause = [this](int ms) { pauses_.push_back(ms); };
    return h;
  }
  void Release() { worker_.Release(); }
  void RunRd(const std::function<void(testkit::Driver&, COrbanthDlgRD&)>& script) {
    COrbanthDlgRD dlg({}, RdHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      if (dlg.IsModalRunning()) d.LeftClickAt({1200, 40});  // region 17, Exit
    });
  }
  static void Empty(core::GroupedFormula& f) {
    for (int s = 0; s < core::kGroupedSlots; ++s) f.Ids[s] = -1, f.Amounts[s] = 0.0;
  }
  // Work 0: a measured two-coat target of 200 g and a measured first batch of 10 % colorant 3
  // with 5 % of metallic 1 (without an effect colorant a two-coat work is corrected as a solid).
  static void MeasuredFirstBatch() {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = 1;
    w.CorrectionAutoMode = 1;  // through the formula, on the worker
    w.CorrectionType = 1;
    engine::BatchSize(w) = 200.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::HistoryRecord& first = core::HistoryTable[0];
    Empty(first.Formula);
    first.Formula.Ids[0] = 3;
    first.Formula.Amounts[0] = 10.0;
    first.Formula.Ids[core::kMetallicSlot0] = 1;
    first.Formula.Amounts[core::kMetallicSlot0] = 5.0;
    engine::FinalWeight(first) = 200.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    StepSourceCandidate(first) = -1;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }

  testing::ScriptedWorker worker_;
  std::function<int()> weigh_;
  std::vector<int> pauses_;  // the window's pauses, in milliseconds
  int startups_ = 0;
  std::vector<MakerKeyPair> makers_;
};

// The formula panel's rows (ten-pixel characters, sixteen high) stay inside the window and
// clear of the totals panel's texts, in both editions' layouts and in the cost line.
TEST_F(RdWindowTest, FormulaRowsStayInsideTheWindowAndClearOfTheTotals) {
  namespace g = gui::panels;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    const auto rect_of = [&](int control) {
      ui::Rect r = dlg.GetDlgItem(control).GetWindowRect();
      dlg.ScreenToClient(&r);
      return r;
    };
    const ui::Rect client = dlg.GetClientRect(),
                   panels[2] = {rect_of(rd_ids::kFormulaPanel), rect_of(rd_ids::kTotalsPanel)};
    const auto box = [&](const g::RdPanelText& t) {
      const ui::Point at = panels[t.panel].TopLeft();
      return ui::Rect{at.x + t.x, at.y + t.y, at.x + t.x + 10 * static_cast<int>(t.text.size()), at.y + t.y + 16};
    };
    for (int edition : {5, 13}) {
      g::RdFormulaInput in;
      in.edition = edition;
      in.additive_ids.fill(-1);
      for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
      in.basis = in.work_quantity = 1000.0;
      in.cost = 12.5;
      const g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
      ASSERT_TRUE(m.drawn);
      for (const g::RdPanelText& t : m.texts) {
        if (t.panel > 1) continue;
        const ui::Rect r = box(t);
        EXPECT_LE(r.right, client.right) << edition << ": " << t.text;
        if (t.panel == 1) continue;
        for (const g::RdPanelText& label : m.texts)
          if (label.panel == 1) {
            EXPECT_TRUE(r.Intersected(box(label)).IsEmpty()) << t.text << " / " << label.text;
          }
      }
    }
  });
}

// The template's hidden edits, labels, key lists and frames are there for the window's data
// and painters, and none of them shows.
TEST_F(RdWindowTest, TheTemplatesHiddenControlsExistAndStayHidden) {
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    for (int id : {1000, 1001, 1003, 1005, 1006, 1053, 1483, 1602, 1603, 1024, 2092, 2093, 2094, 2095, 2096}) {
      const ui::Window control = dlg.GetDlgItem(id);
      ASSERT_TRUE(control) << id;
      EXPECT_FALSE(control.IsWindowVisible()) << id;
    }
  });
}

// Enter presses nothing; Esc is the window's cancel, as Exit.
TEST_F(RdWindowTest, EnterKeepsTheWindowAndEscClosesItAsExit) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.PressKey(ui::VK_RETURN);
    EXPECT_TRUE(dlg.IsModalRunning());
    d.PressKey(ui::VK_ESCAPE);
    EXPECT_FALSE(dlg.IsModalRunning());
  });
}

TEST_F(RdWindowTest, AWorkWithoutABatchQuantityLoadsWithOneHundredGrams) {
  MeasuredFirstBatch();
  engine::BatchSize(core::WorkTable[0]) = 0.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 100.0);
    EXPECT_EQ(d.Text(rd_ids::kBatchQuantity), " 100.00");
    EXPECT_EQ(d.Text(rd_ids::kWorkNumberLabel), "001") << "the hidden number label follows the work";
  });
}

TEST_F(RdWindowTest, CorrectionOnTheWorkerStoresOutputZeroInTrialOneAndRegion13StopsARun) {
  MeasuredFirstBatch();
  worker_.body = [] {
    core::OutputRecord& best = core::OutputTable[0];
    Empty(best.Formula);
    best.Formula.Ids[0] = 3;
    best.Formula.Amounts[0] = 20.0;
    best.Formula.Ids[core::kMetallicSlot0] = 1;
    best.Formula.Amounts[core::kMetallicSlot0] = 5.0;
    best.PredictedSpectra[0][0] = 0.4;
    best.BatchTotals[0] = 225.0;
  };
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    d.LeftClickAt({400, 680});  // region 13
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(d.TimerInterval(kRdPollTimer), 1000u);
    // While it runs the regions that change the work wait.
    d.LeftClickAt({360, 140});  // next work
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_TRUE(dlg.Core().Calc().Active());
    Release();
    ASSERT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
    EXPECT_EQ(core::CurrentHistoryStep, 1);
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 3);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 20.0);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1) << "a made step, shown and paged to";
  EXPECT_GT(engine::GroupedAdditions(core::HistoryTable[1])[0], 0.0) << "what to add to the first batch";

  // A second run: region 13 during it stops the worker, and no other starts.
  worker_.Rearm();
  worker_.body = [] { core::OutputTable[0].Formula.Amounts[0] = 77.0; };
  MeasuredFirstBatch();
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.LeftClickAt({400, 680});
    ASSERT_TRUE(dlg.Core().Calc().Active());
    d.LeftClickAt({484, 697});  // the region's far corner
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(worker_.started.size(), 1u);
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
  });
}

// The progress panel names who stopped a run, for a second before the window is repainted: the
// calculation press "Terminate!!", the solid press "Terminate Calculation!!".
TEST_F(RdWindowTest, AStoppedRunSaysWhichPressStoppedIt) {
  const struct {
    platform::ui::Point stop;
    const char* title;
  } cases[] = {{{400, 680}, "Terminate!!"}, {{900, 680}, "Terminate Calculation!!"}};
  for (const auto& c : cases) {
    MeasuredFirstBatch();
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      d.LeftClickAt({400, 680});  // region 13 starts the correction
      ASSERT_TRUE(dlg.Core().Calc().Active());
      pauses_.clear();
      d.LeftClickAt(c.stop);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_EQ(dlg.LastProgressTitle(), c.title);
      EXPECT_EQ(pauses_, std::vector<int>{1000}) << c.title;
    });
    EXPECT_EQ(worker_.started.size(), 1u) << c.title;
  }
}

// A run that has ended but not yet been collected by the poll is not stopped by the solid press:
// it is collected, and the press makes the work solid without starting another run.
TEST_F(RdWindowTest, TheSolidPressCollectsARunThatHasEndedInsteadOfStoppingIt) {
  MeasuredFirstBatch();
  worker_.Rearm();
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.LeftClickAt({400, 680});  // region 13 starts the correction
    ASSERT_TRUE(dlg.Core().Calc().Active());
    Release();  // the worker ends; the poll has not run
    ASSERT_TRUE(dlg.Core().Calc().Active());
    d.LeftClickAt({900, 680});
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.LastProgressTitle(), "Calculate Completed") << "collected, not stopped";
    EXPECT_EQ(core::WorkTable[core::CurrentWork].CcmSelection, 5);
    EXPECT_TRUE(core::IsSolid(core::WorkTable[core::CurrentWork].CoatType));
  });
  EXPECT_EQ(worker_.started.size(), 1u);
}

// Region 13 starts a correction of a measured step or a formulation of the candidate view; a
// step after an unmeasured one, or a work to convert, starts nothing.
TEST_F(RdWindowTest, Region13StartsNothingOnAnUnmeasuredStepOrAWorkToConvert) {
  MeasuredFirstBatch();
  core::HistoryTable[0].TrialKind = 1;  // weighed, not measured
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    d.LeftClickAt({400, 680});
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  EXPECT_TRUE(worker_.started.empty());

  core::ClearHistoryData(0);
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  core::WorkTable[0].CalculationMode = 1005;  // converted by a rule, which is not there
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({400, 680});
  });
  EXPECT_TRUE(worker_.started.empty());
  EXPECT_TRUE(prompts_.Texts().empty()) << "no conversion was tried";
}

// On the plant face a calculation press makes the work's correction APPEND before it starts
// anything, and the caption says so at once, not only at the next repaint.
TEST_F(RdWindowTest, ThePlantsCalculationPressShowsAppendInTheCaptionAtOnce) {
  core::EditionCode = 13;
  MeasuredFirstBatch();
  core::WorkTable[0].CorrectionType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryTable[0].TrialKind = 1;  // weighed, not measured: nothing starts
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    EXPECT_NE(dlg.GetWindowText().find("MODE REMAKE"), std::string::npos) << dlg.GetWindowText();
    d.LeftClickAt({400, 680});
    EXPECT_EQ(core::WorkTable[0].CorrectionType, 1);
    EXPECT_NE(dlg.GetWindowText().find("MODE APPEND"), std::string::npos) << dlg.GetWindowText();
  });
  EXPECT_TRUE(worker_.started.empty());
}

// A remake work corrects its measured batch by its correction method with the remake's
// settings stored first, and never formulates.
TEST_F(RdWindowTest, RemakeCorrectsTheMeasuredBatchByItsMethodAndNeverFormulates) {
  const struct {
    std::int16_t method;
    const char* worker;
  } kCases[] = {{0, "CorrectByWeightThread"}, {1, "CorrectTwoCoatThread"}};
  for (const auto& c : kCases) {
    worker_.Rearm();
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;  // with correction type 1: the remake kind
    w.CorrectionAutoMode = c.method;
    w.AppendMode = 3;
    w.WarningMessage = 1;
    // The correction reads the first layer's "Add" row; the class row is the job's own.
    static constexpr std::int16_t kClasses[5] = {0, 1, 0, 1, 1}, kSwitches[5] = {1, 0, 0, 1, 0};
    std::copy(std::begin(kClasses), std::end(kClasses), w.ClassLists[0]);
    std::copy(std::begin(kSwitches), std::end(kSwitches), core::BaseSwitch(w));
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(RdCoatKind(5, w.CoatType, w.CorrectionType), 3);
      d.LeftClickAt({400, 680});  // region 13
      ASSERT_EQ(worker_.started, (std::vector<std::string>{c.worker}));
      EXPECT_EQ(core::CurrentHistoryStep, 1);
      Release();
      while (dlg.Core().Calc().Active() && d.FireTimer(kRdPollTimer)) {
      }
    });
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(w.CorrectionType, 1);
    EXPECT_EQ(w.AppendMode, 0);
    EXPECT_EQ(w.WarningMessage, 0);
    EXPECT_EQ(std::vector<int>(core::BaseSwitch(w), core::BaseSwitch(w) + core::kSwitchWords),
              (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(std::begin(w.ClassLists[0]), std::end(w.ClassLists[0])),
              (std::vector<int>{0, 1, 0, 1, 1}));
    EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
              (std::vector<int>{90, 0, 100, 0, 100}));
    EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10),
              (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 0, 0}));
  }

  // A new remake work without a measured batch: nothing is formulated.
  worker_.Rearm();
  core::ClearHistoryData(0);
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({400, 680});
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  EXPECT_TRUE(worker_.started.empty());
}

// In manual mode the formula is candidate 0's colorants, each one must-use, computed in the
// window; without a colorant in candidate 0 the press is refused.
TEST_F(RdWindowTest, ManualModeTakesCandidateZerosColorantsOrIsRefused) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  for (const bool with_colorants : {false, true}) {
    MeasuredFirstBatch();
    core::ClearHistoryData(0);
    for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.CorrectionType = 0;  // a two-coat work: with correction type 1 it would be a remake
    w.CalculationMode = 1;
    for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 1);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    Empty(core::OutputTable[0].Formula);
    if (with_colorants) {
      core::OutputTable[0].Formula.Ids[1] = 4;
      core::OutputTable[0].Formula.Ids[core::kFlopSlot0] = 2;
    }
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    prompts_.Clear();
    int redrawn = -1;  // the panel redraws of the press itself, beside those of a paint
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.Paint();
      const int paints = dlg.Paints(), redraws = dlg.PanelRedraws();
      d.LeftClickAt({400, 680});
      d.Paint();
      redrawn = (dlg.PanelRedraws() - redraws) - (dlg.Paints() - paints);
    });
    EXPECT_TRUE(worker_.started.empty());
    EXPECT_EQ(redrawn, with_colorants ? 1 : 0) << "a refusal leaves the panels as they were";
    if (!with_colorants) {
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Components Setting is Wrong."});
      continue;
    }
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][4], 2);
    EXPECT_EQ(w.SelectionStates[core::kFlopControl][2], 2);
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][0], 0) << "the selection gave way to candidate 0";
    EXPECT_EQ(w.TargetFormula.Ids[0], 4);
    EXPECT_EQ(w.TargetFormula.Ids[core::kFlopSlot0], 2);
    EXPECT_EQ(w.TargetFormula.Ids[1], -1);
  }
}

// A manual mode started from the candidate view of a work with a measured first batch stores
// output 0 and then loads the work's results again, which opens the measured step.
TEST_F(RdWindowTest, ManualModeReloadsTheWorksResultsAfterStoringOutputZero) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.CorrectionType = 0;
  w.CalculationMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Empty(core::OutputTable[0].Formula);
  core::OutputTable[0].Formula.Ids[1] = 4;
  core::OutputTable[0].Formula.Ids[core::kFlopSlot0] = 2;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  int shown_after = -2;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    ASSERT_EQ(core::CurrentHistoryStep, 0) << "the window opens on the measured batch";
    core::CurrentHistoryStep = -1;
    d.LeftClickAt({400, 680});  // region 13
    shown_after = core::CurrentHistoryStep;
  });
  EXPECT_TRUE(worker_.started.empty()) << "computed in the window";
  EXPECT_EQ(shown_after, 0) << "the reload shows the last measured step";
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 4) << "output 0 was stored, its colorants in front";
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 2);
}

// The window looks for a flop-control agent's data at the second geometry: an agent measured
// there but not at the first stays selected, and the one combination asked for is computed in
// the window instead of being refused as a selection smaller than the combination.
TEST_F(RdWindowTest, AFlopControlAgentCountsByItsSecondGeometry) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  double* const values[3] = {&core::ClLevelSpectraW[4][0][0][0], &core::FfLevelSpectraW[2][0][0][0],
                             &core::FfLevelSpectraW[2][0][1][0]};
  const double kept[3] = {*values[0], *values[1], *values[2]};
  *values[0] = 0.4, *values[1] = 0.0, *values[2] = 0.4;
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = 0;
  w.CorrectionType = 0;
  w.CalculationMode = 0;
  for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
  std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
  w.SelectionStates[core::kAbsorption][4] = 1;
  w.SelectionStates[core::kFlopControl][2] = 1;
  w.ColorantCounts[core::kAbsorption] = w.ColorantCounts[core::kFlopControl] = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({400, 680});  // region 13
  });
  for (int k = 0; k < 3; ++k) *values[k] = kept[k];
  EXPECT_TRUE(worker_.started.empty()) << "computed in the window";
  EXPECT_TRUE(prompts_.Texts().empty()) << "no refusal of a selection smaller than the combination";
  EXPECT_EQ(w.SelectionStates[core::kFlopControl][2], 1);
  EXPECT_EQ(w.TargetFormula.Ids[0], 4);
  EXPECT_EQ(w.TargetFormula.Ids[core::kFlopSlot0], 2);
}

// A formula panel of another kind than the last one redraws the page first: the three-coat
// panel's black area left of and below the frame does not stay under a two-coat panel.
TEST_F(RdWindowTest, AnotherPanelKindRedrawsThePageAroundThePanel) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kFormulaPanel).GetClientRect();
    const int x = -20, y = r.bottom - r.top + 40;  // inside the wide black area only
    const platform::gfx::Color black = platform::gfx::RGB(0, 0, 0);
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 4;  // 3C
    dlg.DrawFormulaPanel();
    ASSERT_EQ(d.Pixel(id::kFormulaPanel, x, y), black) << "the three-coat panel clears past its frame";
    w.CoatType = 0;  // 2C
    dlg.DrawFormulaPanel();
    EXPECT_NE(d.Pixel(id::kFormulaPanel, x, y), black);
  });
}

// The plant's one painter shows one coat, and its cost is of that coat, a solid work's too:
// a second coat would add a kilogram of binder that the panel never lists.
TEST_F(RdWindowTest, ThePlantPricesASolidWorkAsItsOneCoat) {
  core::EditionCode = 13;
  float costs[core::kColorantCategories][106];
  std::memcpy(costs, core::ColorantCost, sizeof costs);
  const std::int32_t binder = core::BinderClearIndex;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = -1;
    core::WorkTable[core::CurrentWork].CoatType = 3;
    core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    Empty(o.Formula);
    o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 40.0;
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), -1);
    o.ExtraIds[0] = 1, o.ExtraAmounts[0] = 5.0f;
    core::ColorantCost[core::kAbsorption][2] = 30.0f;
    core::ColorantCost[core::kFlopControl][1] = 8.0f;
    core::ColorantCost[core::kFlopControl][4] = 6.0f;
    core::BinderClearIndex = 4;
    const engine::GroupedFormula f = engine::GroupsOf(o.Formula);
    const double one_coat = engine::FormulaCost(f, o.ExtraIds, o.ExtraAmounts, 0);
    ASSERT_NE(one_coat, engine::FormulaCost(f, o.ExtraIds, o.ExtraAmounts, 4));
    dlg.DrawFormulaPanel();
    const std::vector<gui::panels::RdPanelText>& texts = dlg.LastFormulaPanel().texts;
    const auto cost = std::find_if(texts.begin(), texts.end(),
                                   [](const gui::panels::RdPanelText& t) { return t.x == 170 && t.y == 8; });
    ASSERT_NE(cost, texts.end());
    EXPECT_EQ(cost->text, gui::panels::RdCostText(one_coat, core::CurrentLanguage));
  });
  std::memcpy(core::ColorantCost, costs, sizeof costs);
  core::BinderClearIndex = binder;
}

// Without the installation's scale icon the kinds that clear around their panel draw the
// weighing places again where they are clicked; the two-coat panel leaves the page's own.
TEST_F(RdWindowTest, TheWeighingPlacesStayVisibleAroundAThreeCoatPanel) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Color stand_in = platform::gfx::RGB(70, 70, 90);
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 4;  // 3C: two blocks
    dlg.DrawFormulaPanel();
    int weigh_places = 0;
    for (const gui::ClickArea& a : rd::kTwoBlockAreas) {
      if (a.action != id::kWeighFirst && a.action != id::kWeighSecond) continue;
      EXPECT_EQ(d.Pixel(a.rect.left + 1, a.rect.bottom - 1), stand_in) << a.action;
      ++weigh_places;
    }
    EXPECT_EQ(weigh_places, 2);
    w.CoatType = 0;  // 2C: one block, below the panel
    dlg.DrawFormulaPanel();
    dlg.Invalidate();
    d.Paint();
    const gui::ClickArea& first = rd::kOneBlockAreas[23];
    ASSERT_EQ(first.action, id::kWeighFirst);
    EXPECT_EQ(d.Pixel(first.rect.left + 1, first.rect.bottom - 1), stand_in);
  });
}

// A slot formula's panel puts each layer's scale icon under that layer's rows: the weighing
// places follow the icons, so the icon weighs its layer and no place lies over a row.
TEST_F(RdWindowTest, TheWeighingPlacesOfASlotFormulaFollowItsLayers) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 108;  // DE
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::SlotFormula& s = core::OutputTable[0].Slots;
    std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1});
    const int layers[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) s.Ids[i] = 1, s.Layers[i] = static_cast<std::uint8_t>(layers[i]), s.Amounts[i] = 5.0;
    dlg.DrawFormulaPanel();
    // Lower rows 2-4 and the binder at 5: the icon at trunc(6 x 17.5) - 15 = 90; the upper block
    // from row 9, its binder at 11: 195.
    EXPECT_EQ(dlg.Blocks().first_y, 90);
    EXPECT_EQ(dlg.Blocks().second_y, 195);
    const auto hit = [&](int y) { return gui::HitArea(dlg.ClickAreas(), {930, y}); };
    EXPECT_EQ(hit(200), id::kWeighFirst);
    EXPECT_EQ(hit(305), id::kWeighSecond);
    EXPECT_EQ(hit(240), 0) << "the three-coat panel's first place lies over the upper rows here";
    EXPECT_EQ(hit(480), 0);
    const platform::gfx::Color stand_in = platform::gfx::RGB(70, 70, 90);
    EXPECT_EQ(d.Pixel(922, 329), stand_in) << "drawn where it is clicked";
    w.CoatType = 4;  // 3C: the fixed blocks again
    dlg.DrawFormulaPanel();
    EXPECT_EQ(hit(240), id::kWeighFirst);
    EXPECT_EQ(hit(480), id::kWeighSecond);
  });
}

// The manual mode's stage panel: its PROC line at y 336 reaches past the frame's bottom and
// shows there whole, over the page.
TEST_F(RdWindowTest, ManualStagePanelShowsItsProcLineBelowTheFrame) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kFormulaPanel).GetClientRect();
    const int h = r.bottom - r.top;
    ASSERT_LT(h, 336 + 14) << "the line must reach past the frame for the case to tell";
    calc::WorkingFormula f;
    dlg.DrawStageFormula(f, "MANUAL MODE FINAL STG.", 1, 1);
    const platform::gfx::Color cyan = platform::gfx::RGB(0, 230, 230);
    int inside = 0, below = 0;
    for (int x = 16; x < 120; ++x)
      for (int y = 336; y < 352; ++y) (y < h ? inside : below) += d.Pixel(id::kFormulaPanel, x, y) == cyan;
    EXPECT_GT(inside, 0);
    EXPECT_GT(below, 0) << "the part below the frame is drawn too";
  });
}

TEST_F(RdWindowTest, SearchRunsOnTheWorkerShutsTheGateAndRegion13StopsIt) {
  MeasuredFirstBatch();
  worker_.body = [] {
    core::OutputTable[0].Formula.Ids[0] = 7;
    core::OutputTable[0].Formula.Amounts[0] = 33.0;
    core::AccessOutputData(0, core::kOutputWriteAll, 0);
  };
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.LeftClickAt({60, 680});  // region 11, SEARCH
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"DatabaseSearchThread"}));
    EXPECT_TRUE(dlg.Searching());
    EXPECT_EQ(dlg.CcmSelection(), 2);
    EXPECT_EQ(d.TimerInterval(kRdPollTimer), 100u);
    EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[0], 90);
    d.LeftClickAt({360, 140});  // next work: the tables belong to the search
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_TRUE(dlg.Searching());
    Release();
    ASSERT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_FALSE(dlg.Searching());
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 7) << "the candidates come back from the work's files";
    d.LeftClickAt({360, 140});
    EXPECT_EQ(core::CurrentWork, 1) << "the gate is open again";
  });

  worker_.Rearm();
  core::CurrentWork = 0;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.LeftClickAt({60, 680});
    ASSERT_TRUE(dlg.Searching());
    d.LeftClickAt({400, 680});  // region 13 during the search
    EXPECT_FALSE(dlg.Searching());
    EXPECT_EQ(worker_.started.size(), 1u) << "no second worker beside a search";
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped) << "no running status is left behind";
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
  });

  core::WorkTable[0].TargetSpectra[0][0] = 0.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) { d.LeftClickAt({60, 680}); });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Target Color Information not Input."}));
  EXPECT_EQ(worker_.started.size(), 1u);
}

// A remake work's search takes the conditions like any other, then asks for the target
// volume too before a worker starts.
TEST_F(RdWindowTest, ARemakeWorksSearchNeedsATargetVolume) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.CorrectionType = 1;  // two-coat by remake
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (const double volume : {0.0, 500.0}) {
    SCOPED_TRACE(volume);
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      prompts_.Clear();
      engine::BatchSize(core::WorkTable[0]) = volume;  // as typed: a work opens with 100 g in place of none
      d.LeftClickAt({60, 680});                        // region 11, SEARCH
      EXPECT_EQ(dlg.CcmSelection(), 2);
      EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[2], 100);
      if (volume == 0.0) {
        EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Please input Target Volume before Search."});
        EXPECT_TRUE(worker_.started.empty());
      } else {
        EXPECT_EQ(prompts_.Count(), 0u);
        EXPECT_EQ(worker_.started, std::vector<std::string>{"DatabaseSearchThread"});
      }
      Release();
      d.FireTimer(kRdPollTimer);
    });
  }
}

TEST_F(RdWindowTest, EditsRoundToTwoDecimalsAndTheMakerListsKeepTheWorksCode) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  std::strcpy(w.HeaderText4, "AUDI");
  std::strcpy(w.HeaderText2, "LY9B");
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  makers_ = {{"AUDI", "LY7W"}, {"AUDI", "LY9B"}, {"BMW", "475"}, {"BMW", "300"}};
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kCarMaker).GetCurSel(), 1);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kColourCode).GetCurSel(), 2);
    // Leaving the edit with nothing typed keeps what the shown step weighed.
    engine::FinalWeight(core::HistoryTable[0]) = 98.4;
    ASSERT_TRUE(d.Focus(rd_ids::kBatchQuantity));
    ASSERT_TRUE(d.Leave(rd_ids::kBatchQuantity));
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 98.4);
    // A decimal comma reads as a point; a text that is no number, a negative weight and one the
    // edit's 15 characters cannot hold are refused, the batch kept.
    struct Case {
      const char* typed;
      const char* shown;
      double stored;
      const char* message;  // "" taken
    };
    const Case cases[] = {
        {"12.346", " 12.35", 12.35, ""},
        {"7,5", "  7.50", 7.5, ""},
        {"x", "  7.50", 7.5, "Enter a number."},
        {"7.5kg", "  7.50", 7.5, "Enter a number."},
        {"-2", "  7.50", 7.5, "Enter a number of at least 0."},
        {"1e308", "  7.50", 7.5, "Enter a number."},  // 312 characters through "%6.2f"
        {"1234567890123,45", "  7.50", 7.5, "Enter no more than 15 characters."},
        {"999999999999", "999999999999.00", 999999999999.0, ""},
        {"7,5", "  7.50", 7.5, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts_, rd_ids::kBatchQuantity, c.typed);
      EXPECT_EQ(e.shown, c.shown);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), c.stored);
      // The shown step weighs it too.
      EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.stored);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    prompts_.Clear();
    d.Type(rd_ids::kBinder, "35");
    d.Leave(rd_ids::kBinder);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 65.0);

    d.Choose(rd_ids::kCarMaker, 2);  // BMW
    EXPECT_STREQ(core::WorkTable[0].HeaderText4, "BMW");
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "LY9B") << "the code stays until one is chosen";
    EXPECT_EQ(dlg.CodeIndex(), -1);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kColourCode).GetCurSel(), 1) << "BMW's first code shows";
    d.Choose(rd_ids::kColourCode, 2);
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "300");
    d.Choose(rd_ids::kCarMaker, 0);  // the empty row
    EXPECT_STREQ(core::WorkTable[0].HeaderText4, "");
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 7.5);
  EXPECT_STREQ(core::WorkTable[0].HeaderText4, "");

  // Edition 5's third paint line has no binder share: the edit empties itself.
  core::CurrentPaintSystem = 2;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    d.Type(rd_ids::kBinder, "35");
    d.Leave(rd_ids::kBinder);
    EXPECT_EQ(d.Text(rd_ids::kBinder), "");
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 65.0);
  });
}

TEST_F(RdWindowTest, APaintLineChangeStartsAgainAndTheSameLineDoesNothing) {
  core::EditionCode = 13;
  core::CurrentWork = 3;
  for (int k = 0; k < 3; ++k) core::WorkTable[k].CoatType = 0;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    const int starts = startups_;
    d.Choose(rd_ids::kPaintType, 0);
    EXPECT_EQ(startups_, starts) << "the line in use";
    d.Choose(rd_ids::kPaintType, 1);  // 2K: solid only
    EXPECT_EQ(startups_, starts + 1);
    EXPECT_EQ(core::CurrentPaintSystem, 1);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::WorkTable[2].CoatType, 3);
    EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, 1);
  });
}

// A folder typed or picked writes the settings as they stand in memory with it; a new folder
// takes its copies from the folder the settings keep, not from the paint line's in use.
TEST_F(RdWindowTest, TheDataFolderWritesTheSettingsInMemoryAndCopiesFromTheStoredFolder) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  namespace fs = platform::fs;
  ASSERT_TRUE(fs::CreateFolder("C:\\RiVodi\\DataType"));
  ASSERT_TRUE(fs::CreateFolder("C:\\Chosen\\PrimaryData"));
  ASSERT_TRUE(fs::WriteFileAtomically("C:\\Chosen\\PrimaryData\\Mark.dat", "chosen"));
  CopyToField("C:\\Chosen", core::SettingsBlock.DataFolderSetting);
  CopyToField("D:\\Stored", core::SettingsBlock.CgOutputPath);
  ASSERT_GE(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  const auto system_copy = [] {
    CopyToField("", core::SettingsBlock.CgOutputPath);
    CopyToField("", core::SettingsBlock.DataFolderSetting);
    EXPECT_GE(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    return std::pair{FromField(core::SettingsBlock.CgOutputPath), FromField(core::SettingsBlock.DataFolderSetting)};
  };
  std::pair<std::string, std::string> typed, picked;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    CopyToField("D:\\Changed", core::SettingsBlock.CgOutputPath);  // not yet in the system copy
    for (int answer : {platform::ui::IDYES, platform::ui::IDYES, platform::ui::IDNO, platform::ui::IDNO})
      prompts_.Answer(answer);
    dlg.GetDlgItem(rd_ids::kDataFolder).SetWindowText("D:\\Fresh");
    dlg.OnKillFocusDataFolder();
    EXPECT_EQ(core::DataFolder, "D:\\Fresh");
    typed = system_copy();

    CopyToField("D:\\Again", core::SettingsBlock.CgOutputPath);
    prompts_.AnswerFile("C:\\Chosen\\A.pit");
    dlg.OnPaintType();
    picked = system_copy();
  });
  CopyToField("", core::SettingsBlock.CgOutputPath);
  EXPECT_EQ(typed, (std::pair<std::string, std::string>{"D:\\Changed", "D:\\Fresh"}));
  EXPECT_EQ(picked, (std::pair<std::string, std::string>{"D:\\Again", "C:\\Chosen"}));
  const std::optional<std::vector<std::uint8_t>> copied = fs::ReadWholeFile("D:\\Fresh\\PrimaryData\\Mark.dat");
  ASSERT_TRUE(copied) << "copied from the stored folder";
  EXPECT_EQ(std::string(copied->begin(), copied->end()), "chosen");
}

TEST_F(RdWindowTest, RegionsThatDoNothingAndTheirMessages) {
  core::EditionCode = 13;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    d.LeftClickAt({900, 680});  // solid CCM in edition 13
    EXPECT_EQ(dlg.Pressed(rd_ids::kSolidCcm), 0);
    d.LeftClickAt({700, 500});  // the difference view without a BYK Micro Tri Effect
    EXPECT_EQ(dlg.Pressed(rd_ids::kDifferenceView), 0);
    d.LeftClickAt({400, 680});  // region 13 without a measured target
    EXPECT_EQ(core::TextureKind, -1);
    d.LeftClickAt({1150, 670});  // region 22 in the candidate view
  });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Nothing Target Information.", "Histry position is wrong."}));
  EXPECT_TRUE(worker_.started.empty());
}

// The weight edit stands below the colour-material edit; on the plant face, where that edit is
// hidden, it takes its place and leaves CSV Out's area free to be seen and clicked.
TEST_F(RdWindowTest, TheWeightEditLeavesTheCsvOutAreaFree) {
  const platform::gfx::Rect csv_out{1109, 653, 1224, 684};
  for (const int edition : {5, 13}) {
    core::EditionCode = edition;
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      platform::gfx::Rect weight = dlg.GetDlgItem(id::kBatchQuantity).GetWindowRect();
      platform::gfx::Rect binder = dlg.GetDlgItem(id::kBinder).GetWindowRect();
      dlg.ScreenToClient(&weight);
      dlg.ScreenToClient(&binder);
      EXPECT_TRUE(d.Visible(id::kBatchQuantity));
      EXPECT_EQ(d.Visible(id::kBinder), edition == 5);
      if (edition == 5) {
        EXPECT_GT(weight.top, binder.top);
      } else {
        EXPECT_EQ(weight.top, binder.top);
        const bool overlaps = weight.left < csv_out.right && csv_out.left < weight.right &&
                              weight.top < csv_out.bottom && csv_out.top < weight.bottom;
        EXPECT_FALSE(overlaps) << weight.left << "," << weight.top << "-" << weight.right << "," << weight.bottom;
      }
    });
  }
}

// Held busy, the buttons, fields and every click region but 13 are taken and do nothing; the
// paint line list shows the line in use again. Region 13 still reaches the calculation.
TEST_F(RdWindowTest, WhileBusyOnlyRegion13ActsAndThePaintLineListShowsTheLineInUse) {
  core::EditionCode = 13;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const int starts = startups_;
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      using namespace rd_ids;
      testing::SendCommands(dlg, {kPrevWork, kNextWork, kPrevCandidate, kNextCandidate, kPrevTrial, kNextTrial, kSearch,
                                  kSearchCor, kColorDifference, kPaintTypeButton, kSimulation3});
      testing::SendCommands(dlg, {kWorkName, kColorantTotal, kBatchQuantity, kHidingPower, kThickness, kBinder},
                            platform::ui::EN_KILLFOCUS);
      // The whole click table of each edition, with and without a texture view: every area
      // but the calculation's (below) and solid CCM's (it only stops a run) is gated.
      gui::testing::ExpectRowsGated(dlg, dlg.ClickAreas(), {kCorrection, kSolidCcm});
      for (int edition : {13, 5}) {
        core::EditionCode = edition;
        for (int model : {0, 41}) {  // without and with the difference view
          core::CurrentInstrumentModel = model;
          const auto areas = dlg.ClickAreas();
          for (std::size_t row = 0; row < areas.size(); ++row) {
            const auto p = gui::testing::PointOfRow(areas, row);
            if (p && gui::HitArea(areas, *p) != kCorrection) d.LeftClickAt(*p);
          }
        }
      }
      core::EditionCode = 13;
      core::CurrentInstrumentModel = 0;
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(prompts_.Count(), 0u);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_TRUE(worker_.started.empty());
      d.Choose(kPaintType, 1);
      EXPECT_EQ(startups_, starts);
      EXPECT_EQ(platform::ui::ComboBox(dlg.GetDlgItem(kPaintType)).GetCurSel(), core::CurrentPaintSystem);
      d.LeftClickAt({400, 680});  // region 13 without a measured target says so
    }
    EXPECT_EQ(dlg.Pressed(rd_ids::kCorrection), 1);
    d.LeftClickAt({360, 140});
    EXPECT_EQ(core::CurrentWork, 1);
  });
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Target Information."});
}

TEST_F(RdWindowTest, WeighingFillsAnEmptyFirstBatchAndMakesTheLayerUpWithClear) {
  std::strcpy(core::ColorantName[core::kFlopControl][4], "Clear 04");
  core::ColorantCount[core::kFlopControl] = 10;
  core::FfLayerRole[4] = 3;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 400.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[2];
  Empty(c.Formula);
  c.Formula.Ids[0] = 1, c.Formula.Amounts[0] = 60.0;
  c.Formula.Ids[core::kMetallicSlot0] = 2, c.Formula.Amounts[core::kMetallicSlot0] = 35.0;  // 95 %
  std::fill(std::begin(c.ExtraIds), std::end(c.ExtraIds), std::int16_t{-1});
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  struct Case {
    int first_batch_kind;  // what step 0 holds before the weighing
    bool candidate_taken;
  };
  for (const Case k : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(k.first_batch_kind);
    core::HistoryRecord first{};
    Empty(first.Formula);
    std::fill(std::begin(first.ExtraIds), std::end(first.ExtraIds), std::int16_t{-1});
    first.Formula.Ids[0] = 7, first.Formula.Amounts[0] = 100.0;
    first.TrialKind = k.first_batch_kind;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 2;
    std::vector<std::pair<int, double>> listed;  // (colorant, grams)
    int weighed_first = -1;
    weigh_ = [&] {
      weighed_first = core::HistoryTable[0].Formula.Ids[0];
      for (int i = 0; i < core::kWeighingComponents; ++i)
        if (core::WeighingJob.components[i].target_weight != 0.0)
          listed.emplace_back(core::WeighingJob.components[i].colorant, core::WeighingJob.components[i].target_weight);
      return platform::ui::IDCANCEL;
    };
    COrbanthDlgRD dlg({}, RdHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::CurrentHistoryStep = -1;
      core::CurrentOutput = 2;
      core::HistoryTable[0] = first;
      dlg.WeighLayer(0);
      d.LeftClickAt({1200, 40});
    });
    EXPECT_EQ(weighed_first, k.candidate_taken ? 1 : 7);
    EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 7) << "cancelled: the first batch as it was";
    if (k.candidate_taken) {
      ASSERT_EQ(listed.size(), 3u);
      EXPECT_EQ(listed[2].first, 4) << "the clear";
      EXPECT_DOUBLE_EQ(listed[2].second, 20.0) << "5 % of 400 g";
    }
  }
  core::FfLayerRole[4] = 0;
}

// A DE formula is weighed with both its coats whichever place is clicked; each coat takes back
// its percentages from its own weighed sum and its weighed total goes into its own batch words:
// the base's where the base's final weight is read, the top's where the top's is. A paint line
// without a clear material lists no line for the top's rest: the rest still counts at its
// planned grams, so the coat comes back as it would beside a clear line weighed exactly.
TEST_F(RdWindowTest, ADeFormulaIsWeighedWholeAndEachCoatKeepsItsOwnTotal) {
  core::ColorantCount[core::kFlopControl] = 10;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 108;
  engine::BatchSize(w) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryRecord trial{};
  trial.TrialKind = 2;
  std::fill(std::begin(trial.Slots.Ids), std::end(trial.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(trial.ExtraIds), std::end(trial.ExtraIds), std::int16_t{-1});
  const auto slot = [&](int s, int id, int layer, int kind, double percent) {
    trial.Slots.Ids[s] = static_cast<std::int16_t>(id);
    trial.Slots.Layers[s] = static_cast<std::uint8_t>(layer);
    trial.Slots.Classes[s] = static_cast<std::uint8_t>(kind);
    trial.Slots.Amounts[s] = percent;
  };
  slot(0, 1, 0, 0, 60.0);
  slot(1, 2, 0, 1, 30.0);
  slot(2, 3, 1, 3, 80.0);
  trial.ExtraIds[0] = 6, trial.ExtraAmounts[0] = 10.0f;  // the base's binder: no clear there
  // (colorant, coat, target grams, weighed grams): the base weighed short, the top over.
  struct Line {
    int colorant, layer;
    double target, weighed;
  };
  struct Case {
    bool clear;  // the paint line has a clear material
    int place;
  };
  for (const Case k : {Case{true, 0}, Case{true, 1}, Case{false, 0}, Case{false, 1}}) {
    const int place = k.place;
    SCOPED_TRACE(::testing::Message() << (k.clear ? "a clear material" : "no clear material") << ", place " << place);
    core::FfLayerRole[4] = k.clear ? 3 : 0;
    std::vector<Line> lines = {{1, 0, 300.0, 280.0}, {2, 0, 150.0, 135.0}, {6, 0, 50.0, 45.0}, {3, 1, 400.0, 420.0}};
    if (k.clear) lines.push_back({4, 1, 100.0, 100.0});
    trial.TrialKind = place == 0 ? 2 : -1;  // measured before, or opened and never weighed
    std::vector<Line> listed;
    weigh_ = [&] {
      for (int i = 0; i < core::kWeighingComponents; ++i) {
        core::WeighingComponent& c = core::WeighingJob.components[i];
        if (c.colorant == -1) continue;
        listed.push_back({c.colorant, c.layer, c.target_weight, 0.0});
        for (const Line& l : lines)
          if (l.colorant == c.colorant) c.weighed = l.weighed;
      }
      return platform::ui::IDOK;
    };
    // The steps as the weighing leaves them (leaving the window may still take the typed weight).
    core::HistoryRecord h{}, next{};
    COrbanthDlgRD dlg({}, RdHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::CurrentHistoryStep = 0;
      core::HistoryTable[0] = trial;
      core::HistoryTable[1] = core::HistoryRecord{};
      dlg.WeighLayer(place);
      h = core::HistoryTable[0], next = core::HistoryTable[1];
      d.LeftClickAt({1200, 40});
    });
    ASSERT_EQ(listed.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(listed[i].colorant, lines[i].colorant) << i;
      EXPECT_EQ(listed[i].layer, lines[i].layer) << i;
      EXPECT_DOUBLE_EQ(listed[i].target, lines[i].target) << i;
    }
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 460.0);
    EXPECT_DOUBLE_EQ(h.SideDoubles[1], 45.0) << "the base's other materials";
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 520.0);
    EXPECT_DOUBLE_EQ(h.StepDoubles[1], 100.0) << "the top's other materials: its clear or its rest";
    EXPECT_DOUBLE_EQ(next.SideDoubles[0], 460.0) << "the next step starts from each coat";
    EXPECT_DOUBLE_EQ(next.StepDoubles[0], 520.0);
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[0], 280.0 / 460.0 * 100.0);
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[1], 135.0 / 460.0 * 100.0);
    EXPECT_FLOAT_EQ(h.ExtraAmounts[0], static_cast<float>(45.0 / 460.0 * 100.0));
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[2], 420.0 / 520.0 * 100.0);
    if (k.clear) {
      EXPECT_EQ(h.ExtraIds[5], 4) << "the top's clear line becomes its additive";
      EXPECT_FLOAT_EQ(h.ExtraAmounts[5], static_cast<float>(100.0 / 520.0 * 100.0));
    } else {
      EXPECT_EQ(h.ExtraIds[5], -1) << "no material to name";
    }
    EXPECT_EQ(h.SideInt16[1], 1) << "weighed";
    EXPECT_EQ(h.TrialKind, 1) << "a weighed step: an earlier reading no longer judges it";
    core::HistoryTable[0] = core::HistoryRecord{};
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1) << "stored so";
  }
  // A DE formula of the base only is one coat: its total stays where a single coat's is read,
  // and the missing top gets no clear line.
  core::FfLayerRole[4] = 3;
  trial.Slots.Ids[2] = -1;
  std::vector<int> listed;
  weigh_ = [&] {
    for (core::WeighingComponent& c : core::WeighingJob.components)
      if (c.colorant != -1) {
        listed.push_back(c.colorant);
        c.weighed = c.target_weight - 10.0;
      }
    return platform::ui::IDOK;
  };
  core::HistoryRecord h{};
  COrbanthDlgRD dlg({}, RdHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0] = trial;
    dlg.WeighLayer(0);
    h = core::HistoryTable[0];
    d.LeftClickAt({1200, 40});
  });
  EXPECT_EQ(listed, (std::vector<int>{1, 2, 6}));
  EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 470.0);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 0.0);
  core::FfLayerRole[4] = 0;
}

// "DELETE" empties the work with the defaults of the line in use, as the work picker's
// deletion does: the plant's fourth line too starts at a colorant total of 40 %.
TEST_F(RdWindowTest, DeleteGivesTheEmptiedWorkItsLinesDefaults) {
  core::EditionCode = 13;
  core::CurrentPaintSystem = 3;
  core::WorkRecord& w = core::WorkTable[0];
  std::strcpy(w.Name, "Old work");
  engine::JobRatioPercent(w) = 12.0;
  engine::BatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt({300, 560});  // region 10, DELETE
    EXPECT_EQ(dlg.GetDlgItem(rd_ids::kBatchQuantity).GetWindowText(), "100.00");
    EXPECT_EQ(dlg.GetDlgItem(rd_ids::kBinder).GetWindowText(), " 60.00");
  });
  core::ClearWorkSlot(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(w.Name[0], 0);
  EXPECT_EQ(engine::JobRatioPercent(w), 40.0);
  EXPECT_EQ(engine::BatchSize(w), 100.0);
  EXPECT_EQ(engine::CorrectionBasis(w), 1);
  EXPECT_EQ(core::FixControl(w)[4], core::kFixValue);
}

// "Coat" steps the work through the edition's coat kinds: edition 5 two-coat, three-coat,
// double effect and the two-coat remake; edition 13 two-coat and solid, which its 2K and PX318
// lines keep.
TEST_F(RdWindowTest, CoatStepsThroughTheKindsOfTheEditionAndLine) {
  struct Case {
    int edition, line;
    std::vector<std::pair<int, int>> steps;  // coat type and correction type after each press
  };
  const Case cases[] = {
      {5, 0, {{4, 0}, {108, 0}, {0, 1}, {0, 0}, {4, 0}}},
      {13, 0, {{3, 0}, {0, 0}, {3, 0}}},
      {13, 2, {{3, 0}, {0, 0}}},
      {13, 1, {{3, 0}, {3, 0}}},
      {13, 3, {{3, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "edition " << c.edition << " line " << c.line);
    core::EditionCode = c.edition;
    core::CurrentPaintSystem = c.line;
    for (core::WorkRecord& w : core::WorkTable) w.CoatType = 0, w.CorrectionType = 0, w.AppendMode = 2;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
      for (const auto& [coat, correction] : c.steps) {
        d.LeftClickAt({1100, 40});  // region 19, Coat
        EXPECT_EQ(core::WorkTable[0].CoatType, coat);
        EXPECT_EQ(core::WorkTable[0].CorrectionType, correction);
        EXPECT_EQ(core::WorkTable[0].AppendMode, 0);
      }
    });
  }
}

TEST_F(RdWindowTest, NextTrialOpensStepsOnlyAfterAMeasuredOne) {
  core::WorkRecord& w = core::WorkTable[0];
  engine::BatchSize(w) = 300.0;
  core::OutputRecord& c5 = core::OutputTable[5];
  Empty(c5.Formula);
  c5.Formula.Ids[0] = 4, c5.Formula.Amounts[0] = 50.0;
  auto reset = [] {
    core::ClearHistoryData(0);
    for (core::HistoryRecord& h : core::HistoryTable) StepSourceCandidate(h) = -1;
  };
  int asked = 0;
  auto answer = [&](bool yes) {
    return [&asked, yes] {
      ++asked;
      return yes;
    };
  };
  // The first batch opens from the shown candidate.
  reset();
  core::CurrentHistoryStep = -1;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, -1);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 4);
  EXPECT_EQ(StepSourceCandidate(core::HistoryTable[0]), 5);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 300.0);
  // Another candidate shown: asked, and No stays in the candidate view.
  core::CurrentHistoryStep = -1;
  EXPECT_FALSE(rd::NextTrial(0, 2, answer(false)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  // An opened but unmeasured batch does not step; a measured one opens the correction.
  core::CurrentHistoryStep = 0;
  EXPECT_FALSE(rd::NextTrial(0, 5, answer(true)));
  core::HistoryTable[0].TrialKind = 2;
  engine::FinalWeight(core::HistoryTable[0]) = 320.0;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, -1);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 4);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 320.0);
  // Appending in the laboratory: a later correction starts again from the first batch.
  w.CorrectionType = 1;
  engine::CorrectionBasis(w) = 0;
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[1].Formula.Ids[0] = 9;
  engine::FinalWeight(core::HistoryTable[1]) = 400.0;
  w.CoatType = 0;
  w.CorrectionAutoMode = 1;
  engine::JobRatioPercent(w) = 40.0;
  core::HistoryTable[0].Formula.Ids[1] = 6, core::HistoryTable[0].Formula.Amounts[1] = 12.5;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::HistoryTable[2].Formula.Ids[0], 4);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[2]), 320.0);
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(w), 62.5) << "the first batch's colour material";
  EXPECT_EQ(w.CorrectionAutoMode, 0) << "a new step is corrected by added weight";
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(w.CorrectionAutoMode, 0) << "and the work is stored so";
  // The pager's last step.
  core::CurrentHistoryStep = rd::kRdLastTrial;
  EXPECT_FALSE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::CurrentHistoryStep, rd::kRdLastTrial);
}

// At the ends of the works, candidates and steps the buttons change nothing, but still come
// to match what is shown.
TEST_F(RdWindowTest, NavigationAtTheEndsChangesNothingButUpdatesTheButtons) {
  using namespace rd_ids;
  struct Case {
    int command, work, candidate;
  };
  const Case cases[] = {
      {kPrevWork, 0, 3},      {kNextWork, core::kWorkCount - 1, 3},
      {kPrevCandidate, 4, 0}, {kNextCandidate, 4, core::kOutputCount - 1},
      {kPrevTrial, 4, 3},
  };
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      core::CurrentWork = c.work, core::CurrentOutput = c.candidate, core::CurrentHistoryStep = -1;
      dlg.GetDlgItem(kPrevTrial).EnableWindow(true);  // left over from a step shown before
      testing::SendCommands(dlg, {c.command});
      EXPECT_EQ(core::CurrentWork, c.work);
      EXPECT_EQ(core::CurrentOutput, c.candidate);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_FALSE(dlg.GetDlgItem(kPrevTrial).IsWindowEnabled());
    }
  });
}

TEST_F(RdWindowTest, MeasuringTheShownCandidateMakesAMeasuredFirstBatch) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  engine::BatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  Empty(c.Formula);
  c.Formula.Ids[0] = 6, c.Formula.Amounts[0] = 100.0;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  int dialogs = 0;
  COrbanthDlgRD::Hooks hooks = RdHooks();
  std::string handed;
  hooks.measure_compact = [&] {
    ++dialogs;
    handed = platform::text::FromField(core::MeasurementResult.Texts[0]);
    core::MeasurementResult.Spectra[0][0] = 0.3;
    return platform::ui::IDOK;
  };
  hooks.measure_full = [] { return platform::ui::IDCANCEL; };
  COrbanthDlgRD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    core::CurrentOutput = 0;
    d.LeftClickAt({180, 600});  // region 9, MEAS TRL
    d.LeftClickAt({1200, 40});
  });
  EXPECT_EQ(dialogs, 1) << "edition 5 measures in the compact dialog";
  // The dialog is handed the candidate's picture path with the sample.
  EXPECT_EQ(handed, core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 0, 0, 0));
  EXPECT_FALSE(handed.empty());
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 6);
  EXPECT_EQ(StepSourceCandidate(core::HistoryTable[0]), 0);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), 250.0) << "the new first batch is the work's batch";
  EXPECT_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 250.0) << "and starts from it";
}

// Edition 13 measures the target in the measurement window and compares every step that
// holds a reading with the new target, also one after an emptied step.
TEST_F(RdWindowTest, TheFullTargetMeasurementComparesEveryMeasuredStep) {
  core::EditionCode = 13;
  core::CurrentInstrumentModel = 0;
  const core::MeasureConditionsRecord conditions = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  MeasuredFirstBatch();
  core::HistoryRecord& third = core::HistoryTable[2];
  third.TrialSpectra = core::HistoryTable[0].TrialSpectra;
  third.TrialKind = 2;
  ASSERT_EQ(core::AccessHistoryData(0, 2, core::kHistoryWrite), 0);
  COrbanthDlgRD::Hooks hooks = RdHooks();
  int full = 0;
  hooks.measure_full = [&] {
    ++full;
    for (auto& geometry : core::MeasurementResult.Spectra) std::fill(std::begin(geometry), std::end(geometry), 0.6);
    return platform::ui::IDOK;
  };
  hooks.measure_compact = [] { return platform::ui::IDCANCEL; };
  COrbanthDlgRD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testing::SendCommand(dlg, rd_ids::kMeasureTarget);
    d.LeftClickAt({1200, 40});
  });
  core::MeasureConditions = conditions;
  ASSERT_EQ(full, 1);
  core::ClearHistoryData(0);
  for (const int step : {0, 2}) {
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
    EXPECT_GT(core::HistoryTable[step].ColourValues[0][3], 1.0) << "step " << step;
  }
}

// REINPUT hands the shown candidate of a two-coat work to the edition's Re-Input; OK writes
// the formula back and the colour-material total follows it.
TEST_F(RdWindowTest, ReinputOfTheShownCandidateWritesItBackAndTotalsIt) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.CorrectionType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  Empty(c.Formula);
  c.Formula.Ids[0] = 6, c.Formula.Amounts[0] = 40.0;
  c.Formula.Ids[1] = 2, c.Formula.Amounts[1] = 20.004;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  testkit::ModalAnswers answers;
  answers.AnswerNext(gui::reinput::kEditionReinputDialogId, [] {
    EXPECT_DOUBLE_EQ(core::ReinputExchange.amounts[0], 40.0);
    core::ReinputExchange.amounts[0] = 30.0;
    return platform::ui::IDOK;
  });
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({700, 680});  // region 15, REINPUT
  });
  EXPECT_EQ(answers.Answered().size(), 1u);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 30.0);
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 50.0);
}

TEST_F(RdWindowTest, ScreenshotsInTwoLanguages) {
  for (int i = 0; i < 3; ++i) std::snprintf(core::ColorantName[0][i], 64, "Colour %02d", i);
  core::ColorantCount[0] = 3;
  core::WorkRecord& w = core::WorkTable[0];
  std::strcpy(w.Name, "Demo work");
  std::strcpy(w.HeaderText4, "MAKER");
  w.CoatType = 0;
  engine::BatchSize(w) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& o = core::OutputTable[0];
  Empty(o.Formula);
  o.Formula.Ids[0] = 0, o.Formula.Amounts[0] = 30.0;
  o.Formula.Ids[1] = 2, o.Formula.Amounts[1] = 12.5;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  struct Case {
    int edition, language;
    const char* file;
    const char* caption;
  };
  for (const Case c :
       {Case{5, 0, "rd-edition5-english.png", "RDM Velmora Ver 1.7.0.11 ENGLISH MODE"},
        Case{13, 6, "rd-edition13-korean.png", "RDM Velmora PRODUCT Ver 1.7.0.11 KOREAN MODE REMAKE for Labo."}}) {
    core::EditionCode = c.edition;
    core::CurrentLanguage = c.language;
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      d.Paint();
      // One invalidation, one paint: the colour requests of the repaint schedule no other.
      const int paints = dlg.Paints();
      dlg.Invalidate();
      d.Paint();
      EXPECT_EQ(dlg.Paints(), paints + 1);
      EXPECT_EQ(dlg.DifferenceFieldRenders(), 1) << "the difference field is drawn once and kept";
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      ASSERT_TRUE(dlg.LastFormulaPanel().drawn);
      bool row = false;
      for (const auto& t : dlg.LastFormulaPanel().texts) row |= t.text.find("Colour 00") != std::string::npos;
      EXPECT_TRUE(row);
      EXPECT_TRUE(d.Screenshot(c.file));
    });
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(RdWindowTest, SimulationThreeOnTheMeasuredFirstBatchMakesItCalculatedAndPutsTheWindowBack) {
  MeasuredFirstBatch();
  testkit::ModalAnswers answers;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = 0;
    const platform::gfx::Rect placed = dlg.GetWindowRect();
    for (const int answer : {platform::ui::IDCANCEL, platform::ui::IDOK}) {
      answers.AnswerNext(gui::simulation::kSimulateAppearanceDialogId, [answer] { return answer; });
      dlg.OnSimulation3();
      EXPECT_EQ(core::HistoryTable[0].TrialKind, answer == platform::ui::IDOK ? 1 : 2);
      const platform::gfx::Rect now = dlg.GetWindowRect();
      EXPECT_EQ(now.right - now.left, placed.right - placed.left);
      EXPECT_EQ(now.bottom - now.top, placed.bottom - placed.top);
    }
  });
  EXPECT_EQ(answers.Answered().size(), 2u);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using testing::SendCommand;

// The synthetic colorant set for the tests that predict, cleared after them.
struct PredictingSet {
  PredictingSet() {
    calc::testing::LoadSyntheticSet();
    window_testing::SetGeometries(5);
  }
  ~PredictingSet() {
    engine::testing::ClearPrimaryAndConstants();
    calc::testing::SyntheticSetLoaded() = false;
  }
};

// The CCM choice belongs to the work: each work shows its own lamp.
TEST_F(RdWindowTest, TheCcmChoiceIsKeptPerWork) {
  core::WorkTable[0].CcmSelection = 0;
  core::WorkTable[1].CcmSelection = 0;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    using namespace rd_ids;
    SendCommand(dlg, kTwoCoatCcm);
    EXPECT_EQ(dlg.CcmSelection(), 3);
    SendCommand(dlg, kNextWork);
    ASSERT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(dlg.CcmSelection(), 0) << "the next work has chosen nothing yet";
    SendCommand(dlg, kThreeCoatCcm);
    SendCommand(dlg, kPrevWork);
    ASSERT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(dlg.CcmSelection(), 3);
    EXPECT_EQ(core::WorkTable[1].CcmSelection, 4);
  });
}

// The colour-difference viewer leaves the formula report as the print layout.
TEST_F(RdWindowTest, ColourDifferenceLeavesTheFormulaReport) {
  int report_inside = -1;
  COrbanthDlgRD dlg({}, RdHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::ReportType = 5;
    testkit::OnNextModal([&](testkit::Driver& viewer) {
      report_inside = core::ReportType;
      viewer.dialog().EndDialog(platform::ui::IDOK);
    });
    SendCommand(dlg, rd_ids::kColorDifference);
    EXPECT_EQ(core::ReportType, 0);
    d.LeftClickAt({1200, 40});
  });
  EXPECT_EQ(report_inside, 1) << "the viewer's own layout while it is open";
}

// The buttons no click region reaches open their dialogs from their command messages; the
// candidate list opens in its list mode whatever History left.
TEST_F(RdWindowTest, ToolButtonsOpenTheirDialogs) {
  struct Case {
    int button, dialog;
  };
  const Case cases[] = {
      {rd_ids::kPrimaryData, gui::primarydata::kPrimaryDataDialogId},
      {rd_ids::kSetComponents, gui::selection::kSelectDialogId},
      {rd_ids::kIlluminant, gui::colourtools::kIlluminantDialogId},
      {rd_ids::kTolerance, gui::tolerance::kToleranceDialogId},
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId},
      {rd_ids::kManualSimulation, gui::simulation::thickness::kCostDialogId},
      {rd_ids::kCopyTo, gui::pickers::kMasterRdDialogId},
      {rd_ids::kWorkNumber, gui::pickers::kMasterRdDialogId},
      {rd_ids::kHistory, gui::candidates::kCandidateEightLanguageDialogId},
      {rd_ids::kCandidate, gui::candidates::kCandidateEightLanguageDialogId},
  };
  std::vector<int> modes;
  for (const Case& c : cases)
    answers_.Answer(c.dialog, [&modes, c] {
      if (c.dialog == gui::candidates::kCandidateEightLanguageDialogId) modes.push_back(core::CandidateDialogMode);
      return platform::ui::IDCANCEL;
    });
  int substrate_reads = 0;
  COrbanthDlgRD::Hooks hooks = RdHooks();
  hooks.measure_compact = [&] { return ++substrate_reads, platform::ui::IDCANCEL; };
  COrbanthDlgRD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      const std::size_t before = answers_.Answered().size();
      SendCommand(dlg, c.button);
      ASSERT_EQ(answers_.Answered().size(), before + 1) << c.button;
      EXPECT_EQ(answers_.Answered().back(), c.dialog) << c.button;
    }
    SendCommand(dlg, rd_ids::kSubstrate);
    EXPECT_EQ(substrate_reads, 1) << "the substrate is read in the compact dialog";
    const std::size_t before = answers_.Answered().size();
    SendCommand(dlg, rd_ids::kManual);
    EXPECT_EQ(answers_.Answered().size(), before) << "Manual does nothing";
    d.LeftClickAt({1200, 40});
  });
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
}

// Set Components on a correction step: the texture data the correction uses follow the
// target's spectrum and image values; a target with neither is refused before the dialog.
TEST_F(RdWindowTest, SetComponentsOfACorrectionTakesTheTextureKindFromTheTarget) {
  struct Case {
    double spectrum;
    float image;
    int coat_type, kind;
  };
  const Case cases[] = {{0.5, 0.0f, 1, 0}, {0.5, 2.0f, 1, 1}, {0.0, 2.0f, 1, 2}, {0.0, 0.0f, 1, -1}, {0.0, 2.0f, 3, 0}};
  int opened_kind = -9;
  answers_.Answer(gui::selection::kCorrectionSelectDialogId, [&] {
    opened_kind = core::TextureKind;
    return platform::ui::IDCANCEL;
  });
  for (const Case& c : cases) {
    opened_kind = -9;
    const std::size_t shown = prompts_.Texts().size();
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::WorkRecord& w = core::WorkTable[0];
      w.TargetSpectra[0][0] = c.spectrum;
      w.ImageStats.Rows[0][0][0] = c.image;
      w.CoatType = c.coat_type;
      core::CurrentHistoryStep = 1;
      SendCommand(dlg, rd_ids::kSetComponents);
      core::CurrentHistoryStep = -1;
    });
    if (c.kind == -1) {
      EXPECT_EQ(opened_kind, -9);
      EXPECT_EQ(core::TextureKind, -1);
      ASSERT_EQ(prompts_.Texts().size(), shown + 1);
      EXPECT_EQ(prompts_.Texts().back(), "Nothing Target Information.");
    } else {
      EXPECT_EQ(opened_kind, c.kind) << c.spectrum << " " << c.image << " " << c.coat_type;
    }
  }
}

// The simulations store the new prediction of the shown step on OK: a measured step becomes a
// formula-set one, an opened one (-1) keeps its kind, and a cancelled dialog changes nothing.
// Simulation 3 predicts the image bands too while the job weighs image values.
TEST_F(RdWindowTest, SimulationsStoreTheNewPredictionOfTheShownStep) {
  struct Case {
    int button, dialog, kind, answer, kind_after;
    int texture_kind = 0;
    bool image_bands = false;
  };
  const int sim3 = gui::simulation::kSimulateAppearanceDialogId;
  const Case cases[] = {
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, 2, platform::ui::IDOK, 1},
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, 2, platform::ui::IDCANCEL, 2},
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, -1, platform::ui::IDOK, -1},
      {rd_ids::kManualSimulation, gui::simulation::thickness::kCostDialogId, 2, platform::ui::IDOK, 1},
      {rd_ids::kManualSimulation, gui::simulation::thickness::kCostDialogId, -1, platform::ui::IDOK, -1},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 1, true},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 2, true},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 0, false},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDCANCEL, 2, 1, false},
      {rd_ids::kSimulation3, sim3, -1, platform::ui::IDOK, -1},
  };
  constexpr float kOldBand = 1234.5f;
  const PredictingSet set;
  for (const Case& c : cases) {
    MeasuredFirstBatch();
    core::HistoryTable[0].TrialKind = c.kind;
    core::HistoryTable[0].TrialSpectra[2][5] = 0.25;
    std::memset(core::HistoryTable[0].ColourValues, 0, sizeof core::HistoryTable[0].ColourValues);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    answers_.AnswerNext(c.dialog, [&c] { return c.answer; });
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::CurrentHistoryStep = 0;
      core::TextureKind = c.texture_kind;
      float& band = core::HistoryTable[0].ImageStats.Rows[0][3][0];
      band = kOldBand;
      SendCommand(dlg, c.button);
      if (c.button == rd_ids::kSimulation3) {
        EXPECT_EQ(band != kOldBand, c.image_bands) << "texture kind " << c.texture_kind;
      }
    });
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_EQ(h.TrialKind, c.kind_after) << c.button << " " << c.kind;
    const bool stored = c.answer == platform::ui::IDOK;
    EXPECT_EQ(h.TrialSpectra[2][5] != 0.25, stored) << "the prediction replaces the reading";
    EXPECT_EQ(h.ColourValues[2][3] != 0.0, stored) << "with its difference against the target";
  }
}

TEST_F(RdWindowTest, ASimulatedCandidateIsWrittenWithItsOutputs) {
  const PredictingSet set;
  MeasuredFirstBatch();
  core::ClearHistoryData(0);
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  Empty(c.Formula);
  c.Formula.Ids[0] = 3, c.Formula.Amounts[0] = 10.0;
  c.PredictedSpectra[1][4] = 0.125;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  answers_.AnswerNext(gui::simulation::kSimulateGraphDialogId, [] { return platform::ui::IDOK; });
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    SendCommand(dlg, rd_ids::kGraphSimulation);
  });
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_NE(core::OutputTable[0].PredictedSpectra[1][4], 0.125);
  EXPECT_NE(core::OutputTable[0].ColourValues[1][3], 0.0);
}

// The calculation press stores the job's weights before it starts: colour only, or with the
// sparkle values of a BYK Micro Tri Effect target. The correction through the formula then
// runs on colour alone, the correction by added weight with the texture kind.
TEST_F(RdWindowTest, CalculationStoresTheJobWeightsOfItsTextureKind) {
  struct Case {
    int model, correction_mode, run_kind;
    std::vector<int> priority, sparkle;
  };
  const Case cases[] = {
      {0, 1, 0, {100, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {12, 1, 0, {100, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {41, 1, 0, {50, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}},
      {41, 0, 3, {50, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.TextureValues[core::kTextureSg15] = 4.0f;
    w.CorrectionAutoMode = c.correction_mode;
    w.PriorityOn = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::CurrentInstrumentModel = c.model;
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      d.LeftClickAt({400, 680});  // region 13
      ASSERT_TRUE(dlg.Core().Calc().Active()) << "model " << c.model << ", correction " << c.correction_mode;
      EXPECT_EQ(core::TextureKind, c.run_kind)
          << "what the run matches, model " << c.model << ", correction " << c.correction_mode;
      Release();
      d.FireTimer(kRdPollTimer);
    });
    core::CurrentInstrumentModel = 0;
    std::fill(std::begin(w.Tolerance.GravFactor), std::end(w.Tolerance.GravFactor), std::int16_t{0});
    w.PriorityOn = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
              (std::vector<int>{60, 0, 100, 0, 90}));
    EXPECT_EQ(std::vector<int>(w.AngleWeights, w.AngleWeights + 5), (std::vector<int>{60, 0, 100, 0, 90}));
    EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10), c.priority) << c.model;
    EXPECT_EQ(std::vector<int>(w.TextureWeights, w.TextureWeights + 10), c.sparkle) << c.model;
    EXPECT_EQ(w.PriorityOn, 1);
  }
}

// A new formulation searched on the worker matches colour alone, also for a BYK Micro Tri
// Effect target whose sparkle makes the press choose texture kind 3.
TEST_F(RdWindowTest, AFormulationSearchRunsOnColourAloneWhateverThePressChose) {
  core::ColorantCount[core::kAbsorption] = 10;
  double* const data[2] = {&core::ClLevelSpectraW[2][0][0][0], &core::ClLevelSpectraW[4][0][0][0]};
  const double kept[2] = {*data[0], *data[1]};
  *data[0] = *data[1] = 0.4;
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  w.CalculationMode = 0;
  w.TextureValues[core::kTextureSg15] = 4.0f;
  for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
  std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
  w.SelectionStates[core::kAbsorption][2] = w.SelectionStates[core::kAbsorption][4] = 1;
  w.ColorantCounts[core::kAbsorption] = 1;  // one of the two a formula: a search
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (const std::pair<int, int>& c : {std::pair{41, 0}, std::pair{0, 0}}) {
    const int model = c.first, kind = c.second;
    core::CurrentInstrumentModel = model;
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.LeftClickAt({400, 680});  // region 13
      ASSERT_TRUE(dlg.Core().Calc().Active()) << "model " << model;
      EXPECT_EQ(worker_.started, (std::vector<std::string>{"FormulateTwoCoatThread"}));
      // The press did choose texture for the Tri Effect target: its sparkle weights are stored.
      EXPECT_EQ(core::WorkTable[0].TextureWeights[1], model == 41 ? 10 : 0) << "model " << model;
      EXPECT_EQ(core::TextureKind, kind) << "model " << model;
      Release();
      d.FireTimer(kRdPollTimer);
    });
  }
  for (int k = instruments::kUnrecordedModel; k < 2; ++k) *data[k] = kept[k];
  core::CurrentInstrumentModel = instruments::kUnrecordedModel;
}

// The plant's calculation press appends and opens the classes a correction may change by the
// coat type's layers; edition 5 leaves them.
TEST_F(RdWindowTest, ThePlantsCalculationSetsTheCorrectionClassesOfItsLayers) {
  struct Case {
    int edition, coat_type, fix;
    std::vector<int> base, top;
    int correction_type;
    bool solid_trial = false;  // the measured batch holds no effect colorant
  };
  const Case cases[] = {
      {13, 1, 0, {1, 1, 1, 1}, {0, 0, 0, 0}, 1}, {13, 1, core::kFixValue, {1, 0, 0, 1}, {0, 0, 0, 0}, 1},
      {13, 4, 0, {1, 0, 0, 1}, {1, 1, 1, 1}, 1}, {13, 6, 0, {1, 1, 1, 1}, {1, 0, 0, 1}, 1},
      {5, 4, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},  {13, 1, 0, {1, 1, 1, 1}, {0, 0, 0, 0}, 1, true},
  };
  for (const Case& c : cases) {
    core::EditionCode = c.edition;
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat_type;
    w.CorrectionType = 0;
    w.AppendMode = 2;
    core::FixControl(w)[4] = static_cast<std::int16_t>(c.fix);
    for (auto& row : w.ClassLists) std::fill(std::begin(row), std::end(row), std::int16_t{0});
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    if (c.solid_trial) {
      core::GroupedFormula& f = core::HistoryTable[0].Formula;
      std::fill(f.Ids + core::kMetallicSlot0, f.Ids + core::kFlopSlot0, -1);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    }
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
      d.LeftClickAt({400, 680});  // region 13
      Release();
      d.FireTimer(kRdPollTimer);
    });
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(std::vector<int>(w.ClassLists[1], w.ClassLists[1] + 4), c.base) << c.edition << " " << c.coat_type;
    EXPECT_EQ(std::vector<int>(w.ClassLists[3], w.ClassLists[3] + 4), c.top) << c.edition << " " << c.coat_type;
    EXPECT_EQ(w.CorrectionType, c.correction_type);
    EXPECT_EQ(w.AppendMode, c.edition == 13 ? 0 : 2);
  }
}

// Accuracy hands the shown measured step to the check with the work's structure code; without a
// measured step shown it opens nothing.
TEST_F(RdWindowTest, AccuracyHandsTheMeasuredStepWithTheStructureCode) {
  struct Case {
    int coat_type, step, kind, structure;
    bool opens;
  };
  const Case cases[] = {{4, 0, 2, 2, true}, {108, 0, 2, 104, true}, {1, -1, 2, 0, false}, {1, 0, 1, 0, false}};
  for (const Case& c : cases) {
    MeasuredFirstBatch();
    core::HistoryTable[0].TrialKind = c.kind;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    bool opened = false;
    core::AccuracyInputRecord seen;
    answers_.AnswerNext(gui::primarydata::kAccuracyDialogId, [&] {
      opened = true;
      seen = core::AccuracyInput;
      return platform::ui::IDCANCEL;
    });
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::WorkTable[0].CoatType = c.coat_type;
      core::CurrentHistoryStep = c.step;
      SendCommand(dlg, rd_ids::kAccuracy);
    });
    EXPECT_EQ(opened, c.opens) << c.coat_type << " " << c.step << " " << c.kind;
    if (!opened) continue;
    EXPECT_EQ(seen.StructureCode, c.structure) << c.coat_type;
    EXPECT_DOUBLE_EQ(seen.StandardSpectra[0][0], 0.5);
    EXPECT_DOUBLE_EQ(seen.TrialSpectra[0][0], 0.25);
    EXPECT_EQ(seen.GroupedIds[0], 3);
  }
}

// Copy To asks with the destination's number in both places, copies the work's records and
// says so; No copies nothing.
TEST_F(RdWindowTest, CopyToAsksWithTheNumberCopiesAndSaysSo) {
  MeasuredFirstBatch();
  std::strcpy(core::WorkTable[0].Name, "Copied work");
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  answers_.Answer(gui::pickers::kMasterRdDialogId, [] {
    core::MasterPickerArgs.PickedNumber = 11;
    return platform::ui::IDOK;
  });
  for (const int answer : {platform::prompt::IDNO, platform::prompt::IDYES}) {
    const std::size_t shown = prompts_.Texts().size();
    prompts_.Answer(answer);
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) { SendCommand(dlg, rd_ids::kCopyTo); });
    std::vector<std::string> expected{
        "This data copy to Number 12. Previous Number 12 data will be over writed. Are you OK?"};
    if (answer == platform::prompt::IDYES) expected.push_back("Copy Completed.");
    const std::vector<std::string> texts = prompts_.Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()), expected);
    EXPECT_EQ(core::CurrentWork, 0) << "the current work stays current";
    core::WorkTable[11] = core::WorkRecord{};
    ASSERT_EQ(core::AccessTargetData(11, core::kTargetRead), 0);
    EXPECT_EQ(std::string(core::WorkTable[11].Name), answer == platform::prompt::IDYES ? "Copied work" : "");
  }
  core::WorkTable[11] = core::WorkRecord{};
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The busy dial: a grey cross under a black disc, and a hand that turns; each call covers the
// hands before it inside the disc, so only their tips outside it stay.
TEST_F(RdWindowTest, BusyDialKeepsOnlyTheTipsOfEarlierHands) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kJudgement).GetClientRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GT(w, 40);
    // A point of the dial's 400 x 200 field, y up from the centre.
    auto at = [&](int x, int y) { return d.Pixel(id::kJudgement, w / 2 + x * w / 400, h / 2 - y * h / 200); };
    const platform::gfx::Color blue = platform::gfx::RGB(50, 50, 200), black = platform::gfx::RGB(0, 0, 0);
    dlg.DrawBusyIndicator();  // the first hand, straight up, in the first turn's blue
    EXPECT_EQ(at(0, 40), blue) << "the hand inside the disc";
    EXPECT_EQ(at(-85, 0), platform::gfx::RGB(100, 100, 100)) << "the cross beyond the disc";
    EXPECT_EQ(at(30, 30), black);
    dlg.DrawBusyIndicator();  // six degrees on
    EXPECT_EQ(at(0, 40), black) << "covered by the disc";
    dlg.DrawBusyIndicator();
    // The tips of the hands at 6 and 12 degrees cross the row 80 up, right of the cross.
    int tips = 0;
    for (int x = w / 2 + 2; x <= w / 2 + 30 * w / 400; ++x)
      tips += d.Pixel(id::kJudgement, x, h / 2 - 80 * h / 200) == blue;
    EXPECT_GE(tips, 2) << "the earlier tips stay";
    EXPECT_EQ(at(0, 40), black);
  });
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// PRT writes the print-out text before it asks for a printer, so a cancelled dialog still
// leaves a new one.
TEST_F(RdWindowTest, ACancelledPrintStillRewritesThePrintOutText) {
  const std::filesystem::path text = platform::fs::HostPath(std::string(database::kFormulationTextPath));
  std::filesystem::create_directories(text.parent_path());
  std::filesystem::remove(text);
  int asked = 0;
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    ++asked;
    EXPECT_TRUE(std::filesystem::exists(text)) << "written before the dialog";
    return std::optional<platform::ui::PrintChoice>();
  });
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) { d.LeftClickAt({930, 40}); });  // region PRT
  platform::ui::InstallPrinterChooser({});
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(text));
}

// The coat kind's picture from the edition folder stands over the top of the formula panel;
// a kind whose picture is missing draws none.
TEST_F(RdWindowTest, CoatKindPictureStandsOverTheFormulaPanel) {
  platform::gfx::Image red = platform::gfx::Image::Create(8, 8);
  {
    platform::gfx::Canvas c(red);
    c.FillSolidRect(platform::gfx::Rect{0, 0, 8, 8}, platform::gfx::RGB(255, 0, 0));
  }
  const std::filesystem::path file = platform::fs::HostPath("C:\\Corvane\\TL_RDM\\3C.BMP");
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(red.Save(file));
  for (const int coat : {4, 0}) {  // three-coat has its picture, two-coat's is not there
    core::WorkTable[0].CoatType = coat;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      dlg.Invalidate();
      const bool shown = d.Pixel(rd_ids::kFormulaPanel, 142, -88) == platform::gfx::RGB(255, 0, 0);
      EXPECT_EQ(shown, coat == 4) << coat;
    });
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Opening the window sets the edition's list font and clears the primary-data check flag.
TEST_F(RdWindowTest, OpeningSetsTheHangulListFontAndClearsTheCheckFlag) {
  core::CurrentCharacterSet = 0;
  core::PrimaryDataCheckActive.store(1);
  core::CalcLaunchMode = core::kLaunchWeightCorrection;
  RunRd([&](testkit::Driver&, COrbanthDlgRD&) {
    EXPECT_EQ(core::CurrentCharacterSet, 1);
    EXPECT_EQ(core::PrimaryDataCheckActive.load(), 0);
    EXPECT_EQ(core::CalcLaunchMode, core::kLaunchFormulation) << "no correction by weight left over";
  });
  core::PrimaryDataCheckActive.store(0);
}

// The difference view is one word with the enlarged graph window: opening starts on the colour
// plane, and a flip here is the plane the enlarged window then shows.
TEST_F(RdWindowTest, TheDifferenceViewIsTheWordTheEnlargedGraphShares) {
  core::DifferencePlotMode = 1;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    EXPECT_EQ(core::DifferencePlotMode, 0);
    constexpr int kTwoCoatWork = 0;
    static_assert(core::IsTwoCoat(kTwoCoatWork));
    core::WorkTable[core::CurrentWork].CoatType = kTwoCoatWork;
    testing::SendCommand(dlg, rd_ids::kDifferenceView);
    EXPECT_EQ(core::DifferencePlotMode, 1);
    testing::SendCommand(dlg, rd_ids::kDifferenceView);
    EXPECT_EQ(core::DifferencePlotMode, 0);
  });
  core::DifferencePlotMode = 0;
}

}  // namespace
}  // namespace app
