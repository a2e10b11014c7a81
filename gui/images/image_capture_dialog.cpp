/*
 * Shows a captured sample image in a modal dialog, next to graphs computed from its pixels.
 * Loading, whether from the sample's own path or a picked file, fills image_, copies the pixels to
 * an engine buffer and runs the analysis, whose tables the painters then read. The current display
 * kind, process view and load state are globals in core, so handlers change those and then call
 * the redraw methods. The file on disk is touched on OK alone, where the load state decides
 * between saving, deleting and leaving it.
 */
#include "gui/images/image_capture_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/records/sample_images.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/image_capture_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/graphs/off_screen.h"
#include "gui/images/confocal_dialog.h"
#include "gui/images/distribution_map.h"
#include "gui/images/open.h"
#include "gui/images/sample_image_graphs.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::images {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr int kMaxWidth = 800, kMaxHeight = 600;
constexpr int kProcessIndicator0 = 1090;
// The position in this table is the process view number. The ids skip 1147, so the view cannot be
// had by subtracting the first id.
constexpr int kProcessButtons[4] = {1146, 1148, 1149, 1150};
// Display kinds 0..12: their buttons and indicator squares.
constexpr int kKindButtons[13] = {1067, 1069, 1071, 1073, 1075, 1077, 1079, 1081, 1083, 1085, 1086, 1088, 1094};
// Runs parallel to kKindButtons and kKindCaptions: one index must mean the same display kind in
// the three tables.
constexpr int kKindIndicators[13] = {1066, 1068, 1070, 1072, 1074, 1076, 1078, 1080, 1082, 1084, 1087, 1089, 1095};
constexpr const char* kKindCaptions[13] = {"3D", "La",  "Lb",  "ab",   "3D",   "RG", "RB",
                                           "GB", "Lab", "RGB", "INFO", "INFO", "AB"};

constexpr int kImageX = 8, kImageY = 8, kImageW = 800, kImageH = 600;
constexpr int kGraphX = 819, kGraphY = 8, kGraphW = 440, kGraphH = 440;

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kImagePicture, ControlKind::kFrame, "", kImageX, kImageY, kImageW, kImageH, ui::SS_BLACKFRAME});
  c.push_back({kGraphPicture, ControlKind::kFrame, "", kGraphX, kGraphY, kGraphW, kGraphH, ui::SS_BLACKFRAME});
  c.push_back({kInfoLeft, ControlKind::kFrame, "", kGraphX, 456, 216, 152, ui::SS_BLACKFRAME});
  c.push_back({kInfoRight, ControlKind::kFrame, "", kGraphX + 224, 456, 216, 152, ui::SS_BLACKFRAME});
  const int side = kGraphX + kGraphW + 10;
  c.push_back({-1, ControlKind::kStatic, "LAB", side, 8, 60, 14});
  for (int k = 0; k < 13; ++k) {
    // Kinds 0..3, 8, 10 and 12 in the LAB column, the RGB ones beside them.
    const bool rgb = (k >= 4 && k <= 7) || k == 9 || k == 11;
    // Kinds 9 and 11 share a row with 8 and 10. For example k = 9 gives row 4 in the RGB column,
    // so y = 26 + 28 * 4 = 138; k = 12 stands alone in row 6 at y = 194.
    const int row = k <= 3 ? k : k <= 7 ? k - 4 : k <= 9 ? 4 : k <= 11 ? 5 : 6;
    const int x = side + (rgb ? 84 : 0), y = 26 + 28 * row;
    c.push_back({kKindIndicators[k], ControlKind::kFrame, "", x, y + 3, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kKindButtons[k], ControlKind::kButton, kKindCaptions[k], x + 12, y, 66, 24, ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kStatic, "RGB", side + 84, 8, 60, 14});
  const char* const kProcess[4] = {"Original", "Process 1", "Process 2", "Process 3"};
  for (int p = 0; p < 4; ++p) {
    const int y = 232 + 28 * p;
    c.push_back({kProcessIndicator0 + p, ControlKind::kFrame, "", side, y + 3, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kProcessButtons[p], ControlKind::kButton, kProcess[p], side + 12, y, 150, 24, ui::WS_TABSTOP});
  }
  c.push_back({kChooseImage, ControlKind::kButton, "Image", side, 350, 78, 26, ui::WS_TABSTOP});
  c.push_back({kClearImage, ControlKind::kButton, "Clear", side + 84, 350, 78, 26, ui::WS_TABSTOP});
  c.push_back({kMicroscope, ControlKind::kButton, "LC-Microscope", side, 382, 162, 26, ui::WS_TABSTOP});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  // The ids count up from kButtonTri, so the order of kViews has to follow the order of the view
  // button ids.
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], side + 36 * v, 418, 34, 34});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", side, 458, 140, 14});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", side, 478, 140, 14});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", side + 148, 418, 14, 74, ui::SBS_VERT});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", side, 548, 78, 26, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", side + 84, 548, 78, 26, ui::WS_TABSTOP});
  return c;
}

