/*
 * Moves a measurement's images between their files, the shared state words in core and the
 * pictures held by this class. Loading a sample's picture marks it 1; taking it from a record or
 * building it from an instrument store marks it 2. WriteOnAccept reads those marks to decide what
 * is written or deleted, so they must be settled before it runs. AccessSampleImage does the file
 * work for the sample being measured, using the path that SamplePath finds. The MTE pictures are
 * painted from one shared buffer, which must hold the wanted angle's store before PaintStore is
 * called.
 */
#include "gui/readings/wpx_measurement_images.h"

#include <cstdio>
#include <cstring>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/measure_types.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace gui::readings {

namespace gfx = platform::gfx;

namespace {

constexpr int kKindMeasureData = core::kMeasurementFileView, kKind15Store = 8, kKind45Store = 9;
static_assert(kWpxImageKinds == core::kImageKindCount);

// An entry below 1 is ignored, so a kind without a path entry may be passed too. A path longer
// than 127 characters is cut.
void SetImagePath(int entry, const std::string& path) {
  if (entry < 1) return;
  std::snprintf(core::MeasurementImagePath(entry), 128, "%s", path.c_str());
}

// The sample the window measures is the one its argument words name (target, trial,
// substrate), not whatever the image viewer was last set to show.
std::string SamplePath(int kind) {
  // The path lookup works from the global viewer arguments, so they are swapped for the
  // measurement's five words and put back afterwards. Without the restore the image viewer would
  // go on with the wrong sample.
  const core::ImageViewerArgsRecord saved = core::ImageViewerArgs;
  const std::int32_t* args = core::MeasurementResult.ViewerArgs;
  core::ImageViewerArgs = {args[0], args[1], args[2], args[3], args[4]};
  std::string path;
  core::CurrentSampleImagePath(0, kind, path);
  core::ImageViewerArgs = saved;
  return path;
}

// A store value with its scale factor: the row-major uint16 and the float after them.
int StoreValue(int row, int column) {
  // Two bytes a value, low byte first: row 1, column 2 starts at byte (640 + 2) * 2 = 1284.
  const std::size_t at = (static_cast<std::size_t>(row) * kWpxMteWidth + static_cast<std::size_t>(column)) * 2;
  return core::MteImageStoreBuffer[at] | (core::MteImageStoreBuffer[at + 1] << 8);
}
// The factor follows 640 * 480 * 2 = 614400 bytes of values. Copying it with memcpy avoids any
// need for the buffer to be aligned for a float.
float StoreFactor() {
  float f = 0;
  std::memcpy(&f, core::MteImageStoreBuffer + kWpxMteWidth * kWpxMteHeight * 2, sizeof f);
  return f;
}

}  // namespace

// An empty path ends the call before any file is touched. A kind with a holder uses a picture of
// this class, the measurement data has its own file routine, and the rest go to the store routine
// as kind minus 8.
void WpxMeasurementImages::AccessSampleImage(int mode, int kind) {
  if (kind < 0 || kind >= kWpxImageKinds) return;
  const std::string path = SamplePath(kind);
  if (path.empty()) return;
  const core::ImageKindPlace place = core::ImageKindPlaceOf(kind);
  switch (mode) {
    case 0:
      if (place.holder > 0) {
        // The file is loaded into a local picture first, so a failed load leaves the held picture,
        // its state and its path entry as they were.
        gfx::Image loaded;
        if (loaded.Load(platform::fs::HostPath(path))) {
          images_[place.holder - 1] = std::move(loaded);
          core::SampleImageState[place.holder - 1] = 1;
          SetImagePath(place.path_entry, path);
        }
      } else if (kind == kKindMeasureData) {
        if (core::AccessMeasureImageFile(path, 0) == 0) SetImagePath(place.path_entry, path);
      } else {
        core::AccessMteImageFile(core::kMteImageRead, kind - kKind15Store, path);
      }
      // Measurement data leaves LastImagePath alone; the other kinds, the stores included, replace
      // it.
      if (kind != kKindMeasureData) core::LastImagePath = path;
      break;
    case 1:
      // A sample measured for the first time may have no image folder yet.
      if (const auto cut = path.find_last_of('\\'); cut != std::string::npos)
        platform::fs::CreateFolder(std::string_view(path).substr(0, cut));
      if (place.holder > 0)
        images_[place.holder - 1].Save(platform::fs::HostPath(path));
      else if (kind == kKindMeasureData)
        core::AccessMeasureImageFile(path, 1);
      else
        core::AccessMteImageFile(core::kMteImageWrite, kind - kKind15Store, path);
      break;
    case 2:
      platform::fs::DeleteFile(path);
      break;
    default:
      break;
  }
}

