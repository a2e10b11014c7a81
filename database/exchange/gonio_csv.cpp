/*
 * Writes a measurement side as comma-separated blocks and loads such a block back into the side
 * and the settings. One state shared by all calls holds the file between them, so an open call has
 * to come before a load or a block write, while the combined read and write calls do both at once.
 * Reading takes the whole file into memory, parses it into a separate structure, asks the user
 * where the layout or changed settings call for it, and only then stores it and saves the
 * settings. Writing gathers blocks in memory and rewrites the file whole for each one.
 */
#include "database/exchange/gonio_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/gonio_tables.h"
#include "core/colour/tristimulus.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "core/data/texture_values.h"
#include "database/exchange/export_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

using platform::prompt::MB_OK;
using platform::prompt::MB_YESNO;

constexpr int kMaxRows = static_cast<int>(core::kGeometriesUsed);
constexpr int kMaxBands = core::kSideRowValues;
constexpr std::size_t kMaxLineLength = 1000;
constexpr std::size_t kMaxCells = 100;
// Counted from 0, so the headings are the eighth line and the rows start at index 8. The lines
// before it carry the texts (0 to 2) and the wavelength range (3 to 5); index 6 is not read. The
// header table given to the writer has to fill exactly these seven lines.
constexpr int kColumnHeaderLine = 7;

struct FileState {
  bool writing = false;
  std::string write_path;
  std::string written;  // the blocks so far
  bool reading = false;
  std::string read_path;
  std::string read_bytes;
};

FileState& File() {
  static FileState state;
  return state;
}

// Use flags Measure, CCM, Graph-Ref, Graph-Lab of a geometry use code (1 + flag bits).
std::array<int, 4> FlagsOfCode(std::int32_t code) {
  // Codes 1 to 8 carry the three other flags as bits above a base of 1, so code 1 is Measure
  // alone. Code 0, or a value out of range, gives no flags.
  if (code < 1 || code > 8) return {0, 0, 0, 0};
  const std::int32_t bits = code - 1;
  return {1, bits & core::kGeometryFlagMatching ? 1 : 0, bits & core::kGeometryFlagReflectanceGraph ? 1 : 0,
          bits & core::kGeometryFlagLabGraph ? 1 : 0};
}

// The code of a flag set; none when Measure is 0 and another flag is 1.
std::optional<std::int32_t> CodeOfFlags(const std::array<int, 4>& f) {
  // Without Measure the other flags have no code of their own: all zero is 0, anything else
  // returns none, and Store then leaves the setting's code as it was.
  if (f[0] == 0) {
    if (f[1] == 0 && f[2] == 0 && f[3] == 0) return 0;
    return std::nullopt;
  }
  return 1 + f[1] * core::kGeometryFlagMatching + f[2] * core::kGeometryFlagReflectanceGraph +
         f[3] * core::kGeometryFlagLabGraph;
}

int WrittenBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount2, 0, kMaxBands); }

// Four zero angles mark the end of the geometry table. Block stops at the first such row, so
// geometries stored after a gap are not written.
bool HasAngle(int row) {
  const auto& g = core::SettingsBlock.WorkingGeometry;
  return g.IncidenceTheta[row] != 0 || g.IncidencePhi[row] != 0 || g.DetectionTheta[row] != 0 ||
         g.DetectionPhi[row] != 0;
}

