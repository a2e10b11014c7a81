// The weighing edition's main window: its opening, icon and picture, the refusals while busy
// and in the edit mode, the work's fields and lists, the navigation, Data Clear, the hidden
// buttons, the measurements, the tool dialogs, Copy To, the options and the panels by coat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <tuple>

#include "app/editions/weighing/tests/wpx_window_fixture.h"
#include "app/editions/weighing/wpx_click_areas.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/stored_entries.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "database/store/search_types.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/common/tests/click_table.h"
#include "gui/panels/tests/recorded_lines.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

using namespace wpx_testing;

TEST_F(WpxWindowTest, TheWindowShowsTheApplicationsIcon) {
  const auto kept = gfx::LoadResource(kWpxWindowIcon);
  gfx::RegisterResource(kWpxWindowIcon, gfx::Image::Create(16, 16));
  RunWpx([](testkit::Driver&, COrbanthDlgWPX& dlg) { EXPECT_TRUE(platform::ui::input::HasWindowIcon(dlg)); });
  if (kept) gfx::RegisterResource(kWpxWindowIcon, *kept);
}

// This edition's weighing shows no colour check: the window turns its switch off.
TEST_F(WpxWindowTest, TheWindowTurnsTheWeighingColourCheckOff) {
  const std::int32_t kept = core::ColourViewsEnabled;
  core::ColourViewsEnabled = 1;
  RunWpx([](testkit::Driver&, COrbanthDlgWPX&) { EXPECT_EQ(core::ColourViewsEnabled, 0); });
  core::ColourViewsEnabled = kept;
}

// The main picture follows the language, also when it changes while the window is open.
TEST_F(WpxWindowTest, TheMainPictureFollowsTheLanguage) {
  const auto picture = [](const char* path, gfx::Color colour) {
    gfx::Image image = gfx::Image::Create(1280, 720);
    gfx::Canvas canvas(image);
    canvas.FillSolidRect(gfx::Rect{0, 0, 1280, 720}, colour);
    canvas.Flush();
    const std::filesystem::path host = platform::fs::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    ASSERT_TRUE(image.Save(host));
  };
  picture(kWpxMainPictureEnglish, gfx::RGB(10, 120, 200));
  picture(kWpxMainPicture, gfx::RGB(200, 60, 10));
  core::CurrentLanguage = core::kLanguageEnglish;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(10, 120, 200));
    core::CurrentLanguage = core::kLanguageJapanese;
    dlg.Invalidate();
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(200, 60, 10));
    core::CurrentLanguage = 3;  // any other language shows the English picture
    dlg.Invalidate();
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(10, 120, 200));
  });
  core::CurrentLanguage = core::kLanguageEnglish;
  std::filesystem::remove(platform::fs::HostPath(kWpxMainPictureEnglish));
  std::filesystem::remove(platform::fs::HostPath(kWpxMainPicture));
}

// Held busy, the buttons, fields and click areas that change the work are taken and do
// nothing, Exit among them; free again, the same weighing click weighs.
TEST_F(WpxWindowTest, WhileBusyTheWorkCommandsAndAreasDoNothing) {
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  picked_work_ = 5;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    core::CurrentScaleModel = 100;
    const std::size_t shown = prompts_.Count();
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      using namespace wpx_ids;
      testing::SendCommands(dlg, {kExit, kSearch, kSearchCorrection, kPreviousWork, kNextWork, kPreviousCandidate,
                                  kNextCandidate, kPreviousHistory, kNextHistory});
      testing::SendCommands(dlg, {kDataFolder, kWorkName, kQuantity1}, platform::ui::EN_KILLFOCUS);
      testing::SendCommands(dlg, {kMaker, kColour}, platform::ui::CBN_SELCHANGE);
      // The whole of both click tables, but the areas that reach a run, the amount display and
      // the edit mode's refusal (ungated: below).
      const std::vector<int> ungated{wpx_ids::kCorrection, wpx_ids::kSolidCcm, wpx_ids::kHgWhite, wpx_ids::kAmountMode,
                                     wpx_ids::kEditModeRefusal};
      gui::testing::ExpectRowsGated(dlg, kWpxClickAreas, ungated);
      for (std::size_t row = 0; row < std::size(kWpxClickAreas); ++row) {
        const auto p = gui::testing::PointOfRow(kWpxClickAreas, row);
        if (p && gui::testing::GatedAt(dlg, kWpxClickAreas, *p)) d.LeftClickAt(*p);
      }
      for (int model : {0, 41}) {  // without and with a texture view
        core::CurrentInstrumentModel = model;
        for (int coat : {0, 3, 5, 6, 4}) {
          core::WorkTable[0].CoatType = coat;
          for (std::size_t row = 0; row < std::size(kWpxDoubleClickAreas); ++row)
            if (auto p = gui::testing::PointOfRow(kWpxDoubleClickAreas, row)) d.DoubleClickAt(*p);
        }
      }
      core::CurrentInstrumentModel = 0;
      core::WorkTable[0].CoatType = 0;
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(weighings_ + remains_ + measurements_ + simulations_, 0);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_EQ(core::DifferenceViewMode, 0);
      EXPECT_EQ(prompts_.Count(), shown);

      // The ungated areas still act: the amount display turns, the edit mode says no.
      const int amounts = core::AmountDisplayMode;
      Press(d, wpx_ids::kAmountMode);
      EXPECT_NE(core::AmountDisplayMode, amounts);
      core::UserDbEditMode = 1;
      Press(d, wpx_ids::kEditModeRefusal);  // the history pager
      core::UserDbEditMode = 0;
      EXPECT_EQ(prompts_.Count(), shown + 1);
      EXPECT_EQ(prompts_.Texts().back(), "Can't operate during Edit Mode.");
      core::AmountDisplayMode = amounts;
    }
    Press(d, wpx_ids::kWeighFirst);
    EXPECT_EQ(weighings_, 1);
  });
}

// The edit mode's refusal of a history click is told in English and Japanese only; in any
// other language the click is refused without a word.
TEST_F(WpxWindowTest, TheEditModesRefusalIsToldOnlyInTheWindowsTwoLanguages) {
  const struct {
    int language;
    const char* told;  // nullptr: no message
  } cases[] = {{0, "Can't operate during Edit Mode."}, {5, "編集モード中は、履歴操作はできません。"}, {12, nullptr}};
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      const int step = core::CurrentHistoryStep;
      const std::size_t shown = prompts_.Count();
      core::CurrentLanguage = c.language;
      core::UserDbEditMode = 1;
      if (c.told) prompts_.Answer(platform::prompt::IDOK);
      Press(d, wpx_ids::kEditModeRefusal);  // the history pager
      core::UserDbEditMode = 0;
      core::CurrentLanguage = 0;
      ASSERT_EQ(prompts_.Count(), shown + (c.told ? 1u : 0u)) << ::testing::PrintToString(prompts_.Texts());
      if (c.told) {
        EXPECT_EQ(prompts_.Texts().back(), c.told);
      }
      EXPECT_EQ(core::CurrentHistoryStep, step) << "the click is refused";
    });
  }
}

