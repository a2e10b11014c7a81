#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/simulation/thickness/cost_edition.h"
#include "gui/simulation/thickness/tests/fork_fixture.h"
#include "gui/simulation/thickness/tests/substrate_library.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::simulation::thickness {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// Both dialogs on a small synthetic colorant set, predicted through the optics engine.
class ForkDialogTest : public testing::ForkFixture {
 protected:
  static void SetUpTestSuite() { LoadSyntheticColorants(); }
  static void TearDownTestSuite() { UnloadSyntheticColorants(); }

  void SetUp() override {
    ForkFixture::SetUp();
    core::WorkRecord& w = core::WorkTable[0];
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        w.TargetSpectra[g][b] = (0.12 + 0.3 * b / 30.0) / (1.0 + 0.5 * g);
        w.SubstrateSpectra[g][b] = 0.45;
      }
  }
};

TEST_F(ForkDialogTest, ThicknessDialogEditsVariantsAndLimitsAndStoresThemWithTheWork) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  w.JobFloats5240[0] = w.JobFloats5240[1] = 20.0f;
  w.AngleDeltaLimits[1][3] = 2.0f;
  std::strcpy(w.SubstrateName, "Grey panel");
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;  // lower coat
  h.Formula.Ids[6] = 0, h.Formula.Amounts[6] = 2.0;  // upper coat
  testkit::Prompts prompts;
  CZQSimulateMrt dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(mrt::kLimitEdit[1][3]), " 2.0");
    EXPECT_EQ(d.Text(mrt::kVariantEdit[1]), "20.0");
    EXPECT_EQ(d.Text(1001), "  3.000");
    // The picture's frame around the three films is the substrate's colour, not black.
    const gfx::Rect frame = d.Control(mrt::kPictureFrame).GetClientRect();
    EXPECT_NE(d.Pixel(mrt::kPictureFrame, frame.right * 600 / 5000, frame.bottom / 4), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("thickness_simulation_407.png"));

    d.Click(mrt::kUpperCoat);
    d.Type(mrt::kVariantEdit[0], "18.26");
    d.Leave(mrt::kVariantEdit[0]);
    EXPECT_EQ(d.Text(mrt::kVariantEdit[0]), "18.3");
    EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[1][0], 18.3f);
    EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[0][0], 16.0f);
    d.Type(mrt::kLimitEdit[1][3], "1.26");
    d.Leave(mrt::kLimitEdit[1][3]);
    EXPECT_DOUBLE_EQ(core::SimulationState.AngleDeltaLimits[1][3], 1.3);
    d.Click(mrt::kLowerCoat);
    EXPECT_EQ(d.Text(mrt::kVariantEdit[0]), "16.0");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FLOAT_EQ(w.AngleDeltaLimits[1][3], 1.3f);
  EXPECT_STREQ(w.SubstrateName, "Grey panel");
  EXPECT_NE(h.TrialSpectra[2][10], 0.0);
  // The variants outlive the dialog.
  EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[1][0], 18.3f);
}