// Built on first use and kept for the life of the program. The control list is declared before the
// template because the template is initialised from it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kImageCaptureDialogId,
                                    "Image Capture",
                                    kGraphX + kGraphW + 182,
                                    616,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls,
                                    true};
  return t;
}

// Lives outside the dialog object and is handed to the view by address, so it outlasts a single
// opening of the dialog.
RememberedBars capture_bars;

bool HasView(int kind) { return kind == 0 || kind == 4 || kind == 8 || kind == 9; }

// Paints straight onto the control's window, so the colour does not survive a repaint; OnPaint
// therefore fills the squares again through DrawModeIndicators.
void FillIndicator(ui::Window w, bool on) {
  ui::ClientDC dc(w);
  dc.FillSolidRect(w.GetClientRect(), on ? gfx::RGB(0, 0, 255) : gfx::RGB(0, 0, 0));
}

// Reads three consecutive values. The mask wraps instead of clamping: 300 becomes 44 and -1
// becomes 255.
gfx::Color LowBytes(const std::int32_t* v) { return gfx::RGB(v[0] & 0xFF, v[1] & 0xFF, v[2] & 0xFF); }

}  // namespace

// Turns a colorant kind and image number into the code used in the file path, or -1 where there is
// none. For kinds 1 and 2 the number indexes the table, so 4 gives 10, while 0, 8 and 9 give -1.
// Kind 3 passes 10 to 16 through unchanged.
int PrimaryImageCode(int kind, int number) {
  if (kind == 1 || kind == 2) {
    static constexpr int kCodes[13] = {-1, 0, 1, 2, 10, 11, 12, 13, -1, -1, 20, 21, 22};
    return number >= 0 && number <= 12 ? kCodes[number] : -1;
  }
  if (kind == 3) return number >= 10 && number <= 16 ? number : -1;
  return -1;
}

// Returns null outside 0 to 5; OnInitDialog tests for that and then leaves the title and the
// stored caption as they are.
const char* ImageCaptureCaption(int source) {
  static constexpr const char* kCaptions[6] = {"TARGET IMAGE",
                                               "TRIAL IMAGE",
                                               "SUBSTRATE",
                                               "PRIMARY DATA METALLIC",
                                               "PRIMARY DATA PEARLESCENT",
                                               "DATABASE DATA TARGET IMAGE"};
  return source >= 0 && source <= 5 ? kCaptions[source] : nullptr;
}

// An empty result means that there is no file to work on, and AccessSampleImage stops on it. That
// covers any from_source but 1, sources outside 0 to 4 and numbers without an image code. Source 0
// ignores the kind, number and colorant and uses the current work.
std::string SampleImagePathOf(int source, int from_source, int kind, int number, int colorant) {
  if (from_source != 1) return {};
  if (source == 0) return core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 2, 0);
  if (source >= 1 && source <= 4) {
    const int code = PrimaryImageCode(kind, number);
    if (code < 0) return {};
    return core::BuildSampleImagePath(core::kImageSourcePrimary, kind, colorant, code, 2, 0);
  }
  return {};
}

// The first callback reads the display kind when it is called, not when the dialog is built, so
// the view follows later changes of kind. The last one captures this, which ties the view's use of
// it to the dialog's lifetime.
CZQImage::CZQImage(int close_on_init, ui::Window parent)
    : ViewerDialog(Template(), parent,
                   ViewParams{13, kGraphPicture, 100, -1000, PopupAnchor::kLeftOfPicture, &capture_bars,
                              [] { return HasView(core::ImageDisplayKind); }, ImageWheelDistance,
                              [this] { RedrawImageGraph(); }}),
      close_on_init_(close_on_init) {}

std::string CZQImage::SamplePath() const {
  const auto& a = core::ImageViewerArgs;
  char* entry0 = core::MeasurementImagePath(1);
  // With flag 0 the path is taken from the exchange entry itself. The length is bounded by 128, so
  // an entry filled without a terminator is not read past its end.
  if (a.flag == 0) return std::string(entry0, strnlen(entry0, 128));
  return SampleImagePathOf(a.source, a.flag, a.colorant_kind, a.image_number, a.colorant_number);
}