// Leaving an edited work ends the edit mode, says so in the window's two languages only, and
// keeps no hit of the edited record's search.
TEST_F(WpxWindowTest, LeavingAnEditedWorkEndsTheEditModeAndItsSearchHits) {
  for (const int language : {static_cast<int>(core::kLanguageEnglish), 3}) {
    SCOPED_TRACE(language);
    core::CurrentWork = 0;
    core::CurrentLanguage = language;
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::UserDbEditMode = 1;
      database::DBHitTable.count = 2;
      database::DBHitTable.entry[0] = 7;
      const std::size_t shown = prompts_.Count();
      testing::SendCommand(dlg, wpx_ids::kNextWork);
      EXPECT_EQ(core::CurrentWork, 1);
      EXPECT_EQ(core::UserDbEditMode, 0);
      EXPECT_EQ(database::DBHitTable.count, 0);
      EXPECT_EQ(database::DBHitTable.entry[0], -1);
      ASSERT_EQ(prompts_.Count() - shown, language == core::kLanguageEnglish ? 1u : 0u);
      if (language == core::kLanguageEnglish) {
        EXPECT_EQ(prompts_.Texts().back(), "User DB Edit Mode Completed.");
      }
    });
  }
}

TEST_F(WpxWindowTest, AMakerAndColourPickedInTheListsAreStoredWithTheWorkAndShownAgainWhenItOpens) {
  const auto kept = std::make_unique<std::uint8_t[]>(sizeof core::DbMasterTable);
  std::memcpy(kept.get(), core::DbMasterTable, sizeof core::DbMasterTable);
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  const auto record = [](int r, const char* key, const char* colour, const char* code, const char* maker) {
    char* rec = reinterpret_cast<char*>(core::DbMasterTable[r]);
    std::strcpy(rec, key), std::strcpy(rec + 13, colour), std::strcpy(rec + 39, code), std::strcpy(rec + 65, maker);
  };
  record(0, "001", "RED", "1", "001ALDEN");
  record(1, "002", "WHITE", "0", "002BREM");
  record(2, "002", "PEARL", "3", "002BREM");
  core::WorkTable[0].CoatType = 1;
  engine::BatchSize(core::WorkTable[0]) = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCount(), 3);
    ASSERT_TRUE(d.Choose(wpx_ids::kMaker, 2));
    const platform::ui::ComboBox colours = d.Get<platform::ui::ComboBox>(wpx_ids::kColour);
    ASSERT_EQ(colours.GetCount(), 3);
    EXPECT_EQ(colours.GetLBText(2), "PEARL");
    ASSERT_TRUE(d.Choose(wpx_ids::kColour, 2));
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), " 1000.0") << "a three-coat work shows both quantities";
    core::WorkTable[0].CoatType = 0;  // what the file holds comes back below
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText4), "002BREM");
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText3), "PEARL");
    EXPECT_EQ(core::WorkTable[0].CoatType, 6);
  });
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetCurSel(), 2);
  });
  // Rows remembered under another master list: the texts find the maker and colour again.
  core::WorkTable[0].WorkListRows[0] = 1, core::WorkTable[0].WorkListRows[1] = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetLBText(2), "PEARL");
  });
  // In the edit mode a candidate taken from the list finds the rows again by the texts; a
  // maker the list lacks leaves the remembered row as it was.
  platform::text::CopyToField("009", core::WorkTable[0].HeaderText4);
  core::WorkTable[0].WorkListRows[0] = 2;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.candidates = [] { return platform::ui::IDOK; };
  RunWpx(hooks, [&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    core::UserDbEditMode = 1;
    testing::SendCommand(dlg, wpx_ids::kCandidate);
    core::UserDbEditMode = 0;
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 0);
    EXPECT_EQ(core::WorkTable[0].WorkListRows[0], 2);
  });
  core::WorkTable[0].WorkListRows[0] = core::WorkTable[0].WorkListRows[1] = 0;
  std::memcpy(core::DbMasterTable, kept.get(), sizeof core::DbMasterTable);
}

TEST_F(WpxWindowTest, DataClearAsksFirstAndLeavesAnEmptyWorkOfTwice1000Grams) {
  MeasuredFirstBatch(6);
  // Measure type 1 keeps its files on a clear.
  const std::string picture = TargetPictureOnTheTextureSummary();
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.Pump();
    EXPECT_TRUE(dlg.target_picture_loaded(0));
    prompts_.Answer(platform::prompt::IDNO);
    Press(d, wpx_ids::kDataClear);
    ASSERT_EQ(prompts_.Texts().back(), "Warning - Data Delete !! Are you Sure ?");
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2) << "No keeps the work";
    prompts_.Answer(platform::prompt::IDYES);
    Press(d, wpx_ids::kDataClear);
    d.Pump();
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity1), "1000.0");
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
    EXPECT_FALSE(dlg.target_picture_loaded(0)) << "the deleted data's picture is not shown on";
  });
  std::filesystem::remove(platform::fs::HostPath(picture));
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[0]), 1000.0);
}

// Data Clear empties the candidates' picture records of every image angle the measure type
// carries, not only the first.
TEST_F(WpxWindowTest, DataClearEmptiesThePictureRecordsOfEveryImageAngle) {
  MeasuredFirstBatch(6);
  const core::ScopedMeasureType two_angles(3);
  ASSERT_TRUE(core::MeasureTypeHasImageAngle(3, 2));
  core::OutputTable[0].ImageStats.Rows[0][0][0] = 4.0f;
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 5.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    d.Pump();
    prompts_.Answer(platform::prompt::IDYES);
    Press(d, wpx_ids::kDataClear);
    d.Pump();
  });
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 9.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[0][0][0], 0.0f);
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[1][0][0], 0.0f) << "the second angle's record";
}

