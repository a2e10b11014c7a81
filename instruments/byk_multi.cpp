/*
 * Runs measuring, settings, name list and memory operations of an instrument with short binary
 * commands over a BykMultiLink. Each public operation creates its own link, opens it through
 * OpenReported and returns before any command when that fails; the link ends with its scope.
 * Measure collects the answer texts while the link is open, then parses them into model rows,
 * copies label, date and time, and sets the ready flags last. BykMacReadMemory does the same kind
 * of work entry by entry, but tolerates short spectra.
 */
#include "instruments/byk_multi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/edition_profile.h"
#include "instruments/byk_usb_link.h"
#include "instruments/three_angle.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

constexpr int kCapacity = 1024;
// Larger because one answer carries all 93 values in place of 31.
constexpr int kJoinedCapacity = 8096;

// The record number has a single byte, so numbers up to 255 fit. Part 1 of record 4 is FF 23 01 04
// 00.
std::vector<std::uint8_t> PartCommand(int part, int record) {
  return {0xFF, 0x23, static_cast<std::uint8_t>(part), static_cast<std::uint8_t>(record), 0x00};
}
// Code E9 asks for the label, EA for the date and EB for the time of one record.
std::vector<std::uint8_t> TextCommand(std::uint8_t code, int record) {
  return {code, 0x03, static_cast<std::uint8_t>(record), 0x00};
}
const std::vector<std::uint8_t> kCountCommand = {0xE8, 0x03, 0x00, 0x00};
// Shares its first byte with the time text command; the second byte, 00 and not 03, makes it a
// request for the values.
const std::vector<std::uint8_t> kWholeCommand = {0xEB, 0x00};

// `count` tab-ended values (the last may end the text), each in percent, as fractions.
// False when the text holds fewer; a text with more is cut at `count`.
bool ParseValues(std::string_view text, int count, double* out) {
  // Values read before a failure stay in `out`, which BykMacReadMemory relies on. "50", tab, "25"
  // gives 0.5 and 0.25 for count 2; for count 3 it writes 0.5 and returns false, because the
  // second value is not the last and has no tab.
  std::size_t start = 0;
  for (int i = 0; i < count; ++i) {
    if (start > text.size()) return false;
    std::size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) {
      if (i != count - 1) return false;
      tab = text.size();
    }
    // strtod needs a zero-terminated text, hence the copy. An empty field, such as the one after a
    // closing tab, becomes 0.
    std::string field(text.substr(start, std::min<std::size_t>(tab - start, 128)));
    out[i] = std::strtod(field.c_str(), nullptr) / 100;
    start = tab + 1;
  }
  return true;
}

int TabCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\t')); }

// The three parts (lowest angle, 45 degrees, highest angle) into the model's rows, completed.
bool PlaceParts(int model, const std::string_view (&parts)[3], core::AngleSpectra& rows) {
  int target[3];
  if (!ThreeAngleRows(model, target)) return false;
  for (int p = 0; p < 3; ++p) {
    // `rows` may be partly filled when this returns false, so the caller must drop it.
    if (!ParseValues(parts[p], 31, rows[target[p]].data())) return false;
  }
  CompleteThreeAngleSpectra(model, rows);
  return true;
}

void CopyText(char* target, std::size_t size, const std::string& answer, std::size_t limit) {
  std::memset(target, 0, size);
  // The first character of an answer is left out, and an answer of one character or none gives an
  // empty text. With 13 characters and limit 8, characters 1 to 8 are copied if the field has room
  // for them and the closing zero.
  if (answer.size() > 1) std::memcpy(target, answer.data() + 1, std::min({answer.size() - 1, limit, size - 1}));
}

// Opens the link, reporting a missing device and a failed open with the operation's numbers.
int OpenReported(BykMultiLink& link, bool multi_only, int missing, int failed, bool japanese_open_text = false) {
  const int opened = link.Open(multi_only);
  // Only these two results show a message; any other one goes back to the caller silently.
  if (opened == -4) ShowBykConnectionMessage(missing);
  if (opened == -1) ShowBykConnectionMessage(failed, japanese_open_text);
  return opened;
}

std::int32_t Model() { return core::CurrentInstrumentModel; }

