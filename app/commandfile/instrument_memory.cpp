/*
 * Writes the received instrument readings out as a tab-separated table and one bitmap per reading.
 * WriteMeasurementTable first counts the usable readings, then has WriteMeasurementBitmap draw
 * each one, and at last builds the table as a grid of text cells that is saved in one go. The
 * names come from core::CurrentWork and the rows of core::CommandTable, so both must still belong
 * to the command being answered. WriteMeasurementBitmap can also draw target, output and history
 * spectra.
 */
#include "app/commandfile/instrument_memory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/command_loop.h"
#include "core/data/instrument_memory.h"
#include "core/data/measurement_buffer.h"
#include "core/data/measurement_exchange.h"
#include "core/data/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "instruments/reading_average.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::commandfile {

namespace {

using platform::text::Format;

constexpr int kAveragedGeometries = 5;
constexpr int kBands = 31;
constexpr std::size_t kCellWidth = 31;  // a cell of 32 characters with its NUL

bool HasMemory(int model) {
  switch (model) {
    case 19:
    case 20:
    case 21:
    case 33:
    case 34:
    case 41:
    case 42:
      return true;
    default:
      return false;
  }
}

std::string Cell(std::string text) {
  text.resize(platform::text::FitOnBoundary(text, kCellWidth));
  return text;
}

}  // namespace

// Ends in a backslash because file names are appended to it directly.
std::string MeasurementFolder() { return "C:\\Corvane\\Command\\"; }

int ReadInstrumentMemory(int request) {
  if (!HasMemory(core::CurrentInstrumentModel)) return 0;
  core::WriteUserOperationLog("Reading the instrument memory (request %d) is not available in this build", request);
  return -1;
}

void AverageMeasurements() {
  // Model 10 measures four times and leaves the farthest of the four out.
  instruments::AverageReadings({.geometries = kAveragedGeometries,
                                .bands = kBands,
                                .slot_flags = core::MeasurementSlotSelected,
                                .reject_farthest_of_four = core::CurrentInstrumentModel == 10});
}

int WriteMeasurementTable(int last, int status) {
  // last is the index of the last reading, not a count, and is held within the array. A negative
  // value gives no readings, and the table is still written with its headings.
  last = std::min(last, core::kReceivedReadings - 1);
  // The count stops at the first reading whose first value is exactly 0.0, and readings behind it
  // are left out. With last 4 and the third reading empty, two are written.
  int readings = 0;
  while (readings <= last && core::ReceivedSpectra[readings][0][0] != 0.0) ++readings;

  const std::string folder = MeasurementFolder();
  platform::fs::CreateFolder(folder);
  const int work = core::CurrentWork + 1;
  const std::string row1 = platform::text::FromField(core::CommandTable[1]);
  // For work index 6 and a row 1 that starts with A, the names are M1_007_1, M1_007_2 and so on. A
  // bitmap that fails does not change the return value, which depends on the table alone.
  for (int r = 0; r < readings; ++r) {
    // The name from the command file cannot leave the folder.
    const std::string name =
        row1.rfind('A', 0) == 0
            ? Format("M1_%03d_%d", work, r + 1)
            : Format("M1_%03d_", work) + database::FileNameText(platform::text::FromField(core::CommandTable[3]));
    WriteMeasurementBitmap(3, r, folder + name);
  }

  // Positions of the three printed angles within a reading. The headings 15, 45 and 105 below have
  // to keep the same order.
  static const int kAngles[3] = {0, 2, 4};
  std::vector<std::vector<std::string>> grid;
  grid.push_back({"Command"});
  for (int k = 0; k < 4; ++k) grid.back().push_back(Cell(platform::text::FromField(core::CommandTable[k])));
  // Status 999 is printed as Ok. Other values follow the number of readings asked for, after the
  // limit above: last 2 with status 5 gives "3-5".
  grid.push_back({"Status", status == 999 ? std::string("Ok") : Format("%d-%d", last + 1, status)});
  grid.push_back({"Angle"});
  for (int r = 0; r < readings; ++r)
    for (const char* angle : {"15", "45", "105"}) grid.back().push_back(angle);
  // Band 0 is labelled 400nm and band 30 is 700nm. Two readings give six value columns, three
  // angles for each.
  for (int b = 0; b < kBands; ++b) {
    grid.push_back({Format("%3dnm", 400 + 10 * b)});
    for (int r = 0; r < readings; ++r)
      for (int g : kAngles) grid.back().push_back(Format("%7.3f", core::ReceivedSpectra[r][g][b]));
  }
  // Filled in the same order as the columns, reading by reading and angle by angle, so each of the
  // three rows below can run straight through it.
  std::vector<core::ColourTriple> lab;
  for (int r = 0; r < readings; ++r)
    for (int g : kAngles) lab.push_back(core::SpectrumToLab(core::ReceivedSpectra[r][g]));
  const char* const kLabRows[3] = {"L*", "a*", "b*"};
  for (std::size_t c = 0; c < 3; ++c) {
    grid.push_back({kLabRows[c]});
    for (const core::ColourTriple& v : lab) grid.back().push_back(Format("%8.3f", v[c]));
  }
  // This row and the next have one cell per reading, not one per angle.
  grid.push_back({"Name"});
  for (int r = 0; r < readings; ++r) grid.back().push_back(Cell(platform::text::FromField(core::ReceivedNames[r])));
  grid.push_back({"Date Time"});
  for (int r = 0; r < readings; ++r) grid.back().push_back(Cell(platform::text::FromField(core::ReceivedDateTimes[r])));

  std::string text;
  for (const auto& row : grid) {
    // A tab follows each cell, the last one included, so a row ends in a tab before its line
    // break.
    for (const std::string& cell : row) text += cell + "\t";
    text += "\r\n";
  }
  return platform::fs::WriteFileAtomically(folder + Format("M1_%03d.txt", work), text) ? 0 : -1;
}

int WriteMeasurementBitmap(int source, int index, const std::string& path) {
  // Stays null for an unknown source or an index outside its table, and the function then returns
  // -1 without writing. Source 0 takes the current work and ignores index.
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