// The stepping buttons, "Re-Input" and "Candidate" follow the shown candidate or step, from
// the window's start on.
TEST_F(WpxWindowTest, TheNavigationButtonsFollowTheShownCandidateOrStep) {
  const struct {
    int step, candidate;
    bool previous_step, next_step, previous_candidate, next_candidate, candidate_button;
  } cases[] = {
      {-1, 0, false, true, false, true, true}, {-1, 99, false, true, true, false, true},
      {-1, 50, false, true, true, true, true}, {9, 0, true, false, false, false, false},
      {4, 0, true, true, false, false, false},
  };
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    const auto enabled = [&](int id) { return dlg.GetDlgItem(id).IsWindowEnabled(); };
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "step " << c.step << ", candidate " << c.candidate);
      if (c.step != -1 || c.candidate != 0) {  // the first case is the window as it starts
        core::CurrentHistoryStep = c.step;
        core::CurrentOutput = c.candidate;
        dlg.RefreshPanels();
      }
      EXPECT_TRUE(enabled(wpx_ids::kReInput));
      EXPECT_EQ(enabled(wpx_ids::kPreviousHistory), c.previous_step);
      EXPECT_EQ(enabled(wpx_ids::kNextHistory), c.next_step);
      EXPECT_EQ(enabled(wpx_ids::kPreviousCandidate), c.previous_candidate);
      EXPECT_EQ(enabled(wpx_ids::kNextCandidate), c.next_candidate);
      EXPECT_EQ(enabled(wpx_ids::kCandidate), c.candidate_button);
    }
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  });
}

// Started again on another paint system, the window shows the pictures of the new folder,
// not those it held for the same work number of the old one.
TEST_F(WpxWindowTest, StartingAgainDropsThePicturesOfTheFolderBefore) {
  const std::string picture = TargetPictureOnTheTextureSummary();
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.options = [] {
    core::CurrentPaintSystem = 3;
    return platform::ui::IDOK;
  };
  RunWpx(hooks, [&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.Pump();
    ASSERT_TRUE(dlg.target_picture_loaded(0));
    std::filesystem::remove(platform::fs::HostPath(picture));  // the other folder has none
    Press(d, wpx_ids::kOption);                                // options
    d.Pump();
    EXPECT_FALSE(dlg.target_picture_loaded(0));
  });
}

// The candidates are stored at the first image angle only; with an instrument of more angles
// they are read back so, without the other angles' files, and the work opens without a
// message and is stored with its default batch.
TEST_F(WpxWindowTest, AWorkOpensWithAMultiAngleImageInstrument) {
  MeasuredFirstBatch(1);
  engine::BatchSize(core::WorkTable[0]) = 0.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  ASSERT_EQ(core::WriteOutputsFirstImageOnly(0), 0);
  for (const std::string* path : {&core::DataPathTable.OPTdataImage2Path, &core::DataPathTable.OPTdataImage3Path})
    std::filesystem::remove(platform::fs::HostPath(*path));
  const std::int32_t measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 6;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) { EXPECT_EQ(d.Text(wpx_ids::kQuantity1), " 1000.0"); });
  core::MeasureConditions.MeasureType = measure_type;
  for (const std::string& text : prompts_.Texts()) EXPECT_EQ(text.find("Image"), std::string::npos) << text;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0);
}

// The next work, layered and without a first-coat quantity, opens with the default batch for
// that coat, stored, and a search after it weighs texture when its target has sparkle.
TEST_F(WpxWindowTest, AWorkLoadedWithoutAFirstCoatQuantityGetsTheDefaultAndItsTargetsTextureKind) {
  for (const float sparkle : {2.0f, 0.0f}) {
    SCOPED_TRACE(sparkle);
    core::WorkRecord& next = core::WorkTable[1];
    next = core::WorkRecord{};
    next.CoatType = 4;
    engine::BatchSize(next) = 700.0;
    next.TextureValues[0] = sparkle;
    ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
    core::CurrentWork = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      EXPECT_EQ(core::TextureKind, 0) << "the window opens without texture";
      core::WorkTable[1].EvaluationVariant = 2;
      testing::SendCommand(dlg, wpx_ids::kNextWork);
      EXPECT_EQ(core::CurrentWork, 1);
      EXPECT_EQ(core::WorkTable[1].EvaluationVariant, 0) << "the loader resets it";
      EXPECT_EQ(core::TextureKind, sparkle != 0.0f ? 3 : 0);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), " 1000.0");
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "  700.0");
    });
    core::WorkTable[1] = core::WorkRecord{};
    ASSERT_EQ(core::AccessTargetData(1, core::kTargetRead), 0);
    EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[1]), 1000.0) << "stored with the work";
    EXPECT_EQ(engine::BatchSize(core::WorkTable[1]), 700.0);
  }
  core::CurrentWork = 0;
}

// On the candidate view the quantity fields follow the shown candidate's coat: a three-coat
// candidate of a two-coat work shows both coats' batches, a single-layer slot formula one.
TEST_F(WpxWindowTest, TheQuantityFieldsFollowTheShownCandidatesCoats) {
  const struct {
    int candidate_coat;
    bool second_layer;
    const char *first, *second;
  } cases[] = {
      {4, false, "  400.0", "  700.0"},
      {108, false, "  700.0", "-----.-"},
      {108, true, "  400.0", "  700.0"},
      {-1, false, "  700.0", "-----.-"},  // no results: the work's own (two-coat) fields
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.candidate_coat << " " << c.second_layer);
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = 0;
    engine::BatchSize(w) = 700.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::ClearOutputData(0);
    core::OutputRecord& o = core::OutputTable[0];
    o.PredictedSpectra[0][0] = 0.3;
    database::OutputCoatType(o) = static_cast<std::int16_t>(c.candidate_coat);
    o.Slots.Ids[0] = 3, o.Slots.Layers[0] = 0, o.Slots.Classes[0] = 0, o.Slots.Amounts[0] = 50.0;
    if (c.second_layer) o.Slots.Ids[1] = 4, o.Slots.Layers[1] = 1, o.Slots.Classes[1] = 0, o.Slots.Amounts[1] = 50.0;
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    ClearStoredHistory();
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), c.first);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), c.second);
    });
  }
}

