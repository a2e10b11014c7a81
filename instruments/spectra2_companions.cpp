/*
 * Takes a reading by running an outside program and collecting the files it leaves. Both measuring
 * functions check the current slot, start their program through RunCompanion, then poll for the
 * data, because the files may become readable only after the program has ended. Percent values
 * become fractions in the measurement buffer, and the slot's filled flag is set last. Any failure
 * returns a negative code before the slot is written.
 */
#include "instruments/spectra2_companions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/instrument_reply.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

// Copying the bytes avoids reading a float through a byte pointer, which need not be aligned for
// it.
float FloatAt(const std::uint8_t* bytes, std::size_t offset) {
  float f = 0;
  std::memcpy(&f, bytes + offset, sizeof f);
  return f;
}

// Starts the program and waits: its result (0 success), or the failure code.
int RunCompanion(const char* program, const std::vector<std::string>& args) {
  std::optional<platform::process::Process> process =
      platform::process::Process::Start(platform::fs::HostPath(program), args);
  if (!process) {
    // Without this the reading would just not arrive, and the user would not know why.
    const std::string_view path(program);
    // Keeps what follows the last slash of either kind, so a path ending in \Brisko gives
    // "Brisko"; without a slash, npos + 1 wraps to 0 and the whole path stays.
    const std::string name(path.substr(path.find_last_of("\\/") + 1));
    platform::prompt::MessageBox(name + " could not be started.", "",
                                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    return -2;
  }
  const std::optional<int> status = process->Wait(Spectra2ProgramLimitMs.load());
  // A program still running is left to run.
  if (!status) return -2;
  if (*status < 0) return -3;
  return Spectra2ExitResult(*status);
}

int CurrentSlotIndex() { return core::CurrentSlot.load(); }

}  // namespace

int Spectra2ExitResult(int exit_code) {
  const char* text = nullptr;
  int result = 0;
  switch (exit_code) {
    case 0:
      // Success returns before the message box; every other code shows one and blocks on the
      // user's answer.
      return 0;
    case 1:
      text = "NG. No instrument found", result = -11;
      break;
    case 2:
      text = "NG. arguments for tandor invalid", result = -12;
      break;
    case 3:
      text = "NG. error on measuring", result = -13;
      break;
    default:
      text = "NG. unknown error", result = -14;
      break;
  }
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
  return result;
}

int MeasureWithSpectra2Guide(const std::string& mode) {
  // Read once, so the data goes to the slot that was current at the start even if the selection
  // changes while the program runs.
  const int slot = CurrentSlotIndex();
  // The slot the data goes to must be one of the buffer's.
  if (slot < 0 || slot >= core::kMeasurementSlots || mode.size() < 3) return -1;
  const std::string base = core::DataPathTable.ImageDataPrefix + "S2G_Data";
  const int started = RunCompanion(kSpectra2GuideProgram,
                                   {std::string(1, mode[0]), std::string(1, mode[1]), std::string(1, mode[2]), base});
  if (started != 0) return started;
  WaitMilliseconds(500);
  bool read = false;
  // Up to 1000 tries 100 ms apart give the file about 100 seconds to become readable.
  for (int attempt = 0; attempt < 1000 && !read; ++attempt) {
    WaitMilliseconds(100);
    read = core::AccessDatSideFile(core::kSideFileRead, 1, base) == 0;
  }
  if (!read) return -1;
  // The rows start at byte 80 and hold 31 floats, 124 bytes each: row 2, band 3 is at 80 + 248 +
  // 12 = 340.
  auto row = [](int r, int band) { return FloatAt(core::DatSideBuffer, 80 + 124 * r + 4 * band); };
  core::AngleSpectra& out = core::MeasurementBuffer.Slots[slot];
  bool missing = false;
  for (int i = 0; i < 31; ++i) {
    out[0][i] = row(0, i) / 100.0;
    out[1][i] = out[2][i] = row(1, i) / 100.0;
    // Four rows fill six geometries, rows 1 and 3 serving two each. Where row 2 has no number,
    // geometries 3 to 5 repeat geometries 0 to 2 for that band, so no NaN from row 2 reaches the
    // buffer.
    if (std::isnan(row(2, i))) {
      missing = true;
      out[3][i] = row(0, i) / 100.0;
      out[4][i] = out[5][i] = row(1, i) / 100.0;
    } else {
      out[3][i] = row(2, i) / 100.0;
      out[4][i] = out[5][i] = row(3, i) / 100.0;
    }
  }
  if (missing) {
    // Rows 2 and 3 and everything after them, in memory only.
    std::memset(core::DatSideBuffer + 80 + 2 * 124, 0, core::kDatSideSize - (80 + 2 * 124));
  }
  // The release store comes after the spectra, so a thread that sees the flag with an acquire load
  // also sees the values.
  core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  return 0;
}

int MeasureWithSpectra2Profiler(const std::string& mode) {
  const int slot = CurrentSlotIndex();
  if (slot < 0 || slot >= core::kMeasurementSlots) return -1;
  const std::string base = core::DataPathTable.ImageDataPrefix + "S2P_Data";
  // Old files are never read as this reading's, whatever the mode.
  for (const char* extension : {".daA", ".daB", ".daC"}) {
    std::error_code ignored;
    std::filesystem::remove(platform::fs::HostPath(base + extension), ignored);
  }
  std::string argument;
  if (!mode.empty() && (mode[0] == 'A' || mode[0] == 'C' || mode[0] == 'F' || mode[0] == 'L')) {
    argument = std::string(1, mode[0]);
  } else {
    char* end = nullptr;
    const long n = std::strtol(mode.c_str(), &end, 10);
    // The whole text must be a number: "12" passes, "12x" stops at the x and is refused. Rewriting
    // it with to_string turns "007" into "7".
    if (mode.empty() || *end != '\0' || n < 0) return -1;
    argument = std::to_string(n);
  }
  const int started = RunCompanion(kSpectra2ProfilerProgram, {"7", argument, base});
  if (started != 0) return started;
  WaitMilliseconds(500);
  bool read = false;
  for (int attempt = 0; attempt < 100 && !read; ++attempt) {
    WaitMilliseconds(100);
    read = core::AccessDaFiles(core::kSideFileRead, core::kDaAFile | core::kDaBFile | core::kDaCFile, base) == 0;
  }
  if (!read) return -1;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int i = 0; i < 31; ++i) {
    const double v = FloatAt(core::DaABuffer, 4 * i) / 100.0;
    // The file holds one spectrum, so every geometry in use gets the same values.
    for (int g = 0; g < geometries; ++g) core::MeasurementBuffer.Slots[slot][g][i] = v;
    core::MeasurementResult.Spectra[slot][i] = v;
  }
  core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  // Cleared first so the counts belong to this reading alone: one per pixel, 262,144 in total,
  // which a float still counts exactly.
  std::fill(std::begin(core::ImageLevelHistogram), std::end(core::ImageLevelHistogram), 0.0f);
  for (std::size_t p = 0; p < 512 * 512; ++p)
    core::ImageLevelHistogram[core::ProfilerLevelOf(FloatAt(core::DaBBuffer, 4 * p))] += 1;
  return 0;
}

}  // namespace instruments
