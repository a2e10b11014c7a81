// The five-language search and search-and-correction on small database sets: the finish kind
// narrows the coat types, the best stored formulas become outputs, and only corrections that
// ran to a stored step are ranked as corrected formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/editions/command_folder/database_search.h"
#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "database/store/trial_fields.h"

namespace app::testing {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;
using platform::text::FromField;
constexpr int kWork = 6;

class VldSearchTest : public FormulationRunTest {
 protected:
  void SetUp() override {
    FormulationRunTest::SetUp();
    core::DBSetSelector = 0;
    PutEntry(0, {"1CS", "CODE-A", "PRODUCT-A", "", "MAKER-A"}, {Solid(0.12, 0.46, 12.8)});
    PutEntry(1, {"1CS", "CODE-B", "PRODUCT-B", "", "MAKER-B"}, {Solid(0.10, 0.50, 12.5)});
    PutEntry(2, {"2CM/P", "CODE-C", "PRODUCT-C", "", "MAKER-C"}, {Metallic()});
    database::BuildSearchIndex(0);
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    core::WorkTable[kWork].CoatType = 0;
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::CurrentWork = kWork;
  }
  void TearDown() override {
    core::FinishKind = 0;
    core::PanelMessageMode = 0;
    FormulationRunTest::TearDown();
  }
  static StepSpec Solid(double base, double peak, double centre) {
    StepSpec s;
    s.coat_code = 1;
    s.spectra = Sample(base, peak, centre);
    s.formula = {{0, kSetBlack, 1.5f}, {0, 1, 6.0f}, {3, kSetWhite, 92.5f}};
    return s;
  }
  // Step 0 of entry `entry` as stored, edited by `edit` and written back.
  template <typename Edit>
  static void EditStoredStep(int entry, Edit edit) {
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, entry, 0), 0);
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartComment, entry, 0), 0);
    database::DBStepRecord step{};
    database::DBCommentRecord comment{};
    database::UnpackStepRecord(core::DBStepRecordBuffer, step);
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    edit(step, comment);
    database::PackStepRecord(step, core::DBStepRecordBuffer);
    database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartStep, entry, 0), 0);
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartComment, entry, 0), 0);
  }
  static core::OutputRecord* OutputOfEntry(int entry) {
    for (int k = 0; k < 3; ++k)
      if (core::OutputTable[k].OutputMark2 == entry && core::OutputTable[k].OutputMark5 == 1)
        return &core::OutputTable[k];
    return nullptr;
  }
  static StepSpec Metallic() {
    StepSpec s;
    s.coat_code = 0;
    s.spectra = Sample(0.10, 0.50, 12.0);
    return s;
  }
};

TEST_F(VldSearchTest, TheFinishKindChoosesTheCoatTypesSearched) {
  core::FinishKind = 1;  // a two-coat work searched as a solid
  std::fill(std::begin(core::WorkTable[kWork].Tolerance.GravFactor),
            std::end(core::WorkTable[kWork].Tolerance.GravFactor), static_cast<std::int16_t>(7));
  EXPECT_EQ(vld::SearchCurrentWork(), 2);
  // The search weighs the geometries by the presets, in the job and in the tolerance record.
  static constexpr std::int16_t kPresets[5] = {70, 0, 100, 0, 90};
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(core::WorkTable[kWork].AngleWeights[g], kPresets[g]) << g;
    EXPECT_EQ(core::WorkTable[kWork].Tolerance.GravFactor[g], kPresets[g]) << g;
  }
  EXPECT_EQ(core::PanelMessageMode, 0);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 1) << "the closer solid first";
  EXPECT_EQ(FromField(core::OutputTable[0].HeaderText2), "CODE-B");
  EXPECT_EQ(core::OutputTable[2].PredictedSpectra[0][0], 0.0);

  core::FinishKind = 0;
  EXPECT_EQ(vld::SearchCurrentWork(), 1);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 2);

  // Nothing of the chosen kind: -1 tells the command that the search found nothing.
  core::WorkTable[kWork].CoatType = 4;
  core::ClearWorkSlot(3);
  core::CurrentWork = 3;
  EXPECT_EQ(vld::SearchCurrentWork(), 0);
  EXPECT_EQ(core::PanelMessageMode, 0) << "no target: no search";
}

