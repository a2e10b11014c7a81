/*
 * Runs the list of measured records: opening, marking, searching, deleting, and passing records
 * between the file, the current measurement and the database. The mark table, the count and the
 * top row are shared state that the commands read and update, and the position just past the last
 * record can be marked as the place for an append. Saving and editing take two steps: a Propose
 * function picks the position and fills the shared record buffers and the dialog record, then the
 * matching Store function writes from them. No other record may be read in between, or its data
 * would be stored.
 */
#include "database/measure_sets/measure_set_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/measurement_image_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "database/measure_sets/measured_support.h"
#include "database/search/search_predicates.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace codec = core::measure_codec;
using platform::prompt::MessageBox;

namespace {

constexpr char kSelectModeOn[] = "Turn Off Select Mode and try again!";
constexpr char kNoData[] = "Data not exist! please choose right data";

// Returns a reference, so assignments such as Count() = p + 1 further down change the shared count
// itself.
std::int32_t& Count() { return core::MeasureDataSetRecordCount; }
std::int8_t* Marks() { return core::MeasureSetMarks; }
std::string SetPath() { return platform::text::FromField(core::SettingsBlock.MeasureDataSetPath); }

// A record can be selected, a search hit, or both. Saving and editing compare with kMarkSelected
// itself, so a selected hit does not count there, whereas deletion goes by this test.
bool Selected(std::int8_t m) { return m == core::kMarkSelected || m == core::kMarkSelectedHit; }
bool Hit(std::int8_t m) { return m == core::kMarkSelectedHit || m == core::kMarkHit; }

// Records the mark table can address.
int Addressable() { return std::clamp(Count(), 0, core::kMeasuredListCapacity); }

void PreMarkFreePosition() {
  // The free position is the index equal to the count. ProposeMeasureSetSave searches up to and
  // including it, so with this mark alone a save appends. A full list has no such position.
  if (Count() >= 0 && Count() < core::kMeasuredListCapacity) Marks()[Count()] = core::kMarkSelected;
}

// The views of the measure-data set's images: base, "_M", "_S15", "_S45", "_S75", "_C2",
// "_C3" and the "_LAB" measurement image file.
std::string ImagePath(int record, int view) {
  return core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, view);
}

// Which sums of the record the measurement carries.
int UsedGeometries() {
  // The larger of the two counts is used, so a measurement with 6 geometries under a setting of 5
  // keeps its sixth; 10 is the room in the record.
  return std::clamp(std::max(core::MeasureConditions.MeasuredGeometryCount, core::MeasureConditions.GeometryCount), 0,
                    10);
}
// The instrument's bands govern how spectra are copied into and out of records, the calculation
// bands the rows derived for the views and the database.
int MeasuredBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }
int CalculationBands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }
bool SecondAngle() { return core::MeasureTypeHasImageAngle(core::MeasureConditions.MeasureType, 2); }
bool ThirdAngle() { return core::MeasureTypeHasImageAngle(core::MeasureConditions.MeasureType, 3); }

// Index 0 is the angle held in the main record, 1 and 2 are the second and third angle held in the
// halves of the second buffer. FromResultAngle is the exact reverse, so a new part has to be added
// to both.
void ToResultAngle(const codec::ImageAngle& a, int k) {
  auto& m = core::MeasurementResult;
  std::memcpy(m.Grids[k], a.grid, sizeof a.grid);
  std::memcpy(m.Rows[k], a.rows, sizeof a.rows);
  std::memcpy(m.Histograms[k], a.histogram, sizeof a.histogram);
  std::memcpy(m.Ranges[k], a.ranges, sizeof a.ranges);
}
void FromResultAngle(int k, codec::ImageAngle& a) {
  const auto& m = core::MeasurementResult;
  std::memcpy(a.grid, m.Grids[k], sizeof a.grid);
  std::memcpy(a.rows, m.Rows[k], sizeof a.rows);
  std::memcpy(a.histogram, m.Histograms[k], sizeof a.histogram);
  std::memcpy(a.ranges, m.Ranges[k], sizeof a.ranges);
}

// The FL spectra (float[12][43]) in the guide's data block.
constexpr std::size_t kGuideFlSpectraAt = 5288, kGuideFlSpectraSize = 12 * 43 * 4;
// These two checks guard the raw copies in LoadMeasureSetRecord: the FL spectra must fit in the
// side buffer, and the reflection map must end before the topology map starts.
static_assert(kGuideFlSpectraAt + kGuideFlSpectraSize <= core::kDatSideSize);
static_assert(codec::topography::kReflection + core::kDaImageSize <= codec::topography::kTopology);

