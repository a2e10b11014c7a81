/*
 * Turns a text command into a handler call and a reply, and opens and closes the link to the
 * instrument. DoSendToCmd identifies the instrument before the first command, then finds the
 * handler by the first three characters. Instrument code 12 takes a narrower way that refuses some
 * commands outright and checks the parameters of others. UKR and UKS leave a flag in the shared
 * library state, and the next text sent then goes to their continuation instead of the table.
 * Replies are built in one static work buffer and copied out at the end, so calls must not
 * overlap.
 */
#include "sensorlib/library/commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sensorlib/library/files.h"
#include "sensorlib/library/handlers.h"
#include "sensorlib/library/link.h"
#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

struct Entry {
  const char* name;
  Handler handler;
};

// The order matters: kIndexUKR and kIndexUKS are positions in this table counted from 0, so an
// entry inserted before them shifts both.
constexpr Entry kCommands[] = {
    {"CAL", HandleCommandCAL}, {"CPR", HandleCommandCPR}, {"CPS", HandleCommandCPS}, {"IDR", HandleCommandIDR},
    {"MES", HandleCommandMES}, {"STR", HandleCommandSTR}, {"UZC", HandleCommandUZC}, {"CDR", HandleCommandCDR},
    {"CIS", HandleCommandCIS}, {"CIR", HandleCommandCIR}, {"MDR", HandleCommandMDR}, {"UPS", HandleCommandUPS},
    {"UPR", HandleCommandUPR}, {"UVC", HandleCommandUVC}, {"PDS", HandleCommandPDS}, {"PDR", HandleCommandPDR},
    {"UCR", HandleCommandUCR}, {"UCS", HandleCommandUCS}, {"USR", HandleCommandUSR}, {"USS", HandleCommandUSS},
    {"USC", HandleCommandUSC}, {"UKR", HandleCommandUKR}, {"UKS", HandleCommandUKS}, {"EMS", HandleCommandEMS},
};
constexpr int kIndexUKR = 21;
constexpr int kIndexUKS = 22;

// Compares three characters and ignores what follows, so "CPS" and "CPS,..." find the same entry.
// Shorter text or an unknown name gives -1.
int Lookup(std::string_view command) {
  if (command.size() < 3) return -1;
  for (int i = 0; i < static_cast<int>(std::size(kCommands)); ++i)
    if (command.substr(0, 3) == kCommands[i].name) return i;
  return -1;
}

// Tests fixed character positions, the name being at 0 to 2. At gives a NUL past the end, so a
// command that is too short fails the comparisons instead of being read beyond its end.
int CheckCommandParameters(std::string_view c, int index) {
  const std::string_view name = kCommands[index].name;
  if (name == "CPS") {
    // The size test must stand before substr, which throws when its start lies past the end.
    // Because position 15 must be '0', a command that passes has at least 16 characters.
    const bool ok = (At(c, 7) == '0' || At(c, 7) == '1' || At(c, 7) == '4') && (At(c, 9) == '0' || At(c, 9) == '2') &&
                    c.size() >= 14 && c.substr(11, 3) == "999" && At(c, 15) == '0';
    return ok ? 0 : kRefused;
  }
  if (name == "CDR" || name == "UCR" || name == "UCS")
    return ((At(c, 4) == '0' || At(c, 4) == '1') && (At(c, 5) == '0' || At(c, 5) == '2')) ? 0 : kRefused;
  if (name == "MDR") return ((At(c, 4) == '0' || At(c, 4) == '1') && At(c, 5) == '0') ? 0 : kRefused;
  State().error_number = kErrDllData;
  return kFileFailure;
}

// Serves instrument code 12. The refusal happens before the handler runs, so a refused command
// changes nothing in the handler's files or state.
int DispatchCm3300dCommand(std::string_view command, char* reply, int capacity) {
  const int index = Lookup(command);
  if (index < 0) {
    PutReply(reply, "ER00");
    return kRefused;
  }
  const std::string_view name = kCommands[index].name;
  if (name == "CPS" || name == "CDR" || name == "MDR" || name == "UCR" || name == "UCS") {
    const int check = CheckCommandParameters(command, index);
    if (check != 0) {
      PutReply(reply, "ER00");
      return check;
    }
  } else if (name == "UPS" || name == "UPR" || name == "UVC" || name == "PDS" || name == "PDR" || name == "UKR" ||
             name == "UKS") {
    PutReply(reply, "ER00");
    return kRefused;
  }
  return kCommands[index].handler(command, reply, capacity);
}

}  // namespace

char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

