/*
 * Carries the records of one data folder over to another, changing their angle-slot layout on the
 * way when the mode asks for it. Tables of parts describe each record family, and ConvertRecord
 * walks such a table with one position in the source and one in the current layout. DataConversion
 * cuts the work into stages and units: Next prepares and names a unit, RunNext performs it.
 * Targets run before outputs and histories, which need their Lab values. The run points global
 * paths and settings at the To folder, and a snapshot puts them back at the end.
 * RescaleGeneralFormulas is a separate operation that uses the same snapshot.
 */
#include "database/maintenance/data_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "core/colour/delta_e.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace database {

// Creating an object copies the global state through the member initialisers, so it has to exist
// before the first global is changed. It has no destructor that restores; the owner must call
// Restore.
struct InstallationSnapshot {
  std::string data_folder = core::DataFolder, primary_folder = core::PrimaryDataFolder;
  core::DataPathTableRecord paths = core::DataPathTable;
  core::SettingsRecord settings = core::SettingsBlock;
  core::MeasureConditionsRecord conditions = core::MeasureConditions;
  std::int32_t instrument = core::CurrentInstrumentModel, scale = core::CurrentScaleModel;
  std::int32_t character_set = core::CurrentCharacterSet, analyzer = core::CurrentSurfaceAnalyzer;
  std::int32_t language = core::CurrentLanguage, indicator = core::CurrentIndicator;
  std::int32_t mix = core::CurrentCorrectionMix, scale_connected = core::CurrentScaleConnected;
  std::int32_t weight_decimals = core::CurrentWeightDecimals;
  std::int16_t selector = core::DBSetSelector;

  void Restore() const {
    core::DataFolder = data_folder;
    core::PrimaryDataFolder = primary_folder;
    core::DataPathTable = paths;
    core::SettingsBlock = settings;
    core::MeasureConditions = conditions;
    core::CurrentInstrumentModel = instrument;
    core::CurrentScaleModel = scale;
    core::CurrentCharacterSet = character_set;
    core::CurrentSurfaceAnalyzer = analyzer;
    core::CurrentLanguage = language;
    core::CurrentIndicator = indicator;
    core::CurrentCorrectionMix = mix;
    core::CurrentScaleConnected = scale_connected;
    core::CurrentWeightDecimals = weight_decimals;
    core::DBSetSelector = selector;
  }
};

namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// --- record layouts in N

enum class Kind : std::uint8_t { kCopy, kSkip, kSlots, kRows };

// One stretch of a record, described independently of the number of angle slots. PartSize turns it
// into bytes for a given slot count, so one table serves both the source and the current layout.
struct Part {
  Kind kind;
  std::size_t bytes;      // kCopy, kSkip: fixed bytes; kSlots: bytes of a slot; kRows: bytes of an entry
  std::size_t per_n = 0;  // kSkip: further bytes per angle slot
  int count = 1;          // kSlots: blocks; kRows: rows
  int entries = 0;        // kRows: entries kept at their index; 0 takes six from 20 to 10, else five
};

constexpr Part Copy(std::size_t b) { return {Kind::kCopy, b}; }
constexpr Part Skip(std::size_t b, std::size_t per_n = 0) { return {Kind::kSkip, b, per_n}; }
// The default slot of 248 bytes holds 31 doubles, the form in which the spectra are read further
// down.
constexpr Part Blocks(int count, std::size_t slot = 248) { return {Kind::kSlots, slot, 0, count}; }
constexpr Part Rows(int count, std::size_t entry, int entries) { return {Kind::kRows, entry, 0, count, entries}; }

// A tolerance block of N slots: 16 float rows, 4 int16 rows, two float rows not carried, a
// float row, float[2], a float row, float[2], int16[2].
#define TOLERANCE(entries)                                                                                           \
  Rows(16, 4, entries), Rows(4, 2, entries), Skip(0, 8), Rows(1, 4, entries), Copy(8), Rows(1, 4, entries), Copy(8), \
      Copy(4)

// Skipped parts still take up room in both layouts, so they must stay in the table or everything
// after them would move. With 10 slots the parts add up to 7208 bytes, with 20 slots to 13048.
constexpr Part kTargetParts[] = {Copy(64), Blocks(2), Copy(254), Skip(16),     Copy(750), Skip(6),
                                 Copy(18), Skip(4),   Copy(232), TOLERANCE(5), Skip(4)};
// The skipped 32 bytes per slot are the colour values that RecomputeColourValues writes. With 10
// slots the block before them takes 2480 bytes, which is why kColourValues starts there.
constexpr Part kOutputParts[] = {Blocks(1), Skip(0, 32), Copy(60), Skip(4), Copy(120), Copy(224)};
constexpr Part kHistoryParts[] = {Blocks(1), Skip(0, 32), Copy(60), Skip(4), Copy(120), Copy(152)};
constexpr Part kAbsorptionParts[] = {Copy(68), Skip(4), Blocks(8), Copy(72)};
constexpr Part kAbsorptionAParts[] = {Blocks(18), Copy(216)};
constexpr Part kEffectParts[] = {Copy(68), Skip(4), Blocks(8), Copy(72), Blocks(4), Copy(48)};
constexpr Part kEffectExParts[] = {Blocks(20), Copy(1600)};
constexpr Part kFlopParts[] = {Copy(68), Skip(4), Blocks(16), Copy(140), Skip(28), Copy(56), Blocks(6), Copy(72)};
// An entry count of 0 lets the mode decide how many tolerance entries are kept, where the target
// record always keeps five.
constexpr Part kDbHeaderParts[] = {Copy(224), Blocks(2, 124), Blocks(1, 12), Copy(17720), TOLERANCE(0)};
// The last eight bytes begin with the status word. ConvertEntry finds it from the end of the
// record, so this part has to stay last.
constexpr Part kDbStepParts[] = {Blocks(2, 124), Blocks(1, 12), Copy(240), Copy(16), Copy(17720), Copy(8)};
#undef TOLERANCE

