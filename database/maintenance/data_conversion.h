#pragma once
// Converting a whole data folder between the data generations. The generations 5, 10 and
// 20 differ only in how many angle slots N every angle-dimensioned array of a record has;
// the current files are generation 10. A record's layout is therefore one list of parts in
// N: fields copied, fields not carried, blocks of angle slots mapped between the angle sets,
// and rows of which only the named geometries are kept.
//
// The run copies the From folder's work files, primary data and database sets into the To
// folder (the data folder) through the system's own writers, one record a step, so that
// its window can show the progress between steps. Clean Up copies a current-generation
// folder unchanged and compacts its databases.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"

namespace database {

// Conversion modes: 10 to 5, 20 to 5, 20 to 10, 5 to 10, 5 to 20 (both written as 10),
// Clean Up.
inline constexpr int kConvertModes = 6;
inline constexpr int kConvertCleanUp = 5;

// The generation a mode reads.
int SourceGeneration(int mode);

enum class RecordFamily {
  kTarget,          // TDdata.dat
  kOutput,          // OPTdata.dat
  kHistory,         // HSTdata.dat
  kAbsorption,      // cldata.dat
  kAbsorptionA,     // cldata_A.dat
  kEffect,          // emdata.dat, emdata_A.dat, epdata.dat, epdata_A.dat
  kEffectExtended,  // emdataEx.dat, epdataEx.dat
  kFlop,            // ffdata.dat
  kDbHeader,        // DBH.dat
  kDbStep,          // DB%09d.dat
};

// Bytes of one record of the family with n angle slots.
std::size_t RecordSize(RecordFamily family, int n);

// The angle slots of `source` (slot_bytes each, n_source of them) that the mode maps onto
// slots of `target` (n_target): to five angles the -15 degree slot is dropped, 20 to 10
// keeps the first six, five to six angles copies the 15 degree slot into the new -15
// degree one. Slots the mapping does not name keep what they hold.
void MapAngleSlots(int mode, std::size_t slot_bytes, std::span<const std::uint8_t> source, int n_source,
                   std::span<std::uint8_t> target, int n_target);

// Converts one record of the mode's source generation into the current layout over what
// `current` was prepared with (cleared, or the To folder's stored record); fields that are
// not carried keep the prepared bytes. The colour values of output and history records are
// left for RecomputeColourValues.
void ConvertRecord(RecordFamily family, int mode, std::span<const std::uint8_t> source,
                   std::span<std::uint8_t> current);

// The L*a*b* of each of the ten slots of a current target record's target spectra, under
// the current illuminant and observer.
using SlotLab = std::array<std::array<double, 3>, 10>;
SlotLab TargetRecordLab(std::span<const std::uint8_t> target_record);
// An output or history record's colour values against its work's target: for every slot
// dL*, da*, db* and dE*ab, when the first predicted value is not 0.
void RecomputeColourValues(std::span<std::uint8_t> record, const SlotLab& target);

// 0 when a slot-form step has a metallic or pearl colorant in the base layer (coat code
// 104), 1 otherwise (105), -1 for a grouped step.
int ClassifySlotCoatCode(std::span<const std::uint8_t> step_record);

// What the dialog hands the run.
struct ConversionRequest {
  int mode = kConvertCleanUp;
  // Work Data, Primary Data, General, Private and User Data Base, Measure Data File.
  std::array<int, 6> objects{};
  std::string from_folder, to_folder;
};

// The installation the program runs on: the folders, their paths, the settings and the
// words a run or the Option replaces for the time it works on another folder.
struct InstallationSnapshot;

// The run, one unit (a work's records, a colorant's family record, a database entry) a
// step. For its duration the To folder is the data folder (and, with Primary Data, the
// primary-data folder); once it is done, or dropped, the program is back on its own
// installation.
class DataConversion {
 public:
  explicit DataConversion(ConversionRequest request);
  ~DataConversion();
  DataConversion(const DataConversion&) = delete;
  DataConversion& operator=(const DataConversion&) = delete;
  // Makes the next unit the one to run and names it in the progress line, so that a window
  // shows the line while the unit runs; false once the run is done.
  bool Next();
  // Runs the unit Next made ready.
  void RunNext();
  // Next and RunNext together; false once the run is done.
  bool Step();
  // The progress line for the unit made ready last.
  const std::string& Progress() const { return progress_; }

 private:
  struct Stage {
    int kind;
    int units;
    int arg;
  };
  void Begin(Stage& stage);
  void RunUnit(const Stage& stage, int unit);
  void NameUnit(const Stage& stage, int unit);
  void ConvertEntry(int set, int entry);
  void FinishSet(int set);
  void MoveEntryImages(int set, int from_entry, int to_entry, const std::map<int, int>& new_step);
  void Restore();

  ConversionRequest request_;
  std::unique_ptr<InstallationSnapshot> installation_;
  core::DataPathTableRecord source_;  // the From folder's paths
  std::vector<Stage> stages_;
  std::size_t stage_ = 0;
  int unit_ = 0;
  bool begun_ = false;
  std::string progress_;
  std::vector<SlotLab> target_lab_;
  // Per database set: entries written so far, the entries the To set held before, and the
  // entry images of both folders by entry number.
  int converted_ = 0;
  int previous_entries_ = 0;
  bool illuminants_loaded_ = false;
  std::map<int, std::vector<std::string>> from_images_, to_images_;
};

// Whether two data folders are the same folder (case and trailing separators ignored).
bool SameDataFolder(const std::string& a, const std::string& b);

struct RescaleResult {
  int entries = 0;   // entries of the general set
  int rescaled = 0;  // entries whose formula was rescaled and written
};
// The Option: in every entry of the configured data folder's general set, a two-coat or
// solid step 0's formula rescaled to a colorant share of 75 (remainder extra material 6 at
// 25) or 90 (at 10). Only rescaled entries are written; the program stays on its own data
// folder.
RescaleResult RescaleGeneralFormulas();

// The folder of a chosen marker file ("*.pit", one in every data folder's root); empty
// when the path names no marker file.
std::string MarkerFolder(const std::string& marker_path);

}  // namespace database
