/*
 * Runs the modal screen that fetches readings from a colour sensor's memory and puts one of them
 * into the sample being worked on. The mode chooses that sample: the work's target, the current
 * candidate or the current history step. Opening copies the sample's curves into
 * core::MeasurementResult. A read then fills the shared measurement slots, Average turns the
 * marked slots into a new result, and the list and the value panel show it. The sample itself
 * changes only when StoreReading copies the result back and closes with OK. Clicks are turned into
 * commands by the hit tables, and the commands reach their handlers through the message map.
 */
#include "app/editions/touch/hrw_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <tuple>

#include "app/editions/touch/touch_bitmaps.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_result_panels.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/open.h"
#include "instruments/byk_mac.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/memory_link.h"
#include "instruments/model_traits.h"
#include "instruments/reading_average.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using platform::text::Format;

namespace {

// The commands the page's areas press.
enum MeasureCommand {
  // The commands run on from 3601 to 3611 in this order; the hit tables and the message map share
  // the names, so a command added in the middle shifts the ones after it in both.
  kRead = 3601,
  kReadAll,
  kOk,
  kReturn,
  kPrevious,
  kNext,
  kList,
  kDelete,
  kViewSwitch,
  kAppearance,
  kDataList,
};

// Given to the view-switch area as its condition, so the current instrument model decides whether
// that area can be pressed.
bool ValueViewModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

// The value panel's second view exists for the three-angle effect instruments only.
constexpr std::array<gui::ClickArea, 9> kHits = {{{{150, 543, 306, 589}, kRead},
                                                  {{24, 597, 306, 649}, kReadAll},
                                                  {{24, 653, 306, 703}, kOk},
                                                  {{1101, 58, 1252, 103}, kReturn},
                                                  {{39, 556, 60, 577}, kPrevious},
                                                  {{113, 556, 134, 577}, kNext},
                                                  {{327, 154, 380, 750}, kList},
                                                  {{901, 597, 1183, 647}, kDelete},
                                                  {{24, 386, 305, 420}, kViewSwitch, &ValueViewModel}}};
// Kept apart from the single-click areas and not overlapping them: the button releases that belong
// to a double click therefore hit nothing in kHits.
constexpr std::array<gui::ClickArea, 2> kDoubleHits = {
    {{{25, 120, 304, 382}, kAppearance}, {{34, 57, 75, 99}, kDataList}}};

constexpr int kPictureBox = 1324;
// The picture box is the template's 425, 67, 186 x 131 dialog units at 2 x 2.5 pixels.
const std::array<ui::ControlTemplate, 2> kControls = {{
    CanvasControl(),
    {kPictureBox, ui::ControlKind::kFrame, "", 850, 168, 372, 327, ui::WS_VISIBLE | ui::SS_BLACKFRAME},
}};
// No caption text of its own: the screen's name, as its pictures are named.
const ui::DialogTemplate kTemplate{
    kMeasureDialogId,
    "MEASURE",
    kScreenWidth,
    kScreenHeight,
    "メイリオ",
    10,
    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME | ui::DS_SETFOREGROUND,
    kControls,
    true};

// The texts exist for the touch languages only; in another language the captions are left out and
// numbers and pictures still show.
bool TouchCode() { return core::IsTouchLanguage(core::CurrentLanguage); }

// The counts come from the measuring conditions and are used as loop bounds over fixed arrays,
// hence the limits of 10 geometries and 31 bands. A negative count becomes zero and copies
// nothing.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// Copies just the geometries and bands in use. With 6 geometries and 31 bands that is 186 values;
// the remaining rows of the destination keep what they held.
void CopyCurves(const core::AngleSpectra& from, core::AngleSpectra& to) {
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) to[g][b] = from[g][b];
}

}  // namespace

// Asks MeasureSampleSpectra first because that function holds the range checks for the same
// indices. Once it returns a pointer, the indices used here are within their tables.
float* MeasureSampleTexture(int mode) {
  if (!MeasureSampleSpectra(mode)) return nullptr;
  if (mode == kMeasureTarget) return core::WorkTable[core::CurrentWork].TextureValues;
  if (mode == kMeasureCandidate) return core::OutputTable[core::CurrentOutput].TextureValues;
  return core::HistoryTable[core::CurrentHistoryStep].TextureValues;
}

// Returns the curves inside the work tables, not a copy, so writing through the pointer changes
// the sample. Null means an unknown mode, or no current candidate or history step. The target mode
// requires CurrentWork to be a valid index.
core::AngleSpectra* MeasureSampleSpectra(int mode) {
  switch (mode) {
    case kMeasureTarget:
      return &core::WorkTable[core::CurrentWork].TargetSpectra;
    case kMeasureCandidate:
      if (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount) return nullptr;
      return &core::OutputTable[core::CurrentOutput].PredictedSpectra;
    case kMeasureHistoryStep:
      if (core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps) return nullptr;
      return &core::HistoryTable[core::CurrentHistoryStep].TrialSpectra;
    default:
      return nullptr;
  }
}