// The states are zeroed first because a load only raises a state to 1 when it succeeds, so a kind
// whose file cannot be loaded stays at 0.
void WpxMeasurementImages::LoadInitial(int measure_type) {
  for (auto& s : core::SampleImageState) s = 0;
  core::LastImagePath.clear();
  core::PickedDataFilePath[0] = '\0';
  for (int kind : core::MeasureTypeKinds(measure_type)) AccessSampleImage(0, kind);
}

// Pictures come straight from the record's own files, without AccessSampleImage, so LastImagePath
// keeps its value. State 2 later makes WriteOnAccept save them under the measured sample's path. A
// picture that fails to load keeps state 0 and the loop goes on.
void WpxMeasurementImages::TakeFromRecord(int record, int measure_type) {
  for (auto& s : core::SampleImageState) s = 0;
  for (int kind : core::MeasureTypeKinds(measure_type)) {
    const std::string path = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, kind);
    if (path.empty()) continue;
    const core::ImageKindPlace place = core::ImageKindPlaceOf(kind);
    // Measurement data has no state of its own; WriteOnAccept judges from the pictures' states
    // whether to write it.
    if (kind == kKindMeasureData) {
      core::AccessMeasureImageFile(path, 0);
      continue;
    }
    gfx::Image loaded;
    if (!loaded.Load(platform::fs::HostPath(path))) continue;
    images_[place.holder - 1] = std::move(loaded);
    core::SampleImageState[place.holder - 1] = 2;
    SetImagePath(place.path_entry, path);
    if (place.holder == 1) std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "%s", path.c_str());
  }
}

void WpxMeasurementImages::WriteOnAccept(int measure_type, int model) {
  // The decision carries from image to image: a new image before makes the later ones
  // written too.
  int decision = 0;
  // The decision values are AccessSampleImage's modes, 1 to write and 2 to delete. States 0, 2, 1
  // give nothing, write, write; states 2, -1, 1 give write, delete, delete. The order of the views
  // therefore matters.
  for (int kind : core::MeasureTypeViews(measure_type)) {
    const int state = core::SampleImageState[core::ImageKindPlaceOf(kind).holder - 1];
    if (state == -1) decision = 2;
    if (state == 2) decision = 1;
    if (decision != 0) AccessSampleImage(decision, kind);
  }
  const std::int32_t* s = core::SampleImageState;
  // Image 1 answers for store 0 and image 3 for store 1, the same pairing as in BuildMteImages.
  // Each store is read just before its file is written, and the write is skipped unless the read
  // returns 0.
  if (measure_type == 3 && instruments::TraitsOf(model).images == instruments::InstrumentImages::kImageStores) {
    if (s[0] == 2 && core::AccessMteImageStore(core::kMteImageRead, 0) == 0) AccessSampleImage(1, kKind15Store);
    if (s[2] == 2 && core::AccessMteImageStore(core::kMteImageRead, 1) == 0) AccessSampleImage(1, kKind45Store);
  }
  // The spectral image is written only with a complete set of new pictures.
  bool all_new = core::MeasureTypeOf(measure_type).measurement_file;
  // One view in a state other than 2 is enough to hold the measurement data back, as is a type
  // without a measurement file.
  for (int kind : core::MeasureTypeViews(measure_type))
    all_new = all_new && s[core::ImageKindPlaceOf(kind).holder - 1] == 2;
  if (all_new) AccessSampleImage(1, kKindMeasureData);
}