// A value outside the enumeration gives an empty list, hence a record size of 0 and a conversion
// that copies nothing.
std::span<const Part> PartsOf(RecordFamily f) {
  switch (f) {
    case RecordFamily::kTarget:
      return kTargetParts;
    case RecordFamily::kOutput:
      return kOutputParts;
    case RecordFamily::kHistory:
      return kHistoryParts;
    case RecordFamily::kAbsorption:
      return kAbsorptionParts;
    case RecordFamily::kAbsorptionA:
      return kAbsorptionAParts;
    case RecordFamily::kEffect:
      return kEffectParts;
    case RecordFamily::kEffectExtended:
      return kEffectExParts;
    case RecordFamily::kFlop:
      return kFlopParts;
    case RecordFamily::kDbHeader:
      return kDbHeaderParts;
    case RecordFamily::kDbStep:
      return kDbStepParts;
  }
  return {};
}

// Blocks(2) takes 2 * 248 * 20 = 9920 bytes with 20 slots and 4960 with 10, while a copied part
// has the same size in both.
std::size_t PartSize(const Part& p, int n) {
  const auto slots = static_cast<std::size_t>(n);
  switch (p.kind) {
    case Kind::kCopy:
      return p.bytes;
    case Kind::kSkip:
      return p.bytes + p.per_n * slots;
    case Kind::kSlots:
    case Kind::kRows:
      return p.bytes * slots * static_cast<std::size_t>(p.count);
  }
  return 0;
}

// Offsets of a record's colour values (output, history), from its predicted spectra.
constexpr std::size_t kColourValues = 2480;

// --- reading the From folder

constexpr core::record_io::Messages kQuiet{};

// Record `index` of a source file; false when the file cannot be read. A short record is
// zero-filled.
bool ReadSource(const std::string& path, std::uint64_t index, Bytes into) {
  return platform::fs::FileExists(path) && core::record_io::ReadOne(path, index, into, kQuiet);
}

// A missing file counts as 0 records, and an incomplete record at the end is not counted.
long long RecordCount(const std::string& path, std::size_t size) {
  const auto bytes = platform::fs::FileSize(path);
  return bytes ? static_cast<long long>(*bytes / size) : 0;
}

// The From folder's paths: every table entry built for that folder, the databases included.
core::DataPathTableRecord SourcePaths(const std::string& from) {
  // The path builders work on globals, so these are pointed at the From folder, the finished table
  // is copied, and the folders and the table are put back before returning.
  const std::string data = core::DataFolder, primary = core::PrimaryDataFolder;
  const core::DataPathTableRecord kept = core::DataPathTable;
  core::DataFolder = core::PrimaryDataFolder = from;
  core::BuildDataPaths();
  core::BuildDatabasePaths(from);
  core::DataPathTableRecord source = core::DataPathTable;
  core::DataFolder = data;
  core::PrimaryDataFolder = primary;
  core::DataPathTable = kept;
  return source;
}

// The database paths of `entry` in `set` of the From folder, through the store's own rule.
DBFilePaths SourceDatabasePaths(core::DataPathTableRecord& source, int set, int entry) {
  // The resolver reads the global path table. The From table is swapped in for the one call and
  // swapped out again, so both tables hold their own contents afterwards.
  std::swap(core::DataPathTable, source);
  DBFilePaths p;
  ResolveDatabasePaths(set, entry, p);
  std::swap(core::DataPathTable, source);
  return p;
}

// --- stages

enum StageKind { kTargets, kOutputs, kHistories, kPrimary, kDatabase, kMeasure };

// The path is a pointer to a member, so one row can be applied to any path table. Image rows have
// no path and no family of their own; PrimaryImages supplies their files.
struct PrimaryStage {
  const char* progress;
  int category;
  bool images;
  RecordFamily family;
  std::string core::DataPathTableRecord::*path;
};

// A row's position is its stage number. PrimaryBuffer selects by that number, so inserting or
// moving a row means changing its cases too.
const PrimaryStage kPrimaryStages[] = {
    {"Primary Data CL1 Convert", core::kAbsorption, false, RecordFamily::kAbsorption,
     &core::DataPathTableRecord::cldataPath},
    {"Primary Data CL2 Convert", core::kAbsorption, false, RecordFamily::kAbsorptionA,
     &core::DataPathTableRecord::cldata_APath},
    {"Primary Data CL Image Convert", core::kAbsorption, true, {}, nullptr},
    {"Primary Data EM Convert", core::kMetallic, false, RecordFamily::kEffect, &core::DataPathTableRecord::emdataPath},
    {"Primary Data EM 3-Coat Convert", core::kMetallic, false, RecordFamily::kEffect,
     &core::DataPathTableRecord::emdata_APath},
    {"Primary Data EM Extend Convert", core::kMetallic, false, RecordFamily::kEffectExtended,
     &core::DataPathTableRecord::emdataExPath},
    {"Primary Data EM Image Convert", core::kMetallic, true, {}, nullptr},
    {"Primary Data EP Convert", core::kPearl, false, RecordFamily::kEffect, &core::DataPathTableRecord::epdataPath},
    {"Primary Data EP 3-Coat Convert", core::kPearl, false, RecordFamily::kEffect,
     &core::DataPathTableRecord::epdata_APath},
    {"Primary Data EP Extend Convert", core::kPearl, false, RecordFamily::kEffectExtended,
     &core::DataPathTableRecord::epdataExPath},
    {"Primary Data EP Image Convert", core::kPearl, true, {}, nullptr},
    {"Primary Data FF Convert", core::kFlopControl, false, RecordFamily::kFlop, &core::DataPathTableRecord::ffdataPath},
    {"Primary Data FF Image Convert", core::kFlopControl, true, {}, nullptr},
};

// The current buffer of a primary stage's record.
Bytes PrimaryBuffer(int stage) {
  auto& b = core::PrimaryRecordBuffers;
  // Stages 2, 6, 10 and 12 are image stages and do not come here; the default serves stage 11.
  switch (stage) {
    case 0:
      return b.cl.Main;
    case 1:
      return b.cl.A;
    case 3:
      return b.em.Main;
    case 4:
      return b.em.A;
    case 5:
      return b.em.Ex;
    case 7:
      return b.ep.Main;
    case 8:
      return b.ep.A;
    case 9:
      return b.ep.Ex;
    default:
      return b.ff.Main;
  }
}

