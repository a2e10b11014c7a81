/*
 * Fills the shared trend record from one of three sources and compares its rows. LoadTrendData
 * clears the tables, fixes the band and geometry counts, then runs a loader that turns its records
 * into rows through FillRow and FillTexture. Geometry g of set s lives in row s * GeometryCount +
 * g of the row tables, so that count has to stand before a row is written. CompareRow writes
 * differences and verdicts under the sample's row. A single set has no partner:
 * BuildTrendReference copies one of its geometries into the rows of set 1, and
 * CompareTrendGeometries compares against those copies.
 */
#include "gui/colordiff/trend_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/colour/ciecam02.h"
#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/database_set.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measured_lists.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/verdict_table.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace {

constexpr int kBands = 35;

core::TrendDataSetRecord& T() { return core::TrendDataSet(); }

// Zeroes the row tables through sizeof, which works because they are arrays inside the record, not
// pointers. The sparkle and graininess arrays are left alone; FillTexture overwrites their entries
// for each set that is stored.
void ClearRows(core::TrendDataSetRecord& t) {
  std::memset(t.SpectraTable, 0, sizeof t.SpectraTable);
  std::memset(t.XYZTable, 0, sizeof t.XYZTable);
  std::memset(t.ChromaticityTable, 0, sizeof t.ChromaticityTable);
  std::memset(t.LabTable, 0, sizeof t.LabTable);
  std::memset(t.LChTable, 0, sizeof t.LChTable);
  std::memset(t.UVTable, 0, sizeof t.UVTable);
  std::memset(t.RGBTable, 0, sizeof t.RGBTable);
  std::memset(t.IlluminantTable2, 0, sizeof t.IlluminantTable2);
  std::memset(t.IlluminantTable10, 0, sizeof t.IlluminantTable10);
  std::memset(t.CamTable, 0, sizeof t.CamTable);
  std::memset(t.NameTable, 0, sizeof t.NameTable);
  std::memset(t.DeltaETable, 0, sizeof t.DeltaETable);
  std::memset(t.ODRTable, 0, sizeof t.ODRTable);
  std::memset(t.DODTable, 0, sizeof t.DODTable);
  std::memset(t.FailTable, 0, sizeof t.FailTable);
}