// The slot is replaced only at the end, so a false return leaves image n as it was.
bool WpxMeasurementImages::LoadBlank(int n) {
  const std::string blank = core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1);
  gfx::Image loaded;
  if (blank.empty() || !loaded.Load(platform::fs::HostPath(blank))) {
    platform::prompt::MessageBox("Can not find BYK image file.");
    return false;
  }
  // The stores are 640 x 480; a blank picture of another size gets a canvas of that size.
  if (loaded.Width() != kWpxMteWidth || loaded.Height() != kWpxMteHeight)
    loaded = gfx::Image::Create(kWpxMteWidth, kWpxMteHeight);
  images_[n - 1] = std::move(loaded);
  return true;
}

// Paints whatever store the shared buffer holds. Image n must already be 640 x 480, which
// LoadBlank provides. Picture column 0 takes store column 639, and column 639 takes store column
// 0.
void WpxMeasurementImages::PaintStore(int n, int scale) {
  gfx::Image& image = images_[n - 1];
  const float factor = StoreFactor();
  for (int y = 0; y < kWpxMteHeight; ++y)
    for (int x = 0; x < kWpxMteWidth; ++x) {
      // The picture is mirrored left to right.
      const std::int32_t value = StoreValue(y, kWpxMteWidth - 1 - x);
      std::int32_t rgb[3] = {0, 0, 0};
      core::MteValueToRgb(scale, &value, rgb, factor);
      image.SetPixel(x, y, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

bool WpxMeasurementImages::BuildMteImages() {
  struct Step {
    int image, angle, scale;
    const char* name;
  } steps[4] = {{1, 0, 1, "BYKMTE_15I.bmp"},
                {2, 0, 3, "BYKMTE_15M.bmp"},
                {3, 1, 2, "BYKMTE_45I.bmp"},
                {4, 1, 4, "BYKMTE_45M.bmp"}};
  // No step has angle -1, so the first one reads its store. Steps sharing an angle stand next to
  // each other, which lets images 1 and 2 use one read of store 0, and images 3 and 4 one read of
  // store 1.
  int read_angle = -1;
  for (const Step& s : steps) {
    if (!LoadBlank(s.image)) return false;
    if (s.angle != read_angle) {
      core::AccessMteImageStore(core::kMteImageRead, s.angle);
      read_angle = s.angle;
    }
    PaintStore(s.image, s.scale);
    core::SampleImageState[s.image - 1] = 2;
    const std::string path = core::DataPathTable.ImageDataPrefix + s.name;
    images_[s.image - 1].Save(platform::fs::HostPath(path));
    SetImagePath(s.image, path);
  }
  return true;
}

void WpxMeasurementImages::DrawMteImages(gfx::Canvas& dc, const gfx::Rect& panel) const {
  dc.FillSolidRect(panel, gfx::RGB(0, 0, 0));
  const gfx::Font font =
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font old = dc.SelectFont(font);
  dc.SetTextColor(gfx::RGB(240, 240, 60));
  dc.SetBkMode(gfx::TRANSPARENT);
  // The two strips form a 340 x 220 block centred in the panel; a panel 400 wide leaves 30 on each
  // side.
  const int x = panel.left + (panel.Width() - 340) / 2;
  const int y = panel.top + (panel.Height() - 220) / 2;
  // For a 640 x 480 image this gives 150 to 490 across and 185 to 295 down, the same size as the
  // target, so the picture is not scaled.
  auto centre = [](const gfx::Image& image) {
    const int left = (image.Width() - 340) / 2, top = (image.Height() - 110) / 2;
    return gfx::Rect{left, top, left + 340, top + 110};
  };
  // The state is tested as well as the picture, because clearing a state does not empty its holder
  // and an old picture may still be there.
  if (core::SampleImageState[0] > 0 && !images_[0].IsNull()) {
    images_[0].Draw(dc, gfx::Rect{x, y, x + 340, y + 110}, centre(images_[0]));
    dc.TextOut(x, y + 5, "15 deg.");
  }
  if (core::SampleImageState[2] > 0 && !images_[2].IsNull()) {
    images_[2].Draw(dc, gfx::Rect{x, y + 110, x + 340, y + 220}, centre(images_[2]));
    dc.TextOut(x, y + 115, "45 deg.");
  }
  // The previous font goes back before the local one is destroyed on return.
  dc.SelectFont(old);
}

}  // namespace gui::readings
