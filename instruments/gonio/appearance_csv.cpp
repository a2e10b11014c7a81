/*
 * Writes a side's rows as CSV text and loads a main file back into a side. The public writers
 * choose a header version and a kind, FormatAppearanceCsv builds the whole text in memory, and
 * WriteText puts it on disk. Reading runs in two passes, so a refused or declined file changes
 * nothing. The geometry, the usage kinds and the wavelength range lie in core::SettingsBlock and
 * are shared by all sides: loading a file into one side also changes how the others are written.
 * Writer and reader agree by position, with seven header lines, the column line at index 7 and
 * rows from index 8.
 */
#include "instruments/gonio/appearance_csv.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_tables.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/gonio_bands.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace instruments::gonio {

namespace {

// The refusal text in ReadMainFile spells this limit out as 5000, so the two have to change
// together.
constexpr int kMaxRows = core::kSideRows;

using platform::text::AppendFormat;

// Four zero angles mark the end of the geometry list, so a row that is to be written needs at
// least one angle other than 0.
bool RowIsEmpty(int r) {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  return w.IncidenceTheta[r] == 0 && w.IncidencePhi[r] == 0 && w.DetectionTheta[r] == 0 && w.DetectionPhi[r] == 0;
}

// Each label brings its own leading comma, and an unlisted code still fills the field, so the
// columns after it keep their place.
const char* FilterLabel(int code) {
  switch (code) {
    case 11:
      return ",Sample 3/10";
    case 12:
      return ",Sample 1/10";
    case 13:
      return ",Sample 3/100";
    case 14:
      return ",Sample 1/100";
    case 15:
    case 25:
      return ",G1";
    case 16:
      return ",Sample 3/10+G1";
    case 17:
      return ",Sample 1/10+G1";
    case 18:
      return ",Sample 3/100+G1";
    case 19:
      return ",Sample 1/100+G1";
    case 21:
      return ",Ref 3/10";
    case 22:
      return ",Ref 1/10";
    case 23:
      return ",Ref 3/100";
    case 24:
      return ",Ref 1/100";
    case 26:
      return ",Ref 3/10+G1";
    case 27:
      return ",Ref 1/10+G1";
    case 28:
      return ",Ref 3/100+G";
    case 29:
      return ",Ref 1/100+G";
    default:
      return ",--";
  }
}

void Header(std::string& out, int version, int side) {
  AppendFormat(out, "SAMPLE NAME:,%s,PIGMENT:,%s\r\n", core::SideSampleName[side], core::SidePigment[side]);
  AppendFormat(out, "OPERATER:,%s,COMMENT:,%s\r\n", core::SideOperator[side], core::SideComment[side]);
  out += AppearanceCsvSettingsLines(version, side);
}

}  // namespace

