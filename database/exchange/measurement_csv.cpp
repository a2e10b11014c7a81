/*
 * Builds measurement and sample-sheet CSV text in memory and hands the finished string to
 * WriteExportFile in one call. The small line writers each append rows to the same string, with a
 * label in the first cell and one geometry per column after it. Both exporters fix the column
 * count first and pass it to those writers, so rows of geometry, spectrum and colour stay aligned.
 * Colours are not taken from the caller: they are computed from the spectra under the current
 * illuminant and observer. ExportMeasurementCsv only resolves a path from the kind of measurement
 * and then continues in ExportGonioCsv, while ExportSampleSheetCsv gets its path and its choice of
 * sections from the caller.
 */
#include "database/exchange/measurement_csv.h"

#include <algorithm>
#include <string>

#include "appearance/incidence_groups.h"
#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace database {

namespace {

// The colour tables hold 100 geometries.
constexpr int kMaxColumns = 100;
// With the 10 nm step used in SpectrumLines, 31 bands run from 400 nm to 700 nm (400 + 10 * 30).
constexpr int kMaxBands = 31;

// Three tabs, ctime's 24 characters and a blank.
std::string TimeLine() { return "\t\t\t" + core::CTimeText(core::LogClockNow()).substr(0, 24) + " \r\n"; }

bool FixedEightGeometries() { return instruments::IsLctfCamera(core::CurrentInstrumentModel); }

// The measured geometries, as many as the block holds rows.
int MeasuredColumns(std::size_t rows) {
  // Columns index both the spectra and the fixed colour arrays, so the count is held to the
  // smaller of the two: 3 rows with a configured count of 5 give 3 columns.
  const int held = static_cast<int>(std::min<std::size_t>(rows, kMaxColumns));
  // For these models the configured count is ignored; fewer than eight rows still shorten the
  // table.
  if (FixedEightGeometries()) return std::min(8, held);
  // A negative count becomes 0, which leaves rows holding just their label.
  return std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, held);
}

int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, kMaxBands); }

// With fixed_eight the angles come from the classification, otherwise from the working geometry in
// the settings. The caller must keep columns within whichever source applies, since nothing is
// checked here.
void GeometryLines(std::string& out, int columns, bool fixed_eight) {
  const auto& geo = core::SettingsBlock.WorkingGeometry;
  // These models' eight fixed geometries, as the classification gives them: one group lit at
  // its incidence and seen at each member's angle, in plane.
  static appearance::IncidenceGroups groups;
  // The groups object is static and shared between calls; it is refilled here before each use and
  // not read when fixed_eight is false.
  if (fixed_eight) appearance::ClassifyMeasurementGeometries(groups);
  static constexpr const char* kLabels[4] = {"Theta in", "Phai in", "Theta out", "Phai out"};
  for (int line = 0; line < 4; ++line) {
    out += kLabels[line];
    for (int g = 0; g < columns; ++g) {
      double v = 0;
      if (fixed_eight) {
        if (line == 0) v = groups.incidences[0];
        if (line == 2) v = groups.aspecular[0][g];
      } else {
        // The order must match kLabels, as the same line index picks both the label and the array.
        const float* arrays[4] = {geo.IncidenceTheta, geo.IncidencePhi, geo.DetectionTheta, geo.DetectionPhi};
        v = arrays[line][g];
      }
      AppendFormat(out, ",%6.1f", v);
    }
    out += "\r\n";
  }
}

// Turns the table round: spectra are stored by geometry, while the file has one row per band.
// Values are scaled by 100, so 0.4512 is written as 45.120.
void SpectrumLines(std::string& out, MeasurementRows spectra, int columns) {
  for (int b = 0; b < Bands(); ++b) {
    AppendFormat(out, "%dnm", 400 + 10 * b);
    for (int g = 0; g < columns; ++g) AppendFormat(out, ",%7.3f", spectra[g][b] * 100);
    out += "\r\n";
  }
}

// Has room for kMaxColumns geometries and starts zeroed, so entries past the exported columns stay
// 0.
struct Colours {
  core::ColourTriple xyz[kMaxColumns]{};
  core::ColourTriple lab[kMaxColumns]{};
};

