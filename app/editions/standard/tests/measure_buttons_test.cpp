// The measurement buttons: what the measurement window is given, what OK takes back into the
// target, the shown trial or the substrate, the differences computed and stored, and Cancel.

#include "app/editions/standard/measure_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/trial_marks.h"
#include "database/store/trial_fields.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

using platform::text::CopyToField;
using platform::text::FromField;

// A smooth curve per geometry that differs with `shift`, so that every observer and
// illuminant sees a different colour.
core::AngleSpectra Curve(double shift) {
  // Value-initialised, so anything the loops do not reach stays zero.
  core::AngleSpectra s{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = 0.05 + 0.02 * g + shift * b / 30.0;
  return s;
}

// The fixture replaces both measurement windows with one fake and keeps the work, its steps and
// the candidates in the global tables. The fake records what it was given, writes a measurement
// into the shared core::MeasurementResult and returns answer_. Tests set the shown step or
// candidate, call a button's handler, and check the tables, the window's events and the records
// read back from their files. Those read-back helpers overwrite the slot in memory, so live values
// have to be checked or copied first.
class MeasureButtonsTest : public testing::StandardTest {
 protected:
  static constexpr int kWork = 3;
  void SetUp() override {
    StandardTest::SetUp();
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::ClearHistoryData(0);
    core::WorkTable[kWork].TargetSpectra = Curve(0.1);
    core::DeltaEVariant = 0;
    // A measurement as the window hands it back: curves, name, image values and texture.
    auto fake = [this](const char* name) {
      // The name is captured by value because this inner function outlives the call that made it.
      return [this, name] {
        opened_ = name;
        // Input and result share one record, so it is copied before the lines below overwrite it.
        seen_ = core::MeasurementResult;
        seen_step_ = core::CurrentHistoryStep;
        core::MeasurementResult.Spectra = measured_;
        // The field is zeroed first so that a short name leaves no tail of an earlier text. At
        // most 64 characters are copied and no end mark is added, so a longer name fills the field
        // completely.
        std::memset(core::MeasurementResult.Texts[0], 0, 64);
        std::memcpy(core::MeasurementResult.Texts[0], measured_name_.data(),
                    std::min<std::size_t>(64, measured_name_.size()));
        core::MeasurementResult.SurfaceValues[0] = 61.5f;
        core::MeasurementResult.TextureValues[core::kTextureG] = 3.25f;
        // Runs last so that a test can override anything set above, such as the import mark or the
        // texts.
        if (edit_) edit_();
        // The measurement is already in the record even when the answer is Cancel, so a handler
        // that took it without looking at the answer would be caught.
        return answer_;
      };
    };
    answers_.Answer(gui::measurement::kMeasureDialogId, fake("CZQMeasureDlg"));
    answers_.Answer(gui::measurement::kVexaDialogId, fake("CZQMeasureDlgMarrett"));
  }
  void TearDown() override {
    // Variant and observer are globals that some tests change; without the reset they would carry
    // over into later tests.
    core::DeltaEVariant = 0;
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    StandardTest::TearDown();
  }

  // Step `step` of the work stored with a curve and a sentinel colour block.
  static void StoreStep(int step, double shift, int kind = 1) {
    core::HistoryRecord& h = core::HistoryTable[step];
    h.TrialSpectra = Curve(shift);
    h.TrialKind = kind;
    // -7 marks a colour block that was never recomputed: a handler that reaches the step replaces
    // it, and one that leaves the step alone keeps it.
    for (auto& block : h.ColourValues) std::fill(std::begin(block), std::end(block), -7.0);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(core::AccessHistoryData(kWork, step, core::kHistoryWrite), 0);
  }
  // The step as its files hold it.
  static core::HistoryRecord StoredStep(int step) {
    // The slot is emptied before the read, so the result can only come from the files. References
    // into this slot see the reread record afterwards.
    core::HistoryTable[step] = core::HistoryRecord{};
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(core::AccessHistoryData(kWork, step, core::kHistoryRead), 0);
    return core::HistoryTable[step];
  }
  static core::WorkRecord StoredWork() {
    // Clears the live work before reading it back, so changes that were never stored are lost from
    // the table here.
    core::ClearWorkSlot(kWork);
    EXPECT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
    return core::WorkTable[kWork];
  }
  // The colour block a step must have against a target under the codes given.
  static void ExpectDifferences(const core::HistoryRecord& h, const core::AngleSpectra& target, int illuminant,
                                int observer) {
    // Columns 0 to 2 hold the trial minus the target, so a swapped sign fails; column 3 holds the
    // total difference. Five geometries are compared although Curve fills ten.
    for (int g = 0; g < 5; ++g) {
      const core::ColourTriple s = core::SpectrumToLab(h.TrialSpectra[g], illuminant, observer);
      const core::ColourTriple t = core::SpectrumToLab(target[g], illuminant, observer);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(h.ColourValues[g][c], s[c] - t[c], 1e-9) << g << " " << c;
      EXPECT_NEAR(h.ColourValues[g][3], core::DeltaEab(s, t), 1e-9) << g;
    }
  }

  // The picture name of the work's candidate (level 1) or step (level 2), as the 64-character
  // sample name holds it.
  static std::string PictureName(int level, int index) {
    char name[64] = {};
    // The expected path goes through a field of the same size as the sample name, so a long path
    // is cut in the same way on both sides.
    CopyToField(core::BuildSampleImagePath(core::kImageSourceWork, level, kWork, index, 0, 0), name);
    return FromField(name);
  }

  std::string opened_;
  core::MeasurementResultRecord seen_{};
  int seen_step_ = -2;
  core::AngleSpectra measured_ = Curve(0.3);
  std::string measured_name_ = "Panel 7";
  int answer_ = platform::ui::IDOK;
  std::function<void()> edit_;
};

TEST_F(MeasureButtonsTest, TargetTakesTheMeasurementAndRecomputesStepsUpToTheFirstEmptyOne) {
  // The differences checked below use D65 and the 10 degree observer, so a handler that followed
  // this setting would fail.
  core::SettingsBlock.ObserverSetting = core::kObserver2;  // the window's observer is not used
  StoreStep(0, 0.2);
  StoreStep(1, 0.25);
  StoreStep(3, 0.15);  // after the empty step 2: left as it was
  MeasureTargetFromMainWindow(window_);

  EXPECT_EQ(opened_, "CZQMeasureDlg");
  EXPECT_EQ(seen_.ViewerArgs[0], 0) << "the target slot";
  EXPECT_DOUBLE_EQ(seen_.Spectra[4][30], Curve(0.1)[4][30]) << "the window shows the present target";

  core::WorkRecord& w = core::WorkTable[kWork];
  for (int g = 0; g < 5; ++g) EXPECT_DOUBLE_EQ(w.TargetSpectra[g][17], measured_[g][17]);
  EXPECT_EQ(FromField(w.Name), "Panel 7") << "an unnamed work takes the sample name";
  EXPECT_FLOAT_EQ(w.ImageValues[0], 61.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureG], 3.25f);
  EXPECT_TRUE(window_.Saw("images 0") && window_.Saw("images 2") && window_.Saw("panels"));

  // A copy, because StoredWork at the end clears and rereads the slot that w refers to.
  const core::AngleSpectra target = w.TargetSpectra;
  for (int step : {0, 1}) {
    SCOPED_TRACE(step);
    const core::HistoryRecord h = StoredStep(step);
    ExpectDifferences(h, target, core::kIlluminantD65, core::kObserver10);
    // Guards against a comparison of zero with zero: the steps were stored with shifts 0.2 and
    // 0.25, the new target has 0.3.
    EXPECT_GT(h.ColourValues[0][3], 0.1);
  }
  EXPECT_DOUBLE_EQ(StoredStep(3).ColourValues[0][3], -7.0);
  const core::WorkRecord stored = StoredWork();
  EXPECT_DOUBLE_EQ(stored.TargetSpectra[2][5], measured_[2][5]);
}

