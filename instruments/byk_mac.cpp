/*
 * Brings six-angle readings into the shared measurement slots by three routes: the result block of
 * a measurement dialog, the instrument's export file, and a record fetched over USB. Each route
 * checks its input before it writes a slot, so a failure returns -1 and leaves the slot's curves
 * as they were. The dialog and file routes write the data first and raise the ready flags last,
 * with release order for threads that wait on them; the USB route raises no flag. File and USB
 * values are divided by 100, while the dialog's are copied unscaled.
 */
#include "instruments/byk_mac.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/edition_profile.h"
#include "instruments/byk_usb_link.h"
#include "instruments/instrument_reply.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

// The false answer makes MeasureWithBykMacDialog return -1 without copying.
class NoBykMacDialog : public BykMacDialogService {
 public:
  bool Run() override {
    platform::prompt::MessageBox("The BYK-mac measurement dialog cannot be opened.", "",
                                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
    return false;
  }
};

constexpr int kRecordCapacity = 8096;
// The limit also bounds where a table may start: its last value lies 210 cells after its first, so
// the first can be cell 389 at most.
constexpr std::size_t kCells = 600;
constexpr std::size_t kCellChars = 39;

// The answer's cells: at most 600, each cut at 39 characters.
std::vector<std::string> Cells(const std::string& answer, std::size_t& tabs) {
  // There is at least one cell, even for an empty answer, so cell 0 can be read without a test.
  // "a, tab, b" gives two cells and one tab; when the limit of 600 stops the split, the last
  // cell's tab is counted too.
  std::vector<std::string> cells;
  tabs = 0;
  std::size_t start = 0;
  while (cells.size() < kCells) {
    const std::size_t tab = answer.find('\t', start);
    cells.push_back(
        answer.substr(start, std::min(kCellChars, (tab == std::string::npos ? answer.size() : tab) - start)));
    if (tab == std::string::npos) break;
    ++tabs;
    start = tab + 1;
  }
  return cells;
}

// At namespace scope: the program's slots all exist before it starts.
core::ServiceSlot<BykMacDialogService> byk_mac_dialog("instruments::BykMacDialog", std::make_shared<NoBykMacDialog>());

}  // namespace

core::ServiceSlot<BykMacDialogService>& BykMacDialog() { return byk_mac_dialog; }

int MeasureWithBykMacDialog(int slot) {
  core::BykMacResultRecord& result = core::BykMacResult;
  result.SlotIndex = slot;
  // Cleared before the dialog runs, so that a run without spectra cannot pass off the block's
  // earlier curves as its own.
  result.SpectraValid = 0;
  if (!BykMacDialog().Get()->Run()) return -1;
  return CopyBykMacResult(slot);
}