// The image files of a category and the buffers they are read into unchanged.
std::vector<std::pair<const std::string*, Bytes>> PrimaryImages(const core::DataPathTableRecord& t, int category) {
  // The result points at strings inside the given table, so the table must outlive the list. The
  // caller passes the run's own source table.
  auto& b = core::PrimaryRecordBuffers;
  switch (category) {
    case core::kAbsorption:
      return {{&t.cldataImgPath, b.cl.Img[0]}, {&t.cldataImg2Path, b.cl.Img[1]}};
    case core::kMetallic:
      return {{&t.emdataImgPath, b.em.Img[0]},     {&t.emdataImg2Path, b.em.Img[1]}, {&t.emdataImg_APath, b.em.ImgA[0]},
              {&t.emdataImg2_APath, b.em.ImgA[1]}, {&t.emdataImgdPath, b.em.Imgd},   {&t.emdataImgEPath, b.em.ImgE},
              {&t.emdataImgE_APath, b.em.ImgE_A},  {&t.emdataExiPath, b.em.Exi}};
    case core::kPearl:
      return {{&t.epdataImgPath, b.ep.Img[0]},     {&t.epdataImg2Path, b.ep.Img[1]}, {&t.epdataImg_APath, b.ep.ImgA[0]},
              {&t.epdataImg2_APath, b.ep.ImgA[1]}, {&t.epdataImgdPath, b.ep.Imgd},   {&t.epdataImgEPath, b.ep.ImgE},
              {&t.epdataImgE_APath, b.ep.ImgE_A},  {&t.epdataExiPath, b.ep.Exi}};
    default:
      return {{&t.ffdataImgPath, b.ff.Img[0]}, {&t.ffdataImg2Path, b.ff.Img[1]}, {&t.ffdataImgEPath, b.ff.ImgE}};
  }
}

const char* kSetWords[3] = {"Gen.", "Prv.", "Usr."};
// Indexed by set number, like kSetWords: 0 general, 1 private, 2 user.
const char* kSetFolders[3] = {"DataBase", "DataBaseP", "DataBaseU"};

std::int16_t StepWord(ConstBytes step, std::size_t at) { return platform::bytes::ByteReader(step).I16(at); }

// The entry images of a set's image folder by entry number ("IDB" and eight digits).
std::map<int, std::vector<std::string>> EntryImages(const std::string& folder, int set) {
  std::map<int, std::vector<std::string>> images;
  for (const platform::fs::FoundFile& f :
       platform::fs::FindFiles(folder + "\\ImageData\\" + kSetFolders[set] + "\\IDB*.bmp")) {
    // "IDB", eight digits and at least one more character are required, so the substr calls here
    // and in MoveEntryImages stay inside the name. "IDB00000012_H03.bmp" is filed under entry 12.
    if (f.is_folder || f.name.size() < 12) continue;
    const std::string digits = f.name.substr(3, 8);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    images[std::stoi(digits)].push_back(f.name);
  }
  return images;
}

}  // namespace

// Gives the number of angle slots in the source records: 20 for modes 1 and 2, 5 for modes 3 and
// 4, and 10, the current number, for the others.
int SourceGeneration(int mode) {
  switch (mode) {
    case 1:
    case 2:
      return 20;
    case 3:
    case 4:
      return 5;
    default:
      return 10;
  }
}

// Adds up the parts, so the size follows the table and needs no constant of its own for each
// generation.
std::size_t RecordSize(RecordFamily family, int n) {
  std::size_t size = 0;
  for (const Part& p : PartsOf(family)) size += PartSize(p, n);
  return size;
}

// Copies whole slots by a fixed rule per mode. Target slots the rule does not name keep what they
// held, so callers clear or load the target first.
void MapAngleSlots(int mode, std::size_t slot_bytes, ConstBytes source, int n_source, Bytes target, int n_target) {
  auto copy = [&](int to, int from) {
    // A slot outside either side is passed over, so the rules below need no limits of their own.
    if (to < 0 || from < 0 || to >= n_target || from >= n_source) return;
    std::memcpy(target.data() + slot_bytes * static_cast<std::size_t>(to),
                source.data() + slot_bytes * static_cast<std::size_t>(from), slot_bytes);
  };
  switch (mode) {
    case 0:
    case 1:
      // Source slot 0 is left out and slots 1..5 become 0..4.
      for (int i = 0; i < 5; ++i) copy(i, i + 1);
      break;
    case 2:
      for (int i = 0; i < 6; ++i) copy(i, i);
      break;
    case 3:
    case 4:
      // The five source slots move up by one, and source slot 0 also fills target slot 0. The
      // target then holds source slots 0, 0, 1, 2, 3, 4.
      for (int i = 4; i >= 0; --i) copy(i + 1, i);
      copy(0, 0);
      break;
    default:
      break;
  }
}

// Converts part by part. The current buffer is not cleared here: skipped parts and unmapped slots
// keep the bytes the caller put there.
void ConvertRecord(RecordFamily family, int mode, ConstBytes source, Bytes current) {
  const int n_source = SourceGeneration(mode), n_current = 10;
  // Positions in the source and in the current record. They drift apart after the first part that
  // depends on the slot count, and both advance over skipped parts too.
  std::size_t s = 0, c = 0;
  for (const Part& p : PartsOf(family)) {
    const std::size_t from = PartSize(p, n_source), to = PartSize(p, n_current);
    // Both ends are checked before anything is copied. The first part that does not fit ends the
    // conversion and leaves the rest of the target as it was.
    if (s + from > source.size() || c + to > current.size()) return;
    switch (p.kind) {
      case Kind::kCopy:
        std::memcpy(current.data() + c, source.data() + s, p.bytes);
        break;
      case Kind::kSkip:
        break;
      case Kind::kSlots:
        for (int b = 0; b < p.count; ++b) {
          const std::size_t block_from = p.bytes * static_cast<std::size_t>(n_source);
          const std::size_t block_to = p.bytes * static_cast<std::size_t>(n_current);
          MapAngleSlots(mode, p.bytes, source.subspan(s + block_from * static_cast<std::size_t>(b), block_from),
                        n_source, current.subspan(c + block_to * static_cast<std::size_t>(b), block_to), n_current);
        }
        break;
      case Kind::kRows: {
        // Rows keep their entries at the same index and are not shifted like slots. With entries
        // 0, mode 2 keeps six and the other modes five; the minimum stops a row from running into
        // the next one.
        const int kept = std::min({p.entries != 0 ? p.entries : mode == 2 ? 6 : 5, n_source, n_current});
        for (int r = 0; r < p.count; ++r)
          std::memcpy(current.data() + c + p.bytes * static_cast<std::size_t>(n_current * r),
                      source.data() + s + p.bytes * static_cast<std::size_t>(n_source * r),
                      p.bytes * static_cast<std::size_t>(kept));
        break;
      }
    }
    s += from;
    c += to;
  }
}

