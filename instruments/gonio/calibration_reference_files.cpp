/*
 * Loads reference spectra and filter factors into core::RuduMachineParams and writes calibration
 * spectra as CSV files. The reference files have the layout of the appearance main file, so the
 * checks and field positions match those of its reader, and the written header takes its settings
 * lines from AppearanceCsvSettingsLines. A reference file is checked completely before ReadInto
 * clears and fills the chosen set.
 */
#include "instruments/gonio/calibration_reference_files.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/appearance_csv.h"
#include "instruments/gonio/gonio_bands.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace instruments::gonio {

namespace {

using platform::text::AppendFormat;

// Expects a range that fits the bands and a valid column set, both checked by the caller. File
// rows past N are ignored; rows and bands the file lacks stay zero from the memset.
template <int N>
void ReadInto(const std::vector<std::vector<std::string>>& lines, int start, int interval, int bands, int column_set,
              core::CalibrationReferenceSet<N>& set) {
  std::memset(&set, 0, sizeof set);
  const std::size_t first = CsvSpectrumField(column_set);
  for (int r = 0; r < N && 8 + r < static_cast<int>(lines.size()); ++r) {
    const auto& f = lines[8 + r];
    for (int k = 0; k < bands; ++k) {
      // Placed by wavelength: from 400 nm in steps of 10, column 3 is 430 nm and goes to band 4.
      set.spectra[r][GonioBandOf(start + k * interval)] = std::atof(CsvField(f, first + k).c_str());
    }
    // Needs the whole row in place, as the colour values are worked out from the stored bands and
    // not read from the file.
    const core::ColourTriple xyz = GonioRowXYZ(set.spectra[r]);
    core::ColourTriple lab{};
    core::XYZToLab(xyz, lab, 99, 99);
    std::copy(xyz.begin(), xyz.end(), set.xyz[r]);
    std::copy(lab.begin(), lab.end(), set.lab[r]);
  }
}

}  // namespace

// A set outside 0 to 5 is ignored without a message. For the rest, the first failed check fills
// `refusal`, later checks are skipped and a single message is shown.
void ReadCalibrationReferenceCsv(std::string_view path, int set) {
  if (set < 0 || set > 5) return;
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox("Can't Open Target !!");
    return;
  }
  std::string refusal;
  const auto lines =
      SplitGonioCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), refusal);
  if (refusal.empty() && (lines.size() < 8 || CsvColumnSet(lines[7]) < 0)) {
    refusal = "The file is not an appearance measurement file.";
  }
  int start = 0, end = 0, interval = 0, bands = 0;
  if (refusal.empty()) {
    start = std::atoi(CsvField(lines[3], 1).c_str());
    end = std::atoi(CsvField(lines[4], 1).c_str());
    interval = std::atoi(CsvField(lines[5], 1).c_str());
    bands = GonioRangeBands(start, end, interval);
    if (bands == 0) refusal = "The file's wavelength range does not fit the goniometer's bands (390 to 730 nm).";
  }
  if (!refusal.empty()) {
    platform::prompt::MessageBox(refusal);
    return;
  }
  const int column_set = CsvColumnSet(lines[7]);
  auto& p = core::RuduMachineParams;
  switch (set) {
    case 0:
      ReadInto(lines, start, interval, bands, column_set, p.BaSO4Value);
      break;
    case 1:
      ReadInto(lines, start, interval, bands, column_set, p.BaSO4Measure);
      break;
    case 2:
      ReadInto(lines, start, interval, bands, column_set, p.PtbValue);
      break;
    case 3:
      ReadInto(lines, start, interval, bands, column_set, p.PtbMeasure);
      break;
    case 4:
      ReadInto(lines, start, interval, bands, column_set, p.Std4046InPlane);
      break;
    // Only set 5 gets here, because the range was checked on entry.
    default:
      ReadInto(lines, start, interval, bands, column_set, p.Std4046Spatial);
      break;
  }
}