// The lamps beside the option buttons: the background's and the shown coat's light, the
// others are black; the RESET lamp is green while the loaded formula stands and takes the idle
// colour once an amount is edited. A background button leaves the picture as it was.
TEST_F(ForkDialogTest, ThicknessLampsFollowBackgroundCoatAndLastAction) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kThreeCoat);
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;
  h.Formula.Ids[6] = 0, h.Formula.Amounts[6] = 2.0;
  const gfx::Color black = gfx::RGB(0, 0, 0), yellow = gfx::RGB(255, 255, 0), cyan = gfx::RGB(0, 200, 200);
  const int background_lamps[4] = {1041, 1042, 1044, 1048};
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto lamp = [&](int id) { return d.Pixel(id, 2, 2); };
    auto lit_background = [&](int lit) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(lamp(background_lamps[k]), k == lit ? yellow : black) << k;
    };
    lit_background(0);
    EXPECT_EQ(lamp(1061), gfx::RGB(0, 220, 0));
    EXPECT_EQ(lamp(1817), cyan);
    EXPECT_EQ(lamp(1819), black);

    const gfx::Rect r = d.Control(mrt::kPictureFrame).GetClientRect();
    // The frame and a film above; a bar, a bare strip and both films of the first column below.
    const gfx::Point probes[] = {{r.right * 600 / 5000, r.bottom / 4},   {r.right / 4, r.bottom / 4},
                                 {r.right / 12, r.bottom * 19 / 20},     {r.right / 30, r.bottom * 3 / 4},
                                 {r.right * 13 / 120, r.bottom * 3 / 4}, {r.right * 9 / 40, r.bottom * 3 / 4}};
    std::vector<gfx::Color> picture;
    for (const gfx::Point& p : probes) picture.push_back(d.Pixel(mrt::kPictureFrame, p.x, p.y));
    const int buttons[4] = {mrt::kOnMeasured, mrt::kOnWhite, mrt::kOnBlack, mrt::kWhiteBlack};
    for (int k : {2, 1, 3, 0}) {
      d.Click(buttons[k]);
      lit_background(k);
      for (std::size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(d.Pixel(mrt::kPictureFrame, probes[i].x, probes[i].y), picture[i]) << k << " " << i;
    }

    d.Click(mrt::kUpperCoat);
    EXPECT_EQ(lamp(1817), black);
    EXPECT_EQ(lamp(1819), cyan);
    d.Type(mrt::kRowEdit[0], "4");
    d.Leave(mrt::kRowEdit[0]);
    EXPECT_EQ(lamp(1061), gfx::RGB(50, 150, 130));
    d.Click(ui::IDCANCEL);
  });
}

// The thickness simulation's boxes follow the rule of typed numbers: a decimal comma reads as
// a point; a text that is no number is refused with the message and the box and the value keep
// what they had.
// A slot's colorant button opens the picker of the slot's class with the slot's colorant marked.
TEST_F(ForkDialogTest, ThicknessSlotPickerMarksTheColorantTheSlotHolds) {
  core::WorkTable[0].CoatType = 108;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Slots.Ids[0] = 1, h.Slots.Layers[0] = 0, h.Slots.Classes[0] = 1, h.Slots.Amounts[0] = 8.0;
  const std::int32_t kept = core::MarkedColorant;
  core::MarkedColorant = -1;
  testkit::ModalAnswers answers;
  CZQSimulateMrt dlg;
  int kind = -1, marked = -1;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto& ids = core::SimulationState.SlotFormulaIds;
    const int slot = static_cast<int>(std::find(std::begin(ids), std::end(ids), 1) - std::begin(ids));
    ASSERT_LT(slot, 15);
    answers.AnswerNext(135, [&] {
      kind = core::MasterPickerArgs.Kind;
      marked = core::MarkedColorant;
      return ui::IDCANCEL;
    });
    d.Click(mrt::kFirstPick + slot);
    EXPECT_EQ(answers.Answered().size(), 1u);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(marked, 1);
  core::MarkedColorant = kept;
}

TEST_F(ForkDialogTest, ThicknessDialogBoxesTakeADecimalCommaAndRefuseTextThatIsNoNumber) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.JobFloats5240[0] = w.JobFloats5240[1] = 20.0f;
  w.AngleDeltaLimits[1][3] = 2.0f;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;
  testkit::Prompts prompts;
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto variant = [] { return static_cast<double>(core::SimulationState.ThicknessVariants[0][0]); };
    auto limit = [] { return core::SimulationState.AngleDeltaLimits[1][3]; };
    auto amount = [] { return core::SimulationState.SlotPercent[0]; };
    struct Case {
      int edit;
      const char* typed;
      bool refused;
      const char* shown;  // after the edit; "" the text it showed before
      double (*value)();
      double stored;  // 0 the value it had before
    };
    const Case cases[] = {
        {mrt::kVariantEdit[0], "18,26", false, "18.3", +variant, 18.3},
        {mrt::kVariantEdit[0], "abc", true, "", +variant, 0},
        {mrt::kVariantEdit[0], "17x", true, "", +variant, 0},
        {mrt::kLimitEdit[1][3], "1,26", false, " 1.3", +limit, 1.3},
        {mrt::kLimitEdit[1][3], "-", true, "", +limit, 0},
        {mrt::kLimitEdit[1][3], "1.2.3", true, "", +limit, 0},
        {1001, "4,5", false, "  4.500", +amount, 4.5},
        {1001, "four", true, "", +amount, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::string before = d.Text(c.edit);
      const double value = c.value();
      prompts.Clear();
      d.Type(c.edit, c.typed);
      d.Leave(c.edit);
      EXPECT_EQ(prompts.Texts(), c.refused ? std::vector<std::string>{"Enter a number."} : std::vector<std::string>{});
      EXPECT_EQ(d.Text(c.edit), c.refused ? before : std::string(c.shown));
      EXPECT_NEAR(c.value(), c.refused ? value : c.stored, 1e-6);
    }
    EXPECT_TRUE(d.Screenshot("thickness_simulation_typed.png"));
    d.Click(ui::IDCANCEL);
  });
}

