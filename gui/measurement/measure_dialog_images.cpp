// The measurement window's sample images: their loads and analysis, the image and angle
// choices, the finder picture, the image panel and the analysis panel.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/work_tables.h"
#include "engine/recipe/histogram_profiles.h"
#include "engine/texture/image_texture_analysis.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/measure_dialog_shared.h"
#include "gui/measurement/measure_value_panels.h"
#include "gui/measurement/spectra2_views.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace measure_window;

namespace {

// The sample image file of a kind for the sample the window serves: the measurement
// window's argument words name the sample as the image viewer's selection does.
std::string SampleImagePath(int kind) {
  // The path lookup takes its sample from the global selection, so the window's five argument
  // words are put there for the call and the saved selection is written back straight after it.
  const core::ImageViewerArgsRecord saved = core::ImageViewerArgs;
  const std::int32_t* args = core::MeasurementResult.ViewerArgs;
  core::ImageViewerArgs = {args[0], args[1], args[2], args[3], args[4]};
  std::string path;
  core::CurrentSampleImagePath(0, kind, path);
  core::ImageViewerArgs = saved;
  // A path of 127 characters passes; one of 128 or more comes back empty, which AccessSampleImage
  // takes as no file and returns before it changes anything.
  return path.size() < 128 ? path : std::string();
}

// A profiler data file's 512 x 512 floats, copied out of its byte buffer; one copy per
// buffer, so that both images can be passed at once.
std::span<const float> ProfilerImage(const std::uint8_t (&bytes)[core::kDaImageSize]) {
  static std::vector<float> reflection, topography;
  // The buffer's address picks the copy: core::DaBBuffer gets the first vector, any other buffer
  // the second. The returned span views that static vector, so the next call for the same buffer
  // overwrites its values.
  std::vector<float>& values = &bytes == &core::DaBBuffer ? reflection : topography;
  values.resize(core::kDaImageSize / sizeof(float));
  std::memcpy(values.data(), bytes, core::kDaImageSize);
  return values;
}

// The picture core::FinderImage holds, at most its top-left 640 x 480 pixels, centred in
// the pane with a grey frame, drawn into a memory bitmap and shown with one copy. `mirror`
// reads the shown part of each row from its right end. A size the buffer cannot hold draws
// only the pixels inside it.
void DrawFinderPicture(const ui::Window& pane, bool mirror) {
  const gfx::Size size = ClientSize(pane);
  // At least one pixel each way, so that a pane with no client area still gets a bitmap.
  gfx::Image bitmap = gfx::Image::Create(std::max(size.cx, 1), std::max(size.cy, 1));
  bitmap.Fill(RGB(0, 0, 0));
  const core::FinderImageRecord& image = core::FinderImage;
  const int width = std::max(image.Width, 0), height = std::max(image.Height, 0);
  const int w = std::min(width, 640), h = std::min(height, 480);
  // An 800 pixel wide pane with a 640 pixel wide picture gives x0 = 80. In a pane smaller than the
  // picture the offset turns negative, so the middle is what shows.
  const int x0 = (size.cx - w) / 2, y0 = (size.cy - h) / 2;
  constexpr std::int64_t kCapacity = core::kFinderImageBytes / 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by the picture's full width, not by the shown part. With a width of 1000
      // and w = 640, the first mirrored pixel of a row is column 639, not 999. The sum is done in
      // 64 bits because a wrong width could overflow an int before the capacity test.
      const std::int64_t at = static_cast<std::int64_t>(y) * width + (mirror ? w - 1 - x : x);
      if (at >= kCapacity) continue;
      std::uint32_t rgb = 0;  // 0x00RRGGBB
      std::memcpy(&rgb, image.Pixels + 4 * at, sizeof rgb);
      // g and b still carry the bits above their own byte here, so the colour relies on RGB
      // keeping only the low eight bits of each argument.
      const int r = static_cast<int>(rgb >> 16), g = static_cast<int>(rgb >> 8), b = static_cast<int>(rgb);
      bitmap.SetPixel(x0 + x, y0 + y, RGB(r, g, b));
    }
  }
  {
    // The block ends the canvas's life before the bitmap serves as the source of the copy to the
    // pane.
    gfx::Canvas mem(bitmap);
    mem.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(100, 100, 100)});
    mem.MoveTo(x0, y0);
    mem.LineTo(x0 + w, y0);
    mem.LineTo(x0 + w, y0 + h);
    mem.LineTo(x0, y0 + h);
    mem.LineTo(x0, y0);
    mem.Flush();
  }
  ui::ClientDC dc(pane);
  dc.BitBlt(0, 0, size.cx, size.cy, bitmap, 0, 0, gfx::SRCCOPY);
}

}  // namespace

