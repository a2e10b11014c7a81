// The simulation buttons around their dialog: after OK the shown candidate or step is predicted
// again, with its texture values when the window weighs texture by the target.

#include "app/mainwindow/tools/shown_simulation.h"

#include <gtest/gtest.h>

#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/texture_values.h"
#include "engine/optics/grouped_formula.h"
#include "engine/texture/texture_prediction.h"

namespace app {
namespace {

class ShownSimulationTest : public window_testing::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    core::BaseDataReady.store(1);
    core::CurrentOutput = 0;
  }
  void TearDown() override {
    core::BaseDataReady.store(0);
    core::TextureKind = 0;
    core::CurrentHistoryStep = -1;
    MainWindowTest::TearDown();
  }
};

// Marks texture values the run has not touched; a case without prediction must still hold it in
// all ten places.
constexpr float kStale = 123.0f;

TEST_F(ShownSimulationTest, TheSimulatedRecordGetsItsTextureOnlyWhenTheTargetHasSparkle) {
  const struct {
    bool policy;
    float sparkle;
    int step;
    bool predicted;
  } cases[] = {
      {true, 2.5f, -1, true},   // the candidate
      {true, 2.5f, 1, true},    // a step
      {true, 0.0f, -1, false},  // no sparkle measured: colour only
      {false, 2.5f, 1, false},  // a window that does not weigh texture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.policy << " " << c.sparkle << " " << c.step);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.TextureValues[core::kTextureSg15] = c.sparkle;
    // Neither of the two kinds checked below, so the check passes only if the run itself set the
    // kind.
    core::TextureKind = -5;
    core::OutputRecord& o = core::OutputTable[0];
    core::HistoryRecord& h = core::HistoryTable[1];
    for (core::GroupedFormula* f : {&o.Formula, &h.Formula}) {
      f->Ids[0] = 2, f->Amounts[0] = 60.0;
      f->Ids[6] = 1, f->Amounts[6] = 40.0;
    }
    // Both records are reset in each pass: the third case would otherwise find the candidate's
    // values predicted in the first, and the fourth the step's from the second.
    std::fill(std::begin(o.TextureValues), std::end(o.TextureValues), kStale);
    std::fill(std::begin(h.TextureValues), std::end(h.TextureValues), kStale);
    core::CurrentHistoryStep = c.step;
    ShownSimulationPolicy policy;
    policy.texture_from_target = c.policy;
    RunShownSimulation(
        {}, 0, [] { return platform::ui::IDOK; }, policy);
    if (c.policy) {
      EXPECT_EQ(core::TextureKind, c.sparkle != 0.0f ? 3 : 0);
    }
    const float* texture = c.step < 0 ? o.TextureValues : h.TextureValues;
    core::TextureValues expected{};
    engine::PredictTexture(engine::GroupsOf(c.step < 0 ? o.Formula : h.Formula), expected,
                           w.SubstrateSpectra[2].data());
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(texture[k], c.predicted ? expected[k] : kStale) << k;
  }
}

}  // namespace
}  // namespace app