TEST_F(WpxWindowTest, TypedQuantitiesAreRoundedToOneDecimalAndReachTheShownStepOnlyWhereTheRuleSays) {
  struct Case {
    int coat, step, mix, edit_mode;
    bool second;     // the second quantity field
    bool work_base;  // the first coat's work quantity takes it (else the single or second coat's)
    bool to_step;
  };
  const Case cases[] = {
      {1, 1, 0, 0, false, false, true},    // REMAKE, a step shown
      {1, 1, 1, 0, false, false, false},   // APPEND: the work only
      {1, 0, 1, 1, false, false, true},    // APPEND, the first batch in edit mode
      {1, -1, 0, 0, false, false, false},  // the candidate view never changes a step
      {4, 1, 0, 0, false, true, true},     // layered: the first coat
      {4, 1, 0, 0, true, false, true},     // layered: the second coat
      {108, 1, 0, 0, false, true, true},   // a multi-layer step without slots counts layered
      {-1, 1, 0, 0, false, false, false},  // no coat: the work's quantities, never the step
  };
  const int saved_edit_mode = core::UserDbEditMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat << " " << c.step << " " << c.mix << " " << c.second);
    MeasuredFirstBatch(c.coat);
    core::HistoryTable[1] = core::HistoryTable[0];
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = c.step;
      core::CurrentCorrectionMix = c.mix;
      core::UserDbEditMode = c.edit_mode;
      const int field = c.second ? wpx_ids::kQuantity2 : wpx_ids::kQuantity1;
      dlg.SetDlgItemText(field, "12.34");
      testing::SendCommand(dlg, field, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(d.Text(field), "  12.3");
    });
    core::UserDbEditMode = saved_edit_mode;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    core::WorkRecord& w = core::WorkTable[0];
    EXPECT_DOUBLE_EQ(c.work_base ? engine::BaseBatchSize(w) : engine::BatchSize(w), 12.3);
    if (c.coat == 1 || c.coat == -1) {
      EXPECT_DOUBLE_EQ(engine::BaseBatchSize(w), 12.3) << "one coat or none: both work quantities";
    } else if (c.work_base) {
      EXPECT_DOUBLE_EQ(engine::BatchSize(w), 1000.0) << "the second coat's quantity stays";
    }
    const int step = std::max(c.step, 0);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[step];
    const double stepped = c.work_base ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
    const double before = c.work_base ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
    EXPECT_DOUBLE_EQ(stepped, c.to_step ? 12.3 : 500.0);
    EXPECT_DOUBLE_EQ(before, c.to_step ? 12.3 : 0.0);
  }
}

// A typed quantity that is no weight is refused with the message and the field keeps its
// quantity: a negative one, one the float fields cannot keep, and one whose "%6.1f" text does
// not fit the first field's ten characters.
TEST_F(WpxWindowTest, ATypedQuantityThatIsNoWeightIsRefused) {
  MeasuredFirstBatch(1);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    struct Case {
      const char* typed;
      const char* shown;
      const char* message;  // "" taken
    };
    const Case cases[] = {
        {"12,34", "  12.3", ""},
        {"-2", "  12.3", "Enter a number of at least 0."},
        {"1e308", "  12.3", "Enter a number."},
        {"123456789", "  12.3", "Enter a number."},  // 11 characters through "%6.1f"
        {"12345678", "12345678.0", ""},
        {"0", "   0.0", ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      prompts_.Clear();
      dlg.SetDlgItemText(wpx_ids::kQuantity1, c.typed);
      testing::SendCommand(dlg, wpx_ids::kQuantity1, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), c.shown);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), platform::text::LeadingDouble(c.shown));
      EXPECT_EQ(prompts_.Texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
  });
}

// On the history view a multi-layer work shows one batch or both by the shown step's layers.
TEST_F(WpxWindowTest, TheQuantityFieldsOfAMultiLayerWorkFollowTheShownStepsLayers) {
  const struct {
    bool second_layer;
    const char *first, *second;
  } cases[] = {
      {false, "  700.0", "-----.-"},
      {true, "  400.0", "  700.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second_layer);
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = 108;
    engine::BatchSize(w) = 700.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    for (auto& id : first.Slots.Ids) id = -1;
    first.Slots.Ids[0] = 3, first.Slots.Layers[0] = 0, first.Slots.Classes[0] = 0, first.Slots.Amounts[0] = 50.0;
    if (c.second_layer)
      first.Slots.Ids[1] = 4, first.Slots.Layers[1] = 1, first.Slots.Classes[1] = 0, first.Slots.Amounts[1] = 50.0;
    first.TrialKind = 1;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), c.first);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), c.second);
    });
  }
}

TEST_F(WpxWindowTest, TheSecondQuantityOfAOneCoatWorkStaysDashedAndALongNameIsCutWithAMessage) {
  MeasuredFirstBatch(-1);  // a work without a coat has no second batch either
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kQuantity2, "250");
    testing::SendCommand(dlg, wpx_ids::kQuantity2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0) << "no coat: the dashed field stores nothing";
  MeasuredFirstBatch(3);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kQuantity2, "250");
    testing::SendCommand(dlg, wpx_ids::kQuantity2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
    const std::size_t shown = prompts_.Count();
    prompts_.Answer(platform::prompt::IDOK);
    dlg.SetDlgItemText(wpx_ids::kWorkName, std::string(31, 'n'));
    testing::SendCommand(dlg, wpx_ids::kWorkName, platform::ui::EN_KILLFOCUS);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(), "CHractor should be less than 30.");
    EXPECT_EQ(d.Text(wpx_ids::kWorkName), std::string(30, 'n'));
    // The same text again commits nothing and says nothing.
    testing::SendCommand(dlg, wpx_ids::kWorkName, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(prompts_.Count(), shown + 1);
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(std::string(core::WorkTable[0].Name), std::string(30, 'n'));
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0) << "the dashed field stores nothing";
}

// Leaving the data-folder field switches to its folder even when it is the current one, so
// that the folder is written to the settings and the window loaded from it afresh.
TEST_F(WpxWindowTest, TheCurrentDataFolderTypedAgainIsSwitchedToAfresh) {
  MeasuredFirstBatch(0);
  const std::size_t before_start = prompts_.Count();
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    const std::string folder = core::DataFolder;
    ASSERT_EQ(d.Text(wpx_ids::kDataFolder), folder);
    const std::vector<std::string> texts = prompts_.Texts();
    const std::vector<std::string> at_start(texts.begin() + static_cast<std::ptrdiff_t>(before_start), texts.end());
    ASSERT_FALSE(at_start.empty()) << "the fixture's start reports something";
    core::SettingsBlock.DataFolderSetting[0] = 0;
    const std::size_t shown = prompts_.Count();
    testing::SendCommand(dlg, wpx_ids::kDataFolder, platform::ui::EN_KILLFOCUS);
    // The window starts again, reporting as it did at its start; a folder with data asks nothing.
    const std::vector<std::string> all = prompts_.Texts();
    const std::vector<std::string> again(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    EXPECT_EQ(again, at_start);
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.DataFolderSetting), folder);
    EXPECT_EQ(core::DataFolder, folder);
  });
}