// Mode 0 loads, 1 saves and 2 deletes the file of one image kind. The sample comes from
// core::MeasurementResult.ViewerArgs, so a caller that wants another sample's pictures changes
// those words around the call, as OnCopy does. Kinds up to 6 live in the image holders, kind 7
// goes through the measurement image file, and kinds 8 and 9 are handled only when saving or
// deleting.
void CZQMeasureDlg::AccessSampleImage(int mode, int kind) {
  const std::string path = SampleImagePath(kind);
  if (path.empty()) return;
  const std::filesystem::path host = platform::fs::HostPath(path);
  if (mode == 0) {
    if (kind <= 6) {
      gfx::Image& holder = holders_[HolderOf(kind)];
      // The old picture goes before the load, so a failed load leaves the holder empty while the
      // state word, the path texts and the panels stay as they were.
      holder.Destroy();
      if (!holder.Load(host)) return;
      // 1 marks a picture that came from the sample's own file; OnPickImage, OnCopy and
      // OnMeasureFile write 2 for a picture newly brought in. DrawAnalysisPanel needs at least 1
      // in the first word to draw the histogram.
      core::SampleImageState[HolderOf(kind)] = 1;
      CopyPath(path, PathSlotOf(kind));
      image_path_text_ = path;
      DrawImagePanel();
      DrawAnalysisPanel();
    } else if (kind == 7) {
      core::AccessMeasureImageFile(path, 0);
      CopyPath(path, PathSlotOf(kind));
    }
  } else if (mode == 1) {
    if (kind <= 6) {
      const gfx::Image& holder = holders_[HolderOf(kind)];
      if (!holder.IsNull()) holder.Save(host);
    } else if (kind == 7) {
      core::AccessMeasureImageFile(path, 1);
    } else if (kind == 8 || kind == 9) {
      // Kinds 8 and 9 become store numbers 0 and 1. The store is written before the file is.
      core::AccessMteImageStore(core::kMteImageWrite, kind - 8);
      core::AccessMteImageFile(core::kMteImageWrite, kind - 8, path);
    }
  } else if (mode == 2) {
    // With the error code overload a missing file or a refused delete throws nothing, and the
    // result is ignored.
    std::error_code ec;
    std::filesystem::remove(host, ec);
  }
}

// Copies the picture of one angle into the shared analysis buffer and has that buffer analysed.
// The holder must be filled first: an empty one is analysed as an all-black picture, not skipped.
void CZQMeasureDlg::AnalyseSampleImage(int angle) {
  if (angle < 0 || angle > 2) return;
  constexpr int kHolderOfAngle[3] = {0, 3, 4};
  const gfx::Image& image = holders_[kHolderOfAngle[angle]];
  engine::ImagePixels& pixels = AnalysisPixels();
  // The central 512 x 384 pixels of the picture; what lies outside a smaller one reads black,
  // so that no cell of an earlier picture enters this picture's statistics.
  const int w = image.IsNull() ? 0 : image.Width(), h = image.IsNull() ? 0 : image.Height();
  // A 640 x 480 picture gives offsets 64 and 48. One 400 pixels wide gives x0 = -56, so buffer
  // columns 0 to 55 and 456 to 511 are black.
  const int x0 = (w - engine::kWindowWidth) / 2, y0 = (h - engine::kWindowHeight) / 2;
  for (int x = 0; x < engine::kWindowWidth; ++x) {
    for (int y = 0; y < engine::kWindowHeight; ++y) {
      std::int16_t* p = pixels.at(x, y);
      const int sx = x0 + x, sy = y0 + y;
      // An empty holder has w = h = 0, so this test also keeps GetPixel from being called on it.
      const gfx::Color c = sx >= 0 && sx < w && sy >= 0 && sy < h ? image.GetPixel(sx, sy) : gfx::RGB(0, 0, 0);
      p[0] = static_cast<std::int16_t>(gfx::GetRValue(c));
      p[1] = static_cast<std::int16_t>(gfx::GetGValue(c));
      p[2] = static_cast<std::int16_t>(gfx::GetBValue(c));
      p[3] = 0;
    }
  }
  AnalyseFilledBuffer(angle);
}