bool CZQImage::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.CreatePopup();
  // Defaults for the case that no image loads: 512 / 8 = 64 columns and 384 / 8 = 48 rows.
  // AnalyseLoadedImage replaces them with the real size.
  core::SampleImageWidth = 512;
  core::SampleImageHeight = 384;
  core::ImageBlockColumns = 64;
  core::ImageBlockRows = 48;
  if (const char* caption = ImageCaptureCaption(core::ImageViewerArgs.source)) {
    SetWindowText(caption);
    platform::text::CopyToField(caption, core::ImageCaptionText);
  }
  // Load states: -1 cleared by the user, 0 nothing loaded, 1 loaded from the sample's path, 2
  // picked by the user. The reset must come before AccessSampleImage, which raises it to 1 on
  // success.
  core::ImageLoadState = 0;
  core::ImageDisplayKind = 0;
  core::LastImagePath.clear();
  AccessSampleImage(0);
  // The view's buttons and bars are set up once the image has loaded.
  view_.BindControls();
  view_.Preset(graphs::ViewButton::kTri);
  core::ImageProcessView = 0;
  // The state is 0 or 1 here, so OnOK neither saves nor deletes and just ends the dialog after the
  // load and analysis.
  if (close_on_init_) OnOK();
  return true;
}

// Mode 0 loads the sample's file and refreshes the dialog, 1 writes image_ to that path and 2
// deletes the file. Other modes do no more than update the exchange entry.
void CZQImage::AccessSampleImage(int mode) {
  const auto& a = core::ImageViewerArgs;
  const std::string path = SamplePath();
  // Done before the test for an empty path, so a sample without a file also empties the entry. At
  // most 127 characters are stored there, while the file access below uses the full path.
  if (a.flag == 1) std::snprintf(core::MeasurementImagePath(1), 128, "%s", path.c_str());
  if (path.empty()) return;
  if (mode == 0) {
    image_.Destroy();
    if (!image_.Load(platform::fs::HostPath(path))) return;
    // Set before drawing, since DrawImageArea paints plain black for states of 0 or less. The
    // graph comes last because it shows the tables that the analysis has just filled.
    core::ImageLoadState = 1;
    core::LastImagePath = path;
    DrawImageArea();
    AnalyseLoadedImage();
    RedrawImageGraph();
  } else if (mode == 1) {
    image_.Save(platform::fs::HostPath(path));
  } else if (mode == 2) {
    platform::fs::DeleteFile(path);
  }
}

bool CZQImage::AnalyseLoadedImage() {
  // Caps the analysed size at 800 x 600, whatever the image measures. A 1024 x 768 image thus
  // counts as 100 x 75 blocks of 8 pixels; a remainder below 8 is dropped by the division.
  const int width = std::min(image_.Width(), kMaxWidth), height = std::min(image_.Height(), kMaxHeight);
  core::SampleImageWidth = width;
  core::SampleImageHeight = height;
  core::ImageBlockColumns = width / 8;
  core::ImageBlockRows = height / 8;
  int w = 0, h = 0;
  // The analysis call receives just the size, so the pixels have to be in the shared buffer before
  // it runs.
  engine::CopyImageToPixels(image_, engine::CapturedImagePixels, w, h);
  // The analysis window is 512 x 384: a smaller image is refused and the graphs keep the
  // previous analysis.
  if (engine::AnalyseCapturedImage(0, width, height) != 0) {
    MessageBox(
        platform::text::Format("The image (%d x %d) is smaller than the 512 x 384 analysis window.", width, height), {},
        platform::prompt::MB_OK);
    return false;
  }
  return true;
}

void CZQImage::DrawImageArea() {
  graphs::PaintOffScreen(GetDlgItem(kImagePicture), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.SelectFont(
        gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    if (core::ImageLoadState <= 0) return;
    // Centres the image: 512 x 384 in an 800 x 600 area starts at 144, 108. An image larger than
    // the area gets negative offsets and loses its margins equally on both sides.
    const int x0 = (r.Width() - image_.Width()) / 2, y0 = (r.Height() - image_.Height()) / 2;
    if (core::ImageProcessView == 0) {
      dc.SetTextColor(gfx::RGB(255, 0, 0));
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.TextOut(x0, 5, core::ChosenImagePath);
      image_.Draw(dc, x0, y0);
      return;
    }
    const auto& t = engine::CapturedImageTables;
    // The block counts come from the image and the limits from the table dimensions; taking the
    // smaller keeps an 800 pixel wide image, with its 100 columns, from indexing past the tables.
    for (int i = 0; i < std::min(core::ImageBlockColumns, engine::kBlockColumns); ++i)
      for (int j = 0; j < std::min(core::ImageBlockRows, engine::kBlockRows); ++j) {
        const std::int32_t* v = core::ImageProcessView == 1   ? t.BlockColour[i][j]
                                : core::ImageProcessView == 2 ? t.BlockChroma[i][j]
                                                              : t.Gradient[i][j];
        // Block 10, 5 with offsets 144, 108 fills the square from 224, 148 to 232, 156, the place
        // its pixels have in the unprocessed view.
        dc.FillSolidRect(gfx::Rect{x0 + 8 * i, y0 + 8 * j, x0 + 8 * i + 8, y0 + 8 * j + 8}, LowBytes(v));
      }
  });
}