std::string Block(int slot, const GonioHeaderTable& header) {
  std::string out;
  for (const auto& line : header) {
    out += line[0];
    for (std::size_t c = 1; c < line.size(); ++c) out += "," + line[c];
    out += "\r\n";
  }
  const int bands = WrittenBands();
  const std::int32_t(&range)[3] = core::SettingsBlock.WavelengthRange;
  out +=
      "Number,Time,Theta-In,Phai-In,Theta-Out,Phai-Out,ILMNT,RCV,TILT,ROT,Measure,CCM,Graph-Ref,Graph-Lab,Filter,X,Y,"
      "Z,x,y,L*,a*,b*,u',v',C*,h";
  for (int i = 0; i < bands; ++i) AppendFormat(out, ",%3dnm", range[0] + i * range[2]);
  out += ",S_G_S15,S_a_S15,S_i_S15,S_G_S45,S_a_S45,S_i_S45,S_G_S75,S_a_S75,S_i_S75,G,Gloss\r\n";

  const auto& geo = core::SettingsBlock.WorkingGeometry;
  for (int k = 0; k < kMaxRows && HasAngle(k); ++k) {
    AppendFormat(out, "%d,%s", k + 1, platform::text::FromField(core::SideRowTime[slot][k]).c_str());
    AppendFormat(out, ",%6.1f,%6.1f,%6.1f,%6.1f", geo.IncidenceTheta[k], geo.IncidencePhi[k], geo.DetectionTheta[k],
                 geo.DetectionPhi[k]);
    // Fills ILMNT, RCV, TILT and ROT, for which no values are written; the reader skips these
    // cells when the plain angles come first.
    out += ",------,------,------,------";
    const std::array<int, 4> flags = FlagsOfCode(core::SettingsBlock.GeometryKinds[k]);
    AppendFormat(out, ",%d,%d,%d,%d,----------", flags[0], flags[1], flags[2], flags[3]);
    const double* c = core::SideColourValues[slot][k];
    AppendFormat(out, ",%8.2f,%8.2f,%8.2f", c[core::kSideX], c[core::kSideY], c[core::kSideZ]);
    AppendFormat(out, ",%6.4f,%6.4f", c[core::kSideSmallX], c[core::kSideSmallY]);
    AppendFormat(out, ",%8.2f,%8.2f,%8.2f", c[core::kSideL], c[core::kSideA], c[core::kSideB]);
    AppendFormat(out, ",%6.4f,%6.4f", c[core::kSideU], c[core::kSideV]);
    AppendFormat(out, ",%8.2f,%8.2f", c[core::kSideC], c[core::kSideH]);
    // Each labelled wavelength from its band of the side's fixed layout.
    for (int b = 0; b < bands; ++b) {
      // The column number is not used as the band index. The wavelength is looked up in the side's
      // fixed layout, and one that has no band there is written as 0.
      const int band = core::SideBandOf(range[0] + b * range[2]);
      AppendFormat(out, ",%9.5f", band >= 0 ? core::SideSpectra[slot][k][band] : 0.0);
    }
    // The effect values belong to the side, not to a geometry, so they stand in the first row
    // alone. Loading does not read them back.
    if (k == 0) {
      // In the order of the column headings: S_G, S_a, S_i per angle, then G.
      static constexpr int kOrder[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                                         core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                                         core::kTextureSi75, core::kTextureG};
      for (const int i : kOrder) AppendFormat(out, ",%4.1f", core::SideEffectValues[slot].texture_values[i]);
    }
    out += "\r\n";
  }
  // This empty line closes the block; Parse stops there, which lets several blocks follow one
  // another in a file.
  out += "\r\n";
  return out;
}

// --- Reading -------------------------------------------------------------------------

struct Layout {
  // Which columns a file has, told from its headings: 0 has no angles, 1 has the Theta/Phai
  // angles, 2 has the ILMNT group instead, 3 has both. Block writes the last kind.
  int variant;
  // Zero-based index of the first of four flag cells. One filter cell follows them, then twelve
  // colour values, then the spectrum: layout 3 has 10, then 10 + 5 = 15 and 15 + 12 = 27.
  int flag_cell;
  int x_cell;
  int spectrum_cell;
};

struct Row {
  std::string time;
  float angles[4] = {};
  std::optional<std::int32_t> code = 0;
  double colours[core::kSideColourValues] = {};  // file order: X, Y, Z, x, y, L*, a*, b*, u', v', C*, h
  std::vector<double> spectrum;
};

// Everything taken from a file, held apart from the shared tables so that a refusal or a declined
// question changes nothing there.
struct GonioFile {
  std::string texts[5];  // code name, pigment, operator, comment, date
  std::int32_t range[3] = {};
  int bands = 0;
  Layout layout{};
  std::vector<Row> rows;
};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole cell has to be a number once blanks are trimmed, which the writer's fixed-width
// formats put in front. "12x" and an empty cell fail; infinity and NaN are turned down as well,
// since from_chars accepts both.
template <class T>
bool ParseNumber(std::string_view cell, T& value) {
  const std::string_view s = Trimmed(cell);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
  return true;
}

// The number at the start of a cell ("400nm"); none when the cell does not start with one.
std::optional<std::int32_t> LeadingNumber(std::string_view cell) {
  const std::string_view s = Trimmed(cell);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return value;
}

// The views point into the given bytes, which must outlive them. Text from a CR on is dropped, so
// CR LF and LF files read alike, and a final LF adds no extra line.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    bytes = lf == std::string_view::npos ? std::string_view{} : bytes.substr(lf + 1);
    const std::size_t cr = line.find('\r');
    if (cr != std::string_view::npos) line = line.substr(0, cr);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    const std::size_t comma = line.find(',');
    cells.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return cells;
    line.remove_prefix(comma + 1);
  }
}