TEST_F(WpxWindowTest, TheHiddenTotalAndThicknessFieldsStoreTheirValueRoundedToOneDecimal) {
  MeasuredFirstBatch(0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kHiddenValue1, " 46.27");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue1, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue1), "  46.3");
    dlg.SetDlgItemText(wpx_ids::kHiddenValue1, "47,04");  // a decimal comma reads as a point
    testing::SendCommand(dlg, wpx_ids::kHiddenValue1, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue1), "  47.0");
    dlg.SetDlgItemText(wpx_ids::kHiddenValue2, "18.04");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue2), "  18.0");
    const std::size_t said = prompts_.Count();
    dlg.SetDlgItemText(wpx_ids::kHiddenValue2, "x");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue2), "  18.0") << "a text that is no number is refused, the value kept";
    ASSERT_EQ(prompts_.Count(), said + 1);
    EXPECT_EQ(prompts_.Texts().back(), "Enter a number.");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 47.0);
  EXPECT_FLOAT_EQ(core::WorkTable[0].JobFloats5240[0], 18.0f);
}

TEST_F(WpxWindowTest, TheHiddenButtonsReachTheirCommandsThroughTheirIdentifiers) {
  MeasuredFirstBatch(0);
  core::CurrentHistoryStep = -1;
  picked_work_ = 1;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    const std::pair<int, const char*> buttons[] = {
        {wpx_ids::kColorDifference, "Color Difference"},
        {wpx_ids::kWeighing, "Weighing"},
        {wpx_ids::kPrimaryData, "Primary Data"},
        {wpx_ids::kMeasureTarget, "Measure of Target"},
        {wpx_ids::kNumber, "Number"},
        {wpx_ids::kDataClear, "Data Clear"},
        {wpx_ids::kSimulation2, "Simulation 2"},
        {wpx_ids::kDb, "DB"},
        {wpx_ids::kThreeCoat, "3-Coat"},
    };
    for (const auto& [button, caption] : buttons) {
      EXPECT_EQ(d.Text(button), caption);
      EXPECT_FALSE(d.Visible(button)) << caption;
    }
    core::CurrentHistoryStep = -1;
    testing::SendCommand(dlg, wpx_ids::kType, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "a two-coat work steps to solid";
    const int measured = measurements_;
    testing::SendCommand(dlg, wpx_ids::kSubstrate, platform::ui::BN_CLICKED);
    testing::SendCommand(dlg, wpx_ids::kMeasureTarget, platform::ui::BN_CLICKED);
    EXPECT_EQ(measurements_, measured + 2) << "the substrate and the target open the measurement";
    testing::SendCommand(dlg, wpx_ids::kNumber, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::CurrentWork, 1) << "Number picks a work from the list";
  });
}

// An Initial Formula work's new target leaves the measured first batch alone.
TEST_F(WpxWindowTest, MeasureOfTargetChangesOnlyTheTarget) {
  MeasuredFirstBatch(0);
  core::WorkTable[0].CorrectionType = 2;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::MeasureConditions.GeometryCount = 1;
  core::MeasureConditions.InstrumentBandCount = 31;
  measure_ = [] {
    core::MeasurementResult.Spectra[0][0] = 0.75;
    return platform::ui::IDOK;
  };
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    core::CurrentHistoryStep = -1;
    testing::SendCommand(dlg, wpx_ids::kMeasureTarget, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "the view stays where it was";
  });
  measure_ = nullptr;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.75);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.25);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
}

// A search's new candidate 0 shows its own pictures, not those of the candidate it replaced.
TEST_F(WpxWindowTest, ASearchShowsTheNewCandidatesPictures) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  const testing::StoredEntries entries(1);
  const std::int32_t measure_type = core::MeasureConditions.MeasureType, view = core::DifferenceViewMode;
  core::MeasureConditions.MeasureType = 1;
  core::DifferenceViewMode = 1;
  const std::string picture = core::BuildSampleImagePath(
      core::kImageSourceWork, static_cast<int>(gui::panels::PictureSource::kCandidate), 0, 0, 0, 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.Pump();
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_FALSE(dlg.trial_picture_loaded(0));
    std::filesystem::create_directories(platform::fs::HostPath(picture).parent_path());
    ASSERT_TRUE(gfx::Image::Create(8, 8).Save(platform::fs::HostPath(picture)));
    testing::SendCommand(dlg, wpx_ids::kSearch, platform::ui::BN_CLICKED);
    d.Pump();
    EXPECT_EQ(platform::text::FromField(core::OutputTable[0].Comment), "entry 0") << "the search found the entry";
    EXPECT_TRUE(dlg.trial_picture_loaded(0));
  });
  core::MeasureConditions.MeasureType = measure_type;
  core::DifferenceViewMode = view;
  std::filesystem::remove(platform::fs::HostPath(picture));
}

// The measuring window gets the picture name of what it replaces: the shown candidate's, or
// the shown step's.
TEST_F(WpxWindowTest, MeasureOfTrialNamesTheShownSamplesPictures) {
  const struct { int step, candidate, kind, index; } cases[] = {{-1, 2, 1, 2}, {1, 0, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    MeasuredFirstBatch(1);
    std::string named;
    measure_ = [&] {
      named = platform::text::FromField(core::MeasurementResult.Texts[0]);
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = c.step;
      core::CurrentOutput = c.candidate;
      testing::SendCommand(dlg, wpx_ids::kMeasureTrial);
    });
    measure_ = nullptr;
    EXPECT_EQ(measurements_, 1);
    measurements_ = 0;
    const std::string picture = core::BuildSampleImagePath(core::kImageSourceWork, c.kind, 0, c.index, 0, 0);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(named, picture);
  }
}

// Re-Input on a candidate stores the candidates as the window keeps them, at the first image
// angle: the second angle's stored records stay what they were.
TEST_F(WpxWindowTest, ReInputOnACandidateLeavesTheOtherImageAnglesStored) {
  MeasuredFirstBatch(1);
  const core::ScopedMeasureType two_angles(3);
  ASSERT_TRUE(core::MeasureTypeHasImageAngle(3, 2));
  core::ClearOutputData(0);
  core::OutputRecord& o = core::OutputTable[0];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.ExtraIds) id = -1;
  o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 100.0;
  o.PredictedSpectra[0][0] = 0.3;
  o.ImageStats.Rows[0][0][0] = 4.0f;
  o.ImageStats.Rows[1][0][0] = 5.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  testkit::ModalAnswers answers;
  answers.AnswerNext(gui::reinput::kReinputDialogId, [] {
    core::ReinputExchange.amounts[0] = 80.0;
    return platform::ui::IDOK;
  });
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::OutputTable[0].ImageStats.Rows[1][0][0] = 9.0f;  // an angle the window never reads back
    testing::SendCommand(dlg, wpx_ids::kReInput);
  });
  ASSERT_EQ(answers.Answered(), std::vector<int>{gui::reinput::kReinputDialogId});
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 7.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 80.0) << "the entered formula is stored";
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[1][0][0], 5.0f) << "the second angle's record";
}