void CZQImage::DrawModeIndicators() {
  // Fills all the squares, not just the new one, so that the previously lit one goes dark.
  for (int k = 0; k < 13; ++k) FillIndicator(GetDlgItem(kKindIndicators[k]), core::ImageDisplayKind == k);
  for (int p = 0; p < 4; ++p) FillIndicator(GetDlgItem(kProcessIndicator0 + p), core::ImageProcessView == p);
}

void CZQImage::RedrawImageGraph() {
  const int kind = core::ImageDisplayKind;
  // Matters for the 3D, plane and profile painters; the map branch passes on the kind and the
  // scatter branch the block counts instead.
  const ColourSpace space = kind == 0 || kind == 8 || kind == 10 ? ColourSpace::kLab : ColourSpace::kRgb;
  const bool loaded = core::ImageLoadState > 0;
  const auto paint = [&](auto painter) { graphs::PaintOffScreen(GetDlgItem(kGraphPicture), painter); };
  if ((kind >= 1 && kind <= 3) || (kind >= 5 && kind <= 7)) {
    PaintDistributionMap();
  } else if (kind == 0 || kind == 4) {
    paint([&](gfx::Canvas& dc, const gfx::Rect& r) { PaintDistribution3D(dc, r, space, loaded); });
  } else if ((kind == 8 || kind == 9) && loaded) {
    // Without an image the planes leave the picture as it was.
    paint([&](gfx::Canvas& dc, const gfx::Rect& r) { PaintDistributionPlanes(dc, r, space); });
  } else if (kind == 10 || kind == 11) {
    paint([&](gfx::Canvas& dc, const gfx::Rect& r) { PaintChannelProfiles(dc, r, space); });
  } else if (kind == 12) {
    paint([&](gfx::Canvas& dc, const gfx::Rect& r) {
      PaintBlockAbScatter(dc, r, core::ImageBlockColumns, core::ImageBlockRows);
    });
  }
  // The axes go on after the picture, because painting the picture would cover them.
  view_.DrawAxes();
}

void CZQImage::PaintInfoPanels() {
  graphs::PaintOffScreen(GetDlgItem(kInfoLeft), [](gfx::Canvas& dc, const gfx::Rect& r) { PaintParticleInfo(dc, r); });
  graphs::PaintOffScreen(GetDlgItem(kInfoRight), [](gfx::Canvas& dc, const gfx::Rect& r) { PaintFractalInfo(dc, r); });
}

void CZQImage::PaintDistributionMap() {
  const int kind = core::ImageDisplayKind;
  graphs::PaintOffScreen(GetDlgItem(kGraphPicture),
                         [kind](gfx::Canvas& dc, const gfx::Rect& r) { images::PaintDistributionMap(dc, r, kind); });
}

void CZQImage::OnPaint() {
  // Not drawn on, but constructing it marks the window as painted; without it Windows would keep
  // sending paint messages.
  ui::PaintDC paint(*this);
  DrawImageArea();
  RedrawImageGraph();
  PaintInfoPanels();
  DrawModeIndicators();
  view_.DrawAxes();
}

void CZQImage::OnChooseImage() {
  platform::prompt::FileRequest request;
  // The image class's list of types is built in, so building the filter cannot fail and there
  // is no failure to report before the dialog.
  request.filter = gfx::Image::ImporterFilter();
  request.filter_index = file_type_index_;
  // The same field supplies the initial file type and receives the chosen one, so the next picking
  // starts with the type used last.
  request.chosen_filter = &file_type_index_;
  const auto chosen = platform::prompt::PickFile(request);
  if (!chosen) return;
  // Reached after a file was picked; cancelling returns earlier and keeps the current image. From
  // here on the old image is gone even if the new one fails to load.
  image_.Destroy();
  if (!image_.Load(platform::fs::HostPath(*chosen))) {
    const auto [code, text] = gfx::Image::LoadFailure(platform::fs::HostPath(*chosen));
    MessageBox(platform::text::Format("Load image failed:\n%x - %s", code, text), {}, platform::prompt::MB_OK);
    DrawImageArea();
    return;
  }
  // State 2 makes OnOK save this image to the sample's path. It also replaces a -1 left by Clear,
  // so picking a file after clearing saves instead of deleting.
  core::ImageLoadState = 2;
  core::ChosenImagePath = chosen->substr(0, 255);
  DrawImageArea();
  AnalyseLoadedImage();
  RedrawImageGraph();
}