std::string_view Cell(const std::vector<std::string_view>& cells, std::size_t i) {
  return i < cells.size() ? cells[i] : std::string_view{};
}

std::optional<Layout> LayoutOf(const std::vector<std::string_view>& cells) {
  std::optional<Layout> layout;
  if (Cell(cells, 2) == "Measure") layout = Layout{0, 2, 7, 19};
  if (Cell(cells, 2) == "Theta-In") layout = Layout{1, 6, 11, 23};
  if (Cell(cells, 2) == "ILMNT") layout = Layout{2, 6, 11, 23};
  // Has to come after the Theta-In test: a file with both groups matches that test too, and the
  // last match wins.
  if (Cell(cells, 6) == "ILMNT") layout = Layout{3, 10, 15, 27};
  return layout;
}

// Why a file is refused, with its line (0-based; -1 for the whole file).
struct Refusal {
  int line;
  std::string reason;
};

std::optional<Refusal> ParseRow(const std::vector<std::string_view>& cells, const GonioFile& file, Row& row, int line) {
  const Layout& l = file.layout;
  // Layout 3 with 31 bands needs 27 + 31 = 58 cells. Cells beyond that, such as the effect values,
  // are ignored.
  const std::size_t needed = static_cast<std::size_t>(l.spectrum_cell + file.bands);
  if (cells.size() < needed)
    return Refusal{line, platform::text::Format("%zu cells, %zu expected", cells.size(), needed)};
  row.time = std::string(cells[1]);
  if (l.variant != 0) {
    for (int i = 0; i < 4; ++i)
      if (!ParseNumber(cells[2 + i], row.angles[i])) return Refusal{line, "an angle is not a number"};
  }
  std::array<int, 4> flags{};
  // Parsed as integers, so "1.0" is refused along with 2 or an empty cell.
  for (int i = 0; i < 4; ++i)
    if (!ParseNumber(cells[l.flag_cell + i], flags[i]) || (flags[i] != 0 && flags[i] != 1))
      return Refusal{line, "a use flag is not 0 or 1"};
  row.code = CodeOfFlags(flags);
  for (int i = 0; i < core::kSideColourValues; ++i)
    if (!ParseNumber(cells[l.x_cell + i], row.colours[i])) return Refusal{line, "a colour value is not a number"};
  row.spectrum.resize(static_cast<std::size_t>(file.bands));
  for (int b = 0; b < file.bands; ++b)
    if (!ParseNumber(cells[l.spectrum_cell + b], row.spectrum[b]))
      return Refusal{line, "a spectral value is not a number"};
  return std::nullopt;
}