SlotLab TargetRecordLab(ConstBytes target_record) {
  SlotLab lab{};
  platform::bytes::ByteReader r(target_record);
  for (int a = 0; a < 10; ++a) {
    core::Spectrum31 curve{};
    // The spectra start at byte 64, with 248 bytes per angle and 8 per value: angle 2, value 3 is
    // read at 64 + 496 + 24 = 584.
    for (int b = 0; b < 31; ++b) curve[static_cast<std::size_t>(b)] = r.F64(64 + 248 * a + 8 * b);
    const core::ColourTriple t = core::SpectrumToLab(curve);
    for (int k = 0; k < 3; ++k) lab[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)] = t[k];
  }
  return lab;
}

// Expects a record already in the 10-slot layout, and the Lab values of the target converted by
// the same mode, so that slot a means the same angle in both.
void RecomputeColourValues(Bytes record, const SlotLab& target) {
  platform::bytes::ByteReader r(record);
  // A record whose first spectral value is zero counts as empty, and its colour values are left
  // alone.
  if (r.F64(0) == 0.0) return;
  platform::bytes::ByteWriter w(record);
  for (int a = 0; a < 10; ++a) {
    core::Spectrum31 curve{};
    for (int b = 0; b < 31; ++b) curve[static_cast<std::size_t>(b)] = r.F64(248 * a + 8 * b);
    const core::ColourTriple sample = core::SpectrumToLab(curve);
    const auto& t = target[static_cast<std::size_t>(a)];
    const core::ColourTriple standard{t[0], t[1], t[2]};
    // Each angle takes four doubles: three differences, sample minus target, and then the total
    // difference. Angle 1 starts at 2480 + 32 = 2512, behind all ten spectra, so writing never
    // changes a spectrum still to be read.
    const std::size_t at = kColourValues + 32 * static_cast<std::size_t>(a);
    for (int k = 0; k < 3; ++k) w.F64(at + 8 * k, sample[k] - standard[k]);
    w.F64(at + 24, core::DeltaEab(sample, standard));
  }
}

// Returns -1 for a coat code below the slot-view range, which leaves the step's code alone.
// Otherwise 0 means that some occupied slot on layer 0 has class 1 or 2, and 1 that none has.
// ConvertEntry turns these two answers into coat codes.
int ClassifySlotCoatCode(ConstBytes step) {
  platform::bytes::ByteReader r(step);
  if (r.I16(layout::kStepCoatCode) < kSlotViewCoatCodes) return -1;
  for (int k = 0; k < core::kSlotCount; ++k) {
    const std::uint8_t cls = r.U8(layout::kStepSlotClass + k);
    // An id of -1 marks a free slot, whose layer and class must not count.
    if (r.I16(layout::kStepSlotIds + 2 * k) != -1 && r.U8(layout::kStepSlotLayer + k) == 0 && (cls == 1 || cls == 2))
      return 0;
  }
  return 1;
}

std::string MarkerFolder(const std::string& marker_path) {
  const std::size_t cut = marker_path.find_last_of("\\/");
  // A path without a separator, or with its only separator at the very start, names no usable
  // folder and gives an empty string.
  if (cut == std::string::npos || cut == 0) return {};
  const std::string name = marker_path.substr(cut + 1);
  // The length test refuses a bare ".pit". "C:\Data\x.pit" passes and gives "C:\Data".
  if (name.size() <= 4 || !platform::fs::WildcardMatch("*.pit", name)) return {};
  return marker_path.substr(0, cut);
}