void PutReply(char* reply, std::string_view text) {
  // Longer text is cut so that the terminating NUL still fits in a buffer of kWorkReplySize bytes.
  const std::size_t n = text.size() < kWorkReplySize - 1 ? text.size() : kWorkReplySize - 1;
  std::memcpy(reply, text.data(), n);
  reply[n] = '\0';
}

// The format must consume exactly one double. Each value is cut to 63 characters by the cell, and
// a count of 0 gives an empty string.
std::string JoinValues(const float* values, int count, const char* format) {
  std::string out;
  char cell[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, format, static_cast<double>(values[i]));
    if (i > 0) out += ',';
    out += cell;
  }
  return out;
}

bool AllFinite(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// Stops at the first field without a digit or after max values, and returns how many were stored.
// "1.5,,3" gives 1: the first field ends at position 3, the next one is empty and ends the loop
// before the 3 is seen.
int ParseValueList(std::string_view text, float* out, int max) {
  int n = 0;
  std::size_t at = 0;
  while (n < max && at < text.size()) {
    std::size_t end = text.find(',', at);
    if (end == std::string_view::npos) end = text.size();
    bool digits = false;
    for (std::size_t i = at; i < end; ++i) digits = digits || (text[i] >= '0' && text[i] <= '9');
    if (!digits) break;
    out[n++] = ParseFloatField(text.data() + at, static_cast<int>(end - at));
    at = end + 1;
  }
  return n;
}

// A port outside 1 to 99 or a baud rate missing from the switch returns kCommFailure directly;
// ReportLibraryError is reached only when opening the link itself fails.
int DoOpenToCmd(int port, int baud) {
  if (port < 1 || port > 99) return kCommFailure;
  LibraryState& s = State();
  s.port_index = port - 1;
  int rate = 0;
  switch (baud) {
    case 1200:
      rate = 2;
      break;
    case 2400:
      rate = 3;
      break;
    case 4800:
      rate = 4;
      break;
    case 9600:
      rate = 5;
      break;
    case 19200:
      rate = 6;
      break;
    default:
      return kCommFailure;
  }
  const int result = OpenInstrumentLink(s.port_index, rate);
  if (result != 0) ReportLibraryError(kCommFailure);
  return result;
}

int DoCloseToCmd(int port) {
  if (port < 1 || port > 99) return kCommFailure;
  const int result = CloseInstrumentLink(port - 1);
  if (result != 0) ReportLibraryError(kCommFailure);
  return result;
}

int DoSendToCmd(const char* command_text, char* reply, int length) {
  LibraryState& s = State();
  static char work[kWorkReplySize];
  std::memset(work, 0, sizeof work);
  const std::string_view command = command_text ? std::string_view(command_text) : std::string_view();
  int result = 0;
  bool identified = true;
  // Identification comes first because the choice of path below depends on instrument_code. If it
  // fails, first_command stays 1, the command is not run, and the next call tries the
  // identification again.
  if (s.first_command == 1) {
    result = IdentifyInstrument(work);
    if (result == 0)
      s.first_command = 0;
    else
      identified = false;
  }
  if (identified) {
    // Clears what the identification may have left in the buffer, so that it cannot be taken for
    // the command's reply.
    std::memset(work, 0, sizeof work);
    if (s.instrument_code == 12) {
      result = DispatchCm3300dCommand(command, work, kWorkReplySize);
    } else if (s.ukr_continuation == 1) {
      // Cleared before the text is looked at, so a text that does not begin with '&' also ends the
      // sequence: it is answered with ER00 instead of being looked up as a command.
      s.ukr_continuation = 0;
      if (At(command, 0) == '&') {
        result = ContinueUKR(command, work, kWorkReplySize);
      } else {
        PutReply(work, "ER00");
        result = kRefused;
      }
    } else if (s.uks_continuation == 1) {
      s.uks_continuation = 0;
      result = ContinueUKS(command, work, kWorkReplySize);
    } else {
      const int index = Lookup(command);
      if (index < 0) {
        PutReply(work, "ER00");
        result = kRefused;
      } else {
        result = kCommands[index].handler(command, work, kWorkReplySize);
        // Set only after success: a refused or failed UKR or UKS leaves the next text to be looked
        // up as an ordinary command.
        if (result == 0 && index == kIndexUKR) s.ukr_continuation = 1;
        if (result == 0 && index == kIndexUKS) s.uks_continuation = 1;
      }
    }
  }
  if (result == kFileFailure || result == kCommFailure || result == kLineDown) ReportLibraryError(result);
  if (reply && length > 0) {
    const std::size_t n = std::strlen(work);
    if (n + 1 <= static_cast<std::size_t>(length)) {
      std::memcpy(reply, work, n + 1);
    } else {
      std::memcpy(reply, work, static_cast<std::size_t>(length));
    }
  }
  return result;
}

}  // namespace sensorlib