// The whole block, checked before anything is stored: a cell that is no number is refused
// rather than read as 0, which would be saved over the settings' geometries and range.
std::optional<Refusal> Parse(std::string_view bytes, GonioFile& file) {
  std::vector<std::string_view> lines = Lines(bytes);
  if (lines.size() <= kColumnHeaderLine)
    return Refusal{-1, platform::text::Format("%zu lines, at least 8 expected", lines.size())};
  // The empty line that closes a block is its last row: a file of several blocks, as the
  // primary-data export writes one per panel, loads its first block instead of reading the
  // next blocks' header lines as geometries.
  const auto block_end = std::find_if(lines.begin() + kColumnHeaderLine + 1, lines.end(),
                                      [](std::string_view line) { return line.empty(); });
  // Erases from after the empty line, so that line itself stays as the last row. The limits below
  // thus apply to the first block alone.
  if (block_end != lines.end()) lines.erase(block_end + 1, lines.end());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > kMaxLineLength) return Refusal{static_cast<int>(i), "line longer than 1000 characters"};
  }
  if (lines.size() - kColumnHeaderLine - 1 > static_cast<std::size_t>(kMaxRows))
    return Refusal{-1, "more than 5000 data rows"};

  std::vector<std::vector<std::string_view>> cells(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    cells[i] = Cells(lines[i]);
    if (cells[i].size() > kMaxCells) return Refusal{static_cast<int>(i), "more than 100 cells"};
  }

  // Labels in cells 0 and 2 are not checked. A header line with fewer cells gives empty texts,
  // because Cell returns an empty view past the end.
  file.texts[0] = std::string(Cell(cells[0], 1));
  file.texts[1] = std::string(Cell(cells[0], 3));
  file.texts[2] = std::string(Cell(cells[1], 1));
  file.texts[3] = std::string(Cell(cells[1], 3));
  file.texts[4] = std::string(Cell(cells[2], 1));
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::int32_t> n = LeadingNumber(Cell(cells[3 + i], 1));
    if (!n) return Refusal{3 + i, "the wavelength is not a number"};
    file.range[i] = *n;
  }
  // The band count sizes every row: a range the settings cannot hold, more bands than a row
  // keeps, or a wavelength that is no band of the sides' fixed layout is refused here,
  // before any question.
  file.bands = core::WavelengthRangeBands(file.range);
  bool on_bands = file.bands > 0 && file.bands <= kMaxBands;
  // Checks each wavelength, not just the ends, because Store later uses the band number as an
  // index without testing it again.
  for (int b = 0; on_bands && b < file.bands; ++b) on_bands = core::SideBandOf(file.range[0] + b * file.range[2]) >= 0;
  if (!on_bands)
    return Refusal{5,
                   platform::text::Format("wavelength range %d, %d, %d", file.range[0], file.range[1], file.range[2])};

  const std::optional<Layout> layout = LayoutOf(cells[kColumnHeaderLine]);
  if (!layout) return Refusal{kColumnHeaderLine, "unknown column header"};
  file.layout = *layout;

  file.rows.resize(lines.size() - kColumnHeaderLine - 1);
  for (std::size_t k = 0; k < file.rows.size(); ++k) {
    const std::size_t line = kColumnHeaderLine + 1 + k;
    Row& row = file.rows[k];
    // The row's spectrum is still sized to the band count, since Store reads that many values from
    // every row.
    if (lines[line].empty()) {
      // An empty line (the end of a block) is a row of zeros.
      row.spectrum.assign(static_cast<std::size_t>(file.bands), 0.0);
      continue;
    }
    if (auto refusal = ParseRow(cells[line], file, row, static_cast<int>(line))) return refusal;
  }
  return std::nullopt;
}

// Angles are compared exactly, while the writer rounds to a tenth: a setting of 12.34 comes back
// as 12.3 and counts as different. The zero row of the closing empty line is compared too, so a
// settings table that continues past the file's rows also differs.
bool DiffersFromSettings(const GonioFile& file) {
  const core::SettingsRecord& s = core::SettingsBlock;
  for (int i = 0; i < 3; ++i)
    if (file.range[i] != s.WavelengthRange[i]) return true;
  const auto& geo = s.WorkingGeometry;
  for (std::size_t k = 0; k < file.rows.size(); ++k) {
    const Row& r = file.rows[k];
    if (r.angles[0] != geo.IncidenceTheta[k] || r.angles[1] != geo.IncidencePhi[k] ||
        r.angles[2] != geo.DetectionTheta[k] || r.angles[3] != geo.DetectionPhi[k])
      return true;
    if (r.code.value_or(0) != s.GeometryKinds[k]) return true;
  }
  return false;
}

// Layouts 0 and 2 ask every time; 1 and 3 ask only when range, angles or codes would change. With
// nothing to ask the answer is yes, and any reply but Yes declines.
bool Confirmed(const GonioFile& file) {
  const char* question = nullptr;
  switch (file.layout.variant) {
    case 0:
      question = "Measure Parameter was not Registered before. Do you want over write?";
      break;
    case 2:
      question = "Measure Parameter is RUDU. Do you want over write data to Current Normal Parameter?";
      break;
    default:
      if (DiffersFromSettings(file))
        question = "Measure Parameter is not same Current Settings. Do you want over write Measure data?";
      break;
  }
  if (question == nullptr) return true;
  return platform::prompt::MessageBox(question, "", MB_YESNO) == platform::prompt::IDYES;
}