// The row rule: spectra, extremes and the colour values of one row.
void FillRow(int r, const double* reflectance, int bands, bool double_chroma_max) {
  core::TrendDataSetRecord& t = T();
  std::vector<double> curve(kBands, 0.0);
  for (int b = 0; b < bands; ++b) {
    t.SpectraTable[r][b] = static_cast<float>(reflectance[b]);
    // Reads the value back from the float table, so curve and extremes rest on the same rounded
    // number that the table holds.
    const double v = t.SpectraTable[r][b];
    curve[static_cast<std::size_t>(b)] = v;
    t.MaxReflectance = std::max(t.MaxReflectance, v);
    // The logarithm of 0 is minus infinity and that of a negative number is NaN, so such bands
    // stay out of the log extremes. A value of 0.01 gives l = -2: if they stood at 0,
    // MinLogReflectance drops to -2 and MaxAbsorbance rises to 2.
    if (v > 0) {
      const double l = std::log10(v);
      t.MaxLogReflectance = std::max(t.MaxLogReflectance, l);
      t.MinLogReflectance = std::min(t.MinLogReflectance, l);
      t.MaxAbsorbance = std::max(t.MaxAbsorbance, -l);
      t.MinAbsorbance = std::min(t.MinAbsorbance, -l);
    }
  }
  const std::span<const double> span(curve);
  core::ColourTriple xyz{}, lab{}, luv{};
  core::SpectrumToXYZ(span, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLuv(xyz, luv, core::kIlluminantCurrent, core::kObserverCurrent);
  int rgb[3] = {0, 0, 0};
  core::XYZToDisplayRGB(xyz, rgb);
  for (int c = 0; c < 3; ++c) {
    t.LabTable[r][c] = static_cast<float>(lab[c]);
    t.XYZTable[r][c] = static_cast<float>(xyz[c]);
    t.RGBTable[r][c] = rgb[c];
  }
  t.LChTable[r][0] = static_cast<float>(std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]));
  t.LChTable[r][1] = static_cast<float>(HueDegrees(lab[1], lab[2]));
  t.UVTable[r][0] = static_cast<float>(luv[1]);
  t.UVTable[r][1] = static_cast<float>(luv[2]);
  const int cam_codes[4][2] = {{2, 1}, {99, 99}, {100, 99}, {101, 99}};
  for (int k = 0; k < 4; ++k) {
    core::ColourTriple x{};
    core::SpectrumToXYZ(span, x, cam_codes[k][0], cam_codes[k][1]);
    // The result comes back in the global CIECAM02Result, which the next pass uses again, so it is
    // copied into block k of the row at once. AdaptingLuminance has to be set before a load.
    core::ComputeCIECAM02(x, cam_codes[k][0], cam_codes[k][1], t.AdaptingLuminance, 0, 0, 0, 0);
    std::memcpy(t.CamTable[r][k], &core::CIECAM02Result, sizeof t.CamTable[r][k]);
  }
  // The doubled form takes a* and b* by magnitude, the plain form with their sign. For Lab 50,
  // -30, 10 the first yields max(50, 60, 20) = 60, the second max(50, -30, 10) = 50.
  t.MaxLab = double_chroma_max ? std::max({t.MaxLab, lab[0], 2 * std::fabs(lab[1]), 2 * std::fabs(lab[2])})
                               : std::max({t.MaxLab, lab[0], lab[1], lab[2]});
  for (int ill = 0; ill < 5; ++ill)
    for (int obs = 0; obs < 2; ++obs) {
      core::ColourTriple x{}, l{};
      core::SpectrumToXYZ(span, x, ill, obs);
      core::XYZToLab(x, l, ill, obs);
      // Observer index 0 goes to IlluminantTable2, index 1 to IlluminantTable10; the eight columns
      // are L*, a*, b*, chroma, hue, X, Y, Z.
      float* out = obs == 0 ? t.IlluminantTable2[r][ill] : t.IlluminantTable10[r][ill];
      const double values[8] = {l[0], l[1], l[2], std::sqrt(l[1] * l[1] + l[2] * l[2]), HueDegrees(l[1], l[2]),
                                x[0], x[1], x[2]};
      for (int i = 0; i < 8; ++i) out[i] = static_cast<float>(values[i]);
    }
}

// Spreads one texture record over the per-set arrays; the core::kTexture* constants are indices
// into v. The record needs at least ten values, as the loop for MaxTexture reads v[0] to v[9].
void FillTexture(int s, const float* v) {
  core::TrendDataSetRecord& t = T();
  const int sg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  const int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  const int sa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  for (int i = 0; i < 3; ++i) {
    t.SparkleGrade[s][i] = v[sg[i]];
    t.SparkleIntensity[s][i] = v[si[i]];
    t.SparkleArea[s][i] = v[sa[i]];
  }
  t.Graininess[s] = v[core::kTextureG];
  for (int i = 0; i < 10; ++i) t.MaxTexture = std::max<double>(t.MaxTexture, v[i]);
}

// Whether one more set fits the 5,000 rows; says so once when it does not.
bool SetFits(int sets) {
  const core::TrendDataSetRecord& t = T();
  // A geometry count of 0 is taken as one row per set, otherwise the product would stay 0 and the
  // limit would not act. With 10 geometries, set index 499 needs exactly 5,000 rows and fits;
  // index 500 would need 5,010.
  const int rows_per_set = std::max(1, static_cast<int>(t.GeometryCount));
  if ((sets + 1) * rows_per_set <= core::kTrendRows) return true;
  platform::prompt::MessageBox("Reading Data is too Large.", "", platform::prompt::MB_OK);
  return false;
}

