/*
 * Draws the touch screens' backgrounds and scroll thumbs from plain rectangles and registers each
 * under its resource name. RegisterTouchBitmaps is the entry point: it has each picture built and
 * hands it to Register, which keeps a resource that can already be loaded. The positions are
 * pixels in the picture, partly fixed here and partly taken from the shared touch rules, so a
 * layout change has to be made in both places.
 */
#include "gui/touch/touch_bitmaps.h"

#include <string>

#include "gui/touch/touch_rules.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/resources.h"

namespace gui::touch {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kBack = gfx::RGB(55, 52, 52);
constexpr gfx::Color kBand = gfx::RGB(28, 34, 44);
constexpr gfx::Color kTab = gfx::RGB(170, 175, 180);
// Marks the current screen's tab, and also colours the line under the tab band and the scroll
// thumbs.
constexpr gfx::Color kTabLit = gfx::RGB(250, 180, 30);
constexpr gfx::Color kPanel = gfx::RGB(200, 203, 206);
constexpr gfx::Color kTrack = gfx::RGB(90, 90, 95);

// An existing resource of that name wins. The picture is an argument and so is already drawn by
// then, and is simply dropped when the name is taken.
void Register(const std::string& name, gfx::Image image) {
  if (!gfx::LoadResource(name)) gfx::RegisterResource(name, std::move(image));
}

// A horizontal scroll track 16 pixels high from x 347 to 1227, with a lighter block at each end.
void Track(gfx::Canvas& dc, int y) {
  dc.FillSolidRect(gfx::Rect{347, y, 1227, y + 16}, kTrack);
  dc.FillSolidRect(gfx::Rect{347, y, 363, y + 16}, kTab);
  dc.FillSolidRect(gfx::Rect{1210, y, 1227, y + 16}, kTab);
}

// The face of the window for screen `screen` (0 START .. 7 CONFIG); rows from 120 down are
// the page's background.
gfx::Image MenuPicture(int screen, int generation) {
  gfx::Image image = gfx::Image::Create(kScreenWidth, kScreenHeight);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, kBack);
  dc.FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kPageTop}, kBand);
  // The last four rows of the band, directly above the page area.
  dc.FillSolidRect(gfx::Rect{0, kPageTop - 4, kScreenWidth, kPageTop}, kTabLit);
  for (const ClickArea& tab : kScreenTabRegions) {
    // The manual region is no screen, so it skips the comparison below. Only generation 1 gives it
    // a button; in generation 0 the band shows there.
    if (tab.action == kManualRegion) {
      if (generation == 1) {
        dc.SelectBrush(gfx::Brush::Solid(kTab));
        dc.RoundRect(tab.rect.left, tab.rect.top, tab.rect.right + 1, tab.rect.bottom + 1, 8, 8);
      }
      continue;
    }
    // A tab's action is the number of the screen it opens, which is how the current one is found.
    dc.SelectBrush(gfx::Brush::Solid(tab.action == screen ? kTabLit : kTab));
    dc.RoundRect(tab.rect.left, tab.rect.top, tab.rect.right + 1, tab.rect.bottom + 1, 14, 14);
  }
  const int top = kPageTop;
  switch (screen) {
    case 1:  // information panel left, the card strip right
      dc.FillSolidRect(gfx::Rect{16, top + 70, 330, top + 620}, kPanel);
      // The track takes rows 52 to 67 of the page, just above the panel that starts at 70.
      Track(dc, top + 52);
      break;
    case 2:  // input fields left, the result list right
      dc.FillSolidRect(gfx::Rect{16, top + 70, 330, top + 620}, kPanel);
      dc.FillSolidRect(gfx::Rect{346, top + 70, 1264, top + 620}, gfx::RGB(40, 38, 38));
      break;
    case 0:
      dc.FillSolidRect(gfx::Rect{80, top + 460, 1200, top + 540}, gfx::RGB(30, 30, 30));
      break;
    // Screens 3 to 7 share one large panel.
    default:
      dc.FillSolidRect(gfx::Rect{16, top + 16, 1264, top + 632}, gfx::RGB(64, 60, 60));
      break;
  }
  return image;
}

gfx::Image MasterBackground() {
  gfx::Image image = gfx::Image::Create(600, 760);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, 600, 760}, gfx::RGB(40, 38, 38));
  dc.FillSolidRect(gfx::Rect{20, 60, 560, 750}, kBack);
  // The vertical track at the right edge, its two 16 pixel end blocks drawn over it.
  dc.FillSolidRect(gfx::Rect{577, 67, 593, 744}, kTrack);
  dc.FillSolidRect(gfx::Rect{577, 67, 593, 83}, kTab);
  dc.FillSolidRect(gfx::Rect{577, 728, 593, 744}, kTab);
  for (int r = 0; r < 10; ++r) {
    // The 27 pixel boxes take their height from MasterRowTop, so they follow the rows if that
    // spacing changes.
    const int y = MasterRowTop(r);
    dc.FillSolidRect(gfx::Rect{26, y + 14, 53, y + 41}, gfx::RGB(120, 120, 120));
  }
  return image;
}

// The light fill shows as a two pixel border around the lit middle: a 16 by 48 thumb keeps 12 by
// 44 inside.
gfx::Image Thumb(int width, int height) {
  gfx::Image image = gfx::Image::Create(width, height);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, width, height}, gfx::RGB(230, 230, 230));
  dc.FillSolidRect(gfx::Rect{2, 2, width - 2, height - 2}, kTabLit);
  return image;
}

// The job-history screen: the whole window, its three step columns and the trend area.
gfx::Image HistoryBackground(int caller) {
  gfx::Image image = gfx::Image::Create(1280, 768);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, 1280, 768}, gfx::RGB(30, 30, 30));
  // The caller changes nothing but the shade of this panel.
  dc.FillSolidRect(gfx::Rect{16, 16, 1264, 752}, caller == 0 ? gfx::RGB(64, 60, 60) : gfx::RGB(56, 60, 66));
  dc.FillSolidRect(gfx::Rect{36, 374, 291, 545}, gfx::RGB(0, 0, 0));
  dc.FillSolidRect(gfx::Rect{35, 551, 291, 575}, kTrack);
  return image;
}

}  // namespace

void RegisterTouchBitmaps() {
  // Generation 0 gets the prefix HRW_ and generation 1 HRW2_, each for the eight screens.
  for (int generation = 0; generation < 2; ++generation)
    for (int screen = 0; screen < 8; ++screen)
      Register(std::string(generation == 1 ? "HRW2_" : "HRW_") + std::string(MenuBitmapName(screen)),
               MenuPicture(screen, generation));
  Register("HRW_MASTER", MasterBackground());
  Register("HRW_scrollV", Thumb(16, 48));
  Register("HRW_scrollH", Thumb(48, 16));
  // The history picture depends on the caller alone, so both prefixes get the same drawing.
  for (int caller = 0; caller < 2; ++caller)
    for (const char* prefix : {"HRW_", "HRW2_"})
      Register(std::string(prefix) + (caller == 0 ? "HISTORY1" : "HISTORY2"), HistoryBackground(caller));
  Register("HRW_scrollH2", Thumb(48, 24));
}

}  // namespace gui::touch
