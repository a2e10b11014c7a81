// The weighing dialog against a simulated scale on a pseudo-terminal: the order the
// components come up in, the gauge's colours and warning, the tares between steps, and what
// OK and Cancel leave in the job.

#include "gui/weighing/weighing_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/tests/picture_digest.h"
#include "gui/weighing/rdm_weighing.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/fs/fs.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"
#include "platform/ui/user_input.h"

namespace gui::weighing {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

constexpr int kScale = 101;

bool Greenish(platform::gfx::Color c) {
  return platform::gfx::GetGValue(c) > platform::gfx::GetRValue(c) + 60 &&
         platform::gfx::GetGValue(c) > platform::gfx::GetBValue(c) + 60;
}
bool Reddish(platform::gfx::Color c) {
  return platform::gfx::GetRValue(c) > platform::gfx::GetGValue(c) + 60 &&
         platform::gfx::GetRValue(c) > platform::gfx::GetBValue(c) + 60;
}

class ScaleWeighingTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::EditionCode = core::kDefaultEditionCode;
    core::WriteScaleReading({});
    scale_.Start();
    platform::serial::SetComPortPath(2, scale_.path());
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = kScale;
    core::CurrentWeightDecimals = 0;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::WorkTable[0].CoatType = 0;
    CWeighingDlg::SetTareWaits(10, 10);
    for (int k = 0; k < 4; ++k) std::snprintf(core::ColorantName[0][k], 64, "Colour %d", k);
    std::snprintf(core::ColorantName[3][7], 64, "Clear");
  }
  void TearDown() override {
    instruments::StopScaleReaderThread();
    instruments::CloseScalePort();
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::WriteScaleReading({});
    CWeighingDlg::SetTareWaits(200, 200);
    DriveRootTest::TearDown();
  }
  static void Fill(std::initializer_list<std::pair<int, double>> items) {
    core::ClearWeighingJob();
    int i = 0;
    for (const auto& [kind, grams] : items) {
      core::WeighingComponent& c = core::WeighingJob.components[i];
      c.kind = kind, c.colorant = kind == core::kWeighAdditive ? 7 : i, c.slot = i, c.target_weight = grams;
      ++i;
    }
    core::WeighingJob.batch_quantity = 100.0;
    core::WeighingJob.caller_flag = 1;
  }
  // Left-over weighing of one base in a cup of 35 g.
  static void FillOneBase() {
    core::ClearWeighingJob();
    core::WeighingJob.remain_cups = 1;
    core::WeighingJob.caller_flag = 1;
    core::WeighingJob.scale_value = 35.0f;
  }
  // Puts `grams` on the scale and waits until the reader has published it.
  void Put(testkit::Driver& d, double grams) {
    scale_.SetReading(grams, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (core::ReadScaleReading().Weight != grams && std::chrono::steady_clock::now() < until) d.Pump(10);
    ASSERT_EQ(core::ReadScaleReading().Weight, grams);
    ASSERT_TRUE(d.FireTimer(kScaleTimer));
  }

  // The gauge's scale labels and ticks as they stand in the dialog's image, without a paint.
  static std::vector<platform::gfx::Color> GaugeScale(ui::Dialog& dlg, int gauge) {
    ui::Point origin;
    const platform::gfx::Image* img = ui::input::BackingImage(dlg.GetDlgItem(gauge), &origin);
    std::vector<platform::gfx::Color> px;
    for (int y = 30; y <= 450; ++y)
      for (int x = 40; x <= 96; ++x) px.push_back(img->GetPixel(origin.x + x, origin.y + y));
    return px;
  }

  instruments::sim::ScaleSimulator scale_{kScale};
};

TEST_F(ScaleWeighingTest, WeighsInOrderAndOkLeavesTheGrams) {
  Fill({{0, 2}, {core::kWeighAdditive, 40}, {0, 10}, {0, 40}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  std::vector<int> order;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(dlg.Run().Step(), 0);  // the first paint started at the cup
    ASSERT_EQ(dlg.Run().Phase(), kFormulaPass);
    Put(d, 25.0);
    d.Click(ids::kNext);
    EXPECT_DOUBLE_EQ(dlg.Run().Cup(), 25.0);
    for (int step = 1; step <= 4; ++step) {
      const int c = dlg.Run().StepComponent();
      order.push_back(c);
      Put(d, core::WeighingJob.components[c].target_weight);
      EXPECT_EQ(dlg.Run().Banner(), kWeighingPrompt);
      d.Click(ids::kNext);
    }
    EXPECT_EQ(dlg.Run().Step(), 5);
    for (int i = 0; i < 25; ++i) d.Click(ids::kNext);  // nothing past the end
    EXPECT_EQ(dlg.Run().Step(), 5);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));  // 40 g additive, 40 g, 10 g, 2 g
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(core::WeighingJob.components[c].weighed, core::WeighingJob.components[c].target_weight, 1e-9) << c;
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 25.0f);
  EXPECT_FALSE(instruments::ScaleReaderRunning());
  EXPECT_EQ(prompts.Count(), 0u);
}

