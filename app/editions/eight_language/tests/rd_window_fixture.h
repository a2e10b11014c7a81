#pragma once
// The eight-language window's test fixture: the window over the standard window's private data
// folder, run modally with a scripted worker that waits for the test to let it finish, the press
// of its commands through the page's click table, and what its frames show.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/eight_language/rd_window.h"
#include "app/mainwindow/tests/scripted_worker.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/edition.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/click_table.h"
#include "platform/ui/user_input.h"

namespace app::rd_testing {

namespace testkit = platform::testkit;
namespace id = rd_ids;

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
    h.startup = [this] {
      ++startups_;
      core::MeasureConditions.Started = 1;  // what the start-up's loads end with
    };
    h.maker_pairs = [this] { return makers_; };
    h.engine = worker_.Engine();
    h.weigh = [this] { return weigh_ ? weigh_() : platform::ui::IDCANCEL; };
    h.pause = [this](int ms) { pauses_.push_back(ms); };
    return h;
  }
  void Release() { worker_.Release(); }
  // Presses `command` through the page's click table, where its area lies now.
  static void Press(testkit::Driver& d, const COrbanthDlgRD& dlg, int command) {
    gui::testing::ClickCommand(d, dlg.ClickAreas(), command);
  }
  // A click on the first area of `command`, whether or not the area acts now.
  static void ClickAreaOf(testkit::Driver& d, const COrbanthDlgRD& dlg, int command) {
    const auto areas = dlg.ClickAreas();
    const auto row =
        std::find_if(areas.begin(), areas.end(), [&](const gui::ClickArea& a) { return a.action == command; });
    ASSERT_NE(row, areas.end()) << command;
    const auto p = gui::testing::PointOfRow(areas, static_cast<std::size_t>(row - areas.begin()));
    ASSERT_TRUE(p) << command;
    d.LeftClickAt(*p);
  }
  void RunRd(const std::function<void(testkit::Driver&, COrbanthDlgRD&)>& script) { RunRd(RdHooks(), script); }
  void RunRd(const COrbanthDlgRD::Hooks& hooks, const std::function<void(testkit::Driver&, COrbanthDlgRD&)>& script) {
    COrbanthDlgRD dlg({}, hooks);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      if (dlg.IsModalRunning()) Press(d, dlg, id::kExit);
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

  // A pixel of `frame` as the window shows it now, before a repaint that is still pending.
  static platform::gfx::Color ShownPixel(const COrbanthDlgRD& dlg, int frame, int x, int y) {
    platform::ui::Point origin;
    const platform::gfx::Image* image = platform::ui::input::BackingImage(dlg.GetDlgItem(frame), &origin);
    return image ? image->GetPixel(origin.x + x, origin.y + y) : platform::gfx::CLR_INVALID;
  }
  // A mark in the judgement frame, which every drawing of the panels covers.
  static constexpr platform::gfx::Color kMark = platform::gfx::RGB(1, 2, 3);
  static void Mark(const COrbanthDlgRD& dlg) {
    if (const auto dc = dlg.GetDlgItem(id::kJudgement).GetDC())
      dc->FillSolidRect(platform::gfx::Rect{0, 0, 4, 4}, kMark);
  }
  static bool Marked(const COrbanthDlgRD& dlg) { return ShownPixel(dlg, id::kJudgement, 1, 1) == kMark; }
  // The right end of the red title the progress panel shows now (0 without one), and the end a
  // title of `text` has in the panel's font: the title stands at (12, 12), the formula from x 160.
  static int ShownTitleEnd(const COrbanthDlgRD& dlg) {
    int end = 0;
    for (int y = 12; y < 26; ++y)
      for (int x = 12; x < 160; ++x)
        if (ShownPixel(dlg, id::kFormulaPanel, x, y) == platform::gfx::RGB(255, 0, 0)) end = std::max(end, x + 1);
    return end;
  }
  static int TitleEnd(std::string_view text) {
    platform::gfx::Image image = platform::gfx::Image::Create(8, 8);
    platform::gfx::Canvas dc(image);
    dc.SelectFont(platform::gfx::Font::Create(12, 0, 0, 0, platform::gfx::FW_NORMAL, false, false, false,
                                              platform::gfx::ANSI_CHARSET, "MS Gothic"));
    return 12 + dc.GetTextExtent(text).cx;
  }

  testing::ScriptedWorker worker_;
  std::function<int()> weigh_;
  std::vector<int> pauses_;  // the window's pauses, in milliseconds
  int startups_ = 0;
  std::vector<MakerKeyPair> makers_;
};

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

}  // namespace app::rd_testing
