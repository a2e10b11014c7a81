// The base-data run as a whole: repeatable on one load, after a stop and after a reload,
// with its flags and the reference correction put back on every way out.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace engine {
namespace {

// Every optical-constant table and the calibration readings, byte for byte.
struct Tables {
  std::vector<unsigned char> bytes;
  template <typename T>
  void Add(const T& t) {
    const auto* p = reinterpret_cast<const unsigned char*>(&t);
    bytes.insert(bytes.end(), p, p + sizeof t);
  }
  bool operator==(const Tables& o) const { return bytes == o.bytes; }
};

Tables Constants() {
  Tables t;
  t.Add(ClearLayerScatterTable), t.Add(ClearLayerAbsorbTable), t.Add(ClearLayerDensityTable);
  t.Add(AbsorptionRInfinityTable), t.Add(AbsorptionDensityTable), t.Add(AbsorptionScatterTable);
  t.Add(AbsorptionAbsorbTable), t.Add(SolidScatterTable), t.Add(SolidAbsorbTable);
  t.Add(SolidScatterOverWhiteTable), t.Add(SolidAbsorbOverWhiteTable), t.Add(SolidScatterOverBlackTable);
  t.Add(SolidAbsorbOverBlackTable), t.Add(FlopControlRInfinityTable), t.Add(FlopControlDensityTable);
  t.Add(FlopControlScatterTable), t.Add(FlopControlAbsorbTable), t.Add(FlopControlOffsetTable);
  t.Add(FlopFitCoefficientTable), t.Add(MetallicFilmReflectanceTable), t.Add(MetallicDensityTable);
  t.Add(MetallicNetDensityTable), t.Add(MetallicTransmissionTables), t.Add(PearlFilmReflectanceTable);
  t.Add(PearlDensityTable), t.Add(PearlNetDensityTable), t.Add(PearlTransmissionTables);
  t.Add(PearlScatterTable), t.Add(PearlAbsorbTable), t.Add(PearlPanelRatioTables);
  t.Add(MetallicMixDeviationOverWhiteTable), t.Add(MetallicMixDeviationOverBlackTable);
  t.Add(SubstrateAngleExcessTables), t.Add(ClearPanelAngleExcessTables), t.Add(SeriesAngleExcessTables);
  t.Add(MixPanelAngleExcessTables), t.Add(PanelSnapshotTables);
  return t;
}

Tables Readings() {
  Tables t;
  t.Add(core::StdSubstrateSpectraW), t.Add(core::StdSubstrateSpectraB);
  t.Add(core::ReferencePanelSpectraW), t.Add(core::ReferencePanelSpectraB);
  t.Add(core::ClLevelSpectraW), t.Add(core::ClLevelSpectraB), t.Add(core::ClStepSpectraW);
  t.Add(core::ClStepSpectraB), t.Add(core::ClEbSpectraW), t.Add(core::ClEbSpectraB);
  for (const auto& e : core::EffectTables) {
    t.Add(e.LevelSpectraW), t.Add(e.LevelSpectraB), t.Add(e.EbSpectraW), t.Add(e.EbSpectraB);
  }
  t.Add(core::FfLevelSpectraW), t.Add(core::FfLevelSpectraB), t.Add(core::FfStepSpectraW);
  t.Add(core::FfStepSpectraB);
  return t;
}

// The readings the models read, in the same order.
Tables ModelReadings() {
  Tables t;
  t.Add(ConditionedStdSubstrateSpectraW()), t.Add(ConditionedStdSubstrateSpectraB());
  t.Add(ConditionedReferencePanelSpectraW()), t.Add(ConditionedReferencePanelSpectraB());
  t.Add(ConditionedClLevelSpectraW()), t.Add(ConditionedClLevelSpectraB()), t.Add(ConditionedClStepSpectraW());
  t.Add(ConditionedClStepSpectraB()), t.Add(ConditionedClEbSpectraW()), t.Add(ConditionedClEbSpectraB());
  for (int e = 0; e < 2; ++e) {
    t.Add(ConditionedEffectLevelSpectraW(e)), t.Add(ConditionedEffectLevelSpectraB(e));
    t.Add(ConditionedEffectEbSpectraW(e)), t.Add(ConditionedEffectEbSpectraB(e));
  }
  t.Add(ConditionedFfLevelSpectraW()), t.Add(ConditionedFfLevelSpectraB()), t.Add(ConditionedFfStepSpectraW());
  t.Add(ConditionedFfStepSpectraB());
  return t;
}

// Two-coat and solid predictions of one formula of each colorant kind over the standard
// substrates as the models see them.
Tables Predictions(const synthetic::ColorantSet& set) {
  Tables t;
  const int metallic = set.standard_metallic, white = set.standard_white;
  std::int32_t a_ids[6] = {set.standard_black, -1, -1, -1, -1, -1};
  double a_amounts[6] = {0.7};
  std::int32_t m_ids[3] = {metallic, -1, -1}, p_ids[3] = {-1, -1, -1}, f_ids[3] = {white, -1, -1};
  double m_amounts[3] = {2.0}, p_amounts[3] = {}, f_amounts[3] = {1.5};
  for (int pearl = 0; pearl < 2; ++pearl) {
    if (pearl == 1) {
      for (const synthetic::EffectColorant& e : set.effects)
        if (e.category != core::kMetallic) p_ids[0] = e.id, p_amounts[0] = 1.0;
    }
    core::AngleSpectra r{};
    const GroupedFormula formula{
        {a_ids, a_amounts, 6}, {m_ids, m_amounts, 3}, {p_ids, p_amounts, 3}, {f_ids, f_amounts, 3}};
    SimulateTwoCoatReflectance(formula, r, ConditionedStdSubstrateSpectraW(), 0);
    t.Add(r);
    SimulateTwoCoatReflectance(formula, r, ConditionedStdSubstrateSpectraB(), 0);
    t.Add(r);
    SimulateSolidReflectance(formula, r, ConditionedStdSubstrateSpectraW());
    t.Add(r);
  }
  return t;
}

class BaseDataDriverTest : public testing::BaseDataTest {
 protected:
  void SetUp() override {
    BaseDataTest::SetUp();
    set_ = synthetic::MakeColorantSet(2);
    synthetic::WritePrimaryData(set_);
  }
  // The number of checks of a whole run.
  static int CountChecks() {
    int checks = 0;
    EXPECT_TRUE(CalculateBaseData([&] {
      ++checks;
      return false;
    }));
    return checks;
  }
  synthetic::ColorantSet set_;
};

TEST_F(BaseDataDriverTest, TwoRunsInARowGiveIdenticalConstants) {
  const Tables loaded = Readings();
  CalculateBaseData();
  EXPECT_EQ(core::BaseDataReady.load(), 1);
  const Tables first = Constants();
  const Tables conditioned = ModelReadings();
  EXPECT_FALSE(conditioned == loaded);  // the models read the conditioned readings
  CalculateBaseData();
  EXPECT_TRUE(Constants() == first);
  EXPECT_TRUE(ModelReadings() == conditioned);
  EXPECT_TRUE(Readings() == loaded);
}

TEST_F(BaseDataDriverTest, ARunLeavesTheLoadAsItWasAndTheModelsOnTheConditionedReadings) {
  const Tables loaded = Readings();
  CalculateBaseData();
  ASSERT_EQ(core::BaseDataReady.load(), 1);
  EXPECT_TRUE(Readings() == loaded) << "a save after the run must write the readings as loaded";
  const Tables conditioned = ModelReadings();
  ASSERT_FALSE(conditioned == loaded);
  const Tables predicted = Predictions(set_);
  // The same predictions as with the conditioned readings left in the colorant tables.
  {
    // The conditioned readings back in the colorant tables, where the models read them
    // when no copies are kept.
    const std::vector<unsigned char>& bytes = conditioned.bytes;
    std::size_t at = 0;
    auto put = [&](auto& table) {
      std::memcpy(static_cast<void*>(&table), bytes.data() + at, sizeof table);
      at += sizeof table;
    };
    put(core::StdSubstrateSpectraW), put(core::StdSubstrateSpectraB);
    put(core::ReferencePanelSpectraW), put(core::ReferencePanelSpectraB);
    put(core::ClLevelSpectraW), put(core::ClLevelSpectraB), put(core::ClStepSpectraW);
    put(core::ClStepSpectraB), put(core::ClEbSpectraW), put(core::ClEbSpectraB);
    for (auto& e : core::EffectTables) put(e.LevelSpectraW), put(e.LevelSpectraB), put(e.EbSpectraW), put(e.EbSpectraB);
    put(core::FfLevelSpectraW), put(core::FfLevelSpectraB), put(core::FfStepSpectraW), put(core::FfStepSpectraB);
    ASSERT_EQ(at, bytes.size());
  }
  DiscardConditionedReadings();
  ASSERT_TRUE(ModelReadings() == conditioned);
  EXPECT_TRUE(Predictions(set_) == predicted);
}

TEST_F(BaseDataDriverTest, ARunStoppedAnywhereAndRunAgainGivesTheConstantsOfOneRun) {
  const Tables loaded = Readings();
  const int checks = CountChecks();
  ASSERT_GT(checks, 20);
  const Tables whole = Constants();
  for (int stop_at : {1, checks / 3, checks / 2, checks - 1}) {
    int seen = 0;
    const bool finished = CalculateBaseData([&] { return ++seen >= stop_at; });
    EXPECT_FALSE(finished) << stop_at;
    EXPECT_EQ(seen, stop_at);
    EXPECT_EQ(core::BaseDataReady.load(), 0);
    EXPECT_EQ(core::BaseDataInProgress.load(), 0);
    EXPECT_TRUE(Readings() == loaded) << "a stopped run puts the load back, stop at " << stop_at;
    CalculateBaseData();
    EXPECT_TRUE(Constants() == whole) << stop_at;
  }
}

// The first byte where two snapshots differ, or -1.
long FirstDifference(const Tables& a, const Tables& b) {
  if (a.bytes.size() != b.bytes.size()) return 0;
  for (std::size_t i = 0; i < a.bytes.size(); ++i)
    if (a.bytes[i] != b.bytes[i]) return static_cast<long>(i);
  return -1;
}

// A run spread over threads gives every table of a one-thread run, to the bit, whichever
// colorants are the standard ones (the colorants that the others are computed against).
TEST_F(BaseDataDriverTest, ThreadsGiveTheConstantsOfOneThread) {
  struct Standards {
    int black, metallic, white;
  };
  // Four colorants per category: more than the threads, so that a thread takes several.
  for (const Standards st : {Standards{0, 0, 0}, Standards{3, -1, 2}}) {
    auto load = [&] {
      testing::ClearPrimaryAndConstants();
      synthetic::WritePrimaryData(synthetic::MakeColorantSet(4));
      core::StdBlackIndex = st.black, core::StdMetallicIndex = st.metallic, core::StdTiO2Index = st.white;
    };
    load();
    const Tables loaded = Readings();
    ASSERT_TRUE(CalculateBaseData({}, 1));
    const Tables constants = Constants();
    const Tables conditioned = ModelReadings();
    for (int threads : {3, 0}) {
      load();
      ASSERT_TRUE(CalculateBaseData({}, threads));
      EXPECT_EQ(FirstDifference(Constants(), constants), -1) << "black " << st.black << ", threads " << threads;
      EXPECT_EQ(FirstDifference(ModelReadings(), conditioned), -1) << "black " << st.black << ", threads " << threads;
      EXPECT_TRUE(Readings() == loaded);
    }
  }
}

// Every stop check of a run on threads is asked on its own (the check need not be
// thread-safe) and none is asked after the first that says stop.
TEST_F(BaseDataDriverTest, ThreadsAskTheStopCheckAsOneThreadDoes) {
  synthetic::WritePrimaryData(synthetic::MakeColorantSet(6));
  int one_thread = 0;
  ASSERT_TRUE(CalculateBaseData([&] { return ++one_thread < 0; }, 1));
  std::atomic<int> inside{0}, overlaps{0};
  int checks = 0;
  ASSERT_TRUE(CalculateBaseData(
      [&] {
        if (++inside > 1) ++overlaps;
        ++checks;
        --inside;
        return false;
      },
      8));
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(checks, one_thread);
  const Tables whole = Constants();
  for (int stop_at : {1, checks / 2, checks - 1}) {
    int seen = 0;
    EXPECT_FALSE(CalculateBaseData([&] { return ++seen >= stop_at; }, 8));
    EXPECT_EQ(seen, stop_at);
    EXPECT_EQ(core::BaseDataReady.load(), 0);
    ASSERT_TRUE(CalculateBaseData({}, 8));
    EXPECT_TRUE(Constants() == whole) << stop_at;
  }
}

TEST_F(BaseDataDriverTest, AStopTokenEndsTheRun) {
  std::stop_source source;
  source.request_stop();
  EXPECT_FALSE(CalculateBaseData(source.get_token()));
  EXPECT_EQ(core::BaseDataReady.load(), 0);
  EXPECT_TRUE(CalculateBaseData(std::stop_source{}.get_token()));
  EXPECT_EQ(core::BaseDataReady.load(), 1);
}

TEST_F(BaseDataDriverTest, AReloadAfterARunIsTakenAsTheNewLoad) {
  // Three colorants per category against two: the run must condition the new readings,
  // not go back to the copy of the earlier load.
  synthetic::WritePrimaryData(synthetic::MakeColorantSet(3));
  CalculateBaseData();
  const Tables three = Constants();
  synthetic::WritePrimaryData(synthetic::MakeColorantSet(2));
  CalculateBaseData();
  EXPECT_FALSE(Constants() == three);
  synthetic::WritePrimaryData(synthetic::MakeColorantSet(3));
  CalculateBaseData();
  EXPECT_TRUE(Constants() == three);
}

TEST_F(BaseDataDriverTest, ReferenceCorrectionIsOffForTheRunAndRestoredAfterIt) {
  CalculateBaseData();
  const Tables plain = Constants();
  for (std::int32_t before : {1, 2}) {
    core::ReferenceCorrectionSwitch = before;
    int in_progress_seen = 0;
    CalculateBaseData([&] {
      EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
      in_progress_seen += core::BaseDataInProgress.load();
      return false;
    });
    EXPECT_GT(in_progress_seen, 0);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), before);
    EXPECT_EQ(core::BaseDataInProgress.load(), 0);
    EXPECT_TRUE(Constants() == plain);
  }
  // A stopped run restores it as well.
  core::ReferenceCorrectionSwitch = 1;
  CalculateBaseData([] { return true; });
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
}