int CopyBykMacResult(int slot) {
  const core::BykMacResultRecord& result = core::BykMacResult;
  if (slot < 0 || slot > core::kMeasurementResultSlot) return -1;
  // A run that read no spectra hands over nothing, rather than an earlier run's curves.
  if (result.SpectraValid != 1) return -1;
  const bool result_slot = slot == core::kMeasurementResultSlot;
  core::AngleSpectra& out = result_slot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  const int model = core::CurrentInstrumentModel;
  // Only models 12 and 14 measuring six or more geometries keep all six rows in place. Otherwise
  // row 0 is dropped and the rest move up: source row 1 goes to row 0, source row 5 to row 4, and
  // row 5 of the target is not written.
  const bool six = (model == 12 || model == 14) && core::MeasureConditions.MeasuredGeometryCount >= 6;
  for (int g = six ? 0 : 1; g < 6; ++g) {
    for (int i = 0; i < 31; ++i) out[six ? g : g - 1][i] = result.Spectra[g][i];
  }
  (result_slot ? core::MeasurementResult.TextureValues : core::SlotTextureValues[slot]) = result.Texture;
  // The flag follows the curves and texture, so a thread that sees it with acquire order also sees
  // the data. The result slot has no such flag.
  if (!result_slot) core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  for (int i = 0; i < 4; ++i) {
    core::ImageExposureTable[0][i] = result.ExposureTime[i];
    core::ImageExposureTable[1][i] = result.MeanGrey[i];
    core::ImageExposureTable[2][i] = result.DarkCurrent[i];
  }
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

namespace {

// The object is never destroyed, so it stays usable while other static objects are torn down at
// exit.
BykDataFileWait& DataFileWait() {
  static auto* wait = new BykDataFileWait;
  return *wait;
}

// Looks 1 to 59 wait a second each and look 60 gives up at once, about 59 seconds in all. A wait
// that returns false ends it earlier.
bool DefaultDataFileWait(int looks) { return looks < 60 && WaitMilliseconds(1000); }

// Editions with silent instrument errors show nothing; the caller's -1 is then the only sign.
void SayFileFault(const char* text) {
  if (!core::CurrentEdition().silent_instrument_errors) platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
}

// The error_code overload reports a missing or unreadable file as an empty result instead of
// throwing.
std::optional<std::filesystem::file_time_type> ModifiedTime(const std::filesystem::path& file) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace

void SetBykDataFileWait(BykDataFileWait wait) { DataFileWait() = std::move(wait); }

int ReadBykMacDataFile(int slot) {
  if (slot < 0 || slot > core::kMeasurementResultSlot) return -1;
  const std::filesystem::path file = platform::fs::HostPath(core::DataPathTable.ImageDataFolder + "\\BYKMac.dat");
  // The file must already exist, because its present time is the mark to compare with. Contents
  // written before this call do not count as a new reading.
  const auto noted = ModifiedTime(file);
  if (!noted) {
    SayFileFault("BYK File is not Normal.");
    return -1;
  }
  // The conditional yields a copy, which the reference keeps alive for the loop. A wait set
  // meanwhile applies from the next call.
  const BykDataFileWait& wait = DataFileWait() ? DataFileWait() : BykDataFileWait(DefaultDataFileWait);
  for (int looks = 1;; ++looks) {
    if (!wait(looks)) return -1;
    const auto now = ModifiedTime(file);
    if (!now) {
      SayFileFault("BYK File is not Normal.");
      return -1;
    }
    // Any difference counts, so a file stamped with an earlier time is taken as new too.
    if (*now != *noted) break;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SayFileFault("Can't Open BYK File!!");
    return -1;
  }
  // Values are collected here first, so that a file rejected halfway leaves the slot unchanged.
  core::AngleSpectra rows{};
  std::string line;
  int lines = 0;
  for (; std::getline(in, line); ++lines) {
    // `lines` counts from 0, so 9 means a tenth line. Lines seven to nine are allowed but skipped.
    if (lines == 9) return -1;
    if (lines >= 6) continue;
    // Binary mode keeps the carriage return of a Windows line end, which would otherwise stay in
    // the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = 0;
    for (int cell = 0; cell < 31; ++cell) {
      // A line without its 31 values is no reading: its missing bands would read as black.
      if (start > line.size()) return -1;
      const std::size_t end = std::min(line.find('\x06', start), line.size());
      rows[lines][cell] =
          std::strtod(line.substr(start, std::min<std::size_t>(end - start, 32)).c_str(), nullptr) / 100;
      // After a line's last cell this lies one past its size, which is how the check above notices
      // a missing value.
      start = end + 1;
    }
  }
  if (lines < 6) return -1;
  const bool result_slot = slot == core::kMeasurementResultSlot;
  core::AngleSpectra& out = result_slot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  for (int g = 0; g < 6; ++g) out[g] = rows[g];
  if (!result_slot) core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

// The slot is not checked here, so the caller must pass 0 to 6. The outcome rests on the status of
// the record command and on the size of its answer.
int BykMacReadStoredRecord(int slot, int first, int second, int texture_flag) {
  BykUsbComLib binding;
  // One byte more than the length passed on, so the text keeps a closing zero.
  char text[201] = {};
  binding.VersionDLL(text, 200);
  int count = 0;
  binding.ListDevices(text, 200, &count);
  const int device = FirstListedDeviceNumber(std::string(text, strnlen(text, 200)));
  int handle = 0;
  const bool opened = binding.Open(device, &handle) == 0;
  const std::uint8_t zero[2] = {0, 0};
  int length = 0;
  binding.FmtCommand(handle, zero, 2, text, 200, &length);
  binding.Info(handle, text, 200, &length);

  // Both positions go out as 16 bits, low byte first: 300 is sent as 0x2C, 0x01. Higher bits are
  // dropped.
  const std::uint8_t command[6] = {0x02,
                                   0x10,
                                   static_cast<std::uint8_t>(first & 0xFF),
                                   static_cast<std::uint8_t>((first >> 8) & 0xFF),
                                   static_cast<std::uint8_t>(second & 0xFF),
                                   static_cast<std::uint8_t>((second >> 8) & 0xFF)};
  std::vector<char> answer(kRecordCapacity + 1, '\0');
  const int status = binding.FmtCommand(handle, command, 6, answer.data(), kRecordCapacity, &length);
  // Closed before the status is tested, so a failing command does not leave the device open.
  if (opened) binding.Close(handle);
  if (status != 0) return -1;

  std::size_t tabs = 0;
  const std::vector<std::string> cells =
      Cells(std::string(answer.data(), strnlen(answer.data(), kRecordCapacity)), tabs);
  std::size_t value_cell = 0;
  if (tabs > 2) {
    // Only cells followed by a tab are searched.
    for (std::size_t c = 2; c < std::min<std::size_t>(cells.size(), tabs); ++c) {
      // An empty cell (two tabs in a row) is no header: compare() would throw on it.
      if (cells[c].size() >= 4 && cells[c].compare(1, 3, "Col") == 0) {
        // The values begin two cells after the header: a header in cell 60 puts the first value in
        // cell 62.
        value_cell = c + 2;
        break;
      }
    }
  }
  // A table without its six rows is no reading.
  if (value_cell + 5 * 36 + 30 >= cells.size()) return -1;
  core::AngleSpectra& out = core::MeasurementBuffer.Slots[slot];
  // Rows start 36 cells apart and the first 31 cells of each are read. With the first value in
  // cell 62, the last row runs from cell 242 to 272, so the answer needs at least 273 cells.
  for (int g = 0; g < 6; ++g) {
    for (int i = 0; i < 31; ++i) out[g][i] = std::strtod(cells[value_cell + g * 36 + i].c_str(), nullptr) / 100;
  }
  core::TextureValues& texture = core::SlotTextureValues[slot];
  texture.fill(0.0f);
  if (texture_flag == 1) {
    // Cells 44..53: Sg, Si, Sa at 15, 45 and 75 degrees, then G.
    auto cell = [&](std::size_t c) { return c < cells.size() ? std::strtof(cells[c].c_str(), nullptr) : 0.0f; };
    // Maps the answer's order to the texture indices: cell 44 goes to Sg15, cell 53 to G. These
    // positions count from the start of the answer, not from the table, and a cell beyond its end
    // gives 0.
    const int order[10] = {core::kTextureSg15, core::kTextureSi15, core::kTextureSa15, core::kTextureSg45,
                           core::kTextureSi45, core::kTextureSa45, core::kTextureSg75, core::kTextureSi75,
                           core::kTextureSa75, core::kTextureG};
    for (int k = 0; k < 10; ++k) texture[order[k]] = cell(44 + k);
  }
  auto& label = core::MeasuredSampleLabel.Label;
  // Zeroing the whole label and copying one byte less than its size keeps it terminated and clears
  // the rest of a longer earlier label.
  std::memset(label, 0, sizeof label);
  std::memcpy(label, cells[0].data(), std::min(cells[0].size(), sizeof label - 1));
  return 0;
}

}  // namespace instruments