// The columns argument must exceed neither kMaxColumns nor the number of spectra rows; the callers
// limit it beforehand.
Colours ColoursOf(MeasurementRows spectra, int columns) {
  Colours c;
  for (int g = 0; g < columns; ++g) {
    core::SpectrumToXYZFrom400(spectra[g].data(), c.xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
    // Lab is derived from the XYZ just stored, so the order matters, and both steps must use the
    // same illuminant and observer selectors.
    core::XYZToLab(c.xyz[g], c.lab[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }
  return c;
}

void TripleLines(std::string& out, const core::ColourTriple* values, int columns, const char* const (&labels)[3]) {
  for (int i = 0; i < 3; ++i) {
    out += labels[i];
    for (int g = 0; g < columns; ++g) AppendFormat(out, ",%7.3f", values[g][i]);
    out += "\r\n";
  }
}

void LabLines(std::string& out, const Colours& c, int columns) { TripleLines(out, c.lab, columns, {"L*", "a*", "b*"}); }

// The observer setting changes just the row labels here; the numbers were already computed in
// ColoursOf.
void XyzLines(std::string& out, const Colours& c, int columns) {
  if (core::SettingsBlock.ObserverSetting == core::kObserver10)
    TripleLines(out, c.xyz, columns, {"X10", "Y10", "Z10"});
  else
    TripleLines(out, c.xyz, columns, {"X", "Y", "Z"});
}

std::string WorkName(int work) {
  if (work < 0 || work >= core::kWorkCount) return {};
  return platform::text::FromField(core::WorkTable[work].Name);
}

// The measured-data file's name from its last separator up to its first point.
std::string MeasureDataBaseName() {
  std::string path = platform::text::FromField(core::SettingsBlock.MeasureDataFilePath);
  // Both separators are accepted. For example, "D:\Data\batch.01.dat" gives "batch.01.dat" here
  // and "batch" after the cut at the first point.
  const std::size_t slash = path.find_last_of("\\/");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  return base;
}

}  // namespace

// An empty result means that no file name exists for the request, and callers must test for it
// before writing. Which of index, sub and name matter depends on the kind.
std::string MeasurementCsvPath(int index, int kind, int sub, std::string_view name) {
  const std::string& data = core::DataFolder;
  switch (kind) {
    case kMeasuredTarget:
    case kMeasuredTrial:
    case kMeasuredSubstrate:
      // The index selects a row of the work table for the name, so it is checked before use.
      if (index < 0 || index >= core::kWorkCount) return {};
      // Numbers in the name are one-based: index 4 and sub 0 give "CD0501", followed by the kind.
      // The kind digit keeps target, trial and substrate files of one work apart.
      return platform::text::Format("%s\\Csv\\CD%02d%02d%d_%s.csv", data.c_str(), index + 1, sub + 1, kind,
                                    FileNameText(WorkName(index)).c_str());
    case kMeasuredWhitePanel:
      // Here index goes only into the name: index 2 and sub 0 give "B0003001_W.csv".
      return platform::text::Format("%s\\Csv\\B%04d%03d_W.csv", data.c_str(), index + 1, sub + 1);
    case kMeasuredBlackPanel:
      return platform::text::Format("%s\\Csv\\B%04d%03d_B.csv", data.c_str(), index + 1, sub + 1);
    case kMeasuredDataRecord:
      // The name comes from the measured-data file in the settings plus the one-based sub, so sub
      // 41 ends in "_00042.csv"; index and name are ignored.
      return platform::text::Format("%s\\Csv\\%s_%05d.csv", data.c_str(), FileNameText(MeasureDataBaseName()).c_str(),
                                    sub + 1);
    case kMeasuredSample:
      return platform::text::Format("%s\\Csv\\%s.csv", data.c_str(), FileNameText(name).c_str());
    case kMeasureMode:
      return data + "\\Csv\\MeasureMode.csv";
    // The shader inputs go to fixed paths outside the data folder, so a later export of the same
    // side uses the same file name again.
    case kShaderInputA:
      return "C:\\Corvane\\Information\\Rlzd_A.csv";
    case kShaderInputB:
      return "C:\\Corvane\\Information\\Rlzd_B.csv";
    default:
      return {};
  }
}

// Without a path the failure is logged and nothing is written; otherwise the result is that of
// ExportGonioCsv.
bool ExportMeasurementCsv(MeasurementRows spectra, std::span<const double, 10> texture, int index, int kind, int sub,
                          std::string_view name) {
  const std::string path = MeasurementCsvPath(index, kind, sub, name);
  if (path.empty()) {
    core::WriteUserOperationLog("Measurement CSV export: no file name for kind %d, index %d", kind, index);
    return false;
  }
  return ExportGonioCsv(spectra, texture, kind, name, path);
}

bool ExportGonioCsv(MeasurementRows spectra, std::span<const double, 10> texture, int kind, std::string_view name,
                    std::string_view path) {
  const int columns = MeasuredColumns(spectra.size());
  std::string out = TimeLine();
  // The second line is a title. Shader inputs leave it blank but still get the line end below, so
  // the rows that follow keep their positions for all kinds.
  if (kind == kMeasureMode)
    out += "Measure Mode";
  else if (kind != kShaderInputA && kind != kShaderInputB)
    out += name;
  out += "\r\n";
  GeometryLines(out, columns, FixedEightGeometries());
  SpectrumLines(out, spectra, columns);
  const Colours colours = ColoursOf(spectra, columns);
  LabLines(out, colours, columns);
  XyzLines(out, colours, columns);
  if (kind == kShaderInputA || kind == kShaderInputB) {
    // Shader inputs write the ten texture values by position, and the blank labels at 5 to 7 still
    // carry their values. The other branch picks values through the kTexture indices instead.
    static constexpr const char* kLabels[10] = {"Particle_A", "Particle_B", "Sparkle_A", "Sparkle_B", "Sparkle_C",
                                                " ",          " ",          " ",         "Peal",      "Reflection"};
    for (int i = 0; i < 10; ++i) AppendFormat(out, "%s,%7.3f\r\n", kLabels[i], texture[i]);
  } else {
    // The leading comma leaves the label cell empty, so 15, 45 and 75 head the value columns; the
    // rows below must list their values in that order.
    out += "\r\n,15,45,75\r\n";
    AppendFormat(out, "S_G,%5.2f,%5.2f,%5.2f\r\n", texture[core::kTextureSg15], texture[core::kTextureSg45],
                 texture[core::kTextureSg75]);
    AppendFormat(out, "S_i,%5.2f,%5.2f,%5.2f\r\n", texture[core::kTextureSi15], texture[core::kTextureSi45],
                 texture[core::kTextureSi75]);
    AppendFormat(out, "S_a,%5.2f,%5.2f,%5.2f\r\n", texture[core::kTextureSa15], texture[core::kTextureSa45],
                 texture[core::kTextureSa75]);
    AppendFormat(out, "G,%5.2f\r\n", texture[core::kTextureG]);
  }
  return WriteExportFile(path, out);
}

namespace {

// Describes one run of slots printed under a single code. The pointers borrow from the
// SampleSheetFormula and are valid only while it lives.
struct FormulaGroup {
  const char* code;
  int category;
  const int* ids;
  const double* amounts;
  int first, last;  // slots, inclusive
};

// The layout decides how the same slot arrays are divided between coats and which codes they get.
// An unknown layout appends nothing.
void FormulaLines(std::string& out, const SampleSheetFormula& f, int layout) {
  const FormulaGroup two_coat[] = {{"A", core::kAbsorption, f.absorption_ids, f.absorption_amounts, 0, 5},
                                   {"M", core::kMetallic, f.metallic_ids, f.metallic_amounts, 0, 2},
                                   {"P", core::kPearl, f.pearl_ids, f.pearl_amounts, 0, 2},
                                   {"F", core::kFlopControl, f.flop_ids, f.flop_amounts, 0, 2}};
  // Absorption slots 0 to 3 belong to BA and 4 to 5 to TA, while flop slot 0 is BW and slots 1 to
  // 2 are TF.
  const FormulaGroup three_coat[] = {{"BA", core::kAbsorption, f.absorption_ids, f.absorption_amounts, 0, 3},
                                     {"BW", core::kFlopControl, f.flop_ids, f.flop_amounts, 0, 0},
                                     {"TA", core::kAbsorption, f.absorption_ids, f.absorption_amounts, 4, 5},
                                     {"TM", core::kMetallic, f.metallic_ids, f.metallic_amounts, 0, 2},
                                     {"TP", core::kPearl, f.pearl_ids, f.pearl_amounts, 0, 2},
                                     {"TF", core::kFlopControl, f.flop_ids, f.flop_amounts, 1, 2}};
  // Differs from three_coat in that metallic and pearl carry B codes and the flop slots split
  // after slot 1, leaving slot 2 for TF.
  const FormulaGroup candy[] = {{"BA", core::kAbsorption, f.absorption_ids, f.absorption_amounts, 0, 3},
                                {"BM", core::kMetallic, f.metallic_ids, f.metallic_amounts, 0, 2},
                                {"BP", core::kPearl, f.pearl_ids, f.pearl_amounts, 0, 2},
                                {"BF", core::kFlopControl, f.flop_ids, f.flop_amounts, 0, 1},
                                {"TA", core::kAbsorption, f.absorption_ids, f.absorption_amounts, 4, 5},
                                {"TF", core::kFlopControl, f.flop_ids, f.flop_amounts, 2, 2}};
  std::span<const FormulaGroup> groups;
  switch (layout) {
    case 0:
      out += "2 Coat/Solid\r\n";
      groups = two_coat;
      break;
    case 1:
      out += "3 Coat\r\n";
      groups = three_coat;
      break;
    case 2:
      out += "3 Candy\r\n";
      groups = candy;
      break;
    default:
      return;
  }
  for (const FormulaGroup& g : groups) {
    for (int slot = g.first; slot <= g.last; ++slot) {
      const int id = g.ids[slot];
      // An id of -1 ends this group only. With absorption slot 1 empty, BA stops after slot 0, yet
      // TA still starts at slot 4.
      if (id == -1) break;
      if (!IsColorantId(id)) continue;  // an id from outside that names no colorant
      AppendFormat(out, "%s,%s,%7.3f\r\n", g.code,
                   platform::text::FromField(core::ColorantName[g.category][id]).c_str(), g.amounts[slot]);
    }
  }
}

}  // namespace

// A section is written only when its flag is exactly 1; the time line and the blank line after it
// are written regardless.
bool ExportSampleSheetCsv(const core::AngleSpectra& spectra, const SampleSheetFormula& formula, int layout,
                          const std::string (&titles)[5], const std::string (&texts)[5], std::string_view path,
                          const int (&sections)[7]) {
  // Uses GeometryCount, whereas the measurement export uses MeasuredGeometryCount, and has no
  // special case for the fixed-eight models.
  const int columns = std::clamp(core::MeasureConditions.GeometryCount, 0, static_cast<int>(spectra.size()));
  const Colours colours = ColoursOf(spectra, columns);
  std::string out = TimeLine() + "\r\n";
  if (sections[kSheetGeometry] == 1) GeometryLines(out, columns, false);
  if (sections[kSheetSpectra] == 1) SpectrumLines(out, spectra, columns);
  if (sections[kSheetLab] == 1) LabLines(out, colours, columns);
  if (sections[kSheetXyz] == 1) XyzLines(out, colours, columns);
  if (sections[kSheetDisplayRgb] == 1) {
    // Conversion gives three channels per geometry but the file needs one row per channel, so all
    // columns are converted before any row is written.
    int rgb[kMaxColumns][3] = {};
    for (int g = 0; g < columns; ++g) core::XYZToDisplayRGB(colours.xyz[g], rgb[g]);
    static constexpr const char* kLabels[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
      out += kLabels[i];
      for (int g = 0; g < columns; ++g) AppendFormat(out, ",%3d", rgb[g][i]);
      out += "\r\n";
    }
    out += "\r\n";
  }
  if (sections[kSheetFormula] == 1) FormulaLines(out, formula, layout);
  if (sections[kSheetTexts] == 1) {
    out += "\r\n";
    for (int i = 0; i < 5; ++i) AppendFormat(out, "%s,%s\r\n", titles[i].c_str(), texts[i].c_str());
  }
  return WriteExportFile(path, out);
}

}  // namespace database