// "Sub." opens the measurement on the substrate chosen from the library: a cancelled
// measurement leaves the work's own substrate, an accepted one goes into the work at once.
TEST_F(ForkDialogTest, SubstrateButtonKeepsTheWorkUntilAMeasurementIsAccepted) {
  using testing::FlatReflectance;
  const testing::SubstrateLibrary library({40.0, 52.0, 58.0});
  ASSERT_TRUE(library.ok());
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;
  for (int b = 0; b < 31; ++b) {
    h.TrialSpectra[1][b] = FlatReflectance(50.0);
    h.TrialSpectra[2][b] = FlatReflectance(54.0);
  }
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  int answer = ui::IDCANCEL;
  answers.Answer(measurement::kMeasureDialogId, [&] {
    for (auto& row : core::MeasurementResult.Spectra) row.fill(0.3);
    return answer;
  });
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(mrt::kSubstrate);
    EXPECT_NEAR(core::SimulationState.MeasuredSubstrate[2][5], FlatReflectance(52.0), 1e-6);
    EXPECT_STREQ(core::SimulationState.SubstrateName, "Panel 1");
    EXPECT_DOUBLE_EQ(w.SubstrateSpectra[2][5], 0.45);
    answer = ui::IDOK;
    d.Click(mrt::kSubstrate);
    EXPECT_DOUBLE_EQ(core::SimulationState.MeasuredSubstrate[2][5], 0.3);
    EXPECT_DOUBLE_EQ(w.SubstrateSpectra[2][5], 0.3);
    EXPECT_STREQ(w.SubstrateName, "Panel 1");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ForkDialogTest, CostDialogRunsItsCommandsFromTheFaceAndStoresTheCandidate) {
  core::WorkTable[0].CoatType = 1;
  core::CurrentHistoryStep = -1;
  core::CurrentLanguage = 4;
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 0, o.Formula.Amounts[0] = 25.0;
  o.Formula.Ids[1] = 1, o.Formula.Amounts[1] = 15.0;
  o.ExtraIds[0] = 1, o.ExtraAmounts[0] = 10.0f;
  o.ExtraIds[3] = 2, o.ExtraAmounts[3] = 30.0f;
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  CZQSimulateRdm dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(ui::IDOK));
    EXPECT_EQ(d.Text(1001), " 25.000");
    // The drawn face carries OK at its click area.
    EXPECT_EQ(d.Pixel(990, 640), dlg.face().GetPixel(990, 640));
    d.LeftClickAt({1216, 53});
    EXPECT_TRUE(answers.Answered().empty());
    // The first colorant area ends at y 52 and opens the picker of its category.
    answers.AnswerNext(135, [] { return ui::IDCANCEL; });
    d.LeftClickAt({1216, 52});
    EXPECT_EQ(answers.Answered().size(), 1u);
    EXPECT_TRUE(prompts.Texts().empty());
    // The images: the target's strip of the first row lies on its white bars.
    const gfx::Rect panel = d.Control(rdm::kDifferenceFrame).GetClientRect();
    const int w = panel.right, h = panel.bottom;
    EXPECT_NE(d.Pixel(rdm::kDifferenceFrame, w / 10 + 35 * w / 300, h * 32 / 100 - 400 * h / 2400), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("cost_simulation_320_images.png"));
    d.LeftClickAt({500, 300});
    EXPECT_EQ(core::SimulationState.DifferencePanelKind, 1);
    // The colour plane: the fixed field is green at a* -30, b* +30 in the first row.
    const gfx::Color field = d.Pixel(rdm::kDifferenceFrame, w * 2 / 100 + 100 * w / 1500 + 4 * w / 1500,
                                     h * 295 / 1000 - 700 * h / 2700 - 4 * h / 2700);
    EXPECT_GT(gfx::GetGValue(field), gfx::GetRValue(field) + 20);
    EXPECT_TRUE(d.Screenshot("cost_simulation_320.png"));
    d.LeftClickAt({990, 640});
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[0], 15.0f);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[3], 45.0f);
}

