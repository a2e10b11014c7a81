/*
 * Carries a weighing from the filled job to the exported result without touching a scale. The job
 * is first laid out as sorted rows, and the correction and left-over rules then rewrite the
 * amounts in those rows. The gauge functions work on plain weights and keep no state. At the end
 * the weights in the job's actual array become a text block that is appended to the export file. A
 * colorantIndex of -1 marks an unused place throughout, so a job must be cleared before it is
 * filled.
 */
#include "core/data/touch_weighing_job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

TouchWeighingJobRecord TouchWeighingJob;

// Value-initialising alone would leave every colorantIndex at 0, which is a valid index, and
// WeighingPrimaryCount would then report all 25 places as used.
void ClearTouchWeighingJob(TouchWeighingJobRecord& job) {
  job = TouchWeighingJobRecord{};
  job.colorantIndex.fill(-1);
}

// Entries after a gap are not counted, so the list must be filled from place 0 without holes. A
// full list has no -1 and ends at 25.
int WeighingPrimaryCount(const TouchWeighingJobRecord& job) {
  int n = 0;
  while (n < kWeighingPrimaries && job.colorantIndex[n] != -1) ++n;
  return n;
}

namespace {

// The screen's exchange sort: only a strictly larger amount moves up, so ties keep the order
// the swaps leave them in.
void ExchangeSort(WeighingRows& rows, int first, int end) {
  // Ties can change places: amounts 5a, 5b, 9 become 9, 5b, 5a, because the swap carries 5a to the
  // end. A range of fewer than two rows is left as it is.
  for (int r = first; r + 1 < end; ++r)
    for (int s = r + 1; s < end; ++s)
      if (rows[s].sortAmount > rows[r].sortAmount) std::swap(rows[r], rows[s]);
}

bool LayerZeroAdditive(const TouchWeighingJobRecord& job, int p) { return job.category[p] == 4 && job.layer[p] == 0; }

}  // namespace

// Each group is sorted only within its own part of the table, so a heavy layer-0 additive still
// comes after the lightest other primary. Rows from count on keep primary -1 and zero amounts.
WeighingRows BuildWeighingRows(const TouchWeighingJobRecord& job, int& count) {
  WeighingRows rows{};
  const int primaries = WeighingPrimaryCount(job);
  int n = 0;
  auto take = [&](int p) {
    WeighingRow& row = rows[n++];
    row.primary = p;
    row.category = job.category[p];
    row.sortAmount = job.target[p];
    row.P = job.recipePercent[p];
    row.C = job.inCan[p];
  };
  for (int p = 0; p < primaries; ++p)
    if (!LayerZeroAdditive(job, p)) take(p);
  const int first_group = n;
  ExchangeSort(rows, 0, first_group);
  for (int p = 0; p < primaries; ++p)
    if (LayerZeroAdditive(job, p)) take(p);
  ExchangeSort(rows, first_group, n);
  for (WeighingRow& row : rows) row.T = row.sortAmount;
  count = n;
  return rows;
}

// Places after the end of the list keep the tolerance they had.
void SetWeighingTolerances(TouchWeighingJobRecord& job) {
  const int primaries = WeighingPrimaryCount(job);
  for (int p = 0; p < primaries; ++p) job.tolerance[p] = job.target[p] != 0.0 ? 0.1 : 0.0;
}

// With shares of 60 and 40 percent and 66 g and 40 g weighed, the batches implied are 110 and 100,
// so m is 110. The first row needs nothing more and the second gets CT 4 and T 44. In the
// additions mode the amount already in the can counts towards the share, but T still covers only
// the weighed part.
void ComputeCorrectionTargets(WeighingRows& rows, int mode) {
  const bool additions = mode == kWeighCorrectionAdditions;
  auto counted = [](const WeighingRow& row) { return row.primary >= 0 && row.primary < 100 && row.P > 0.0; };
  double m = 0.0;
  for (const WeighingRow& row : rows)
    if (counted(row)) m = std::max(m, ((additions ? row.C : 0.0) + row.W) * 100.0 / row.P);
  for (WeighingRow& row : rows) {
    if (row.primary < 0 || row.primary >= 100) continue;
    // The row that sets m comes out at about zero, and the clamp keeps rounding from making it
    // negative.
    row.CT = counted(row) ? std::max(0.0, m * row.P / 100.0 - (additions ? row.C : 0.0) - row.W) : 0.0;
    row.T = row.CT + row.W;
    row.CW = 0.0;
  }
}

// Overwrites W and reads T, so the targets must be set first: T 30 with 50 left over from a
// reference of 100 gives 15.
void ShareLeftOver(WeighingRows& rows, double leftOver, double reference) {
  const bool shared = leftOver >= 0.0 && reference > 0.0;
  for (WeighingRow& row : rows) row.W = shared ? row.T * leftOver / reference : 0.0;
}

