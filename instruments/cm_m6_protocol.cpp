/*
 * Talks to the instrument in checksummed binary packets and turns its replies into a slot's ten
 * spectra. Each request passes through Exchange, which sends what BuildCmM6Packet lays out and
 * collects bytes until the line falls silent. MeasureCmM6 drives the whole session: it switches
 * communication on, triggers a measurement or looks up a stored record, reads the curves and
 * switches communication off again. The curves gather in a local table and reach the shared
 * buffers only when every one of them was read, so a failed session leaves the slot untouched.
 */
#include "instruments/cm_m6_protocol.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/local_text.h"
#include "instruments/instrument_reply.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"

namespace instruments {

std::uint32_t CmM6AnswerLimitMs = 3000;
int CmM6StatusPolls = 100;

namespace {

constexpr int kSpectrumTries = 100;
constexpr std::uint32_t kSilenceMs = 100;

void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const std::uint8_t* at) {
  // The top byte is widened to unsigned before its shift, because shifting a promoted int by 24
  // could run into the sign bit.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void ShowPortFailure(const char* format) {
  char text[128];
  std::snprintf(text, sizeof text, format, errno);
  ShowDeviceMessage(text, platform::prompt::MB_OK);
}

// -1 the line failed (shown), 0 no answer, else the count.
long Exchange(const char* command, std::uint16_t record, std::initializer_list<std::int32_t> parameters,
              std::uint8_t (&reply)[kCmM6ReplySize]) {
  platform::serial::Port& port = core::DevicePortHandle;
  std::uint8_t packet[kCmM6PacketSize] = {};
  port.Purge(true, false);
  const std::size_t length = BuildCmM6Packet(command, record, parameters, packet);
  // A request that cannot be built looks like an unanswered one to the caller, and no message is
  // shown.
  if (length == 0) return 0;
  if (!port.IsOpen()) {
    ShowPortFailure("SetCommMask 1 failed LastError =%d");
    return -1;
  }
  if (port.Write(packet, length) != static_cast<long>(length)) {
    ShowPortFailure("WriteFile failed LastError =%d");
    return -1;
  }
  // No discard of the transmit queue here: on this side it would drop the packet just written.
  std::memset(reply, 0, sizeof reply);
  // The first byte within the bound; a switched-off instrument must not hold the window.
  if (!port.WaitForByte(CmM6AnswerLimitMs)) {
    // A failed wait has two meanings: a port that is no longer open is a lost line (-1), while an
    // open one merely got no answer in time (0).
    if (!port.IsOpen()) {
      ShowPortFailure("WaitCommEvent failed LastError =%d");
      return -1;
    }
    return 0;
  }
  std::size_t count = 0;
  // The reply ends with the instrument's silence.
  while (count < kCmM6ReplySize && port.WaitForByte(kSilenceMs)) {
    // Reading a single byte at a time puts the silence limit between neighbouring bytes, so a long
    // reply may take far longer than 100 ms in total.
    const long r = port.Read(reply + count, 1);
    if (r <= 0) break;
    ++count;
  }
  return static_cast<long>(count);
}

// Record 0 asks for the curve just measured, another number for a stored one. Only a reply of the
// wrong length, or none, is asked for again; one of the right length settles the result, even when
// decoding rejects it.
bool Spectrum(std::uint16_t record, std::initializer_list<std::int32_t> parameters, double (&values)[31]) {
  std::uint8_t reply[kCmM6ReplySize];
  for (int attempt = 0; attempt < kSpectrumTries; ++attempt) {
    const long count = Exchange(record ? "VALG" : "MSCG", record, parameters, reply);
    if (count < 0) return false;  // a dead line does not come back within the retries
    if (static_cast<std::size_t>(count) == kCmM6SpectrumReplySize) return DecodeCmM6Spectrum(reply, count, values);
    WaitMilliseconds(100);
  }
  return false;
}

// Any answer counts as success, since its content is not examined; silence and a failed line both
// give false.
bool Communication(int mode, int on) {
  std::uint8_t reply[kCmM6ReplySize];
  return Exchange("COMS", 0, {mode, on}, reply) > 0;
}

// A reply whose checksum holds and whose data reach `data_bytes` past byte 32.
bool Usable(const std::uint8_t* reply, long count, std::size_t data_bytes) {
  // With 4 data bytes the reply needs at least 32 + 4 + 4 = 40 bytes, the last four being the
  // checksum. The comparison is signed, so a count of -1 is refused before the checksum routine
  // would take it as a huge length.
  return count >= static_cast<long>(32 + data_bytes + 4) && CheckCmM6Checksum(reply, count);
}

void ShowConnectionMessage() {
  // The five languages and Japanese have their own texts; English alone names the error.
  static constexpr core::LocalText kCheckLink{
      .english = "Please check Spectrophotometer connection !",
      .japanese = "分光光度計の接続を確認してください。",
      .italian = "Per favore controllare la connessione dello spettrofotometro !",
      .french = "Controlez la connexion du spectrophotometre !",
      .german = "Bitte die Spektrophotometerverbindung uberprufen !",
      .spanish = "Controlar la conexion del espectrofotometro !"};
  static constexpr core::LocalChoice<bool> kNamesError{.english = true};
  const int language = core::CurrentLanguageCode();
  std::string text(kCheckLink.For(language));
  if (kNamesError.Own(language).value_or(false)) text += " (Error 1)";
  ShowDeviceMessage(text, platform::prompt::MB_OK);
}

// The (set, geometry) of each slot geometry; set -1 leaves it zero.
struct Source {
  int set, geometry;
};
// Model 35 spreads the ten geometries over two sets: g = 7 becomes set 1, geometry 1. Model 36 has
// six, all in set 2, and g = 6..9 have no source.
Source SourceFor(int model, int g) {
  if (model == 35) return g < 6 ? Source{0, g} : Source{1, g - 6};
  return g < 6 ? Source{2, g} : Source{-1, 0};
}

// Rows without a source are skipped, not cleared, so the caller must pass a zeroed table. The
// first unreadable curve ends the reading, with earlier rows already filled.
bool ReadRows(int model, std::uint16_t record, double (&rows)[10][31]) {
  for (int g = 0; g < 10; ++g) {
    const Source s = SourceFor(model, g);
    if (s.set < 0) continue;
    const bool ok =
        record ? Spectrum(record, {11, s.set, s.geometry}, rows[g]) : Spectrum(0, {10, s.set, s.geometry, 0}, rows[g]);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::size_t BuildCmM6Packet(const char* command, std::uint16_t record, std::initializer_list<std::int32_t> parameters,
                            std::uint8_t (&packet)[kCmM6PacketSize]) {
  const std::size_t n = parameters.size();
  // The record number adds two bytes to the four of each parameter. Three parameters with a record
  // give 14, hence a packet of 24 + 14 = 38 bytes: 20 of header, 14 of data and 4 of checksum.
  const std::size_t l = 4 * n + (record != 0 ? 2 : 0);
  if (n == 0 || 24 + l > kCmM6PacketSize || std::strlen(command) != 4) return 0;
  std::memset(packet, 0, sizeof packet);
  std::memcpy(packet, command, 4);
  PutU32(packet + 4, static_cast<std::uint32_t>(l));
  PutU32(packet + 8, static_cast<std::uint32_t>(l));
  PutU32(packet + 12, 1);
  PutU32(packet + 16, 1);
  std::size_t at = 20;
  bool first = true;
  for (std::int32_t p : parameters) {
    PutU32(packet + at, static_cast<std::uint32_t>(p));
    at += 4;
    // The record goes in directly behind the first parameter, as 16 bits, so the parameters after
    // it are no longer aligned to four bytes.
    if (first && record != 0) {
      packet[at] = static_cast<std::uint8_t>(record);
      packet[at + 1] = static_cast<std::uint8_t>(record >> 8);
      at += 2;
    }
    first = false;
  }
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < at; ++i) sum += packet[i];
  PutU32(packet + at, sum);
  return at + 4;
}

bool CheckCmM6Checksum(const std::uint8_t* reply, std::size_t length) {
  if (length < 5) return false;
  std::uint32_t sum = 0;
  // Sums everything but the last four bytes, which hold the expected sum.
  for (std::size_t i = 0; i + 4 < length; ++i) sum += reply[i];
  return sum == GetU32(reply + length - 4);
}

bool DecodeCmM6Spectrum(const std::uint8_t* reply, std::size_t length, double (&values)[31]) {
  // The fixed size is 32 bytes, then 31 doubles of 8 bytes, then the 4-byte checksum: 32 + 248 + 4
  // = 284. On refusal the values stay as they were.
  if (length != kCmM6SpectrumReplySize || !CheckCmM6Checksum(reply, length) || GetU32(reply + 4) != 252) return false;
  for (int i = 0; i < 31; ++i) {
    double v;
    std::memcpy(&v, reply + 32 + 8 * i, 8);  // little-endian on every host this runs on
    values[i] = v / 100.0;
  }
  return true;
}

std::size_t CmM6Exchange(const char* command, std::uint16_t record, std::initializer_list<std::int32_t> parameters,
                         std::uint8_t (&reply)[kCmM6ReplySize]) {
  const long count = Exchange(command, record, parameters, reply);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

int MeasureCmM6(int slot, int record) {
  const int model = std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
  if (slot < 0 || slot > core::kMeasurementResultSlot || (model != 35 && model != 36) || record < 0 || record > 0xFFFF)
    return -1;
  double rows[10][31] = {};
  std::uint8_t reply[kCmM6ReplySize];
  if (record == 0) {
    if (!Communication(1, 1)) {
      ShowConnectionMessage();
      return -4;
    }
    // The answer to the trigger is ignored; the status polls below decide whether the measurement
    // took place.
    Exchange("MEAS", 0, {0, 1}, reply);
    bool complete = false;
    for (int poll = 0; poll < CmM6StatusPolls && !complete; ++poll) {
      WaitMilliseconds(100);
      const long count = Exchange("STSG", 0, {1}, reply);
      // An unusable status reply just costs one poll, as a status other than 1 does.
      complete = Usable(reply, count, 4) && static_cast<std::int32_t>(GetU32(reply + 32)) == 1;
    }
    // A measurement that never completed, or a curve that could not be read, is no reading.
    const bool read = complete && ReadRows(model, 0, rows);
    // Communication is switched off before the outcome is looked at, so that a failed measurement
    // ends the session too.
    Communication(1, 0);
    if (!read) return -5;
  } else {
    const std::uint16_t n = static_cast<std::uint16_t>(record);
    if (!Communication(2, 1)) {
      ShowConnectionMessage();
      return -4;
    }
    long count = Exchange("VALG", 0, {1}, reply);
    // The number of stored records is a 16-bit little-endian value: bytes 44 and 1 give 44 + 256 =
    // 300. An unusable reply counts as no records.
    const int stored = Usable(reply, count, 2) ? reply[32] | (reply[33] << 8) : 0;
    if (stored == 0 || stored < record) {
      Communication(2, 0);
      char text[128];
      if (stored == 0)
        std::snprintf(text, sizeof text, "No data in CM-M6");
      else
        std::snprintf(text, sizeof text, "CM-M6 has only %d data.\nCannot load No. %d data", stored, record);
      ShowDeviceMessage(text, platform::prompt::MB_OK);
      return 0;
    }
    if (!ReadRows(model, n, rows)) {
      Communication(2, 0);
      return -5;
    }
    // The record's date and time only feed the sample label. If they cannot be read, the label
    // keeps its former text and the load still succeeds.
    count = Exchange("VALG", n, {10}, reply);
    if (Usable(reply, count, 6)) {
      char date[24], time[24];
      std::snprintf(date, sizeof date, "%d/%d/%d", reply[32] + 2000, reply[33], reply[34]);
      std::snprintf(time, sizeof time, "%d:%d:%d", reply[35], reply[36], reply[37]);
      std::snprintf(core::MeasuredSampleLabel.Label, sizeof core::MeasuredSampleLabel.Label, "No.%d %s %s", record,
                    date, time);
      std::snprintf(core::MeasuredSampleLabel.Date, sizeof core::MeasuredSampleLabel.Date, "%s", date);
      std::snprintf(core::MeasuredSampleLabel.Time, sizeof core::MeasuredSampleLabel.Time, "%s", time);
    }
    Communication(2, 0);
  }
  core::AngleSpectra& target =
      slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = rows[g][b];
  // The result slot has no filled flag; the numbered slots get theirs only after their spectra are
  // written.
  if (slot != core::kMeasurementResultSlot)
    core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  // Set last and with release order, so a thread that sees the flag through an acquiring load also
  // sees the spectra and the label.
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

}  // namespace instruments
