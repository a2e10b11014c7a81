/*
 * Writes one work with one trial as a CSV text and reads such a text back into the global tables.
 * The 15 lines serve three layouts at once: each line has one job value, one formula slot and one
 * spectrum of target, trial or substrate. Export builds the whole text in memory and writes it in
 * one call. Import parses into a temporary structure, and only when the 15 lines have passed does
 * it clear the tables, fill them and store the records. A change to the line layout must be made
 * in both directions.
 */
#include "database/exchange/work_csv.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/delimited_imports.h"
#include "database/exchange/export_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

// Five target, five trial and five substrate spectra, and equally one line for each of the 15
// grouped formula slots.
constexpr int kLines = 15;
// One job value, colorant number, amount, three Lab values and 31 bands: 1 + 2 + 3 + 31 = 37.
constexpr std::size_t kFields = 37;
constexpr std::size_t kFirstBand = 6;  // field 7, counted from 1

using platform::text::Format;

std::int32_t& SpareValue(core::WorkRecord& w) { return w.ComplexInt32_33608; }

// Limited to 5 because each block of spectra has five lines; a higher count would run into the
// next block.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 5); }
int MeasuredBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

// Lab is worked out from the curve for the reader of the file; the import skips these three
// columns.
core::ColourTriple LabOf(const core::Spectrum31& curve, const core::WorkRecord& w) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZFrom400(curve.data(), xyz, w.Illuminant, w.Observer);
  core::XYZToLab(xyz, lab, w.Illuminant, w.Observer);
  return lab;
}

// Field 1 of line `line` (0-based).
std::string LineValue(core::WorkRecord& w, int line) {
  // The name is repeated on the first four lines, and the import takes it from the first.
  if (line < 4) return platform::text::FromField(w.Name);
  if (line < 6) return Format("%d", w.CalculationMode);
  if (line == 6) return Format("%d", SpareValue(w));
  if (line == 7) return Format("%d", w.Illuminant);
  if (line == 8) return Format("%d", w.Observer);
  if (line < 13) return Format("%d", w.ColorantCounts[line - 9]);
  if (line == 13) return Format("%7.3f", core::FormulaTotal(w));
  return Format("%6.2f", w.HidingPowerValue);
}

void Refuse(std::string_view path, int line, std::string_view reason) {
  RefuseImport("Read Error.", path, line, reason);
}

}  // namespace

// The work index is used unchecked, so callers must pass a valid one; ExportWorkCsv tests its
// range first.
std::string WorkCsvPath(int work, int output, int step) {
  const std::string name = FileNameText(platform::text::FromField(core::WorkTable[work].Name));
  return Format("%s\\Csv\\%s_%04d_%02d_%01d.csv", core::DataFolder.c_str(), name.c_str(), work + 1, output + 1,
                step + 1);
}

