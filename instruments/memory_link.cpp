#include "instruments/memory_link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "instruments/byk_mac.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/device_ports.h"
#include "instruments/ma68_protocol.h"
#include "instruments/model_traits.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"
#include "platform/thread/thread.h"

namespace instruments {

namespace {

using Clock = std::chrono::steady_clock;
using platform::serial::kMaxTimeout;
using platform::serial::Timeouts;

constexpr int kStoredReadings = 4;
constexpr std::size_t kBlockLength = 2079;
constexpr std::size_t kAcknowledgementLength = 13;
constexpr int kReadingBands = 31;
// The instrument's memory banks, one per work: "00" .. "14".
constexpr int kMemoryBanks = 21;

bool SerialMemoryModel(int model) { return model == 1 || model == 10 || model == 32; }
bool BykMacModel(int model) { return TraitsOf(model).family == ModelFamily::kBykThreeAngle; }
bool BykXmlModel(int model) { return TraitsOf(model).family == ModelFamily::kBykXml; }

// Reads until `count` bytes arrived or the body limit passed since the first byte.
std::string ReadCount(platform::serial::Port& port, std::size_t count) {
  std::string got;
  char buffer[512];
  const auto deadline = Clock::now() + std::chrono::milliseconds(MemoryAnswerBodyLimitMs.load());
  while (got.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !port.WaitForByte(static_cast<std::uint32_t>(left))) break;
    const long n = port.Read(buffer, std::min(sizeof buffer, count - got.size()));
    if (n < 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A block into geometries 0..4 (the weighing edition 1..5, with geometry 0 copied from 1).
bool StoreBlock(const std::string& block, int slot, MemoryFamily family) {
  core::AngleSpectra curves{};
  if (!ParseMa68Block(block, kReadingBands, curves)) return false;
  auto& target = core::MeasurementBuffer.Slots[slot];
  if (family == MemoryFamily::kWpx) ApplyByk6Layout(curves, kReadingBands);
  target = curves;
  return true;
}

// The weighing edition says a library read's failure in Japanese too; the others in English.
constexpr core::LocalText kPortFailure{"Open Port Failer!!", "ポート異常です。"};
constexpr core::LocalText kReadingFailure{"Reading Failer!!", "読み込みに失敗しました。"};

// The failure of a library read as the editions other than the five-language one report it.
void ReportLibraryFailure(MemoryFamily family, int result) {
  if (family == MemoryFamily::kQt) return;
  auto show = [&](const core::LocalText& text) {
    ShowDeviceMessage(family == MemoryFamily::kWpx ? text.Current() : text.english, platform::prompt::MB_OK, true);
  };
  if (result == -1) show(kPortFailure);
  if (result == -2) show(kReadingFailure);
}

// Which slots a successful library read marks.
void MarkLibraryRead(MemoryFamily family, std::int32_t* slot_flags) {
  if (family == MemoryFamily::kQt) {
    for (int s = 0; s < 5; ++s) slot_flags[s] = 1;
    return;
  }
  if (family != MemoryFamily::kWpx)
    for (int s = 0; s < core::kMeasurementSlots; ++s) slot_flags[s] = 0;
  slot_flags[0] = 1;
}

// The BYK mac i positions of the eight-language and tablet editions: three readings, one
// per position, through the instrument's measurement window.
int MeasureThreePositions(MemoryFamily family, std::int32_t* slot_flags) {
  for (int p = 1; p <= 3; ++p) {
    char text[32];
    std::snprintf(text, sizeof text, "SET POSITION :%d/3", p);
    ShowDeviceMessage(text, family == MemoryFamily::kByk3 ? platform::prompt::MB_ICONINFORMATION : 0u, true);
    if (MeasureWithBykMacDialog(p - 1) != 0) {
      ShowDeviceMessage("Open Port Failer!!", platform::prompt::MB_OK, true);
      return 0;
    }
  }
  for (int s = 0; s < 5; ++s) slot_flags[s] = 1;
  return 1;
}

}  // namespace

MemoryLink& MemoryLinkOf(MemoryFamily family) {
  static MemoryLink qt, wpx, rd;
  static MemoryLink touch = [] {
    MemoryLink link;
    link.named_by_setting = true;
    return link;
  }();
  switch (family) {
    case MemoryFamily::kTouch:
      return touch;
    case MemoryFamily::kQt:
      return qt;
    case MemoryFamily::kWpx:
      return wpx;
    default:
      return rd;  // the eight-language and tablet editions share one
  }
}

int OpenMeasurePort(MemoryLink& link) {
  if (!link.named_by_setting) {
    link.port_name = "COM1";
  } else if (const int setting = core::SettingsBlock.InstrumentPortSetting; setting >= 0 && setting <= 19) {
    link.port_name = "COM" + std::to_string(setting + 1);
  }
  link.port.Close();
  if (!link.port.Open(link.port_name)) return -1;
  const int model = core::CurrentInstrumentModel;
  platform::serial::LineSettings settings;
  Timeouts unused;
  switch (model) {
    case 0:
    case 1:
    case 4:
    case 8:
    case 9:
    case 10:
    case 31:
    case 32:
      if (InstrumentLineSettings(model, settings, unused)) link.line = settings, link.line_set = true;
      break;
    default:
      // The settings of the model opened before stand; before any, the serial defaults
      // (9600 8N1) rather than all-zero ones: baud 0 hangs the line up, and nothing relies on
      // the refusal zeros would give, since these models transfer nothing over the link.
      break;
  }
  if (!link.port.Configure(link.line)) return -1;
  // Reads return with what has arrived; the exchanges bound their own waits.
  if (!link.port.SetTimeouts(
          {.read_interval = kMaxTimeout, .write_total_multiplier = 10, .write_total_constant = 1000}))
    return -1;
  link.port.SetDtr(true);
  return 1;
}

int CloseMeasurePort(MemoryLink& link) {
  link.port.SetDtr(false);
  link.port.Close();
  return 1;
}

void ReservedLinkOperation() {}
void ReservedLinkOperation(int /*value*/) {}
void SecondReservedLinkOperation(int /*value*/) {}

void PauseMilliseconds(std::uint32_t ms) {
  ms = std::min(ms, MemoryPauseLimitMs.load());
  // On the millisecond counter, so that even 0 lasts until the counter has moved on.
  const std::uint32_t start = platform::thread::TickCount();
  while (static_cast<std::int32_t>(platform::thread::TickCount() - start) <= static_cast<std::int64_t>(ms))
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

std::string StoredReadingRequest(int number, int work) {
  static constexpr const char* kBanks[kMemoryBanks] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0A",
                                                       "0B", "0C", "0D", "0E", "0F", "10", "11", "12", "13", "14"};
  if (number < 1 || number > 999 || work < 0 || work + 1 >= kMemoryBanks) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%03d%2sot\r\n", number, kBanks[work + 1]);
  return text;
}

bool ExchangeFixed(MemoryLink& link, std::string_view command, std::size_t count, std::string& answer) {
  answer.clear();
  if (!link.port.IsOpen()) return false;
  link.port.Purge(true, false);
  if (link.port.Write(command.data(), command.size()) != static_cast<long>(command.size())) return false;
  if (!link.port.WaitForByte(MemoryAnswerLimitMs.load())) return false;
  answer = ReadCount(link.port, count);
  return !answer.empty();
}

std::string SensorRecordQuery(int record) {
  if (record < 1 || record > 20) return {};
  return StoredReadingRequest(1, record - 1);
}

double SensorFieldValue(std::string_view field) {
  const std::string text(field.substr(0, field.find('\0')));
  return std::strtod(text.c_str(), nullptr);  // no number at all gives 0
}

bool ParseSensorBlock(std::string_view block, bool shifted, int bands, core::AngleSpectra& curves) {
  if (block.size() < kBlockLength) return false;
  bands = std::clamp(bands, 0, kReadingBands);
  for (int q = 0; q < kReadingBands; ++q)
    for (int s = 0; s < 5; ++s)
      curves[s][q] = SensorFieldValue(block.substr(8 + kMa68LineLength * q + 13 * s, 7)) / 100.0;
  if (shifted) ApplyByk6Layout(curves, bands);
  return true;
}

namespace {

// The touch edition's read: one reading into slot 0. A short block or a silent sensor
// stores nothing; models 1, 10 and 32 start from empty slots.
int ReadTouchSensor(std::int32_t* slot_flags, int selected) {
  const int model = core::CurrentInstrumentModel;
  MemoryLink& link = MemoryLinkOf(MemoryFamily::kTouch);
  std::string answer;
  auto store = [&](bool shifted, int bands) {
    core::AngleSpectra curves{};
    if (!ParseSensorBlock(answer, shifted, bands, curves)) return;
    core::MeasurementBuffer.Slots[0] = curves;
    core::MeasurementBuffer.SlotFilled[0].store(1);
    slot_flags[0] = 1;
  };
  const int range_bands = std::clamp(MeasuredBandCount(), 0, kReadingBands);
  if (model == 0 || model == 31) {
    if (ExchangeFixed(link, "ms\r\n", kBlockLength, answer)) store(model == 31, range_bands);
    return 1;
  }
  if (SerialMemoryModel(model)) {
    core::ClearMeasurementBuffer();
    const int n = selected < 0 ? -selected : selected;
    if (n == 0) {
      if (ExchangeFixed(link, "ms\r\n", kBlockLength, answer)) store(model == 32, range_bands);
      return 1;
    }
    const std::string query = SensorRecordQuery(n);
    if (query.empty() || !ExchangeFixed(link, query, kAcknowledgementLength, answer)) return 1;
    // Byte 10 of the acknowledgement says whether the record exists.
    if (answer.size() < 11 || answer[10] == '0') return 1;
    PauseMilliseconds(200);
    if (ExchangeFixed(link, "ms\r\n", kBlockLength, answer)) store(model == 32, kReadingBands);
    return 1;
  }
  const bool mac = BykMacModel(model);
  if (!mac && !BykXmlModel(model)) return 1;
  const int r = mac ? BykMacMeasure(0, selected) : MeasureBykXml(0, selected);
  if (r == 0) {
    slot_flags[0] = 1;
    return 1;
  }
  if (mac && (r == -1 || r == -2)) {
    static constexpr core::LocalText kTouchPortFailure{"Open Port Failer!!", "ポート異常です。",
                                                       "Khong mo duoc cong!!"};
    static constexpr core::LocalText kTouchReadingFailure{"Reading Failer!!", "読み込みに失敗しました。",
                                                          "Doc khong thanh cong!!"};
    // The touch screens' boxes carry the edition's title.
    platform::prompt::MessageBox((r == -1 ? kTouchPortFailure : kTouchReadingFailure).Current(), "Tavrin",
                                 platform::prompt::MB_OK);
  }
  return 0;
}

}  // namespace

int ReadStoredReadings(MemoryFamily family, std::int32_t* slot_flags, int reading_number) {
  if (family == MemoryFamily::kTouch) return ReadTouchSensor(slot_flags, reading_number);
  const int model = core::CurrentInstrumentModel;
  MemoryLink& link = MemoryLinkOf(family);
  std::string answer;
  if (model == 0) {
    if (ExchangeFixed(link, "ms\r\n", kBlockLength, answer) && StoreBlock(answer, 0, family)) {
      core::MeasurementBuffer.SlotFilled[0].store(1);
      // Without its flag the averaging would leave the one reading out and return zeros.
      slot_flags[0] = 1;
    }
    return 1;
  }
  if (SerialMemoryModel(model)) {
    core::ClearMeasurementBuffer();
    for (int n = 1; n <= kStoredReadings; ++n) {
      const std::string request = StoredReadingRequest(n, core::CurrentWork);
      if (request.empty()) break;
      if (!ExchangeFixed(link, request, kAcknowledgementLength, answer)) break;
      PauseMilliseconds(1000);
      if (!ExchangeFixed(link, "ms\r\n", kBlockLength, answer) || !StoreBlock(answer, n - 1, family)) break;
      core::MeasurementBuffer.SlotFilled[n - 1].store(1);
      slot_flags[n - 1] = 1;
    }
    return 1;
  }
  const bool positions = family == MemoryFamily::kRd || family == MemoryFamily::kByk3;
  if (positions && (model == 12 || model == 13)) return MeasureThreePositions(family, slot_flags);
  if (BykMacModel(model) || BykXmlModel(model)) {
    int result = 0;
    if (BykMacModel(model))
      result = BykMacMeasure(0, reading_number);
    else if (family == MemoryFamily::kQt)
      result = BykXmlMeasure(0, reading_number, 0);  // the effect pictures are not fetched here
    else
      result = MeasureBykXml(0, reading_number);
    if (result != 0) {
      ReportLibraryFailure(family, result);
      return 0;
    }
    MarkLibraryRead(family, slot_flags);
    return 1;
  }
  return 1;
}

}  // namespace instruments