// A MINIMUM DE the correction search refuses says so in the program's warning box (its name and
// the exclamation icon) and leaves the formula as it was.
TEST_F(ForkDialogTest, CostMinimumDeRefusalIsTheProgramsWarningBox) {
  work().CoatType = 0;
  work().CorrectionType = 1;
  work().AppendMode = 0;
  for (int t = 0; t < 2; ++t) trial(t).Formula.Ids[0] = 0, trial(t).Formula.Amounts[0] = 10.0 + t;
  core::CurrentHistoryStep = 1;
  testkit::Prompts prompts;
  CZQSimulateRdm dlg;
  int searches = 0;
  dlg.core().SetOptimiser([&](const std::int32_t* [4], double* [4], const int[4], double&, double&) {
    ++searches;
    return -1;
  });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(d.Enabled(rdm::kMinimumDe));
    const double percent = s().SlotPercent[0];
    dlg.OnMinimumDe();
    EXPECT_DOUBLE_EQ(s().SlotPercent[0], percent);
    EXPECT_EQ(s().MinimumDeComputed, 0);
    d.LeftClickAt({1150, 650});  // Return
  });
  EXPECT_EQ(searches, 1);
  ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"Weight Setting is Wrong!"});
  EXPECT_EQ(prompts.Styles()[0], platform::prompt::MB_OK | platform::prompt::MB_ICONEXCLAMATION);
  EXPECT_EQ(prompts.Captions()[0], ui::AppName());
}

// The cost edition's CG Output hands over the last measurement's texture, not the predicted one:
// the file is the one a direct export of the prediction with that texture writes.
TEST_F(ForkDialogTest, CostCgOutputCarriesTheLastMeasurementsTexture) {
  core::WorkTable[0].CoatType = 1;
  std::memset(core::WorkTable[0].Name, 0, sizeof core::WorkTable[0].Name);
  core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 25.0;
  // Type B writes the texture's sparkle into its second file.
  const auto kept_type = core::SettingsBlock.CgOutputTypeSetting;
  const auto kept_resource = core::SettingsBlock.BrdfResourceSetting;
  core::SettingsBlock.CgOutputTypeSetting = 1;
  core::SettingsBlock.BrdfResourceSetting = 0;
  const core::TextureValues kept = core::MeasurementResult.TextureValues;
  core::MeasurementResult.TextureValues.fill(3.0f);
  const std::filesystem::path out = platform::fs::HostPath("c:\\Corvane\\BRDF\\KVR_MTRL.nbrdf_l");
  std::filesystem::remove(out);
  CZQSimulateRdm dlg;
  core::ManualSimulationState shown{};
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The button is hidden: the keyboard's command reaches it.
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(rdm::kCgOutput));
    shown = core::SimulationState;
    d.Escape();
  });
  const auto written = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(written);
  std::filesystem::remove(out);
  ASSERT_NE(shown.PredictedTexture[0], core::MeasurementResult.TextureValues);
  ExportSimulationToCg(shown, &core::MeasurementResult.TextureValues);
  const auto direct = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(direct);
  EXPECT_TRUE(*direct == *written);
  std::filesystem::remove(out);
  ExportSimulationToCg(shown);
  const auto predicted = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(predicted);
  EXPECT_FALSE(*predicted == *written) << "the texture reaches the file";
  std::filesystem::remove(out);
  core::MeasurementResult.TextureValues = kept;
  core::SettingsBlock.CgOutputTypeSetting = kept_type;
  core::SettingsBlock.BrdfResourceSetting = kept_resource;
}