// One working record shared by loading, proposing, storing and test writing. Its contents do not
// outlast the next of these calls, so each of them fills it before use.
codec::MeasureSetRecord& Scratch() {
  static auto* record = new codec::MeasureSetRecord{};
  return *record;
}

// The stored L*a*b* of a measurement: computed from its spectra, so a saved record never
// carries another sample's colour (the L*a*b* area keeps the last loaded record's until the
// next load); only a measurement without spectra keeps the L*a*b* it came with.
void ResultLab(float (&lab)[10][3]) {
  // Cleared first, so geometries the measurement does not use are stored as 0. The choice below is
  // made for each geometry alone: one band other than 0 is enough to have its colour computed.
  std::memset(lab, 0, sizeof lab);
  const auto& areas = core::MeasurementAreas;
  for (int g = 0; g < UsedGeometries(); ++g) {
    const auto& s = core::MeasurementResult.Spectra[static_cast<std::size_t>(g)];
    if (std::any_of(s.begin(), s.end(), [](double v) { return v != 0.0; })) {
      const core::ColourTriple t = core::SpectrumToLab(s);
      for (int k = 0; k < 3; ++k) lab[g][k] = static_cast<float>(t[static_cast<std::size_t>(k)]);
    } else {
      for (int k = 0; k < 3; ++k) lab[g][k] = static_cast<float>(areas.Lab[g][k]);
    }
  }
}

bool CopyImage(const std::string& from, const std::string& to) {
  // The picture is loaded and saved anew, not copied as bytes. In CopyMeasurementImages a false
  // marks the view as not written, and the old image there is then removed.
  if (from.empty() || to.empty()) return false;
  platform::gfx::Image image;
  if (!image.Load(platform::fs::HostPath(from))) return false;
  return image.Save(platform::fs::HostPath(to));
}

// The images of the current measurement become record p's: every view the MeasureType
// names is copied, and every view not written is removed, so no earlier sample's image
// stays at p.
void CopyMeasurementImages(int p, bool with_measurement_file = true) {
  const int mt = core::MeasureConditions.MeasureType;
  bool written[8] = {};
  const auto named = [](int kind) {
    return platform::text::FromField(
        std::span<const char>(core::MeasurementImagePath(core::ImageKindPlaceOf(kind).path_entry), 128));
  };
  for (int view : core::MeasureTypeViews(mt)) written[view] = CopyImage(named(view), ImagePath(p, view));
  // Test records pass false and get no measurement image file. Otherwise the file is read with 0
  // and written with 1, and the && chain stops the write when the read fails.
  if (with_measurement_file && core::MeasureTypeOf(mt).measurement_file) {
    constexpr int kFile = core::kMeasurementFileView;
    const std::string from = named(kFile);
    written[kFile] = !from.empty() && core::AccessMeasureImageFile(from, 0) == 0 &&
                     core::AccessMeasureImageFile(ImagePath(p, kFile), 1) == 0;
  }
  for (int view : kMeasureSetViews)
    if (!written[view]) platform::fs::DeleteFile(ImagePath(p, view));
}

}  // namespace

// A page has ten rows: 7 records give top 0 and 21 give 20. When the last page is exactly full the
// top moves five rows on so that the free position shows: 20 records give 10 + 5 = 15, and
// position 20 is then on the page.
int LastPageTop(int count) {
  if (count <= 0) return 0;
  int x = ((count - 1) / 10) * 10;
  if ((count - 1) % 10 == 9) x += 5;
  return x;
}

void UpdateMeasureListScroll() {
  // Mode 1 keeps the view at the end of the list. In other modes the top stays where it was and is
  // only held inside the table.
  if (core::MeasureListScrollMode == 1) core::MeasureListTop = std::max(0, LastPageTop(Count()));
  core::MeasureListTop = std::clamp(core::MeasureListTop, 0, core::kMeasuredListCapacity - 1);
}

bool OpenMeasureSetList() {
  core::MeasureListAnchor = -1;
  // A compaction and then an image renumbering left unfinished are completed before anything is
  // counted, so that records and images belong together again.
  FinishCompaction(MeasureSetFamily(SetPath()));
  FinishImageRenumbering(SetPath(), core::kMeasureDataSetRecordSize);
  // Tested before the create call, so a missing set is reported and not made.
  if (!platform::fs::FileExists(SetPath())) return false;
  core::ClearMarks(core::MeasureSetMarks);
  core::AccessMeasureDataSet(core::kMeasureDataCreate, 0);
  core::AccessMeasureDataSet(core::kMeasureDataCount, 0);
  // Needs the fresh count, and has to follow ClearMarks, which would wipe the mark.
  PreMarkFreePosition();
  UpdateMeasureListScroll();
  core::MeasureListSelectMode = 0;
  for (int k = 0; k < 9; ++k)
    core::MeasureListItems[k] = static_cast<std::int8_t>(core::SettingsBlock.DialogOptionBytes[k]);
  return true;
}

