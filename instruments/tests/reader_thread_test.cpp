// The reader thread: its exchange steps on a pseudo-terminal, the hand-over of a reading,
// the pass loop with its dispatch, and stopping it while it waits.

#include "instruments/reader_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/instrument_models.h"
#include "instruments/instrument_reply.h"
#include "instruments/sim/pty_device.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits for a condition the thread under test brings about (bounded so a fault fails).
template <class F>
bool Eventually(F condition) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ResetExchange() {
  core::ClearMeasurementResult();
  core::CurrentSlot = 0;
  core::MeasureRequest = 0;
  core::DataReady = 0;
  core::DeviceOperationCode = 0;
  for (auto& c : core::CalibrationDone) c = 0;
}

class ExchangeSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(device.slave_path().empty()) << "no pseudo-terminal";
    ASSERT_TRUE(port.Open(device.slave_path()));
    ASSERT_TRUE(port.SetTimeouts({.read_interval = platform::serial::kMaxTimeout}));
  }
  sim::PtyDevice device;
  platform::serial::Port port;
  std::stop_source stop;
  std::unique_ptr<ReaderContext> context = std::make_unique<ReaderContext>(port, stop.get_token());
};

TEST_F(ExchangeSteps, BlockIsReadToItsLengthAcrossPartialReads) {
  std::string block(2079, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('0' + i % 43);
  std::jthread sender([&] {
    for (std::size_t at = 0; at < block.size(); at += 500) {
      device.Send(std::string_view(block).substr(at, 500));
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  });
  ASSERT_EQ(context->ReadReplyBlock(2079, 5000), 2079u);
  EXPECT_EQ(std::string(context->ReplyBuffer, 2079), block);
  EXPECT_EQ(context->ReplyBuffer[2079], '\0');
}

TEST_F(ExchangeSteps, ShortBlockEndsAtTheBound) {
  device.Send(std::string(1000, 'x'));
  const auto start = Clock::now();
  EXPECT_EQ(context->ReadReplyBlock(2079, 200), 1000u);
  EXPECT_GE(MsSince(start), 150);
  EXPECT_EQ(context->ReplyLength, 1000u);
}

TEST_F(ExchangeSteps, LineReadsStopAtATerminatorOrTheLimit) {
  device.Send("OK00\rnext");
  EXPECT_EQ(context->ReadReplyUntil("\r\n", 300, 500), 4);
  EXPECT_STREQ(context->ReplyBuffer, "OK00\r");
  // "next" is left; with limit 2 three bytes are stored.
  EXPECT_EQ(context->ReadReplyUntil("\r", 2, 500), 3);
  EXPECT_STREQ(context->ReplyBuffer, "nex");
  context->ReadReplyUntil("\r", 300, 100);  // drains the "t"
  // A silent line fails after the gap instead of waiting for ever.
  EXPECT_EQ(context->ReadReplyUntil("\r", 300, 100), -1);
}

TEST_F(ExchangeSteps, PrepareDiscardsStaleBytesAndCommandsGoOutWhole) {
  device.Send("stale");
  ASSERT_EQ(context->AwaitReply(1000), WaitResult::kData);
  ASSERT_TRUE(context->PrepareExchange());
  EXPECT_EQ(port.BytesAvailable(), 0);
  EXPECT_TRUE(context->SendDeviceCommand("ms\r\n"));
  EXPECT_EQ(device.Receive(4, 1000), "ms\r\n");
  EXPECT_EQ(context->AwaitReply(60), WaitResult::kTimedOut);
  port.Close();
  EXPECT_FALSE(context->PrepareExchange());
  EXPECT_EQ(context->AwaitReply(kNoWaitLimit), WaitResult::kFailed);
}

TEST_F(ExchangeSteps, UnlimitedWaitEndsAtAStop) {
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop.request_stop();
  });
  const auto start = Clock::now();
  EXPECT_EQ(context->AwaitReply(kNoWaitLimit), WaitResult::kStopped);
  EXPECT_LT(MsSince(start), 30 + 4 * static_cast<long long>(kReaderPollMs));
}

TEST_F(ExchangeSteps, ReadsAreBoundedWhateverTheLinesTimeouts) {
  // All-zero time-outs: a plain read would wait for its whole count.
  ASSERT_TRUE(port.SetTimeouts({}));
  device.Send("OK00\rabc");
  EXPECT_EQ(context->ReadReplyUntil("\r", 300, 500), 4);
  const auto start = Clock::now();
  EXPECT_EQ(context->ReadReplyBlock(2079, 150), 3u);
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_STREQ(context->ReplyBuffer, "abc");
}

TEST_F(ExchangeSteps, HungUpLineFailsInsteadOfWaiting) {
  device.Close();
  const auto start = Clock::now();
  EXPECT_EQ(context->AwaitReply(kNoWaitLimit), WaitResult::kFailed);
  EXPECT_EQ(context->ReadReplyBlock(2079, 5000), 0u);
  EXPECT_EQ(context->ReadReplyUntil("\r", 300, 5000), -1);
  EXPECT_LT(MsSince(start), 1000);
}

class CompleteMeasurementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExchange();
    for (auto& curve : curves) curve.fill(0.25);
  }
  void TearDown() override { ResetExchange(); }
  core::AngleSpectra curves{};
};

TEST_F(CompleteMeasurementTest, SlotIsWrittenBeforeItsFlagsAndTheRequestCleared) {
  core::CurrentSlot = 2;
  core::MeasureRequest = 1;
  ASSERT_TRUE(CompleteMeasurement(curves, 5, 31, true));
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][4][30], 0.25);
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][5][0], 0.0);  // beyond the delivered geometries
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);

  // An instrument-triggered reading leaves the request as the window set it.
  core::MeasureRequest = 1;
  core::CurrentSlot = 3;
  ASSERT_TRUE(CompleteMeasurement(curves, 40, 500, false));  // counts past the slot are cut
  EXPECT_EQ(core::MeasurementBuffer.Slots[3][9][30], 0.25);
  EXPECT_EQ(core::MeasureRequest.load(), 1);
}

// A window that sees DataReady finds its request already answered, so a request it posts then
// is its next one and is never cleared by the reading before it.
TEST_F(CompleteMeasurementTest, TheRequestIsClearedBeforeDataReadyAnnouncesTheReading) {
  core::CurrentSlot = 1;
  constexpr int kReadings = 200000;
  std::atomic<int> stale{0};
  std::thread window([&] {
    for (int i = 0; i < kReadings; ++i) {
      while (core::DataReady.load(std::memory_order_acquire) != 1) std::this_thread::yield();
      if (core::MeasureRequest.load(std::memory_order_acquire) != 0) ++stale;
      core::DataReady.store(0, std::memory_order_release);
    }
  });
  for (int i = 0; i < kReadings; ++i) {
    core::MeasureRequest.store(1, std::memory_order_release);
    CompleteMeasurement(curves, 1, 31, true);  // slot 1 always takes it
    while (core::DataReady.load(std::memory_order_acquire) != 0) std::this_thread::yield();
  }
  window.join();
  EXPECT_EQ(stale.load(), 0);
}

TEST_F(CompleteMeasurementTest, ResultSlotAndSlotsOutOfRange) {
  core::CurrentSlot = 7;
  EXPECT_FALSE(CompleteMeasurement(curves, 1, 31, true));  // only where the driver takes slot 7
  EXPECT_EQ(core::DataReady.load(), 0);
  ASSERT_TRUE(CompleteMeasurement(curves, 1, 31, true, true));
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.25);
  for (int s = 0; s < core::kMeasurementSlots; ++s) EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0);
  EXPECT_EQ(core::DataReady.load(), 1);

  core::DataReady = 0;
  for (int slot : {-1, 8, 1000}) {
    core::CurrentSlot = slot;
    EXPECT_FALSE(CompleteMeasurement(curves, 10, 31, false, true)) << slot;
  }
  EXPECT_EQ(core::DataReady.load(), 0);
}

// Scripted handlers: a request-driven one that measures through the exchange steps, one that
// waits for data the instrument never sends, and one that ends the thread.
std::atomic<int> jobs{0};

PassResult RequestDrivenHandler(ReaderContext& c, int) {
  if (core::MeasureRequest.load(std::memory_order_acquire) != 1) return PassResult::kIdle;
  if (!c.PrepareExchange()) {
    c.ExitCode = 1;
    return PassResult::kExit;
  }
  if (!c.SendDeviceCommand("MES\r") || c.AwaitReply(2000) != WaitResult::kData ||
      c.ReadReplyUntil("\r", 300, 1000) < 0) {
    c.ExitCode = -1;
    return PassResult::kExit;
  }
  bool assigned = false;
  char message[kReplyMessageSize] = {};
  const int status = DecodeInstrumentReply(4, c.ReplyBuffer, message, sizeof message, &assigned);
  if (assigned) c.InstrumentReplyStatus = status;
  core::AngleSpectra curves{};
  curves[0].fill(0.5 + jobs.load());
  ++jobs;
  CompleteMeasurement(curves, 1, 31, true);
  return PassResult::kDone;
}

PassResult SilentPushHandler(ReaderContext& c, int) {
  if (c.AwaitReply(kNoWaitLimit) == WaitResult::kData) c.ReadReplyBlock(2079, 100);
  return PassResult::kDone;
}

PassResult FailingHandler(ReaderContext& c, int) {
  c.ExitCode = 1;
  return PassResult::kExit;
}

class ReaderLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(device.slave_path().empty()) << "no pseudo-terminal";
    ASSERT_TRUE(core::DevicePortHandle.Open(device.slave_path()));
    ASSERT_TRUE(core::DevicePortHandle.SetTimeouts({.read_interval = platform::serial::kMaxTimeout}));
    ResetExchange();
    jobs = 0;
  }
  void TearDown() override {
    StopInstrumentReaderThread();
    for (int m : {0, 4, 8}) SetReaderHandler(m, nullptr);
    core::DevicePortHandle.Close();
    core::CurrentInstrumentModel = 0;
    ResetExchange();
  }
  sim::PtyDevice device;
};

