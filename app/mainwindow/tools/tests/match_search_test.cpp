// The five-language editions' match search with texture weighed: the sparkle distance by the
// work's weights, the presets it stores, and a hit whose sparkle matches ranking above a hit
// whose colour is closer.

#include "app/mainwindow/tools/match_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "platform/text/text.h"

namespace app::testing {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;
constexpr int kWork = 4;

// 80 % colour, 20 % sparkle, the presets also in the tolerance record.
const MatchSearchPolicy kPolicy{{70, 0, 100, 0, 90},
                                true,
                                {100, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                {80, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                true};

TEST(SparkleDistanceTest, ByTheWorksWeightsAndTenForAnEntryWithoutSparkle) {
  core::WorkRecord w{};
  const float entry[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  w.TextureValues[0] = 4.0f;
  EXPECT_NEAR(SparkleDistance(w, entry), std::sqrt(4.0 * 0.1), 1e-9) << "no weights: 0.1 each";
  w.TextureWeights[0] = 10, w.TextureWeights[1] = 30;
  EXPECT_NEAR(SparkleDistance(w, entry), std::sqrt(4.0 * 0.25), 1e-9);
  const float none[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(SparkleDistance(w, none), 10.0);
  const float unweighed[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 5};  // sparkle only where the weight is 0
  EXPECT_DOUBLE_EQ(SparkleDistance(w, unweighed), 10.0);
}

class MatchSearchTest : public FormulationRunTest {
 protected:
  void SetUp() override {
    FormulationRunTest::SetUp();
    core::DBSetSelector = 0;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    core::WorkTable[kWork].CoatType = 0;
    core::CurrentWork = kWork;
  }
  static StepSpec Metallic(double centre, float sparkle) {
    StepSpec s;
    s.coat_code = 0;
    s.spectra = Sample(0.10, 0.50, centre);
    for (float& v : s.texture) v = sparkle;
    return s;
  }
};

TEST_F(MatchSearchTest, WithSparkleWeighedTheMatchingSparkleRanksFirst) {
  PutEntry(0, {"A", "", "", "", ""}, {Metallic(12.1, 12.0f)});  // closer colour, far sparkle
  PutEntry(1, {"B", "", "", "", ""}, {Metallic(12.2, 3.0f)});
  database::BuildSearchIndex(0);
  core::WorkRecord& w = core::WorkTable[kWork];
  for (float& v : w.TextureValues) v = 3.0f;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);

  ASSERT_EQ(MatchSearchCurrentWork(kPolicy, -1), 2);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 1) << "the matching sparkle outweighs the closer colour";
  EXPECT_EQ(w.Tolerance.GravFactor[4], 90);
  EXPECT_EQ(w.PriorityIntensities[0], 80);
  EXPECT_EQ(w.TextureWeights[1], 10);

  MatchSearchPolicy colour_only = kPolicy;
  colour_only.mix_texture = false;
  ASSERT_EQ(MatchSearchCurrentWork(colour_only, -1), 2);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 0) << "by colour alone the closer one";

  // An unmeasured target changes nothing: the candidates stay as they were.
  w.TargetSpectra[0][0] = 0.0;
  w.CoatType = 3;
  EXPECT_EQ(MatchSearchCurrentWork(kPolicy, 0), 0);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 0);
  EXPECT_EQ(w.CoatType, 3);
}

// A work that was solid when the search started is searched by colour alone, though its
// presets follow its sparkle and the finish makes it two-coat; judged after the finish it weighs
// the sparkle.
TEST_F(MatchSearchTest, ASolidWorkIsJudgedByItsCoatTypeBeforeTheFinish) {
  PutEntry(0, {"A", "", "", "", ""}, {Metallic(12.1, 12.0f)});  // closer colour, far sparkle
  PutEntry(1, {"B", "", "", "", ""}, {Metallic(12.2, 3.0f)});
  database::BuildSearchIndex(0);
  core::WorkRecord& w = core::WorkTable[kWork];
  for (float& v : w.TextureValues) v = 3.0f;
  for (const bool after : {false, true}) {
    SCOPED_TRACE(after);
    w.CoatType = 3;
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    MatchSearchPolicy policy = kPolicy;
    policy.search_solid_after_finish = after;
    ASSERT_EQ(MatchSearchCurrentWork(policy, 0), 2);
    EXPECT_EQ(w.PriorityIntensities[0], 80);
    EXPECT_EQ(w.TextureWeights[1], 10);
    EXPECT_EQ(w.PriorityOn, after ? 1 : 0);
    EXPECT_EQ(core::OutputTable[0].OutputMark2, after ? 1 : 0);
  }
}

// The work's texts are searched in the database header patterns the policy names: a window
// that keeps the car maker as its first text finds it in the database's third header text.
TEST_F(MatchSearchTest, TheWorksTextsGoIntoThePatternsThePolicyNames) {
  PutEntry(0, {"", "", "MAKER-A", "", ""}, {Metallic(12.1, 0.0f)});
  PutEntry(1, {"", "", "MAKER-B", "", ""}, {Metallic(12.2, 0.0f)});
  database::BuildSearchIndex(0);
  core::WorkRecord& w = core::WorkTable[kWork];
  platform::text::CopyToField("MAKER-B", w.HeaderText1);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  EXPECT_EQ(MatchSearchCurrentWork(kPolicy, -1), 0) << "text 1 searched in header 1";
  MatchSearchPolicy car_maker_first = kPolicy;
  car_maker_first.pattern_texts = {2, 3, 1, 4, 5};
  ASSERT_EQ(MatchSearchCurrentWork(car_maker_first, -1), 1);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 1);
}

