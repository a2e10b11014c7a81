#include "instruments/cm3600d_driver.h"

#include <atomic>
#include <cstring>
#include <string>

#include "core/data/spectra.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/tables/edition_profile.h"
#include "instruments/instrument_reply.h"
#include "instruments/sensor_library.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

constexpr int kReplySize = 4096;
constexpr int kNoSlot = 7;

struct Job {
  std::stop_token stop;
  char reply[kReplySize + 1] = {};
  int result = 0;
  int status = kReplySuccess;
  char message[kReplyMessageSize] = {};

  // One command; false when a stop was requested before it.
  bool Send(const char* command) {
    if (stop.stop_requested()) return false;
    std::memset(reply, 0, sizeof reply);
    result = SensorSendToCmd(command, reply, kReplySize);
    return true;
  }

  // The reply's status; a reply that is neither "OK", "ER" nor empty keeps the last one. A
  // command the library failed (-2 and below) fails whatever its reply says.
  bool Succeeded() {
    const std::string_view text(reply);
    if (text.empty() || text.starts_with("OK") || text.starts_with("ER"))
      status = DecodeInstrumentReply(kCm3600dModel, text, message, sizeof message);
    return status != kReplyError && (result == 0 || result == -1);
  }
};

void Show(const char* text, unsigned icon) {
  if (core::CurrentEdition().silent_instrument_errors) return;
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | icon);
}

int FailMeasurement(const char* text) {
  Show(text, platform::prompt::MB_ICONEXCLAMATION);
  core::MeasureRequest.store(0, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return -1;
}

// The bands 400..700 nm (values 4..34) of one MDR reply, in fractions.
bool ReadDataSet(Job& job, const char* command, double (&bands)[31]) {
  if (!job.Send(command)) return false;
  if (!job.Succeeded()) return false;
  double values[300];
  // Fewer than 35 values leave bands unread: a failed reading, never zeros.
  if (ParseMdrValues(job.reply, values, 300) < 35) {
    std::strcpy(job.message, "Measurement data is incomplete.");
    return false;
  }
  for (int b = 0; b < 31; ++b) bands[b] = values[4 + b] / 100.0;
  return true;
}

int Measure(Job& job, int slot) {
  if (!job.Send("STR")) return -1;
  // Calibrated only when the library answered and reports the flag as set: an empty reply
  // after a failed exchange is not a calibration.
  const bool calibrated = (job.result == 0 || job.result == -1) && std::strlen(job.reply) > 7 && job.reply[7] == '1';
  if (!calibrated) return job.stop.stop_requested() ? -1 : FailMeasurement("No Cariblation");
  if (!job.Send("MES")) return -1;
  if (!job.Succeeded()) return FailMeasurement(job.message);
  double sci[31], sce[31];
  if (!ReadDataSet(job, "MDR,00", sci)) return job.stop.stop_requested() ? -1 : FailMeasurement(job.message);
  if (!ReadDataSet(job, "MDR,10", sce)) return job.stop.stop_requested() ? -1 : FailMeasurement(job.message);
  core::AngleSpectra curves{};
  for (int b = 0; b < 31; ++b) {
    curves[0][b] = sci[b];
    for (int g = 1; g <= 4; ++g) curves[g][b] = sce[b];
  }
  if (!CompleteMeasurement(curves, 5, 31, true)) return FailMeasurement("No measurement slot");
  // The named slot is marked only once the reading is stored: a refused reading marks none.
  if (slot != kNoSlot && slot >= 0 && slot < core::kMeasurementSlots)
    core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  return 0;
}

void Calibrate(Job& job) {
  if (!job.Send("STR")) return;
  const int step = core::CurrentSlot.load(std::memory_order_acquire);
  if (step != 0 && step != 1) return;
  if (!job.Send(step == 0 ? "UZC" : "CAL")) return;
  const bool ok = job.Succeeded();
  if (ok)
    Show(step == 0 ? "Zero Calibration Complete" : "White Calibration Complete\r\nPush Calibration button",
         platform::prompt::MB_ICONINFORMATION);
  else
    Show(job.message, platform::prompt::MB_ICONERROR);
  core::MeasureRequest.store(0, std::memory_order_release);
  core::CalibrationDone[step].store(ok ? 1 : 0, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
}

}  // namespace

int ParseMdrValues(std::string_view reply, double* values, int capacity) {
  int count = 0;
  if (reply.size() <= 6) return 0;
  double x = reply[6] >= '0' && reply[6] <= '9' ? reply[6] - '0' : 0;
  int decimals = 0;
  const std::size_t end = reply.size() < 300 ? reply.size() : 300;
  for (std::size_t i = 7; i < end && count < capacity; ++i) {
    const char c = reply[i];
    if (c == ',' || c == ' ') continue;
    if (c == '.') {
      decimals = 1;
      continue;
    }
    if (c < '0' || c > '9') return count;  // not a number of the library's layout
    const int d = c - '0';
    if (decimals == 0) {
      x = x * 10 + d;
    } else if (decimals == 1) {
      x += d * 0.1;
      decimals = 2;
    } else {
      x += d * 0.01;
      values[count++] = x;
      x = 0;
      decimals = 0;
    }
  }
  return count;
}

int Cm3600dMeasureOrCalibrate(int slot, std::stop_token stop) {
  auto job = std::make_unique<Job>();
  job->stop = stop;
  if (core::DeviceOperationCode.load(std::memory_order_acquire) == 0) return Measure(*job, slot);
  Calibrate(*job);
  return 0;
}

// The window measures and calibrates this instrument itself, on its own thread, and the library
// takes one caller at a time: the reader only keeps running for the model, so a request left
// over from another instrument never starts a job here.
PassResult Cm3600dReaderPass(ReaderContext&, int) { return PassResult::kIdle; }

void InstallCm3600dDriver() { SetReaderHandler(kCm3600dModel, &Cm3600dReaderPass); }

}  // namespace instruments
