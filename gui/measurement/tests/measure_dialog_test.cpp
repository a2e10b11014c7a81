// The measurement window driven headless on the simulated X-Rite MA-68II: readings pushed by
// the instrument fill the slots in turn, the average and its grades, the timer's choice of
// the next slot, and what OK and Return hand back to the caller.

#include "gui/measurement/measure_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/data/edition.h"
#include "core/data/global_objects.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/lctf_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/work_tables.h"
#include "database/exchange/measurement_csv.h"
#include "gui/common/tests/ui_test_support.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/reader_thread.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::measurement {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace sim = instruments::sim;
using Clock = std::chrono::steady_clock;

// Bounded so that a fault fails instead of hanging; the timer does not run meanwhile.
template <class F>
bool Eventually(F condition, int limit_ms = 5000) {
  // The condition is tried before the clock is looked at, so it runs at least once and one that
  // already holds returns without sleeping. It may be called many times, which the Konica
  // calibration case uses by pumping messages inside it. The steady clock keeps the limit right
  // when the wall clock is set.
  const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Percent value of a ramp reading at geometry g, band b.
double Ramp(double base, int g, int b) { return base + g + b / 10.0; }

// The caller's own arrays, as a main window holds them.
struct CallerSample {
  // All of it starts at zero, so a caller that puts in nothing is told apart from one with data by
  // the spectra alone. The arrays belong to this object; the window works on the global result,
  // and Exchange is what moves data between the two.
  core::AngleSpectra spectra{};
  std::int16_t histograms[3][20][20][20] = {};
  float ranges[3][3][2] = {};
  float grids[3][4][7][14] = {};
  float rows[3][4][8] = {};
  char name[64] = "SAMPLE";
  // Direction 0 copies the caller's arrays into the window's result before it opens, direction 1
  // fetches the result after OK. The kind also chooses the window: 0 is the target, 1 a trial, 2
  // the substrate.
  void Exchange(int kind, int direction) {
    core::ExchangeMeasurementImages(kind, spectra, histograms, ranges, grids, rows, name, direction);
  }
};

// The fixture puts the simulator on the serial port and resets the global measuring state, because
// the window, the reader thread and the caller exchange all work on process-wide variables. Each
// case opens its window through RunModal, whose lambda plays the operator and has to end the
// window with OK or Return.
class MeasureWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but TearDown still runs, so the port and the
    // globals are put back in that case too.
    ASSERT_FALSE(device.path().empty());
    device.Start();
    // Port setting 0 below goes with COM port 1, which is why the simulator's path is registered
    // under 1.
    platform::serial::SetComPortPath(1, device.path());
    core::SettingsBlock.InstrumentPortSetting = 0;
    core::CurrentInstrumentModel = 0;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    // Slots another suite filled would enter this window's average.
    core::ClearMeasurementResult();
    core::DataReady = 0;
    core::CurrentSlot = 0;
    // The geometry table follows the current model, so the model is set first. The cases push five
    // curves and loop over five geometries, hence the check on the count that comes next.
    instruments::LoadInstrumentGeometry();
    ASSERT_EQ(core::MeasureConditions.GeometryCount, 5);
    core::MeasureConditions.MeasureType = 0;
    // OK in a trial window asks a question when the current history step already holds trial
    // spectra. Step 0 with zeros keeps that question out of the cases that do not want it.
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0].TrialSpectra = core::AngleSpectra{};
    // 0.55 marks the caller's own data. The highest pushed ramp has base 40 and ends at 40 + 4 +
    // 3.0 = 47 percent, or 0.47, so no reading can be mistaken for it.
    for (int g = 0; g < 5; ++g) caller.spectra[g].fill(0.55);
  }
  // The reader is stopped before its port is closed, since it may still be waiting on it. A window
  // that ended normally has stopped the reader already, so the stop has to bear being called
  // twice.
  void TearDown() override {
    instruments::StopInstrumentReaderThread();
    instruments::CloseInstrumentPort();
    platform::serial::SetComPortPath(1, "");
    core::ClearMeasurementResult();
    core::DataReady = 0;
    core::CurrentSlot = 0;
    core::MeasureRequest = 0;
    // The edition is global as well; the silent-edition case changes it and relies on this line to
    // put it back.
    core::EditionCode = core::kDefaultEditionCode;
  }
  // The operator measures on the instrument: once the reader listens, the block arrives;
  // then the window's timer takes the reading over.
  void Push(testkit::Driver& d, double base) {
    // Waiting for the reader to listen makes the block land in a running pass. The reader thread
    // then sets DataReady, and the timer, fired by hand on this thread, files the reading in the
    // current slot and clears the flag. An ASSERT that fails here leaves only this helper; the
    // calling case goes on.
    ASSERT_TRUE(Eventually(instruments::InstrumentReaderAwaiting));
    ASSERT_TRUE(device.SendUnasked(sim::Ma68Block(sim::RampCurves(5, base))));
    ASSERT_TRUE(Eventually([] { return core::DataReady.load() == 1; }));
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    EXPECT_EQ(core::DataReady.load(), 0);
  }
  // 0 means the slot is empty; from 1 upwards it holds a reading, and a higher grade means it lies
  // further from the average. SlotUse is a separate value that tells whether the reading counts.
  static int Grade(int slot) { return core::MeasurementBuffer.SlotFilled[slot].load(); }

  // The ramp from 20.0 is the reading in the simulator's memory. It shows up only when a case asks
  // for the download, as 0.20 at the first band; pushed blocks carry their own base. As a member,
  // the device outlives TearDown, where the reader stops.
  sim::Ma68Simulator device{sim::RampCurves(5, 20.0)};
  CallerSample caller;
  testkit::Prompts prompts;
};