// The tablet editions draw the buttons on their own faces (8 light grey, 10 blue); the others
// leave the face and draw only the text and the raised edge.
TEST_F(ScaleWeighingTest, ButtonFacesByEdition) {
  namespace gfx = platform::gfx;
  Fill({{0, 5}});
  const gfx::Color untouched = gfx::RGB(200, 200, 200);
  const std::pair<int, gfx::Color> cases[] = {
      {8, gfx::RGB(240, 240, 240)}, {10, gfx::RGB(77, 124, 168)}, {core::kDefaultEditionCode, untouched}};
  CWeighingDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& [edition, face] : cases) {
      SCOPED_TRACE(edition);
      core::EditionCode = edition;
      gfx::Image button = gfx::Image::Create(80, 24);
      button.Fill(untouched);
      {
        gfx::Canvas dc(button);
        ui::DrawItemStruct item;
        item.hDC = &dc;
        item.rcItem = {0, 0, 80, 24};
        dlg.OnDrawItem(ids::kNext, item);
        dc.Flush();
      }
      EXPECT_EQ(button.GetPixel(0, 0), gfx::RGB(255, 255, 255));
      EXPECT_EQ(button.GetPixel(2, 2), face);
    }
    core::EditionCode = core::kDefaultEditionCode;
    d.Click(ui::IDCANCEL);
  });
}

// The colour check follows its switch in every edition: off, the panel is plain black; on,
// the standard edition's panel shows its scale line in red.
TEST_F(ScaleWeighingTest, TheColourCheckStaysBlackWhileItsSwitchIsOff) {
  Fill({{0, 5}});
  const std::int32_t kept = core::ColourViewsEnabled;
  for (const int enabled : {1, 0}) {
    core::ColourViewsEnabled = enabled;
    CWeighingDlg dlg;
    testkit::Prompts prompts;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      int lit = 0;
      for (int y = 356; y < 380; ++y)
        for (int x = 36; x < 130; ++x) lit += d.Pixel(ids::kColour, x, y) != platform::gfx::RGB(0, 0, 0);
      EXPECT_EQ(lit > 0, enabled == 1) << "switch " << enabled;
      d.Click(ui::IDCANCEL);
    });
  }
  core::ColourViewsEnabled = kept;
}

TEST_F(ScaleWeighingTest, GaugeGreenWithinToleranceWarningAboveAndCancelKeepsTheJob) {
  Fill({{0, 5}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 10.0);
    d.Click(ids::kNext);
    Put(d, 5.1);
    EXPECT_EQ(dlg.Run().Banner(), kWeighingPrompt);
    d.Paint();
    const int bottom = 430;  // just above the gauge's base line
    EXPECT_TRUE(Greenish(d.Pixel(ids::kGauge, 135, bottom)));
    Put(d, 5.2);
    EXPECT_EQ(dlg.Run().Banner(), kOverWeighing);
    EXPECT_EQ(dlg.Run().BannerText("Colour 0"), "Colour 0 is Over Weighing!!");
    d.Paint();
    EXPECT_TRUE(Reddish(d.Pixel(ids::kGauge, 135, bottom)));
    EXPECT_TRUE(d.Screenshot("weighing_over.png"));
    // The timer's repaint clears what the higher bar covered; the panel is not cleared whole.
    Put(d, 1.0);
    EXPECT_EQ(d.Pixel(ids::kGauge, 135, 60), platform::gfx::RGB(0, 0, 0));
    EXPECT_FALSE(Reddish(d.Pixel(ids::kGauge, 135, bottom)));
    d.Click(ids::kNext);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 0.0);
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 0.0f);
}