// "Set Components" weighs texture by the target's sparkle at 15 degrees before either
// selection opens.
TEST_F(WpxWindowTest, SetComponentsTakesTheTextureKindFromTheTargetsSparkle) {
  for (const float sg : {2.5f, 0.0f}) {
    SCOPED_TRACE(sg);
    MeasuredFirstBatch(1);
    core::WorkTable[0].TextureValues[core::kTextureSg15] = sg;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    testkit::ModalAnswers answers;
    answers.AnswerNext(gui::selection::kSelectDialogId, [] { return platform::ui::IDCANCEL; });
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = -1;
      core::TextureKind = sg != 0.0f ? 0 : 3;
      testing::SendCommand(dlg, wpx_ids::kSetComponents);
    });
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::selection::kSelectDialogId});
    EXPECT_EQ(core::TextureKind, sg != 0.0f ? 3 : 0);
  }
}

// A colorant of the fixture's instrument: a name and a flat reflectance of `level` with a blue lift.
void Colorant(int category, int id, const char* name, double red, double green, double blue) {
  std::snprintf(core::ColorantName[category][id], sizeof core::ColorantName[category][id], "%s", name);
  core::AngleSpectra& s = category == core::kAbsorption ? core::ClLevelSpectraW[id][0]
                          : category == core::kMetallic ? core::EmLevelSpectraW[id][0]
                                                        : core::FfLevelSpectraW[id][0];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) {
      const double level = b < 10 ? blue : b < 20 ? green : red;
      s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = level * (1.0 - 0.08 * g);
    }
}

core::AngleSpectra Spectra(double red, double green, double blue) {
  core::AngleSpectra s{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b)
      s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = (b < 10   ? blue
                                                                     : b < 20 ? green
                                                                              : red) *
                                                                    (1 - 0.1 * g);
  return s;
}

TEST_F(WpxWindowTest, TypeStepsTheCoatTypeNumberPicksAWorkAndThePanelsShowTheFormulaByCoat) {
  window_testing::SetGeometries(6);
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  Colorant(core::kAbsorption, 1, "A1-RED OXIDE", 0.6, 0.1, 0.08);
  Colorant(core::kAbsorption, 2, "A2-PHTHALO BLUE", 0.05, 0.1, 0.5);
  Colorant(core::kMetallic, 1, "M1-FINE ALUMINIUM", 0.7, 0.7, 0.72);
  Colorant(core::kFlopControl, 3, "F3-BINDER CLEAR", 0.8, 0.8, 0.8);
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.TargetSpectra = Spectra(0.3, 0.12, 0.2);
  engine::BatchSize(w) = 1000.0;
  engine::BaseBatchSize(w) = 400.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ClearStoredHistory();
  // Candidate 0: a two-coat formula; candidate 1: a three-coat one.
  core::ClearOutputData(0);
  for (int n = 0; n < 2; ++n) {
    core::OutputRecord& o = core::OutputTable[n];
    for (auto& id : o.Formula.Ids) id = -1;
    for (auto& id : o.Slots.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    o.OutputMark1 = static_cast<std::int16_t>(n == 0 ? 0 : 4);
    o.PredictedSpectra = Spectra(0.31, 0.12, 0.21);
    o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 22.0;
    o.Formula.Ids[n == 0 ? 1 : 4] = 2, o.Formula.Amounts[n == 0 ? 1 : 4] = 6.5;
    o.Formula.Ids[core::kMetallicSlot0] = 1, o.Formula.Amounts[core::kMetallicSlot0] = 11.5;
    o.Formula.Ids[core::kFlopSlot0 + 1] = 3, o.Formula.Amounts[core::kFlopSlot0 + 1] = 60.0;
    std::snprintf(o.HeaderText4, sizeof o.HeaderText4, "TOLBEK MOTORS");
    std::snprintf(o.HeaderText3, sizeof o.HeaderText3, "R7X-2231");
    std::snprintf(o.Comment, sizeof o.Comment, "a metallic red for the demonstration, sprayed in two coats");
  }
  {
    const core::ScopedMeasureType first_image(1);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  }
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    core::CurrentOutput = 0;
    Press(d, wpx_ids::kType);  // "Type": two-coat -> solid
    EXPECT_EQ(core::WorkTable[0].CoatType, 3);
    Press(d, wpx_ids::kType);
    EXPECT_EQ(core::WorkTable[0].SolidCoatKind, 1) << "mono-coat solid";
    core::WorkTable[0].CoatType = 0;
    dlg.RefreshPanels();
    d.Screenshot("wpx-formula-two-coat.png");
    core::CurrentOutput = 1;
    dlg.RefreshPanels();
    d.Screenshot("wpx-formula-three-coat.png");

    // The first batch and correction 1 measured, correction 1 shown.
    core::WorkTable[0].CoatType = 4;
    for (int s = 0; s < 2; ++s) {
      core::HistoryRecord& h = core::HistoryTable[s];
      h.Formula = core::OutputTable[1].Formula;
      h.TrialSpectra = Spectra(0.36 - 0.05 * s, 0.12, 0.2 + 0.005 * s);
      h.TrialKind = 2;
      h.StepInt16 = 1;
      engine::FinalWeight(h) = 1000.0;
      engine::BaseFinalWeight(h) = 400.0;
      for (int g = 0; g < 6; ++g) h.ColourValues[g][3] = 3.5 - 2.6 * s;
    }
    core::HistoryTable[2].TrialKind = 1;
    core::CurrentHistoryStep = 1;
    dlg.RefreshPanels();
    d.Screenshot("wpx-history-chart.png");
    core::CurrentHistoryStep = -1;

    picked_work_ = 5;
    Press(d, wpx_ids::kNumber);  // "Number"
    EXPECT_EQ(core::CurrentWork, 5);
  });
  core::ClearWorkSlot(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "the stepped coat type is stored";
}