// The three parts, lowest angle first, from one answer that carries all 93 values; false when
// it is short: its missing bands would be stored as a black reading.
bool PlaceWholeAnswer(int model, std::string_view answer, core::AngleSpectra& rows) {
  // Parsed into a separate list first, so a short answer leaves `rows` unchanged.
  std::vector<double> values(93);
  if (!ParseValues(answer, 93, values.data())) return false;
  int target[3];
  if (!ThreeAngleRows(model, target)) return false;
  // Part p begins at value 31 * p, so values 62 to 92 are the highest angle.
  for (int p = 0; p < 3; ++p) std::copy_n(values.begin() + 31 * p, 31, rows[target[p]].begin());
  CompleteThreeAngleSpectra(model, rows);
  return true;
}

// BykMacMeasure and its variant: `whole` reads every reading's parts with EB 00 in one answer
// in place of the three part commands.
int Measure(int slot, int record, bool whole) {
  // Slot -1 clears the memory. Slot -2 with record 0 takes the reading on the display. Otherwise
  // record 0 means the last stored one, and a negative number means the same record as its
  // positive.
  const int model = Model();
  std::string parts[3];
  std::string texts[3];
  bool have_texts = false;
  std::string joined;  // all three parts in one answer: the display reading, or the variant's
  {
    BykMultiLink link;
    if (const int opened = OpenReported(link, false, 1, 2, true); opened != 0) return opened;
    if (slot == -1) return link.Command({0xEE, 0x03}, kCapacity).status == 0 ? 0 : -2;
    if (slot == -2 && record == 0) {
      const BykAnswer all = link.Command(kWholeCommand, kJoinedCapacity);
      if (all.status != 0) return -2;
      joined = all.text;
    } else {
      int n = record;
      // The stored count doubles as the number of the last record. A count text that is not a
      // number reads as 0 and ends as empty memory.
      if (record == 0) {
        const BykAnswer count = link.Command(kCountCommand, kCapacity);
        if (count.status != 0) return -2;
        n = std::atoi(count.text.c_str());
        if (n < 1) {
          if (!core::CurrentEdition().silent_instrument_errors)
            platform::prompt::MessageBox("Data Empty!", "", platform::prompt::MB_OK);
          return -2;
        }
      } else if (record < 0) {
        n = -record;
      }
      if (whole) {
        const BykAnswer all = link.Command(kWholeCommand, kJoinedCapacity);
        if (all.status != 0) return -2;
        joined = all.text;
      } else {
        for (int p = 0; p < 3; ++p) {
          const BykAnswer part = link.Command(PartCommand(p, n + 1), kCapacity);
          if (part.status != 0) return -2;
          // Each part must carry its own 31 values: a short one would shift the next part's
          // values into its bands.
          if (TabCount(part.text) != 30) return -3;
          parts[p] = part.text;
        }
      }
      const std::uint8_t codes[3] = {0xE9, 0xEA, 0xEB};
      for (int t = 0; t < 3; ++t) {
        const BykAnswer text = link.Command(TextCommand(codes[t], n), kCapacity);
        if (text.status != 0) return -2;
        texts[t] = text.text;
      }
      // Stays false for the display reading, so label, date and time then keep the values of the
      // earlier measurement.
      have_texts = true;
    }
  }  // the link closes and the binding is released here

  core::AngleSpectra rows{};
  if ((slot == -2 && record == 0) || whole) {
    if (!PlaceWholeAnswer(model, joined, rows)) return -3;
  } else {
    const std::string_view views[3] = {parts[0], parts[1], parts[2]};
    if (!PlaceParts(model, views, rows)) return -3;
  }
  if (have_texts) {
    CopyText(core::MeasuredSampleLabel.Label, sizeof core::MeasuredSampleLabel.Label, texts[0], 20);
    CopyText(core::MeasuredSampleLabel.Date, sizeof core::MeasuredSampleLabel.Date, texts[1], 8);
    CopyText(core::MeasuredSampleLabel.Time, sizeof core::MeasuredSampleLabel.Time, texts[2], 8);
  }

  const int count = ThreeAngleRowCount(model);
  // The display reading goes into slot 0, since -2 is no index.
  const int target_slot = slot == -2 ? 0 : slot;
  core::AngleSpectra& out = target_slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra
                                                                        : core::MeasurementBuffer.Slots[target_slot];
  for (int g = 0; g < count; ++g) out[g] = rows[g];
  // The flags follow the data with release order, so a thread that sees them set with acquire
  // order also sees the new rows. The result slot has no filled flag.
  if (target_slot < core::kMeasurementResultSlot)
    core::MeasurementBuffer.SlotFilled[target_slot].store(1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

}  // namespace

int BykMacMeasure(int slot, int record) { return Measure(slot, record, false); }

int BykMacMeasureWhole(int slot, int record) { return Measure(slot, record, true); }

int BykMacSendMultiControl(int value, int kind) {
  BykMultiLink link;
  if (const int opened = OpenReported(link, true, 3, 4); opened != 0) return opened;
  // The value goes out low byte first: 300 becomes 2C 01. Kind 0 selects command 04, any other
  // kind 06.
  const std::vector<std::uint8_t> command = {static_cast<std::uint8_t>(kind == 0 ? 0x04 : 0x06), 0x00,
                                             static_cast<std::uint8_t>(value & 0xFF),
                                             static_cast<std::uint8_t>((value >> 8) & 0xFF)};
  return link.Command(command, kCapacity).status == 0 ? 0 : -1;
}

int BykMacSendNameList(const char (*names)[21], int count) {
  BykMultiLink link;
  if (const int opened = OpenReported(link, true, 5, 6); opened != 0) return opened;
  for (int i = 0; i < count; ++i) {
    // One command of fixed length per name: two command bytes and 20 bytes of name, filled up with
    // zeros. A failure stops the loop, and the names before it have already been sent.
    std::vector<std::uint8_t> command(22, 0);
    command[0] = 0xF0;
    command[1] = 0x03;
    const std::size_t length = strnlen(names[i], 20);
    std::memcpy(command.data() + 2, names[i], length);
    if (link.Command(command, kCapacity).status != 0) return -1;
  }
  return 0;
}

int BykMacClearMemory() {
  BykMultiLink link;
  if (const int opened = OpenReported(link, true, 7, 8); opened != 0) return opened;
  // The second command is sent only after the first has succeeded; a failure of either gives -1.
  if (link.Command({0xEE, 0x03}, kCapacity).status != 0) return -1;
  return link.Command({0xF3, 0x03}, kCapacity).status == 0 ? 0 : -1;
}

int BykMacCountStored() {
  BykMultiLink link;
  if (const int opened = OpenReported(link, true, 11, 12); opened != 0) return opened;
  const BykAnswer count = link.Command(kCountCommand, kCapacity);
  return count.status == 0 ? std::atoi(count.text.c_str()) : -2;
}

int BykMacReadMemory(core::InstrumentMemoryList& list, bool name, bool date, bool time) {
  const int model = Model();
  BykMultiLink link;
  // -4 keeps its meaning of a missing device, and every other open failure becomes -1. A command
  // that fails later returns -2, with the entries before it already filled.
  if (const int opened = OpenReported(link, true, 9, 10); opened != 0) return opened == -4 ? -4 : -1;
  const BykAnswer count = link.Command(kCountCommand, kCapacity);
  if (count.status != 0) return -2;
  // Keeps the loop inside the list's entries; a negative count becomes 0 and the list is left
  // alone.
  const int n = std::clamp(std::atoi(count.text.c_str()), 0, core::kMemoryListEntries);
  for (int u = 0; u < n; ++u) {
    const int r = u + 1;
    core::InstrumentMemoryEntry& entry = list.Entries[u];
    const bool asked[3] = {name, date, time};
    const std::uint8_t codes[3] = {0xE9, 0xEA, 0xEB};
    const std::size_t limits[3] = {20, 8, 8};
    for (int t = 0; t < 3; ++t) {
      // A text that was not asked for stays empty, and CopyText then blanks its field, so nothing
      // from an earlier read remains.
      std::string text;
      if (asked[t]) {
        const BykAnswer answer = link.Command(TextCommand(codes[t], r), kCapacity);
        if (answer.status != 0) return -2;
        text = answer.text;
      }
      CopyText(entry.Texts[t], sizeof entry.Texts[t], text, limits[t]);
    }
    std::string parts[3];
    for (int p = 0; p < 3; ++p) {
      const BykAnswer part = link.Command(PartCommand(p, r), kCapacity);
      if (part.status != 0) return -2;
      parts[p] = part.text;
    }
    const std::string_view views[3] = {parts[0], parts[1], parts[2]};
    // New and zero for each entry, so bands missing from a short part read 0 and not the previous
    // entry's values.
    core::AngleSpectra rows{};
    // A part without its 31 values is read as far as it goes; the entry is kept.
    int target[3];
    if (ThreeAngleRows(model, target)) {
      for (int p = 0; p < 3; ++p) ParseValues(views[p], 31, rows[target[p]].data());
      CompleteThreeAngleSpectra(model, rows);
    }
    for (int g = 0; g < 6; ++g) {
      for (int i = 0; i < 31; ++i) entry.Values[g][i] = static_cast<float>(rows[g][i]);
    }
  }
  return n;
}

}  // namespace instruments