// Switches what the image area shows. The tables are already filled by the analysis, so nothing is
// recomputed and the graph is left alone.
void CZQImage::OnProcess(int id) {
  for (int p = 0; p < 4; ++p)
    if (kProcessButtons[p] == id) core::ImageProcessView = p;
  DrawModeIndicators();
  DrawImageArea();
}

void CZQImage::OnClear() {
  auto& t = engine::CapturedImageTables;
  std::memset(t.LaTable, 0, sizeof t.LaTable);
  std::memset(t.LbTable, 0, sizeof t.LbTable);
  std::memset(t.AbTable, 0, sizeof t.AbTable);
  auto& m = core::MeasurementResult;
  std::memset(m.Grids, 0, sizeof m.Grids);
  std::memset(m.Rows, 0, sizeof m.Rows);
  std::memset(m.Histograms, 0, sizeof m.Histograms);
  std::memset(m.Ranges, 0, sizeof m.Ranges);
  // Must precede the redraws. The block tables are not zeroed above, but DrawImageArea returns
  // before reading them at this state. The sample's file stays until OnOK sees the -1.
  core::ImageLoadState = -1;
  DrawImageArea();
  RedrawImageGraph();
  PaintInfoPanels();
}

void CZQImage::OnDisplayKind(int id) {
  int kind = -1;
  for (int k = 0; k < 13; ++k)
    if (kKindButtons[k] == id) kind = k;
  // Clicking the current kind again does nothing, so a view the user has turned is not reset.
  if (kind < 0 || kind == core::ImageDisplayKind) return;
  core::ImageDisplayKind = kind;
  // Entering a 3D kind starts from the standard view. The plane kinds 8 and 9 keep the present
  // one, although HasView holds for them too.
  if (kind == 0 || kind == 4) view_.Preset(graphs::ViewButton::kTri);
  DrawModeIndicators();
  RedrawImageGraph();
}

void CZQImage::OnMicroscope() {
  {
    microscope::CZQImage2 viewer;
    viewer.DoModal();
  }
  view_.Preset(graphs::ViewButton::kTri);
}

void CZQImage::OnOK() {
  // At most one of the two tests holds, as saving and deleting leave the state unchanged. States 0
  // and 1 leave the file alone.
  if (core::ImageLoadState == -1) AccessSampleImage(2);
  if (core::ImageLoadState == 2) AccessSampleImage(1);
  EndDialog(ui::IDOK);
}

// The kind buttons' ids alternate with those of the indicator squares, hence the ranges of a
// single id; 1085 and 1086 are neighbouring buttons. A ranged entry passes the id on, which the
// handlers look up in their tables, so a new button needs both a table entry and a range here.
const ui::MessageMap* CZQImage::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQImage>;
  static const ui::MessageMap map(ViewerDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQImage::OnPaint),
                                      M::Clicked(kChooseImage, &CZQImage::OnChooseImage),
                                      M::ClickedRange(1146, 1146, &CZQImage::OnProcess),
                                      M::ClickedRange(1148, 1150, &CZQImage::OnProcess),
                                      M::Clicked(kClearImage, &CZQImage::OnClear),
                                      M::ClickedRange(1067, 1067, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1069, 1069, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1071, 1071, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1073, 1073, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1075, 1075, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1077, 1077, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1079, 1079, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1081, 1081, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1083, 1083, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1085, 1086, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1088, 1088, &CZQImage::OnDisplayKind),
                                      M::ClickedRange(1094, 1094, &CZQImage::OnDisplayKind),
                                      M::Clicked(kMicroscope, &CZQImage::OnMicroscope),
                                      M::HScroll(&CZQImage::OnHScroll),
                                      M::VScroll(&CZQImage::OnVScroll),
                                  });
  return &map;
}

// Passing 0 keeps the dialog open after its initialisation. The result is that of the modal loop,
// IDOK when it ended through OnOK.
int RunImageCapture() {
  CZQImage viewer(0);
  return viewer.DoModal();
}

}  // namespace gui::images