// One set from spectra of 31 floats per geometry.
void StoreSet(int s, const float (*spectra)[31], const float* texture, const std::string& name, int source_record) {
  core::TrendDataSetRecord& t = T();
  // Relies on the caller's SetFits check: row indices are not tested here or in FillRow. With 6
  // geometries, geometry 3 of set 2 goes to row 2 * 6 + 3 = 15.
  const int g_count = t.GeometryCount, bands = std::min<int>(t.BandCount, 31);
  for (int g = 0; g < g_count; ++g) {
    const int r = s * g_count + g;
    double row[kBands] = {};
    // A record holds ten geometries; the rows past them stay zero.
    if (g < 10)
      for (int b = 0; b < bands; ++b) row[b] = spectra[g][b];
    FillRow(r, row, bands, false);
    std::snprintf(t.NameTable[r], sizeof t.NameTable[r], "%s", name.c_str());
  }
  FillTexture(s, texture);
  t.SourceRecord[s] = source_record;
}

// Copies the measurement sides that hold data into consecutive sets, so a lone second side becomes
// set 0 while SourceRecord still says side 1. NameTable is not written here and keeps the empty
// names of ClearRows.
void LoadSides() {
  core::TrendDataSetRecord& t = T();
  const int g_count = t.GeometryCount, bands = t.BandCount;
  int sets = 0;
  for (int side = 0; side < core::kSideCount; ++side) {
    if (!core::SideHoldsData(side)) continue;
    // Two sets of more than 2,500 geometries would overrun the rows: the second is left out.
    if ((sets + 1) * std::max(1, g_count) > core::kTrendRows) break;
    for (int g = 0; g < g_count; ++g) {
      double row[kBands] = {};
      for (int b = 0; b < bands && core::kSideBand400 + b < core::kSideRowValues; ++b)
        row[b] = core::SideSpectra[side][g][core::kSideBand400 + b];
      FillRow(sets * g_count + g, row, bands, sets == 0 && side == 0);
    }
    FillTexture(sets, core::SideEffectValues[side].texture_values);
    t.SourceRecord[sets] = side;
    ++sets;
  }
  t.SetCount = sets;
  t.StandardSet = 0;
  t.CompareSet = sets == 1 ? 0 : 1;
}

// Starts from the limits of the current work, or from a default record when CurrentWork is out of
// range, and replaces them when the path has a tolerance file. A missing, unreadable or short file
// leaves the starting limits in force; the last two also show a message.
void ReadFileTolerance(const std::string& path) {
  core::TrendDataSetRecord& t = T();
  const int w = core::CurrentWork;
  t.Tolerance = w >= 0 && w < core::kWorkCount ? core::WorkTable[w].Tolerance : core::ToleranceRecord{};
  const std::string tld = core::TolerancePath(path);
  if (tld.empty() || !platform::fs::FileExists(tld)) return;
  const auto bytes = platform::fs::ReadWholeFile(tld);
  if (!bytes || bytes->size() < core::kToleranceRecordSize) {
    platform::prompt::MessageBox("TLD File Read Faile.", "", platform::prompt::MB_OK);
    return;
  }
  core::UnpackTolerance(std::span<const std::uint8_t>(bytes->data(), core::kToleranceRecordSize), t.Tolerance);
}

void LoadMeasureFile() {
  core::TrendDataSetRecord& t = T();
  const std::string path = platform::text::FromField(core::PickedDataFilePath);
  t.StandardSet = 0;
  t.CompareSet = 1;
  ReadFileTolerance(path);
  const int n = core::AccessMdFile(path, core::kMdCount, 0);
  if (n < 1) return;
  // The list's marks name records of the list's own file only.
  const bool own_file = path == platform::text::FromField(core::SettingsBlock.MeasureDataSetPath);
  const int marked_room = std::min(n, core::kMeasuredListCapacity);
  bool any = false;
  // Looks for a first mark. Without one, or with another file than the list's own, `any` stays
  // false and the loop below goes through all records.
  for (int i = 0; own_file && i < marked_room && !any; ++i) any = core::MeasureSetMarks[i] != 0;
  int sets = 0;
  static core::measure_codec::MeasureSetRecord record;
  for (int i = 0; i < n; ++i) {
    if (any && (i >= marked_room || core::MeasureSetMarks[i] == 0)) continue;
    if (!SetFits(sets)) break;
    // The read leaves the record in MeasureDataSetRecordBuffer, so it is unpacked before the next
    // read. `sets` grows after a stored record alone, which keeps the sets without gaps: if record
    // 1 of 0, 1, 2 fails, record 2 becomes set 1 and SourceRecord[1] is 2.
    if (core::AccessMdFile(path, core::kMdRead, i) != 0) continue;
    core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, record);
    StoreSet(sets, record.spectra, record.texture, record.id, i);
    ++sets;
  }
  t.SetCount = sets;
}