// The row's spectrum must already be stored, because it is the source when the file gives no
// colours. An X of 0 is taken as the sign of that, and the closing zero row takes this path too.
void StoreColours(int slot, int k, const Row& row) {
  double* c = core::SideColourValues[slot][k];
  if (row.colours[0] != 0) {
    // The file's order puts u', v' before C*, h.
    static constexpr int kStored[core::kSideColourValues] = {
        core::kSideX, core::kSideY, core::kSideZ, core::kSideSmallX, core::kSideSmallY, core::kSideL,
        core::kSideA, core::kSideB, core::kSideU, core::kSideV,      core::kSideC,      core::kSideH};
    for (int i = 0; i < core::kSideColourValues; ++i) c[kStored[i]] = row.colours[i];
    return;
  }
  const core::ColourTriple xyz = core::GonioRowXYZ(core::SideSpectra[slot][k]);
  core::ColourTriple lab{}, lch{}, luv{};
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  core::LabToLCh(lab, lch);
  core::XYZToLuv(xyz, luv, core::kIlluminantCurrent, core::kObserverCurrent);
  const double sum = xyz[0] + xyz[1] + xyz[2];
  c[core::kSideX] = xyz[0];
  c[core::kSideY] = xyz[1];
  c[core::kSideZ] = xyz[2];
  // Without a sum x and y are 0, not what the side held before.
  c[core::kSideSmallX] = sum != 0 ? xyz[0] / sum : 0;
  c[core::kSideSmallY] = sum != 0 ? xyz[1] / sum : 0;
  c[core::kSideL] = lab[0];
  c[core::kSideA] = lab[1];
  c[core::kSideB] = lab[2];
  c[core::kSideC] = lch[1];
  c[core::kSideH] = lch[2];
  c[core::kSideU] = luv[1];
  c[core::kSideV] = luv[2];
}

void Store(int slot, const GonioFile& file) {
  core::SettingsRecord& s = core::SettingsBlock;
  auto& geo = s.WorkingGeometry;
  const int variant = file.layout.variant;
  // Clears all slots, so angles of a longer earlier table do not remain behind the file's last
  // row. Layout 0 brings no angles and leaves the current ones in place.
  if (variant == 1 || variant == 3) {
    for (float* angles : {geo.IncidenceTheta, geo.IncidencePhi, geo.DetectionTheta, geo.DetectionPhi})
      std::fill(angles, angles + core::kGeometrySlots, 0.0f);
  }

  platform::text::CopyToField(file.texts[0], core::SideSampleName[slot]);
  platform::text::CopyToField(file.texts[1], core::SidePigment[slot]);
  platform::text::CopyToField(file.texts[2], core::SideOperator[slot]);
  platform::text::CopyToField(file.texts[3], core::SideComment[slot]);
  platform::text::CopyToField(file.texts[4], core::SideDate[slot]);
  // Range and band count change together, because Block labels its columns from the one and counts
  // them by the other.
  for (int i = 0; i < 3; ++i) s.WavelengthRange[i] = file.range[i];
  core::MeasureConditions.InstrumentBandCount2 = file.bands;

  for (std::size_t row_index = 0; row_index < file.rows.size(); ++row_index) {
    const int k = static_cast<int>(row_index);
    const Row& row = file.rows[row_index];
    // Row k's time goes back to entry k, where the writer took it from.
    platform::text::CopyToField(row.time, core::SideRowTime[slot][k]);
    if (variant == 1 || variant == 3) {
      geo.IncidenceTheta[k] = row.angles[0];
      geo.IncidencePhi[k] = row.angles[1];
      geo.DetectionTheta[k] = row.angles[2];
      geo.DetectionPhi[k] = row.angles[3];
    } else if (variant == 2) {
      // The row's angles are in the other convention here and go through ConvertGonioAngles before
      // they reach the settings.
      float normal[4] = {};
      core::ConvertGonioAngles(1, row.angles, normal);
      geo.IncidenceTheta[k] = normal[0];
      geo.IncidencePhi[k] = normal[1];
      geo.DetectionTheta[k] = normal[2];
      geo.DetectionPhi[k] = normal[3];
    }
    if (row.code) s.GeometryKinds[k] = *row.code;
    double* spectrum = core::SideSpectra[slot][k];
    // Clears the full row first, as the file may cover only some of the bands. With a range from
    // 400 in steps of 20, value b = 2 goes to the band of 440 nm, wherever the fixed layout has
    // it.
    std::fill(spectrum, spectrum + kMaxBands, 0.0);
    for (int b = 0; b < file.bands; ++b)
      spectrum[core::SideBandOf(file.range[0] + b * file.range[2])] = row.spectrum[static_cast<std::size_t>(b)];
    StoreColours(slot, k, row);
  }
  // The side holds every row, the colour matching at most ten geometries.
  core::MeasureConditions.MeasuredGeometryCount = std::min(static_cast<int>(file.rows.size()), 10);
  core::SideFilled[slot] = 1;
}