// Fits a sample's plain arrays to the exchange call. The name travels in a local 64-byte field, so
// a change made to that field is not handed back.
void ExchangeSampleMeasurement(int kind, core::AngleSpectra& spectra, core::ImageStatFields& stats, float (&values)[6],
                               float (&texture)[10], std::string_view name, int direction) {
  char field[64] = {};
  platform::text::CopyToField(name, std::span<char>(field, sizeof field));
  core::TextureValues t{};
  std::copy(std::begin(texture), std::end(texture), t.begin());
  core::ExchangeMeasurementDataEx(kind, spectra, stats.Histogram, stats.HistogramRanges, stats.BandStats, stats.Rows,
                                  values, t, field, direction);
  // The texture went in as a copy, so direction 1 has to copy it out again; with another direction
  // the caller's values stay untouched. The spectra and statistics are passed on directly and need
  // no such step.
  if (direction == 1) std::copy(t.begin(), t.end(), std::begin(texture));
}

// Twenty rows share 596 pixels, 29.8 each: y = 183 gives 0.97 and row 0, y = 184 gives 1.01 and
// row 1. The cast cuts toward zero, so heights just above 154 also give row 0; the list's hit area
// starts at 154.
int MeasureListRow(int y) {
  const int row = static_cast<int>((y - 154.0) / 596.0 * 20.0);
  // The bottom edge of the column computes a 21st row that the list does not have.
  return row >= 0 && row < 20 ? row : -1;
}

HRWMeasure::HRWMeasure(ui::Window parent, int mode) : TouchPage(kTemplate, parent, kHits), mode_(mode) {}

// Sets up the sample as the current result. The bitmaps are registered before the screen is
// loaded, because a missing picture is replaced by the registered one.
bool HRWMeasure::OnInitDialog() {
  TouchPage::OnInitDialog();
  RegisterTouchBitmaps();  // the drawn face where the installation has no picture
  LoadScreen("MEASURE");
  const std::string_view picture = TouchInstrumentOf(core::CurrentInstrumentModel).picture;
  // An instrument without a picture of its own gets the screen's bitmap in the picture box.
  instrument_ = LoadTouchPicture(picture.empty() ? ScreenBitmapName("MEASURE") : std::string(picture));
  // With the sample's curves as the starting result, the panel has something to show before the
  // first read, and OK without a read writes the same curves back. With no sample the result keeps
  // its earlier contents.
  if (core::AngleSpectra* sample = MeasureSampleSpectra(mode_)) CopyCurves(*sample, core::MeasurementResult.Spectra);
  // Taken after the copy above: for a history step the panel sets later readings against these
  // curves.
  reference_ = core::MeasurementResult.Spectra;
  read_state_ = kBeforeMeasure;
  value_view_ = 0;
  // 0 stands for the latest reading, 1 to 20 for the rows of the list.
  selected_ = 0;
  list_ = {};
  LoadSamplePictures();
  return true;
}

// The screen's mode names the sample: every opener runs the candidate mode only while the work
// has no step, and makes the step first for a trial's reading.
std::string HRWMeasure::SamplePicturePath(int image) const {
  // The part number chooses between target, candidate and history step in the picture's name, and
  // the index says which candidate or step. An index of -1, meaning none, is raised to 0.
  const int part = mode_ == kMeasureTarget ? 0 : mode_ == kMeasureCandidate ? 1 : 2;
  const int index = part == 0   ? 0
                    : part == 1 ? std::max(core::CurrentOutput, 0)
                                : std::max(core::CurrentHistoryStep, 0);
  return core::BuildSampleImagePath(core::kImageSourceWork, part, core::CurrentWork, index, 0, image);
}

// Loads the pictures the sample already has into slots 0 to 3. Instruments that deliver no sparkle
// have no such pictures, and the function ends before it touches any slot.
void HRWMeasure::LoadSamplePictures() {
  image_set_ = 0;
  if (!instruments::DeliversSparkle(core::CurrentInstrumentModel)) return;
  // No grading of an earlier measurement goes with this sample. The measurement dialogs keep no
  // message or picture-name text between runs here (an opener names its help picture each time),
  // so there is nothing else to clear.
  std::fill(&core::SlotDeviation[0][0], &core::SlotDeviation[0][0] + 7 * 10, 0.0);
  for (int k = 0; k < 4; ++k) {
    // Pictures 1 to 4: "_M", "_S15", "_S45", "_S75".
    const std::string path = SamplePicturePath(k + 1);
    pictures_[k].Destroy();
    // Flag 1 marks a picture read from the sample's files and flag 2 one built from the sensor's
    // image stores. SaveSamplePictures writes only those with flag 2, so loaded pictures are not
    // written over themselves.
    if (!path.empty() && pictures_[k].Load(platform::fs::HostPath(path))) {
      picture_flags_[k] = 1;
      platform::text::CopyToField(path, std::span<char>(core::MeasurementResult.ImageNames[k]));
    }
  }
  // A history step's new pictures go beside the ones it has.
  if (mode_ == kMeasureHistoryStep) image_set_ = 1;
}

