/*
 * Pulls the readings stored in a BYK instrument into the program's shared tables, averages
 * measured slots, and writes the pulled readings out as a tab-separated table with pictures. A
 * pulled reading lands in slot 0 of the MeasurementBuffer and is copied from there to the
 * measurement result and to an entry of ReceivedSpectra with its name, date and texture. The
 * table, its L*a*b* rows and its pictures take their data from those Received arrays, so a memory
 * read has to come first. Everything passes through globals of core, and a negative return value
 * means failure.
 */
#include "app/editions/command_folder/instrument_memory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/model_traits.h"
#include "instruments/reading_average.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app::commandfile {

namespace {

using platform::text::Format;

constexpr int kAveragedGeometries = 5;
constexpr int kBands = 31;
constexpr std::size_t kCellWidth = 31;  // a cell of 32 characters with its NUL

constexpr int kAllStored = 999;
constexpr std::uint32_t kSettleMs = 1000;

// Stored reading `record` (0 the latest) into slot 0, the measurement result and reading
// `into` of ReceivedSpectra with its name, its date and time and its texture values (those of
// the effect models 41 and 42; the others leave them 0).
int ReadStoredReading(bool mac, int record, int into) {
  // Cleared before the read, because a routine that writes no texture values would otherwise hand
  // on those of the previous reading.
  core::SlotTextureValues[0] = {};
  const int read = mac ? instruments::BykMacMeasure(0, record) : instruments::MeasureBykXml(0, record);
  // A failed read leaves here before the copies, so the result and entry `into` keep what they
  // held; slot 0's texture values are already cleared by then.
  if (read < 0) return read;
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[0];
  core::MeasurementResult.Spectra = slot;
  core::ReceivedSpectra[into] = slot;
  core::MeasurementResult.TextureValues = core::SlotTextureValues[0];
  core::ReceivedTextureValues[into] = core::SlotTextureValues[0];
  const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
  using platform::text::FromField;
  platform::text::CopyToField(FromField(label.Label), core::ReceivedNames[into]);
  platform::text::CopyToField(FromField(label.Date) + " " + FromField(label.Time), core::ReceivedDateTimes[into]);
  return read;
}

// Shortens a text to the cell width, with the cut moved to a character boundary so that a
// multi-byte character is not split.
std::string Cell(std::string text) {
  text.resize(platform::text::FitOnBoundary(text, kCellWidth));
  return text;
}

}  // namespace

std::string MeasurementFolder() { return "C:\\Corvane\\Command\\"; }

namespace {

// The shared body of both public readers; `tri_effect_latest` decides whether request 0 reaches
// the instrument on a tri-effect model. The answer 0 is also given for a model without a reading
// memory, where nothing has been changed.
int ReadMemory(int request, bool tri_effect_latest) {
  const int model = core::CurrentInstrumentModel;
  if (!instruments::HasBykReadingMemory(model)) return 0;
  const bool mac = instruments::IsBykThreeAngle(model);
  if (request == -1) {
    // The readings held here go only when the instrument confirmed that its memory is empty.
    const int cleared = mac ? instruments::BykMacClearMemory() : instruments::BykXmlDeleteAllMeasurements();
    // The routine's own code tells the command's status why the instrument refused.
    if (cleared < 0) return cleared;
    core::MeasurementResult.Spectra = core::AngleSpectra{};
    core::MeasurementResult.TextureValues = {};
    for (auto& texture : core::SlotTextureValues) texture = {};
    core::ClearMeasurementBuffer();
    return 0;
  }
  if (request == kAllStored) {
    int n = 0;
    if (mac) {
      n = instruments::BykMacCountStored();
    } else {
      std::vector<std::string> names, ids;
      n = instruments::BykXmlRetrieveMeasurementIds(names, ids);
    }
    // An empty memory gets its own code, as 0 already stands for a model that has nothing to read.
    if (n == 0) return -9;
    if (n < 0) return n;
    // The Received arrays hold kReceivedReadings entries; further stored readings are left in the
    // instrument, and the count returned is the capped one.
    n = std::min(n, core::kReceivedReadings);
    // Records are numbered from 1 here because record 0 asks for the latest reading: record 1 goes
    // to entry 0, record 2 to entry 1. A failure at record 3 returns at once, with entries 0 and 1
    // already replaced and the later ones still holding their earlier readings.
    for (int r = 0; r < n; ++r)
      if (const int read = ReadStoredReading(mac, r + 1, r); read < 0) return read;
    // Blocks the calling thread for a second, after a complete pull only.
    platform::thread::SleepMs(kSettleMs);
    return n;
  }
  if (request == 0 && !tri_effect_latest && instruments::IsTriEffect(model)) return 0;
  return ReadStoredReading(mac, request, 0);
}

}  // namespace