void LoadHits() {
  core::TrendDataSetRecord& t = T();
  const auto& hits = database::DBHitTable;
  const int n = std::clamp(static_cast<int>(hits.count), 0, database::kHitCapacity);
  t.StandardSet = 0;
  t.CompareSet = 1;
  bool any = false;
  for (int h = 0; h < n && !any; ++h) any = hits.selected[h] != 0;
  // The loop points the global selector at the hit's own set before it reads; the value saved here
  // is put back after the session has closed.
  const std::int16_t selector = core::DBSetSelector;
  int sets = 0;
  static database::DBIndexRecord index;
  static database::DBStepRecord step;
  static database::DBCommentRecord comment;
  {
    const database::DatabaseReadSession session(true);
    for (int h = 0; h < n; ++h) {
      if (any && hits.selected[h] == 0) continue;
      if (!SetFits(sets)) break;
      core::DBSetSelector = hits.set_code[h];
      if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hits.entry[h], hits.step[h]) != 0)
        continue;
      database::UnpackIndexRecord(core::DBIndexRecordBuffer, index);
      database::UnpackStepRecord(core::DBStepRecordBuffer, step);
      database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
      auto text = [](const char(&field)[11]) { return platform::text::FromField(field); };
      // Short texts "A", "B", "C" in fields 0 to 2 give the name "C A/B".
      const std::string name =
          platform::text::Format("%s %s/%s", text(index.shortText[2]).c_str(), text(index.shortText[0]).c_str(),
                                 text(index.shortText[1]).c_str());
      StoreSet(sets, step.trialSpectra, comment.stepTexture, name, h);
      ++sets;
    }
  }
  core::DBSetSelector = selector;
  t.SetCount = sets;
}

core::ColourTriple LabOf(int row) {
  const float* v = T().LabTable[row];
  return {v[0], v[1], v[2]};
}

// The comparison of sample row r with standard row d at geometry g.
void CompareRow(int d, int r, int g) {
  core::TrendDataSetRecord& t = T();
  const core::ColourTriple standard = LabOf(d), sample = LabOf(r);
  for (int code = 0; code < 4; ++code) {
    core::ColourTriple weights{};
    t.DeltaETable[code][r] = static_cast<float>(core::ColourDifference(sample, standard, weights, code, g));
  }
  // Formula code 0 alone feeds the maximum; codes 1 to 3 are stored without touching it.
  t.MaxDeltaE = std::max<double>(t.MaxDeltaE, t.DeltaETable[0][r]);
  // Geometries past the ten of the limits have none: no verdict there.
  const bool judged = g >= 0 && g < 10;
  t.FailTable[r] = judged && engine::JudgeTolerance(t.Tolerance, standard, sample, g) == -1 ? 1 : 0;
  // A sample with 0 in band 0 ends here with its colour verdict; its density columns and
  // MaxDeltaReflectance are left as they were.
  if (t.SpectraTable[r][0] == 0) return;
  const int bands = std::clamp(static_cast<int>(t.BandCount), 1, 31);
  core::Spectrum31 sd{}, sr{};
  for (int b = 0; b < bands; ++b) {
    sd[static_cast<std::size_t>(b)] = t.SpectraTable[d][b];
    sr[static_cast<std::size_t>(b)] = t.SpectraTable[r][b];
    t.MaxDeltaReflectance =
        std::max<double>(t.MaxDeltaReflectance, std::fabs(t.SpectraTable[d][b] - t.SpectraTable[r][b]));
  }
  double odr = 0, dod = 0;
  // Only the sample's band 0 decides: a standard read as 0 there still has its floored density,
  // and a skipped row would keep the ratios of the standard compared before.
  if (!DensityRatiosOverBands(sd, sr, bands, odr, dod)) return;
  t.ODRTable[r] = static_cast<float>(odr);
  t.DODTable[r] = static_cast<float>(dod);
  // Density can turn a pass into a fail, not the reverse: a row that failed on colour is not
  // judged again.
  if (judged && t.FailTable[r] == 0 &&
      JudgeDensity(t.ODRTable[r], t.DODTable[r], t.Tolerance.Odr[g], t.Tolerance.Dod[g]) == RowVerdict::kFail)
    t.FailTable[r] = 1;
}

}  // namespace