// The tool buttons that no click area reaches still answer their commands.
TEST_F(WpxWindowTest, CopyToAsksAboutThePickedWorkAndCopiesItWhole) {
  MeasuredFirstBatch(1);
  platform::text::CopyToField("copied work", core::WorkTable[0].Name);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  picked_work_ = 5;
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    const std::size_t shown = prompts_.Count();
    prompts_.Answer(platform::prompt::IDNO);
    testing::SendCommand(dlg, wpx_ids::kCopyTo);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(),
              "This data copy to Number 6. Previous Number 6 data will be over writed. Are you OK?");
    prompts_.Answer(platform::prompt::IDYES);
    testing::SendCommand(dlg, wpx_ids::kCopyTo);
    EXPECT_EQ(prompts_.Texts().back(), "Copy Completed.");
    EXPECT_EQ(core::CurrentWork, 0) << "the shown work stays";
  });
  core::ClearWorkSlot(5);
  ASSERT_EQ(core::AccessTargetData(5, core::kTargetRead), 0);
  EXPECT_STREQ(core::WorkTable[5].Name, "copied work");
}

// A copy asked about, refused or done leaves the navigation buttons matching what is shown.
TEST_F(WpxWindowTest, CopyToAndAClosedMetallicSimulationSetTheNavigationButtonsAgain) {
  MeasuredFirstBatch(1);
  const struct {
    const char* name;
    int picked, answer;
  } cases[] = {{"picker cancelled", -1, 0},
               {"copy declined", 5, platform::prompt::IDNO},
               {"copied", 5, platform::prompt::IDYES}};
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      picked_work_ = c.picked;
      if (c.answer != 0) prompts_.Answer(c.answer);
      dlg.GetDlgItem(wpx_ids::kReInput).EnableWindow(false);
      testing::SendCommand(dlg, wpx_ids::kCopyTo);
      EXPECT_TRUE(dlg.GetDlgItem(wpx_ids::kReInput).IsWindowEnabled());
    }
    dlg.GetDlgItem(wpx_ids::kReInput).EnableWindow(false);
    testing::SendCommand(dlg, wpx_ids::kMetallic);  // the dialog is cancelled
    EXPECT_EQ(simulations_, 1);
    EXPECT_TRUE(dlg.GetDlgItem(wpx_ids::kReInput).IsWindowEnabled());
  });
}

// Simulation 3's OK predicts the shown step again; only a measured step becomes a calculated
// one, so a step not yet calculated is still refused by the commands that need one.
TEST_F(WpxWindowTest, SimulationThreeMakesOnlyAMeasuredStepCalculated) {
  for (const auto& [before, after] : {std::pair{2, 1}, std::pair{-1, -1}, std::pair{0, 0}}) {
    SCOPED_TRACE(before);
    MeasuredFirstBatch(1);
    core::HistoryTable[0].TrialKind = static_cast<std::int16_t>(before);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    testkit::ModalAnswers answers;
    answers.AnswerNext(gui::simulation::kSimulateAppearanceDialogId, [] { return platform::ui::IDOK; });
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = 0;
      testing::SendCommand(dlg, wpx_ids::kSimulation3);
    });
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::simulation::kSimulateAppearanceDialogId});
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, after);
  }
}

// "Option" closed with OK starts the window again only when the paint system changed.
TEST_F(WpxWindowTest, OptionsWithAnotherPaintSystemStartTheWindowAgain) {
  int splashes = 0, next_system = 0;
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.splash = [&] { ++splashes; };
  hooks.options = [&] {
    core::CurrentPaintSystem = next_system;
    return platform::ui::IDOK;
  };
  RunWpx(hooks, [&](testkit::Driver& d, COrbanthDlgWPX&) {
    ASSERT_EQ(splashes, 1);
    Press(d, wpx_ids::kOption);
    EXPECT_EQ(splashes, 1) << "the same paint system";
    next_system = 3;
    Press(d, wpx_ids::kOption);
    EXPECT_EQ(splashes, 2) << "another paint system";
  });
}

// The opening clears the primary-data check flag, the open-child code and the tablet layout of
// the compact simulation, and takes the default batch quantities from the settings; it and a
// closed "Option" take them again, a change of the settings alone does not.
TEST_F(WpxWindowTest, TheOpeningResetsItsWordsAndTakesTheDefaultQuantities) {
  core::PrimaryDataCheckActive.store(1);
  core::ChildWindowCode = 4;
  core::TabletSubMode = 1;
  core::DefaultBatchQuantity[0] = core::DefaultBatchQuantity[1] = 0.0f;
  core::SettingsBlock.DefaultQuantity = 300.0f, core::SettingsBlock.SecondDefaultQuantity = 800.0f;
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.options = [] {
    core::SettingsBlock.DefaultQuantity = 250.0f;  // what the dialog stores on OK
    return platform::ui::IDOK;
  };
  RunWpx(hooks, [&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    EXPECT_EQ(core::PrimaryDataCheckActive.load(), 0);
    EXPECT_EQ(core::ChildWindowCode, 0);
    EXPECT_EQ(core::TabletSubMode, 0);
    EXPECT_EQ(core::DefaultBatchQuantity[0], 300.0f);
    EXPECT_EQ(core::DefaultBatchQuantity[1], 800.0f);
    core::SettingsBlock.SecondDefaultQuantity = 700.0f;
    EXPECT_EQ(core::DefaultBatchQuantity[1], 800.0f) << "a copy, taken when the window opened";
    testing::SendCommand(dlg, wpx_ids::kOption);
    EXPECT_EQ(core::DefaultBatchQuantity[0], 250.0f);
    EXPECT_EQ(core::DefaultBatchQuantity[1], 700.0f);
  });
}

// While the colour-difference viewer is open the window names it (3), while a simulation is open
// 4; each sets it back to 0 when its dialog has closed.
TEST_F(WpxWindowTest, TheChildWindowCodeNamesTheOpenViewerOrSimulation) {
  MeasuredFirstBatch(1);
  std::vector<std::pair<int, int>> seen;  // dialog, code while it is open
  testkit::ModalAnswers answers;
  for (const int dialog : {gui::colordiff::kColourDiffDialogId, gui::simulation::kSimulateGraphDialogId,
                           gui::simulation::kSimulateDialogId, gui::simulation::kSimulateAppearanceDialogId})
    answers.Answer(dialog, [&seen, dialog] {
      seen.emplace_back(dialog, core::ChildWindowCode);
      return platform::ui::IDCANCEL;
    });
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.simulate = [&seen] {
    seen.emplace_back(gui::simulation::kCompactWeighingDialogId, core::ChildWindowCode);
    return platform::ui::IDCANCEL;
  };
  RunWpx(hooks, [&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    core::CurrentHistoryStep = 0;
    for (const int command : {wpx_ids::kColorDifference, wpx_ids::kSimulation1, wpx_ids::kSimulation2,
                              wpx_ids::kSimulation3, wpx_ids::kMetallic}) {
      testing::SendCommand(dlg, command);
      EXPECT_EQ(core::ChildWindowCode, 0) << command;
    }
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{gui::colordiff::kColourDiffDialogId, 3},
                                                    {gui::simulation::kSimulateGraphDialogId, 4},
                                                    {gui::simulation::kSimulateDialogId, 4},
                                                    {gui::simulation::kSimulateAppearanceDialogId, 4},
                                                    {gui::simulation::kCompactWeighingDialogId, 4}}));
}