// The button stands for an angle, and the measure type decides whether that angle has a picture:
// the first needs any type but 0, the second types 3 to 8, the third type 6 or 8. With type 7, for
// example, the third button does nothing.
void CZQMeasureDlg::OnPickImage(int id) {
  const int type = core::MeasureConditions.MeasureType;
  const int angle = id == kMeasureImage1 ? 0 : id == kMeasureImage2 ? 1 : 2;
  if (angle == 0 && type == 0) return;
  if (angle == 1 && (type < 3 || type > 8)) return;
  if (angle == 2 && type != 6 && type != 8) return;
  // Set before the file prompt, so the angle stays selected even when the prompt is cancelled.
  core::SelectedImageAngle = angle;
  platform::prompt::FileRequest request;
  request.filter =
      "BMP (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|"
      "TIFF (*.tif;*.tiff)|*.tif;*.tiff||";
  request.initial_name = "*.bmp";
  request.default_extension = "bmp";
  request.filter_index = picture_filter_index_;
  int chosen_filter = picture_filter_index_;
  request.chosen_filter = &chosen_filter;
  const auto path = platform::prompt::PickFile(request);
  if (!path) return;
  // The filter is remembered for the next prompt only once a file has been chosen.
  picture_filter_index_ = chosen_filter;
  constexpr int kHolderOfAngle[3] = {0, 3, 4};
  gfx::Image& holder = holders_[kHolderOfAngle[angle]];
  holder.Destroy();
  if (!holder.Load(platform::fs::HostPath(*path))) {
    MessageBox(Format("Load image failed:\n%x - %s", 0x80004005u, "The picture could not be read."));
    return;
  }
  core::SampleImageState[kHolderOfAngle[angle]] = 2;
  image_path_text_ = *path;
  core::LastImagePath = *path;
  // Angles 1 and 2 go to path slots 2 and 3; the first angle's path is not copied to a slot here.
  if (angle > 0) CopyPath(*path, angle + 1);
  // The analysis must run before the analysis panel is drawn, since the panel paints stored
  // statistics, not the picture.
  AnalyseSampleImage(angle);
  DrawImagePanel();
  DrawAnalysisPanel();
  DrawSelectorLamps();
}

void CZQMeasureDlg::OnShowAngle(int id) {
  // The angle buttons need consecutive ids in angle order. The value is not limited here;
  // DrawAnalysisPanel clamps it to 0 to 2 before indexing.
  core::SelectedImageAngle = id - kMeasureShowAngle1;
  DrawSelectorLamps();
  DrawAnalysisPanel();
}

// Spectra2 models flip between two views. On the CM36-dG each press moves the camera state on,
// from 0 (off) to 1 (on) to 2 (on, shown mirrored) and back to 0. Other models ignore the button.
void CZQMeasureDlg::OnViewToggle() {
  const int model = Model();
  if (Traits(model).family == ::instruments::ModelFamily::kSpectra2) {
    core::SpectralViewMode = core::SpectralViewMode == 0 ? 1 : 0;
    DrawImagePanel();
  } else if (IsCm36dg(model)) {
    if (core::FinderCameraState == 0) {
      core::FinderCameraState = 1;
      DrawEquipmentSettings();
      // The poll timer starts only after the camera has come on, so a failed start leaves no timer
      // running.
      if (DrawFinderImage(0) == 0) {
        SetTimer(kMeasureTimer, kMeasurePollMs);
      } else {
        core::FinderCameraState = 0;
        // Drawn again so the camera line does not read ON while the camera is off.
        DrawEquipmentSettings();
      }
    } else if (core::FinderCameraState == 1) {
      core::FinderCameraState = 2;
      DrawEquipmentSettings();
    } else if (core::FinderCameraState == 2) {
      // The result is not looked at: even if switching off reports an error, the timer stops and
      // the state returns to 0.
      DrawFinderImage(3);
      KillTimer(kMeasureTimer);
      core::FinderCameraState = 0;
      DrawEquipmentSettings();
    }
  }
}

