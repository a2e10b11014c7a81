#include "database/exchange/list_table_exports.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/texture_values.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

namespace text = platform::text;

// The record access part of the header and comment records.
constexpr int kPartHeaderComment = 7;

// What one line needs of an entry, whichever list it comes from.
struct EntryValues {
  std::string texts[5];
  float spectra[kDBGeometries][kDBBands];
  core::TextureValues texture;
};

void Message(const std::string& text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

bool On(const ListExportOptions& options, int flag) { return options[static_cast<std::size_t>(flag)] == 1; }

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, kDBGeometries); }

// A tab or line end inside a text would split its cell or its line.
std::string Cell(std::string value) {
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return value;
}

std::string Heading(const ListExportOptions& options) {
  std::string line = "Number\t";
  if (On(options, kListExportHeaderTexts))
    for (const auto& caption : core::SettingsBlock.TermCaptions) line += Cell(text::FromField(caption)) + "\t";
  if (On(options, kListExportColourValues))
    for (int g = 0; g < Geometries(); ++g) line += "L*\ta*\tb*\tC*\tH deg.\t";
  if (On(options, kListExportTexture)) line += "Sg15\tSa15\tSi15\tSg45\tSa45\tSi45\tSg75\tSa75\tSi75\tG\t";
  return line + "\r\n";
}

std::string Line(const ListExportOptions& options, int number, const EntryValues& e) {
  std::string line = text::Format("%d\t", number);
  if (On(options, kListExportHeaderTexts))
    for (const auto& t : e.texts) line += Cell(t) + "\t";
  if (On(options, kListExportColourValues))
    for (int g = 0; g < Geometries(); ++g) {
      double curve[kDBBands];
      std::copy_n(e.spectra[g], kDBBands, curve);
      core::ColourTriple xyz, lab, lch;
      core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
      core::LabToLCh(lab, lch);
      line += text::Format("%8.2f\t%8.2f\t%8.2f\t%8.2f\t%8.2f\t", lab[0], lab[1], lab[2], lch[1], lch[2]);
    }
  if (On(options, kListExportTexture)) {
    const core::TextureValues& t = e.texture;
    const int order[3][3] = {{core::kTextureSg15, core::kTextureSa15, core::kTextureSi15},
                             {core::kTextureSg45, core::kTextureSa45, core::kTextureSi45},
                             {core::kTextureSg75, core::kTextureSa75, core::kTextureSi75}};
    for (const auto& angle : order)
      line += text::Format("%4.1f\t%4.1f\t%4.1f\t", t[angle[0]], t[angle[1]], t[angle[2]]);
    line += text::Format("%4.1f\t", t[core::kTextureG]);
  }
  return line + "\r\n";
}

// Writes the table and reports; `left_out` entries could not be read.
void Finish(const std::string& table, int left_out) {
  const std::string path = core::DataFolder + "\\Csv\\EXPORT.txt";
  if (!platform::fs::WriteFileAtomically(path, table)) {
    Message("Can't Open Result !!");
    return;
  }
  if (left_out == 0)
    Message("File Export Completed.");
  else
    Message(text::Format("File Export Completed.\n%d entries could not be read and were left out.", left_out));
}

// The hit's header texts, target spectra and target texture, read from its own set: a hit
// list may hold hits merged from several sets, and the current set's entry of the same
// number would be another colour.
bool ReadHit(int hit, EntryValues& e) {
  const std::int16_t kept = core::DBSetSelector;
  core::DBSetSelector = DBHitTable.set_code[hit];
  const bool ok = AccessDatabaseRecord(kDbRead, kPartHeaderComment, DBHitTable.entry[hit], DBHitTable.step[hit]) == 0;
  core::DBSetSelector = kept;
  if (!ok) return false;
  static DBHeaderRecord header;
  static DBCommentRecord comment;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  for (int k = 0; k < 5; ++k) e.texts[k] = text::FromField(HeaderTextField(core::DBHeaderRecordBuffer, k + 1));
  std::memcpy(e.spectra, header.targetSpectra, sizeof e.spectra);
  std::copy(std::begin(comment.targetTexture), std::end(comment.targetTexture), e.texture.begin());
  return true;
}

// Only the main record: the line needs no image data, so a missing image companion leaves
// no entry out. A record beyond the end of the file reads as zeros without an error, so
// only records the file holds (`records`, counted before) are read.
bool ReadMeasureEntry(const std::string& path, int index, int records, EntryValues& e) {
  if (index >= records ||
      core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataRead, index) != 0)
    return false;
  namespace off = core::measure_data_layout;
  const std::uint8_t* record = core::MeasureDataRecordBuffer;
  for (int k = 0; k < 5; ++k)
    e.texts[k] = text::FromField(
        std::span<const char>(reinterpret_cast<const char*>(record + off::kHeaderTexts[k]), off::kHeaderTextWidths[k]));
  std::memcpy(e.spectra, record + off::kTargetSpectra, sizeof e.spectra);
  float texture[10];
  core::record_io::UnpackStoredTexture(core::MeasureDataRecordBuffer, off::kTargetTexture, texture);
  std::copy(std::begin(texture), std::end(texture), e.texture.begin());
  return true;
}

}  // namespace

void ExportHitListTable(const ListExportOptions& options) {
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  if (count == 0) {
    Message("Output Data Nothing!!");
    return;
  }
  std::string table = Heading(options);
  int left_out = 0;
  static EntryValues e;
  for (int i = 0; i < count; ++i) {
    if (DBHitTable.entry[i] == -1 || DBHitTable.step[i] == -1 || DBHitTable.selected[i] != 1) continue;
    if (!ReadHit(i, e)) {
      ++left_out;
      continue;
    }
    table += Line(options, i + 1, e);
  }
  Finish(table, left_out);
}

void ExportMeasureListTable(const ListExportOptions& options) {
  const auto& marks = core::MeasureBrowserList.marks;
  if (marks.empty()) {
    Message("Output Data Nothing!!");
    return;
  }
  const std::string path = text::FromField(core::SettingsBlock.MeasureDataFilePath);
  const int records = core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataCount, 0) == 0
                          ? core::MeasureDataRecordCount
                          : 0;
  std::string table = Heading(options);
  int left_out = 0;
  static EntryValues e;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i] != 1) continue;
    if (!ReadMeasureEntry(path, static_cast<int>(i), records, e)) {
      ++left_out;
      continue;
    }
    table += Line(options, static_cast<int>(i) + 1, e);
  }
  Finish(table, left_out);
}

}  // namespace database