TEST_F(ScaleWeighingTest, BannerFollowsTheLanguage) {
  Fill({{0, 5}});
  std::uint64_t banner[2] = {};
  const int languages[2] = {0, core::kLanguageJapanese};
  for (int i = 0; i < 2; ++i) {
    core::CurrentLanguage = languages[i];
    CWeighingDlg dlg;
    testkit::Prompts prompts;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ASSERT_EQ(dlg.Run().Banner(), kTarePlease);
      d.Paint();
      banner[i] = gui::testing::PictureDigest(d, ids::kBanner);
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_NE(banner[0], banner[1]) << "the Japanese prompt is not the English one";
}

// The TOTAL line stands at y 538, right below the last of the fifteen rows.
TEST_F(ScaleWeighingTest, TotalLineBelowTheFifteenthRow) {
  Fill({{0, 5}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    const auto lit = [&](int top, int bottom) {
      for (int y = top; y < bottom; ++y)
        for (int x = 170; x < 230; ++x)
          if (d.Pixel(ids::kTable, x, y) != platform::gfx::RGB(0, 0, 0)) return true;
      return false;
    };
    ASSERT_GT(d.Control(ids::kTable).GetClientRect().Height(), 600);
    EXPECT_TRUE(lit(538, 556)) << "TOTAL";
    EXPECT_FALSE(lit(560, 610)) << "nothing under it";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ScaleWeighingTest, CorrectionAsksAboveTheLimitAndWeighsTheAdditions) {
  Fill({{0, 100}, {0, 50}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 20.0);
    d.Click(ids::kNext);
    Put(d, 130.0);
    d.Click(ids::kNext);
    Put(d, 50.0);
    d.Click(ids::kNext);
    prompts.Answer(platform::prompt::IDNO);
    d.Click(ids::kCorrection);
    EXPECT_EQ(dlg.Run().Phase(), kFormulaPass);
    prompts.Answer(platform::prompt::IDYES);
    d.Click(ids::kCorrection);
    EXPECT_EQ(dlg.Run().Phase(), kCorrectionPass);
    EXPECT_EQ(dlg.Run().Step(), 2);
    EXPECT_DOUBLE_EQ(dlg.Run().CorrectionTarget(1), 15.0);
    EXPECT_TRUE(d.Screenshot("weighing_correction.png"));
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(prompts.Texts().size(), 2u);
  EXPECT_EQ(
      prompts.Texts()[0],
      "Correction Multiple is 1.3 and more than 1.2 Times.\r\n If you want to carry out weighing, please click Yes.");
}

// The gauge after a step change: the next reading repaints it without the dialog's full paint.
TEST_F(ScaleWeighingTest, GaugeKeepsNoOldScaleAfterAStepChange) {
  Fill({{0, 0.5}, {0, 20}});
  CWeighingDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 12.0);
    d.Click(ids::kNext);  // the 20 g step: a scale of 22 g in eleven divisions
    Put(d, 20.0);
    d.Click(ids::kNext);  // the 0.5 g step: a scale of 0.6 g in six
    d.Paint();
    Put(d, 0.2);
    const auto after_tick = GaugeScale(dlg, ids::kGauge);
    dlg.Invalidate();
    d.Paint();
    EXPECT_TRUE(after_tick == GaugeScale(dlg, ids::kGauge))
        << "the old scale's labels and ticks are left under the new one's";
    d.Click(ui::IDCANCEL);
  });
}

// Moving on from the cup step with nothing on the scale leaves no cup weighed: the trial's cup
// of the coat the job weighs serves the correction (the second coat's for the weighing
// edition's modes 2 and 5), and the weighing edition does not ask about the multiple.
TEST_F(ScaleWeighingTest, CorrectionTakesTheWeighedCoatsTrialCupAndTheEditionsLimit) {
  struct Case {
    int edition;
    std::int16_t weigh_mode;
    float first_cup, second_cup;
    std::vector<std::string> prompts;
    int phase;
  };
  const std::string ask =
      "Correction Multiple is 1.3 and more than 1.2 Times.\r\n If you want to carry out weighing, please click Yes.";
  const std::vector<std::string> refused = {"No Measured Cup Weight Data."};
  const int weighing_edition = 12;
  const Case cases[] = {
      {core::kDefaultEditionCode, 0, 0.0f, 15.0f, refused, kFormulaPass},
      {core::kDefaultEditionCode, 0, 15.0f, 0.0f, {ask}, kCorrectionPass},
      {weighing_edition, 0, 15.0f, 0.0f, {}, kCorrectionPass},
      {weighing_edition, 2, 0.0f, 15.0f, {}, kCorrectionPass},
      {weighing_edition, 5, 0.0f, 15.0f, {}, kCorrectionPass},
      {weighing_edition, 1, 0.0f, 15.0f, refused, kFormulaPass},
      {weighing_edition, 4, 15.0f, 0.0f, {}, kCorrectionPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.edition << " mode " << c.weigh_mode);
    core::EditionCode = c.edition;
    Fill({{0, 100}, {0, 50}});
    core::WeighingJob.weigh_mode = c.weigh_mode;
    core::HistoryTable[0].CupGrams[0] = c.first_cup;
    core::HistoryTable[0].CupGrams[1] = c.second_cup;
    CWeighingDlg dlg;
    testkit::Prompts prompts;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      Put(d, 0.0);
      d.Click(ids::kNext);
      Put(d, 130.0);
      d.Click(ids::kNext);
      Put(d, 50.0);
      d.Click(ids::kNext);
      prompts.Answer(platform::prompt::IDYES);
      d.Click(ids::kCorrection);
      EXPECT_EQ(dlg.Run().Phase(), c.phase);
      if (c.phase == kCorrectionPass) {
        EXPECT_DOUBLE_EQ(dlg.Run().CorrectionTarget(1), 15.0);
      }
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(prompts.Texts(), c.prompts);
  }
  core::HistoryTable[0].CupGrams[0] = core::HistoryTable[0].CupGrams[1] = 0.0f;
}

// Under APPEND the remain row shows what the weighed coat holds: before the step, or after it
// once the coat was weighed in this step.
TEST(TrialRemainGrams, TheWeighedCoatBeforeOrAfterTheStep) {
  const int shown = core::CurrentHistoryStep;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  const double step[3] = {100.0, 1.0, 130.0}, side[3] = {40.0, 2.0, 55.0};
  std::copy(std::begin(step), std::end(step), h.StepDoubles);
  std::copy(std::begin(side), std::end(side), h.SideDoubles);
  h.CupGrams[0] = 11.0f, h.CupGrams[1] = 22.0f;
  struct Case {
    int coat_type;
    std::int16_t mode;
    double remain;
    float cup;
  };
  const int single = 0, layered = 4;
  // The last case: the other editions' weighings name no coat.
  const Case cases[] = {
      {single, 0, 100.0, 11.0f},  {single, 3, 130.0, 11.0f},  {layered, 1, 40.0, 11.0f},  {layered, 4, 55.0, 11.0f},
      {layered, 2, 100.0, 22.0f}, {layered, 5, 130.0, 22.0f}, {layered, 0, 100.0, 11.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat_type << " mode " << c.mode);
    core::WeighingJobRecord job{};
    job.coat_type = c.coat_type;
    job.weigh_mode = c.mode;
    EXPECT_DOUBLE_EQ(TrialRemainGrams(job), c.remain);
    EXPECT_FLOAT_EQ(TrialCupGrams(job), c.cup);
  }
  core::CurrentHistoryStep = shown;
}

// Left-over weighing shows per base the gross weight read, the base's own cup and the paint that
// remains; one base takes the job's cup.
TEST(RemainRows, EachBaseShowsWhatRemainsOverItsCup) {
  const int decimals = core::CurrentWeightDecimals;
  core::CurrentWeightDecimals = 0;
  struct Case {
    std::int16_t bases;
    int language;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {1, 0, {"\"WEIGHING\"", "\"   50.0g\"", "\"   12.5g\"", "\"   37.5g\""}},
      {2,
       0,
       {"\"BASE LAYER WEIGHING\"", "\"   50.0g\"", "\"   20.0g\"", "\"   30.0g\"", "\"TOP LAYER WEIGHING\"",
        "\"   60.0g\"", "\"   25.0g\"", "\"   35.0g\""}},
      {2,
       5,
       {"\"残塗料（第１ベース）\"", "\"   50.0g\"", "\"   20.0g\"", "\"   30.0g\"", "\"残塗料（第２ベース）\"",
        "\"   60.0g\"", "\"   25.0g\"", "\"   35.0g\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bases << " bases, language " << c.language);
    core::WeighingJobRecord job{};
    for (auto& k : job.components) k.colorant = -1;
    job.remain_cups = c.bases;
    job.caller_flag = 1;
    job.scale_value = 12.5f;
    job.remain_cup_weights[0] = 20.0f, job.remain_cup_weights[1] = 25.0f;
    WeighingRun run(kStandardWeighing);
    run.Open(job, 0, 0);
    run.StartSession();
    run.GoToRemainStep(-1, 0.0);
    run.GoToRemainStep(-1, 50.0);
    if (c.bases == 2) run.GoToRemainStep(-1, 60.0);
    auto dc = platform::gfx::Canvas::Recording({600, 400});
    dc->SetRecording(true);
    PaintRemainRows(*dc, run, job, c.language);
    std::vector<std::string> rows;
    for (const std::string& call : dc->Calls())
      if (call.rfind("TextOut(", 0) == 0 && call.find(",8,") == std::string::npos)  // past the header
        rows.push_back(call.substr(call.find('"'), call.size() - call.find('"') - 1));
    EXPECT_EQ(rows, c.rows);
  }
  core::CurrentWeightDecimals = decimals;

  // The table's font follows the names' character set: Hangul, Chinese, else Shift-JIS.
  const std::int32_t charset = core::CurrentCharacterSet;
  const std::pair<int, const char*> fonts[] = {{1, "\"Dotumche\""}, {2, "\"SimSun\""}, {0, "\"MS Gothic\""}};
  for (const auto& [set, face] : fonts) {
    core::CurrentCharacterSet = set;
    core::WeighingJobRecord job{};
    WeighingRun run(kStandardWeighing);
    run.Open(job, 0, 0);
    auto dc = platform::gfx::Canvas::Recording({600, 400});
    dc->SetRecording(true);
    PaintRemainRows(*dc, run, job, 0);
    bool found = false;
    for (const std::string& call : dc->Calls())
      found = found || (call.rfind("SelectFont(18,", 0) == 0 && call.find(face) != std::string::npos);
    EXPECT_TRUE(found) << face;
  }
  core::CurrentCharacterSet = charset;
}

// Under APPEND a correction trial's cup step passes itself, the cup with the batch in it being
// tared away; the weighing edition weighs that cup like any other.
TEST_F(ScaleWeighingTest, AppendPassesTheCupStepExceptInTheWeighingEdition) {
  core::CurrentCorrectionMix = 1;
  core::CurrentHistoryStep = 1;
  const std::pair<int, int> cases[] = {{core::kDefaultEditionCode, 1}, {12, 0}};
  for (const auto& c : cases) {
    // Plain names: a lambda may not capture a structured binding here.
    const int edition = c.first, step = c.second;
    core::EditionCode = edition;
    Fill({{0, 10}});
    CWeighingDlg dlg;
    testkit::Prompts prompts;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(ids::kTare);
      Put(d, 80.0);
      EXPECT_EQ(dlg.Run().Step(), step) << edition;
      d.Click(ui::IDCANCEL);
    });
  }
}

// Left-over weighing of one base: only the cup button (captioned "1") acts, the reading on
// the scale at Next is what is left, and nothing but it reaches the job.
TEST_F(ScaleWeighingTest, LeftOverWeighingOfOneBase) {
  FillOneBase();
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kCup), "1");
    EXPECT_EQ(d.Text(ids::kStep1), "-");
    EXPECT_EQ(d.Text(ids::kStep15), "-");
    EXPECT_EQ(d.Text(ids::kCorrection), "-");
    d.Click(ids::kTare);
    Put(d, 130.0);
    EXPECT_EQ(dlg.Run().Step(), 1);
    EXPECT_EQ(dlg.Run().BannerText("Remain (First Base)"), "Weighing Remain (First Base).....");
    d.Click(ids::kStep1);  // the second base's button: one base only
    EXPECT_EQ(dlg.Run().Step(), 1);
    d.Click(ids::kNext);
    EXPECT_EQ(dlg.Run().PromptCode(), kCompleted);
    Put(d, 20.0);
    d.Click(ids::kNext);  // done: nothing more is added
    d.Click(ids::kCorrection);
    EXPECT_EQ(dlg.Run().Phase(), kFormulaPass);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 130.0);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[1].weighed, 0.0);
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 35.0f);
  EXPECT_EQ(prompts.Count(), 0u);
}