TEST_F(MeasureButtonsTest, TargetKeepsTheWorkNameAndOnInitialFormulaBecomesTrialZero) {
  CopyToField("Red 12", core::WorkTable[kWork].Name);
  // With this correction type the measured target is also filed as step 0, which becomes the
  // current step.
  core::WorkTable[kWork].CorrectionType = 2;
  // Stored with kind 0, so the kind 2 read back below must come from the handler.
  StoreStep(0, 0.2, 0);
  MeasureTargetFromMainWindow(window_);

  EXPECT_EQ(FromField(core::WorkTable[kWork].Name), "Red 12");
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  const core::HistoryRecord h = StoredStep(0);
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_DOUBLE_EQ(h.TrialSpectra[1][9], measured_[1][9]);
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(h.ColourValues[g][3], 0.0, 1e-9) << "trial 0 is the target itself";
}

TEST_F(MeasureButtonsTest, AnAscImportOfVariantFifteenNamesAndCommentsTheWork) {
  CopyToField("Old name", core::WorkTable[kWork].Name);
  core::DeltaEVariant = 15;
  edit_ = [] {
    core::MeasurementResult.ViewerArgs[1] = 15;  // read from an ASC file
    // The three texts are addressed as one run of 128-byte fields: the comment at 0, the name at
    // 128 and the date at 256.
    char* texts = &core::MeasurementResult.Texts[0][0];
    std::memset(texts, 0, 3 * 128);
    std::memset(texts, 'c', 100);  // a comment longer than the work's 64 characters
    std::memcpy(texts + 128, "Silver", 6);
    std::memcpy(texts + 256, "2024-05-01", 10);
  };
  MeasureTargetFromMainWindow(window_);
  // The name and the date are joined with one space; the comment goes to its own field, where 64
  // of its 100 characters fit.
  EXPECT_EQ(FromField(core::WorkTable[kWork].Name), "Silver 2024-05-01");
  EXPECT_EQ(FromField(database::WorkComment(core::WorkTable[kWork])), std::string(64, 'c'));

  // The same window result without the import's mark leaves the name.
  CopyToField("Old name", core::WorkTable[kWork].Name);
  // The variant is still 15 here, so the variant alone is not enough to rename the work.
  edit_ = [] { core::MeasurementResult.ViewerArgs[1] = 0; };
  MeasureTargetFromMainWindow(window_);
  EXPECT_EQ(FromField(core::WorkTable[kWork].Name), "Old name");
}