// Compares the spelling only, without asking the file system: "c:/data/" equals "C:\DATA". Only
// the letters a to z are folded, and relative paths are not resolved.
bool SameDataFolder(const std::string& a, const std::string& b) {
  auto norm = [](std::string f) {
    for (char& c : f) {
      if (c == '/') c = '\\';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    while (!f.empty() && f.back() == '\\') f.pop_back();
    return f;
  };
  return norm(a) == norm(b);
}

// --- the run

DataConversion::DataConversion(ConversionRequest request)
    : request_(std::move(request)),
      installation_(std::make_unique<InstallationSnapshot>()),
      source_(SourcePaths(request_.from_folder)),
      target_lab_(core::kWorkCount) {
  // The snapshot exists once the constructor body starts, so the globals may be changed from here
  // on. They stay changed between calls until Restore runs.
  core::DataFolder = request_.to_folder;
  // Without primary data in the request, the primary folder stays that of the installation.
  if (request_.objects[1]) core::PrimaryDataFolder = request_.to_folder;
  core::BuildDataPaths();
  // Every writer then writes the first and second image companions of its records.
  core::MeasureConditions.MeasureType = 3;
  // The request's flags: 0 the works, 1 the primary data, 2 to 4 the general, private and user
  // set, 5 the measure data.
  const auto& o = request_.objects;
  if (o[0])
    stages_.insert(
        stages_.end(),
        {{kTargets, core::kWorkCount, 0}, {kOutputs, core::kWorkCount, 0}, {kHistories, core::kWorkCount, 0}});
  if (o[1])
    for (int p = 0; p < static_cast<int>(std::size(kPrimaryStages)); ++p)
      stages_.push_back({kPrimary, core::kColorantSlots, p});
  // The unit count starts at 0 because it is known only when Begin has counted the set's index
  // records.
  for (int set = 0; set < 3; ++set)
    if (o[static_cast<std::size_t>(2 + set)]) stages_.push_back({kDatabase, 0, set});
  if (o[5]) stages_.push_back({kMeasure, 1, 0});
}

// Moves on to the next unit without performing it, so a caller can show the progress text first.
// Calling it again before RunNext names the same unit once more. At the end it restores the
// installation and returns false; further calls are harmless.
bool DataConversion::Next() {
  while (stage_ < stages_.size()) {
    // A reference is needed, because Begin may store the unit count in the stage.
    Stage& stage = stages_[stage_];
    // The flag makes Begin run once per stage, although this loop passes here again for every
    // unit.
    if (!begun_) {
      Begin(stage);
      begun_ = true;
    }
    if (unit_ < stage.units) {
      NameUnit(stage, unit_);
      return true;
    }
    // This is reached for a source set without entries too, so the To folder's set is then
    // emptied.
    if (stage.kind == kDatabase) FinishSet(stage.arg);
    ++stage_;
    unit_ = 0;
    begun_ = false;
  }
  Restore();
  return false;
}

void DataConversion::RunNext() {
  // Does nothing unless Next has prepared a unit. The unit number advances as the unit is handed
  // over, so each one is run once.
  if (stage_ < stages_.size() && begun_ && unit_ < stages_[stage_].units) RunUnit(stages_[stage_], unit_++);
}

bool DataConversion::Step() {
  if (!Next()) return false;
  RunNext();
  return true;
}

// Only outputs and database sets count in their text; other stages keep the text from Begin. The
// converted number can lag behind the unit number, because entries without a live step are
// dropped.
void DataConversion::NameUnit(const Stage& stage, int unit) {
  if (stage.kind == kOutputs)
    progress_ = platform::text::Format("Output Data Convert %d / %d", unit + 1, core::kWorkCount);
  else if (stage.kind == kDatabase)
    progress_ = platform::text::Format("Data Base %s Convert %d / %d  Converted %d", kSetWords[stage.arg], unit + 1,
                                       stage.units, converted_);
}

// A run given up halfway also puts the globals back.
DataConversion::~DataConversion() { Restore(); }

void DataConversion::Restore() {
  // An empty snapshot pointer marks that restoring is done, so the destructor may follow a
  // finished run.
  if (!installation_) return;
  installation_->Restore();
  installation_.reset();
  // The user illuminants of the program's own installation again.
  if (illuminants_loaded_) core::LoadUserIlluminants();
}

void DataConversion::Begin(Stage& stage) {
  switch (stage.kind) {
    case kTargets:
      progress_ = "Target Data Convert";
      // Colour values are computed under the To installation's illuminant and observer.
      core::AccessSettingsFile(core::kSettingsReadSystem);
      core::AccessSettingsFile(core::kSettingsReadData);
      core::LoadUserIlluminants();
      illuminants_loaded_ = true;
      // A work whose target cannot be read keeps zero Lab values, and its outputs and histories
      // are then measured against those.
      std::fill(target_lab_.begin(), target_lab_.end(), SlotLab{});
      break;
    case kHistories:
      progress_ = "History Data Convert";
      break;
    case kPrimary:
      progress_ = kPrimaryStages[stage.arg].progress;
      break;
    case kDatabase: {
      core::MeasureConditions.MeasureType = 3;
      // Entry numbers in the To folder start again at 0 for each set.
      converted_ = 0;
      const DBFilePaths p = SourceDatabasePaths(source_, stage.arg, 0);
      // Every index record is one unit, limited so that the count fits an int.
      stage.units = static_cast<int>(std::min<long long>(RecordCount(p.index, core::kDBIndexRecordSize), 1 << 30));
      DBFilePaths to;
      ResolveDatabasePaths(stage.arg, 0, to);
      // Counted before anything is written, since FinishSet needs the old number to find the step
      // files left over.
      previous_entries_ = static_cast<int>(RecordCount(to.index, core::kDBIndexRecordSize));
      from_images_ = EntryImages(request_.from_folder, stage.arg);
      // The To folder's images are listed before the run adds its own, so FinishSet removes only
      // files that were there already.
      to_images_ = EntryImages(core::DataFolder, stage.arg);
      break;
    }
    case kMeasure:
      progress_ = "Measure Data Convert";
      break;
    default:
      break;
  }
}

void DataConversion::RunUnit(const Stage& stage, int unit) {
  const int mode = request_.mode;
  const int gen = SourceGeneration(mode);
  // In clean-up mode the source already has the current layout and is read straight into the
  // current buffers. Other modes read into a local buffer and convert from there.
  const bool clean = mode == kConvertCleanUp;
  // Each unit reads into a source buffer of its own, zeroed: a few kilobytes beside the files
  // opened for every record, and no record can pass on the bytes of the one read before it.
  switch (stage.kind) {
    case kTargets: {
      const int w = unit;
      // The buffers are cleared first, because the results of the companion reads below are not
      // checked.
      core::ClearTargetData(2);
      std::vector<std::uint8_t> source(RecordSize(RecordFamily::kTarget, gen));
      Bytes main = clean ? Bytes(core::TargetRecordBuffer) : Bytes(source);
      // Without a main record nothing is written for this work.
      if (!ReadSource(source_.TDdataPath, static_cast<std::uint64_t>(w), main)) return;
      ReadSource(source_.TDCdataPath, static_cast<std::uint64_t>(w), core::TargetComplexRecordBuffer);
      ReadSource(source_.TDdataImagePath, static_cast<std::uint64_t>(w), core::TargetImageBuffers[0]);
      ReadSource(source_.TDdataImage2Path, static_cast<std::uint64_t>(w), core::TargetImageBuffers[1]);
      if (clean) {
        ReadSource(source_.TLdataPath, static_cast<std::uint64_t>(w), core::ToleranceEditBuffer);
      } else {
        ConvertRecord(RecordFamily::kTarget, mode, source, core::TargetRecordBuffer);
        // Kept for the output and history stages, which compare their spectra with this target.
        target_lab_[static_cast<std::size_t>(w)] = TargetRecordLab(core::TargetRecordBuffer);
        // The work's tolerance file takes the converted record's own tolerance.
        std::memcpy(core::ToleranceEditBuffer, core::TargetRecordBuffer + core::kTargetToleranceOffset,
                    core::kToleranceRecordSize);
      }
      core::AccessTargetData(w, core::kTargetWriteBuffers);
      return;
    }
    case kOutputs: {
      const int w = unit;
      std::vector<std::uint8_t> source(RecordSize(RecordFamily::kOutput, gen));
      for (int o = 0; o < core::OutputCountOfKind(0); ++o) {
        // The outputs of all works lie one after another: output 3 of work 2 is record 2 * the
        // outputs per work + 3.
        const auto index = static_cast<std::uint64_t>(w * core::OutputCountOfKind(0) + o);
        core::ClearOutputData(2);
        Bytes main = clean ? Bytes(core::OutputRecordBuffers[0]) : Bytes(source);
        // An output that cannot be read is passed over, and the work's remaining outputs are still
        // converted.
        if (!ReadSource(source_.OPTdataPath, index, main)) continue;
        ReadSource(source_.OPTCMPLXdataPath, index, core::OutputComplexRecordBuffers[0]);
        ReadSource(source_.OPTdataImagePath, index, core::OutputImageBuffers[0][0]);
        ReadSource(source_.OPTdataImage2Path, index, core::OutputImageBuffers[0][1]);
        if (!clean) {
          ConvertRecord(RecordFamily::kOutput, mode, source, core::OutputRecordBuffers[0]);
          RecomputeColourValues(core::OutputRecordBuffers[0], target_lab_[static_cast<std::size_t>(w)]);
        }
        core::AccessOutputRecord(w, o, core::kOutputRecordWrite, 0);
      }
      return;
    }
    case kHistories: {
      const int w = unit;
      std::vector<std::uint8_t> source(RecordSize(RecordFamily::kHistory, gen));
      for (int s = 0; s < core::kHistorySteps; ++s) {
        // Histories are stored in the same way, with kHistorySteps records for each work.
        const auto index = static_cast<std::uint64_t>(w * core::kHistorySteps + s);
        core::ClearHistoryData(2);
        Bytes main = clean ? Bytes(core::HistoryRecordBuffer) : Bytes(source);
        if (!ReadSource(source_.HSTdataPath, index, main)) continue;
        ReadSource(source_.HSTSdataPath, index, core::HistorySideRecordBuffer);
        ReadSource(source_.HSTdataImagePath, index, core::HistoryImageBuffers[0]);
        ReadSource(source_.HSTdataImage2Path, index, core::HistoryImageBuffers[1]);
        if (!clean) {
          ConvertRecord(RecordFamily::kHistory, mode, source, core::HistoryRecordBuffer);
          RecomputeColourValues(core::HistoryRecordBuffer, target_lab_[static_cast<std::size_t>(w)]);
        }
        core::AccessHistoryData(w, s, core::kHistoryWriteBuffers);
      }
      return;
    }
    case kPrimary: {
      const PrimaryStage& p = kPrimaryStages[stage.arg];
      const int c = unit;
      const auto index = static_cast<std::uint64_t>(c);
      if (p.images) {
        // The colorant is loaded from the To folder first, because the write below stores its
        // other records too; only the image buffers are replaced.
        core::ReadPrimaryData(core::kPrimaryReadBuffers + p.category, c);
        for (const auto& [path, buffer] : PrimaryImages(source_, p.category)) ReadSource(*path, index, buffer);
      } else {
        Bytes current = PrimaryBuffer(stage.arg);
        std::fill(current.begin(), current.end(), std::uint8_t{0});
        // The colorant's other records are written back as the To folder holds them.
        core::ReadPrimaryData(core::kPrimaryReadBuffers + p.category, c);
        std::vector<std::uint8_t> source(RecordSize(p.family, gen));
        // A missing source record ends the unit before the write, so the To folder's colorant
        // stays as it is.
        if (!ReadSource(source_.*p.path, index, clean ? current : Bytes(source))) return;
        if (!clean) ConvertRecord(p.family, mode, source, current);
      }
      core::WritePrimaryData(core::kPrimaryWriteTaken + p.category, c);
      return;
    }
    case kDatabase: {
      const int set = stage.arg;
      ConvertEntry(set, unit);
      return;
    }
    default:
      return;
  }
}

// Moves one source entry to the next free number: header first, then the live steps packed without
// gaps, each with its comment and index tags, then the images. The entry is counted only at the
// end, and until then its new number is converted_.
void DataConversion::ConvertEntry(int set, int e) {
  const int mode = request_.mode;
  const bool clean = mode == kConvertCleanUp;
  const int gen = SourceGeneration(mode);
  const DBFilePaths src = SourceDatabasePaths(source_, set, e);
  const std::size_t header_size = RecordSize(RecordFamily::kDbHeader, gen);
  const std::size_t step_size = RecordSize(RecordFamily::kDbStep, gen);
  // The status word lies eight bytes before the end of the step record, so its place depends on
  // the source generation.
  const std::size_t status_at = step_size - 8;
  std::vector<std::uint8_t> header(header_size), step(step_size), image(kDBImageRecordSize);
  if (!ReadSource(src.header, static_cast<std::uint64_t>(e), header)) return;
  const int steps = static_cast<int>(std::min<long long>(RecordCount(src.step, step_size), kDBSteps));
  // The numbers of the steps that can be read and are not marked deleted. The first pass reads the
  // steps only to find this out; they are read again for converting.
  std::vector<int> live;
  for (int s = 0; s < steps; ++s)
    if (ReadSource(src.step, static_cast<std::uint64_t>(s), step) && StepWord(step, status_at) != kStatusDeleted)
      live.push_back(s);
  // An entry without a live step takes no number, so the later ones close up: if entry 1 is
  // dropped, source entry 2 becomes entry 1.
  if (live.empty()) return;
  const int d = converted_;

  // Header, with the extra header and the entry's further image angles as they are.
  if (clean) {
    if (AccessDatabaseFiles(kDbRead, kPartHeader, e, 0, src) != 0) return;
  } else {
    core::ClearDbHeaderBuffers();
    ReadSource(src.header3, static_cast<std::uint64_t>(e), core::DBHeader3RecordBuffer);
    std::fill(image.begin(), image.end(), std::uint8_t{0});
    ReadSource(src.header_image, static_cast<std::uint64_t>(e), image);
    UnpackImageRecord(image, DBEntryImageBlocks);
    ConvertRecord(RecordFamily::kDbHeader, mode, header, core::DBHeaderRecordBuffer);
    // The first image block lies inside the header record itself, so it is unpacked after the
    // header has been converted and after the image file has filled the other blocks.
    UnpackImageStatBlock(ConstBytes(core::DBHeaderRecordBuffer + layout::kHeaderTargetImage, kImageStatBlockSize),
                         DBEntryImageBlocks, 0);
  }
  // The writes below go to the set named by the selector.
  core::DBSetSelector = static_cast<std::int16_t>(set);
  AccessDatabaseRecord(kDbWrite, kPartHeader, d, 0);
  // The index record: its colour tags are rebuilt from the steps as they are written, so
  // they name the steps' new places.
  std::fill(core::DBIndexRecordBuffer, core::DBIndexRecordBuffer + core::kDBIndexRecordSize, std::uint8_t{0});
  ReadSource(src.index, static_cast<std::uint64_t>(e), core::DBIndexRecordBuffer);
  // Only the first 60 bytes of the source index are kept. The tags behind them belong to the old
  // step numbers and are built again below.
  std::fill(core::DBIndexRecordBuffer + 60, core::DBIndexRecordBuffer + core::kDBIndexRecordSize, std::uint8_t{0});
  platform::bytes::ByteWriter index(core::DBIndexRecordBuffer);
  if (!clean) index.I32(0, d);
  const int shift = TagAngleShift(core::MeasureConditions.GeometryCount);
  std::map<int, int> new_step;
  int k = 0;
  // k is the new step number and grows only when a step is written: with live steps 0, 2 and 5 the
  // new numbers are 0, 1 and 2.
  for (int s : live) {
    core::ClearDbStepBuffers();
    if (clean) {
      if (AccessDatabaseFiles(kDbRead, kPartStep, e, s, src) != 0) continue;
      // The class is worked out from the second step buffer, and the resulting code goes into both
      // buffers so that they agree.
      const int slot_class = ClassifySlotCoatCode(core::DBStepRecordBuffer2);
      if (slot_class >= 0) {
        const std::int16_t code = slot_class == 0 ? kCoatMultiLayer : kCoatThreeCoatVariant;
        platform::bytes::ByteWriter(core::DBStepRecordBuffer).I16(layout::kStepCoatCode, code);
        platform::bytes::ByteWriter(core::DBStepRecordBuffer2).I16(layout::kStepCoatCode, code);
      }
      AccessDatabaseFiles(kDbRead, kPartComment, e, s, src);
    } else {
      if (!ReadSource(src.step, static_cast<std::uint64_t>(s), step)) continue;
      ConvertRecord(RecordFamily::kDbStep, mode, step, core::DBStepRecordBuffer);
      if (LoadedStepCoatCode() >= kSlotViewCoatCodes)
        std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, core::kDBStepRecordSize);
      // Cleared first, so a step without an image record does not take over the header's or the
      // previous step's image data.
      std::fill(image.begin(), image.end(), std::uint8_t{0});
      ReadSource(src.step_image, static_cast<std::uint64_t>(s), image);
      UnpackImageRecord(image, DBStepImageBlocks);
      UnpackImageStatBlock(ConstBytes(core::DBStepRecordBuffer + layout::kStepImage, kImageStatBlockSize),
                           DBStepImageBlocks, 0);
      std::fill(core::DBCommentRecordBuffer, core::DBCommentRecordBuffer + core::kDBCommentRecordSize, std::uint8_t{0});
      // Ten comment records belong to each entry: step 4 of entry 3 is record 34.
      ReadSource(src.comment, static_cast<std::uint64_t>(e * 10 + s), core::DBCommentRecordBuffer);
    }
    core::DBSetSelector = static_cast<std::int16_t>(set);
    AccessDatabaseRecord(kDbWrite, kPartStep, d, k);
    AccessDatabaseRecord(kDbWrite, kPartComment, d, k);
    platform::bytes::ByteReader lab(core::DBStepRecordBuffer);
    for (int t = 0; t < 3; ++t)
      for (int j = 0; j < 3; ++j) {
        // Every second angle slot is taken, starting at the shift: slots 0, 2 and 4 for a shift of
        // 0. Each slot holds three floats, 12 bytes.
        const double v = lab.F32(layout::kStepTrialLab + 12 * static_cast<std::size_t>(shift + 2 * t) + 4 * j);
        // A step has nine 16-bit tags, 18 bytes, from byte 60 on. For step 1, t = 2 and j = 1 the
        // place is 60 + 18 + 12 + 2 = 92.
        index.I16(static_cast<std::size_t>(60 + 18 * k + 6 * t + 2 * j), ColourTagValue(v));
      }
    // The index record is written after each step with the tags gathered so far, so the last write
    // holds the tags of all steps.
    AccessDatabaseRecord(kDbWrite, kPartIndex, d, 0);
    new_step[s] = k++;
  }
  // Steps the To folder's entry held beyond these go.
  AccessDatabaseRecord(kDbTruncate, kPartStep, d, k);
  // The images follow once new_step is complete, since their names carry the step number.
  MoveEntryImages(set, e, d, new_step);
  ++converted_;
}

