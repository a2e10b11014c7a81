/*
 * Runs a modal dialog around one loaded image, a zoom level and a picked colour. Opening it seeds
 * the colour and the image from core::PickupExchange; zoom and Reference repaint the image panel,
 * and a click goes through PickupPixelAt to a pixel whose colour fills the swatch. The colour
 * returns to the exchange record on OK alone, while the path is written there as soon as a file is
 * chosen, so it outlives a cancelled dialog. Painting and picking share zoom_level_, which has to
 * stay a valid index into kPickupZoomFactors.
 */
#include "gui/colourtools/colour_pickup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/colour_tool_exchange.h"
#include "gui/colourtools/open.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace pickup;

namespace {

constexpr std::uint32_t kTab = ui::WS_TABSTOP;

constexpr ui::ControlTemplate kControls[] = {
    {kImage, ControlKind::kFrame, "", 0, 0, 557, 329},
    {kReference, ControlKind::kButton, "Reference", 560, 4, 44, 16, kTab},
    {kZoomIn, ControlKind::kButton, "(+)", 560, 28, 44, 14, kTab},
    {kZoomOne, ControlKind::kButton, "O", 560, 44, 44, 14, kTab},
    {kZoomOut, ControlKind::kButton, "(-)", 560, 60, 44, 14, kTab},
    {kUp, ControlKind::kButton, "U", 574, 82, 14, 14, kTab},
    {kLeft, ControlKind::kButton, "L", 560, 96, 14, 14, kTab},
    {kCentre, ControlKind::kButton, "+", 574, 96, 14, 14, kTab},
    {kRight, ControlKind::kButton, "R", 588, 96, 14, 14, kTab},
    {kDown, ControlKind::kButton, "D", 574, 110, 14, 14, kTab},
    {kSwatch, ControlKind::kFrame, "", 560, 132, 44, 120},
    {kClear, ControlKind::kButton, "Clear", 560, 256, 44, 14, kTab},
    {ui::IDOK, ControlKind::kDefButton, "OK", 560, 290, 44, 16, kTab},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 560, 310, 44, 16, kTab},
};
constexpr ui::DialogTemplate kTemplate{kColourPickupDialogId,
                                       "Color Pick Up",
                                       606,
                                       333,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The formats the image class reads, without icons and metafiles.
constexpr const char* kImageFilter =
    "BMP (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|PNG (*.png)|*.png|TIFF (*.tif;*.tiff)|"
    "*.tif;*.tiff||";

}  // namespace

bool PickupPixelAt(int x, int y, double factor, int width, int height, int& column, int& row) {
  // Written as a negation so that a NaN factor is refused along with zero and negative ones,
  // before the divisions below.
  if (!(factor > 0.0)) return false;
  // At factor 2.0 a click at (13, 20) gives column 11 / 2 = 5 and row 13 / 2 = 6. Both outputs are
  // written even when the click is then refused, so callers must test the result before using
  // them.
  column = static_cast<int>((x - 2) / factor);
  row = static_cast<int>((y - 7) / factor);
  // Cutting toward zero maps a click just left of or above the image to pixel 0; those
  // clicks miss the image and pick nothing.
  if (x - 2 < 0 || y - 7 < 0) return false;
  // The bounds are exclusive: an image 100 pixels wide has columns 0 to 99, and column 100 is a
  // miss.
  return column < width && row < height;
}

ColorPickup::ColorPickup(ui::Window parent) : Dialog(kTemplate, parent) {}

bool ColorPickup::OnInitDialog() {
  Dialog::OnInitDialog();
  // Zoom and file type start afresh in each opening; only the colour and the path carry over from
  // the exchange record.
  zoom_level_ = kPickupUnitZoom;
  image_loaded_ = false;
  file_type_ = 0;
  const core::PickupExchangeRecord& x = core::PickupExchange;
  picked_[0] = x.red;
  picked_[1] = x.green;
  picked_[2] = x.blue;
  const std::string path = platform::text::FromField(x.path);
  // A remembered file that no longer loads is passed over without a message, and the dialog opens
  // with an empty panel.
  if (!path.empty() && image_.Load(platform::fs::HostPath(path))) image_loaded_ = true;
  return true;
}

void ColorPickup::PaintImage() {
  ui::Window panel = GetDlgItem(kImage);
  auto dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  // The saved state is put back at the end, which undoes the clip rectangle and the stretch mode
  // set in between.
  dc->SaveDC();
  // The whole panel is filled first, so that zooming out leaves no remains of the larger picture
  // around the smaller one.
  dc->FillSolidRect(r, gfx::RGB(110, 110, 110));
  dc->IntersectClipRect(r);
  if (image_loaded_ && !image_.IsNull()) {
    const double f = kPickupZoomFactors[zoom_level_];
    dc->SetStretchBltMode(gfx::HALFTONE);
    // The target size is cut to whole pixels: a 333-pixel width at 0.5 is drawn 166 wide. Parts
    // beyond the panel are held back by the clip rectangle.
    dc->StretchBlt(1, 1, static_cast<int>(image_.Width() * f), static_cast<int>(image_.Height() * f), image_, 0, 0,
                   image_.Width(), image_.Height(), gfx::SRCCOPY);
  }
  dc->RestoreDC(-1);
}

void ColorPickup::PaintSwatch() {
  ui::Window panel = GetDlgItem(kSwatch);
  // Reads picked_, not the exchange record, so the swatch can show a colour that OK has not handed
  // over yet.
  if (auto dc = panel.GetDC()) dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(picked_[0], picked_[1], picked_[2]));
}