int DefinedGeometryCount() {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  // The four angles and the kind must be 0 together to end the list, so a geometry with zero
  // angles but a nonzero kind still counts. If entry 6 is the first empty one, the answer is 6.
  for (int g = 0; g < static_cast<int>(core::kGeometriesUsed); ++g)
    if (wg.IncidenceTheta[g] == 0 && wg.IncidencePhi[g] == 0 && wg.DetectionTheta[g] == 0 && wg.DetectionPhi[g] == 0 &&
        core::SettingsBlock.GeometryKinds[g] == 0)
      return g;
  return static_cast<int>(core::kGeometriesUsed);
}

void CompareTrendSets() {
  core::TrendDataSetRecord& t = T();
  // The maxima are gathered anew on each run, otherwise a large difference from an earlier
  // standard would remain in them.
  t.MaxDeltaE = t.MaxDeltaReflectance = t.MaxDeltaTexture = 0;
  const int G = t.GeometryCount, std_set = t.StandardSet;
  for (int s = 0; s < t.SetCount; ++s) {
    for (int g = 0; g < G; ++g) CompareRow(std_set * G + g, s * G + g, g);
    for (int i = 0; i < 3; ++i) {
      t.DeltaSparkleIntensity[s][i] = t.SparkleIntensity[s][i] - t.SparkleIntensity[std_set][i];
      t.DeltaSparkleArea[s][i] = t.SparkleArea[s][i] - t.SparkleArea[std_set][i];
      t.DeltaSparkleGrade[s][i] = t.SparkleGrade[s][i] - t.SparkleGrade[std_set][i];
    }
    t.DeltaGraininess[s] = t.Graininess[s] - t.Graininess[std_set];
    for (int i = 0; i < 3; ++i)
      t.MaxDeltaTexture =
          std::max({t.MaxDeltaTexture, std::fabs(double{t.DeltaSparkleIntensity[s][i]}),
                    std::fabs(double{t.DeltaSparkleArea[s][i]}), std::fabs(double{t.DeltaSparkleGrade[s][i]})});
    t.MaxDeltaTexture = std::max(t.MaxDeltaTexture, std::fabs(double{t.DeltaGraininess[s]}));
  }
}

void CompareTrendGeometries() {
  core::TrendDataSetRecord& t = T();
  t.MaxDeltaE = t.MaxDeltaReflectance = 0;
  const int G = t.GeometryCount;
  // Reads rows G to 2G - 1 as samples, so BuildTrendReference must have filled them. The second
  // condition stops at the table's end when one set takes more than half the rows.
  for (int g = 0; g < G && G + g < core::kTrendRows; ++g) CompareRow(g, G + g, g);
}

void CompareTrend() {
  if (T().SetCount == 1)
    CompareTrendGeometries();
  else
    CompareTrendSets();
}

