#include "core/data/records/trace_log.h"

#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::size_t kRecordLimit = 127;
constexpr std::size_t kPathLimit = 127;

struct TraceLogState {
  platform::fs::RecordFile file;
};

TraceLogState& TraceLog() {
  static TraceLogState state;
  return state;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string CTimeText(const std::tm& time) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int day = time.tm_wday >= 0 && time.tm_wday < 7 ? time.tm_wday : 0;
  const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
  return platform::text::Format("%s %s %2d %02d:%02d:%02d %d\n", kDays[day], kMonths[month], time.tm_mday, time.tm_hour,
                                time.tm_min, time.tm_sec, time.tm_year + 1900);
}

std::string FormatTraceRecord(const std::tm& time, int type, int first, int second, const char* text) {
  std::string record = platform::text::Format("%s type:%d N1:%d N2:%d COM:%s\r\n", CTimeText(time).c_str(), type, first,
                                              second, text != nullptr ? text : "");
  if (record.size() > kRecordLimit) record.resize(kRecordLimit);
  return record;
}

void WriteTraceLog(int op, int type, int first, int second, const char* text) {
  TraceLogState& log = TraceLog();
  switch (op) {
    case kTraceOpen: {
      std::string folder = text != nullptr ? text : "";
      if (folder.size() > kPathLimit) folder.resize(kPathLimit);
      log.file.Close();
      log.file.Open(folder + "\\Log.txt", 1, platform::fs::RecordFile::Access::ReadWriteCreate);
      return;
    }
    case kTraceAppend: {
      if (!log.file.IsOpen()) return;
      const std::optional<std::uint64_t> end = log.file.SizeInBytes();
      if (!end) return;
      log.file.WriteAt(*end, Bytes(FormatTraceRecord(LogClockNow(), type, first, second, text)));
      return;
    }
    case kTraceClose:
      log.file.Close();
      return;
    default:
      return;
  }
}

std::string DbUpdateTimePath() { return DataFolder + "\\DataBase\\DataBaseInfo.txt"; }

void AccessDbUpdateTime(int op, char* buffer) {
  if (op == kDbTimeRead) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::fs::ReadWholeFile(DbUpdateTimePath());
    if (!bytes) {
      platform::prompt::MessageBox("Can't Open Time File!!");
      return;
    }
    const std::string_view all(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Each line as a 255-character line read takes it: up to and with its line feed.
    const auto line_end = [&](std::size_t from) {
      const std::size_t lf = all.find('\n', from);
      const std::size_t end = lf == std::string_view::npos ? all.size() : lf + 1;
      return std::min(end, from + (kDbTimeBufferSize - 1));
    };
    const std::size_t second = std::min(line_end(0), all.size());
    const std::string_view line = all.substr(second, line_end(second) - second);
    std::memset(buffer, 0, kDbTimeBufferSize);
    std::memcpy(buffer, line.data(), line.size());
    return;
  }
  if (op == kDbTimeWrite) WriteDbUpdateTime(LogClockNow());
}

bool WriteDbUpdateTime(const std::tm& time) {
  const std::string text = "DB Final Update Time:\r\n" + CTimeText(time) + "\r\n";
  platform::fs::RecordFile file;
  // Created or truncated, as a plain write-mode open does.
  if (!file.Open(DbUpdateTimePath(), 1, platform::fs::RecordFile::Access::ReadWriteCreate) || !file.SetLength(0) ||
      !file.WriteAt(0, Bytes(text))) {
    platform::prompt::MessageBox("Can't Open Time File!!");
    return false;
  }
  return true;
}

}  // namespace core