// Builds four pictures from the two image stores. Each starts from a blank canvas picture, whose
// pixels are then replaced with colours computed from the stored 16-bit values.
void HRWMeasure::ImportMteImages() {
  struct Step {
    int store;  // the store read first (0 15 degrees, 1 45 degrees), -1 the one read before
    int scale;
    const char* file;
  };
  // The order counts: a step with -1 uses the store left in the buffer by the step before it.
  // Steps 0 and 1 thus share store 0, and steps 2 and 3 share store 1, each with a different
  // scale.
  static constexpr Step kSteps[4] = {
      {0, 1, "BYKMTE_15I.bmp"}, {-1, 3, "BYKMTE_15M.bmp"}, {1, 2, "BYKMTE_45I.bmp"}, {-1, 4, "BYKMTE_45M.bmp"}};
  constexpr int kWidth = 640, kHeight = 480;
  const std::string canvas = core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1);
  const int first = image_set_ * 4;
  for (int k = 0; k < 4; ++k) {
    gfx::Image& picture = pictures_[first + k];
    picture.Destroy();
    // Without the canvas there is nothing to draw on, so the import stops with a message; pictures
    // finished in earlier rounds stay in their slots.
    if (canvas.empty() || !picture.Load(platform::fs::HostPath(canvas))) {
      platform::prompt::MessageBox("Can not find BYK image file.", kMessageTitle, prompt::MB_OK);
      return;
    }
    if (kSteps[k].store >= 0) core::AccessMteImageStore(core::kMteImageRead, kSteps[k].store);
    float factor = 0.0f;
    // The scale factor lies directly behind the pixels, at byte 2 x 640 x 480 = 614400. It is
    // copied out with memcpy because the byte buffer gives no promise of alignment for a float.
    std::memcpy(&factor, core::MteImageStoreBuffer + 2 * kWidth * kHeight, sizeof factor);
    // A store without a usable scale factor leaves the canvas as it is.
    if (std::isfinite(factor) && factor > 0.0f) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          std::uint16_t stored = 0;  // mirrored: column 639 - x
          // At x = 0 the value comes from column 639 and at x = 639 from column 0. The factor 2 is
          // the size of one stored value in bytes.
          std::memcpy(&stored, core::MteImageStoreBuffer + 2 * (y * kWidth + (kWidth - 1 - x)), sizeof stored);
          const std::int32_t value = stored;
          std::int32_t rgb[3] = {0, 0, 0};
          core::MteValueToRgb(kSteps[k].scale, &value, rgb, factor);
          picture.SetPixel(x, y, gfx::RGB(rgb[0], rgb[1], rgb[2]));
        }
    }
    picture_flags_[first + k] = 2;
    // These are fixed working names that the next import overwrites. The result refers to them for
    // now; the names that belong to the sample are written when the reading is stored.
    const std::string built = core::DataPathTable.ImageDataPrefix + kSteps[k].file;
    picture.Save(platform::fs::HostPath(built));
    platform::text::CopyToField(built, std::span<char>(core::MeasurementResult.ImageNames[k]));
  }
}

// Called on OK. It picks the set that image_set_ names and saves pictures made in this session; an
// empty path skips the picture.
void HRWMeasure::SaveSamplePictures() {
  const int first = image_set_ * 4;
  for (int k = 0; k < 4; ++k) {
    const std::string path = SamplePicturePath(k + 1);
    if (picture_flags_[first + k] == 2 && !path.empty()) pictures_[first + k].Save(platform::fs::HostPath(path));
  }
  // The stores the new pictures A and C were made from go with the sample too.
  for (const auto& [picture, store, image] : {std::array<int, 3>{0, 0, 8}, std::array<int, 3>{2, 1, 9}}) {
    // Picture 0 brings along store 0 as image 8, and picture 2 brings along store 1 as image 9. If
    // the picture was not newly made, its store is left out.
    if (picture_flags_[first + picture] != 2) continue;
    const std::string path = SamplePicturePath(image);
    // A store that cannot be read again is not copied: the buffer then holds the other
    // geometry's store, which would go out under this one's name.
    if (path.empty() || core::AccessMteImageStore(core::kMteImageRead, store) != 0) continue;
    // Writes what the read in the condition above has just put into the buffer, so no other store
    // access may come between the two calls.
    core::AccessMteImageFile(core::kMteImageWrite, store, path);
  }
}