TEST_F(MeasureButtonsTest, TrialOfAShownCandidateBecomesAMeasuredTrialZeroWithItsFormula) {
  // Unlike the target button, the trial button follows this setting, so the differences below are
  // expected for the 2 degree observer.
  core::SettingsBlock.ObserverSetting = core::kObserver2;  // the trial is compared as the window shows
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 2;
  core::OutputRecord& o = core::OutputTable[2];
  o.PredictedSpectra = Curve(0.22);
  o.Formula.Ids[0] = 5, o.Formula.Amounts[0] = 42.0;
  o.ExtraIds[1] = 9, o.ExtraAmounts[1] = 1.5f;
  // The setup gives the work no such coat type, so the 4 found in it afterwards comes from the
  // candidate.
  database::OutputCoatType(o) = 4;
  MeasureTrialFromMainWindow(window_);

  EXPECT_EQ(seen_.ViewerArgs[0], 1) << "the trial slot";
  EXPECT_DOUBLE_EQ(seen_.Spectra[0][0], Curve(0.22)[0][0]) << "the window shows the prediction";
  EXPECT_EQ(seen_step_, 0) << "trial 0 while the window runs";
  EXPECT_EQ(FromField(seen_.Texts[0]), PictureName(1, 2)) << "named after candidate 2";
  EXPECT_EQ(core::CurrentHistoryStep, 0);

  const core::HistoryRecord h = StoredStep(0);
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_EQ(core::TrialMeasuredMark(h), 1) << "measured, in the field a registration stores";
  EXPECT_EQ(h.SideInt16[0], 0);
  EXPECT_EQ(h.Formula.Ids[0], 5);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 42.0);
  EXPECT_EQ(h.ExtraIds[1], 9);
  EXPECT_EQ(h.StepValue, 2) << "made from candidate 2";
  EXPECT_DOUBLE_EQ(h.TrialSpectra[3][12], measured_[3][12]);
  ExpectDifferences(h, core::WorkTable[kWork].TargetSpectra, core::kIlluminantCurrent, core::kObserver2);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 4);
  // Trial 0 is shown now instead of a candidate, so stepping between candidates is switched off
  // and re-input is switched on.
  EXPECT_FALSE(window_.enabled[std_ids::kPreviousCandidate]);
  EXPECT_FALSE(window_.enabled[std_ids::kNextCandidate]);
  EXPECT_TRUE(window_.enabled[std_ids::kReInput]);
  EXPECT_TRUE(window_.Saw("images 1") && window_.Saw("panels"));
}