// The weighing edition's display scale drives left-over weighing as it drives the formula:
// its Next key moves to the next base, its Complete key saves.
TEST_F(ScaleWeighingTest, DisplayScaleKeysDriveLeftOverWeighing) {
  instruments::sim::ScaleSimulator display{107};
  display.Start();
  platform::serial::SetComPortPath(2, display.path());
  core::CurrentScaleModel = 107;
  core::EditionCode = 12;
  FillOneBase();
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  auto wait_for = [](testkit::Driver& d, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) d.Pump(10);
    return done();
  };
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(ids::kTare);
    ASSERT_TRUE(wait_for(d, [&] { return dlg.Run().Step() == 1; }));
    display.PressKey('N');
    ASSERT_TRUE(wait_for(d, [&] { return dlg.Run().Step() == 2; })) << "the Next key did nothing";
    EXPECT_EQ(dlg.Run().PromptCode(), kCompleted);
    EXPECT_EQ(core::ReadScaleReading().Status, 1);  // the key is acknowledged
    display.PressKey('C');
    ASSERT_TRUE(wait_for(d, [&] { return !d.dialog().IsModalRunning(); })) << "the Complete key did nothing";
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Count(), 0u);
}

// The eight-language dialog: every command a click on its picture, the gauge's second bar,
// the correction that raises the planned grams, and saving with the reading still on the
// scale.
TEST_F(ScaleWeighingTest, EditionDialogRunsFromItsPictureAndSavesWhatWasWeighed) {
  Fill({{0, 10}, {0, 20}});
  core::WeighingJob.scale_value = 0.0f;
  RDMWeighing dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(dlg.Run().Step(), 0);
    ASSERT_EQ(dlg.Run().Phase(), kFormulaPass);
    Put(d, 12.0);
    d.LeftClickAt({100, 600});  // next
    EXPECT_DOUBLE_EQ(dlg.Run().Cup(), 12.0);
    EXPECT_EQ(dlg.Run().StepComponent(), 1);  // 20 g first
    Put(d, 20.0);
    d.Paint();
    // On target: both bars green up to the target line (y 76 of the 22 g scale), nothing above.
    EXPECT_TRUE(Greenish(d.Pixel(ids::kEditionGauge, 140, 80)));
    EXPECT_TRUE(Greenish(d.Pixel(ids::kEditionGauge, 220, 80)));
    EXPECT_FALSE(Greenish(d.Pixel(ids::kEditionGauge, 220, 70)));
    EXPECT_TRUE(d.Screenshot("weighing_edition.png"));
    d.LeftClickAt({100, 600});
    Put(d, 10.5);
    d.LeftClickAt({100, 130});  // the table's first row: back to the 20 g step
    EXPECT_EQ(dlg.Run().Step(), 1);
    d.LeftClickAt({100, 460});  // below the table's rows: nothing
    d.LeftClickAt({100, 670});  // correction: 1.05
    EXPECT_EQ(dlg.Run().Phase(), kCorrectionPass);
    EXPECT_EQ(dlg.Run().Step(), 1);
    EXPECT_DOUBLE_EQ(dlg.Run().CorrectionTarget(0), 1.0);
    EXPECT_DOUBLE_EQ(dlg.Run().StepTarget(0), 21.0);
    prompts.Answer(platform::prompt::IDYES);
    Put(d, 0.5);
    d.LeftClickAt({250, 580});  // save: Yes, and Yes to the 0.5 g on the scale
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(prompts.Texts().size(), 2u);
  EXPECT_EQ(prompts.Texts()[0], "Do you want to save weighing result?");
  EXPECT_EQ(prompts.Texts()[1], "Do you agree 0.5 add to Colour 1(Y/N)?");
  EXPECT_NEAR(core::WeighingJob.components[1].weighed, 20.5, 1e-9);
  EXPECT_NEAR(core::WeighingJob.components[0].weighed, 10.5, 1e-9);
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 12.0f);
  EXPECT_FALSE(instruments::ScaleReaderRunning());
}