void BuildTrendReference(int k, bool cam) {
  core::TrendDataSetRecord& t = T();
  const int G = t.GeometryCount;
  // k indexes set 0, so the source row lies below G and the copies from row G on can't overwrite
  // it. With G = 6 and k = 2, rows 6 to 11 become copies of row 2.
  if (k < 0 || k >= G) return;
  for (int g = 0; g < G && G + g < core::kTrendRows; ++g) {
    const int r = G + g;
    std::copy(t.SpectraTable[k], t.SpectraTable[k] + std::min<int>(t.BandCount, kBands), t.SpectraTable[r]);
    std::copy(t.LabTable[k], t.LabTable[k] + 3, t.LabTable[r]);
    std::copy(t.LChTable[k], t.LChTable[k] + 2, t.LChTable[r]);
    std::copy(t.UVTable[k], t.UVTable[k] + 2, t.UVTable[r]);
    std::copy(t.RGBTable[k], t.RGBTable[k] + 3, t.RGBTable[r]);
    if (cam) std::memcpy(t.CamTable[r], t.CamTable[k], sizeof t.CamTable[r]);
  }
}

void LoadTrendData(int source) {
  core::TrendDataSetRecord& t = T();
  for (int slot = core::kToggleNumber; slot <= core::kToggleLimit; ++slot) core::ColorDiffToggles[slot] = 1;
  ClearRows(t);
  t.MaxReflectance = t.MaxLogReflectance = t.MinLogReflectance = t.MaxAbsorbance = t.MinAbsorbance = 0;
  t.MaxLab = t.MaxTexture = t.MaxDeltaE = t.MaxDeltaReflectance = 0;
  t.ColourSpace = 0;
  t.SetCount = 0;
  t.GeometryScroll = t.SetScroll = 0;
  const auto& range = core::SettingsBlock.WavelengthRange;
  t.FirstWavelength = range[0], t.LastWavelength = range[1], t.WavelengthStep = range[2];
  // The measuring conditions have repaired a step of 0; the rows hold at most 31 bands of a record.
  t.BandCount = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 2, 31);
  const int defined = DefinedGeometryCount();
  // A list without an ending entry leaves GeometryCount at its present value. The count must be
  // settled before a loader runs, because it is the stride between sets.
  if (defined < static_cast<int>(core::kGeometriesUsed)) t.GeometryCount = defined;
  const int w = core::CurrentWork;
  t.Tolerance = w >= 0 && w < core::kWorkCount ? core::WorkTable[w].Tolerance : core::ToleranceRecord{};
  if (source == core::kTrendFromSides)
    LoadSides();
  else if (source == core::kTrendFromMeasureFile)
    LoadMeasureFile();
  else if (source == core::kTrendFromHits)
    LoadHits();
  // Runs for a single set too: it resets MaxDeltaTexture and fills the texture differences, which
  // the geometry comparison does not do.
  CompareTrendSets();
  t.CurrentGeometry = 0;
  if (t.SetCount == 1) {
    BuildTrendReference(t.CurrentGeometry, true);
    CompareTrendGeometries();
  }
  t.PageSize = 10;
  t.PageStart = 0;
  t.SetListTop = 0;
  t.GeometryScrollCount = t.GeometryCount;
  t.SetScrollCount = t.SetCount;
  t.GeometryScroll = t.SetScroll = 0;
}

TrendRows TrendPositionRows(const core::TrendDataSetRecord& t, int a, bool without_set) {
  TrendRows rows;
  // Callers must check `valid` before using the row numbers, which are filled in either case. With
  // G = 6, standard set 0 and compare set 2, position 3 on the geometry axis means rows 3 and 15;
  // with one set, rows 3 and 9, the latter a reference copy. On the set axis, position 2 at
  // geometry 4 means rows 4 and 16.
  const int G = t.GeometryCount;
  if (t.AxisMode == 0) {
    rows.valid = (without_set || t.SetCount > 0) && a >= 0 && a < G;  // without a set no geometry holds data
    rows.geometry = a;
    rows.standard = t.SetCount == 1 ? a : t.StandardSet * G + a;
    rows.sample = t.SetCount == 1 ? G + a : t.CompareSet * G + a;
  } else {
    rows.valid = a >= 0 && a < t.SetCount;
    rows.geometry = t.CurrentGeometry;
    rows.standard = t.StandardSet * G + t.CurrentGeometry;
    rows.sample = a * G + t.CurrentGeometry;
  }
  rows.valid = rows.valid && rows.standard >= 0 && rows.sample >= 0 && rows.standard < core::kTrendRows &&
               rows.sample < core::kTrendRows;
  return rows;
}