std::string AppearanceCsvSettingsLines(int version, int side) {
  std::string out;
  const auto& range = core::SettingsBlock.WavelengthRange;
  const auto& p = core::RuduMachineParams;
  const int unit = core::GonioMachineState.OptionUnit;
  if (version == 2) {
    static constexpr const char* kKinds[5] = {"NORMAL", "SC-BaSO4", "MC-BaSO4", "SC-PTB", "MC-PTB"};
    // The clamp keeps an out-of-range kind inside the table: 7 is written as "MC-PTB".
    AppendFormat(out, "DATE:,%s,CALIBRATION:,%s\r\n", core::SideDate[side],
                 kKinds[std::clamp(core::CalibrationKind, 0, 4)]);
    AppendFormat(out, "WAVE LENGTH FROM:,%3d, H.P. Tilt,%d\r\n", range[0], p.TiltHomeInterval);
    AppendFormat(out, "WAVE LENGTH TO:,%3d, H.P. Rot., %d\r\n", range[1], p.RotateHomeInterval);
    AppendFormat(out, "WAVE LENGTH INTERVAL:,%3d, Rotation, %s\r\n", range[2],
                 p.RotationMode == 1 ? "One Way" : "Minimum");
  } else {
    AppendFormat(out, "DATE:,%s\r\n", core::SideDate[side]);
    AppendFormat(out, "WAVE LENGTH FROM:,%3d\r\n", range[0]);
    AppendFormat(out, "WAVE LENGTH TO:,%3d\r\n", range[1]);
    AppendFormat(out, "WAVE LENGTH INTERVAL:,%3d\r\n", range[2]);
  }
  // A unit that is neither of the two named ones is written as the plain machine, mode 0.
  if (unit == core::kOptionTiltRotate) {
    AppendFormat(out, "OPTION UNIT:,MODE,2,RUDU-2B + Tilt and Rotate Unit%s\r\n",
                 version == 2 ? (core::ApertureSize == 1 ? ",LAV" : ",SAV") : "");
  } else if (unit == core::kOptionTilt) {
    out += "OPTION UNIT:,MODE,1,RUDU-2B + Tilt Unit\r\n";
  } else {
    out += "OPTION UNIT:,MODE,0,RUDU-2B\r\n";
  }
  return out;
}