// Combines the slots marked in slot_flags_ for the current geometries and bands. Callers mark
// their slots first and afterwards take the curves from MeasurementResult.Spectra.
void HRWMeasure::Average() {
  instruments::ReadingAverageOptions options;
  options.geometries = Geometries();
  options.bands = Bands();
  options.slot_flags = slot_flags_;
  options.slot_textures = core::SlotTextureValues;
  // The table is passed as a flat pointer, so the column count has to match its row length of 10;
  // otherwise the deviations of one slot would land in another's row.
  options.deviations = &core::SlotDeviation[0][0];
  options.deviation_columns = 10;
  // Whether one of four readings is left out as the farthest is a property of the instrument,
  // taken from its table entry.
  options.reject_farthest_of_four = TouchInstrumentOf(core::CurrentInstrumentModel).rejects_farthest_of_four;
  options.reject_geometries = Geometries();  // a six-angle sensor's last angle counts too
  instruments::AverageReadings(options);
}

namespace {

// Slot 0 holds a reading that takes part in the average.
void MarkSlotZero(std::int32_t* slot_flags) {
  core::DataReady.store(1);
  core::MeasurementBuffer.SlotFilled[0].store(1);
  slot_flags[0] = 1;
}

// Date and time are joined with one blank into a single field. With both empty, the field holds
// just that blank.
void LabelRow(instruments::SensorReadingRow& row, std::string_view note, std::string_view date, std::string_view time) {
  platform::text::CopyToField(note, std::span<char>(row.note, sizeof row.note));
  const std::string when = std::string(date) + " " + std::string(time);
  platform::text::CopyToField(when, std::span<char>(row.dateTime, sizeof row.dateTime));
}

// Measures the text with a limit, so a field filled to its last byte without a terminating zero is
// read correctly. The view points into the field and must not outlive it.
std::string_view FieldText(const char* field, std::size_t size) { return {field, ::strnlen(field, size)}; }

}  // namespace

// Reads the reading that selected_ names, averages it and files it in the matching list row.
// Opening and closing the port belong together, so the early return on a failed dialog closes it
// too.
void HRWMeasure::ReadSelectedReading() {
  read_state_ = kMeasuring;
  // Painted directly and not by Invalidate, because the read blocks and a queued paint would show
  // the measuring state only after it was over.
  PaintValuePanel();
  const TouchInstrument& instrument = TouchInstrumentOf(core::CurrentInstrumentModel);
  instruments::MemoryLink& link = instruments::MemoryLinkOf(instruments::MemoryFamily::kTouch);
  if (UsesSensorPort(instrument)) instruments::OpenMeasurePort(link);
  // A read that fills no label (a failed exchange, the mac i's dialog) must not put the name,
  // date and time of the reading before it on this reading's row.
  core::MeasuredSampleLabel = {};
  if (instrument.memory == SensorMemory::kBykMacDialog) {
    if (instruments::MeasureWithBykMacDialog(0) == -1) {
      platform::prompt::MessageBox("Measure Error!!", kMessageTitle, prompt::MB_OK);
      instruments::CloseMeasurePort(link);
      return;
    }
    MarkSlotZero(slot_flags_);
    // A confirmed reading is finished, as it is for every other sensor.
    read_state_ = kMeasureFinished;
  } else {
    // selected_ goes along as the number of the stored reading, with 0 for the latest. Any answer
    // other than 1 counts as not finished, and the averaging below still runs.
    const int done = instruments::ReadStoredReadings(instruments::MemoryFamily::kTouch, slot_flags_, selected_);
    read_state_ = done == 1 ? kMeasureFinished : kMeasureNotFinished;
  }
  if (UsesSensorPort(instrument)) instruments::CloseMeasurePort(link);
  Average();
  // Only the three-angle effect instruments fill the image stores, so only they get new pictures
  // here.
  if (instruments::IsTriEffect(core::CurrentInstrumentModel)) ImportMteImages();
  // The latest reading, 0, belongs to no row and is not entered. Reading 5 goes to list index 4.
  if (selected_ >= 1 && selected_ <= 20) {
    instruments::SensorReadingRow& row = list_[static_cast<std::size_t>(selected_ - 1)];
    row.spectra = core::MeasurementResult.Spectra;
    const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
    LabelRow(row, FieldText(label.Label, sizeof label.Label), FieldText(label.Date, sizeof label.Date),
             FieldText(label.Time, sizeof label.Time));
  }
  Invalidate(false);
}