TEST_F(BaseDataDriverTest, CalibrationFormulasArePredictedWithoutTheAmountFactors) {
  CalculateBaseData();
  const Tables unit = Constants();
  for (auto& category : core::AmountFactorTables)
    for (float& f : category) f = 0.5f;
  CalculateBaseData();
  EXPECT_TRUE(Constants() == unit);
}

TEST_F(BaseDataDriverTest, TheDriverClearsItsTablesAndLeavesTheOthers) {
  CalculateBaseData();
  // Slot 50 holds no colorant in any category.
  AbsorptionScatterTable[50][0][0][0] = 7.0;
  MetallicMixDeviationOverWhiteTable[50][0][0] = 7.0;
  SolidScatterOverBlackTable[50][3][1][2] = 7.0;
  MetallicFilmReflectanceTable[50][0][0][0] = 7.0;
  AbsorptionRInfinityTable[50][0][0][0] = 7.0;
  CalculateBaseData();
  EXPECT_EQ(AbsorptionScatterTable[50][0][0][0], 0.0);
  EXPECT_EQ(MetallicMixDeviationOverWhiteTable[50][0][0], 0.0);
  EXPECT_EQ(SolidScatterOverBlackTable[50][3][1][2], 0.0);
  EXPECT_EQ(MetallicFilmReflectanceTable[50][0][0][0], 7.0);
  EXPECT_EQ(AbsorptionRInfinityTable[50][0][0][0], 7.0);
}

TEST_F(BaseDataDriverTest, TheSecondSolidPassKeepsTheNextRunOnTheLoad) {
  const Tables loaded = Readings();
  CalculateBaseData();
  const Tables whole = Constants();
  core::ReferenceCorrectionSwitch = 1;
  RecalculateSolidOpticalConstants();
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  EXPECT_EQ(core::BaseDataInProgress.load(), 0);
  // Afterwards the excess tables hold the readings themselves.
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(SubstrateAngleExcessTables[0][g][7], ConditionedStdSubstrateSpectraW()[g][7]);
    EXPECT_EQ(SeriesAngleExcessTables[1][1][3][g][7], ConditionedClStepSpectraB()[1][3][g][7]);
  }
  // The standard black's constants take the standard white's scattering.
  EXPECT_FALSE(Constants() == whole);
  EXPECT_TRUE(Readings() == loaded);
  CalculateBaseData();
  EXPECT_TRUE(Constants() == whole);
}

}  // namespace
}  // namespace engine
