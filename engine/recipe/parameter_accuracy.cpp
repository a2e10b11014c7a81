/*
 * Compares predicted colours with the targets held in the global work table. SelectCheckedWorks
 * opens the history and output files once, walks the table and has FormulaOf choose a formula for
 * each usable work. CheckParameterAccuracy then predicts these formulas, converts prediction and
 * target to L*a*b* and averages the differences, which AccuracyCheckText turns into one line. The
 * work table and the measuring conditions must be loaded beforehand, as nothing here fills them;
 * the optical constants are computed on demand and flagged through BaseDataReady.
 */
#include "engine/recipe/parameter_accuracy.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace engine {

namespace {

namespace record_io = core::record_io;

// Byte offsets within a record. The amounts start 64 bytes after the ids, which is room for
// sixteen 4-byte ids, and the status word follows 124 bytes later, room for fifteen 8-byte
// amounts; more slots would run into it.
constexpr std::size_t kFormulaIds = 2800, kFormulaAmounts = 2864;  // in history and output records
constexpr std::size_t kStepStatus = 2988;
constexpr int kSteps = 10;

const record_io::Messages kHistoryMessages{"Can not Open Histry Data File.", "履歴データファイルが異常です。",
                                           "履歴データファイルを読み込めません。"};
const record_io::Messages kOutputMessages{"Can not Open Output Data File.", "Output file is Illigul.",
                                          "Can not read Output File."};

// Works for both record kinds because they hold the formula at the same offsets.
void UnpackFormula(std::span<const std::uint8_t> record, core::GroupedFormula& f) {
  platform::bytes::ByteReader r(record);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    f.Ids[i] = r.I32(kFormulaIds + 4 * i);
    f.Amounts[i] = r.F64(kFormulaAmounts + 8 * i);
  }
}

// The work's formula to check: its first batch when any step has a status, else its first
// candidate. An unreadable record counts as empty.
core::GroupedFormula FormulaOf(int work, platform::fs::RecordFile* history, platform::fs::RecordFile* outputs) {
  core::GroupedFormula f{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::vector<std::uint8_t> record(core::kHistoryRecordSize);
  std::vector<std::uint8_t> first(core::kHistoryRecordSize);
  bool measured = false;
  for (int s = 0; s < kSteps && history; ++s) {
    // Each work owns ten consecutive records, so step 2 of work 3 is record 32. A failed read ends
    // the scan, but a status found in an earlier step still counts.
    if (!record_io::ReadAt(*history, static_cast<std::uint64_t>(work * kSteps + s), record, kHistoryMessages)) break;
    // Kept aside because `record` is overwritten by each later step, while the status that makes
    // step 0 count may only turn up there.
    if (s == 0) first = record;
    measured = measured || platform::bytes::ByteReader(record).I32(kStepStatus) != 0;
  }
  // Once a status is found the candidate is not consulted, even if step 0 holds no colorant; such
  // a work is then dropped by SelectCheckedWorks.
  if (measured) {
    UnpackFormula(first, f);
  } else if (outputs) {
    std::vector<std::uint8_t> output(core::kOutputRecordSize);
    const auto index = static_cast<std::uint64_t>(work) * core::OutputCountOfKind(0);
    if (record_io::ReadAt(*outputs, index, output, kOutputMessages)) UnpackFormula(output, f);
  }
  return f;
}

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

}  // namespace

std::vector<CheckedWork> SelectCheckedWorks() {
  platform::fs::RecordFile history, outputs;
  const bool history_open =
      record_io::OpenForRead(history, core::DataPathTable.HSTdataPath, core::kHistoryRecordSize, kHistoryMessages);
  const bool outputs_open =
      record_io::OpenForRead(outputs, core::DataPathTable.OPTdataPath, core::kOutputRecordSize, kOutputMessages);
  std::vector<CheckedWork> works;
  for (int w = 0; w < core::kWorkCount; ++w) {
    const core::WorkRecord& work = core::WorkTable[w];
    if (work.TargetSpectra[0][0] == 0.0 || work.Name[0] == '\0' || work.Name[0] == '_') continue;
    // A file that did not open is passed as null, so the other one can still supply the formula.
    CheckedWork c{w, FormulaOf(w, history_open ? &history : nullptr, outputs_open ? &outputs : nullptr)};
    if (std::any_of(std::begin(c.formula.Ids), std::end(c.formula.Ids), [](std::int32_t id) { return id != -1; }))
      works.push_back(c);
  }
  return works;
}

AccuracyCheckResult CheckParameterAccuracy() {
  // The flag is set only after the calculation has returned, so it never announces constants that
  // are still being computed here.
  if (core::BaseDataReady.load() == 0) {
    CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  // Ten is the size of `sums` and `means`; the clamp keeps a larger stored count from indexing
  // past them.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  AccuracyCheckResult result;
  double sums[10] = {};
  for (const CheckedWork& c : SelectCheckedWorks()) {
    const core::WorkRecord& work = core::WorkTable[c.work];
    // Each work with its own optics; a coat type without a model of this formula form is left out.
    if (!core::IsGroupedCoatType(work.CoatType)) continue;
    core::AngleSpectra predicted{};
    SimulateReflectanceByCoatType(GroupsOf(c.formula), predicted, work.SubstrateSpectra, work.CoatType);
    for (int g = 0; g < geometries; ++g) sums[g] += core::DeltaEab(LabOf(predicted[g]), LabOf(work.TargetSpectra[g]));
    ++result.count;
  }
  // With no work compared the means keep their initial 0 instead of being divided by 0. Works
  // skipped for their coat type were not counted, so they do not dilute the mean.
  if (result.count > 0)
    for (int g = 0; g < geometries; ++g) result.means[g] = sums[g] / result.count;
  result.total = (result.means[0] + result.means[1] + result.means[2] + result.means[3] + result.means[4]) / 5;
  return result;
}

std::string AccuracyCheckText(const AccuracyCheckResult& r) {
  return platform::text::Format("TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f C:%d", r.total, r.means[0],
                                r.means[1], r.means[2], r.means[3], r.means[4], r.count);
}

}  // namespace engine
