/*
 * Builds and runs a fixed-size viewer that loads a folder of microscope files and shows them in
 * nine display modes. The selected mode, the file list and the loaded flags are shared core state,
 * while the decoded images belong to the dialog. Reading goes from a file chooser to a folder
 * listing, then a list dialog, then loading by kind; the analysis that follows fills the shared
 * maps and tables, and the redraw comes last because the painters show those results. Mode
 * buttons, view buttons and paint messages all end in the same redraw, which picks its painter
 * from the shared mode.
 */
#include "gui/images/confocal_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/confocal_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "database/exchange/confocal_csv.h"
#include "database/exchange/delimited_imports.h"
#include "gui/appearance/open.h"
#include "gui/graphs/off_screen.h"
#include "gui/images/confocal_colours.h"
#include "gui/images/confocal_views.h"
#include "gui/readings/open.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::images::microscope {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The index is the value of core::ConfocalViewMode, so the order must agree with the mode tests in
// HasView, OnViewButton and RedrawConfocalView.
constexpr const char* kModeCaptions[9] = {"Optics Image",     "Laser Image", "Optics and Laser", "Height",   "Scaner",
                                          "Lab Distribution", "Information", "Height 3D Level",  "All Image"};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kConfocalPicture, ControlKind::kFrame, "", 3, 3, 645, 557, ui::SS_BLACKFRAME});
  for (int m = 0; m < 9; ++m) {
    // Lamp and button of mode m share one row, at y = 10 + 20 * m: 10 for mode 0 and 170 for mode
    // 8. Their ids are counted up from the two bases, so nine consecutive ids must stay free after
    // each.
    c.push_back({kConfocalLamp0 + m, ControlKind::kFrame, "", 655, 10 + 20 * m, 5, 15, ui::SS_BLACKFRAME});
    c.push_back(
        {kConfocalModeButton0 + m, ControlKind::kButton, kModeCaptions[m], 665, 10 + 20 * m, 60, 15, ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "", 665, 225, 50, 140});
  // The order must follow the ids from kButtonTri up and the values of graphs::ViewButton, since
  // OnViewButton turns the id's distance from kButtonTri straight into that enum.
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  const int kViewY[] = {234, 260, 285, 311};
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], 670, kViewY[v], 22, 25});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", 700, 235, 10, 100, ui::SBS_VERT});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", 670, 339, 40, 10});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", 670, 351, 40, 10});
  c.push_back({kColorGraph1, ControlKind::kButton, "Color Graph 1", 655, 380, 70, 20, ui::WS_TABSTOP});
  c.push_back({kColorGraph2, ControlKind::kButton, "Color Graph 2", 655, 405, 70, 20, ui::WS_TABSTOP});
  c.push_back({kTopsOutput, ControlKind::kButton, "TOPS OUTPUT", 656, 452, 70, 20, ui::WS_TABSTOP});
  c.push_back({kConfocalReadImage, ControlKind::kButton, "Read Image", 655, 490, 70, 20, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 655, 520, 70, 15, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 655, 540, 70, 15, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and live until the program ends, so the returned
  // reference stays valid for every dialog opened later.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kConfocalDialogId,
                                    "Laser Conforcal Microscope Image",
                                    734,
                                    565,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Kept outside the class because the constructor hands out its address: it outlives each dialog
// object and is shared by successive ones.
RememberedBars confocal_bars;

// The two 3D displays, Lab Distribution and Height 3D Level; the other modes are flat pictures
// that no view preset applies to.
bool HasView(int mode) { return mode == 5 || mode == 7; }

// The image kinds of the file chooser and the image each loads (-1 for the other kinds).
int ImageOfKind(int kind) {
  switch (kind) {
    case 2:
      return kOptics;
    case 3:
      return kLaser;
    case 4:
      return kOpticsLaser;
    case 5:
      return kHeight;
    case 7:
      return kScanner;
    default:
      return -1;
  }
}

}  // namespace

// A name without a folder (or one right under the root) lists the current folder (or the root):
// cutting it to its first character would list a pattern no file of the chosen one matches.
std::string ConfocalFolderOf(std::string_view chosen) {
  // The separator stays in the result, so that a pattern or a file name can be appended directly:
  // "scan\a.bmp" is cut at 4 and gives "scan\".
  const auto cut = chosen.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(chosen.substr(0, cut + 1));
}

// Replaces the shared file list with the folder's entries and returns their number. The folder
// must be empty or end in a separator, because the pattern is simply joined to it.
int ListConfocalFolder(std::string_view folder) {
  auto& f = core::ReadingFileList;
  std::memset(f.pattern, 0, sizeof f.pattern);
  // This clearing also ends the strings: the copy below moves only the characters of a name and
  // relies on the zeros behind them.
  std::memset(f.names, 0, sizeof f.names);
  f.count = 0;
  const std::string pattern = std::string(folder) + "*.*";
  // The stored pattern is cut if it is too long for its field, while the search below uses the
  // whole string.
  std::snprintf(f.pattern, sizeof f.pattern, "%s", pattern.c_str());
  for (const auto& entry : platform::fs::FindFiles(pattern)) {
    // The table holds 500 names of 255 characters; a longer name is no file of the microscope.
    if (f.count == core::kFolderFileSlots) break;
    // Testing with >= keeps one byte for the closing zero. A skipped name does not advance the
    // count, so the list has no gaps.
    if (entry.name.size() >= sizeof f.names[0]) continue;
    std::memcpy(f.names[f.count], entry.name.data(), entry.name.size());
    ++f.count;
  }
  return f.count;
}

CZQImage2::CZQImage2(ui::Window parent)
    : ViewerDialog(Template(), parent,
                   ViewParams{14, kConfocalPicture, 60, -1000, PopupAnchor::kDialogCorner, &confocal_bars,
                              [] { return HasView(core::ConfocalViewMode); }, NearWheelDistance,
                              [this] {
                                // The mode is looked up at each call, not captured at
                                // construction, so the callback follows later mode changes.
                                if (HasView(core::ConfocalViewMode)) RedrawConfocalView();
                              },
                              true}) {}

bool CZQImage2::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  // The mode and the loaded flags are shared and outlast a dialog, but the images are members of
  // this one; without the reset, flags left by an earlier dialog would point the painters at empty
  // images.
  core::ConfocalViewMode = 0;
  core::SampleImageWidth = 0;
  core::SampleImageHeight = 0;
  std::fill(std::begin(core::ConfocalImageLoaded), std::end(core::ConfocalImageLoaded), 0);
  return true;
}