// The bases average to (30.0 + 30.5 + 31.6) / 3 = 30.7. The ramps differ only by their base, so
// the mean spectrum is the ramp of 30.7 at every geometry and band.
TEST_F(MeasureWindow, ThreePushedReadingsFillTheSlotsAndOkHandsBackTheirMean) {
  // The data goes in before the window opens, because the window takes its caption and the state
  // of its colour-difference button from what it finds in the result.
  caller.Exchange(0, 0);
  CZQMeasureDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "TARGET COLOR");
    EXPECT_TRUE(d.TimerRunning(kMeasureTimer));
    EXPECT_EQ(d.TimerInterval(kMeasureTimer), kMeasurePollMs);
    EXPECT_TRUE(instruments::InstrumentReaderRunning());
    EXPECT_TRUE(d.Enabled(kMeasureColorDifference));  // the caller put data in
    const double bases[] = {30.0, 30.5, 31.6};
    for (int i = 0; i < 3; ++i) {
      Push(d, bases[i]);
      // 1 marks a reading that counts in the average. The timer also moves CurrentSlot on, so the
      // operator can keep measuring without touching the window.
      EXPECT_EQ(core::SlotUse[i], 1);
      EXPECT_EQ(core::CurrentSlot.load(), i + 1) << "the next unused slot";
    }
    for (int s = 0; s < 3; ++s) {
      EXPECT_GE(Grade(s), 1) << s;
      // Instruments send percent and the slots hold fractions: for the first reading, 30.0 + 4 +
      // 3.0 = 37.0 percent is stored as 0.37.
      EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[s][4][30], Ramp(bases[s], 4, 30) / 100.0) << s;
    }
    EXPECT_EQ(Grade(3), 0);
    for (int g = 0; g < 5; ++g)
      for (int b : {0, 17, 30})
        EXPECT_NEAR(core::MeasurementResult.Spectra[g][b], Ramp(30.7, g, b) / 100.0, 1e-12) << g << " " << b;
    EXPECT_TRUE(d.Screenshot("measure_window_three_slots.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FALSE(instruments::InstrumentReaderRunning());
  // OK leaves the average in the global result, and the caller fetches it with the kind it used to
  // put its data in. The first band comes back as 0.307 and the last one at geometry 4 as 0.377.
  caller.Exchange(0, 1);
  EXPECT_NEAR(caller.spectra[0][0], Ramp(30.7, 0, 0) / 100.0, 1e-12);
  EXPECT_NEAR(caller.spectra[4][30], Ramp(30.7, 4, 30) / 100.0, 1e-12);
  EXPECT_EQ(std::string(caller.name), "SAMPLE");
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(MeasureWindow, DeviatingReadingIsGradedWorstAndMeasuredAgainNext) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Seven readings, the fourth far off: once every slot is used the timer goes back to it.
    for (double base : {30.0, 30.0, 30.0, 33.0, 30.0, 30.0}) Push(d, base);
    // Six readings fill slots 0 to 5, so index 6 is the last unused slot and takes the seventh.
    EXPECT_EQ(core::CurrentSlot.load(), 6);
    Push(d, 30.0);
    // With six readings at 30 and one at 33 the mean base is 213 / 7 = 30.43. Slot 3 is 2.57
    // points off and the others 0.43, so it alone gets the worst grade, even though its own value
    // pulls the mean towards it.
    EXPECT_EQ(Grade(3), core::kSlotWorst);
    EXPECT_GT(core::SlotDeviation[3][0], 1.4);
    for (int s : {0, 1, 2, 4, 5, 6}) EXPECT_LT(Grade(s), core::kSlotFar) << s;
    // With no unused slot left, the timer picks the slot graded worst, so the next reading
    // overwrites the outlier and not a good one.
    EXPECT_EQ(core::CurrentSlot.load(), 3);
    // The new reading replaces it: all agree, so the seventh slot is next.
    Push(d, 30.0);
    EXPECT_EQ(Grade(3), core::kSlotMeasured);
    // The average is formed anew from the seven slots. Had the 33 stayed in it, this would be
    // 0.3043.
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.30, 1e-12);
    EXPECT_EQ(core::CurrentSlot.load(), 6);
    d.Click(ui::IDOK);
  });
}

// Return has to undo the window's work in the global result too, or a later window would start
// from a reading that the operator threw away.
TEST_F(MeasureWindow, ReturnLeavesTheCallersDataAndClearsTheWindowsResult) {
  caller.Exchange(2, 0);
  CZQMeasureDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "SUBSTRATE");
    EXPECT_FALSE(d.Enabled(kMeasureCopy));  // a substrate has no target-to-trial copy
    Push(d, 40.0);
    // The reading did reach the result before Return, so the zeros checked after closing come from
    // the clearing and not from a failed measurement.
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.40, 1e-12);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_FALSE(instruments::InstrumentReaderRunning());
  // Nothing is fetched after Return, so the exact comparison holds: these are the values SetUp
  // wrote, bit for bit.
  EXPECT_EQ(caller.spectra[0][0], 0.55);
  EXPECT_EQ(caller.spectra[4][30], 0.55);
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.0);
  EXPECT_EQ(Grade(0), 0);
}

// Two results that look alike are kept apart here: no reading at all leaves the caller's data
// standing, while readings that are all excluded count as a measurement with a zero average.
TEST_F(MeasureWindow, OkWithoutReadingKeepsTheCallersDataAndAfterExcludingAllGivesZeros) {
  caller.Exchange(0, 0);
  {
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(ui::IDOK); });
    caller.Exchange(0, 1);
    EXPECT_EQ(caller.spectra[3][10], 0.55);
  }
  // No second exchange is needed: after the first OK the result still holds the caller's 0.55, and
  // the second window opens on it.
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Push(d, 30.0);
    // A click on the first slot's row of the slot panel excludes the reading.
    ui::Rect pane = d.Control(kMeasureSlotPane).GetWindowRect();
    // The pane's rectangle comes in screen coordinates, while the click is given in the dialog's
    // client coordinates.
    dlg.ScreenToClient(&pane);
    // The panel has eight rows, and 3/16 of its height is one and a half rows down, the middle of
    // the second row. That is where slot 1 lies, below the heading row.
    const ui::Point row1{pane.left + 10, pane.top + pane.Height() * 3 / 16};
    d.LeftClickAt(row1);
    // 2 means measured but left out. The reading stays in its slot, so the next click can bring it
    // back without measuring again.
    EXPECT_EQ(core::SlotUse[0], 2);
    EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
    d.LeftClickAt(row1);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.30, 1e-12);
    // The third click excludes the reading once more, so OK is pressed with one filled slot and
    // none that counts.
    d.LeftClickAt(row1);
    d.Click(ui::IDOK);
  });
  caller.Exchange(0, 1);
  EXPECT_EQ(caller.spectra[0][0], 0.0);
}

// For an instrument that pushes its readings, a slot button only chooses where the next one goes.
// Filled slots and the first empty one can be chosen; a button beyond that is ignored, so no gap
// arises in the row of slots.
TEST_F(MeasureWindow, SlotButtonsChooseOnlyOpenSlots) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureSlotButton1 + 2);  // slot 3 while slot 2 is empty
    EXPECT_EQ(core::CurrentSlot.load(), 0);
    Push(d, 30.0);
    EXPECT_EQ(core::CurrentSlot.load(), 1);
    // Going back to a filled slot is allowed; that is how an operator replaces one reading.
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(core::CurrentSlot.load(), 0);
    d.Click(kMeasureSlotButton1 + 1);
    EXPECT_EQ(core::CurrentSlot.load(), 1);
    EXPECT_TRUE(device.Commands().empty());  // the MA-68II is never asked
    d.Click(ui::IDOK);
  });
}

// A trial's OK stores into the history step. If that step already holds a measurement, the
// operator must agree first, and No has to leave the window, its reader and its timer working as
// before.
TEST_F(MeasureWindow, TrialWithMeasuredHistoryAsksAndNoKeepsTheWindowOpen) {
  caller.Exchange(1, 0);
  core::CurrentHistoryStep = 3;
  // One value other than zero is enough for the step to count as measured.
  core::HistoryTable[3].TrialSpectra[0][0] = 0.2;
  CZQMeasureDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "TRIAL COLOR C3");
    // The answer is queued before the click because the box opens, and is answered, inside the
    // click itself.
    prompts.Answer(platform::prompt::IDNO);
    d.Click(ui::IDOK);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_TRUE(instruments::InstrumentReaderRunning());
    Push(d, 30.0);  // the window still measures
    prompts.Answer(platform::prompt::IDYES);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  // One question for each press of OK: the No is not remembered, and the Yes lets the second press
  // close the window.
  const std::vector<std::string> asked(2, "This data will be store SELF-LEARNING DATA. Is it OK?");
  EXPECT_EQ(prompts.Texts(), asked);
  // SetUp clears history step 0 only, so this step has to be put back here or later cases would
  // find it measured.
  core::HistoryTable[3].TrialSpectra[0][0] = 0.0;
}