int ReadInstrumentMemory(int request) { return ReadMemory(request, false); }
int ReadInstrumentMemoryEveryModel(int request) { return ReadMemory(request, true); }

double SlotDeviations[7][5] = {};

void AverageMeasurements() {
  // The deviation table is passed as a flat pointer, so `deviation_columns` has to equal the
  // second dimension of SlotDeviations; otherwise the distances land in the wrong slot's row.
  instruments::AverageReadings(
      {.geometries = kAveragedGeometries,
       .bands = kBands,
       .slot_flags = core::MeasurementSlotSelected,
       .deviations = &SlotDeviations[0][0],
       .deviation_columns = 5,
       .reject_farthest_of_four = instruments::RejectsFarthestOfFour(core::CurrentInstrumentModel)});
}

std::vector<core::ColourTriple> StoredReadingsLab(int readings) {
  // A negative count becomes 0 and gives an empty result; a count beyond the table is cut, so the
  // loop stays inside ReceivedSpectra.
  readings = std::clamp(readings, 0, core::kReceivedReadings);
  // Geometries 0, 2 and 4 of a reading are its 15, 45 and 105 degree curves, two curves apart.
  constexpr std::size_t kCurve = std::tuple_size_v<core::Spectrum31>;
  // The conversion below steps through a reading as one run of doubles, starting at its first
  // curve. Padding or a different element type would shift the later curves, and this stops the
  // build instead.
  static_assert(sizeof(core::AngleSpectra) == 10 * kCurve * sizeof(double));
  // Three triples per reading: reading r fills entries 3r to 3r + 2, so reading 2 has 6, 7 and 8.
  std::vector<core::ColourTriple> lab(static_cast<std::size_t>(readings) * 3);
  for (int r = 0; r < readings; ++r)
    core::SpectraToLab(core::ReceivedSpectra[r][0].data(), kCurve, 2 * kCurve, 3, lab.data() + 3 * r,
                       core::kIlluminantCurrent, core::kObserverCurrent);
  return lab;
}