TEST_F(ReaderLoopTest, ModelsWithoutHandlerEndTheReaderAndNeverTouchTheLineOrTheFlags) {
  SetReaderHandler(4, RequestDrivenHandler);  // installed, but not for the models below
  struct Case {
    int model, trigger_mode;
    bool told;  // the user learns that no reading can arrive
  };
  // 25 has the colour-sensor library's pass; 12 and 35 and the "Button" modes are measured
  // from the window, so the reader has nothing to do for them.
  for (const Case& c : {Case{2, 0, true}, Case{37, 0, true}, Case{28, 0, true}, Case{28, 1, false}, Case{12, 0, false},
                        Case{35, 0, false}, Case{46, 0, true}, Case{-1, 0, true}}) {
    auto prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter);
    core::SettingsBlock.MeasureTriggerSetting = static_cast<std::int16_t>(c.trigger_mode);
    core::CurrentInstrumentModel = c.model;
    core::MeasureRequest = 1;
    StartInstrumentReaderThread();
    ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); })) << c.model << " keeps a reader idling";
    EXPECT_EQ(StopInstrumentReaderThread(), c.told ? kNoReaderExitCode : 0) << c.model;
    const std::vector<std::string> texts = prompter->Texts();
    ASSERT_EQ(texts.size(), c.told ? 1u : 0u) << c.model;
    if (c.told) {
      const std::string_view name = InstrumentModelName(c.model);
      EXPECT_NE(texts[0].find(name.empty() ? "Instrument " + std::to_string(c.model) : std::string(name)),
                std::string::npos)
          << texts[0];
      EXPECT_NE(texts[0].find("no reader"), std::string::npos) << texts[0];
    }
    EXPECT_EQ(core::MeasureRequest.load(), 1) << c.model;
    EXPECT_EQ(core::DataReady.load(), 0) << c.model;
    EXPECT_EQ(device.Receive(1, 20), "") << c.model;
  }
  platform::prompt::InstallPrompter(nullptr);
  core::SettingsBlock.MeasureTriggerSetting = 0;
}

TEST_F(ReaderLoopTest, OneJobPerRequestIntoTheSlotChosenAtStoreTime) {
  SetReaderHandler(4, RequestDrivenHandler);
  core::CurrentInstrumentModel = 4;
  core::CurrentSlot = 1;
  StartInstrumentReaderThread();
  core::MeasureRequest.store(1, std::memory_order_release);
  ASSERT_EQ(device.ReceiveUntil("\r", 2000), "MES\r");
  core::CurrentSlot = 2;  // the window moves on before the answer arrives
  device.Send("OK00\r");
  ASSERT_TRUE(Eventually([] { return core::DataReady.load(std::memory_order_acquire) == 1; }));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);  // set before DataReady
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][0][0], 0.5);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  ASSERT_TRUE(Eventually([] { return core::MeasureRequest.load() == 0; }));
  EXPECT_EQ(device.Receive(1, 100), "");  // no second job without a second request
  EXPECT_EQ(jobs.load(), 1);

  core::DataReady = 0;
  core::MeasureRequest.store(1, std::memory_order_release);
  ASSERT_EQ(device.ReceiveUntil("\r", 2000), "MES\r");
  device.Send("OK00\r");
  ASSERT_TRUE(Eventually([] { return core::DataReady.load(std::memory_order_acquire) == 1; }));
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][0][0], 1.5);
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  EXPECT_EQ(jobs.load(), 2);
}

TEST_F(ReaderLoopTest, SilentInstrumentStopsWithinOnePoll) {
  SetReaderHandler(8, SilentPushHandler);
  core::CurrentInstrumentModel = 8;
  // Without the line's interrupt: the stop token alone ends the wait at the next slice.
  std::stop_source stop;
  std::atomic<int> code{99};
  std::thread body([&] { code = RunInstrumentReader(core::DevicePortHandle, stop.get_token()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  stop.request_stop();
  body.join();
  EXPECT_LT(MsSince(start), 4 * static_cast<long long>(kReaderPollMs));
  EXPECT_EQ(code.load(), 0);

  // Through the thread's own stop, which also interrupts the line.
  StartInstrumentReaderThread();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto again = Clock::now();
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  EXPECT_LT(MsSince(again), 4 * static_cast<long long>(kReaderPollMs));
  EXPECT_FALSE(InstrumentReaderRunning());
  // The line works again for the next thread.
  device.Send("z");
  char byte = 0;
  ASSERT_TRUE(core::DevicePortHandle.WaitForByte(1000));
  EXPECT_EQ(core::DevicePortHandle.Read(&byte, 1), 1);
}

TEST_F(ReaderLoopTest, HandlerFailureEndsTheThreadWithItsCode) {
  SetReaderHandler(0, FailingHandler);
  core::CurrentInstrumentModel = 0;
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }));
  EXPECT_EQ(StopInstrumentReaderThread(), 1);
  EXPECT_EQ(core::DataReady.load(), 0);
}

}  // namespace
}  // namespace instruments