// Answers every box only after `while_open` ran, as a user who measures before answering.
class MeasuringPrompter : public platform::prompt::Prompter {
 public:
  // The callback runs inside MessageBox, while the window's OK handler is still on the stack.
  // Whatever it captures must live until the last box has been answered.
  MeasuringPrompter(std::function<void()> while_open, int answer)
      : while_open_(std::move(while_open)), answer_(answer) {}
  // The text is kept before the callback runs, so the question is recorded even if the callback
  // fails.
  int MessageBox(const platform::prompt::MessageRequest& request) override {
    texts.push_back(request.text);
    while_open_();
    return answer_;
  }
  // File and folder pickers behave as if the user had cancelled; this prompter is meant for
  // message boxes.
  std::optional<std::string> PickFile(const platform::prompt::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> PickFolder(const platform::prompt::FolderRequest&) override { return std::nullopt; }
  std::vector<std::string> texts;

 private:
  std::function<void()> while_open_;
  int answer_;
};

// While the question is open, the OK handler has not returned, yet readings still arrive. The case
// checks that the nested message loop hands the reading to the timer and that the No afterwards
// neither loses it nor counts it twice.
TEST_F(MeasureWindow, ReadingArrivingUnderTheQuestionIsTakenOver) {
  caller.Exchange(1, 0);
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.2;
  auto measuring = std::make_shared<MeasuringPrompter>(
      [&] {
        // The box is open: the instrument sends, and the window's timer runs under the box.
        ASSERT_TRUE(Eventually(instruments::InstrumentReaderAwaiting));
        ASSERT_TRUE(device.SendUnasked(sim::Ma68Block(sim::RampCurves(5, 35.0))));
        ASSERT_TRUE(Eventually([] { return core::DataReady.load() == 1; }));
        const auto end = Clock::now() + std::chrono::seconds(5);
        // Here the timer is not fired by hand as in Push: pumping messages lets the window's own
        // timer come due, as it does under a real box. The loop ends when the timer has cleared
        // DataReady, or after five seconds.
        while (core::DataReady.load() == 1 && Clock::now() < end) {
          ui::PumpWaitingMessages();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      },
      platform::prompt::IDNO);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The prompter is exchanged for this one click and the fixture's is put back at once, so that
    // anything asked later is recorded where the other checks look.
    const auto saved = platform::prompt::CurrentPrompter();
    platform::prompt::InstallPrompter(measuring);
    d.Click(ui::IDOK);
    platform::prompt::InstallPrompter(saved);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_EQ(core::DataReady.load(), 0);
    // The reading went to slot 0 and the choice moved on to slot 1, the same outcome as for a
    // reading taken with no box open.
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_EQ(core::CurrentSlot.load(), 1);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.35, 1e-12);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(measuring->texts, std::vector<std::string>{"This data will be store SELF-LEARNING DATA. Is it OK?"});
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
}

// The caption depends on three values: the kind, for some kinds the part, and for a trial the
// history step. Combinations without a caption of their own fall back to the general one.
TEST_F(MeasureWindow, CaptionByKindAndPart) {
  struct Case {
    int kind, part, trial;
    const char* caption;
  };
  // For a trial, step -1 gives F and step 12 is outside the named steps; a step such as 3 gives
  // C3, as another case checks. The kind 5 rows differ only in their part, 1 against 3.
  const Case cases[] = {
      {1, 0, -1, "TRIAL COLOR F"},       {1, 0, 12, "ZQ Measure"},         {3, 0, 0, "PRIMARY DATA (WHITE)"},
      {4, 0, 0, "PRIMARY DATA (BLACK)"}, {5, 1, 0, "DATABASE EDIT TRIAL"}, {5, 3, 0, "ZQ Measure"},
      {7, 1, 0, "MEASURE SIDE B"},       {6, 0, 0, "ZQ Measure"},
  };
  for (const Case& c : cases) {
    // The clearing comes before the arguments are set, so each case's values stand whatever the
    // clearing resets, and nothing is left over from the window before.
    core::ClearMeasurementResult();
    core::MeasurementResult.ViewerArgs[0] = c.kind;
    core::MeasurementResult.ViewerArgs[2] = c.part;
    core::CurrentHistoryStep = c.trial;
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption) << c.kind << " " << c.part << " " << c.trial;
      EXPECT_FALSE(d.Enabled(kMeasureColorDifference));  // nothing was put in
      d.Click(ui::IDCANCEL);
    });
  }
}

// The file buttons on a data folder of their own.
class MeasureWindowFiles : public MeasureWindow {
 protected:
  // The base fixture goes first, since the simulator and the cleared result are needed here too.
  // The folder is emptied before use, because an aborted run may have left files in it.
  void SetUp() override {
    MeasureWindow::SetUp();
    folder_ = testing::UniqueTempFolder("measure-window");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Csv");
    core::DataFolder = folder_.string();
    core::CurrentWork = 0;
    // The work's name is part of the export's file name, which is why a case builds the expected
    // path from the same word.
    platform::text::CopyToField("BLUE", core::WorkTable[0].Name);
    core::DataPathTable.ImageWorkTDFolder = folder_.string();
  }
  // The paths are cleared along with the folder, so a later suite does not write below a folder
  // that has been deleted.
  void TearDown() override {
    core::DataFolder.clear();
    core::DataPathTable.ImageWorkTDFolder.clear();
    core::DeltaEVariant = 0;
    core::WorkTable[0] = core::WorkRecord{};
    std::filesystem::remove_all(folder_);
    MeasureWindow::TearDown();
  }
  std::filesystem::path folder_;
};

// The first window is left with Return, which clears its result. What the second window shows
// therefore has to come from the file and not from memory left behind.
TEST_F(MeasureWindowFiles, ExportedResultImportsBackIntoSlotZero) {
  caller.Exchange(0, 0);
  // The path comes from the same function the export relies on, so the check does not repeat the
  // naming rule.
  const std::string file = database::MeasurementCsvPath(0, 0, 0, "BLUE");
  CZQMeasureDlg first;
  testkit::RunModal(first, [&](testkit::Driver& d) {
    Push(d, 30.0);
    d.Click(kMeasureDataExport);
    EXPECT_EQ(prompts.Texts().back(), "Color Data Text Out Completed.");
    d.Click(ui::IDCANCEL);
  });
  ASSERT_TRUE(std::filesystem::exists(platform::fs::HostPath(file)));

  caller.Exchange(0, 0);
  CZQMeasureDlg second;
  testkit::RunModal(second, [&](testkit::Driver& d) {
    // The caller's data is in the result again, but it does not count as a reading: slot 0 stays
    // unused until the import fills it.
    EXPECT_EQ(core::SlotUse[0], 0);
    prompts.AnswerFile(file);
    d.Click(kMeasureDataImport);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_EQ(Grade(0), 1);
    for (int g = 0; g < 5; ++g) {
      // The tolerance is wider than in the other cases because the numbers went through text on
      // their way.
      EXPECT_NEAR(core::MeasurementBuffer.Slots[0][g][0], Ramp(30.0, g, 0) / 100.0, 1e-4) << g;
      EXPECT_NEAR(core::MeasurementResult.Spectra[g][30], Ramp(30.0, g, 30) / 100.0, 1e-4) << g;
    }
    d.Click(ui::IDOK);
  });
}

// A failed import must not have begun to overwrite anything, and a failed export must not report
// success.
TEST_F(MeasureWindowFiles, FailedExportAndImportSaySoAndChangeNothing) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Push(d, 30.0);
    // These are copies and not references, so they keep the state from before the import.
    const core::AngleSpectra before = core::MeasurementResult.Spectra;
    const core::AngleSpectra slot0 = core::MeasurementBuffer.Slots[0];
    // A value that a float holds exactly, so that plain equality is enough to show the effect
    // fields were left alone.
    core::SlotEffectValues[0][3] = 1.25f;
    core::MeasurementResult.TextureValues[3] = 1.25f;
    prompts.AnswerFile((folder_ / "missing.csv").string());
    d.Click(kMeasureDataImport);
    EXPECT_EQ(prompts.Texts().back(), "Can't Open Target !!");
    EXPECT_EQ(core::MeasurementResult.Spectra, before);
    EXPECT_EQ(core::MeasurementBuffer.Slots[0], slot0);
    EXPECT_EQ(core::SlotEffectValues[0][3], 1.25f);
    EXPECT_EQ(core::MeasurementResult.TextureValues[3], 1.25f);

    std::filesystem::remove_all(folder_ / "Csv");
    // An ordinary file takes the folder's name, so the export can neither use the folder nor
    // create it. The temporary stream is closed at the end of the statement.
    std::ofstream(folder_ / "Csv") << "a file where the folder should be";
    // Only what the export says counts from here; the import's message is dropped first.
    prompts.Clear();
    d.Click(kMeasureDataExport);
    EXPECT_EQ(prompts.Texts().back(), "Color Data Text Out Failed.");
    for (const std::string& text : prompts.Texts()) EXPECT_NE(text, "Color Data Text Out Completed.");
    d.Click(ui::IDOK);
  });
}