void DataConversion::MoveEntryImages(int set, int e, int d, const std::map<int, int>& new_step) {
  const std::string from = request_.from_folder + "\\ImageData\\" + kSetFolders[set] + "\\";
  const std::string to = core::DataFolder + "\\ImageData\\" + kSetFolders[set] + "\\";
  // Entry d shows no image of the entry that held its number before.
  for (const std::string& name : to_images_[d]) platform::fs::DeleteFile(to + name);
  // Taking the entry out of the list keeps FinishSet from handling its files again.
  to_images_.erase(d);
  for (const std::string& name : from_images_[e]) {
    std::string rest = name.substr(11);  // after "IDB" and the eight digits
    // A suffix such as "_H03" ties an image to a step. Names without it belong to the whole entry
    // and keep the rest of their name unchanged.
    if (rest.size() > 4 && rest[1] == 'H' && std::isdigit(static_cast<unsigned char>(rest[2])) &&
        std::isdigit(static_cast<unsigned char>(rest[3]))) {
      const auto moved = new_step.find(std::stoi(rest.substr(2, 2)));
      if (moved == new_step.end()) continue;  // a dropped step
      rest = platform::text::Format("_H%02d", moved->second) + rest.substr(4);
    }
    // If entry 12 becomes 10 and its step 3 becomes 1, "IDB00000012_H03.bmp" is copied as
    // "IDB00000010_H01.bmp". The source file stays where it is.
    platform::fs::CopyFile(from + name, to + platform::text::Format("IDB%08d", d) + rest);
  }
}