// A reading without its sparkle grade, but with intensity and area, is searched and stored
// with the grade they give.
TEST_F(VldSearchTest, AMissingSparkleGradeIsCompletedBeforeTheSearch) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.TextureValues[core::kTextureSg15] = 0.0f;
  w.TextureValues[core::kTextureSi15] = 5.0f;
  w.TextureValues[core::kTextureSa15] = 7.0f;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  const float grade = core::SparkleGradeFromSiSa(5.0f, 7.0f);
  ASSERT_NE(grade, 0.0f);
  vld::SearchCurrentWork();
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSg15], grade);
  core::ClearWorkSlot(kWork);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_FLOAT_EQ(core::WorkTable[kWork].TextureValues[core::kTextureSg15], grade) << "as stored";
}

// A target not measured is not searched, but the work is stored with its finish kind; the
// search and correction writes its job conditions before that too.
TEST_F(VldSearchTest, AnUnmeasuredTargetIsNotSearchedButTakesItsFinishKind) {
  core::FinishKind = 1;
  for (const bool correct : {false, true}) {
    SCOPED_TRACE(correct);
    core::ClearWorkSlot(3);
    core::WorkTable[3].CoatType = 0;
    core::WorkTable[3].AngleWeights[0] = 7;
    core::WorkTable[3].TextureValues[core::kTextureSi15] = 5.0f;
    core::WorkTable[3].TextureValues[core::kTextureSa15] = 7.0f;
    ASSERT_EQ(core::AccessTargetData(3, core::kTargetWrite), 0);
    core::CurrentWork = 3;
    core::OutputTable[0].OutputMark2 = 42;
    EXPECT_EQ(correct ? vld::SearchAndCorrectCurrentWork(0, [] { return true; }) : vld::SearchCurrentWork(), 0);
    EXPECT_EQ(core::OutputTable[0].OutputMark2, 42) << "the outputs in memory are not emptied";
    core::ClearWorkSlot(3);
    ASSERT_EQ(core::AccessTargetData(3, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[3].CoatType, 3);
    EXPECT_EQ(core::WorkTable[3].AngleWeights[0], correct ? 70 : 7);
    // Only the search and correction completes the sparkle grade before it looks at the target.
    EXPECT_EQ(core::WorkTable[3].TextureValues[core::kTextureSg15] != 0.0f, correct);
  }
}

// A multi-layer step passes the effect filter: the search offers it in its slot form, the
// search and correction does not correct it.
TEST_F(VldSearchTest, AStepInTheSlotFormIsOfferedButNotCorrected) {
  StepSpec layered;
  layered.coat_code = 104;
  layered.spectra = Sample(0.10, 0.50, 12.02);
  layered.formula = {{0, 9, 60.0f}, {1, 1, 40.0f, 1}};
  PutEntry(3, {"ML", "CODE-D", "PRODUCT-D", "", "MAKER-D"}, {layered});
  database::BuildSearchIndex(0);
  core::FinishKind = 0;
  ASSERT_EQ(vld::SearchCurrentWork(), 2);
  core::OutputRecord* out = OutputOfEntry(3);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(database::OutputCoatType(*out), core::CoatTypeFromCoatCode(104));
  EXPECT_EQ(out->Slots.Ids[0], 9);

  std::vector<int> corrected_as;
  ASSERT_EQ(vld::SearchAndCorrectCurrentWork(0,
                                             [&] {
                                               corrected_as.push_back(core::WorkTable[kWork].CoatType);
                                               core::HistoryTable[1].TrialKind = 1;
                                               return true;
                                             }),
            1);
  EXPECT_EQ(corrected_as, (std::vector<int>{0}));
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 2);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 0) << "the work keeps its own coat type";
}

