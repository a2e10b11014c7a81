/*
 * Moves the sample images and measurements of an EntryEditBuffer between memory, image files and
 * the measurement exchange. Side picks the arrays of target or trial, so copying and measuring run
 * the same code for both, and image traffic goes through ManageEntryImages, which builds each path
 * from the current MeasureType. The view file set is the hand-over point to the measurement
 * window: images are saved there before it runs and loaded back after IDOK. Database paths depend
 * on EditedEntryNumber and EditedStepIndex, so these must name the edited entry before images are
 * loaded or saved.
 */
#include "gui/database/entry_images.h"

#include <algorithm>
#include <cstring>

#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/measure_types.h"
#include "gui/database/entry_edit_session.h"
#include "gui/primarydata/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace gui::database {

namespace fs = platform::fs;

namespace {

// The database edit's measurement: MeasurementResult's kind word, with the side as its part.
constexpr int kDatabaseEditMeasurement = 5;
// The exchange's direction: put before the window runs, take only after it answered IDOK.
constexpr int kPut = 0, kTake = 1;

// Pointers into an EntryEditBuffer; nothing here is owned. The trial's pointers depend on the coat
// code at the time of the call, so fetch them anew after coat_code changes.
struct SideFields {
  float (*spectra)[::database::kDBBands];
  float (*lab)[3];
  core::ImageStatFields* stats;
  float* values;   // six
  float* texture;  // ten
};

::database::DBStepRecord& StepOf(EntryEditBuffer& e) {
  // Slot coat codes keep their trial and substrate spectra in slot_step, all other codes in
  // records.step. Readers and writers must choose alike, or an edit goes to the record that is not
  // shown.
  return IsSlotCoatCode(e.coat_code) ? e.slot_step : e.records.step;
}

// Every side but kTargetSide gets the trial's fields, so callers turn the substrate away first.
SideFields Side(EntryEditBuffer& e, int side) {
  if (side == kTargetSide)
    return {e.records.header.targetSpectra, e.records.header.targetLab, &e.entry_images,
            e.records.comment.targetImageValues, e.records.comment.targetTexture};
  ::database::DBStepRecord& step = StepOf(e);
  // Only the step record follows the coat code; the trial's image values and texture come from
  // records.comment in both cases.
  return {step.trialSpectra, step.trialLab, &e.step_images, e.records.comment.stepImageValues,
          e.records.comment.stepTexture};
}

core::AngleSpectra Widen(const float (*spectra)[::database::kDBBands]) {
  core::AngleSpectra a{};
  for (int g = 0; g < ::database::kDBGeometries; ++g)
    for (int b = 0; b < ::database::kDBBands; ++b) a[g][b] = spectra[g][b];
  return a;
}

// Precision drops to float here, which is why MeasureEntrySide computes L*a*b* from the wide
// spectra and not from the stored ones.
void Narrow(const core::AngleSpectra& a, float (*spectra)[::database::kDBBands]) {
  for (int g = 0; g < ::database::kDBGeometries; ++g)
    for (int b = 0; b < ::database::kDBBands; ++b) spectra[g][b] = static_cast<float>(a[g][b]);
}

void LoadImageFile(EntryImage& image, const std::string& path) {
  // A failed read becomes an empty byte vector, so the bytes of an earlier image never survive a
  // load.
  image.bytes = fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
  // The old picture goes before decoding; otherwise bytes that hold no picture would leave the
  // previous one on show.
  image.picture.Destroy();
  if (image.loaded()) image.picture.LoadFromMemory(image.bytes);  // the spectral-image file holds no picture
}

// A file that is already absent counts as deleted, so deleting twice still answers true.
bool DeleteImageFile(const std::string& path) { return !fs::FileExists(path) || fs::DeleteFile(path); }

bool SaveImageFile(const EntryImage& image, const std::string& path) {
  if (!image.loaded()) return DeleteImageFile(path);
  // Either separator ends the folder part; a bare file name has no folder to create. Only the
  // result of the write is answered.
  const auto slash = path.find_last_of("\\/");
  if (slash != std::string::npos) fs::CreateFolder(path.substr(0, slash));
  return fs::WriteFileAtomically(path, image.bytes);
}

}  // namespace

// The type's own views are numbered first. With two views, images 0 and 1 give them, image 2 gives
// -1, and image 3 gives the measurement file if the type has one.
int EntryImageView(int measure_type, int image) {
  if (image < 0 || image >= kEntrySideImages) return -1;
  const std::span<const int> views = core::MeasureTypeViews(measure_type);
  if (image < static_cast<int>(views.size())) return views[static_cast<std::size_t>(image)];
  // The spectral-image file comes last, as image 3.
  if (image == 3 && core::MeasureTypeOf(measure_type).measurement_file) return core::kMeasurementFileView;
  return -1;
}

