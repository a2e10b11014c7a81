// The Dunmark hand-over against a golden file, the summary's match indicator, and the
// edition's correction-by-weight policy.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/editions/command_folder/dunmark_handover.h"
#include "app/editions/command_folder/match_indicator.h"
#include "app/editions/command_folder/tests/command_folder_fixture.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/append_corrections.h"
#include "engine/recipe/correction_by_weight_policies.h"
#include "engine/recipe/job_fields.h"

namespace app::vld::testing {
namespace {

constexpr std::time_t kNow = 1700000000;  // Tue Nov 14 22:13:20 2023 UTC

// Prepares one job that can be handed over either as candidate 1 or as history step 1, and pins
// the time zone and colorant names that the expected text depends on. Both are process-wide, so
// they are saved first and put back in TearDown.
class DunmarkTest : public CommandFolderTest {
 protected:
  void SetUp() override {
    CommandFolderTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one.
    saved_tz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The whole name table is saved, since the base fixture does not reset it.
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    // Category 0, slot 2 is the name that formula id 2 below resolves to in the expected file.
    std::strcpy(core::ColorantName[0][2], "AB-RED01");
    std::strcpy(core::ColorantName[3][4], "FF-FLP01");
    // The expected file shows this folder without the drive letter, colon and first backslash.
    core::DataFolder = "C:\\Corvane\\RiVodi\\Solvent";
    core::CurrentLanguage = 0;
    core::WorkTable[0] = {};
    core::WorkTable[0].CoatType = 0;
    std::strcpy(core::WorkTable[0].Name, "Door panel");
    std::strcpy(core::WorkTable[0].HeaderText1, "P-100");
    std::strcpy(core::WorkTable[0].HeaderText2, "NH-731P");
    std::strcpy(core::WorkTable[0].HeaderText3, "MAKER");
    // With 250 as the batch, the 12.5 percent colorant weighs 31.25 and the balance of 87.5
    // percent weighs 218.75.
    engine::BatchSize(core::WorkTable[0]) = 250.0;
    // The candidate and the history step get the same formula, so the test can switch between
    // them. Ids are set to -1 first, leaving slot 0 as the only one in use.
    for (core::GroupedFormula* f : {&core::OutputTable[1].Formula, &core::HistoryTable[1].Formula}) {
      std::fill(std::begin(f->Ids), std::end(f->Ids), -1);
      f->Ids[0] = 2;
      f->Amounts[0] = 12.5;
    }
    std::strcpy(core::OutputTable[1].Comment, "two coats");
    // Selects the candidate filled above; CurrentHistoryStep is still -1 from the base, so the
    // candidate is what gets handed over.
    core::CurrentOutput = 1;
  }
  void TearDown() override {
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
    // A variable that was unset before is removed again, not left empty. The tzset that follows
    // makes the C library take up the restored zone.
    if (saved_tz_)
      ::setenv("TZ", saved_tz_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    CommandFolderTest::TearDown();
  }
  static std::string Csv() {
    const auto bytes = platform::fs::ReadWholeFile(DunmarkBasePath() + ".csv");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }

  std::optional<std::string> saved_tz_;
  char saved_names_[core::kColorantCategories][core::kColorantSlots][64];
};

TEST_F(DunmarkTest, ShownCandidateMatchesTheGoldenFile) {
  // The time is passed in, so the date line does not depend on the clock.
  ASSERT_EQ(SendToDunmark(kNow), 0);
  EXPECT_EQ(Csv(),
            "\t\t\tTue Nov 14 22:13:20 2023 \r\n"
            // the car maker first, then the first header text and the colour code
            "Door panel\r\nMAKER\r\nP-100\r\nNH-731P\r\n\r\n\r\ntwo coats\r\nCorvane\\RiVodi\\Solvent\r\n"
            "\r\n"
            "AB-RED01, 12.500%,   31.25\r\n"
            "QZ 739, 87.500%,  218.75\r\n");

  // A history step: its own batch weight, the shown candidate's notes, the paint line's balance.
  core::CurrentHistoryStep = 1;
  // Differs from the batch of 250 on purpose: 94.5 percent of 200 is 189.00 and the remaining 5.5
  // percent is 11.00, so using the wrong weight would show.
  engine::FinalWeight(core::HistoryTable[1]) = 200.0;
  core::HistoryTable[1].Formula.Amounts[0] = 94.5;
  // Changes the name of the balance line from "QZ 739" to "R9 111".
  core::PaintLineSelector = 1;
  ASSERT_EQ(SendToDunmark(kNow), 0);
  const std::string csv = Csv();
  EXPECT_NE(csv.find("two coats\r\n"), std::string::npos);
  EXPECT_NE(csv.find("AB-RED01, 94.500%,  189.00\r\nR9 111,  5.500%,   11.00\r\n"), std::string::npos);
}

TEST_F(DunmarkTest, AFolderThatCannotTakeTheFileWritesNothing) {
  // Clears the path first so that a plain file can take the folder's name; with that file in the
  // way the folder cannot be created.
  std::filesystem::remove_all(platform::fs::HostPath("C:\\Corvane\\Information"));
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane"));
  std::ofstream(platform::fs::HostPath("C:\\Corvane\\Information")) << "a file, not a folder";
  EXPECT_EQ(SendToDunmark(kNow), -1);
  // The picture that shares the base path must not be left behind either.
  EXPECT_FALSE(platform::fs::FileExists(DunmarkBasePath() + ".bmp"));
}

TEST(MatchIndicatorTest, TrafficLightAndPercentageFollowTheDifferences) {
  struct Case {
    double d0, d2, d4;
    int coat_type;
    int grade;
    const char* picture;
    const char* text;
    int red, green, blue;
  };
  // Effect percentages are the mean over three places with limits 20, 10 and 10. Differences 6, 3
  // and 3 give 70 at each place. With 30, 5 and 5 the first place is held at 0, so 0, 50 and 50
  // average 33.3, which is then raised to the floor of 60.
  const Case cases[] = {
      {0.5, 0.6, 0.8, 3, 1, "W2.bmp", " 86%", 190, 255, 40},  // solid: mean 0.63
      {0.5, 0.6, 0.8, 0, 0, "W3.bmp", " 94%", 0, 255, 40},    // effect: every place close
      {1.9, 0.9, 3.0, 0, 2, "W1.bmp", nullptr, 0, 0, 0},     {6.0, 3.0, 3.0, 0, 2, "W1.bmp", " 70%", 255, 146, 40},
      {30.0, 5.0, 5.0, 0, 2, "W1.bmp", " 60%", 255, 37, 40},  // 33.3 raised to 60
  };
  for (const Case& c : cases) {
    // Only places 0, 2 and 4 are set; the others stay at zero.
    double d[10] = {};
    d[0] = c.d0, d[2] = c.d2, d[4] = c.d4;
    const MatchIndicator m = JudgeMatch(d, c.coat_type, 1);
    SCOPED_TRACE(c.d0);
    EXPECT_EQ(m.grade, c.grade);
    EXPECT_EQ(m.picture, c.picture);
    if (c.text == nullptr || c.red == 0) continue;
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.red, c.red);
    EXPECT_EQ(m.green, c.green);
    EXPECT_EQ(m.blue, c.blue);
  }
  // The last argument decides whether there is anything to judge: 0 gives the neutral picture and
  // dashes, -1 gives no picture at all.
  const MatchIndicator none = JudgeMatch({}, 0, 0);
  EXPECT_EQ(none.picture, "WN.bmp");
  EXPECT_EQ(none.text, "---%");
  EXPECT_EQ(none.red, 180);
  EXPECT_TRUE(JudgeMatch({}, 0, -1).picture.empty());
}

// 25 lies between named models and still gets the general name, so the lookup goes by exact
// number, not by range.
TEST(InstrumentPanelNameTest, EveryNamedModelAndTheRest) {
  const std::pair<int, std::string_view> cases[] = {
      {19, "BYK TRI 6 agl"}, {20, "BYK TRI 5 agl ASTM"}, {21, "BYK TRI 5 agl DIN"},
      {33, "BYK MTC 6 agl"}, {34, "BYK MTC 5 agl"},      {41, "BYK MTE 6 agl"},
      {42, "BYK MTE 5 agl"}, {25, "Other SPECTRO"},      {-1, "Other SPECTRO"}};
  for (const auto& [model, name] : cases) EXPECT_EQ(InstrumentPanelName(model), name) << model;
}

TEST(VldCorrectionPolicyTest, WeightsAndWarningLevel) {
  engine::WeightCorrectionInput in;
  in.ids.fill(-1);
  in.ids[0] = 1, in.ids[1] = 2;
  in.old_percent[0] = 10.0, in.old_percent[1] = 20.0;
  in.new_percent[0] = 12.0, in.new_percent[1] = 20.0;
  in.start_weight = 800.0;
  in.new_total = 1200.0;
  in.append_kind = engine::kAppendWithLimit;
  // Far above the new total of 1200, so the limit does not bind and this first run serves as the
  // reference for the limited one.
  in.batch_limit = 1e9;
  const engine::WeightCorrection free = engine::CorrectionByWeight(engine::kVldCorrectionPolicy, in);
  in.batch_limit = 1000.0;
  const engine::WeightCorrection limited = engine::CorrectionByWeight(engine::kVldCorrectionPolicy, in);
  ASSERT_EQ(limited.status, engine::WeightCorrectionStatus::kDone);
  EXPECT_NEAR(limited.batch_total, 1000.0, 1e-9);
  // Growing from 800 to 1200 needs 400, but a limit of 1000 leaves room for 200, so each addition
  // is half of its unlimited value. The dumped weight shrinks by the same factor.
  for (int s : {0, 1}) EXPECT_NEAR(limited.additions[s], free.additions[s] * 200.0 / 400.0, 1e-9);
  EXPECT_NEAR(limited.dump_weight, free.dump_weight * 200.0 / 400.0, 1e-9);

  engine::WeightCorrectionInput up;
  up.ids.fill(-1);
  up.ids[0] = 1, up.ids[1] = 2;
  // Old and new percentages are equal, so only the size changes: filling 500 up to 1000 adds 500,
  // split 60 to 40 into 300 and 200.
  up.old_percent[0] = up.new_percent[0] = 60.0;
  up.old_percent[1] = up.new_percent[1] = 40.0;
  up.append_kind = engine::kScaleUp;
  up.start_weight = 500.0;
  up.batch_limit = 1000.0;
  const engine::WeightCorrection scaled = engine::CorrectionByWeight(engine::kVldCorrectionPolicy, up);
  EXPECT_NEAR(scaled.additions[0], 300.0, 1e-9);
  EXPECT_NEAR(scaled.additions[1], 200.0, 1e-9);

  // The warning level is exclusive: exactly 1.5 passes without a warning.
  EXPECT_FALSE(engine::NeedsInitialChargeWarning(engine::kVldCorrectionPolicy, 1.5));
  EXPECT_TRUE(engine::NeedsInitialChargeWarning(engine::kVldCorrectionPolicy, 1.51));
}

}  // namespace
}  // namespace app::vld::testing