// Returns the nine texts as read, for the caller, and stores their numbers in the machine
// parameters. A refused file changes no factor.
std::optional<std::array<std::string, 9>> ReadNdFilterFile(std::string_view path) {
  std::array<std::string, 9> texts;
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox("Can't Open Target !!");
    return std::nullopt;
  }
  std::string refusal;
  const auto lines =
      SplitGonioCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), refusal);
  if (!refusal.empty() || lines.size() > 100) {
    platform::prompt::MessageBox(refusal.empty() ? "The file has more than 100 lines." : refusal);
    return std::nullopt;
  }
  // A line is one value as a whole, commas included.
  auto line = [&](int number) {
    // `number` counts from 1. A line past the end gives an empty text, which is stored as the
    // factor 0.
    if (number > static_cast<int>(lines.size())) return std::string();
    std::string text;
    for (std::size_t i = 0; i < lines[number - 1].size(); ++i) text += (i ? "," : "") + lines[number - 1][i];
    return text.substr(0, 63);
  };
  static constexpr int kLines[9] = {3, 4, 5, 6, 9, 10, 11, 12, 15};
  auto& p = core::RuduMachineParams;
  double* targets[9] = {&p.SampleNdFactor[0],    &p.SampleNdFactor[1],    &p.SampleNdFactor[2],
                        &p.SampleNdFactor[3],    &p.ReferenceNdFactor[0], &p.ReferenceNdFactor[1],
                        &p.ReferenceNdFactor[2], &p.ReferenceNdFactor[3], &p.G1Factor};
  for (int i = 0; i < 9; ++i) {
    texts[i] = line(kLines[i]);
    *targets[i] = std::atof(texts[i].c_str());
  }
  return texts;
}

// `spectra` needs a row for each geometry row written, at most 40; the loop ends earlier at the
// first geometry whose four angles are all zero.
void WriteCalibrationCsv(const double (*spectra)[35], std::string_view name) {
  const std::string path = core::DataFolder + "\\Csv\\" + std::string(name) + ".csv";
  const auto& range = core::SettingsBlock.WavelengthRange;
  const int n = GonioRangeBands(range[0], range[1], range[2]);
  if (n == 0) {
    platform::prompt::MessageBox("The measuring wavelength range does not fit the goniometer's bands (390 to 730 nm).");
    return;
  }
  std::string out;
  // The length is passed along because a string_view need not end in a zero byte.
  AppendFormat(out, "SAMPLE NAME:,CARIB,PIGMENT:,%.*s\r\n", static_cast<int>(name.size()), name.data());
  out += "OPERATER:,----,COMMENT:,---\r\n";
  // The date, like the row times below, is that of side 0.
  out += AppearanceCsvSettingsLines(2, 0);
  // The normal-angle columns are fixed here; the column switches of the appearance files have no
  // say.
  out +=
      "Number,Time,Theta-In,Phai-In,Theta-Out,Phai-Out,Measure,CCM,Graph-Ref,Graph-Lab,Filter,X,Y,Z,x,y,L*,a*,b*,u',v',"
      "C*,h";
  for (int k = 0; k < n; ++k) AppendFormat(out, ",%3dnm", range[0] + k * range[2]);
  out += "\r\n";
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 40; ++r) {
    const float a[4] = {w.IncidenceTheta[r], w.IncidencePhi[r], w.DetectionTheta[r], w.DetectionPhi[r]};
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) break;
    std::string line;
    AppendFormat(line, "%d,%s", r + 1, core::SideRowTime[0][r]);
    for (float v : a) AppendFormat(line, ",%6.1f", v);
    for (int flag : UsageFlags(core::SettingsBlock.GeometryKinds[r])) AppendFormat(line, ",%d", flag);
    line += ",--";
    // Placeholders for the twelve colour values. They keep the spectrum at field 2 + 4 + 4 + 1 +
    // 12 = 23, where it also starts in a main file with normal angles.
    for (int k = 0; k < 12; ++k) line += ",----";
    for (int k = 0; k < n; ++k) AppendFormat(line, ",%9.5f", spectra[r][GonioBandOf(range[0] + k * range[2])]);
    out += line + "\r\n";
  }
  if (!platform::fs::WriteFileAtomically(path, out)) platform::prompt::MessageBox("Can't Open Result !!");
}

// The three files are independent: when one fails, its message is shown and the next is still
// tried.
void WriteCalibrationOutputs() {
  const auto& p = core::RuduMachineParams;
  WriteCalibrationCsv(p.PtbValue.spectra, "PTB_VALUE");
  WriteCalibrationCsv(p.PtbMeasure.spectra, "PTB_MEASURE");
  WriteCalibrationCsv(p.Std4046Spatial.spectra, "VORNHALT_CARIB");
}

}  // namespace instruments::gonio