// The forks' amount bars: pages of 10 positions, a slot row's right end at 1.5 times its full
// scale (beyond what the bar shows), and the thickness bar's range where row 22 is the
// thickness, the full one where it is the cost edition's upper Other.
TEST_F(ForkDialogTest, AmountBarsPageByTenAndSlotRowsReachOneAndAHalfTimesTheirScale) {
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 20.0;
  h.Formula.Ids[1] = 1, h.Formula.Amounts[1] = 10.0;
  h.Formula.Ids[core::kMetallicSlot0] = 2, h.Formula.Amounts[core::kMetallicSlot0] = 6.0;
  // The full scale is the lower coat's colorant total at opening, 36 in one coat; the cost
  // edition's three-coat lower coat stands over 100 %, held to 100 % with its other slot.
  auto check = [](testkit::Driver& d, double scale, int thickness_range) {
    const core::ManualSimulationState& s = core::SimulationState;
    const int from = static_cast<int>(10.0 / scale * 10000.0);
    d.Scroll(1007, ui::SB_PAGERIGHT);
    const double paged = (from + 10) * scale / 10000.0;
    EXPECT_NEAR(s.SlotPercent[1], paged, 1e-9);
    d.Scroll(1000, ui::SB_RIGHT);
    const double right = 1.5 * scale;
    EXPECT_NEAR(s.SlotPercent[0], right + paged > 100.0 ? right * 100.0 / (right + paged) : right, 1e-9);
    ui::ScrollInfo info;
    d.Get<ui::ScrollBar>(1000).GetScrollInfo(&info);
    EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);  // the bar at its right end
    d.Get<ui::ScrollBar>(1071).GetScrollInfo(&info);
    EXPECT_EQ(info.nMax, thickness_range);
  };
  for (const int coat_type : {0, 4}) {
    SCOPED_TRACE(coat_type);
    core::WorkTable[0].CoatType = coat_type;
    if (coat_type == 0) {
      CZQSimulateMrt dlg;
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        check(d, 36.0, 5000);
        d.Click(ui::IDCANCEL);
      });
    }
    CZQSimulateRdm dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      check(d, coat_type == 0 ? 36.0 : 100.0, coat_type == 0 ? 5000 : 10000);
      d.LeftClickAt({1170, 660});
    });
  }
}

// Both forks' image-angle bar runs over the angles the measuring type records.
TEST_F(ForkDialogTest, ImageAngleBarRunsOverTheRecordedAngles) {
  core::WorkTable[0].CoatType = 1;
  core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 25.0;
  const int type = core::MeasureConditions.MeasureType;
  for (const auto& [measure_type, last] : {std::pair{0, 0}, {4, 1}, {6, 2}}) {
    core::MeasureConditions.MeasureType = measure_type;
    auto check = [&, last = last, measure_type = measure_type](testkit::Driver& d) {
      // The bars are hidden, as the face has no place for them: their range is what counts.
      ui::ScrollInfo info;
      d.Get<ui::ScrollBar>(rdm::kImageBar).GetScrollInfo(&info);
      EXPECT_EQ(info.nMax, last) << measure_type;
      EXPECT_EQ(info.nPage, 1u) << measure_type;
      d.Get<ui::ScrollBar>(rdm::kAngleBar).GetScrollInfo(&info);
      EXPECT_EQ(info.nMax, 4) << measure_type;
    };
    {
      CZQSimulateRdm dlg;
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        check(d);
        d.LeftClickAt({1170, 660});
      });
    }
    {
      CZQSimulateMrt dlg;
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        check(d);
        d.Click(ui::IDCANCEL);
      });
    }
  }
  core::MeasureConditions.MeasureType = type;
}

