// The eight-language main window: its click table and what acts by edition and instrument, the
// opening, keys and hidden controls, the refusals while busy, the coat kinds, Re-Input, the tool
// buttons and their dialogs, and screenshots in two languages.

#include "app/editions/eight_language/rd_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "database/store/trial_fields.h"
#include "gui/candidates/eight_language_dialog.h"
#include "gui/colourtools/illuminant_dialog.h"
#include "gui/database/database_control_rd.h"
#include "gui/graphs/view3d_state.h"
#include "gui/pickers/master_pickers.h"
#include "gui/primarydata/accuracy_dialog.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
namespace ui = platform::ui;
using namespace rd_testing;
using testing::SendCommand;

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
      {5, 12, 0, 0, "RDM Velmora Ver 1.7.0.11"},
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

// The template's hidden edits, labels, key lists and frames are there for the window's data
// and painters, and none of them shows.
// The work's three sample pictures come with it: here the target's alone is there.
TEST_F(RdWindowTest, TheWorksSamplePicturesComeWithIt) {
  const std::string file = gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, 0, 0, 0);
  const std::filesystem::path host = platform::fs::HostPath(file);
  std::filesystem::create_directories(host.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(host));
  core::CurrentWork = 0;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    EXPECT_EQ(dlg.SampleImageLoaded(0), 1);
    EXPECT_EQ(dlg.SampleImageLoaded(1), 0);
    EXPECT_EQ(dlg.SampleImageLoaded(2), 0);
    // An OK of the database dialog reloads them: the target's is gone now; a cancel keeps them.
    std::filesystem::remove(host);
    testkit::ModalAnswers answers;
    answers.AnswerNext(gui::database::kDatabaseControlRdDialogId, [] { return ui::IDCANCEL; });
    SendCommand(dlg, id::kDatabase);
    EXPECT_EQ(dlg.SampleImageLoaded(0), 1);
    answers.AnswerNext(gui::database::kDatabaseControlRdDialogId, [] { return ui::IDOK; });
    SendCommand(dlg, id::kDatabase);
    EXPECT_EQ(dlg.SampleImageLoaded(0), 0);
  });
}

// The shown candidate's or step's picture follows the arrows; a deleted work lets all three go.
TEST_F(RdWindowTest, TheArrowsReloadTheShownPictureAndADeletedWorkReleasesThem) {
  const std::vector<std::filesystem::path> files = {
      platform::fs::HostPath(gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, 0, 0, 0)),
      platform::fs::HostPath(gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 1, 0, 1, 0))};
  for (const std::filesystem::path& file : files) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(file));
  }
  core::CurrentWork = 0;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = -1;
    SendCommand(dlg, id::kNextCandidate);
    EXPECT_EQ(dlg.SampleImageLoaded(1), 1) << "candidate 1 has a picture";
    SendCommand(dlg, id::kPrevCandidate);
    EXPECT_EQ(dlg.SampleImageLoaded(1), 0) << "candidate 0 has none";
    SendCommand(dlg, id::kNextCandidate);
    ASSERT_EQ(dlg.SampleImageLoaded(0), 1);
    prompts_.Answer(platform::prompt::IDYES);
    SendCommand(dlg, id::kDeleteWork);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(dlg.SampleImageLoaded(slot), 0) << slot;
  });
  for (const std::filesystem::path& file : files) std::filesystem::remove(file);
}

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

TEST_F(RdWindowTest, RegionsThatDoNothingAndTheirMessages) {
  core::EditionCode = 13;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const int coat = core::WorkTable[0].CoatType, ccm = dlg.CcmSelection();
    ClickAreaOf(d, dlg, id::kSolidCcm);  // in edition 13
    EXPECT_EQ(dlg.CcmSelection(), ccm);
    EXPECT_EQ(core::WorkTable[0].CoatType, coat);
    ClickAreaOf(d, dlg, id::kDifferenceView);  // without a BYK Micro Tri Effect
    EXPECT_EQ(core::DifferencePlotMode, 0);
    Press(d, dlg, id::kCorrection);  // the calculation without a measured target
    EXPECT_EQ(core::TextureKind, -1);
    Press(d, dlg, id::kExportCsv);  // CSV Out in the candidate view
  });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Nothing Target Information.", "Histry position is wrong."}));
  EXPECT_TRUE(worker_.started.empty());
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
      Press(d, dlg, id::kCorrection);  // the calculation without a measured target says so
      EXPECT_EQ(prompts_.Count(), 1u) << "region 13 reached the calculation";
    }
    Press(d, dlg, id::kNextWork);
    EXPECT_EQ(core::CurrentWork, 1);
  });
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Target Information."});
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
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      for (const auto& [coat, correction] : c.steps) {
        Press(d, dlg, id::kCoatKind);
        EXPECT_EQ(core::WorkTable[0].CoatType, coat);
        EXPECT_EQ(core::WorkTable[0].CorrectionType, correction);
        EXPECT_EQ(core::WorkTable[0].AppendMode, 0);
      }
    });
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
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    Press(d, dlg, id::kReinput);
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
      dlg.Invalidate();
      d.Paint();
      Mark(dlg);
      d.Paint();
      EXPECT_TRUE(Marked(dlg)) << "a second repaint was asked for";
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

// The colour-difference viewer leaves the formula report as the print layout.
TEST_F(RdWindowTest, ColourDifferenceLeavesTheFormulaReport) {
  int report_inside = -1;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::ReportType = 5;
    testkit::OnNextModal([&](testkit::Driver& viewer) {
      report_inside = core::ReportType;
      viewer.dialog().EndDialog(platform::ui::IDOK);
    });
    SendCommand(dlg, rd_ids::kColorDifference);
    EXPECT_EQ(core::ReportType, 0);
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
  RunRd(hooks, [&](testkit::Driver&, COrbanthDlgRD& dlg) {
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

// Accuracy hands the shown measured step to the check with the work's structure code; without a
// measured step shown it opens nothing.
TEST_F(RdWindowTest, AccuracyHandsTheMeasuredStepWithTheStructureCode) {
  struct Case {
    int coat_type, step, kind, structure;
    bool opens;
  };
  const Case cases[] = {{4, 0, 2, 2, true}, {108, 0, 2, 104, true}, {1, -1, 2, 0, false}, {1, 0, 1, 0, false}};
  const auto conditions = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 5;  // the measured geometries and bands the hand-over copies
  core::MeasureConditions.BandCount = 31;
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
  core::MeasureConditions = conditions;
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