void ToggleMeasureRow(int row, bool shift) {
  const int i = core::MeasureListTop + row;
  // The limit is the capacity and not the count, because the free position after the last record
  // must be selectable for a save.
  if (row < 0 || row > 9 || i < 0 || i >= core::kMeasuredListCapacity) return;
  // In single selection all marks go before the row is toggled, so a click on the selected row
  // finds no mark and selects it again.
  if (core::MeasureListSelectMode == 0) core::ClearMarks(core::MeasureSetMarks);
  // 0 and 1 change places, as do 2 and 3, so a click switches the selection while a search hit
  // stays a hit.
  static constexpr std::int8_t kToggled[4] = {1, 0, 3, 2};
  std::int8_t& m = Marks()[i];
  m = kToggled[std::clamp<int>(m, 0, 3)];
  const int a = core::MeasureListAnchor;
  // Fills the rows between anchor and click, and only when both ends now carry the same mark. With
  // the anchor at 3 marked 1, a shift click that turns 8 to 1 sets 4 to 7 to 1 as well.
  if (core::MeasureListSelectMode == 1 && shift && a != -1 && a != i && Marks()[a] == m)
    for (int k = std::min(a, i) + 1; k < std::max(a, i); ++k) Marks()[k] = m;
  core::MeasureListAnchor = i;
}

void ToggleMeasureSelectMode() {
  core::MeasureListSelectMode = core::MeasureListSelectMode == 0 ? 1 : 0;
  // Marks are dropped at each switch, so several selected records cannot survive into single
  // selection.
  core::ClearMarks(core::MeasureSetMarks);
}

void SelectAllMeasureRecords() {
  // A count beyond the mark table is refused, as the fill below would run past its end.
  if (core::MeasureListSelectMode != 1 || Count() > core::kMeasuredListCapacity) return;
  core::ClearMarks(core::MeasureSetMarks);
  std::fill(Marks(), Marks() + Count(), core::kMarkSelected);
}

void ClearMeasureMarks() { core::ClearMarks(core::MeasureSetMarks); }

int SearchMeasureSet(std::string_view keyword) {
  if (keyword.empty()) {
    MessageBox("Not setted Key-word.");
    return -1;
  }
  const std::string key(keyword.substr(0, 63));
  MeasureSetMainReader reader(SetPath());
  int hits = 0, first = -1;
  for (int i = 0; i < Addressable(); ++i) {
    // Only the IDs are read here. MatchPatternList returns 0 for a match, and a record whose ID
    // does not read counts as no hit.
    const bool match = reader.ReadId(i) && MatchPatternList(key, reader.Id(), 64) == 0;
    std::int8_t& m = Marks()[i];
    if (match) {
      // The selection survives in both branches, while the hits of an earlier search are replaced:
      // a selected hit that no longer matches becomes plainly selected again.
      m = Selected(m) ? core::kMarkSelectedHit : core::kMarkHit;
      ++hits;
      if (first < 0) first = i;
    } else {
      m = Selected(m) ? core::kMarkSelected : core::kMarkNone;
    }
  }
  MessageBox(platform::text::Format("%d Data Hit!!", hits));
  // Without a hit the page stays where it was.
  if (first >= 0) core::MeasureListTop = first;
  return hits;
}

bool PreviousHit(std::int32_t& top, std::int32_t count, const std::int8_t* marks) {
  // The range includes the free position, hence count and not count - 1, held to the last index of
  // the table.
  const int last = std::clamp(count, 0, core::kMeasuredListCapacity - 1);
  if (!std::any_of(marks, marks + last + 1, Hit)) {
    top = 0;
    return false;
  }
  // Searches upwards from the row above the top and ends at row 0 when no hit lies there. With
  // hits at 4 and 12, a top of 12 goes to 4, and the next call goes to 0.
  int t = top - 1;
  while (t > 0 && !Hit(marks[t])) --t;
  top = std::max(t, 0);
  return true;
}

bool NextHit(std::int32_t& top, std::int32_t count, const std::int8_t* marks) {
  const int last = std::clamp(count, 0, core::kMeasuredListCapacity - 1);
  if (!std::any_of(marks, marks + last + 1, Hit)) {
    top = std::max(0, LastPageTop(count));
    return false;
  }
  // Without a further hit the search ends at last: with 30 records and hits at 4 and 12, a top of
  // 12 goes to 30. When the top already is last, t lies beyond it and the top stays.
  int t = top + 1;
  while (t < last && !Hit(marks[t])) ++t;
  if (t <= last) top = std::max(top, t);
  return true;
}