// The scale changes with the step, and the next reading repaints the gauge without the
// dialog's full paint: what it shows then is the new scale alone, as a full paint draws it.
TEST_F(ScaleWeighingTest, EditionGaugeKeepsNoOldScaleAfterACorrection) {
  Fill({{0, 0.5}});
  RDMWeighing dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 0.0);  // the cup step: a scale of 1100 g in eleven divisions
    prompts.Answer(platform::prompt::IDYES);
    d.LeftClickAt({100, 670});  // correction without a cup: the whole 0.5 g, a scale of 0.6 g in six
    ASSERT_EQ(dlg.Run().Phase(), kCorrectionPass);
    d.Paint();    // the dialog's paint comes before the next reading
    Put(d, 0.2);  // the timer's paint
    const auto after_tick = GaugeScale(dlg, ids::kEditionGauge);
    dlg.Invalidate();
    d.Paint();
    EXPECT_TRUE(after_tick == GaugeScale(dlg, ids::kEditionGauge))
        << "the old scale's labels and ticks are left under the new one's";
    d.LeftClickAt({250, 640});  // cancel
  });
}

// The step table's swatch is the colorant's flake image from its second spectra block: its
// colour changes from the top of the swatch to the bottom as the viewing angle does, where a
// flat fill of one geometry's colour would not.
TEST_F(ScaleWeighingTest, TableSwatchesAreTheColorantsFlakeImage) {
  Fill({{0, 10}});
  std::array<core::AngleSpectra, 3> kept_level;
  std::copy_n(core::ClLevelSpectraW[0], 3, kept_level.begin());
  const core::SettingsRecord kept_settings = core::SettingsBlock;
  const auto kept_conditions = core::MeasureConditions;
  const int kept_model = core::CurrentInstrumentModel;
  // What other cases may leave: the light's angle, an instrument with fixed geometries, more rows.
  core::SettingsBlock.GradationAngle = 0;
  core::CurrentInstrumentModel = 0;
  core::SettingsBlock.WorkingGeometry = {};
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  // Light at 45 degrees, views at 75, 45 and 15; the other blocks are dark.
  const float detection[3] = {75, 45, 15};
  const double reflectance[3] = {0.85, 0.45, 0.05};
  for (auto& block : core::ClLevelSpectraW[0])
    for (auto& g : block) g.fill(0.02);
  for (int g = 0; g < 3; ++g) {
    auto& w = core::SettingsBlock.WorkingGeometry;
    w.IncidenceTheta[g] = 45, w.IncidencePhi[g] = 180, w.DetectionTheta[g] = detection[g], w.DetectionPhi[g] = 0;
    core::ClLevelSpectraW[0][1][static_cast<std::size_t>(g)].fill(reflectance[g]);
  }
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  RDMWeighing dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    // The first row's swatch spans y 35..54 of the table: a highlight where the view passes
    // the mirror angle, dark towards the ends, and black outside.
    int brightest = 0, darkest = 255;
    for (int y = 35; y < 54; ++y) {
      const int red = platform::gfx::GetRValue(d.Pixel(ids::kStepTable, 60, y));
      brightest = std::max(brightest, red), darkest = std::min(darkest, red);
    }
    EXPECT_GT(brightest, 150);
    EXPECT_LT(darkest, 40);
    EXPECT_EQ(d.Pixel(ids::kStepTable, 60, 34), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(ids::kStepTable, 60, 54), platform::gfx::RGB(0, 0, 0));
    d.LeftClickAt({250, 640});
  });
  // The weighing dialog's component table: the first step's swatch over x 6..40, y 68..90.
  CWeighingDlg weighing;
  testkit::RunModal(weighing, [&](testkit::Driver& d) {
    d.Paint();
    int brightest = 0, darkest = 255;
    for (int y = 68; y < 90; ++y) {
      const int red = platform::gfx::GetRValue(d.Pixel(ids::kTable, 20, y));
      brightest = std::max(brightest, red), darkest = std::min(darkest, red);
    }
    EXPECT_GT(brightest, 150);
    EXPECT_LT(darkest, 40);
    EXPECT_EQ(d.Pixel(ids::kTable, 20, 66), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(ids::kTable, 20, 91), platform::gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
  std::copy_n(kept_level.begin(), 3, core::ClLevelSpectraW[0]);
  core::SettingsBlock = kept_settings;
  core::MeasureConditions = kept_conditions;
  core::CurrentInstrumentModel = kept_model;
}

TEST_F(ScaleWeighingTest, EditionCancelAreaClearsTheGramsAndTheDoubleClickCompletes) {
  Fill({{0, 10}});
  core::WeighingJob.components[0].weighed = 3.0;
  {
    RDMWeighing dlg;
    testkit::Prompts prompts;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) { d.LeftClickAt({250, 640}); });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 0.0);
  }
  {
    // Esc keeps what the steps committed: the cup and the first component's grams.
    RDMWeighing dlg;
    testkit::Prompts prompts;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      Put(d, 12.0);
      d.LeftClickAt({100, 600});  // next: the cup
      Put(d, 6.0);
      d.LeftClickAt({100, 600});  // next: 6 g of the 10 g
      d.Escape();
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 6.0);
    EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 12.0f);
    core::WeighingJob.scale_value = 0.0f;
  }
  RDMWeighing dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.DoubleClickAt({50, 70});
    EXPECT_EQ(dlg.Run().Step(), 2);
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Count(), 0u);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 10.0);
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 10.0f);
}