// Picks the first range top strictly above the weight: 9.9 shows on 10, but 10 already shows on
// 20. Negative weights scale by their size, and 50000 or more stays on the last range.
GaugeRange AutomaticGaugeRange(double weight) {
  static constexpr double kRanges[17] = {0,    10,   20,   30,   50,    100,   200,   300,  500,
                                         1000, 2000, 3000, 5000, 10000, 20000, 30000, 50000};
  const double w = std::fabs(weight);
  for (int i = 0; i <= 15; ++i)
    if (kRanges[i] <= w && w < kRanges[i + 1]) return {kRanges[i + 1], 10};
  return {50000, 10};
}

GaugeRange TargetGaugeRange(double target) {
  // The range is single precision, as the gauge has always scaled itself, and its ticks count
  // tenths in double: 0.7f / 0.1 falls just short of 7.
  if (target < 1.0) {
    const float range = static_cast<float>(target + 0.1);
    // The cast truncates, so a target of 0.6 gives 6 ticks.
    return {range, static_cast<int>(range / 0.1)};
  }
  return {static_cast<float>(target * 1.1), 11};
}

// The 1.0 allowance rules up to a target of 10: 5 gives 4, while 200 gives 180.
double GaugeLowerLimit(double target) { return std::max(0.0, target - std::max(0.1 * target, 1.0)); }

// The tests run from low to high and depend on that order. For target 200, lower 180 and tolerance
// 0.1, 179 is under, 180 is short, 199.95 is on target and 200.2 is over.
GaugeBand BarBand(double weight, double target, double lower, double tolerance) {
  if (weight < lower) return GaugeBand::kUnder;
  if (weight < target - tolerance) return GaugeBand::kShort;
  if (weight <= target + tolerance) return GaugeBand::kOnTarget;
  return GaugeBand::kOver;
}

const char* ExportCoatTypeCode(std::int32_t coat_type) {
  // The work's own structures by their display group; the imported slot types have no code.
  static constexpr const char* kGroupCodes[] = {"0", "1", "2", "3", "4", "5"};
  if (!IsGroupedCoatType(coat_type) && !IsWorkSlotCoatType(coat_type)) return "Unknown";
  // The group is not range-checked here: display_group must lie within 0..5.
  return kGroupCodes[CoatLayoutOf(coat_type).display_group];
}

namespace {
std::string TableName(int category, int index) {
  if (category < 0 || category >= kColorantCategories || index < 0 || index >= kColorantSlots) return {};
  return std::string(ColorantName[category][index], ::strnlen(ColorantName[category][index], 64));
}

}  // namespace

std::string FormatWeighingExport(const WeighingExportHeader& header, const TouchWeighingJobRecord& job,
                                 const std::string& utc) {
  std::string out;
  out += "Paint Brand\t" + header.paintBrand + "\r\n";
  out += "Worker\t" + header.worker + "\r\n";
  out += "Car Maker Name\t" + header.carMakerName + "\r\n";
  out += "Colour Code\t" + header.colourCode + "\r\n";
  out += std::string("Coat Type\t") + ExportCoatTypeCode(header.coatType) + "\r\n";
  // Only the first fifteen primaries have ever been exported; the reading side expects no more.
  for (int p = 0; p < 15; ++p) {
    // An empty place is skipped but still uses up its number, since the line shows p + 1.
    if (job.colorantIndex[p] == -1) continue;
    // Additives take their names from table row 3.
    const int category = job.category[p] == 4 ? 3 : job.category[p];
    std::string name = TableName(category, job.colorantIndex[p]);
    name.resize(platform::text::FitCharacters(name, 5));
    char line[160];
    // The weight is padded with zeros to seven characters including the point: 12.34 becomes
    // 00012.3.
    std::snprintf(line, sizeof line, "%02d\t%s\t%07.1f\r\n", p + 1, name.c_str(), job.actual[p]);
    out += line;
  }
  out += "End Date Time\t" + utc + "\r\n";
  return out;
}

bool AppendWeighingExport(const std::string& folder, const std::string& block) {
  // The whole path is made, so that a missing parent does not lose the weighing; a write that
  // fails is said as the open is: the block is not in the file.
  if (!platform::fs::FolderExists(folder)) platform::fs::CreateFolder(folder);
  const std::string path = folder + "\\Export.dat";
  if (!platform::fs::AppendToFile(path, block)) {
    platform::prompt::MessageBox("Can not open File: " + path, kTouchMessageTitle,
                                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    return false;
  }
  return true;
}

bool WriteTouchWeighingExport(WeighingExportHeader header, const TouchWeighingJobRecord& job) {
  // The header is a copy, so the caller's stays unchanged. The length test also keeps substr from
  // throwing on a very short folder.
  header.paintBrand = DataFolder.size() > 3 ? DataFolder.substr(3) : std::string();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &utc);
  return AppendWeighingExport(kCommunicationFolder, FormatWeighingExport(header, job, stamp));
}

}  // namespace core