GonioCsvResult Load(int slot, std::string_view path, std::string_view bytes) {
  GonioFile file;
  if (const std::optional<Refusal> refusal = Parse(bytes, file)) {
    const std::string p(path);
    if (refusal->line < 0)
      core::WriteUserOperationLog("Goniometric CSV %s refused: %s", p.c_str(), refusal->reason.c_str());
    else
      core::WriteUserOperationLog("Goniometric CSV %s refused at line %d: %s", p.c_str(), refusal->line + 1,
                                  refusal->reason.c_str());
    platform::prompt::MessageBox("Read Error.", "", MB_OK);
    return GonioCsvResult::kFailed;
  }
  if (!Confirmed(file)) return GonioCsvResult::kDeclined;
  Store(slot, file);
  // The tables already hold the file's values at this point, so a failure here means they were not
  // saved, not that they were rolled back.
  if (core::AccessSettingsFile(core::kSettingsWriteData) != 0) return GonioCsvResult::kFailed;
  return GonioCsvResult::kDone;
}

GonioCsvResult OpenRead(std::string_view path) {
  FileState& f = File();
  // Reset first, so a failed open cannot leave an earlier file ready to load.
  f.reading = false;
  const std::optional<std::vector<std::uint8_t>> bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    core::WriteUserOperationLog("Goniometric CSV %s cannot be read", std::string(path).c_str());
    platform::prompt::MessageBox("Can't Open Target !!", "", MB_OK);
    return GonioCsvResult::kFailed;
  }
  f.read_path = std::string(path);
  f.read_bytes.assign(bytes->begin(), bytes->end());
  f.reading = true;
  return GonioCsvResult::kDone;
}

GonioCsvResult LoadOpened(int slot) {
  FileState& f = File();
  if (!f.reading) {
    platform::prompt::MessageBox("Can't Open Target !!", "", MB_OK);
    return GonioCsvResult::kFailed;
  }
  const GonioCsvResult result = Load(slot, f.read_path, f.read_bytes);
  // One open serves one load: the file is given up after success, refusal and a declined question
  // alike.
  f.reading = false;
  f.read_bytes.clear();
  return result;
}

GonioCsvResult OpenWrite(std::string_view path) {
  FileState& f = File();
  f.writing = false;
  f.written.clear();
  // Writes an empty file at once, so a path that cannot be written shows on opening rather than at
  // the first block.
  if (!WriteExportFile(path, "")) return GonioCsvResult::kFailed;
  f.write_path = std::string(path);
  f.writing = true;
  return GonioCsvResult::kDone;
}

GonioCsvResult WriteBlock(int slot, const GonioHeaderTable& header) {
  FileState& f = File();
  if (!f.writing) {
    platform::prompt::MessageBox("Can't Open Result !!", "", MB_OK);
    return GonioCsvResult::kFailed;
  }
  // Built beside the collected text and taken over only after the file is written. A failed block
  // is therefore not in the next attempt's text, and calling again does not double it.
  std::string next = f.written + Block(slot, header);
  if (!WriteExportFile(f.write_path, next)) return GonioCsvResult::kFailed;
  f.written = std::move(next);
  return GonioCsvResult::kDone;
}

// Writes nothing, as each block is already in the file. It also drops a file opened for reading.
void Close() {
  FileState& f = File();
  f = FileState{};
}

}  // namespace

GonioCsvResult GonioMeasurementCsv(int op, int slot, const GonioHeaderTable& header, std::string_view path) {
  const bool uses_slot =
      op == kGonioCsvRead || op == kGonioCsvWrite || op == kGonioCsvLoad || op == kGonioCsvWriteBlock;
  if (uses_slot && (slot < 0 || slot >= core::kSideCount)) {
    core::WriteUserOperationLog("Goniometric CSV: no measurement side %d", slot);
    return GonioCsvResult::kFailed;
  }
  switch (op) {
    case kGonioCsvRead: {
      if (const GonioCsvResult r = OpenRead(path); r != GonioCsvResult::kDone) return r;
      return LoadOpened(slot);
    }
    case kGonioCsvOpenRead:
      return OpenRead(path);
    case kGonioCsvLoad:
      return LoadOpened(slot);
    case kGonioCsvWrite: {
      GonioCsvResult r = OpenWrite(path);
      if (r == GonioCsvResult::kDone) r = WriteBlock(slot, header);
      // Closed on failure too, so a block write after this needs a new open.
      Close();
      return r;
    }
    case kGonioCsvOpenWrite:
      return OpenWrite(path);
    case kGonioCsvWriteBlock:
      return WriteBlock(slot, header);
    case kGonioCsvClose:
      Close();
      return GonioCsvResult::kDone;
    default:
      return GonioCsvResult::kFailed;
  }
}

}  // namespace database