std::string EntryImagePath(int file_set, int side, int image) {
  // The view is settled first because both file sets need it; a missing view, the substrate or an
  // unknown set all end in an empty path.
  const int view = EntryImageView(core::MeasureConditions.MeasureType, image);
  if (view < 0 || (side != kTargetSide && side != kTrialSide)) return {};
  if (file_set == kViewFileSet) return core::BuildSampleImagePath(core::kImageSourceDatabaseView, side, 0, 0, 0, view);
  if (file_set != kDatabaseFileSet) return {};
  return core::BuildSampleImagePath(core::kImageSourceDatabase, side == kTargetSide ? 0 : 1, core::EditedEntryNumber,
                                    core::EditedStepIndex, 0, view);
}

bool ManageEntryImages(EntryEditBuffer& edit, int operation, int file_set, int side) {
  if (side != kTargetSide && side != kTrialSide) return false;
  // `1 - side` swaps target and trial only because they are 0 and 1; the check above keeps the
  // substrate out.
  const auto s = static_cast<std::size_t>(side), other = static_cast<std::size_t>(1 - side);
  bool ok = true;
  for (int i = 0; i < kEntrySideImages; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // An image the type does not provide is no failure: its memory and its last path stay as they
    // were.
    if (EntryImageView(core::MeasureConditions.MeasureType, i) < 0) continue;
    const std::string path = EntryImagePath(file_set, side, i);
    edit.image_paths[s][at] = path;
    if (path.empty()) {
      // An empty path fails the whole operation's answer, but the remaining images are still
      // handled.
      ok = false;
      continue;
    }
    switch (operation) {
      case kImageLoad:
        LoadImageFile(edit.images[s][at], path);
        break;
      case kImageSave:
        // The call stands left of && so that an earlier failure does not keep later files from
        // being written.
        ok = SaveImageFile(edit.images[s][at], path) && ok;
        break;
      case kImageDelete:
        ok = DeleteImageFile(path) && ok;
        break;
      case kImageLoadAcross:
        // The bytes go to the other side's memory, while the path was recorded under the side
        // whose file was read.
        LoadImageFile(edit.images[other][at], path);
        break;
      default:
        return false;
    }
  }
  return ok;
}

void CopyEntrySide(EntryEditBuffer& edit, int from_side) {
  if (from_side != kTargetSide && from_side != kTrialSide) return;
  const int to_side = 1 - from_side;
  // Both field sets are resolved under the same coat code, and the two sides never share an array,
  // so plain memory copies suffice.
  const SideFields from = Side(edit, from_side), to = Side(edit, to_side);
  std::memcpy(to.spectra, from.spectra, sizeof(float) * ::database::kDBGeometries * ::database::kDBBands);
  std::memcpy(to.lab, from.lab, sizeof(float) * ::database::kDBGeometries * 3);
  *to.stats = *from.stats;
  std::copy_n(from.values, 6, to.values);
  std::copy_n(from.texture, 10, to.texture);
  // The images go with the data from memory: the view files may hold another record's.
  edit.images[static_cast<std::size_t>(to_side)] = edit.images[static_cast<std::size_t>(from_side)];
  ManageEntryImages(edit, kImageSave, kViewFileSet, to_side);
}