// While the start-up has not loaded the data model (the started flag is not 1) the commands that
// measure, calculate or open a dialog on the work do nothing: no message, no dialog (an opened
// one fails the test), no measurement, no move; "Type" is not among them. Then they act.
TEST_F(WpxWindowTest, TheWorkCommandsWaitForTheStartedFlag) {
  picked_work_ = 5;
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    using namespace wpx_ids;
    core::MeasureConditions.Started = 0;
    for (const int command :
         {kCorrection,  kColorDifference, kPrimaryData, kSetComponents, kMeasureTarget, kMeasureTrial,
          kSubstrate,   kReInput,         kSimulation1, kSimulation2,   kSetMode,       kDb,
          kIlluminant,  kHistory,         kTolerance,   kBrdf,          kAccuracy,      kCopyTo,
          kSimulation3, kNumber,          kSearch}) {
      SCOPED_TRACE(command);
      prompts_.Clear();
      testing::SendCommand(dlg, command);
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
      EXPECT_EQ(measurements_, 0);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_FALSE(dlg.Core().Calc().Active());
    }
    core::CurrentHistoryStep = -1;
    testing::SendCommand(dlg, kType);
    EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "Type steps the coat type whatever the flag";
    core::WorkTable[0].CoatType = 0;

    core::MeasureConditions.Started = 1;
    prompts_.Clear();
    testing::SendCommand(dlg, kCorrection);
    EXPECT_EQ(prompts_.Count(), 1u) << "a two-coat candidate is refused with a word";
    testing::SendCommand(dlg, kSearch);
    EXPECT_EQ(prompts_.Count(), 2u) << "an unmeasured target is refused with a word";
    testing::SendCommand(dlg, kMeasureTarget);
    EXPECT_EQ(measurements_, 1);
    testing::SendCommand(dlg, kNumber);
    EXPECT_EQ(core::CurrentWork, 5);
  });
}

// The title names the edit mode and the database's last update time, which a database save
// changes while the window is open; any other mode keeps the title of the paint before, and a
// stamp file that goes missing is not reported at every paint.
TEST_F(WpxWindowTest, TheTitleNamesTheEditModeAndFollowsTheDatabasesUpdateTime) {
  std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\DataBase"));
  std::tm first{};
  first.tm_year = 126, first.tm_mon = 2, first.tm_mday = 3, first.tm_hour = 9, first.tm_wday = 2;
  std::tm second = first;
  second.tm_hour = 17;
  ASSERT_TRUE(core::WriteDbUpdateTime(first));
  const auto title = [](const std::tm& t, const char* mode) {
    std::string time = core::CTimeText(t);
    time = time.substr(0, time.find('\n'));
    return "TOLBEK Glimsel Smart DB:" + time + " PAINT:" + core::DataFolder + " " + mode;
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    const auto paint = [&](int mode) {
      core::UserDbEditMode = mode;
      dlg.Invalidate();
      d.Paint();
      return dlg.GetWindowText();
    };
    EXPECT_EQ(paint(0), title(first, "Normal Mode"));
    EXPECT_EQ(paint(1), title(first, "Edit Mode"));
    ASSERT_TRUE(core::WriteDbUpdateTime(second));
    EXPECT_EQ(paint(2), title(first, "Edit Mode")) << "another mode keeps the title before";
    EXPECT_EQ(paint(0), title(second, "Normal Mode")) << "the saved database's time";
    prompts_.Clear();
    std::filesystem::remove(platform::fs::HostPath(core::DbUpdateTimePath()));
    EXPECT_EQ(paint(0), title(second, "Normal Mode"));
    EXPECT_EQ(prompts_.Count(), 0u);
    core::UserDbEditMode = 0;
  });
}

// Enter in the work name or the first quantity commits the field where the focus stays, and
// never presses the default "Correction"; Esc closes the window.
TEST_F(WpxWindowTest, EnterCommitsTheNameAndTheQuantityAndEscCloses) {
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    prompts_.Clear();
    d.Type(wpx_ids::kWorkName, "BLUE 7");
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].Name), "") << "not before Enter";
    d.Enter();
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].Name), "BLUE 7");
    d.Type(wpx_ids::kQuantity1, "250");
    d.Enter();
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 250.0);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity1), " 250.0");
    EXPECT_EQ(prompts_.Count(), 0u) << "no correction was asked for";
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_TRUE(dlg.IsModalRunning());
    d.Escape();
    EXPECT_FALSE(dlg.IsModalRunning());
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[0].Name), "BLUE 7") << "stored with the work";
}

// The work's maker is found among all the list's rows: a row whose key reads as no number is
// passed over, not taken for the end of the list.
TEST_F(WpxWindowTest, TheWorksMakerIsFoundPastAKeyThatIsNoNumber) {
  const auto kept = std::make_unique<std::uint8_t[]>(sizeof core::DbMasterTable);
  std::memcpy(kept.get(), core::DbMasterTable, sizeof core::DbMasterTable);
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  const auto record = [](int r, const char* key, const char* colour, const char* maker) {
    char* rec = reinterpret_cast<char*>(core::DbMasterTable[r]);
    std::strcpy(rec, key), std::strcpy(rec + 13, colour), std::strcpy(rec + 39, "0"), std::strcpy(rec + 65, maker);
  };
  record(0, "XYZ", "GREY", "XYZ OTHERS");
  record(1, "005", "BLACK", "005CARO");
  record(2, "005", "SILVER", "005CARO");
  platform::text::CopyToField("005CARO", core::WorkTable[0].HeaderText4);
  platform::text::CopyToField("SILVER", core::WorkTable[0].HeaderText3);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetCurSel(), 2);
  });
  std::memcpy(core::DbMasterTable, kept.get(), sizeof core::DbMasterTable);
}

}  // namespace
}  // namespace app