// Fills the list from the sensor, either one reading after another or, for the XML instruments,
// from one bulk transfer. Both ways run inside a block with a KeptMeasurement and use the shared
// slots and result as working space for each row.
void HRWMeasure::ReadAllReadings() {
  const TouchInstrument& instrument = TouchInstrumentOf(core::CurrentInstrumentModel);
  if (instrument.memory != SensorMemory::kBykXml) {
    const int kept_selected = selected_;
    {
      // Restores the measurement when the block ends, so the block has to close before Invalidate:
      // the repaint then shows the measurement that was current before the list was read.
      const instruments::KeptMeasurement kept;
      list_ = {};
      for (int a = 0; a < instruments::kSensorReadingRows; ++a) {
        const bool more = instruments::ReadSensorReadingRow(list_[static_cast<std::size_t>(a)], a, slot_flags_,
                                                            {.geometries = Geometries(), .bands = Bands()},
                                                            UsesSensorPort(instrument));
        // Marks the row just read, so the highlight moves down the list as it fills. The loop ends
        // at the first row that reports no more, and the user's own selection is put back
        // afterwards.
        selected_ = a + 1;
        PaintReadingList();
        if (!more) break;
      }
    }
    selected_ = kept_selected;
    Invalidate(false);
    return;
  }
  // The micro TRI family hands over its stored readings in one list; the current measurement
  // is put back afterwards.
  const int kept_selected = selected_;
  list_ = {};
  {
    const instruments::KeptMeasurement kept;
    // Kept on the heap, as the structure holds the entries of the whole memory list.
    auto stored = std::make_unique<core::InstrumentMemoryList>();
    const int flags[4] = {1, 1, 1, 1};
    // Limits the number reported to the entries the structure has room for. A count of zero or
    // below leaves the loop unused and the list empty.
    const int n = std::min(instruments::BykXmlReadStoredMeasurements(*stored, flags), core::kMemoryListEntries);
    for (int i = 0; i < n; ++i) {
      const core::InstrumentMemoryEntry& entry = stored->Entries[i];
      // Slot 0 takes each entry in turn, and Average turns it into the result copied to the row,
      // so these rows go through the same processing as single readings. At most six geometries
      // are taken from an entry.
      for (int g = 0; g < std::min(Geometries(), 6); ++g)
        for (int b = 0; b < Bands(); ++b) core::MeasurementBuffer.Slots[0][g][b] = entry.Values[g][b];
      MarkSlotZero(slot_flags_);
      Average();
      instruments::SensorReadingRow& row = list_[static_cast<std::size_t>(i)];
      row.spectra = core::MeasurementResult.Spectra;
      LabelRow(row, FieldText(entry.Texts[0], 21), FieldText(entry.Texts[1], 21), FieldText(entry.Texts[2], 21));
      // The list as it fills, with no row marked (the mark is put back afterwards).
      selected_ = n + 1;
      PaintReadingList();
    }
  }
  selected_ = kept_selected;
  Invalidate(false);
}

// The only step that writes to the sample. Curves are stored for every instrument; texture values,
// taken from slot 0, and pictures only for the three-angle effect instruments. A missing sample is
// skipped and the screen still closes with OK.
void HRWMeasure::StoreReading() {
  if (core::AngleSpectra* sample = MeasureSampleSpectra(mode_)) CopyCurves(core::MeasurementResult.Spectra, *sample);
  if (instruments::IsTriEffect(core::CurrentInstrumentModel)) {
    if (float* texture = MeasureSampleTexture(mode_))
      std::copy(core::SlotTextureValues[0].begin(), core::SlotTextureValues[0].end(), texture);
    if (MeasureSampleSpectra(mode_)) SaveSamplePictures();
  }
  EndDialog(ui::IDOK);
}

// Makes the clicked row the current reading. The list is painted at once, so the mark appears
// before a possibly slow read starts.
void HRWMeasure::SelectListRow(int y) {
  const int row = MeasureListRow(y);
  if (row < 0) return;
  selected_ = row + 1;
  PaintReadingList();
  if (instruments::IsTriEffect(core::CurrentInstrumentModel)) {
    ReadSelectedReading();  // again from the sensor, with its pictures
    return;
  }
  // The row's curves become the result, which is also what OK will store; no sensor access is
  // needed.
  core::MeasurementResult.Spectra = list_[static_cast<std::size_t>(row)].spectra;
  PaintValuePanel();
}

// Moves the number between 0 (latest) and 20 and stops at both ends. Nothing is read yet: the
// curves stay as they are until a read is started.
void HRWMeasure::StepSelectedReading(int direction) {
  if (direction == 0 && selected_ > 0) --selected_;
  if (direction == 1 && selected_ < 20) ++selected_;
  PaintValuePanel();
}

// Takes a reading from the stored data list in place of the sensor. Anything but OK leaves slots,
// result and state as they were.
void HRWMeasure::OpenMeasuredDataList() {
  core::MeasureListLoaded = -1;
  if (gui::readings::RunMeasureDataList() != ui::IDOK) return;
  // The picked reading counts as slot 0, and the slot has to be marked before Average, which goes
  // by these flags.
  core::MeasurementBuffer.SlotFilled[0].store(1);
  slot_flags_[0] = 1;
  Average();
  read_state_ = kMeasureFinished;
  Invalidate(false);
}