// The first batch and the corrected output take five geometries; the corrected output has no
// image values of the stored comment.
TEST_F(VldSearchTest, ACorrectedOutputTakesFiveGeometriesAndNoImageValues) {
  const int geometries = core::MeasureConditions.GeometryCount;
  core::MeasureConditions.GeometryCount = 6;
  core::WorkTable[kWork].TargetSpectra[5] = core::WorkTable[kWork].TargetSpectra[4];
  for (int entry : {0, 1})
    EditStoredStep(entry, [](database::DBStepRecord& step, database::DBCommentRecord& comment) {
      for (float& v : step.trialSpectra[5]) v = 0.25f;
      comment.stepImageValues[0] = 3.5f;
    });
  core::FinishKind = 1;
  const int made = vld::SearchAndCorrectCurrentWork(2, [&] {
    const core::HistoryRecord& first = core::HistoryTable[0];
    core::HistoryRecord& second = core::HistoryTable[1];
    EXPECT_NE(first.TrialSpectra[4][10], 0.0);
    EXPECT_EQ(first.TrialSpectra[5][10], 0.0) << "the sixth geometry is not taken";
    for (auto& curve : second.TrialSpectra) std::fill(curve.begin(), curve.end(), 0.5);
    second.TrialKind = 1;
    return true;
  });
  core::MeasureConditions.GeometryCount = geometries;
  ASSERT_EQ(made, 2);
  const core::OutputRecord* out = OutputOfEntry(1);
  ASSERT_NE(out, nullptr);
  EXPECT_DOUBLE_EQ(out->PredictedSpectra[4][10], 0.5);
  EXPECT_EQ(out->PredictedSpectra[5][10], 0.0);
  EXPECT_EQ(out->ImageValues[0], 0.0f);
}

// The search reads the general set; the search and correction the set as it stands.
TEST_F(VldSearchTest, OnlyThePlainSearchSelectsTheGeneralSet) {
  core::DBSetSelector = 1;
  vld::SearchAndCorrectCurrentWork(0, [] { return true; });
  EXPECT_EQ(core::DBSetSelector, 1);
  vld::SearchCurrentWork();
  EXPECT_EQ(core::DBSetSelector, 0);
}

TEST_F(VldSearchTest, OnlyCorrectedFormulasAreRanked) {
  core::FinishKind = 1;
  core::WorkRecord& w = core::WorkTable[kWork];
  database::WorkLayerTotal1(w) = 55.0;
  database::WorkLayerTotal2(w) = 7.0;
  int calls = 0;
  // The first hit's correction fails; the second lands close to the target.
  const int made = vld::SearchAndCorrectCurrentWork(0, [&] {
    if (++calls == 1) return false;
    core::HistoryRecord& step = core::HistoryTable[core::CurrentHistoryStep];
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2) << "the stored trial is the first batch";
    // The optimisers keep the stored formula's own totals: absorption and the first flop
    // control of the solid.
    EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(w), 100.0);
    EXPECT_DOUBLE_EQ(database::WorkLayerTotal2(w), 0.0);
    const double(&block)[4] = core::HistoryTable[0].ColourValues[2];
    EXPECT_GT(block[3], 0.0);
    EXPECT_DOUBLE_EQ(block[3], std::sqrt(block[0] * block[0] + block[1] * block[1] + block[2] * block[2]));
    step.TrialSpectra = Sample(0.10, 0.50, 12.05);
    step.ExtraIds[0] = 7;
    step.ExtraAmounts[0] = 2.5f;
    step.ImageStats.Rows[0][3][2] = 0.75f;
    step.ImageStats.Rows[1][3][2] = 0.5f;  // not taken: only the first image angle
    step.TrialKind = 1;
    return true;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 0) << "the second-best hit, the only one corrected";
  EXPECT_LT(core::OutputTable[0].ColourValues[2][3], 0.5);
  // The candidate carries the corrected step's additives and image bands, not the hit's.
  EXPECT_EQ(core::OutputTable[0].ExtraIds[0], 7);
  EXPECT_FLOAT_EQ(core::OutputTable[0].ExtraAmounts[0], 2.5f);
  EXPECT_FLOAT_EQ(core::OutputTable[0].ImageStats.Rows[0][3][2], 0.75f);
  EXPECT_FLOAT_EQ(core::OutputTable[0].ImageStats.Rows[1][3][2], 0.0f);
  EXPECT_EQ(core::OutputTable[1].PredictedSpectra[0][0], 0.0);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.0) << "the history is left empty";
  EXPECT_EQ(core::CurrentHistoryStep, -1);
}

}  // namespace
}  // namespace app::testing