// A work never calculated reads its candidates from zeroed records (coat code 0, two-coat):
// measuring a trial of it keeps the work's coat type and gives step 0 no formula of zeros.
TEST_F(MeasureButtonsTest, TrialOfAnUncalculatedCandidateKeepsTheWorkAsItIs) {
  core::WorkTable[kWork].CoatType = 1;  // solid
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  std::memset(&core::OutputTable[0], 0, sizeof core::OutputTable[0]);
  MeasureTrialFromMainWindow(window_);

  EXPECT_EQ(core::WorkTable[kWork].CoatType, 1);
  EXPECT_EQ(StoredWork().CoatType, 1);
  const core::HistoryRecord h = StoredStep(0);
  EXPECT_EQ(h.TrialKind, 2) << "the measurement is still taken as trial 0";
  // Zeroed records carry id 0, which is a colorant number, while -1 marks an empty slot. Copying
  // the record as it is would give the step colorant 0 in its slots.
  EXPECT_EQ(h.Formula.Ids[0], -1);
  EXPECT_DOUBLE_EQ(h.TrialSpectra[1][5], measured_[1][5]);
}

TEST_F(MeasureButtonsTest, TrialOfAShownStepReplacesThatStepOnly) {
  StoreStep(0, 0.2);
  StoreStep(1, 0.25);
  // Set after StoreStep, so the id exists only in memory; reading 8 back from the file shows that
  // the handler stored the whole step and not just the curves.
  core::HistoryTable[1].Formula.Ids[0] = 8;
  core::CurrentHistoryStep = 1;
  // A valid candidate number is set as well, yet the shown step decides which record is measured.
  core::CurrentOutput = 0;
  MeasureTrialFromMainWindow(window_);

  EXPECT_DOUBLE_EQ(seen_.Spectra[2][2], Curve(0.25)[2][2]);
  EXPECT_EQ(FromField(seen_.Texts[0]), PictureName(2, 1)) << "named after step 1";
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  const core::HistoryRecord h = StoredStep(1);
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_EQ(h.Formula.Ids[0], 8) << "the step keeps its own formula";
  EXPECT_DOUBLE_EQ(h.TrialSpectra[4][4], measured_[4][4]);
  // The neighbouring step still has its own curve: 0.13 + 0.2 * 4 / 30 at this point, where the
  // measurement has 0.3 in place of 0.2.
  EXPECT_DOUBLE_EQ(StoredStep(0).TrialSpectra[4][4], Curve(0.2)[4][4]);
  EXPECT_TRUE(window_.enabled.empty()) << "the candidate buttons stay as they were";
}