namespace {

// Bit 0 stands for the normal angles and bit 1 for the goniometer angles, so both switches on give
// 3. The value indexes the heading table and is tested bit by bit for each row.
int ColumnSet() { return (core::ColumnSetSwitches[0] ? 1 : 0) + 2 * (core::ColumnSetSwitches[1] ? 1 : 0); }

// An empty text is FormatAppearanceCsv's sign for a range off the band grid; the target file is
// then left untouched.
void WriteText(std::string_view path, const std::string& text) {
  if (text.empty()) {
    platform::prompt::MessageBox("The measuring wavelength range does not fit the goniometer's bands (390 to 730 nm).");
    return;
  }
  if (!platform::fs::WriteFileAtomically(path, text)) platform::prompt::MessageBox("Can't Open Result !!");
}

const std::string& FieldAt(const std::vector<std::string>& f, std::size_t i) { return CsvField(f, i); }
// Text that does not start with a number reads as 0, without an error.
double Decimal(const std::vector<std::string>& f, std::size_t i) { return std::atof(FieldAt(f, i).c_str()); }
int Integer(const std::vector<std::string>& f, std::size_t i) { return std::atoi(FieldAt(f, i).c_str()); }

// Each refusal shows one message and returns before the load pass, so the side and the settings
// keep their old contents.
void ReadMainFile(int side, std::string_view path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox("Can't Open Target !!");
    return;
  }
  // Check pass: the whole file is validated before anything is stored.
  std::string refusal;
  const auto lines =
      SplitGonioCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), refusal);
  auto refuse = [](const std::string& why) { platform::prompt::MessageBox(why); };
  if (!refusal.empty()) return refuse(refusal);
  // Seven header lines and the column line are the least a file can have. 48 lines give 40 rows;
  // exactly 8 give none and are still accepted.
  if (lines.size() < 8) return refuse("The file is not an appearance measurement file.");
  const int rows = static_cast<int>(lines.size()) - 8;
  if (rows > kMaxRows) return refuse("The file has more than 5000 rows.");
  const int start = Integer(lines[3], 1), end = Integer(lines[4], 1), interval = Integer(lines[5], 1);
  const int n = GonioRangeBands(start, end, interval);
  if (n == 0) return refuse("The file's wavelength range does not fit the goniometer's bands (390 to 730 nm).");
  const int set = CsvColumnSet(lines[7]);
  if (set < 0) return refuse("The file is not an appearance measurement file.");
  // The flags follow number, time and the angle columns: no angles put them at field 2, one group
  // of four at 6, both groups at 2 + 8 = 10.
  const std::size_t flag_field = set == 0 ? 2 : set == 3 ? 10 : 6;
  const std::size_t spectrum_field = CsvSpectrumField(set);

  const auto& w = core::SettingsBlock.WorkingGeometry;
  const auto& range = core::SettingsBlock.WavelengthRange;
  bool differs = start != range[0] || end != range[1] || interval != range[2];
  std::vector<int> codes(rows, -1);
  for (int r = 0; r < rows; ++r) {
    const auto& f = lines[8 + r];
    int flags[4];
    for (int k = 0; k < 4; ++k) flags[k] = Integer(f, flag_field + k);
    codes[r] = UsageCode(flags);
    // Cast to float because the stored geometry is float: a decimal such as 12.3 kept as double
    // would not compare equal to its float form.
    const float a[4] = {static_cast<float>(Decimal(f, 2)), static_cast<float>(Decimal(f, 3)),
                        static_cast<float>(Decimal(f, 4)), static_cast<float>(Decimal(f, 5))};
    // A negative usage code is compared as kind 0. The file carries angles with one decimal, so a
    // stored angle of 12.34 comes back as 12.3 and counts as a difference.
    if (a[0] != w.IncidenceTheta[r] || a[1] != w.IncidencePhi[r] || a[2] != w.DetectionTheta[r] ||
        a[3] != w.DetectionPhi[r] || std::max(codes[r], 0) != core::SettingsBlock.GeometryKinds[r]) {
      differs = true;
    }
  }
  // `differs` matters for sets 1 and 3 only. Without normal angles, fields 2 to 5 hold flags (set
  // 0) or goniometer angles (set 2), and those sets always ask their own question. A file that
  // matches the settings loads without asking.
  const char* question = nullptr;
  if (set == 0) {
    question = "Measure Parameter was not Registered before. Do you want over write?";
  } else if (set == 2) {
    question = "Measure Parameter is RUDU. Do you want over write data to Current Normal Parameter?";
  } else if (differs) {
    question = "Measure Parameter is not same Current Settings. Do you want over write Measure data?";
  }
  if (question && platform::prompt::MessageBox(question, "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) {
    return;
  }

  // Load pass.
  auto& wg = core::SettingsBlock.WorkingGeometry;
  // Cleared first so that rows beyond the file's last one are zero and end the geometry list
  // there.
  if (set == 1 || set == 3) {
    std::memset(wg.IncidenceTheta, 0, sizeof wg.IncidenceTheta);
    std::memset(wg.IncidencePhi, 0, sizeof wg.IncidencePhi);
    std::memset(wg.DetectionTheta, 0, sizeof wg.DetectionTheta);
    std::memset(wg.DetectionPhi, 0, sizeof wg.DetectionPhi);
  }
  platform::text::CopyToField(FieldAt(lines[0], 1), core::SideSampleName[side]);
  platform::text::CopyToField(FieldAt(lines[0], 3), core::SidePigment[side]);
  platform::text::CopyToField(FieldAt(lines[1], 1), core::SideOperator[side]);
  platform::text::CopyToField(FieldAt(lines[1], 3), core::SideComment[side]);
  platform::text::CopyToField(FieldAt(lines[2], 1), core::SideDate[side]);
  core::SettingsBlock.WavelengthRange[0] = start;
  core::SettingsBlock.WavelengthRange[1] = end;
  core::SettingsBlock.WavelengthRange[2] = interval;
  core::MeasureConditions.InstrumentBandCount2 = n;
  for (int r = 0; r < rows; ++r) {
    const auto& f = lines[8 + r];
    platform::text::CopyToField(FieldAt(f, 1), core::SideRowTime[side][r]);
    const float a[4] = {static_cast<float>(Decimal(f, 2)), static_cast<float>(Decimal(f, 3)),
                        static_cast<float>(Decimal(f, 4)), static_cast<float>(Decimal(f, 5))};
    float normal[4] = {a[0], a[1], a[2], a[3]};
    // Set 2 has goniometer angles in fields 2 to 5, while the working geometry is kept in normal
    // angles.
    if (set == 2) core::ConvertGonioAngles(1, a, normal);  // an all-zero row stays zero
    // A file without angle columns leaves the current geometry as it is; what was read into `a`
    // are flags then.
    if (set != 0) {
      wg.IncidenceTheta[r] = normal[0], wg.IncidencePhi[r] = normal[1];
      wg.DetectionTheta[r] = normal[2], wg.DetectionPhi[r] = normal[3];
    }
    // Flags without a usage code leave the row's present kind alone.
    if (codes[r] >= 0) core::SettingsBlock.GeometryKinds[r] = codes[r];
    // Column k goes to the band of its wavelength, not to index k: from 400 nm in steps of 20,
    // column 2 is 440 nm and lands in band 5.
    for (int k = 0; k < n; ++k)
      core::SideSpectra[side][r][GonioBandOf(start + k * interval)] = Decimal(f, spectrum_field + k);
    // Runs after the row's spectrum is stored. The file's own twelve colour fields are not read.
    GonioRowColourValues(side, r);
  }
  // The stored rows are polar angles whatever the file's columns were, so a definition kept
  // in goniometer settings before would otherwise have them read as goniometer settings.
  if (set != 0) {
    core::SettingsBlock.GeometryCoordinateSetting = 0;
    core::CurrentGeometryCoordinates = 0;
  }
  core::MeasurementRowCount = rows;
  core::AccessSettingsFile(1);
  // Set last, when the rows, the range and the row count all belong to the new file.
  core::SideFilled[side] = 1;
}

}  // namespace

