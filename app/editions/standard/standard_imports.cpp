// "Read Info.": the installation variants' imports of a tab-separated text file, the target
// identifications of a list (variant 12) or one measurement of an ".asc" file (variant 15).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

namespace prompt = platform::prompt;
using platform::text::CopyToField;
using platform::text::Format;

namespace {

// Exactly zero in the first band of the first geometry counts as not measured; the other bands are
// not looked at.
bool TargetMeasured(const core::WorkRecord& w) { return w.TargetSpectra[0][0] != 0.0; }

// The work's five identification texts, as the formula list shows them.
char (&ProductIdText(core::WorkRecord& w))[64] { return w.HeaderText3; }
// These accessors return references to the arrays themselves, so the field length stays part of
// the type and writing through them changes the work.
char (&ProductNameText(core::WorkRecord& w))[64] { return w.HeaderText1; }
char (&ColorCodeText(core::WorkRecord& w))[32] { return w.HeaderText2; }
char (&CarMakerText(core::WorkRecord& w))[32] { return w.HeaderText4; }
char (&CarMakerColorCodeText(core::WorkRecord& w))[30] { return w.HeaderText5; }

// The texts of a tab-separated import: lines of at most 8 fields of 255 characters, at most
// 400 lines; what lies beyond is dropped.
using ImportTable = std::vector<std::vector<std::string>>;
// The read limit counts the characters of one line, tabs included, before the line is split; the
// field limit applies to each text separately.
constexpr std::size_t kImportLines = 400, kImportFields = 8, kImportFieldChars = 255, kImportRead = 999;

// The import may come from another program's folder: only a regular file is read, and only as
// much as 400 lines can use.
constexpr std::size_t kImportBytes = std::size_t{1} << 20;

// Splits the file byte by byte into rows and fields. False means only that the file could not be
// opened, and the table is then left as it was; an empty file gives true and an empty table.
bool ReadImportTable(const std::string& path, ImportTable& table) {
  const platform::fs::PeerRead file = platform::fs::ReadPeerFile(platform::fs::HostPath(path), kImportBytes);
  if (file.result != platform::fs::PeerOpen::kOpened) return false;
  table.clear();
  // A row starts with one empty field, so line.back() is valid even before the first character
  // arrives.
  std::vector<std::string> line(1);
  std::size_t read = 0;
  const auto end_line = [&] {
    if (table.size() < kImportLines) table.push_back(line);
    line.assign(1, std::string());
    read = 0;
  };
  bool pending = false;
  for (const std::uint8_t byte : file.bytes) {
    const char c = static_cast<char>(byte);
    // After a carriage return the row is already stored and pending is false, so CR LF ends one
    // row, not two. Blank lines differ: "a", LF, LF, "b" gives two rows, while the same text with
    // CR LF gives three, the middle one holding an empty field. Callers that address rows by
    // number depend on this.
    if (c == '\n') {  // the end of a read
      if (pending) end_line();
      pending = false;
      read = 0;
      continue;
    }
    pending = true;
    if (c == '\r') {
      end_line();
      pending = false;
      continue;
    }
    // The 1000th character closes the row and becomes the first of the next one, hence the count
    // restarts at 1, not 0.
    if (++read > kImportRead) {  // a longer line is read as several
      end_line();
      read = 1;
    }
    if (c == '\t') {
      if (line.size() < kImportFields) line.emplace_back();
      continue;
    }
    if (line.size() <= kImportFields && line.back().size() < kImportFieldChars) line.back() += c;
  }
  // Stores a last line that has no line end.
  if (pending) end_line();
  return true;
}

// A missing row or field reads as an empty text, so callers can ask for fixed positions without
// checking the length of the file.
std::string Field(const ImportTable& t, std::size_t line, std::size_t field) {
  return line < t.size() && field < t[line].size() ? t[line][field] : std::string();
}

// A number of an ".asc" line: field 0 from its seventh character, 20 characters; 0 when the
// line is missing.
double AscValue(const ImportTable& t, std::size_t line) {
  const std::string f = Field(t, line, 0);
  // The seventh character has index 6. The size test also keeps substr from throwing on a text
  // shorter than its start position.
  return f.size() > 6 ? platform::text::LeadingDouble(f.substr(6, 20)) : 0.0;
}

}  // namespace

// Only variants 12 and 15 import; any other variant just redraws the panels. A cancelled file
// choice returns without a redraw.
void COrbanthDlg::OnReadInfo() {
  const int variant = core::DeltaEVariant;
  if (variant == 12 || variant == 15) {
    prompt::FileRequest request;
    request.initial_name = variant == 12 ? "*.txt" : "*.asc";
    request.default_extension = variant == 12 ? "txt" : "asc";
    request.filter = variant == 12 ? "Text (*.txt)|*.txt||" : "ASC (*.asc)|*.asc||";
    const std::optional<std::string> path = prompt::PickFile(request);
    if (!path) return;
    if (variant == 12)
      ReadTargetIdentifications(*path);
    else
      ReadAscMeasurement(*path);
    return;
  }
  RedrawFourPanels();
}