void HRWMeasure::DeleteAllReadings() {
  // Deleting cannot be undone from this screen, so any answer other than Yes ends here before the
  // sensor is addressed.
  if (TouchMessage(
          Text3{"All Data in Sensor Delete will start.", "全データ削除を実行します。", "Xoa tat ca du lieu."}.Current(),
          prompt::MB_YESNO) != prompt::IDYES)
    return;
  const TouchInstrument& instrument = TouchInstrumentOf(core::CurrentInstrumentModel);
  int r = 0;
  if (instrument.memory == SensorMemory::kBykMac) {
    r = instruments::BykMacClearMemory();
  } else if (instrument.memory == SensorMemory::kBykXml) {
    r = instruments::BykXmlDeleteAllMeasurements();
  } else {
    // A sensor without a delete command is told so, whether or not it is one of those named.
    TouchMessage(Text3{"This function can not use for your Colorimetric Sensor.",
                       "本機能はお使いの測色センサーでは、サポートされていません。",
                       "Chuc nang nay trong Cam bien do mau khong duoc ho tro."}
                     .Current(),
                 prompt::MB_OK);
    return;
  }
  // Both clear calls report success with 0. Only then is the list emptied, so the rows on screen
  // match the sensor after a failed delete as well.
  if (r != 0) {
    // The libraries stay silent on some failures (no connection, a refused command): a
    // confirmed delete that did not happen is said so, and the list is kept.
    TouchMessage(Text3{"All Data in Sensor Delete Failed.", "全データ削除に失敗しました。",
                       "Xoa tat ca du lieu khong thanh cong."}
                     .Current(),
                 prompt::MB_OK);
    return;
  }
  slot_flags_[0] = 1;
  list_ = {};
  Invalidate(false);
  TouchMessage(
      Text3{"All Data in Sensor Delete Completed.", "全データ削除、完了しました。", "Da xoa tat ca du lieu."}.Current(),
      prompt::MB_OK);
}

void HRWMeasure::OnPaint() {
  { ui::PaintDC begin(*this); }
  // The screen picture covers everything, so it has to come first; the list and the value panel
  // are painted over it.
  PaintMeasureScreen();
  PaintReadingList();
  PaintValuePanel();
}

// Draws the face, its captions and the instrument's picture, the parts that a reading does not
// change. List and value panel have painters of their own so that they can be refreshed alone.
void HRWMeasure::PaintMeasureScreen() {
  auto dc = Canvas();
  if (!ScreenImage().IsNull())
    dc->BitBlt(0, 0, ScreenImage().Width(), ScreenImage().Height(), ScreenImage(), 0, 0, gfx::SRCCOPY);
  // The Japanese faces draw narrower and lighter; the captions sit where their texts fit.
  static constexpr core::LocalChoice<TouchFontSize> kCaptionFont{{20, 9, 700}, TouchFontSize{20, 11, 400}};
  static constexpr core::LocalChoice<TouchFontSize> kTitleFont{{48, 16, 700}, TouchFontSize{48, 20, 500}};
  static constexpr core::LocalChoice<int> kTitleX{730, 710};
  if (TouchCode()) {
    dc->SetBkMode(gfx::TRANSPARENT);
    dc->SelectFont(TouchFont("MS Gothic", kCaptionFont.Current()));
    struct Caption {
      int x, y;
      Text3 text;
    };
    const Caption captions[] = {
        {1120, 68, {"   RETURN", "   戻る  ", "   LUI LAI"}},
        {140, 555, {"  DATA READING  ", " データ読み込み ", "  DOC DU LIEU  "}},
        {90, 612, {"ALL DATA READING ", "全データ読み込み", "DOC TAT CA DU LIEU "}},
        {90, 667, {"　　　 OK       ", "  読み込み完了  ", "　　　 Da doc xong       "}},
        {910, 612, {" ALL MEASURED DATA DELETE", "    全データ一括削除    ", " XOA TAT CA DU LIEU"}}};
    for (const Caption& c : captions) {
      // Each caption is drawn twice, dark and shifted by one pixel, then light in its place. The
      // order makes the dark copy a shadow and not a cover.
      dc->SetTextColor(gfx::RGB(40, 40, 40));
      dc->TextOut(c.x + 1, c.y + 1, c.text.Current());
      dc->SetTextColor(gfx::RGB(250, 250, 250));
      dc->TextOut(c.x, c.y, c.text.Current());
    }
    dc->SelectFont(TouchFont("MS Gothic", kTitleFont.Current()));
    dc->SetTextColor(gfx::RGB(230, 180, 30));
    dc->TextOut(kTitleX.Current(), 58, Text3{"MEASURE DATA READING", " 測定データ読み込み ", "DOC DU LIEU"}.Current());
    dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
    dc->SetTextColor(gfx::RGB(52, 50, 50));
    dc->TextOut(320, 74,
                Text3{"Please start data reading.", "データ読み込みして下さい。", "Vui long doc du lieu."}.Current());
    dc->SetTextColor(gfx::RGB(250, 250, 250));
    dc->TextOut(830, 655,
                Text3{"This function will delete all measured data in color sensor.",
                      "   カラーセンサーに記録されている測色データを全削除します。  ",
                      "Xoa tat ca du lieu do duoc trong cam bien mau."}
                    .Current());
  }
  if (ui::Window box = GetDlgItem(kPictureBox)) {
    ui::Rect r = box.GetWindowRect();
    // The box reports its place in screen coordinates, while the canvas draws in client
    // coordinates.
    ScreenToClient(&r);
    // The instrument picture is cropped to the box and not scaled, so a smaller one leaves a
    // margin; the black fill gives that margin a colour.
    dc->FillSolidRect(gfx::Rect{r.left, r.top, r.right, r.bottom}, gfx::RGB(0, 0, 0));
    if (!instrument_.IsNull())
      dc->BitBlt(r.left, r.top, std::min(instrument_.Width(), r.right - r.left),
                 std::min(instrument_.Height(), r.bottom - r.top), instrument_, 0, 0, gfx::SRCCOPY);
  }
}