int ExportWorkCsv(int work, int output, int step) {
  if (work < 0 || work >= core::kWorkCount || output < 0 || output >= core::kOutputCount || step < -1 ||
      step >= core::kHistorySteps)
    return -1;
  core::WorkRecord& w = core::WorkTable[work];
  const bool from_output = step == -1;
  // Only the chosen branch is evaluated, so a step of -1 never indexes the history table.
  const core::AngleSpectra& source =
      from_output ? core::OutputTable[output].PredictedSpectra : core::HistoryTable[step].TrialSpectra;
  const core::GroupedFormula& formula =
      from_output ? core::OutputTable[output].Formula : core::HistoryTable[step].Formula;
  // Starts at zero, so geometries and bands outside the measured range are written as 0.00 and the
  // line keeps its 31 bands.
  core::AngleSpectra trial{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10), bands = MeasuredBands();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      trial[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          source[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];

  std::string text;
  for (int line = 0; line < kLines; ++line) {
    const int slot = line;  // the lines run through the 15 grouped slots in order
    std::string number, amount;
    // For an empty slot both strings stay empty, which still gives the two commas and keeps the
    // field count.
    if (IsColorantId(formula.Ids[slot])) {
      number = Format("%d", formula.Ids[slot] + 1);
      amount = Format("%8.4f", formula.Amounts[slot]);
    }
    const core::Spectrum31& curve = line < 5    ? w.TargetSpectra[static_cast<std::size_t>(line)]
                                    : line < 10 ? trial[static_cast<std::size_t>(line - 5)]
                                                : w.SubstrateSpectra[static_cast<std::size_t>(line - 10)];
    const core::ColourTriple lab = LabOf(curve, w);
    text += LineValue(w, line);
    text += Format(",%s,%s,%7.3f,%7.3f,%7.3f", number.c_str(), amount.c_str(), lab[0], lab[1], lab[2]);
    for (double value : curve) text += Format(",%6.2f", value * 100.0);
    text += "\r\n";
  }
  if (!platform::fs::WriteFileAtomically(WorkCsvPath(work, output, step), text)) {
    platform::prompt::MessageBox("Can't Open Result !!", "", platform::prompt::MB_OK);
    return -1;
  }
  return 0;
}

int ImportWorkCsv(int work, std::string_view path) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  core::DelimitedTable rows;
  const ImportTableResult read = ReadImportTable(path, ',', {999, 0, kFields, 64}, rows);
  if (read == ImportTableResult::kCannotOpen) {
    platform::prompt::MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return -1;
  }
  if (read == ImportTableResult::kRefused) return -1;
  // Only a shortage is refused here; rows after the fifteenth are not looked at.
  if (rows.size() < kLines) {
    RefuseImport("Target Data Reading Failer !!", path, static_cast<int>(rows.size()) + 1, "fewer than 15 lines");
    return -1;
  }

  // Everything is read and checked before the work is touched.
  struct Parsed {
    std::string name;
    int integers[7] = {};  // spare, illuminant, observer, four combination numbers
    double maximum_total = 0.0, hiding_power = 0.0;
    std::int32_t ids[kLines];
    double amounts[kLines] = {};
    double spectra[kLines][31] = {};
  };
  auto p = std::make_unique<Parsed>();
  for (int line = 0; line < kLines; ++line) {
    const core::FieldList& row = rows[static_cast<std::size_t>(line)];
    if (row.size() != kFields) {
      Refuse(path, line + 1, "not 37 fields");
      return -1;
    }
    bool ok = true;
    if (line >= 6 && line <= 12) ok = core::ParseFieldInteger(row[0], p->integers[line - 6]);
    if (line == 13) ok = core::ParseFieldNumber(row[0], p->maximum_total);
    if (line == 14) ok = core::ParseFieldNumber(row[0], p->hiding_power);
    // The slot counts as empty until a valid number is found.
    p->ids[line] = -1;
    // An empty number field leaves the slot empty, and its amount is then not parsed.
    if (ok && !row[1].empty()) {
      int number = 0;
      double amount = 0.0;
      ok = core::ParseFieldInteger(row[1], number) && core::ParseFieldNumber(row[2], amount);
      // A number that is an integer but names no colorant is no error: number 150 gives id 149,
      // the slot stays empty and the import goes on. Its amount must still be numeric.
      if (ok && IsColorantId(number - 1)) p->ids[line] = number - 1, p->amounts[line] = amount;
    }
    // The loop stops at the first failed field, and does not run at all if the job value or the
    // formula fields failed. All 31 bands must be numeric, even those that are not stored later.
    for (std::size_t b = 0; ok && b < 31; ++b) ok = core::ParseFieldNumber(row[kFirstBand + b], p->spectra[line][b]);
    if (!ok) {
      Refuse(path, line + 1, "non-numeric value");
      return -1;
    }
  }
  p->name = rows[0][0];

  // From here on the old contents are lost, so no refusal of the file may come after this point.
  // Clearing must also precede the filling below, which sets only part of the records.
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);

  core::WorkRecord& w = core::WorkTable[work];
  platform::text::CopyToField(p->name, w.Name);
  SpareValue(w) = p->integers[0];
  w.Illuminant = p->integers[1];
  w.Observer = p->integers[2];
  for (int k = 0; k < 4; ++k) w.ColorantCounts[k] = p->integers[3 + k];
  // FormulaTotal gives a reference into the record, so this assignment stores the total.
  core::FormulaTotal(w) = p->maximum_total;
  w.HidingPowerValue = p->hiding_power;
  w.JobFloats5240[0] = static_cast<float>(p->hiding_power);

  core::OutputRecord& first = core::OutputTable[0];
  const int geometries = Geometries(), bands = MeasuredBands();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const auto gi = static_cast<std::size_t>(g), bi = static_cast<std::size_t>(b);
      // The file holds percent: 30.46 becomes 0.3046. The offsets 5 and 10 below pick the trial
      // and substrate blocks.
      w.TargetSpectra[gi][bi] = p->spectra[g][b] / 100.0;
      first.PredictedSpectra[gi][bi] = p->spectra[5 + g][b] / 100.0;
      w.SubstrateSpectra[gi][bi] = p->spectra[10 + g][b] / 100.0;
    }
  }
  for (int slot = 0; slot < kLines; ++slot) {
    first.Formula.Ids[slot] = p->ids[slot];
    first.Formula.Amounts[slot] = p->amounts[slot];
  }
  // Which colorants an imported work should mark as selected is not known: none are.
  std::memset(w.SelectionStates, 0, sizeof w.SelectionStates);

  // The first nonzero result stops the remaining stores. The tables in memory keep the imported
  // work even then.
  int result = core::AccessTargetData(work, core::kTargetWrite);
  for (int step = 0; step < core::kHistorySteps && result == 0; ++step)
    result = core::AccessHistoryData(work, step, core::kHistoryWrite);
  if (result == 0) result = core::AccessOutputData(work, core::kOutputWriteAll, 0);
  return result == 0 ? 0 : -1;
}

}  // namespace database
