/*
 * Keeps the one LibraryState shared by the whole process and turns a failed command's result into
 * readable text. A file failure is stored as a number by SetFileErrorNumber, and ComposeErrorText
 * later joins it with last_file_name, so both must still describe that failure when the report is
 * made. The text goes to the host's reporter or, in mode '2' or without a reporter, to the log
 * file. Environment variables can override the data folder and the line timeout.
 */
#include "sensorlib/library/state.h"

#include <cstdio>
#include <cstdlib>

#include "sensorlib/library/files.h"

namespace sensorlib {

bool PortDsrUp(int port_index) {
  const LibraryState& s = State();
  if (port_index < 0 || port_index >= static_cast<int>(s.ports.size())) return false;
  const auto& port = s.ports[static_cast<std::size_t>(port_index)];
  return port && port->DsrUp();
}

LibraryState& State() {
  static LibraryState state;
  return state;
}

// Resets only the fields named here: the open ports, the reporter and the line_up hook stay as
// they are, so a host's hooks outlive a second call.
void InitLibraryInstance(const std::string& library_folder) {
  LibraryState& s = State();
  s.ukr_continuation = s.uks_continuation = 0;
  s.error_number = 0;
  s.instrument_code = 0;
  s.port_index = 0;
  s.first_command = 1;
  s.last_file_name.clear();
  s.mirror = SensorConditions{};
  const char* override_folder = std::getenv("DRAVIK_DATA_FOLDER");
  // The override is used as given, apart from the final slash, while a library folder gets its
  // subfolder: "/opt/x" becomes "/opt/x/cm3600/", and an empty folder gives the relative
  // "cm3600/".
  if (override_folder && *override_folder) {
    s.data_folder = override_folder;
    if (s.data_folder.back() != '/') s.data_folder += '/';
  } else {
    s.data_folder = library_folder;
    if (!s.data_folder.empty() && s.data_folder.back() != '/') s.data_folder += '/';
    s.data_folder += "cm3600/";
  }
}

std::string_view ErrorText(int number) {
  switch (number) {
    case kErrNoDll:
      return "NO DLL ERROR\n";
    case kErrFileOpen:
      return "File Open Error\n";
    case kErrFileSeek:
      return "File Seek Error\n";
    case kErrFileRead:
      return "File Read Error\n";
    case kErrFileWrite:
      return "File Write Error\n";
    case kErrFileNotFound:
      return "File Not Found\n";
    case 32005:
      return "Filename : ";
    case kErrDllData:
      return "DLL Data Error\n";
    case 33000:
      return "Communication Error\n";
    case kErrSioReset:
      return "SioReset";
    case kErrSioBaud:
      return "SioBaud";
    case kErrSioParms:
      return "SioParms";
    case kErrSioDone:
      return "SioDone";
    case 33005:
      return "SioRxQue";
    case kErrSioRxClean:
      return "SioRxClean";
    case kErrSioPuts:
      return "SioPuts";
    case kErrSioGetc:
      return "SioGetc";
    case kErrTimeout:
      return "Communication TimeOut";
    case 33010:
      return "Function: ";
    case kErrSioDtr:
      return "SioDTR";
    case kErrSioRts:
      return "SioRTS";
    case kErrSioFlow:
      return "SioFlow";
    case kErrOverflow:
      return "Communication Data OverFlow";
    case kErrDisconnect:
      return "Communication Disconnect\n\nThis port closed.";
    default:
      return "";
  }
}

// A result without a case stores 0, for which ErrorText gives an empty string; the previous number
// never survives the call.
void SetFileErrorNumber(int file_result) {
  int number = 0;
  switch (file_result) {
    case kFileWrite:
      number = kErrFileWrite;
      break;
    case kFileRead:
      number = kErrFileRead;
      break;
    case kFileOpen:
      number = kErrFileOpen;
      break;
    case kFileBadArgs:
      number = kErrDllData;
      break;
    case -8:
      number = kErrFileNotFound;
      break;
    case -7:
      number = kErrFileSeek;
      break;
    default:
      number = 0;
      break;
  }
  State().error_number = number;
}

std::string ComposeErrorText(int result) {
  const LibraryState& s = State();
  std::string text;
  if (result == kFileFailure) {
    text = std::string(ErrorText(s.error_number)) + std::string(ErrorText(32005)) + s.last_file_name;
  } else if (result == kCommFailure || result == kLineDown) {
    text = std::string(ErrorText(33000)) + std::string(ErrorText(33010)) + std::string(ErrorText(s.error_number));
  } else {
    text = std::string(ErrorText(kErrNoDll));
  }
  return text;
}

void ReportLibraryError(int result) {
  const std::string text = ComposeErrorText(result);
  // The mode starts as 0, which is not '2', so a registered reporter gets the text unless the read
  // sets '2'.
  char mode = 0;
  ReadErrorOutputMode(mode);
  const LibraryState& s = State();
  if (mode != '2' && s.reporter) {
    s.reporter(text.c_str());
    return;
  }
  // Log mode, or no host to show it: the log file keeps the last report.
  if (WriteErrorLog(text) != kFileOk) std::fprintf(stderr, "Dravik: %s\n", text.c_str());
}

std::uint32_t LineTimeoutMs() {
  const char* text = std::getenv("DRAVIK_LINE_TIMEOUT_MS");
  if (text && *text) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // The whole text must be a decimal number from 1 to 600000. "500" is taken, while "30s", "0"
    // and "600001" fall back to 30000.
    if (end && *end == '\0' && v > 0 && v <= 600000) return static_cast<std::uint32_t>(v);
  }
  return 30000;
}

}  // namespace sensorlib
