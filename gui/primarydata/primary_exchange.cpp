#include "gui/primarydata/primary_exchange.h"

#include <array>
#include <string>
#include <vector>

#include "core/data/records/primary_data.h"
#include "core/data/state/calculation_state.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/record_fields.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

namespace {

using platform::bytes::ByteWriter;
using P = RecordPart;

constexpr std::size_t kMaxLine = 999, kMaxImportFields = 50, kMaxField = 63;
constexpr int kMaxNameLines = 100;

// The lines of a file, each without its CR LF (or LF), cut at kMaxLine characters.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const std::size_t cr = line.find('\r'); cr != std::string_view::npos) line = line.substr(0, cr);
    lines.push_back(line.substr(0, kMaxLine));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Fields split at `separator`, at most `max_fields` (the rest of the line stays in the last
// one's place unread) and each at most `width` characters.
std::vector<std::string> Split(std::string_view line, char separator, std::size_t max_fields, std::size_t width) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == separator) {
      if (fields.size() == max_fields) break;
      fields.emplace_back();
    } else if (fields.back().size() < width) {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Lines per record and the place of the values a, b, c of each line, by kind.
struct ImportLine {
  FieldPlace a, b, c;
};
constexpr FieldPlace D(P part, std::uint32_t offset) { return {part, offset, false}; }
constexpr FieldPlace F(P part, std::uint32_t offset) { return {part, offset, true}; }
constexpr FieldPlace kNo{};

std::vector<ImportLine> ImportLines(int kind) {
  constexpr std::uint32_t kLevel = 19912, kThick = 19960;
  std::vector<ImportLine> lines;
  if (kind == 3) {
    for (std::uint32_t k = 1; k <= 4; ++k)
      lines.push_back({D(P::kMain, 39752 + 8 * k), D(P::kMain, 39808 + 8 * k), F(P::kMain, 39920 + 4 * k)});
    for (std::uint32_t r = 0; r < 3; ++r)
      lines.push_back({D(P::kMain, 54856 + 8 * r), kNo, F(P::kMain, 54904 + 4 * r)});
    return lines;
  }
  for (std::uint32_t r = 0; r < 3; ++r)
    lines.push_back({D(P::kMain, kLevel + 8 * r), kNo, F(P::kMain, kThick + 4 * r)});
  if (kind == 0) {
    lines.push_back({D(P::kMix, 44640), D(P::kMix, 44656), F(P::kMix, 44784)});
    return lines;
  }
  for (std::uint32_t e = 0; e < 2; ++e)
    lines.push_back({D(P::kMain, 29904 + 16 * e), D(P::kMain, 29912 + 16 * e), F(P::kMain, 29936 + 8 * e)});
  lines.push_back({D(P::kSecond, kLevel), D(P::kSecond, 19936), F(P::kSecond, kThick)});
  for (std::uint32_t r = 1; r < 3; ++r)
    lines.push_back({D(P::kSecond, kLevel + 8 * r), kNo, F(P::kSecond, kThick + 4 * r)});
  return lines;
}

// Concentrations pass through single precision, as the file's values are kept.
void Store(int kind, const FieldPlace& place, const std::string& text) {
  if (place.part == P::kNone) return;
  ByteWriter out(RecordPartBytes(kind, place.part));
  const float value = static_cast<float>(platform::text::LeadingDouble(text));
  if (place.single)
    out.F32(place.offset, value);
  else
    out.F64(place.offset, static_cast<double>(value));
}

int KindOfLetter(char c) {
  switch (c) {
    case 'A':
      return 0;
    case 'B':
      return 1;
    case 'C':
      return 2;
    case 'D':
      return 3;
    default:
      return -1;
  }
}

void SetText(int kind, P part, std::size_t offset, std::size_t width, const std::string& text) {
  ByteWriter out(RecordPartBytes(kind, part));
  out.Text(offset, width, text);
}

}  // namespace

int ImportPrimaryRecipes(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  std::array<int, kColorantKinds> next{};
  int kind = -1, position = 0, written = 0;
  bool skipping = false;  // the record's stored data could not be read, or the kind is full
  std::vector<ImportLine> layout;
  bool told_full[kColorantKinds] = {};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',', kMaxImportFields, kMaxField);
    if (position == 0) {
      const std::string code = FieldAt(fields, 2);
      const int letter = code.empty() ? -1 : KindOfLetter(code[0]);
      if (letter >= 0) kind = letter;
      if (kind < 0) continue;  // nothing before the first kind letter belongs to a record
      layout = ImportLines(kind);
      skipping = next[kind] > kLastColorantNumber;
      if (skipping && !told_full[kind]) {
        told_full[kind] = true;
        platform::ui::AppMessageBox("Data size is too large.");
      }
      if (!skipping) skipping = core::ReadPrimaryData(core::kPrimaryReadUnpack + kind, next[kind]) != 0;
      if (!skipping) {
        std::string name = FieldAt(fields, 0) + " " + FieldAt(fields, 1);
        SetText(kind, P::kMain, 0, 64, name);
      }
    }
    if (!skipping) {
      const ImportLine& l = layout[static_cast<std::size_t>(position)];
      Store(kind, l.a, FieldAt(fields, 4));
      Store(kind, l.b, FieldAt(fields, 6));
      Store(kind, l.c, FieldAt(fields, 9));
    }
    if (++position == static_cast<int>(layout.size())) {
      position = 0;
      if (!skipping) {
        if (core::WritePrimaryData(core::kPrimaryWriteTaken + kind, next[kind]) == 0) ++written;
        core::BaseDataReady.store(0);  // the files no longer match the constants
      }
      ++next[kind];
    }
  }
  return written;
}

int LoadColorantNames(int kind, std::string_view text) {
  if (kind < 0 || kind >= kColorantKinds) return 0;
  const std::vector<std::string_view> lines = Lines(text);
  if (static_cast<int>(lines.size()) > kMaxNameLines) {
    platform::ui::AppMessageBox("Data size is too large.");
    return 0;
  }
  int written = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Fields are kept whole here so that an over-long text is refused, not cut.
    const std::vector<std::string> fields = Split(lines[i], '\t', 4, kMaxLine);
    const std::string name = FieldAt(fields, 0), sub = FieldAt(fields, 1), info = FieldAt(fields, 2);
    int code = 0;
    if (name.size() >= 64) code = 1;
    if (sub.size() >= 64) code = 2;
    if (info.size() >= 32) code = 3;
    if (code) {
      platform::ui::AppMessageBox(platform::text::Format(
          "No.%d - %d data is longer than limit.This record cannot loading.", static_cast<int>(i), code));
      continue;
    }
    const int number = static_cast<int>(i) - 1;
    // A record that could not be read is not written back: the write would store the emptied
    // buffers over what the file still holds.
    if (core::ReadPrimaryData(core::kPrimaryReadUnpack + kind, number) != 0) continue;
    SetText(kind, P::kMain, 0, 64, name);
    SetText(kind, P::kSide, 0, 64, sub);
    SetText(kind, P::kSide, 80, 32, info);
    core::BaseDataReady.store(0);
    if (core::WritePrimaryData(core::kPrimaryWriteTaken + kind, number) == 0) {
      // The tables take the new texts through the read of the written record, not by a copy:
      // they then hold what the full reload on closing the editor gives (with the alternate
      // name setting the shown name is the attribute record's), and a failed write leaves them
      // matching the file.
      core::ReadPrimaryData(core::kPrimaryReadUnpack + kind, number);
      ++written;
    }
  }
  return written;
}

}  // namespace gui::primarydata