// Mode 0 switches the finder on, 3 switches it off, 1 fetches a new picture and shows it, 2 shows
// the buffered picture unmirrored, and 4 blanks the pane. Only modes 0 and 3 can return 1, after a
// message.
int CZQMeasureDlg::DrawFinderImage(int mode) {
  const auto clear = [&] {
    ui::ClientDC dc(image_pane_);
    dc.FillSolidRect(image_pane_.GetClientRect(), RGB(0, 0, 0));
  };
  switch (mode) {
    case 0:
      clear();
      // Setting 111 is applied before setting 5, and mode 3 goes through them in the reverse
      // order.
      if (::instruments::CmmiSdkApplySetting(111, 0) != 0) {
        MessageBox("Connection Error.");
        return 1;
      }
      if (::instruments::CmmiSdkApplySetting(5, 0) != 0) {
        MessageBox("Finder ON Error.");
        return 1;
      }
      return 0;
    case 3:
      if (::instruments::CmmiSdkApplySetting(5, 1) != 0) {
        MessageBox("Finder OFF Error.");
        return 1;
      }
      ::instruments::CmmiSdkApplySetting(111, 1);
      return 0;
    case 1:
      // A picture that could not be read leaves the last one in the buffer, which is shown.
      ::instruments::CmmiSdkApplySetting(6, 0);
      DrawFinderPicture(image_pane_, core::FinderCameraState == 2);
      return 0;
    case 2:
      DrawFinderPicture(image_pane_, false);
      return 0;
    case 4:
      clear();
      return 0;
    default:
      return 0;
  }
}

void CZQMeasureDlg::OnClearImage() {
  if (MessageBox("Are you sure (Data Clear) ?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  core::MeasurementResultRecord& r = core::MeasurementResult;
  std::memset(r.Grids, 0, sizeof r.Grids);
  std::memset(r.Rows, 0, sizeof r.Rows);
  std::memset(r.Histograms, 0, sizeof r.Histograms);
  std::memset(r.Ranges, 0, sizeof r.Ranges);
  std::fill(std::begin(r.SurfaceValues), std::end(r.SurfaceValues), 0.0f);
  r.TextureValues.fill(0.0f);
  // The table is cleared as one flat run of 70 values from its first element, so the count has to
  // follow the table's dimensions.
  std::fill(&core::SlotEffectValues[0][0], &core::SlotEffectValues[0][0] + 70, 0.0f);
  const int model = Model();
  if (::instruments::TraitsOf(model).images == ::instruments::InstrumentImages::kBykMacPictures) {
    // With -1 in the first word, the histogram part of DrawAnalysisPanel stops at its state test
    // and the pane stays black.
    std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), -1);
  } else {
    core::SampleImageState[0] = -1;
  }
  DrawImagePanel();
  DrawAnalysisPanel();
  DrawValuesPanel();
}

void CZQMeasureDlg::DrawImagePanel() {
  const int model = Model();
  // Returning before the fill below keeps the camera picture on screen; DrawFinderImage paints
  // this pane for the model.
  if (IsCm36dg(model)) return;  // the finder pane
  ui::ClientDC dc(image_pane_);
  const gfx::Size size = ClientSize(image_pane_);
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  if (IsGuide(model)) {
    DrawGuideView(dc, size, core::SpectralViewMode, core::DatSideBuffer);
    return;
  }
  if (IsProfiler(model)) {
    DrawProfilerMap(dc, size, core::SpectralViewMode, ProfilerImage(core::DaBBuffer), ProfilerImage(core::DaCBuffer));
    return;
  }
  if (::instruments::TraitsOf(model).images == ::instruments::InstrumentImages::kImageStores) {
    if (!vexa_window_) DrawTriEffectImages();
    return;
  }
  DrawSampleImages(dc, kMeasureSampleImages);
}

void CZQMeasureDlg::DrawSampleImages(gfx::Canvas& dc, const SampleImageLayout& layout) {
  // The namespace qualifier is needed: inside the member the plain name would find the member
  // itself, not the free function.
  measurement::DrawSampleImages(dc, ClientSize(image_pane_), layout, core::MeasureConditions.MeasureType, holders_,
                                core::SampleImageState, image_path_text_);
}

void CZQMeasureDlg::DrawTriEffectImages() {
  ui::ClientDC dc(image_pane_);
  PaintTriEffectImages(dc, ClientSize(image_pane_), holders_);
}

