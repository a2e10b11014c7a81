// Identification and the condition commands IDR, CPR, CPS, CIS, CIR, USR, USS and EMS.

#include <cctype>
#include <cstring>
#include <string>

#include "sensorlib/library/files.h"
#include "sensorlib/library/handlers.h"
#include "sensorlib/library/link.h"
#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

constexpr std::size_t kIdrAnswer = 34;

int Refused(char* reply, const char* answer) {
  char code[5] = {};
  std::memcpy(code, answer, 4);
  PutReply(reply, code);
  return kRefused;
}

int FileFailure(int file_result) {
  SetFileErrorNumber(file_result);
  return kFileFailure;
}

// The unit id names every coefficient file: only letters and digits are taken, so an
// identification can never name a file outside the data folder.
bool UnitIdUsable(const char* answer) {
  for (int i = 12; i < 20; ++i)
    if (!std::isalnum(static_cast<unsigned char>(answer[i]))) return false;
  return true;
}

// The IDR exchange into `answer` (34 bytes): 0 with the answer kept, -2 with its code,
// or an exchange or identification failure.
int ExchangeIdr(std::string_view command, char* answer) {
  const std::string text = std::string(command.substr(0, 3)) + "\r";
  std::memset(answer, 0, kIdrAnswer);
  const int r = SerialExchange(text, answer, kIdrAnswer);
  if (r == kRefused) {
    answer[4] = '\0';
    return kRefused;
  }
  if (r != 0) return r;
  if (std::strlen(answer) < 20) {
    // A short answer carries no code and no unit id: a failed exchange, never a reading.
    State().error_number = kErrSioGetc;
    return kCommFailure;
  }
  const int code = ParseIntegerField(answer + 5, 2);
  if (code != 2 && code != 12 && code != 22) {
    std::memset(answer, 0, kIdrAnswer);
    std::memcpy(answer, "ER32", 4);
    return kRefused;
  }
  if (code == 2) answer[5] = ' ';
  answer[33] = '\0';
  if (!UnitIdUsable(answer)) {
    State().error_number = kErrDllData;
    return kFileFailure;
  }
  return 0;
}

int StoreUnitId(const char* answer) {
  SensorConditions copy;
  GetCurrentConditions(copy);
  for (int i = 0; i < 8; ++i) copy.bytes[9 + i] = answer[12 + i];
  const int w = WriteConditionFile(copy);
  return w == 0 ? 0 : FileFailure(w);
}

}  // namespace

int IdentifyInstrument(char* reply) {
  char answer[kIdrAnswer];
  const int r = ExchangeIdr("IDR", answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  LibraryState& s = State();
  s.instrument_code = ParseIntegerField(answer + 5, 2);
  SensorConditions record;
  const int read = ReadConditionFile(record);
  if (read != 0) return FileFailure(read);
  return StoreUnitId(answer);
}

int HandleCommandIDR(std::string_view command, char* reply, int) {
  char answer[kIdrAnswer];
  const int r = ExchangeIdr(command, answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  PutReply(reply, answer);
  return StoreUnitId(answer);
}

int HandleCommandCPR(std::string_view command, char* reply, int) {
  char answer[9] = {};
  const int r = SerialExchange(std::string(command.substr(0, 3)) + "\r", answer, sizeof answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  // Without positions 5 and 7 there is no mode and no area to report or store: a failed
  // exchange, never a setting.
  if (std::strlen(answer) < 8) {
    State().error_number = kErrSioGetc;
    return kCommFailure;
  }
  SensorConditions copy;
  GetCurrentConditions(copy);
  const char mode = answer[5] == '0' ? (copy.MeasureType() == '1' ? '3' : '0') : '4';
  const char area = answer[7];
  std::string text(answer, 5);
  text += copy.Field(0, 2) + "," + mode + "," + area + "," + copy.Field(5, 3) + "," + copy.MeasureType();
  // The caller gets the instrument's conditions even when they cannot be stored.
  PutReply(reply, text);
  copy.SetMode(mode);
  copy.SetArea(area);
  const int w = WriteConditionFile(copy);
  if (w != 0) return FileFailure(w);
  return 0;
}

int HandleCommandCPS(std::string_view c, char* reply, int) {
  SensorConditions copy;
  GetCurrentConditions(copy);
  copy.bytes[0] = At(c, 4);
  copy.bytes[1] = At(c, 5);
  const char m = At(c, 7);
  char field = '0';
  if (m == '0')
    copy.SetMode('0');
  else if (m == '3')
    copy.SetMode('3');
  else {
    copy.SetMode('4');
    field = '1';
  }
  const char l = At(c, 9);
  copy.SetArea(l);
  copy.bytes[5] = At(c, 11);
  copy.bytes[6] = At(c, 12);
  copy.bytes[7] = At(c, 13);
  copy.bytes[8] = At(c, 15);
  if (At(c, 15) == '1' && (copy.Mode() != '3' || l != '0')) {
    PutReply(reply, "ER00");
    return kRefused;
  }
  const int w = WriteConditionFile(copy);
  if (w == kFileBadArgs) {
    PutReply(reply, "ER00");
    return kRefused;
  }
  if (w != 0) return FileFailure(w);
  const std::string text = std::string("CPS,") + field + "," + l + "\r";
  char answer[5] = {};
  const int r = SerialExchange(text, answer, sizeof answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  PutReply(reply, "OK00");
  return 0;
}

int HandleCommandCIS(std::string_view c, char* reply, int) {
  for (std::size_t i = 4; i < 12; ++i)
    if (!std::isdigit(static_cast<unsigned char>(At(c, i)))) {
      PutReply(reply, "ER00");
      return kRefused;
    }
  SensorConditions copy;
  GetCurrentConditions(copy);
  for (int i = 0; i < 8; ++i) copy.bytes[17 + i] = c[4 + i];
  const int w = WriteConditionFile(copy);
  if (w != 0) return FileFailure(w);
  PutReply(reply, "OK00");
  return 0;
}

int HandleCommandCIR(std::string_view, char* reply, int) {
  PutReply(reply, "OK00," + State().mirror.WhiteTileId());
  return 0;
}

int HandleCommandUSR(std::string_view, char* reply, int) {
  PutReply(reply, std::string("OK00,") + State().mirror.UserCalibration());
  return 0;
}

int HandleCommandUSS(std::string_view c, char* reply, int) {
  SensorConditions copy;
  GetCurrentConditions(copy);
  copy.bytes[25] = At(c, 4);
  const int w = WriteConditionFile(copy);
  if (w == kFileBadArgs) {
    State().error_number = kErrDllData;
    PutReply(reply, "ER00");
    return kRefused;
  }
  if (w != 0) return FileFailure(w);
  PutReply(reply, "OK00");
  return 0;
}

int HandleCommandEMS(std::string_view c, char* reply, int) {
  const char mode = At(c, 4);
  if (mode != '1' && mode != '2') {
    PutReply(reply, "ER00");
    return kRefused;
  }
  const int w = WriteErrorOutputMode(mode);
  if (w != 0) return FileFailure(w);
  PutReply(reply, "OK00");
  return 0;
}

}  // namespace sensorlib
