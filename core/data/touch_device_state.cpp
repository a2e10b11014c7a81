#include "core/data/touch_device_state.h"

#include <cstdio>
#include <utility>

#include "core/data/formula_types.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core {

MatchingCount AdvanceMatchingCount(const MatchingCount& count, int year, int month, int day) {
  const int stored_year = static_cast<int>(count.date / 10000);
  const int stored_month = static_cast<int>(count.date % 10000 / 100);
  MatchingCount next = count;
  next.total = count.total + 1;
  next.year = stored_year == year ? count.year + 1 : 1;
  // A month of another year is another month.
  next.month = stored_year == year && stored_month == month ? count.month + 1 : 1;
  next.date = static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
  return next;
}

bool CountsAsColourMatching(const MatchingStep& step) {
  if (step.firstReflectance == 0.0 || step.kind != 2) return false;
  bool ids = false, amounts = false;
  for (int g = 0; g < 4; ++g) {
    ids = ids || step.firstIds[g] != -1;
    amounts = amounts || step.firstAmounts[g] != 0.0;
  }
  return ids && amounts;
}

int CountColourMatching(int year, int month, int day) {
  const SettingsRecord kept = SettingsBlock;
  int result = AccessSettingsFile(kSettingsReadSystem);
  // A master file that could not be read is not written over with the paint line's block.
  if (result == 0) {
    SettingsRecord& b = SettingsBlock;
    const MatchingCount next = AdvanceMatchingCount(
        {b.WorkCountTotal, b.WorkCountYear, b.WorkCountMonth, static_cast<std::uint32_t>(b.WorkCountDate)}, year, month,
        day);
    b.WorkCountTotal = next.total;
    b.WorkCountYear = next.year;
    b.WorkCountMonth = next.month;
    b.WorkCountDate = static_cast<std::int32_t>(next.date);
    result = AccessSettingsFile(kSettingsWriteSystem);
  }
  SettingsBlock = kept;
  return result;
}

MatchingStep MatchingStepOf(const HistoryRecord& h) {
  MatchingStep m;
  m.firstReflectance = h.TrialSpectra[0][0];
  m.kind = h.TrialKind;
  const int first[4] = {0, kMetallicSlot0, kPearlSlot0, kFlopSlot0};
  for (int g = 0; g < 4; ++g) {
    m.firstIds[g] = h.Formula.Ids[first[g]];
    m.firstAmounts[g] = h.Formula.Amounts[first[g]];
  }
  return m;
}

int DeleteWorkSamplePictures(int work) {
  // Every file of the work in the three picture folders, whatever its view or type: a picture
  // left behind would show again with a later sample at the same index.
  const DataPathTableRecord& t = DataPathTable;
  const std::pair<const std::string*, const char*> folders[3] = {
      {&t.ImageWorkTDFolder, "IWT"}, {&t.ImageWorkODFolder, "IWO"}, {&t.ImageWorkHDFolder, "IWH"}};
  char number[16];
  std::snprintf(number, sizeof number, "%03d_", work);
  int deleted = 0;
  for (const auto& [folder, prefix] : folders) {
    if (folder->empty()) continue;
    std::string dir = *folder;
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    const std::string start = std::string(prefix) + number;
    for (const auto& f : platform::fs::FindFiles(dir + "\\" + start + "*"))
      if (!f.is_folder && f.name.starts_with(start) && platform::fs::DeleteFile(dir + "\\" + f.name)) ++deleted;
  }
  return deleted;
}

void EmptyTouchWork(int work, std::optional<std::int16_t> delta_e_formula) {
  ClearWorkSlot(work);
  ClearTargetData(1);
  ClearOutputData(0);
  ClearOutputData(1);
  ClearHistoryData(0);
  ClearHistoryData(1);
  if (delta_e_formula && work >= 0 && work < kWorkCount) WorkTable[work].Tolerance.DeltaEFormula = *delta_e_formula;
  AccessDefaultTargetRecord(0);
  {
    // The first picture record carries the work's image and texture values, so it is emptied
    // even where the measuring type keeps no pictures; a type with pictures empties all of its
    // own, or the cleared work would show its predecessor's.
    const std::int32_t kept = MeasureConditions.MeasureType;
    if (MeasureTypeOf(kept).image_angles < 1) MeasureConditions.MeasureType = 1;
    AccessTargetData(work, kTargetWriteBuffers);
    AccessTargetData(work, kTargetWrite);
    MeasureConditions.MeasureType = kept;
  }
  AccessOutputData(work, kOutputWriteAll, 0);
  for (int s = 0; s < kHistorySteps; ++s) AccessHistoryData(work, s, kHistoryWrite);
}

void ClearTouchWorkData(int work, bool image_sensor, int year, int month, int day) {
  if (CurrentHistoryStep != -1 && CountsAsColourMatching(MatchingStepOf(HistoryTable[0])))
    CountColourMatching(year, month, day);
  EmptyTouchWork(work);
  if (image_sensor) DeleteWorkSamplePictures(work);
  CurrentHistoryStep = -1;
  CurrentOutput = 0;
}

}  // namespace core