// Each of the six geometries gets a flat spectrum, 0.1 for the first up to 0.6 for the last, at
// 400 to 700 nm in steps of 10. A mixed-up geometry then shows at once in the value. The last
// section has its own key and just three values.
std::string AscFile() {
  std::string s = "Name=Red\r\nDatum=2026-12-27\r\nInstrumentID=A1\r\n";
  const char* keys[] = {"-15", "15", "25", "45", "75", "110"};
  for (int g = 0; g < 6; ++g) {
    s += std::string("Geometrie=") + keys[g] + "\r\n";
    for (int b = 0; b < 31; ++b) s += platform::text::Format("R %3d=%.3f\r\n", 400 + 10 * b, 0.1 * (g + 1));
  }
  return s + "Geometrie=9999\r\nR 390=2.0\r\nR 420=2.0\r\nR 450=1.0\r\n";
}

// The import replaces the whole measurement, but the kind and the part say what the window was
// opened for. Losing them would send the result to the wrong place when the caller fetches it.
TEST_F(MeasureWindowFiles, AscImportReplacesTheMeasurementButKeepsWhatTheWindowMeasures) {
  core::DeltaEVariant = 15;
  const auto path = folder_ / "sample.asc";
  // Binary mode keeps the line ends exactly as AscFile wrote them on every platform.
  std::ofstream(path, std::ios::binary) << AscFile();
  caller.Exchange(1, 0);  // a trial window
  core::MeasurementResult.ViewerArgs[2] = 2;
  core::CurrentHistoryStep = 4;
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Two readings are taken so that slot 1 is filled and its emptying by the import can be seen.
    Push(d, 30.0);
    Push(d, 30.0);
    prompts.AnswerFile((folder_ / "none.asc").string());
    d.Click(kMeasureImportAsc);
    EXPECT_EQ(prompts.Texts().back(), "Can't Open Target !!");
    EXPECT_EQ(Grade(1), 1);  // nothing changed

    prompts.AnswerFile(path.string());
    d.Click(kMeasureImportAsc);
    // This is a reference to the live record, bound after the import; the checks below read what
    // the window holds now.
    const core::MeasurementResultRecord& r = core::MeasurementResult;
    EXPECT_EQ(r.ViewerArgs[0], 1);
    EXPECT_EQ(r.ViewerArgs[2], 2);
    EXPECT_EQ(r.ViewerArgs[1], 15);
    // The sixth geometry arrives although the connected instrument has five. Its flat value is 0.1
    // * 6 = 0.6, and geometry 2 holds 0.3.
    EXPECT_DOUBLE_EQ(r.Spectra[5][30], 0.6);
    EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][2][0], 0.3);
    EXPECT_EQ(Grade(0), 1);
    EXPECT_EQ(Grade(1), 0);  // the other slots are emptied
    EXPECT_STREQ(&r.Texts[0][0], "Red");
    EXPECT_STREQ(&r.Texts[2][0], "2026-12-27");
    EXPECT_STREQ(&r.Texts[4][0], "InstrumentID=A1");
    EXPECT_FLOAT_EQ(core::SlotEffectValues[0][core::kTextureG], 1.0f);
    EXPECT_NEAR(r.TextureValues[core::kTextureSg15], 0.0336, 1e-4);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::MeasurementResult.ViewerArgs[0], 1);
}

// The spectral camera has no reader thread: a slot button imports a set of angle files instead.
// With the second file missing, the first angle is kept complete and the second stays empty.
TEST_F(MeasureWindowFiles, LctfImportTakesTheFirstAngleAndStopsAtAMissingSecondFile) {
  // The camera's model and geometries go back afterwards: the cases after this one measure
  // with the instrument they found.
  const int kept_model = core::CurrentInstrumentModel, kept_type = core::MeasureConditions.MeasureType;
  core::CurrentInstrumentModel = 22;
  // The geometries are loaded after the model is set, and the measure type is written after the
  // load, so the load cannot change it. The restoring lines at the end keep the same order.
  instruments::LoadInstrumentGeometry();
  core::MeasureConditions.MeasureType = 5;  // two angle files
  // Angle 1: the first strip's 90 columns carry a ramp of 0.40 + 0.01 b from 420 nm in every
  // pixel; the rest of the file is zeros.
  {
    std::ofstream out(folder_ / "cube-1.spd", std::ios::binary);
    // One record holds all pixels of a column. Every pixel gets the same ramp, so the mean over
    // the strip equals the ramp itself and can be checked without knowing how the import averages.
    std::vector<float> record(core::kLctfPixels * core::kLctfValues);
    for (int p = 0; p < core::kLctfPixels; ++p)
      for (int v = 0; v < core::kLctfValues; ++v) record[p * core::kLctfValues + v] = 0.40f + 0.01f * v;
    for (int x = 0; x < 90; ++x)
      out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(core::kLctfRecordBytes));
  }
  // Growing a file fills the new part with zeros, which gives the full length without writing it.
  // The stream above is closed by its block first, so no buffered data is still missing.
  std::filesystem::resize_file(folder_ / "cube-1.spd", core::kLctfRecordBytes * core::kLctfRecords);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    // The picked file itself does not exist; only its name matters, since the angle files are
    // found from it as cube-1.spd and so on.
    prompts.AnswerFile((folder_ / "cube.spi").string());
    std::memset(core::MeasurementResult.Histograms, 0, sizeof core::MeasurementResult.Histograms);
    d.Click(kMeasureSlotButton1 + 3);  // no gate: any slot button imports
    EXPECT_EQ(prompts.Texts().back(), "Can not oepn Operation Information file.");
    const core::AngleSpectra& slot0 = core::MeasurementBuffer.Slots[0];
    // The file starts at 420 nm, which is band 2 with 0.40. Going back along the slope of 0.01
    // gives 0.39 and 0.38 for the two bands before it, and band 30 is 0.40 + 28 * 0.01 = 0.68.
    EXPECT_NEAR(slot0[0][0], 0.38, 1e-6);  // 400 and 410 nm extrapolated
    EXPECT_NEAR(slot0[0][1], 0.39, 1e-6);
    EXPECT_NEAR(slot0[0][30], 0.68, 1e-6);
    EXPECT_EQ(slot0[1][5], 0.0);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][30], 0.68, 1e-6);
    EXPECT_EQ(Grade(0), 1);
    // The import goes to slot 0 although the fourth button was pressed.
    EXPECT_EQ(core::CurrentSlot.load(), 0);
    EXPECT_EQ(core::SampleImageState[0], 2);
    EXPECT_EQ(core::SampleImageState[3], 0);
    // Column 45 lies within the 90 written columns and column 100 outside them, so one shows the
    // ramp and the other the zeros of the file's tail.
    EXPECT_GT(core::MeasurementImageTable[0][45][300][0], 50.0f);  // L* of the ramp
    EXPECT_EQ(core::MeasurementImageTable[0][100][300][0], 0.0f);
    // The first angle's picture is painted from the cube and analysed; the second has none.
    const gfx::Image& picture = dlg.Holder(0);
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(picture.Width(), 720);
    EXPECT_EQ(picture.Height(), 520);
    const gfx::Color ramp = picture.GetPixel(45, 300);
    EXPECT_GT(gfx::GetRValue(ramp) + gfx::GetGValue(ramp) + gfx::GetBValue(ramp), 300);
    EXPECT_EQ(picture.GetPixel(100, 300), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(dlg.Holder(3).IsNull() || dlg.Holder(3).GetPixel(45, 300) == gfx::RGB(0, 0, 0));
    // The histograms were zeroed before the import, so any count comes from this analysis. The sum
    // is a long because the cells have 16 bits.
    long counted = 0;
    for (const auto& plane : core::MeasurementResult.Histograms[0])
      for (const auto& row : plane)
        for (std::int16_t cell : row) counted += cell;
    EXPECT_GT(counted, 0);
    d.Click(ui::IDOK);
  });
  core::CurrentInstrumentModel = kept_model;
  instruments::LoadInstrumentGeometry();
  core::MeasureConditions.MeasureType = kept_type;
}