// PREVIOUS reloads the formula with the first angle rows shown: the angle bar stands at 0
// again, so its next step starts there.
TEST_F(ForkDialogTest, PreviousPutsTheAngleBarBackWithItsRows) {
  core::WorkTable[0].CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  core::MeasureConditions.GeometryCount = 10;
  trial(0).Formula.Ids[0] = 0, trial(0).Formula.Amounts[0] = 20.0;
  trial(1).Formula.Ids[0] = 0, trial(1).Formula.Amounts[0] = 25.0;
  core::CurrentHistoryStep = 1;
  auto run = [&](auto& dlg, int angle_bar, int previous, auto close) {
    dlg.core().SetPredictor([](core::ManualSimulationState&, int) {});
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // The bars are hidden: their messages reach the dialog without a hand on them.
      ui::ScrollBar bar = d.Get<ui::ScrollBar>(angle_bar);
      dlg.OnVScroll(ui::SB_PAGEDOWN, 0, bar);
      dlg.OnVScroll(ui::SB_PAGEDOWN, 0, bar);
      EXPECT_EQ(s().FirstShownGeometry, 4);
      d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(previous));
      EXPECT_DOUBLE_EQ(s().SlotPercent[0], 20.0);
      EXPECT_EQ(s().FirstShownGeometry, 0);
      EXPECT_EQ(bar.GetScrollPos(), 0);
      dlg.OnVScroll(ui::SB_LINEDOWN, 0, bar);
      EXPECT_EQ(s().FirstShownGeometry, 1);
      close(d);
    });
  };
  {
    CZQSimulateRdm dlg;
    run(dlg, rdm::kAngleBar, rdm::kPrevious, [](testkit::Driver& d) { d.LeftClickAt({1170, 660}); });
  }
  {
    CZQSimulateMrt dlg;
    run(dlg, mrt::kAngleBar, mrt::kPrevious, [](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  }
}

// A correction opens in quantity mode, where the Other box still shows a percentage but takes
// grams: passing through it without typing leaves the quantity alone, typing sets it.
TEST_F(ForkDialogTest, ThicknessOtherBoxPassedThroughKeepsItsQuantity) {
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].CorrectionType = 1;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 25.0;
  h.Formula.Ids[6] = 1, h.Formula.Amounts[6] = 10.0;
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int other = mrt::kRowEdit[simulation::kOtherRow];
    const std::string shown = d.Text(other);
    const double before = core::SimulationState.OtherQuantity[0];
    d.Leave(other);
    EXPECT_EQ(d.Text(other), shown);
    EXPECT_DOUBLE_EQ(core::SimulationState.OtherQuantity[0], before);
    d.Type(other, "120");
    d.Leave(other);
    EXPECT_NE(core::SimulationState.OtherQuantity[0], before);
    d.Click(ui::IDCANCEL);
  });
}

// A coat type without amount rows writes none of its boxes: what was typed stays.
TEST_F(ForkDialogTest, ThicknessBoxesOfACoatTypeWithoutRowsStayAsTyped) {
  core::WorkTable[0].CoatType = 8;
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int box = mrt::kRowEdit[0];
    d.Type(box, "7");
    d.Leave(box);
    EXPECT_EQ(d.Text(box), "7");
    d.Click(ui::IDCANCEL);
  });
}

// A one-coat two-coat or solid work has no coat to choose: both coat buttons and their lamps
// are disabled; a layered work keeps them. The variant and limit boxes are filled whatever the
// coat type, also for one without amount rows.
TEST_F(ForkDialogTest, ThicknessCoatControlsAndSettingBoxesByCoatType) {
  struct Case {
    int coat_type;
    bool coats;
  };
  const Case cases[] = {{core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat), false},
                        {core::GroupedCoatTypeOf(core::CoatFamily::kSolid), false},
                        {core::GroupedCoatTypeOf(core::CoatFamily::kThreeCoat), true},
                        {8, true}};
  for (const Case& c : cases) {
    core::ResetSimulationStateForTests();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat_type;
    w.AngleDeltaLimits[2][1] = 1.5f;
    core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 3.0;
    CZQSimulateMrt dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int id : {mrt::kLowerCoat, mrt::kUpperCoat, 1817, 1819})
        EXPECT_EQ(d.Enabled(id), c.coats) << c.coat_type << " " << id;
      EXPECT_EQ(d.Text(mrt::kVariantEdit[2]), "24.0") << c.coat_type;
      EXPECT_EQ(d.Text(mrt::kLimitEdit[2][1]), " 1.5") << c.coat_type;
      d.Click(ui::IDCANCEL);
    });
  }
}

// A red mark in the formula panel's lower right corner, drawn past the dialog's painters:
// where it is, the panel was not painted again.
gfx::Point MarkFormulaPanel(testkit::Driver& d) {
  const gfx::Rect r = d.Control(mrt::kFormulaFrame).GetClientRect();
  const gfx::Point corner{r.right - 3, r.bottom - 3};
  auto dc = d.Control(mrt::kFormulaFrame).GetDC();
  EXPECT_TRUE(dc);
  if (dc) dc->FillSolidRect({corner.x - 2, corner.y - 2, corner.x + 2, corner.y + 2}, gfx::RGB(255, 0, 0));
  return corner;
}

