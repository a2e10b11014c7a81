#pragma once
// The library's process-wide state, its error store and its error report. One instrument
// per process; calls never overlap, so nothing here takes a lock.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial/serial.h"
#include "sensorlib/dravik.h"
#include "sensorlib/library/conditions.h"

namespace sensorlib {

inline constexpr int kWorkReplySize = 500;
inline constexpr int kBands = 39;
inline constexpr int kChannels = 40;

// Result codes of the commands.
inline constexpr int kOk = 0;
inline constexpr int kWarning = -1;
inline constexpr int kRefused = -2;
inline constexpr int kCommFailure = -3;
inline constexpr int kFileFailure = -4;
inline constexpr int kLineDown = -25;

// Error numbers of the string table.
inline constexpr int kErrNoDll = 31100;
inline constexpr int kErrFileOpen = 32000;
inline constexpr int kErrFileSeek = 32001;
inline constexpr int kErrFileRead = 32002;
inline constexpr int kErrFileWrite = 32003;
inline constexpr int kErrFileNotFound = 32004;
inline constexpr int kErrDllData = 32006;
inline constexpr int kErrSioReset = 33001;
inline constexpr int kErrSioBaud = 33002;
inline constexpr int kErrSioParms = 33003;
inline constexpr int kErrSioDone = 33004;
inline constexpr int kErrSioRxClean = 33006;
inline constexpr int kErrSioPuts = 33007;
inline constexpr int kErrSioGetc = 33008;
inline constexpr int kErrTimeout = 33009;
inline constexpr int kErrSioDtr = 33011;
inline constexpr int kErrSioRts = 33012;
inline constexpr int kErrSioFlow = 33013;
inline constexpr int kErrOverflow = 33014;
inline constexpr int kErrDisconnect = 33015;

// The string table entry of an error number ("" for none).
std::string_view ErrorText(int number);

struct Continuation {
  char component = 0;
  char area = 0;
  char step = 0;
  int uv_code = 0;
};

// The DSR line of an open port by index; false for a port that is not open.
bool PortDsrUp(int port_index);

struct LibraryState {
  int first_command = 1;
  int instrument_code = 0;
  int port_index = 0;
  std::string data_folder;  // ends with '/'
  std::string last_file_name;
  int error_number = 0;
  int ukr_continuation = 0;
  int uks_continuation = 0;
  Continuation ukr_params;
  Continuation uks_params;
  SensorConditions mirror;
  DravikReporter reporter = nullptr;
  // The instrument's line status by port index (true while it holds its line up): the
  // port's DSR line, which a port without modem lines reports as up.
  bool (*line_up)(int port_index) = &PortDsrUp;
  // Open ports by index (0..98); SendToCmd talks to port_index.
  std::array<std::unique_ptr<platform::serial::Port>, 99> ports;

  // Measurement: accumulators of up to three answer lines, set results and components (%).
  double acc_sample[3][kChannels] = {};
  double acc_reference[3][kChannels] = {};
  float set_result[3][kBands] = {};
  float white_ratio[kBands] = {};
  float sci[kBands] = {};
  float sce[kBands] = {};
  float sci_cut[kBands] = {};
  float sce_cut[kBands] = {};
  float sci_adjusted[kBands] = {};
  float sce_adjusted[kBands] = {};
  double zero_levels[4][kChannels] = {};
};

LibraryState& State();
// Back to the state of a freshly loaded library (data folder from the environment or
// `library_folder` + "cm3600/").
void InitLibraryInstance(const std::string& library_folder);

// File result -> error number (see the string table).
void SetFileErrorNumber(int file_result);
// Composes the text of a -4, -3 or -25 result and shows it (reporter) or logs it.
void ReportLibraryError(int result);
// The composed text ReportLibraryError would show for `result` now.
std::string ComposeErrorText(int result);

// The bound of one answer line and of the not-ready retries, in milliseconds.
std::uint32_t LineTimeoutMs();

}  // namespace sensorlib