// Cuts the set in the To folder down to the converted entries. It relies on converted_,
// previous_entries_ and to_images_ as this set's stage left them, so it must run before the next
// stage begins.
void DataConversion::FinishSet(int set) {
  core::DBSetSelector = static_cast<std::int16_t>(set);
  // Entries past the converted ones go with their steps, comments and images.
  AccessDatabaseRecord(kDbTruncate, kPartIndexHeader, converted_, 0);
  AccessDatabaseRecord(kDbTruncate, kPartComment, converted_, 0);
  // Steps are kept in files resolved for each entry, so cutting the shared files does not reach
  // them. With 50 entries before and 40 converted, those of entries 40 to 49 are deleted.
  for (int e = converted_; e < previous_entries_; ++e) {
    DBFilePaths stale;
    ResolveDatabasePaths(set, e, stale);
    platform::fs::DeleteFile(stale.step);
    platform::fs::DeleteFile(stale.step_image);
  }
  const std::string to = core::DataFolder + "\\ImageData\\" + kSetFolders[set] + "\\";
  for (const auto& [entry, names] : to_images_)
    if (entry >= converted_)
      for (const std::string& name : names) platform::fs::DeleteFile(to + name);
  const std::string info = std::string("\\") + kSetFolders[set] + "\\DataBaseInfo.txt";
  platform::fs::CopyFile(request_.from_folder + info, core::DataFolder + info);
  // While the snapshot exists, the selector goes back to the installation's value between sets.
  core::DBSetSelector = installation_ ? installation_->selector : core::DBSetSelector;
}