// The download switches the model for its duration, and the reader has to return to listening
// afterwards. A push at the end shows that it did.
TEST_F(MeasureWindow, DataLoadAsksTheMa68ForItsMemoryThenListensAgain) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Push(d, 30.0);
    d.Click(kMeasureDataLoad);
    // The download runs as the MA-68DL until its reading is in.
    ASSERT_TRUE(Eventually([] { return core::DataReady.load() == 1; }));
    EXPECT_EQ(device.Commands(), std::vector<std::string>{"ms\r\n"});
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    // The model is a plain variable that the reader thread may be changing, so it is read
    // atomically here.
    ASSERT_TRUE(Eventually([] { return std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load() == 0; }));
    EXPECT_EQ(core::MeasureRequest.load(), 0);
    // The downloaded reading takes the next slot, like a pushed one, and leaves the first reading
    // alone.
    EXPECT_EQ(core::SlotUse[1], 1);
    EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.20);  // the simulator's stored reading
    EXPECT_TRUE(instruments::InstrumentReaderRunning());
    EXPECT_TRUE(d.Enabled(ui::IDOK));
    Push(d, 30.0);  // pushed readings are taken again
    EXPECT_EQ(core::SlotUse[2], 1);
    d.Click(ui::IDOK);
  });
}

// Changing the instrument within the reader's set keeps the reader and timer going; leaving the
// set stops both, and coming back starts them. The buttons follow the chosen model each time.
TEST_F(MeasureWindowFiles, InstrumentChangeStartsAndStopsTheReaderOnlyAcrossTheSet) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(instruments::InstrumentReaderRunning());
    d.Choose(kMeasureInstrumentCombo, 8);  // X-Rite SP64: also served by the reader
    EXPECT_EQ(core::CurrentInstrumentModel, 8);
    EXPECT_TRUE(instruments::InstrumentReaderRunning());
    EXPECT_TRUE(d.TimerRunning(kMeasureTimer));
    d.Choose(kMeasureInstrumentCombo, 12);  // BYK mac i: measured on the user-interface thread
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    d.Choose(kMeasureInstrumentCombo, 25);  // CM-3600d: calibration and setting on
    EXPECT_TRUE(instruments::InstrumentReaderRunning());
    EXPECT_TRUE(d.Enabled(kMeasureCalibration));
    EXPECT_TRUE(d.Enabled(kMeasureSetting));
    EXPECT_FALSE(d.Enabled(kMeasureDataLoad));
    d.Choose(kMeasureInstrumentCombo, 0);  // the CM-3600d's reader had no line: a new one
    EXPECT_FALSE(d.Enabled(kMeasureCalibration));
    EXPECT_TRUE(d.Enabled(kMeasureDataLoad));
    Push(d, 30.0);  // the reader serves the MA-68II again
    d.Click(ui::IDOK);
  });
}

// Such a model must not leave a reader idling while the operator waits for a measurement: the
// thread ends by itself, and the window says why and stays usable.
TEST_F(MeasureWindow, ModelNothingReadsTellsTheUserAndEndsTheReader) {
  core::CurrentInstrumentModel = 37;  // X-Rite MAT12: in the reader's set, but nothing reads it
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The reader's message reaches the window's thread through its events.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (instruments::InstrumentReaderRunning() && Clock::now() < end) d.Pump(5);
    EXPECT_FALSE(instruments::InstrumentReaderRunning()) << "an idle reader for a model without a handler";
    EXPECT_TRUE(d.Enabled(kMeasureSlotButton1));
    d.Click(ui::IDOK);
  });
  const std::vector<std::string> texts = prompts.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("X-Rite MAT12"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("no reader"), std::string::npos) << texts[0];
  // The thread has ended already; stopping it now still returns its exit code, which tells this
  // end from a normal stop.
  EXPECT_EQ(instruments::StopInstrumentReaderThread(), instruments::kNoReaderExitCode);
}

// The same refusal, but reached while the former instrument's pass is waiting for data, so the
// change has to get through that wait first.
TEST_F(MeasureWindowFiles, ChangingToAModelNothingReadsTellsTheUser) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(Eventually(instruments::InstrumentReaderAwaiting));  // the MA-68II's pass waits for a block
    d.Choose(kMeasureInstrumentCombo, 38);                           // X-Rite MAT6
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (instruments::InstrumentReaderRunning() && Clock::now() < end) d.Pump(5);
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    d.Click(ui::IDOK);
  });
  const std::vector<std::string> texts = prompts.Texts();
  EXPECT_EQ(
      std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("X-Rite MAT6\r\n") == 0; }),
      1);
}

// A picture of one colour with a lighter band, so that its analysis finds contrast.
platform::gfx::Image Picture(int w, int h, platform::gfx::Color c) {
  platform::gfx::Image image = platform::gfx::Image::Create(w, h);
  image.Fill(c);
  // Columns 0, 8, 16 and so on are light grey, so a check of the base colour has to look at a
  // pixel between them.
  for (int x = 0; x < w; x += 8)
    for (int y = 0; y < h; ++y) image.SetPixel(x, y, platform::gfx::RGB(230, 230, 230));
  return image;
}