bool ReadSpectralCsv(int sample, std::string_view path) {
  core::TrendDataSetRecord& t = T();
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return false;
  }
  // Lines of at most 1,000 characters, at most 100 fields of at most 63 characters.
  std::vector<std::vector<std::string>> lines;
  std::size_t pos = 0;
  const std::string text(bytes->begin(), bytes->end());
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // `end` includes the line feed, so the search resumes behind it even when the kept part was
    // cut at 1,000 characters: the rest of a long line is dropped, not read as a new line.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(pos, std::min<std::size_t>(end - pos, 1000));
    pos = end;
    std::vector<std::string> fields(1);
    for (char ch : line) {
      if (ch == '\r') break;
      if (ch == ',') {
        if (fields.size() == 100) break;
        fields.emplace_back();
      } else if (fields.back().size() < 63) {
        fields.back() += ch;
      }
    }
    lines.push_back(std::move(fields));
  }
  auto field = [&](std::size_t l, std::size_t f) -> std::string_view {
    return l < lines.size() && f < lines[l].size() ? std::string_view(lines[l][f]) : std::string_view();
  };
  t.FirstWavelength = platform::text::LeadingInt(field(3, 1));
  t.LastWavelength = platform::text::LeadingInt(field(4, 1));
  t.WavelengthStep = platform::text::LeadingInt(field(5, 1));
  // From 400 to 700 in steps of 10: 300 / 10 + 1 = 31 bands. A step of 0 gives 0 bands instead of
  // a division by zero.
  t.BandCount = t.WavelengthStep != 0 ? (t.LastWavelength - t.FirstWavelength) / t.WavelengthStep + 1 : 0;
  const int G = t.GeometryCount;
  // The goniometric band count: the measured one, or that of the last imported goniometric file.
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount2), 0, kBands);
  for (std::size_t l = 8; l < lines.size(); ++l) {
    const int line = static_cast<int>(l) - 8;
    // A sample's lines stay in its own rows.
    if (G > 0 && line >= G) break;
    const long e = static_cast<long>(G) * sample + line;
    if (e < 0 || e >= core::kTrendRows) break;
    auto value = [&](std::size_t f) { return static_cast<float>(platform::text::LeadingDouble(field(l, f))); };
    // Columns counted from 0: X, Y, Z at 11 to 13, chromaticity at 14 and 15, L*, a*, b* at 16 to
    // 18, the UV pair at 19 and 20, chroma and hue at 21 and 22, spectra from 23.
    for (int c = 0; c < 3; ++c) t.XYZTable[e][c] = value(11 + static_cast<std::size_t>(c));
    t.ChromaticityTable[e][0] = value(14), t.ChromaticityTable[e][1] = value(15);
    for (int c = 0; c < 3; ++c) t.LabTable[e][c] = value(16 + static_cast<std::size_t>(c));
    t.UVTable[e][0] = value(19), t.UVTable[e][1] = value(20);
    t.LChTable[e][0] = value(21), t.LChTable[e][1] = value(22);
    int rgb[3] = {0, 0, 0};
    // The display colour is derived from the XYZ just read, not taken from the file. Maxima and
    // comparisons are not renewed here.
    core::XYZToDisplayRGB({t.XYZTable[e][0], t.XYZTable[e][1], t.XYZTable[e][2]}, rgb);
    for (int c = 0; c < 3; ++c) t.RGBTable[e][c] = rgb[c];
    for (int b = 0; b < bands; ++b) t.SpectraTable[e][b] = value(23 + static_cast<std::size_t>(b));
  }
  return true;
}

}  // namespace gui::colordiff