void HRWMeasure::PaintReadingList() {
  auto dc = Canvas();
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  static constexpr core::LocalChoice<int> kNumberX{335, 333}, kDateX{435, 440}, kNoteX{625, 620};
  if (TouchCode()) {
    dc->TextOut(kNumberX.Current(), 130, Text3{"NUMBER", "測定No", "CON SO"}.Current());
    dc->TextOut(kDateX.Current(), 130, Text3{"DATE/TIME", "  日時   ", "NGAY GIO"}.Current());
    dc->TextOut(kNoteX.Current(), 130, Text3{" NOTE ", " メモ ", "  GC  "}.Current());
  }
  core::ColourTriple triples[10] = {};
  for (int i = 0; i < 20; ++i) {
    // The pitch of 29.8 is the one MeasureListRow divides by, so a click finds the row it points
    // at. Row 19 is written at 566 + 162 = 728.
    const int y = static_cast<int>(29.8f * static_cast<float>(i)) + 162;
    const instruments::SensorReadingRow& row = list_[static_cast<std::size_t>(i)];
    dc->SetTextColor(selected_ == i + 1 ? gfx::RGB(230, 52, 230) : gfx::RGB(220, 220, 220));
    dc->TextOut(350, y, Format("%02d", i + 1));
    dc->TextOut(400, y, std::string(row.dateTime, ::strnlen(row.dateTime, sizeof row.dateTime)));
    dc->TextOut(580, y, std::string(row.note, ::strnlen(row.note, sizeof row.note)));
    gui::graphs::FlakeImageLayout layout;
    layout.target = gfx::Rect{0, 768, 1280, 0};
    layout.logical_width = layout.logical_height = 1;
    layout.placement = 1;
    layout.origin_x = layout.origin_y = 1.0f;
    layout.x_left = 726;
    layout.x_right = 797;
    // The swatch runs from 4 pixels above the text position to 16 below. These 20 pixels fit into
    // the pitch of 29.8 and leave a gap to the next row.
    layout.y0 = y - 4;
    layout.y1 = y + 16;
    layout.band_count = 500;
    gui::graphs::PaintFlakeImage(*this, layout, std::span<const core::Spectrum31>(row.spectra.data(), Geometries()),
                                 triples, 0, 0);
  }
}