// A stored formula is judged by the job's colour difference, the solid's as much as the
// effect's, and so is every corrected one; with texture weighed in the hit's correction, the
// sparkle distance is mixed in whatever the coat type the work started with.
TEST_F(MatchSearchTest, TheCandidatesDifferenceIsTheJobsColourDifference) {
  StepSpec solid = Metallic(13.0, 3.0f);
  solid.coat_code = 1;  // a stored solid
  PutEntry(0, {"A", "", "", "", ""}, {solid});
  database::BuildSearchIndex(0);
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 3;
  for (float& v : w.TextureValues) v = 5.0f;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  const auto job_difference = [&](const core::OutputRecord& o) {
    const core::ColourTriple s = core::SpectrumToLab(o.PredictedSpectra[0]),
                             t = core::SpectrumToLab(w.TargetSpectra[0]);
    core::ColourTriple weights{};
    return core::JobColourDifference(s, t, weights, 0);
  };
  const auto plain = [](const core::OutputRecord& o) {
    const double* c = o.ColourValues[0];
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  };

  ASSERT_EQ(MatchSearchCurrentWork(kPolicy, -1), 1);
  const core::OutputRecord& found = core::OutputTable[0];
  EXPECT_DOUBLE_EQ(found.ColourValues[0][3], job_difference(found));
  EXPECT_GT(std::fabs(found.ColourValues[0][3] - plain(found)), 1e-3) << "not the plain dE*ab of a solid";

  core::CurrentInstrumentModel = 41;  // sparkle from an effect instrument
  w.CoatType = 3;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  const auto correct = [] {
    core::HistoryRecord& second = core::HistoryTable[1];
    second.TrialKind = 1;
    second.TrialSpectra = core::HistoryTable[0].TrialSpectra;
    std::fill(std::begin(second.TextureValues), std::end(second.TextureValues), 1.0f);
    core::TextureKind = 3;
    return true;
  };
  ASSERT_EQ(MatchSearchAndCorrectCurrentWork(kPolicy, -1, true, correct), 1);
  const core::OutputRecord& corrected = core::OutputTable[0];
  const double p = w.PriorityIntensities[0], d = SparkleDistance(w, corrected.TextureValues);
  EXPECT_NEAR(corrected.ColourValues[0][3], p * job_difference(corrected) / 100.0 + (100.0 - p) * d / 100.0, 1e-9);
  core::TextureKind = 0;
  core::CurrentInstrumentModel = 0;
}

}  // namespace
}  // namespace app::testing