// The eight-language dialog's panels draw on its picture: only their texts, bars, swatches
// and charts cover it, and the banner blanks its one line before each prompt.
TEST_F(ScaleWeighingTest, EditionPanelsDrawOnThePicture) {
  Fill({{0, 10}, {0, 20}});
  const platform::gfx::Color face = platform::gfx::RGB(20, 90, 160);
  platform::gfx::Image picture = platform::gfx::Image::Create(1300, 760);
  {
    platform::gfx::Canvas dc(picture);
    dc.FillSolidRect({0, 0, 1300, 760}, face);
  }
  const std::filesystem::path file = platform::fs::HostPath(EditionWeighingPicture(core::CurrentLanguage));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(picture.Save(file));
  RDMWeighing dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 21.0);
    d.Paint();
    struct Spot {
      int panel, x, y;
      bool covered;
    } const spots[] = {
        {ids::kStepTable, 30, 300, false},       {ids::kStepTable, 60, 40, true},      // a row's swatch
        {ids::kEditionGauge, 500, 150, false},   {ids::kEditionGauge, 70, 300, true},  // the scale's column
        {ids::kDifferencePanel, 200, 20, false}, {ids::kEditionBanner, 120, 100, false},
        {ids::kEditionBanner, 300, 45, true},  // the blanked line beyond the prompt
        {ids::kDifferenceChart, 100, 100, true},
    };
    for (const Spot& p : spots)
      EXPECT_EQ(d.Pixel(p.panel, p.x, p.y) == face, !p.covered) << p.panel << " at " << p.x << ", " << p.y;
    // The table's and the banner's fonts are Shift-JIS, the chart's ANSI.
    const int panels[3] = {ids::kStepTable, ids::kEditionBanner, ids::kDifferenceChart};
    for (int id : panels) d.RecordDrawing(id);
    dlg.Invalidate();
    d.Paint();
    const char* fonts[3] = {"SelectFont(18,0,0,0,700,0,0,0,128,\"MS Gothic\")",
                            "SelectFont(24,0,0,0,400,0,0,0,128,\"MS Gothic\")",
                            "SelectFont(12,0,0,0,400,0,0,0,0,\"MS Gothic\")"};
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::string> calls = d.Drawing(panels[k]);
      EXPECT_NE(std::find(calls.begin(), calls.end(), fonts[k]), calls.end()) << fonts[k];
    }
    d.LeftClickAt({250, 640});
  });
}