// Add Only repaints the whole dialog, the formula listing included.
TEST_F(ForkDialogTest, ThicknessAddOnlyRepaintsTheFormulaListing) {
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].CorrectionType = 1;
  core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 25.0;
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Point corner = MarkFormulaPanel(d);
    ASSERT_EQ(d.Pixel(mrt::kFormulaFrame, corner.x, corner.y), gfx::RGB(255, 0, 0));
    const int add_only = core::SimulationState.AddOnly;
    dlg.OnAddOnly();
    EXPECT_NE(core::SimulationState.AddOnly, add_only);
    EXPECT_EQ(d.Pixel(mrt::kFormulaFrame, corner.x, corner.y), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

// A coat type the listing has no layout for (a database code) leaves the panel as it was on
// a full repaint.
TEST_F(ForkDialogTest, ThicknessFormulaPanelOfACoatTypeWithoutListingIsLeftAlone) {
  core::WorkTable[0].CoatType = 200;
  core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 25.0;
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Point corner = MarkFormulaPanel(d);
    dlg.OnAddOnly();
    EXPECT_EQ(d.Pixel(mrt::kFormulaFrame, corner.x, corner.y), gfx::RGB(255, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

// The cost simulation paints its formula panel again after every change, and a typed amount
// follows the rule of typed numbers: "abc" is refused and the box shows the amount again,
// "12,5" reads as 12.5.
TEST_F(ForkDialogTest, CostDialogRepaintsItsFormulaPanelAndRefusesTextThatIsNoNumber) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 25.0;
  h.Formula.Ids[6] = 1, h.Formula.Amounts[6] = 10.0;
  testkit::Prompts prompts;
  CZQSimulateRdm dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Rect r = dlg.GetDlgItem(rdm::kFormulaFrame).GetClientRect();
    constexpr gfx::Color kMark = gfx::RGB(255, 0, 0);
    auto mark = [&] {
      ui::ClientDC dc(dlg.GetDlgItem(rdm::kFormulaFrame));
      dc.FillSolidRect(r, kMark);
      ASSERT_EQ(d.Pixel(rdm::kFormulaFrame, 3, 3), kMark);
    };
    for (int bar : {1000, 1031}) {  // slot bar 1, the absorption class bar
      SCOPED_TRACE(bar);
      mark();
      d.Scroll(bar, ui::SB_LINERIGHT);
      EXPECT_NE(d.Pixel(rdm::kFormulaFrame, 3, 3), kMark) << "the panel was not painted again";
    }
    const std::string shown = d.Text(1001);
    const double amount = core::SimulationState.SlotPercent[0];
    mark();
    d.Type(1001, "abc");
    d.Leave(1001);
    EXPECT_EQ(d.Text(1001), shown);
    EXPECT_DOUBLE_EQ(core::SimulationState.SlotPercent[0], amount);
    d.Type(1001, "12,5");
    d.Leave(1001);
    EXPECT_DOUBLE_EQ(core::SimulationState.SlotPercent[0], 12.5);
    EXPECT_NE(d.Pixel(rdm::kFormulaFrame, 3, 3), kMark);
    // No amount is negative, nor past what the work buffer shows: refused, not made 0.
    for (const char* typed : {"-2", "1e308"}) {
      d.Type(1001, typed);
      d.Leave(1001);
      EXPECT_EQ(d.Text(1001), " 12.500") << typed;
      EXPECT_DOUBLE_EQ(core::SimulationState.SlotPercent[0], 12.5) << typed;
    }
    d.LeftClickAt({1170, 660});
  });
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Enter a number.", "Enter a number of at least 0.", "Enter a number."}));
}

// The rows this edition does not offer show so and take no edit: the class shares of a layered
// formula, and "Other" on the paint line without one.
TEST_F(ForkDialogTest, CostDialogRowsItDoesNotOffer) {
  const std::int32_t saved_edition = core::EditionCode;
  const std::int16_t saved_paint = core::CurrentPaintSystem;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 25.0;
  h.Formula.Ids[6] = 1, h.Formula.Amounts[6] = 10.0;
  struct Case {
    int coat_type, edition, paint;
    const char *class_text, *other_text;
  };
  for (const Case& c : {Case{0, 17, 1, " 25.000", " 65.000"}, Case{0, 17, 2, " 25.000", " 65.000"},
                        Case{4, 17, 2, "---.---", " 75.000"}, Case{0, 5, 2, " 25.000", ""}}) {
    core::WorkTable[0].CoatType = c.coat_type;
    core::EditionCode = c.edition;
    core::CurrentPaintSystem = static_cast<std::int16_t>(c.paint);
    const bool offers_classes = c.class_text[0] != '-', offers_other = c.other_text[0] != '\0';
    CZQSimulateRdm dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(1030), c.class_text) << c.coat_type;
      EXPECT_EQ(d.Text(1065), c.other_text) << c.edition;
      d.Type(1030, "40");
      d.Type(1002, "");  // leave the edit
      EXPECT_EQ(d.Text(1030), offers_classes ? " 40.000" : "---.---") << c.coat_type;
      EXPECT_NEAR(core::SimulationState.SlotPercent[0], offers_classes ? 40.0 : 25.0, 1e-9) << c.coat_type;
      d.Type(1065, "30");
      d.Type(1002, "");
      EXPECT_EQ(d.Text(1065), offers_other ? " 30.000" : "") << c.edition;
      EXPECT_NEAR(core::SimulationState.CoatCmaPercent[0], offers_other ? 70.0 : 50.0, 1e-9)
          << c.coat_type << " " << c.edition;
      // The bars of the same rows: the class bar of a layered formula does nothing, the rest
      // bar of the paint system without "Other" snaps to its left end in every edition.
      const bool rest_locked = c.paint == 2;
      const double before = core::SimulationState.SlotPercent[0];
      d.Scroll(1031, ui::SB_THUMBPOSITION, 1000);
      EXPECT_NEAR(core::SimulationState.SlotPercent[0], offers_classes ? 10.0 : before, 1e-9) << c.coat_type;
      const double cma = core::SimulationState.CoatCmaPercent[0];
      d.Scroll(1064, ui::SB_THUMBPOSITION, 6000);
      EXPECT_EQ(d.Get<ui::ScrollBar>(1064).GetScrollPos(), rest_locked ? 0 : 6000) << c.edition;
      if (rest_locked) {
        EXPECT_NEAR(core::SimulationState.CoatCmaPercent[0], cma, 1e-9);
      }
      d.LeftClickAt({1170, 660});
    });
  }
  core::EditionCode = saved_edition;
  core::CurrentPaintSystem = saved_paint;
}