// The companion has no wavelength columns, so it is built even when the range does not fit the
// bands; the main file comes back empty then.
std::string FormatAppearanceCsv(int version, CsvKind kind, int side) {
  side = std::clamp(side, 0, core::kSideCount - 1);
  const auto& range = core::SettingsBlock.WavelengthRange;
  const int n = GonioRangeBands(range[0], range[1], range[2]);
  if (kind == CsvKind::kMain && n == 0) return {};
  std::string out;
  Header(out, version, side);
  const int set = ColumnSet();
  // Indexed by ColumnSet. In set 3 the normal angles come before the goniometer angles, and the
  // row loop has to write them in that order.
  static constexpr const char* kAngles[4] = {"", "Theta-In,Phai-In,Theta-Out,Phai-Out,", "ILMNT,RCV,TILT,ROT,",
                                             "Theta-In,Phai-In,Theta-Out,Phai-Out,ILMNT,RCV,TILT,ROT,"};
  out += "Number,Time,";
  out += kAngles[set];
  out += "Measure,CCM,Graph-Ref,Graph-Lab,Filter,";
  if (kind == CsvKind::kMain) {
    out += "X,Y,Z,x,y,L*,a*,b*,u',v',C*,h";
    // The heading is the wavelength itself: from 400 in steps of 10, column 3 reads "430nm".
    for (int k = 0; k < n; ++k) AppendFormat(out, ",%3dnm", range[0] + k * range[2]);
  } else {
    out += "Receive,Illuminant";
  }
  out += "\r\n";
  // Stops at the first empty row, so rows behind a gap are not written. The end is judged by the
  // working geometry, while the angles printed come from the two angle tables.
  for (int r = 0; r < core::kSideRows && !RowIsEmpty(r); ++r) {
    std::string line;
    AppendFormat(line, "%d,%s", r + 1, core::SideRowTime[side][r]);
    if (set & 1) {
      for (float v : core::NormAngleTable[r]) AppendFormat(line, ",%6.1f", v);
    }
    if (set & 2) {
      for (float v : core::RuduAngleTable[r]) AppendFormat(line, ",%6.1f", v);
    }
    const auto flags = UsageFlags(core::SettingsBlock.GeometryKinds[r]);
    for (int k = 0; k < 4; ++k) AppendFormat(line, ",%d", flags[k]);
    line += FilterLabel(core::SideFilterCode[side][r]);
    if (kind == CsvKind::kMain) {
      const double* c = core::SideColourValues[side][r];
      // The five groups give 3 + 2 + 3 + 2 + 2 = 12 fields in the order of the heading. The
      // readers find the spectrum by position, so a value added or dropped here would shift it.
      AppendFormat(line, ",%8.2f,%8.2f,%8.2f", c[core::kSideX], c[core::kSideY], c[core::kSideZ]);
      AppendFormat(line, ",%6.4f,%6.4f", c[core::kSideSmallX], c[core::kSideSmallY]);
      AppendFormat(line, ",%8.2f,%8.2f,%8.2f", c[core::kSideL], c[core::kSideA], c[core::kSideB]);
      AppendFormat(line, ",%6.4f,%6.4f", c[core::kSideU], c[core::kSideV]);
      AppendFormat(line, ",%8.2f,%8.2f", c[core::kSideC], c[core::kSideH]);
      for (int k = 0; k < n; ++k)
        AppendFormat(line, ",%9.5f", core::SideSpectra[side][r][GonioBandOf(range[0] + k * range[2])]);
    } else {
      AppendFormat(line, ",%d,%d", core::SideReceiveReading[side][r], core::SideIlluminantReading[side][r]);
    }
    out += line + "\r\n";
  }
  return out;
}