// The gauge's remembered bar tops and target line outlive the dialog, so the next opening
// erases the labels where the last one left them; past the last component the gauge shows a
// step without a component: the target 0, ACTUAL in the plain colour and DELTA with its value.
TEST_F(ScaleWeighingTest, EditionGaugeKeepsItsMarksAndShowsTheStepPastTheLast) {
  Fill({{0, 10}});
  RDMWeighing dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 12.0);
    d.LeftClickAt({100, 600});  // next: the 10 g step, a scale of 11 g
    Put(d, 5.5);
    d.LeftClickAt({100, 600});  // next: past the last
    ASSERT_EQ(dlg.Run().Step(), 2);
    ASSERT_LT(dlg.Run().StepComponent(), 0);
    d.RecordDrawing(ids::kEditionGauge);
    Put(d, 4.0);
    const std::vector<std::string> calls = d.Drawing(ids::kEditionGauge);
    std::string colour, actual_colour;
    bool target = false, delta = false, approach_bar = false;
    for (const std::string& call : calls) {
      if (call.rfind("SetTextColor(", 0) == 0) colour = call;
      if (call.rfind("TextOut(300,260,", 0) == 0) actual_colour = colour;
      target = target || call == "TextOut(300,220,\"TARGET    0.00 g\")";
      delta = delta || call == "TextOut(300,300,\"DELTA    +4.00 g\")";
      approach_bar = approach_bar || call.rfind("FillSolidRect(200,", 0) == 0;
    }
    EXPECT_EQ(actual_colour, "SetTextColor(RGB(220,220,220))");
    EXPECT_TRUE(target);
    EXPECT_TRUE(delta);
    EXPECT_FALSE(approach_bar);
    d.LeftClickAt({250, 640});
  });
  // The last paint: 4 g on a scale of 0.1 g, the bar at the top.
  EXPECT_EQ(core::EditionGaugeMarks.bar_top, 40);
  EXPECT_EQ(core::EditionGaugeMarks.approach_top, 440);
  EXPECT_EQ(core::EditionGaugeMarks.target_y, 440);
}