// The picture's state decides what OK does with the file: 1 is loaded from disk, 2 is newly picked
// and gets saved, -1 is cleared and gets deleted. Three windows go through these in turn on the
// same file.
TEST_F(MeasureWindowFiles, SamplePictureLoadsAtOpeningAndOkSavesOrDeletesByItsState) {
  core::MeasureConditions.MeasureType = 2;  // colour image
  core::ImageViewerArgs = {};
  caller.Exchange(0, 0);  // the target of work 0
  const std::string sample = core::BuildSampleImagePath(0, 0, 0, 0, 0, 0);
  // The case later overwrites and deletes this file, so it first makes sure that the path lies in
  // its own folder.
  ASSERT_EQ(sample.rfind(folder_.string(), 0), 0u) << sample;
  const std::filesystem::path file = platform::fs::HostPath(sample);
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(Picture(200, 100, platform::gfx::RGB(200, 0, 0)).Save(file));
  const std::filesystem::path picked = folder_ / "picked.bmp";
  // The two pictures differ in width, 200 against 700, so the saved file shows which one it came
  // from.
  ASSERT_TRUE(Picture(700, 500, platform::gfx::RGB(0, 0, 200)).Save(picked));
  {
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(core::SampleImageState[0], 1);
      EXPECT_EQ(std::string(&core::MeasurementResult.Texts[0][0]), sample);
      // Drawn whole and centred in the image pane.
      const ui::Rect pane = d.Control(kMeasureImagePane).GetClientRect();
      EXPECT_EQ(d.Pixel(kMeasureImagePane, pane.Width() / 2 + 1, pane.Height() / 2), platform::gfx::RGB(200, 0, 0));
      EXPECT_EQ(d.Pixel(kMeasureImagePane, 2, 2), platform::gfx::RGB(0, 0, 0));
      d.Click(kMeasureImage2);  // MeasureType 2 has no second angle
      EXPECT_EQ(core::SelectedImageAngle, 0);
      prompts.AnswerFile(picked.string());
      d.Click(kMeasureImage1);
      EXPECT_EQ(core::SampleImageState[0], 2);
      EXPECT_EQ(core::LastImagePath, picked.string());
      EXPECT_EQ(std::string(&core::MeasurementResult.Texts[0][0]), sample);  // the name stays
      EXPECT_GT(core::MeasurementResult.Rows[0][0][0], 0.0f);                // analysed
      d.Click(ui::IDOK);
    });
    // OK wrote the picked picture under the sample's own name, so the 700 wide picture is now what
    // the next window loads.
    platform::gfx::Image saved;
    ASSERT_TRUE(saved.Load(file));
    EXPECT_EQ(saved.Width(), 700);
  }
  {
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(core::SampleImageState[0], 1);
      prompts.Answer(platform::prompt::IDNO);
      d.Click(kMeasureClearImage);
      EXPECT_EQ(core::SampleImageState[0], 1);
      // A value is planted in the analysis figures so that the clearing is seen to reset them, and
      // not just the picture's state.
      core::MeasurementResult.Rows[0][0][0] = 3.0f;
      prompts.Answer(platform::prompt::IDYES);
      d.Click(kMeasureClearImage);
      EXPECT_EQ(core::SampleImageState[0], -1);
      EXPECT_EQ(core::MeasurementResult.Rows[0][0][0], 0.0f);
      d.Click(ui::IDCANCEL);  // Return leaves the file
    });
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Clearing only marks the picture; the file goes when OK confirms it, as the window before
    // showed by leaving with Return.
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kMeasureClearImage);
    d.Click(ui::IDOK);
  });
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(MeasureWindow, ImageButtonsOnlyForTheAnglesTheMeasureTypeHas) {
  struct Case {
    int type, button;
    bool asks;
  };
  // The rows come in pairs round each limit: one angle from type 1, two from type 3, three from
  // type 6, each with the type just below that must not ask.
  const Case cases[] = {{0, kMeasureImage1, false}, {1, kMeasureImage1, true},  {2, kMeasureImage2, false},
                        {3, kMeasureImage2, true},  {5, kMeasureImage3, false}, {6, kMeasureImage3, true}};
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // Records pile up over the cases, so the difference made by this click is what counts.
      const std::size_t before = prompts.Scripted().Records().size();
      d.Click(c.button);  // nothing queued: a dialog that opens answers cancel
      EXPECT_EQ(prompts.Scripted().Records().size() - before, c.asks ? 1u : 0u) << c.type << " " << c.button;
      d.Click(ui::IDCANCEL);
    });
  }
  core::MeasureConditions.MeasureType = 0;
}

TEST_F(MeasureWindow, AnalysisPanelShowsTheSelectedAngleAndLightsItsLamp) {
  const gfx::Color kSparkleE = gfx::RGB(0, 255, 0), kFrame = gfx::RGB(0, 255, 255);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Scans the control row by row and stops at the first pixel of the colour; enough to tell
    // whether something was drawn, wherever it lies.
    const auto shows = [&](int id, gfx::Color colour) {
      const ui::Rect r = d.Control(id).GetClientRect();
      for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
          if (d.Pixel(id, x, y) == colour) return true;
      return false;
    };
    const auto lamp = [&](int id) {
      const ui::Rect r = d.Control(id).GetClientRect();
      return d.Pixel(id, r.Width() / 2, r.Height() / 2);
    };
    // The panel goes by the state alone, so no picture has to be loaded for it to draw.
    core::SampleImageState[0] = 1;
    for (int k = 0; k < 7; ++k) core::MeasurementResult.Rows[2][3][k] = 25.0f;  // the E plane of angle 2
    d.Click(kMeasureShowAngle1 + 2);
    EXPECT_EQ(core::SelectedImageAngle, 2);
    // The lamps of the angles start two places after the first lamp: angle 0 lights number 2 and
    // angle 2 lights number 4. The neighbouring checks make sure that the former lamp goes out.
    EXPECT_EQ(lamp(kMeasureLampRef + 4), kSparkleE);
    EXPECT_EQ(lamp(kMeasureLampRef + 2), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(shows(kMeasureAnalysisPane, kSparkleE));
    d.Click(kMeasureShowAngle1);
    EXPECT_EQ(lamp(kMeasureLampRef + 2), kSparkleE);
    EXPECT_EQ(lamp(kMeasureLampRef + 4), gfx::RGB(0, 0, 0));
    EXPECT_FALSE(shows(kMeasureAnalysisPane, kSparkleE)) << "angle 0 has no sparkle figures";
    EXPECT_TRUE(shows(kMeasureAnalysisPane, kFrame));
    // Without the first picture the panel stays black.
    core::SampleImageState[0] = -1;
    d.Click(kMeasureShowAngle1 + 2);
    EXPECT_FALSE(shows(kMeasureAnalysisPane, kFrame));
    d.Click(ui::IDCANCEL);
  });
}

// The type is remembered when a file was chosen, even if loading it fails, and not when the dialog
// was cancelled. The three openings therefore offer 0, then 1, then 1 again and not 3.
TEST_F(MeasureWindow, PictureDialogOffersThePictureTypeLastChosen) {
  core::MeasureConditions.MeasureType = 1;
  prompts.Scripted().QueueFile("c:\\missing.png", 1);  // the user switches to PNG; the load fails
  prompts.Scripted().QueueFile(std::nullopt, 3);       // cancelled: the choice does not count
  prompts.Scripted().QueueFile(std::nullopt);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int i = 0; i < 3; ++i) d.Click(kMeasureImage1);
    d.Click(ui::IDCANCEL);
  });
  // The failed load adds a message box to the same records, so only the file dialogs are picked
  // out.
  std::vector<int> shown;
  for (const auto& r : prompts.Scripted().Records())
    if (r.kind == platform::prompt::ScriptedPrompter::Kind::kFile) shown.push_back(r.file.filter_index);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1}));
  ASSERT_FALSE(prompts.Texts().empty());
  EXPECT_EQ(prompts.Texts()[0].rfind("Load image failed:\n", 0), 0u);
  EXPECT_EQ(core::SampleImageState[0], 0);
  core::MeasureConditions.MeasureType = 0;
}