// A mode word outside its two values writes none of the amount boxes: they keep the texts they
// had; back in range, the refresh writes them from the amounts again.
TEST_F(ForkDialogTest, CostDialogLeavesTheBoxesWhileAModeWordIsOutOfRange) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 0, core::HistoryTable[0].Formula.Amounts[0] = 25.0;
  CZQSimulateRdm dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::ManualSimulationState& st = core::SimulationState;
    ASSERT_EQ(d.Text(1001), " 25.000");
    const struct {
      int mode, add_only;
      bool written;
    } cases[] = {{2, 0, false}, {-1, 0, false}, {1, 3, false}, {0, 3, true}, {0, 0, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.mode * 10 + c.add_only);
      st.AmountMode = c.mode, st.AddOnly = c.add_only;
      st.SlotPercent[0] = st.SlotQuantity[0] = c.written ? 30.0 : 40.0;
      dlg.Invalidate(false);
      d.Paint();
      EXPECT_EQ(d.Text(1001), c.written ? " 30.000" : " 25.000");
      st.SlotPercent[0] = st.SlotQuantity[0] = 25.0;
      st.AmountMode = st.AddOnly = 0;
      dlg.Invalidate(false);
      d.Paint();
    }
    d.LeftClickAt({1170, 660});
  });
}

// A coat type the amount rows know nothing of leaves its boxes as they stand: neither an entry
// nor the refresh after it blanks them.
TEST_F(ForkDialogTest, CostDialogLeavesTheBoxesOfAnUnknownCoatType) {
  core::WorkTable[0].CoatType = 8;
  CZQSimulateRdm dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(1001, "12.5");
    d.Type(1002, "");  // leave the edit
    EXPECT_EQ(d.Text(1001), "12.5");
    dlg.Invalidate(false);
    d.Paint();
    EXPECT_EQ(d.Text(1001), "12.5");
    d.LeftClickAt({1170, 660});
  });
}

}  // namespace
}  // namespace gui::simulation::thickness