void AccessAppearanceCsv(int mode, int side, std::string_view path) {
  // The side is clamped here because ReadMainFile indexes with it directly; the writing path is
  // clamped in FormatAppearanceCsv. Other modes do nothing.
  if (mode == 0) ReadMainFile(std::clamp(side, 0, core::kSideCount - 1), path);
  if (mode == 1) WriteText(path, FormatAppearanceCsv(2, CsvKind::kMain, side));
}

void WriteAppearanceEncoderCsv(int side, std::string_view path) {
  WriteText(path, FormatAppearanceCsv(2, CsvKind::kCompanion, side));
}

void AccessSequenceCsv(int mode, int side, std::string_view path) {
  // There is no reading mode here: any mode but 1 returns without a message.
  if (mode == 1) WriteText(path, FormatAppearanceCsv(1, CsvKind::kMain, side));
}

void WriteSequenceEncoderCsv(int side, std::string_view path) {
  WriteText(path, FormatAppearanceCsv(1, CsvKind::kCompanion, side));
}

std::string SequenceCsvPath() {
  const std::string saved = platform::text::FromField(core::CsvSavePath);
  return saved.empty() ? "c:\\Corvane\\MeasureData.csv" : saved;
}

// Cuts the last four characters whatever they are, so the saved name should end in a three-letter
// extension: "run1.csv" becomes "run1_ER.csv". The fixed name follows the same pattern.
std::string SequenceEncoderCsvPath() {
  const std::string saved = platform::text::FromField(core::CsvSavePath);
  if (saved.empty()) return "c:\\Corvane\\MeasureData_ER.csv";
  // A path of fewer than four characters has no extension to replace.
  return (saved.size() >= 4 ? saved.substr(0, saved.size() - 4) : saved) + "_ER.csv";
}

// With the execute path "e:\run", the saved file "d:\data\a.csv" gives "e:\run\a.csv". The
// separator is added here, so the setting is expected without one at its end.
std::string ExecuteCopyPath(std::string_view saved_path) {
  const std::string execute = platform::text::FromField(core::SettingsBlock.ExecutePath);
  if (execute.empty()) return {};
  if (saved_path.empty()) return execute + "\\MeasureData.csv";
  // The copy goes into the execute folder under the saved file's name, also for a name picked
  // outside the drive (a host path) or one without a folder.
  const std::size_t slash = saved_path.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? saved_path : saved_path.substr(slash + 1);
  return execute + "\\" + std::string(name);
}

}  // namespace instruments::gonio