// The eight-language chart draws every geometry but the second and the fourth (a sixth one
// too), each ΔL* bar at its own place; the standard chart the instrument's three angles.
TEST(EditionWeighingScales, TheEditionChartDrawsEveryGeometryButTheSecondAndFourth) {
  ColourDifferences d;
  d.geometries = 6;
  for (int g = 0; g < 6; ++g) d.d[g][0] = 1.0 + g;
  const auto bars = [&](const DifferenceChart& chart) {
    auto dc = platform::gfx::Canvas::Recording({640, 480});
    dc->SetRecording(true);
    DrawDifferenceChart(*dc, {0, 0, 640, 470}, d, 10.0, false, chart);
    int n = 0;
    for (const std::string& call : dc->Calls())
      if (call.rfind("FillSolidRect(", 0) == 0 && call.find("RGB(0,255,0)") != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(bars(kEditionChart), 4);  // geometries 0, 2, 4 and 5
  EXPECT_EQ(bars(kStandardChart), 3);
}

TEST(EditionWeighingScales, GaugeAndDifferenceCharts) {
  struct Case {
    int mode;
    double target, shown, full;
    int divisions;
  } const cases[] = {
      {0, 0, 0, 10, 10}, {0, 0, 250, 300, 10}, {0, 0, 60000, 50000, 10}, {2, 0.5, 0, 0.6, 6}, {2, 20, 0, 22, 11}};
  for (const Case& c : cases) {
    Gauge g;
    g.mode = c.mode, g.target = c.target, g.displayed = c.shown;
    const GaugeScale s = GaugeScaleOf(g);
    EXPECT_NEAR(s.full, c.full, 1e-6) << c.mode << " " << c.target << " " << c.shown;
    EXPECT_EQ(s.divisions, c.divisions) << c.mode << " " << c.target << " " << c.shown;
  }
  EXPECT_DOUBLE_EQ(DifferenceScale(0.0), 200.0);  // identical predictions: the widest scale
  EXPECT_DOUBLE_EQ(DifferenceScale(0.5), 1.0);
  EXPECT_DOUBLE_EQ(DifferenceScale(5.0), 5.0);
  EXPECT_DOUBLE_EQ(DifferenceScale(5.1), 8.0);
  EXPECT_DOUBLE_EQ(DifferenceScale(250.0), 200.0);
  EXPECT_EQ(EditionWeighingPicture(9), "C:\\Corvane\\TL_RDM\\SCALE_CHI.bmp");
  EXPECT_EQ(EditionWeighingPicture(2), "C:\\Corvane\\TL_RDM\\SCALE_ENG.bmp");
}

}  // namespace
}  // namespace gui::weighing