int WriteMeasurementTable(int last, int status) {
  // The status names the readings the caller asked for, also beyond the ten held here.
  const int asked = last;
  last = std::min(last, core::kReceivedReadings - 1);
  // Counts up to the first reading whose first value is 0. With entries 0 and 1 filled, 2 empty
  // and 3 filled, the count is 2 and entry 3 is not written.
  int readings = 0;
  while (readings <= last && core::ReceivedSpectra[readings][0][0] != 0.0) ++readings;

  const std::string folder = MeasurementFolder();
  platform::fs::CreateFolder(folder);
  // File names number the works from 1, so CurrentWork 4 writes "M1_005.txt".
  const int work = core::CurrentWork + 1;
  const std::string row1 = platform::text::FromField(core::CommandTable[1]);
  // Pictures come before the table, and their results are not checked: a missing template leaves
  // the table and the return value unaffected. A command field 1 starting with 'A' numbers them,
  // "M1_005_1" for entry 0 of work 5; otherwise command field 3 ends the name.
  for (int r = 0; r < readings; ++r) {
    // The name from the command file cannot leave the folder.
    const std::string name =
        row1.rfind('A', 0) == 0
            ? Format("M1_%03d_%d", work, r + 1)
            : Format("M1_%03d_", work) + database::FileNameText(platform::text::FromField(core::CommandTable[3]));
    WriteMeasurementBitmap(3, r, folder + name);
  }

  static const int kAngles[3] = {0, 2, 4};
  std::vector<std::vector<std::string>> grid;
  grid.push_back({"Command"});
  for (int k = 0; k < 4; ++k) grid.back().push_back(Cell(platform::text::FromField(core::CommandTable[k])));
  // 999 is the code for success. Otherwise the reading number counts from 1: `last` 2 with status
  // 5 gives "3-5", and `last` 11 gives "12-5" although the table stops earlier.
  grid.push_back({"Status", status == 999 ? std::string("Ok") : Format("%d-%d", asked + 1, status)});
  // Sets the column order for the spectral and L*a*b* rows: three columns per reading, reading by
  // reading. kAngles and StoredReadingsLab follow the same order and have to change together with
  // it.
  grid.push_back({"Angle"});
  for (int r = 0; r < readings; ++r)
    for (const char* angle : {"15", "45", "105"}) grid.back().push_back(angle);
  // Band 0 is 400 nm and band 30 is 700 nm, in steps of 10.
  for (int b = 0; b < kBands; ++b) {
    grid.push_back({Format("%3dnm", 400 + 10 * b)});
    for (int r = 0; r < readings; ++r)
      for (int g : kAngles) grid.back().push_back(Format("%7.3f", core::ReceivedSpectra[r][g][b]));
  }
  const std::vector<core::ColourTriple> lab = StoredReadingsLab(readings);
  const char* const kLabRows[3] = {"L*", "a*", "b*"};
  for (std::size_t c = 0; c < 3; ++c) {
    grid.push_back({kLabRows[c]});
    for (const core::ColourTriple& v : lab) grid.back().push_back(Format("%8.3f", v[c]));
  }
  grid.push_back({"Name"});
  for (int r = 0; r < readings; ++r) grid.back().push_back(Cell(platform::text::FromField(core::ReceivedNames[r])));
  grid.push_back({"Date Time"});
  for (int r = 0; r < readings; ++r) grid.back().push_back(Cell(platform::text::FromField(core::ReceivedDateTimes[r])));

  std::string text;
  for (const auto& row : grid) {
    // Each cell is followed by a tab, the last one of a row included, so a reader splitting at
    // tabs finds an empty piece at the end.
    for (const std::string& cell : row) text += cell + "\t";
    text += "\r\n";
  }
  return platform::fs::WriteFileAtomically(folder + Format("M1_%03d.txt", work), text) ? 0 : -1;
}

// Each source checks its own index, and source 0 ignores `index` in favour of CurrentWork. An
// index out of range leaves the pointer null, just as an unknown source does.
int WriteMeasurementBitmap(int source, int index, const std::string& path) {
  const core::AngleSpectra* spectra = nullptr;
  if (source == 0 && core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    spectra = &core::WorkTable[core::CurrentWork].TargetSpectra;
  else if (source == 1 && index >= 0 && index < core::kOutputCount)
    spectra = &core::OutputTable[index].PredictedSpectra;
  else if (source == 2 && index >= 0 && index < core::kHistorySteps)
    spectra = &core::HistoryTable[index].TrialSpectra;
  else if (source == 3 && index >= 0 && index < core::kReceivedReadings)
    spectra = &core::ReceivedSpectra[index];
  if (spectra == nullptr) return -1;
  return database::WriteFlakeBitmap(*spectra, MeasurementFolder() + "BLANK.bmp", path) ? 0 : -1;
}

}  // namespace app::commandfile