// Shows the chosen number, then the appearance or the pictures, then the state of the read.
// Handlers call it directly for changes that concern the panel alone.
void HRWMeasure::PaintValuePanel() {
  auto dc = Canvas();
  dc->SelectFont(TouchFont("MS Gothic", 18, 6, 700));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(118, 117, 118));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  // LATEST is a caption of the three languages; a number shows in every language.
  if (selected_ != 0)
    dc->TextOut(68, 558, Format("  %02d  ", selected_));
  else if (TouchCode())
    dc->TextOut(68, 558, Text3{"LATEST", " 最新 ", " MOI  "}.Current());
  const int model = core::CurrentInstrumentModel;
  if (value_view_ == 0) {
    // For a history step the first half is the step as it was at opening and the second the
    // current reading. In the other modes both halves are the same curves.
    const core::AngleSpectra pair[2] = {mode_ == kMeasureHistoryStep ? reference_ : core::MeasurementResult.Spectra,
                                        core::MeasurementResult.Spectra};
    core::ColourTriple triples[2][10] = {};
    const core::TextureValues textures[2] = {};
    const int horizontal[2] = {24, 306}, vertical[2] = {120, 385};
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
  } else if (value_view_ == 1 && instruments::IsTriEffect(model)) {
    // The sample's 15 and 45 degree pictures, one above the other.
    dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetTextColor(gfx::RGB(240, 240, 240));
    // Of the four pictures only slots 0 and 2 appear here, those of 15 and 45 degrees; a flag of 0
    // passes null for a picture that was not loaded.
    PaintCentredPicture(*dc, picture_flags_[0] > 0 ? &pictures_[0] : nullptr, gfx::Rect{24, 120, 306, 252}, "15 deg.");
    PaintCentredPicture(*dc, picture_flags_[2] > 0 ? &pictures_[2] : nullptr, gfx::Rect{24, 252, 306, 384}, "45 deg.");
    if (image_set_ == 1) {
      // The new pictures over the right halves (where there are any); the step's old ones keep
      // the left. Each shows the left half of its centre.
      for (const auto& [slot, top, label] : {std::tuple{4, 120, "15 deg."}, std::tuple{6, 252, "45 deg."}}) {
        const gfx::Image& image = pictures_[slot];
        if (picture_flags_[slot] <= 0 || image.IsNull()) continue;
        // The source starts where a centred view of 282 x 132 would: a picture of 640 x 480 gives
        // sx = 179 and sy = 174. A smaller picture starts at 0. Drawing begins at 165, the middle
        // of the panel (24 + 141).
        const int sx = std::max((image.Width() - 282) / 2, 0), sy = std::max((image.Height() - 132) / 2, 0);
        dc->BitBlt(165, top, std::min(141, image.Width()), std::min(132, image.Height()), image, sx, sy, gfx::SRCCOPY);
        dc->TextOut(170, top + 5, label);
      }
    }
  }
  dc->SelectFont(TouchFont("MS Gothic", 32, 12, 500));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(71, 68, 67));
  // Twenty opaque blanks wipe the former state, as the state texts differ in length. The new text
  // is then drawn transparently over the cleared strip.
  dc->TextOut(50, 420, std::string(20, ' '));
  struct State {
    core::LocalChoice<int> x;  // Japanese at 110
    Text3 text;
  };
  static const State kStates[4] = {{{60, 110}, {"BEFORE MEASURE", "塗色計測前", "TRUOC KHI DO"}},
                                   {{60, 110}, {"MEASURING...", "塗色計測中...", "DANG DO LUONG"}},
                                   {{50, 110}, {"MEASURE FINISHED", "塗色計測完了", "DO XONG"}},
                                   {{50, 110}, {"MEASURE NOT FINISHED", "[計測未完了]", "CHUA XONG"}}};
  // The state indexes the four texts directly, so a value outside 0 to 3 writes nothing.
  if (TouchCode() && read_state_ >= 0 && read_state_ <= 3) {
    dc->SetBkMode(gfx::TRANSPARENT);
    dc->SetTextColor(gfx::RGB(230, 180, 30));
    const State& state = kStates[read_state_];
    dc->TextOut(state.x.Current(), 420, state.text.Current());
  }
}

// The position is stored before the command is pressed, because the list's command carries no
// coordinates and OnListArea reads the height from released_at_. The wait cursor lasts until this
// function returns.
void HRWMeasure::OnLButtonUp(unsigned, ui::Point pt) {
  if (HitAt(pt) == 0) return;
  released_at_ = pt;
  ui::WaitCursor wait;
  gui::PressArea(*this, kHits, pt);
}

void HRWMeasure::OnReturn() { EndDialog(ui::IDCANCEL); }
void HRWMeasure::OnPrevious() { StepSelectedReading(0); }
void HRWMeasure::OnNext() { StepSelectedReading(1); }
void HRWMeasure::OnListArea() { SelectListRow(released_at_.y); }

// Switches between the appearance and the pictures. The area's condition admits only instruments
// that have the second view.
void HRWMeasure::OnViewSwitch() {
  value_view_ = value_view_ == 0 ? 1 : 0;
  PaintValuePanel();
}

void HRWMeasure::OnLButtonDblClk(unsigned, ui::Point pt) { gui::PressArea(*this, kDoubleHits, pt); }

// The render mode is a program-wide setting, so the change outlasts this screen.
void HRWMeasure::OnAppearanceArea() {
  core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
  PaintValuePanel();
}

const ui::MessageMap* HRWMeasure::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWMeasure>;
  // Built at the first call and then reused. The hit areas press these same command ids, so an
  // area without an entry here would do nothing when clicked.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRWMeasure::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRWMeasure::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWMeasure::OnLButtonDblClk),
                                      M::Clicked(kRead, &HRWMeasure::ReadSelectedReading),
                                      M::Clicked(kReadAll, &HRWMeasure::ReadAllReadings),
                                      M::Clicked(kOk, &HRWMeasure::StoreReading),
                                      M::Clicked(kReturn, &HRWMeasure::OnReturn),
                                      M::Clicked(kPrevious, &HRWMeasure::OnPrevious),
                                      M::Clicked(kNext, &HRWMeasure::OnNext),
                                      M::Clicked(kList, &HRWMeasure::OnListArea),
                                      M::Clicked(kDelete, &HRWMeasure::DeleteAllReadings),
                                      M::Clicked(kViewSwitch, &HRWMeasure::OnViewSwitch),
                                      M::Clicked(kAppearance, &HRWMeasure::OnAppearanceArea),
                                      M::Clicked(kDataList, &HRWMeasure::OpenMeasuredDataList),
                                  });
  return &map;
}

// Returns IDOK after StoreReading has written the sample. The RETURN area gives IDCANCEL and
// leaves the sample as it was, though MeasurementResult may by then hold a later reading.
int RunTouchMeasure(int mode, ui::Window parent) {
  HRWMeasure screen(parent, mode);
  return screen.DoModal();
}

}  // namespace app::touch