// Works in two passes: the first counts free works and the second fills them, so a shortage found
// by the count is reported before any work is changed.
void COrbanthDlg::ReadTargetIdentifications(const std::string& path) {
  ImportTable table;
  if (!ReadImportTable(path, table)) {
    MessageBox("Can't Open Target !!");
    return;
  }
  // Row 0 is not imported. The size is cast before the subtraction, so an empty table gives -1
  // rather than a huge unsigned number, and the test below catches it together with a table of one
  // row.
  const int rows = static_cast<int>(table.size()) - 1;
  if (rows < 1) {
    MessageBox("Data was Zero.");
    return;
  }
  // Work 199 is never used.
  constexpr int kLastWork = core::kWorkCount - 2;
  // Counting stops once there is a place for every row. When the count falls short, the loop has
  // gone through all usable works, so the message shows the full number of free ones.
  int space = 0;
  for (int work = 0; work <= kLastWork && space < rows; ++work) {
    core::WorkRecord& w = core::WorkTable[work];
    if (!TargetMeasured(w) && ProductIdText(w)[0] == 0) ++space;
  }
  if (space < rows) {
    MessageBox(Format("No enough space. Data:%d Space:%d", rows, space));
    return;
  }
  // Rows go to the free works in ascending order and occupied works are passed over: with works 0
  // and 2 occupied, rows 1 and 2 land in works 1 and 3.
  int row = 1;
  for (int work = 0; work <= kLastWork && row <= rows; ++work) {
    core::WorkRecord& w = core::WorkTable[work];
    if (TargetMeasured(w) || ProductIdText(w)[0] != 0 || w.Name[0] != 0) continue;
    // Each text is cut to its field.
    CopyToField(Field(table, row, 0), CarMakerText(w));
    // Field 1 is used twice, as the work's name and as its colour code.
    CopyToField(Field(table, row, 1), w.Name);
    CopyToField(Field(table, row, 1), ColorCodeText(w));
    CopyToField(Field(table, row, 2), CarMakerColorCodeText(w));
    CopyToField(Field(table, row, 3), ProductIdText(w));
    CopyToField(Field(table, row, 4), ProductNameText(w));
    core::AccessTargetData(work, core::kTargetWrite);
    ++row;
  }
  RedrawFourPanels();
}

// Overwrites the spectra and texture values of the current job from fixed row positions. A short
// file is not rejected: rows that are missing enter as 0.
void COrbanthDlg::ReadAscMeasurement(const std::string& path) {
  ImportTable table;
  if (!ReadImportTable(path, table)) {
    MessageBox("Can't Open Target !!");
    return;
  }
  core::WorkRecord& w = engine::CurrentJob();
  // The clamps bound the indices used below; a count of zero or less skips the spectra entirely.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g) {
    // Each geometry occupies a block of 38 rows, and its bands start at row 18 of the table,
    // counted from 0. Geometry 0 band 0 is row 18, geometry 1 band 0 is row 56, and geometry 2
    // band 30 is 76 + 30 + 18 = row 124.
    for (int b = 0; b < bands; ++b) w.TargetSpectra[g][b] = AscValue(table, 38 * g + b + 18);
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(w.TargetSpectra[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    std::copy(xyz.begin(), xyz.end(), w.TargetColourValues[g]);
  }
  const auto value = [&](std::size_t line) { return static_cast<float>(AscValue(table, line)); };
  w.TextureValues[core::kTextureSa15] = value(245);
  w.TextureValues[core::kTextureSa45] = value(246);
  w.TextureValues[core::kTextureSa75] = value(247);
  w.TextureValues[core::kTextureSi15] = value(248);
  w.TextureValues[core::kTextureSi45] = value(249);
  w.TextureValues[core::kTextureSi75] = value(250);
  w.TextureValues[core::kTextureG] = value(251);
  // The three Sg values are not read but derived from the Si and Sa of the same angle, so those
  // must be assigned first. With Si 4 and Sa 9 the root is 6 and Sg becomes 0.35 * 6 - 0.8 = 1.3;
  // if either is 0, Sg is -0.8.
  for (const auto [sg, si, sa] : {std::array{core::kTextureSg15, core::kTextureSi15, core::kTextureSa15},
                                  std::array{core::kTextureSg45, core::kTextureSi45, core::kTextureSa45},
                                  std::array{core::kTextureSg75, core::kTextureSi75, core::kTextureSa75}})
    w.TextureValues[sg] = static_cast<float>(
        0.35 * std::sqrt(static_cast<double>(w.TextureValues[si]) * static_cast<double>(w.TextureValues[sa])) - 0.8);
  // Written last, so that the record on file includes the derived colour and texture values.
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  RedrawFourPanels();
}

}  // namespace app