int MeasureEntrySide(EntryEditBuffer& edit, int side, const std::function<int()>& window) {
  core::MeasurementResultRecord& result = core::MeasurementResult;
  if (side == kSubstrateSide) {
    static core::ImageStatFields scratch;  // the substrate has no images
    // The static block keeps its contents between calls, so it is cleared to keep one run's
    // statistics out of the next.
    std::memset(&scratch, 0, sizeof scratch);
    ::database::DBStepRecord& step = StepOf(edit);
    core::AngleSpectra spectra = Widen(step.substrateSpectra);
    char name[64] = {};
    core::ExchangeMeasurementImages(kDatabaseEditMeasurement, spectra, scratch.Histogram, scratch.HistogramRanges,
                                    scratch.BandStats, scratch.Rows, name, kPut);
    result.ViewerArgs[2] = kSubstrateSide;
    const int answer = window();
    if (answer == platform::ui::IDOK) {
      // Until this take the step record is untouched, so any answer but IDOK leaves the substrate
      // as it was.
      core::ExchangeMeasurementImages(kDatabaseEditMeasurement, spectra, scratch.Histogram, scratch.HistogramRanges,
                                      scratch.BandStats, scratch.Rows, name, kTake);
      Narrow(spectra, step.substrateSpectra);
    }
    return answer;
  }
  // An unknown side answers like a cancelled window, without running it.
  if (side != kTargetSide && side != kTrialSide) return platform::ui::IDCANCEL;
  const SideFields f = Side(edit, side);
  core::AngleSpectra spectra = Widen(f.spectra);
  core::TextureValues texture{};
  std::copy_n(f.texture, 10, texture.begin());
  // Values, texture and spectra travel as local copies and are written back only after IDOK.
  float values[6];
  std::copy_n(f.values, 6, values);
  char name[64] = {};
  // Taken before the save below, which replaces the last paths with those of the view files.
  platform::text::CopyToField(edit.image_paths[static_cast<std::size_t>(side)][0], name);
  ManageEntryImages(edit, kImageSave, kViewFileSet, side);
  core::ExchangeMeasurementDataEx(kDatabaseEditMeasurement, spectra, f.stats->Histogram, f.stats->HistogramRanges,
                                  f.stats->BandStats, f.stats->Rows, values, texture, name, kPut);
  result.ViewerArgs[2] = side;
  const int answer = window();
  if (answer != platform::ui::IDOK) {
    // Only the files are removed; the side's images in memory were not touched.
    ManageEntryImages(edit, kImageDelete, kViewFileSet, side);
    return answer;
  }
  core::ExchangeMeasurementDataEx(kDatabaseEditMeasurement, spectra, f.stats->Histogram, f.stats->HistogramRanges,
                                  f.stats->BandStats, f.stats->Rows, values, texture, name, kTake);
  Narrow(spectra, f.spectra);
  std::copy_n(values, 6, f.values);
  std::copy(texture.begin(), texture.end(), f.texture);
  // The count is a setting, so it is held to the size of the arrays. L*a*b* rows past it keep
  // their earlier values.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, ::database::kDBGeometries);
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple lab =
        core::SpectrumToLab(spectra[static_cast<std::size_t>(g)], core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) f.lab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
  }
  // The exchange carries numbers only; the images come back through the view files.
  ManageEntryImages(edit, kImageLoad, kViewFileSet, side);
  return answer;
}

void FillAccuracyFromEntryEdit(const EntryEditBuffer& edit) {
  core::AccuracyInputRecord& in = core::AccuracyInput;
  core::ClearAccuracyInput();
  // The same choice as StepOf, which takes only a non-const buffer.
  const ::database::DBStepRecord& step = IsSlotCoatCode(edit.coat_code) ? edit.slot_step : edit.records.step;
  in.StandardSpectra = Widen(edit.records.header.targetSpectra);
  in.TrialSpectra = Widen(step.trialSpectra);
  in.SubstrateSpectra = Widen(step.substrateSpectra);
  // The working copy orders its header texts differently: record text 0 comes from header[1], 1
  // from header[2], 2 from header[0], and the last two keep their places.
  const int record_order[5] = {1, 2, 0, 3, 4};
  for (int k = 0; k < 5; ++k) in.Texts[k] = edit.header[record_order[k]];
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 7; ++i) {
      in.StandardBands[a][i] = edit.entry_images.Rows[a][3][i];
      in.TrialBands[a][i] = edit.step_images.Rows[a][3][i];
    }
  in.StandardImageStats = edit.entry_images;
  in.TrialImageStats = edit.step_images;
  for (std::size_t i = 0; i < kEditRows; ++i) {
    in.GroupedIds[i] = edit.grouped_ids[i];
    in.GroupedAmounts[i] = edit.grouped_percent[i];
    in.SlotIds[i] = edit.slot_ids[i];
    in.SlotLayers[i] = edit.slot_layer[i];
    in.SlotClasses[i] = edit.slot_class[i];
    in.SlotAmounts[i] = edit.slot_percent[i];
  }
  in.StructureCode = edit.coat_code;
}

void OpenEntryImages(EntryEditBuffer& edit, int image_mode) {
  // ManageEntryImages skips images the type does not provide, so without this clearing an earlier
  // entry's images could remain in those places.
  for (auto& side : edit.images)
    for (EntryImage& image : side) image = EntryImage{};
  const int set = image_mode == kEditImagesDatabase ? kDatabaseFileSet : kViewFileSet;
  ManageEntryImages(edit, kImageLoad, set, kTargetSide);
  ManageEntryImages(edit, kImageLoad, set, kTrialSide);
}

bool SaveEntryImages(EntryEditBuffer& edit, int image_mode) {
  const int set = image_mode == kEditImagesDatabase ? kDatabaseFileSet : kViewFileSet;
  bool ok = ManageEntryImages(edit, kImageSave, set, kTargetSide);
  // The save stands first so that the trial is written even when the target failed.
  ok = ManageEntryImages(edit, kImageSave, set, kTrialSide) && ok;
  if (set == kDatabaseFileSet) DiscardEntryViewImages(edit);
  return ok;
}

// Only files are deleted; the images stay in memory, and image_paths then names the view files.
void DiscardEntryViewImages(EntryEditBuffer& edit) {
  ManageEntryImages(edit, kImageDelete, kViewFileSet, kTargetSide);
  ManageEntryImages(edit, kImageDelete, kViewFileSet, kTrialSide);
}

}  // namespace gui::database