void ColorPickup::OnPaint() {
  // The paint context covers the dialog itself; the two panels are drawn through contexts of their
  // own, after it is opened.
  ui::PaintDC dc(*this);
  PaintImage();
  PaintSwatch();
}

void ColorPickup::OnReference() {
  platform::prompt::FileRequest request;
  request.filter = kImageFilter;
  request.default_extension = "bmp";
  request.initial_name = "*.bmp";
  request.must_exist = true;
  // The type chosen last in this opening is shown first.
  int chosen = file_type_;
  // The filter index goes in and the chosen one comes back through a separate local, so cancelling
  // the file dialog leaves file_type_ as it was.
  request.filter_index = file_type_;
  request.chosen_filter = &chosen;
  const auto path = platform::prompt::PickFile(request);
  // Cancelling returns before anything is released, so the image on show stays.
  if (!path) return;
  file_type_ = chosen;
  image_.Destroy();
  image_loaded_ = false;
  // The path is remembered also when the file does not load, so the next opening tries it.
  std::memset(core::PickupExchange.path, 0, sizeof core::PickupExchange.path);
  platform::text::CopyToField(*path, core::PickupExchange.path);
  // A path as long as the field leaves no room for the closing zero. It is refused before loading,
  // so a file is not shown whose path could not be remembered whole.
  if (path->size() >= sizeof core::PickupExchange.path || !image_.Load(platform::fs::HostPath(*path))) {
    MessageBox(platform::text::Format("Load image failed:\n%x - %s", 0x80004005u, "Unspecified error"), "",
               platform::prompt::MB_OK);
    // The old image is already destroyed here, so this repaint leaves the plain background.
    PaintImage();
    return;
  }
  image_loaded_ = true;
  PaintImage();
}

void ColorPickup::OnZoomIn() {
  // Steps through the factor table rather than multiplying: from level 9 (1.0) to level 10 (1.2),
  // stopping at level 19 (10.0).
  zoom_level_ = std::min(zoom_level_ + 1, kPickupZoomLevels - 1);
  PaintImage();
}
void ColorPickup::OnZoomOne() {
  zoom_level_ = kPickupUnitZoom;
  PaintImage();
}
void ColorPickup::OnZoomOut() {
  // Stops at level 0, factor 0.1; a lower index would read before the table.
  zoom_level_ = std::max(zoom_level_ - 1, 0);
  PaintImage();
}

void ColorPickup::OnUp() {
  --pan_[1];
  PaintImage();
}
void ColorPickup::OnDown() {
  ++pan_[1];
  PaintImage();
}
void ColorPickup::OnLeft() {
  --pan_[0];
  PaintImage();
}
void ColorPickup::OnRight() {
  ++pan_[0];
  PaintImage();
}
void ColorPickup::OnCentre() { pan_[0] = pan_[1] = 0; }

void ColorPickup::OnClear() {
  // Back to black in this dialog only; the opener's colour changes when OK follows.
  picked_[0] = picked_[1] = picked_[2] = 0;
  PaintSwatch();
}

void ColorPickup::OnLButtonDown(unsigned, ui::Point pt) {
  if (!image_loaded_ || image_.IsNull()) return;
  int column = 0, row = 0;
  // Uses the same factor as the last painting, because each zoom handler repaints at once. A miss
  // keeps the colour picked before.
  if (!PickupPixelAt(pt.x, pt.y, kPickupZoomFactors[zoom_level_], image_.Width(), image_.Height(), column, row)) return;
  const gfx::Color c = image_.GetPixel(column, row);
  picked_[0] = gfx::GetRValue(c);
  picked_[1] = gfx::GetGValue(c);
  picked_[2] = gfx::GetBValue(c);
  PaintSwatch();
}

void ColorPickup::OnOK() {
  // The only place where the colour leaves the dialog; the opener should read the record after an
  // IDOK result.
  core::PickupExchange.red = picked_[0];
  core::PickupExchange.green = picked_[1];
  core::PickupExchange.blue = picked_[2];
  EndDialog(ui::IDOK);
}

const ui::MessageMap* ColorPickup::GetMessageMap() const {
  using M = ui::MessageMapOf<ColorPickup>;
  // Built on first use and shared by all instances, which works because it holds member function
  // pointers and no object. Messages not listed go on to the base map.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&ColorPickup::OnPaint),
                                      M::Clicked(kReference, &ColorPickup::OnReference),
                                      M::Clicked(kZoomIn, &ColorPickup::OnZoomIn),
                                      M::Clicked(kZoomOne, &ColorPickup::OnZoomOne),
                                      M::Clicked(kZoomOut, &ColorPickup::OnZoomOut),
                                      M::Clicked(kUp, &ColorPickup::OnUp),
                                      M::Clicked(kDown, &ColorPickup::OnDown),
                                      M::Clicked(kLeft, &ColorPickup::OnLeft),
                                      M::Clicked(kRight, &ColorPickup::OnRight),
                                      M::Clicked(kCentre, &ColorPickup::OnCentre),
                                      M::Clicked(kClear, &ColorPickup::OnClear),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &ColorPickup::OnLButtonDown),
                                  });
  return &map;
}

int RunColourPickup() {
  ColorPickup dlg;
  return dlg.DoModal();
}

int RunColourPickup(ui::Window parent) {
  ColorPickup picker(parent);
  return picker.DoModal();
}

}  // namespace gui::colourtools