void CZQImage2::PaintModeLamps() {
  for (int m = 0; m < 9; ++m) {
    ui::Window lamp = GetDlgItem(kConfocalLamp0 + m);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), m == core::ConfocalViewMode ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// A mode outside 0 to 8 changes nothing. The mode is stored before anything is painted, because
// the lamps and the redraw both read the shared value.
void CZQImage2::SetViewMode(int mode) {
  if (mode < 0 || mode > 8) return;
  core::ConfocalViewMode = mode;
  PaintModeLamps();
  // Both 3D displays start from the TRI view; the preset redraws.
  if (HasView(mode))
    OnViewButton(kButtonTri);
  else
    RedrawConfocalView();
}

// Applies a preset only in the two 3D modes; in the flat modes the buttons have no effect.
void CZQImage2::OnViewButton(int id) {
  if (id < kButtonTri || id > kButtonLb) return;
  const auto button = static_cast<graphs::ViewButton>(id - kButtonTri);
  if (core::ConfocalViewMode == 5) {
    view_.Preset(button);
  } else if (core::ConfocalViewMode == 7) {
    // The height box is 1024 x 768 x 512 with a corner at the origin: nearer, centred, smaller.
    PresetView p = PresetFor(button, -200);
    p.view.viewerDistance = 3000;
    // Half of 1024 and of 768: x then runs from -512 to 512 and y from -384 to 384, which puts the
    // box's middle on the origin in both directions.
    p.view.offsetX = -512;
    p.view.offsetY = -384;
    if (button == graphs::ViewButton::kAb) {
      p.view.turnAngle = 0;
      p.h = 405;
    }
    p.view.scaleX = p.view.scaleY = p.view.scaleZ = 0.9;
    p.m = 60;
    view_.ApplyPreset(p);
  }
}

void CZQImage2::RedrawConfocalView() {
  const int mode = core::ConfocalViewMode;
  const gfx::Image* shown[kConfocalImageCount];
  // An image not loaded is passed as null, so the painters receive a pointer for every slot, set
  // or not.
  for (int k = 0; k < kConfocalImageCount; ++k) shown[k] = core::ConfocalImageLoaded[k] > 0 ? &images_[k] : nullptr;
  graphs::PaintOffScreen(GetDlgItem(kConfocalPicture), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    if (mode >= 0 && mode <= 4) PaintConfocalImage(dc, r, mode, shown);
    if (mode == 5) PaintConfocalLabBox(dc, r);
    if (mode == 6) dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    if (mode == 7) PaintConfocalHeight3D(dc, r, ConfocalMapTables());
    if (mode == 8) PaintConfocalAllImages(dc, r, shown);
  });
  view_.DrawAxes();
}

void CZQImage2::OnPaint() {
  // Nothing is drawn through this object; the lamps use their own client contexts and the picture
  // is painted into its frame control.
  ui::PaintDC paint(*this);
  PaintModeLamps();
  RedrawConfocalView();
}