bool MeasureListPreviousHit() { return PreviousHit(core::MeasureListTop, Count(), Marks()); }
bool MeasureListNextHit() { return NextHit(core::MeasureListTop, Count(), Marks()); }

int DeleteSelectedMeasureRecords() {
  using platform::prompt::IDYES;
  using platform::prompt::MB_YESNO;
  if (MessageBox("Do you want to Delete Data? (Y/N)", "", MB_YESNO) != IDYES) return 0;
  // Records past the mark table cannot be selected: they are kept, and move with the rest.
  const int count = std::max(Count(), 0);
  std::vector<bool> keep(static_cast<std::size_t>(count), true);
  int deleted = 0;
  for (int i = 0; i < Addressable(); ++i) {
    keep[static_cast<std::size_t>(i)] = !Selected(Marks()[i]);
    if (!keep[static_cast<std::size_t>(i)]) ++deleted;
  }
  if (deleted > 0) {
    // Each kept record's images follow it; then the positions freed at the end lose theirs.
    const StoreImages images(ImagePath(0, 0));
    ImageRenumbering plan;
    // Counts the deleted records passed so far, so record i moves to i - d. Deleting 1 and 3 of
    // five records moves 2 to 1 and 4 to 2 and frees positions 3 and 4. The moves are listed
    // upwards because each target has been given up by then.
    int d = 0;
    for (int i = 0; i < count; ++i) {
      if (!keep[static_cast<std::size_t>(i)]) {
        ++d;
        continue;
      }
      // Records before the first deleted one keep their position and their images.
      if (d == 0) continue;
      for (int view : kMeasureSetViews) {
        const std::string from = ImagePath(i, view);
        plan.moves.push_back({from, ImagePath(i - d, view), images.Exists(from)});
      }
    }
    for (int i = count - deleted; i < count; ++i)
      for (int view : kMeasureSetViews) plan.removals.push_back(ImagePath(i, view));
    // The image plan is laid down before the records are compacted and carried out only
    // afterwards, so no image moves while the compaction can still fail. If either step fails the
    // plan is dropped, and count and marks stay as they were.
    if (!PlanImageRenumbering(SetPath(), plan, static_cast<std::uint64_t>(count - deleted)) ||
        !CompactMeasureSet(SetPath(), keep)) {
      DropImageRenumbering(SetPath());
      MessageBox("Can not Read Measure Data file.");
      return 0;
    }
    CarryOutImageRenumbering(SetPath());
    Count() -= deleted;
    MessageBox("Data Delete Completed.");
  }
  // Marks belong to positions, and after a deletion a position can hold another record.
  core::ClearMarks(core::MeasureSetMarks);
  return deleted;
}