// --- the Option

RescaleResult RescaleGeneralFormulas() {
  // The snapshot is taken before the settings file is read, as that and the lines after it change
  // global state.
  const InstallationSnapshot installation;
  core::AccessSettingsFile(core::kSettingsReadSystem);
  // The folder comes from the settings just read, and the paths are built from the folder, so
  // these steps cannot change places.
  core::DataFolder = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  core::BuildDataPaths();
  RescaleResult result;
  result.entries = static_cast<int>(RecordCount(core::DataPathTable.DBTPath, core::kDBIndexRecordSize));
  core::DBSetSelector = kGeneralSet;
  // Where a material group lies in the step record: the offsets of its 32-bit ids and float
  // amounts, both four bytes apart, and the number of slots.
  struct Group {
    std::size_t ids, amounts;
    int slots;
  };
  const Group absorption{layout::kStepAbsorptionIds, layout::kStepAbsorptionAmounts, 6};
  const Group metallic{layout::kStepMetallicIds, layout::kStepMetallicAmounts, 3};
  const Group pearl{layout::kStepPearlIds, layout::kStepPearlAmounts, 3};
  const Group flop{layout::kStepFlopIds, layout::kStepFlopAmounts, 3};
  for (int e = 0; e < result.entries; ++e) {
    if (AccessDatabaseRecord(kDbRead, kPartAll, e, 0) != 0) continue;
    platform::bytes::ByteReader r(core::DBStepRecordBuffer);
    platform::bytes::ByteWriter w(core::DBStepRecordBuffer);
    auto at = [](std::size_t base, int k) { return base + 4 * static_cast<std::size_t>(k); };
    auto id = [&](const Group& g, int k) { return r.I32(at(g.ids, k)); };
    auto amount = [&](const Group& g, int k) { return r.F32(at(g.amounts, k)); };
    auto scale = [&](const Group& g, int k, double factor) {
      // An id of -1 marks an empty slot, whose amount is set to 0 instead of being scaled.
      w.F32(at(g.amounts, k), id(g, k) != -1 ? static_cast<float>(factor * amount(g, k)) : 0.0f);
    };
    float share = 0;  // of the extra material; 0 when nothing was rescaled
    const std::int16_t code = LoadedStepCoatCode();
    if (code == kCoatTwoCoat) {
      // The sum takes in only filled slots. A flop material with id 4 is left out because it is
      // removed below and its share must not reduce the others.
      double sum = 0;
      for (const Group* g : {&absorption, &metallic, &pearl})
        for (int k = 0; k < g->slots; ++k)
          if (id(*g, k) != -1) sum += amount(*g, k);
      for (int k = 0; k < 3; ++k)
        if (id(flop, k) != -1 && id(flop, k) != 4) sum += amount(flop, k);
      if (sum != 0) {
        // The remaining materials are brought to 75 parts and the extra material takes 25, 100
        // together. With a sum of 150 the factor is 0.5. A sum of 0 leaves the entry alone, which
        // also avoids the division.
        const double f = 75 / sum;
        for (const Group* g : {&absorption, &metallic, &pearl})
          for (int k = 0; k < g->slots; ++k) scale(*g, k, f);
        // Remembers the slot that is emptied, so that the ones behind it can move up.
        int emptied = -1;
        for (int k = 0; k < 3; ++k) {
          if (id(flop, k) == 4) {
            w.I32(at(flop.ids, k), -1);
            w.F32(at(flop.amounts, k), 0.0f);
            emptied = k;
          } else {
            scale(flop, k, f);
          }
        }
        if (emptied >= 0) {
          // Closes the gap: ids 7, 4, 9 are first 7, -1, 9 and then 7, 9, -1. When the last slot
          // was emptied, the loop does not run.
          for (int k = emptied; k < 2; ++k) {
            w.I32(at(flop.ids, k), id(flop, k + 1));
            w.F32(at(flop.amounts, k), amount(flop, k + 1));
          }
          // After the move the last slot would still repeat the one before it, so it is cleared.
          w.I32(at(flop.ids, 2), -1);
          w.F32(at(flop.amounts, 2), 0.0f);
        }
        share = 25.0f;
      }
    } else if (code == kCoatSolid) {
      double sum = 0;
      for (int k = 0; k < 6; ++k)
        if (id(absorption, k) != -1) sum += amount(absorption, k);
      // Solid formulas use the six absorption slots and the first flop slot only.
      if (id(flop, 0) != -1) sum += amount(flop, 0);
      if (sum != 0) {
        // Here 90 parts remain for the formula and 10 go to the extra material. A sum of 45 gives
        // a factor of 2.
        const double f = 90 / sum;
        for (int k = 0; k < 6; ++k) scale(absorption, k, f);
        if (id(flop, 0) != -1) scale(flop, 0, f);
        share = 10.0f;
      }
    }
    // An entry that is not rescaled keeps its formula and its extra materials untouched.
    if (share == 0) continue;
    platform::bytes::ByteWriter comment(core::DBCommentRecordBuffer);
    // The list of extra materials is rewritten in full: the first place takes id 6 with the share,
    // and the other nine are marked empty.
    for (int k = 0; k < 10; ++k) {
      comment.I16(layout::kCommentAuxIds + 2 * static_cast<std::size_t>(k), k == 0 ? 6 : -1);
      comment.F32(layout::kCommentAuxAmounts + 4 * static_cast<std::size_t>(k), k == 0 ? share : 0.0f);
    }
    // Only entries whose write succeeds are counted as rescaled.
    if (AccessDatabaseRecord(kDbWrite, kPartAll, e, 0) == 0) ++result.rescaled;
  }
  // The snapshot does not restore by itself, so a return added above this line would leave the
  // globals changed.
  installation.Restore();
  return result;
}

}  // namespace database