// Loads the confirmed entries of the shared list by kind. The folder must end in its separator,
// and it is remembered because OnTopsOutput later passes it to the exports.
void CZQImage2::ReadConfocalFolder(std::string_view folder) {
  folder_ = std::string(folder);
  const auto& f = core::ReadingFileList;
  // Every name the chooser listed is read, also those past the hundredth: a file the user
  // confirmed is not silently left out.
  const int count = std::clamp(f.count, 0, core::kFolderFileSlots);
  for (int i = 0; i < count; ++i) {
    const int kind = f.category[i];
    // Only entries with a kind and a set read mark go on. Kinds 1, 6 and 8 match no branch below
    // and are passed over.
    if (kind < 0 || f.read[i] == 0) continue;
    const std::string path = folder_ + std::string(f.names[i], strnlen(f.names[i], sizeof f.names[i]));
    // No codec list is asked for before the load: the image class's formats are built in, so
    // there is no request that could fail and nothing to report but the load itself.
    if (const int image = ImageOfKind(kind); image >= 0) {
      // The old picture goes before the load, so after a failure the slot is empty and its flag is
      // 0. When two files carry the same kind, the later one in the list decides the slot.
      images_[image].Destroy();
      const bool loaded = images_[image].Load(platform::fs::HostPath(path));
      core::ConfocalImageLoaded[image] = loaded ? 1 : 0;
      if (!loaded) {
        const auto [code, text] = platform::gfx::Image::LoadFailure(platform::fs::HostPath(path));
        MessageBox(platform::text::Format("Load image failed:\n%x - %s", code, text), {}, platform::prompt::MB_OK);
      }
    } else if (kind == 0) {
      database::ImportSpectralCsv(path);
    } else if (kind == 9) {
      std::array<double, 10> effect{};
      // A file that cannot be read keeps the effect values (the import has said why).
      if (database::ImportTargetCsv(core::MeasurementBuffer.Slots[0], effect, path) == 0)
        for (int k = 0; k < 10; ++k) core::SlotEffectValues[0][k] = static_cast<float>(effect[k]);
    }
  }
}

void CZQImage2::AnalyseConfocalImages() {
  const gfx::Image* loaded[kConfocalImageCount];
  for (int k = 0; k < kConfocalImageCount; ++k) loaded[k] = core::ConfocalImageLoaded[k] == 1 ? &images_[k] : nullptr;
  // The qualifier is needed: inside this member the plain name finds the member itself, which
  // takes no arguments. This call comes first because the colour analysis works on the same maps.
  microscope::AnalyseConfocalImages(loaded);
  AnalyseConfocalColours(loaded[kOptics] != nullptr, ConfocalMapTables());
}

// Cancelling the file chooser leaves without analysis or redraw, while leaving the file list by
// anything but OK goes back to the chooser.
void CZQImage2::OnReadImage() {
  for (;;) {
    platform::prompt::FileRequest request;
    request.default_extension = "*.*";
    // A typed name need not exist: the chooser only names the folder to be listed.
    request.must_exist = false;
    const auto chosen = platform::prompt::PickFile(request);
    if (!chosen) return;
    const std::string folder = ConfocalFolderOf(*chosen);
    ListConfocalFolder(folder);
    if (readings::RunFileList() != ui::IDOK) continue;
    ReadConfocalFolder(folder);
    break;
  }
  AnalyseConfocalImages();
  RedrawConfocalView();
}

void CZQImage2::OnColorGraph1() { appearance::RunAngleDisplay(); }

void CZQImage2::OnColorGraph2() { appearance::RunSimulation6(); }

void CZQImage2::OnTopsOutput() {
  bool written = true;
  // The export stands left of the && below, so all three files are attempted even after one has
  // failed; the other way round, the first failure would skip the rest.
  for (int kind : {database::kConfocalColour, database::kConfocalLaser, database::kConfocalHeight})
    written = database::ExportConfocalCsv(kind, folder_) && written;
  // Each failure has shown "Can't Open Result !!"; completion is claimed only for three files.
  if (written) MessageBox("TOPS Data Output Comp,eted.", {}, platform::prompt::MB_OK);
}

// The two id ranges rely on consecutive ids, nine for the modes and TRI to LB for the views. The
// base class's map is passed in as the parent of this one.
const ui::MessageMap* CZQImage2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQImage2>;
  static const ui::MessageMap map(
      ViewerDialog::GetThisMessageMap(),
      {
          M::Paint(&CZQImage2::OnPaint),
          M::ClickedRange(kConfocalModeButton0, kConfocalModeButton0 + 8, &CZQImage2::OnMode),
          M::ClickedRange(kButtonTri, kButtonLb, &CZQImage2::OnViewButton),
          M::Clicked(kConfocalReadImage, &CZQImage2::OnReadImage),
          M::Clicked(kColorGraph1, &CZQImage2::OnColorGraph1),
          M::Clicked(kColorGraph2, &CZQImage2::OnColorGraph2),
          M::Clicked(kTopsOutput, &CZQImage2::OnTopsOutput),
          M::HScroll(&CZQImage2::OnHScroll),
          M::VScroll(&CZQImage2::OnVScroll),
      });
  return &map;
}

}  // namespace gui::images::microscope