bool LoadMeasureSetRecord() {
  const int kind = core::MeasurementResult.ViewerArgs[0];
  // Kind 8 may come from multiple selection: it only needs to know that something is marked, and
  // returns below without reading a record.
  if (kind != 8 && core::MeasureListSelectMode == 1) {
    MessageBox(kSelectModeOn);
    return false;
  }
  // Stops at the first mark of any sort, so a search hit can be loaded without being selected.
  int i = 0;
  while (i < Addressable() && Marks()[i] == core::kMarkNone) ++i;
  if (i >= Addressable()) {
    MessageBox(kNoData);
    return false;
  }
  if (kind == 8) return true;
  // A record that does not read is not handed over: the opener would take stale buffers.
  if (core::AccessMeasureDataSet(core::kMeasureDataRead, i) != 0) return false;
  codec::MeasureSetRecord& r = Scratch();
  codec::Unpack(core::MeasureDataSetRecordBuffer, r);
  auto& m = core::MeasurementResult;
  auto& areas = core::MeasurementAreas;
  // The spectra go both into the current result and into slot 0 of the measurement buffer, whose
  // filled flag is set only once the values are in place.
  for (int g = 0; g < UsedGeometries(); ++g) {
    for (int b = 0; b < MeasuredBands(); ++b) {
      m.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = r.spectra[g][b];
      core::MeasurementBuffer.Slots[0][static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = r.spectra[g][b];
    }
    for (int k = 0; k < 3; ++k) areas.Lab[g][k] = r.lab[g][k];
  }
  core::MeasurementBuffer.SlotFilled[0].store(1);
  ToResultAngle(r.image, 0);
  // The main record holds the first angle only. The others are unpacked from the halves of the
  // second buffer when the MeasureType has them.
  if (SecondAngle() || ThirdAngle()) {
    static codec::ImageAngle angle;
    if (SecondAngle()) {
      codec::UnpackHalf(core::MeasureDataSetRecordBuffer2, 0, 0, angle);
      ToResultAngle(angle, 1);
    }
    if (ThirdAngle()) {
      codec::UnpackHalf(core::MeasureDataSetRecordBuffer2, 0, 1, angle);
      ToResultAngle(angle, 2);
    }
  }
  std::copy(std::begin(r.image_values), std::end(r.image_values), m.SurfaceValues);
  std::copy(std::begin(r.texture), std::end(r.texture), m.TextureValues.begin());
  // Slot 0's own set too: the compact windows average the slots' sets into the result.
  std::copy(std::begin(r.texture), std::end(r.texture), core::SlotTextureValues[0].begin());
  platform::text::CopyToField(r.id, m.FurtherTexts[0]);
  codec::Unpack(core::MeasureDataSetRecordBuffer3, areas.Gloss);
  // Raw copies in the size of the areas; StoreMeasureSetRecord copies them back the same way, so
  // the layouts must stay alike.
  std::memcpy(areas.Surface, core::MeasureDataSetRecordBuffer4, sizeof areas.Surface);
  std::memcpy(areas.Gonio, core::MeasureDataSetRecordBuffer5, sizeof areas.Gonio);
  // The Spectra2 views show the loaded sample's own profiler reflection map and guide FL
  // spectra (zeros for a record of another instrument), never the last reading's.
  std::memcpy(core::DaBBuffer, core::MeasureDataSetRecordBuffer4 + codec::topography::kReflection, core::kDaImageSize);
  std::memcpy(core::DatSideBuffer + kGuideFlSpectraAt, core::MeasureDataSetRecordBuffer5 + codec::gonio::kFlSpectra,
              kGuideFlSpectraSize);
  // Cleared first, so that bands past the calculation range are 0. The surface row takes geometry
  // 0, and both pairs of gonio rows take geometries 0 and 1.
  std::memset(areas.SurfaceRow, 0, sizeof areas.SurfaceRow);
  std::memset(areas.GonioRows, 0, sizeof areas.GonioRows);
  for (int b = 0; b < CalculationBands(); ++b) {
    areas.SurfaceRow[b] = r.spectra[0][b];
    for (int p = 0; p < 2; ++p) {
      areas.GonioRows[p][0][b] = r.spectra[0][b];
      areas.GonioRows[p][1][b] = r.spectra[1][b];
    }
  }
  core::MeasureListLoaded = i;
  return true;
}

int ProposeMeasureSetSave() {
  if (core::MeasureListSelectMode == 1) {
    MessageBox(kSelectModeOn);
    return -1;
  }
  // Includes the free position, so a p equal to the count means an append. A full list offers only
  // its existing records.
  const int last = std::min(Count(), core::kMeasuredListCapacity - 1);
  int p = 0;
  while (p <= last && Marks()[p] != core::kMarkSelected) ++p;
  if (p > last) {
    // A full list still takes a save over a marked record, so this is said there too.
    MessageBox("Please choose a correct position to save data!");
    return -1;
  }
  const auto& m = core::MeasurementResult;
  {
    // The proposal starts from the dialog record as it stands. Its spectra are replaced as a
    // whole, with 0 outside the measured geometries and bands.
    codec::MeasureSetRecord& proposal = Scratch();
    codec::Unpack(core::IdDialogRecord, proposal);
    std::memset(proposal.spectra, 0, sizeof proposal.spectra);
    for (int g = 0; g < UsedGeometries(); ++g)
      for (int b = 0; b < MeasuredBands(); ++b)
        proposal.spectra[g][b] =
            static_cast<float>(m.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    // Without this an append would later be packed over the remains of the record read before.
    core::ClearMeasureSetBuffers();
    // A stored record that does not read stops the save: nothing is proposed or written
    // from a stale buffer.
    if (p < Count() && core::AccessMeasureDataSet(core::kMeasureDataRead, p) != 0) return -1;
    codec::MeasureSetSummary old;
    codec::Unpack(core::MeasureDataSetRecordBuffer, old);
    // A position inside the list can hold an empty record. It counts as data when the first band
    // of the first geometry is not 0 or when it has an ID or a comment; otherwise the dialog is
    // put in append mode and proposes the work's name as the ID.
    const bool has_data = p < Count() && (old.spectra[0][0] != 0.0f || !old.id.empty() || !old.comment.empty());
    if (has_data) {
      core::IdDialogMode = core::kIdOverwrite;
      proposal.id = old.id;
      proposal.comment = old.comment;
      // In this case entries 1 to 3 of the image paths are read as texts: 2 and 3 joined by a
      // blank give the ID and 1 the comment, in place of the old ones.
      if (core::SettingsBlock.DeltaEVariantSetting == 15 && m.ViewerArgs[1] == 15) {
        auto entry = [](int n) {
          return platform::text::FromField(std::span<const char>(core::MeasurementImagePath(n), 128));
        };
        proposal.id = entry(2) + " " + entry(3);
        proposal.comment = entry(1);
      }
    } else {
      core::IdDialogMode = core::kIdAppend;
      proposal.id = platform::text::FromField(core::WorkTable[std::clamp(core::CurrentWork, 0, 199)].Name);
    }
    // StoreMeasureSetRecord takes the ID and the comment from this record.
    codec::Pack(proposal, core::IdDialogRecord);
  }
  core::MeasureListLoaded = p;
  return p;
}

bool StoreMeasureSetRecord(int p) {
  if (p < 0 || p >= core::kMeasuredListCapacity) return false;
  const auto& m = core::MeasurementResult;
  codec::MeasureSetRecord& r = Scratch();
  // The base is what ProposeMeasureSetSave left in the buffer, the old record or a cleared one,
  // and fields not set below keep its values.
  codec::Unpack(core::MeasureDataSetRecordBuffer, r);
  codec::MeasureSetSummary edited;
  codec::Unpack(core::IdDialogRecord, edited);
  r.id = edited.id;
  r.comment = edited.comment;
  // The CSV exports choose a record's columns and blocks by this number.
  r.instrument = static_cast<std::int16_t>(core::CurrentInstrumentModel);
  std::memset(r.spectra, 0, sizeof r.spectra);
  for (int g = 0; g < UsedGeometries(); ++g)
    for (int b = 0; b < MeasuredBands(); ++b)
      r.spectra[g][b] = static_cast<float>(m.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
  ResultLab(r.lab);
  FromResultAngle(0, r.image);
  std::copy(std::begin(m.SurfaceValues), std::end(m.SurfaceValues), r.image_values);
  std::copy(m.TextureValues.begin(), m.TextureValues.end(), r.texture);
  codec::Pack(r, core::MeasureDataSetRecordBuffer);
  // Only the halves of the angles the MeasureType has are replaced; the rest of the second buffer
  // is written as it stands.
  if (SecondAngle() || ThirdAngle()) {
    static codec::ImageAngle angle;
    if (SecondAngle()) {
      FromResultAngle(1, angle);
      codec::PackHalf(angle, 0, core::MeasureDataSetRecordBuffer2, 0);
    }
    if (ThirdAngle()) {
      FromResultAngle(2, angle);
      codec::PackHalf(angle, 1, core::MeasureDataSetRecordBuffer2, 0);
    }
  }
  auto& areas = core::MeasurementAreas;
  codec::Pack(areas.Gloss, core::MeasureDataSetRecordBuffer3);
  std::memcpy(core::MeasureDataSetRecordBuffer4, areas.Surface, sizeof areas.Surface);
  std::memcpy(core::MeasureDataSetRecordBuffer5, areas.Gonio, sizeof areas.Gonio);
  core::AccessMeasureDataSet(core::kMeasureDataCreate, 0);
  // A record that was not written is not counted and gets no images: the list would show
  // a record the store does not hold.
  if (core::AccessMeasureDataSet(core::kMeasureDataWrite, p) != 0) return false;
  CopyMeasurementImages(p);
  if (p + 1 > Count()) Count() = p + 1;
  // The selection goes on to the next position, so repeated saves fill consecutive places: after a
  // save at 4, position 5 is selected. Inside the list that is an existing record, and the next
  // save is then proposed over it.
  Marks()[p] = core::kMarkNone;
  if (p + 1 < core::kMeasuredListCapacity) Marks()[p + 1] = core::kMarkSelected;
  UpdateMeasureListScroll();
  return true;
}

int ProposeMeasureSetEdit() {
  if (core::MeasureListSelectMode == 1) {
    MessageBox(kSelectModeOn);
    return -1;
  }
  // The search ends before the free position, which therefore cannot be edited even though it is
  // marked, and a selected hit is passed over.
  int i = 0;
  while (i < Addressable() && Marks()[i] != core::kMarkSelected) ++i;
  if (i >= Addressable()) {
    MessageBox(kNoData);
    return -1;
  }
  core::ClearMeasureSetBuffers();
  // The companions are written back as read: a record that does not read whole is not edited.
  if (core::AccessMeasureDataSet(core::kMeasureDataRead, i) != 0) return -1;
  core::IdDialogMode = core::kIdEdit;
  core::MeasureListLoaded = i;
  // Reset for each edit; StoreMeasureSetEdit copies a new picture only when this has become 1.
  core::IdDialogImageChanged = 0;
  std::memcpy(core::IdDialogRecord, core::MeasureDataSetRecordBuffer, sizeof core::IdDialogRecord);
  return i;
}

bool StoreMeasureSetEdit(int i) {
  if (i < 0 || i >= Addressable()) return false;
  // Replaces the main part only. The companion buffers still hold what ProposeMeasureSetEdit read
  // and go back to the file with it.
  std::memcpy(core::MeasureDataSetRecordBuffer, core::IdDialogRecord, sizeof core::IdDialogRecord);
  // A record that was not written takes no new picture either.
  if (core::AccessMeasureDataSet(core::kMeasureDataWrite, i) != 0) return false;
  if (core::IdDialogImageChanged == 1)
    CopyImage(platform::text::FromField(core::MeasurementAreas.ColourImageName), ImagePath(i, 0));
  return true;
}

bool WriteMeasureSetTestRecord(int position) {
  // The fixed seed and the static generator give the same series of factors in each run of the
  // program, continued from call to call.
  static std::minstd_rand generator(1);
  return WriteMeasureSetTestRecord(position, generator);
}

bool WriteMeasureSetTestRecord(int position, std::minstd_rand& random) {
  if (position < 0 || position >= core::kMeasuredListCapacity) return false;
  // Gives 0.9 for a draw of 0 and 1.1 for 32767, so a value changes by at most a tenth.
  const auto factor = [&random] { return static_cast<int>(random() % 32768) / 32767.0 * 0.2 + 0.9; };
  const auto& m = core::MeasurementResult;
  codec::MeasureSetRecord& r = Scratch();
  codec::Unpack(core::MeasureDataSetRecordBuffer, r);
  r.id = platform::text::Format(
      "%s-%03d", platform::text::FromField(core::WorkTable[std::clamp(core::CurrentWork, 0, 199)].Name).c_str(),
      position + 1);
  r.id.resize(platform::text::FitOnBoundary(r.id, 63));
  r.comment = "TEST DATA";
  const int n = MeasuredBands();
  for (int g = 0; g < UsedGeometries(); ++g) {
    // The order and number of draws belong to the result: one more draw here would change all
    // later values for the same seed.
    const double r1 = factor(), r2 = factor(), r3 = factor(), r4 = factor();
    for (int b = 0; b < n; ++b) {
      // Adds a level, a rise, a fall and a dip in the middle. With all factors 1 and n = 31, band
      // 0 gets 0.8 + 0 + 0.1 + 0.048 = 0.948 and band 15 gets 0.9. With n = 0 the loop does not
      // run, so nothing is divided by 0.
      const double f = 0.8 * r1 + static_cast<double>(b) / n * r2 * 0.1 + static_cast<double>(n - b) / n * r3 * 0.1 +
                       std::abs(b - n / 2) / static_cast<double>(n) * r4 * 0.1;
      r.spectra[g][b] = static_cast<float>(m.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]) *
                        static_cast<float>(f);
    }
  }
  // The colour of the generated spectra, never the last record's left in the buffer.
  for (int g = 0; g < UsedGeometries(); ++g) {
    double curve[31] = {};
    for (int b = 0; b < 31; ++b) curve[b] = r.spectra[g][b];
    const core::ColourTriple lab = core::SpectrumToLab(curve);
    for (int k = 0; k < 3; ++k) r.lab[g][k] = static_cast<float>(lab[static_cast<std::size_t>(k)]);
  }
  FromResultAngle(0, r.image);
  for (int k = 0; k < 6; ++k) r.image_values[k] = static_cast<float>(m.SurfaceValues[k] * factor());
  for (int k = 0; k < 10; ++k)
    r.texture[k] = static_cast<float>(m.TextureValues[static_cast<std::size_t>(k)] * factor());
  codec::Pack(r, core::MeasureDataSetRecordBuffer);
  core::AccessMeasureDataSet(core::kMeasureDataCreate, 0);
  if (core::AccessMeasureDataSet(core::kMeasureDataWrite, position) != 0) return false;
  CopyMeasurementImages(position, false);
  if (position + 1 > Count()) Count() = position + 1;
  Marks()[position] = core::kMarkNone;
  if (position + 1 < core::kMeasuredListCapacity) Marks()[position + 1] = core::kMarkSelected;
  UpdateMeasureListScroll();
  return true;
}

std::array<std::string, 3> MeasureIdWords(std::string_view id) {
  std::array<std::string, 3> words;
  std::size_t k = 0;
  // Each blank or slash starts the next word, so two in a row leave an empty one, and the third
  // ends the loop. 1234/Red 5 A gives 1234, Red and 5.
  for (std::size_t c = 0; c < id.size() && c < 64 && id[c] != '\0' && k < words.size(); ++c) {
    if (id[c] == ' ' || id[c] == '/')
      ++k;
    else
      words[k] += id[c];
  }
  return words;
}

int ConvertMeasureSetToDatabase() {
  core::ClearDbStepBuffers();
  core::ClearDbCommentBuffer();
  core::ClearDbHeaderBuffers();
  core::ClearDbIndexBuffer();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, kDBGeometries);
  int written = 0;
  // Record i is written as entry i, so the entry numbers do not close up when a record is skipped.
  for (int i = 0; i < std::max(Count(), 0); ++i) {
    // A record that does not read is skipped: its entry would take the previous record's colour.
    core::ClearMeasureSetBuffers();
    if (core::AccessMeasureDataSet(core::kMeasureDataRead, i) != 0) continue;
    codec::MeasureSetSummary record;
    codec::Unpack(core::MeasureDataSetRecordBuffer, record);
    const std::array<std::string, 3> words = MeasureIdWords(record.id);
    core::ClearDbHeaderBuffers();
    core::ClearDbIndexBuffer();
    static DBHeaderRecord header;
    static DBStepRecord step;
    DBIndexRecord index;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    // The first word of the ID goes to the third header text and the next two to the first and
    // second: 1234/Red 5 gives Red, 5 and 1234.
    platform::text::CopyToField(words[0], header.headerText3);
    platform::text::CopyToField(words[1], header.headerText1);
    platform::text::CopyToField(words[2], header.headerText2);
    index.entryId = i;
    const char* texts[3] = {header.headerText1, header.headerText2, header.headerText3};
    for (int k = 0; k < 3; ++k) {
      // strncpy writes no end mark for a text of 10 characters or more, so the cleared field has
      // to supply it.
      std::memset(index.shortText[k], 0, sizeof index.shortText[k]);
      std::strncpy(index.shortText[k], texts[k], 10);
    }
    for (int g = 0; g < geometries; ++g) {
      // Bands past the calculation range stay 0 in the curve. Target and trial receive the same
      // spectrum and the same colour, so a converted entry starts without a difference between
      // them.
      double curve[31] = {};
      for (int b = 0; b < CalculationBands(); ++b)
        header.targetSpectra[g][b] = step.trialSpectra[g][b] = record.spectra[g][b], curve[b] = record.spectra[g][b];
      core::ColourTriple xyz, lab;
      // The colours of the database entry are computed for D65 and the 10 degree observer,
      // whatever the settings say.
      core::SpectrumToXYZ(curve, xyz, core::kIlluminantD65, core::kObserver10);
      core::XYZToLab(xyz, lab, core::kIlluminantD65, core::kObserver10);
      for (int k = 0; k < 3; ++k)
        header.targetLab[g][k] = step.trialLab[g][k] = static_cast<float>(lab[static_cast<std::size_t>(k)]);
    }
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    PackStepRecord(step, core::DBStepRecordBuffer);
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    // Only entries that were written are counted; a failed write does not stop the records after
    // it.
    if (AccessDatabaseRecord(kDbWrite, kPartAll, i, 0) == 0) ++written;
  }
  return written;
}

std::string StorePathInFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::string base = folder;
  while (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  std::string copy = base;
  std::string name = core::SplitFileName(copy);
  // Cuts the extension from the file name only: D:\Jobs\Set.1 gives D:\Jobs\Set.1\Set.mdat. A name
  // whose only dot comes first is kept whole, as it would otherwise become empty.
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  const std::string path = base + "\\" + name + ".mdat";
  // A name or path that is too long is refused and not shortened, since a cut path would name
  // another file.
  if (name.empty() || name.size() > 63 || path.size() > 255) {
    MessageBox("The folder name or path is too long for the measure-data path.");
    return {};
  }
  return path;
}

bool ChangeMeasureSetFolder(const std::string& folder) {
  const std::string path = StorePathInFolder(folder);
  if (path.empty()) return false;
  // The path goes into the settings first, because the create call is given none and SetPath reads
  // it from there.
  platform::text::CopyToField(path, core::SettingsBlock.MeasureDataSetPath);
  core::AccessMeasureDataSet(core::kMeasureDataCreate, 0);
  core::AccessTldFile(path, core::kTldCreate);
  core::AccessSettingsFile(core::kSettingsWriteData);
  core::ClearMarks(core::MeasureSetMarks);
  // A newly chosen set starts with all item switches on, whereas OpenMeasureSetList takes them
  // from the settings.
  std::fill(std::begin(core::MeasureListItems), std::end(core::MeasureListItems), std::int8_t{1});
  core::MeasureListSelectMode = 0;
  PreMarkFreePosition();
  UpdateMeasureListScroll();
  return true;
}

}  // namespace database
