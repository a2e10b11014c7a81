#include "core/data/touch_device_state.h"

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"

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

}  // namespace core