void CZQMeasureDlg::DrawAnalysisPanel() {
  const int model = Model();
  // The CM36-dG's report clears its pane itself, except while the camera mirrors, when only
  // its camera line is drawn over the report on screen. The Vexa window always shows the
  // histogram here.
  if (IsCm36dg(model) && !vexa_window_) {
    DrawEquipmentSettings();
    return;
  }
  ui::ClientDC dc(analysis_pane_);
  const gfx::Size size = ClientSize(analysis_pane_);
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  if (IsGuide(model) && !vexa_window_) {
    DrawGuideMatrix(dc, size, core::DatSideBuffer);
    return;
  }
  if (IsProfiler(model) && !vexa_window_) {
    // Binned from the image shown: files and stored records load the reflection image
    // without the histogram that a reading fills.
    float histogram[256];
    ProfilerHistogramOf(ProfilerImage(core::DaBBuffer), histogram);
    DrawProfilerHistogram(dc, size, histogram);
    return;
  }
  // The pane has already been filled, so without a first picture it is left black.
  if (core::SampleImageState[0] < 1) return;
  const int s = std::clamp(core::SelectedImageAngle, 0, 2);
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  dc.SelectFont(GothicFont(20));
  // The mapping mode comes first, because extents are ignored in the default pixel mode. The
  // drawing then uses 710 x 440 units with y upwards and the origin 10 units in from the bottom
  // left. In a 710 x 440 pixel pane, (0, 0) lands on pixel (10, 430) and (400, 400) on (410, 30).
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(710, 440);
  dc.SetViewportExt(size.cx, -size.cy);
  dc.SetViewportOrg(size.cx * 10 / 710, size.cy * 430 / 440);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  for (int x = 40; x <= 360; x += 40) dc.MoveTo(x, 0), dc.LineTo(x, 400);
  for (int y = 40; y <= 360; y += 40) dc.MoveTo(0, y), dc.LineTo(400, y);
  for (int x = 450; x <= 650; x += 40) dc.MoveTo(x, 0), dc.LineTo(x, 400);
  for (int y = 40; y <= 360; y += 40) dc.MoveTo(410, y), dc.LineTo(690, y);
  std::int32_t profiles[3][100] = {};
  engine::HistogramToLabProfiles(r.Histograms[s], r.Ranges[s], profiles);
  const gfx::Color profile_colours[3] = {RGB(130, 130, 130), RGB(255, 100, 100), RGB(220, 220, 0)};
  for (int p = 0; p < 3; ++p) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, profile_colours[p]});
    for (int i = 0; i < 99; ++i) {
      // The 100 points stand 4 units apart and span 0 to 396 of the 400 wide frame. A profile
      // value of 10000 is drawn at height 360.
      dc.MoveTo(4 * i, static_cast<int>(profiles[p][i] * 0.036));
      dc.LineTo(4 * i + 4, static_cast<int>(profiles[p][i + 1] * 0.036));
    }
  }
  const auto curve = [&](auto value, gfx::Color colour) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
    for (int k = 0; k < 6; ++k) {
      const double a = value(k), b = value(k + 1);
      // A segment needs both ends finite, as converting a NaN or infinity to int is undefined. A
      // bad value at k = 3 therefore drops the segments from 2 to 3 and from 3 to 4. A value of 25
      // is drawn at height 200, and 50 reaches the top of the frame.
      if (!std::isfinite(a) || !std::isfinite(b)) continue;
      dc.MoveTo(430 + 40 * k, static_cast<int>(a / 50.0 * 400));
      dc.LineTo(430 + 40 * (k + 1), static_cast<int>(b / 50.0 * 400));
    }
  };
  const gfx::Color sparkle_colours[4] = {RGB(200, 200, 200), RGB(255, 100, 100), RGB(220, 220, 0), RGB(0, 255, 0)};
  const gfx::Color scale_colours[4] = {RGB(130, 130, 130), RGB(180, 50, 50), RGB(180, 180, 50), RGB(50, 180, 50)};
  for (int plane = 0; plane < 4; ++plane) curve([&](int k) { return r.Rows[s][plane][k]; }, sparkle_colours[plane]);
  for (int plane = 0; plane < 4; ++plane) curve([&](int k) { return r.Grids[s][plane][k][12]; }, scale_colours[plane]);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)});
  // Without a brush the two rectangles are outlines only; a filled one would cover the curves
  // drawn before it.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(410, 0, 690, 400);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(10, 425, vexa_window_ ? "Histgram" : "Histogram");
  dc.TextOut(420, 425, "Particle");
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(420, 390, "FRACTAL DIM");
  // One label for each plane, in plane order. As y runs upwards, the falling heights 370, 350, 330
  // and 310 list them from top to bottom.
  const char* labels[4] = {"L:%6.4f", "A:%6.4f", "B:%6.4f", "E:%6.4f"};
  for (int plane = 0; plane < 4; ++plane)
    dc.TextOut(420, 370 - 20 * plane, Format(labels[plane], r.Grids[s][plane][0][13]));
  dc.SetMapMode(gfx::MM_TEXT);
}

}  // namespace gui::measurement