TEST_F(MeasureButtonsTest, SubstrateStoresItsSpectraAndName) {
  core::WorkTable[kWork].SubstrateSpectra = Curve(0.05);
  measured_name_ = std::string(70, 'S');  // a name that fills the field
  MeasureSubstrateFromMainWindow(window_);

  EXPECT_EQ(seen_.ViewerArgs[0], 2) << "the substrate slot";
  EXPECT_DOUBLE_EQ(seen_.Spectra[0][3], Curve(0.05)[0][3]);
  const core::WorkRecord& w = core::WorkTable[kWork];
  // The fake hands over 64 of the 70 letters and the substrate name keeps 63 of them, unlike the
  // work comment, which uses all 64.
  EXPECT_EQ(FromField(w.SubstrateName), std::string(63, 'S'));
  EXPECT_DOUBLE_EQ(w.TargetSpectra[0][0], Curve(0.1)[0][0]) << "the target is not touched";
  EXPECT_DOUBLE_EQ(StoredWork().SubstrateSpectra[4][20], measured_[4][20]);
}

TEST_F(MeasureButtonsTest, CancelChangesNothing) {
  StoreStep(0, 0.2);
  core::WorkTable[kWork].SubstrateSpectra = Curve(0.05);
  answer_ = platform::ui::IDCANCEL;
  // The trial button appears twice because its two paths differ: with step -1 it turns a candidate
  // into trial 0 while the window runs, which Cancel has to undo.
  const struct {
    const char* button;
    void (*run)(StandardWindowAccess&);
    int shown_step;
  } kCases[] = {
      {"target", &MeasureTargetFromMainWindow, 0},
      {"trial of a candidate", &MeasureTrialFromMainWindow, -1},
      {"trial", &MeasureTrialFromMainWindow, 0},
      {"substrate", &MeasureSubstrateFromMainWindow, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    core::CurrentHistoryStep = c.shown_step;
    core::CurrentOutput = 1;
    // Both records are copied anew in each pass, since StoredStep at the end of the previous pass
    // has reread step 0.
    const core::WorkRecord work = core::WorkTable[kWork];
    const core::HistoryRecord step = core::HistoryTable[0];
    // Cleared in each pass, so the check below cannot be met by the window that an earlier button
    // opened.
    opened_.clear();
    window_.events.clear();
    c.run(window_);
    EXPECT_EQ(opened_, "CZQMeasureDlg");
    EXPECT_EQ(core::CurrentHistoryStep, c.shown_step);
    EXPECT_EQ(std::memcmp(&work, &core::WorkTable[kWork], sizeof work), 0);
    EXPECT_EQ(std::memcmp(&step, &core::HistoryTable[0], sizeof step), 0);
    // The sentinel is still in the file, so the cancelled run did not store recomputed differences
    // either.
    EXPECT_DOUBLE_EQ(StoredStep(0).ColourValues[0][0], -7.0);
    EXPECT_TRUE(window_.events.empty());
  }
}

TEST_F(MeasureButtonsTest, VariantTwentyMeasuresInTheMarrettWindow) {
  core::DeltaEVariant = 20;
  MeasureSubstrateFromMainWindow(window_);
  EXPECT_EQ(opened_, "CZQMeasureDlgMarrett");
}

}  // namespace
}  // namespace app

namespace app::standard_testing {
namespace {

TEST_F(StandardWindowTest, MeasurementButtonsOpenTheMeasurementWindow) {
  std::vector<int> opened;
  int pressed = 0;
  answers_.Answer(gui::measurement::kMeasureDialogId, [&] {
    // Recording the button at the moment the window opens ties each opening to its own click; a
    // button that opened nothing, or opened twice, would change the list.
    opened.push_back(pressed);
    return static_cast<int>(ui::IDCANCEL);
  });
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    for (int button : {id::kMeasureTarget, id::kMeasureTrial, id::kMeasureSubstrate}) {
      // Set before the click, because the window's answer runs inside it and reads this value.
      pressed = button;
      d.Click(button);
    }
  });
  EXPECT_EQ(opened, (std::vector<int>{id::kMeasureTarget, id::kMeasureTrial, id::kMeasureSubstrate}));
  EXPECT_EQ(prompts_.Count(), 0u) << "no not-available message";
}

}  // namespace
}  // namespace app::standard_testing