// Unlike the pushing instrument, this one is asked: a slot button sends the command and the reader
// fetches the answer. In calibration mode the same buttons start the calibration steps instead.
TEST_F(MeasureWindow, RequestDrivenInstrumentMeasuresAndCalibratesThroughTheReader) {
  sim::KonicaSimulator konica(26, {std::vector<double>(31, 40.0), std::vector<double>(31, 38.0)});
  konica.Start();
  // Port 1 now leads to this simulator instead of the fixture's. The simulator is local, so the
  // reader must be finished with it before the case ends; OK sees to that.
  platform::serial::SetComPortPath(1, konica.path());
  core::CurrentInstrumentModel = 26;  // CM-2600d
  instruments::LoadInstrumentGeometry();
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(kMeasureCalibration));
    EXPECT_FALSE(d.Enabled(kMeasureDataLoad));
    d.Click(kMeasureSlotButton1 + 2);  // no gate: the instrument is asked for slot 3
    EXPECT_EQ(core::CurrentSlot.load(), 2);
    ASSERT_TRUE(Eventually([] { return core::DataReady.load() == 1; }));
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    EXPECT_EQ(core::SlotUse[2], 1);
    EXPECT_EQ(core::MeasureRequest.load(), 0);
    // The first curve of the simulator is 40.0 percent in all bands, hence 0.40; its second curve
    // has 38.0, so a swap would show.
    EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][10], 0.40);
    EXPECT_EQ(konica.Commands(), std::vector<std::string>{"MES\r\n"});

    d.Click(kMeasureCalibration);
    EXPECT_EQ(core::DeviceOperationCode.load(), 1);
    d.Click(kMeasureSlotButton1);  // step 1: zero
    // The reader reports the step in a box the user-interface thread shows, so the window
    // runs meanwhile, and its timer takes the result over.
    ASSERT_TRUE(Eventually([] {
      // Without pumping, the box would not open and the reader would wait for it until the limit
      // runs out. Asking for DataReady to be 0 as well makes sure that the timer has already taken
      // the result.
      ui::PumpWaitingMessages();
      return core::CalibrationDone[0].load() == 1 && core::DataReady.load() == 0;
    }));
    EXPECT_EQ(prompts.Texts().back(), "Zero Calibration Completed. \r\n Normal.");
    EXPECT_EQ(konica.Commands().back(), "UZC\r\n");
    // The calibration button is a switch: the second press leaves the mode, and the slot buttons
    // measure again.
    d.Click(kMeasureCalibration);
    EXPECT_EQ(core::DeviceOperationCode.load(), 0);
    EXPECT_FALSE(d.Enabled(kMeasureDataLoad));
    EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][10], 0.40);  // the calibration stored no reading
    d.Click(ui::IDOK);
  });
  core::CurrentInstrumentModel = 0;
}

// The edition that shows no instrument boxes: both calibration steps still complete, are
// marked in the slot panel's instructions and leave the window usable.
TEST_F(MeasureWindow, Cm2600CalibrationInTheSilentEdition) {
  sim::KonicaSimulator konica(26, {std::vector<double>(31, 40.0), std::vector<double>(31, 38.0)});
  konica.Start();
  platform::serial::SetComPortPath(1, konica.path());
  core::CurrentInstrumentModel = 26;
  // The edition is set before the window opens, and TearDown puts the default back.
  core::EditionCode = 16;
  instruments::LoadInstrumentGeometry();
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureCalibration);
    ASSERT_EQ(core::DeviceOperationCode.load(), 1);
    for (int step = 0; step < 2; ++step) {
      d.Click(kMeasureSlotButton1 + step);
      // No box opens here, so no messages need pumping; the result waits until the timer is fired
      // by hand.
      ASSERT_TRUE(Eventually([&] { return core::DataReady.load() == 1; })) << step;
      ASSERT_TRUE(d.FireTimer(kMeasureTimer));
      EXPECT_EQ(core::CalibrationDone[step].load(), 1) << step;
    }
    // Zero comes before white, one command for each step and nothing repeated.
    EXPECT_EQ(konica.Commands(), (std::vector<std::string>{"UZC\r\n", "CAL\r\n"}));
    EXPECT_EQ(prompts.Count(), 0u);
    // The instruction lines of the completed steps are drawn green.
    const ui::Rect pane = d.Control(kMeasureSlotPane).GetClientRect();
    bool green = false;
    for (int y = 0; y < pane.Height() && !green; ++y) {
      for (int x = 0; x < pane.Width() && !green; ++x)
        green = d.Pixel(kMeasureSlotPane, x, y) == platform::gfx::RGB(20, 250, 20);
    }
    EXPECT_TRUE(green);
    d.Click(kMeasureCalibration);
    d.Click(ui::IDOK);
  });
  core::CurrentInstrumentModel = 0;
}

TEST_F(MeasureWindow, Spectra2ProgramMissingIsNamedToTheUser) {
  // The drive root is global, so the old one is kept and put back after the loop.
  const std::filesystem::path old_root = platform::fs::DriveRoot();
  const std::filesystem::path root = testing::UniqueTempFolder("measure-window-no-companions");
  std::filesystem::remove_all(root);
  platform::fs::SetDriveRoot(root);  // an installation without the companion programs
  const std::pair<int, const char*> cases[] = {{43, "Brisko could not be started."},
                                               {44, "Tandor could not be started."}};
  for (const auto& c : cases) {
    // Named copies: clang 14 cannot capture a structured binding.
    const int model = c.first;
    const char* const text = c.second;
    core::CurrentInstrumentModel = model;
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kMeasureSlotButton1 + 1);
      ASSERT_FALSE(prompts.Texts().empty()) << model;
      EXPECT_EQ(prompts.Texts().back(), text);
      // The slot pressed stays empty: a program that did not start must not leave a reading
      // behind.
      EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0) << model;
      d.Click(ui::IDCANCEL);
    });
  }
  platform::fs::SetDriveRoot(old_root);
  core::CurrentInstrumentModel = 0;
}

TEST_F(MeasureWindow, Cm36dgWithoutItsLibraryFailsEachStepAndSaysSo) {
  core::CurrentInstrumentModel = 45;
  core::SettingsBlock.MeasureTriggerSetting = 1;
  core::Cm36dgMeasurementType = 0;
  core::FinderCameraState = 0;
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    // The slot panel's frame round a slot's row (rows of an eighth of the pane, the frame from
    // 0.92 to 1.53 rows below the slot's number).
    const int rows = d.Control(kMeasureSlotPane).GetClientRect().Height();
    // Samples one pixel near the left edge, 1.2 rows below the slot's number. For slot 0 that is
    // inside its frame of 0.92 to 1.53; for slot 1 it is 2.2, beyond the first frame and inside
    // the second.
    const auto framed = [&](int slot) {
      return d.Pixel(kMeasureSlotPane, 4, static_cast<int>((slot + 1.2) * rows / 8.0)) == gfx::RGB(220, 220, 0);
    };
    EXPECT_TRUE(framed(0));
    d.Click(kMeasureSlotButton1 + 1);  // the gate is closed, but the slot is taken first
    EXPECT_EQ(core::CurrentSlot.load(), 1);
    EXPECT_TRUE(framed(1)) << "the frame moves with it";
    EXPECT_FALSE(framed(0));
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(prompts.Texts().back(), "Measure Error.");
    // A failed measurement leaves the slot unused, so it cannot enter the average.
    EXPECT_EQ(core::SlotUse[0], 0);
    d.Click(kMeasureCalibration);
    EXPECT_EQ(prompts.Texts().back(), "Zero Calibration 1st.\r\nWhite Calibration 2nd.");
    EXPECT_TRUE(d.Enabled(kMeasureSlotButton1 + 2));  // reflectance: zero, white and gloss
    EXPECT_FALSE(d.Enabled(kMeasureSlotButton1 + 3));
    d.Click(kMeasureSlotButton1 + 1);
    EXPECT_EQ(prompts.Texts().back(), "Calibration Error.");
    EXPECT_EQ(core::CurrentSlot.load(), 1);  // stays on the pressed step
    d.Click(kMeasureViewToggle);             // the finder camera cannot start
    EXPECT_EQ(prompts.Texts().back(), "Connection Error.");
    EXPECT_EQ(core::FinderCameraState, 0);
    // This model is measured without the reader thread, so there is nothing for the timer to poll.
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    d.Click(ui::IDOK);
  });
  core::SettingsBlock.MeasureTriggerSetting = 0;
  core::CurrentInstrumentModel = 0;
}

