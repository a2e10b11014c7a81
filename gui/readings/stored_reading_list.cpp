/*
 * Reads the measurements stored in a connected instrument, turns their spectra into L*a*b* and
 * screen colours, and lets the user pick one. BuildStoredReadingList fills the global
 * MeasureMemoryList, and PickStoredReading then runs a picker and checks its answer against that
 * list's count. Both therefore share global state, and the list must be built before the picker
 * opens.
 */
#include "gui/readings/stored_reading_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/vendor_readings.h"
#include "gui/pickers/open.h"
#include "instruments/byk_micro_tri.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

namespace {

constexpr int kReadingRows = 6;

}  // namespace

// Returns the number of readings listed, or passes on -1 or kNoConnection unchanged. The global
// list is cleared first, so a failed read leaves it empty rather than showing earlier readings.
int BuildStoredReadingList(int geometries) {
  core::MeasureMemoryList = core::MeasureMemoryListRecord{};
  static core::InstrumentMemoryList readings;
  // The static buffer keeps its contents between calls, so it is reset before each read.
  readings = core::InstrumentMemoryList{};
  static constexpr int kAll[4] = {1, 1, 1, 1};
  const int found = instruments::BykXmlReadStoredMeasurements(readings, kAll);
  if (found == -1 || found == kNoConnection) return found;
  const int count = std::clamp(found, 0, core::kMemoryListEntries);
  const int rows = std::clamp(geometries, 0, kReadingRows);
  // One batch for every curve of the list: the illuminant and the white point resolve once.
  double curves[core::kMemoryListEntries * kReadingRows][31];
  // Curves are packed by `rows`, not by kReadingRows, so the batch has no gaps: with 3 geometries,
  // curve 1 of reading 2 lands at 2 * 3 + 1 = 7. The loop that reads the results back must use the
  // same index.
  for (int r = 0; r < count; ++r)
    for (int g = 0; g < rows; ++g)
      std::copy(std::begin(readings.Entries[r].Values[g]), std::end(readings.Entries[r].Values[g]),
                curves[r * rows + g]);
  core::ColourTriple xyz[core::kMemoryListEntries * kReadingRows], lab[core::kMemoryListEntries * kReadingRows];
  const std::size_t n = static_cast<std::size_t>(count * rows);
  if (n > 0)
    core::SpectraToXYZLab(&curves[0][0], 31, 31, n, xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  for (int r = 0; r < count; ++r) {
    core::MeasureMemoryEntry& entry = core::MeasureMemoryList.Entries[r];
    const core::InstrumentMemoryEntry& reading = readings.Entries[r];
    for (int g = 0; g < rows; ++g) {
      const int i = r * rows + g;
      for (int c = 0; c < 3; ++c) entry.Lab[g][c] = static_cast<float>(lab[i][c]);
      core::XYZToDisplayRGB(xyz[i], entry.Rgb[g]);
    }
    for (int e = 0; e < 3; ++e) {
      entry.Extra[e] = reading.ImageParameters[0][e];
      entry.Extra[3 + e] = reading.ImageParameters[1][e];
    }
    // A longer name is cut to fit and still terminated.
    std::snprintf(entry.Name, sizeof entry.Name, "%s", reading.Texts[0]);
  }
  core::MeasureMemoryList.Count = count;
  return count;
}

// Returns the 1-based number of the chosen reading, 0 when nothing was picked, or -1 when the
// picker's number is outside the list.
int PickStoredReading(int geometries, bool byk_picker, EmptyMemory empty) {
  const int listed = BuildStoredReadingList(geometries);
  // Without a connection there is no memory to list: an empty list would pass for one.
  if (listed == kNoConnection) {
    platform::prompt::MessageBox(kConnectionErrorText);
    return 0;
  }
  // With any other `empty` setting, -1 still opens the picker on the cleared list; its count is 0,
  // so an OK there ends in the range check below.
  if (listed == -1 && empty == EmptyMemory::kEndsThePick) return 0;
  core::MasterPickerArgs.Kind = core::kMasterPickMeasure;
  const int answer = byk_picker ? pickers::RunMasterPickerByk() : pickers::RunMasterPicker();
  if (answer != platform::ui::IDOK) return 0;
  // The picker counts from 0: a PickedNumber of 0 becomes 1, and -1 becomes 0, which the range
  // check rejects.
  const int number = core::MasterPickerArgs.PickedNumber + 1;
  // A picker that answers a number outside the list (or none) picks nothing the window can read.
  if (number < 1 || number > core::MeasureMemoryList.Count) {
    platform::prompt::MessageBox(kNoMeasuringDataText);
    return -1;
  }
  return number;
}

}  // namespace gui::readings