// The copy brings over spectra, texture, gloss and picture, while the window goes on being a
// trial's.
TEST_F(MeasureWindowFiles, CopyTakesTheTargetIntoATrialsFirstSlotWithItsPicture) {
  core::MeasureConditions.MeasureType = 2;
  core::ImageViewerArgs = {};
  core::WorkRecord& work = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) work.TargetSpectra[g].fill(0.25);
  work.TextureValues[core::kTextureG] = 2.5f;
  work.ImageValues[0] = 60.0f;
  // The picture is stored under the target's path only, so the trial window opens without one and
  // can get it solely through the copy.
  const std::filesystem::path target = platform::fs::HostPath(core::BuildSampleImagePath(0, 0, 0, 0, 0, 0));
  ASSERT_TRUE(Picture(64, 48, platform::gfx::RGB(0, 120, 0)).Save(target));
  caller.Exchange(1, 0);  // a trial
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::SampleImageState[0], 0);  // the trial has no picture of its own
    d.Click(kMeasureCopy);
    EXPECT_EQ(core::MeasurementResult.ViewerArgs[0], 1);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][4][30], 0.25);
    EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[2][3], 0.25);
    EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[core::kTextureG], 2.5f);
    EXPECT_FLOAT_EQ(core::MeasurementResult.SurfaceValues[0], 60.0f);
    // State 2 treats the copied picture like a newly picked one, so OK would save it as the
    // trial's own.
    EXPECT_EQ(core::SampleImageState[0], 2);
    EXPECT_EQ(dlg.Holder(0).Width(), 64);
    d.Click(ui::IDCANCEL);
  });
  work = core::WorkRecord{};
}

TEST_F(MeasureWindow, OpensWithoutTheLastSpectra2Reading) {
  core::CurrentInstrumentModel = 44;
  core::ProfilerValues[3] = 7.5f;
  core::VrFilePath = "C:\\csv\\old.csv";
  // One byte is planted in each of the three buffers. The guide values are floats lying inside the
  // last one at this offset, so the check further down reads them through GuideValues.
  core::DaBBuffer[100] = core::DaCBuffer[200] = core::DatSideBuffer[core::kGuideValuesOffset] = 0x41;
  core::ImageLevelHistogram[7] = 12.0f;
  core::PictureWidth = core::PictureHeight = 600;
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // These checks run once the window is open, so they see what opening alone has cleared, with
    // no button pressed.
    EXPECT_EQ(core::ProfilerValues[3], 0.0f);
    EXPECT_EQ(core::ImageLevelHistogram[7], 0.0f);
    EXPECT_TRUE(core::VrFilePath.empty());
    EXPECT_EQ(core::DaBBuffer[100], 0);
    EXPECT_EQ(core::DaCBuffer[200], 0);
    EXPECT_EQ(core::GuideValues()[0], 0.0f);
    EXPECT_EQ(core::PictureWidth, 0);
    EXPECT_EQ(core::PictureHeight, 0);
    d.Click(ui::IDCANCEL);
  });
  core::CurrentInstrumentModel = 0;
}

TEST_F(MeasureWindowFiles, TriggerButtonsLightTheirLampAtOnce) {
  core::SettingsBlock.MeasureTriggerSetting = 0;
  core::SettingsBlock.InstrumentLinkSetting = 0;
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto lamp = [&](int id) {
      const gfx::Rect r = d.Control(id).GetClientRect();
      return d.Pixel(id, r.Width() / 2, r.Height() / 2);
    };
    const int lamps[3] = {kMeasureLampBody, kMeasureLampBody + 1, 2194};
    struct Case {
      int button, mode, link;
    };
    // The start is mode 0, so the button for mode 0 comes last; that way each of the three clicks
    // really changes something.
    for (const Case& c :
         {Case{kMeasureTriggerButton, 1, 0}, Case{kMeasureTriggerWifi, 2, 1}, Case{kMeasureTriggerBody, 0, 0}}) {
      d.Click(c.button);
      EXPECT_EQ(core::SettingsBlock.MeasureTriggerSetting, c.mode);
      EXPECT_EQ(core::SettingsBlock.InstrumentLinkSetting, c.link);
      // Exactly the lamp whose place equals the mode is yellow. No timer is fired between the
      // click and this check, so the click itself must have redrawn all three.
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lamp(lamps[i]), i == c.mode ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0)) << c.button << " " << i;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureWindow, LoadNumberAndGlossFields) {
  core::MeasurementResult.SurfaceValues[0] = 60.04f;
  core::MeasurementResult.MemoryRecord = 7;  // an earlier window's memory record
  // This hides the fixture's member of the same name; the typing helper gets this one, so what it
  // reports comes from here.
  testkit::Prompts prompts;
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kMeasureGlossEdit), " 60.0");
    EXPECT_EQ(d.Text(kMeasureLoadNumber1), "0");
    EXPECT_EQ(d.Text(kMeasureLoadNumber2), "0");
    EXPECT_EQ(core::MeasurementResult.MemoryRecord, 0);
    struct Case {
      // What the field shows and what is stored are kept apart because they can differ: after 12,
      // typing 1001 shows "0" while the record stays 12.
      int edit;
      const char* typed;
      const char* shown;
      double stored;        // the memory record, or the gloss
      const char* message;  // "" when taken or refused by the field's own limits
    };
    const char* const kNoNumber = "Enter a number.";
    // A text that is no number, or one the field cannot keep, is refused with the message: the
    // number before stays. A load number outside 0 to 1000 shows "0" without a word.
    const Case cases[] = {
        {kMeasureLoadNumber1, "12", "12", 12, ""},
        {kMeasureLoadNumber1, "1001", "0", 12, ""},
        {kMeasureLoadNumber1, "-5", "0", 12, ""},
        {kMeasureLoadNumber1, "40", "40", 40, ""},
        {kMeasureLoadNumber1, "abc", "40", 40, kNoNumber},
        {kMeasureLoadNumber1, "4O", "40", 40, kNoNumber},
        {kMeasureLoadNumber1, "1e308", "40", 40, kNoNumber},  // read as an int it would be 1
        {kMeasureLoadNumber1, "1000", "1000", 1000, ""},
        {kMeasureGlossEdit, "12.34", " 12.3", 12.3, ""},
        {kMeasureGlossEdit, "85,46", " 85.5", 85.5, ""},  // a decimal comma reads as a point
        {kMeasureGlossEdit, "high", " 85.5", 85.5, kNoNumber},
        {kMeasureGlossEdit, "1e308", " 85.5", 85.5, kNoNumber},  // 309 digits, "inf" as a float
        {kMeasureGlossEdit, "3.4e39", " 85.5", 85.5, kNoNumber},
        {kMeasureGlossEdit, "-3", " 85.5", 85.5, "Enter a number of at least 0."},
        {kMeasureGlossEdit, "1234567890123,45", " 85.5", 85.5, "Enter no more than 15 characters."},
        {kMeasureGlossEdit, "0", "  0.0", 0.0, ""},
    };
    // The order of the cases matters, since a refused entry is expected to leave the number from
    // the case before. The gloss is stored as shown, so 12.34 becomes 12.3, and 13 digits, a comma
    // and 2 digits make 16 characters, one too many.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Leaving the field is what makes the window read the text, so each entry is typed and then
      // left.
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, c.edit, c.typed);
      EXPECT_EQ(e.shown, c.shown);
      if (c.edit == kMeasureGlossEdit) {
        EXPECT_FLOAT_EQ(core::MeasurementResult.SurfaceValues[0], static_cast<float>(c.stored));
      } else {
        EXPECT_EQ(core::MeasurementResult.MemoryRecord, static_cast<int>(c.stored));
      }
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    d.Click(ui::IDOK);
  });
}

}  // namespace
}  // namespace gui::measurement
