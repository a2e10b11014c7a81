#include "app/editions/touch/touch_bitmaps.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "app/editions/touch/touch_rules.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/resources.h"

namespace app::touch {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kBack = gfx::RGB(55, 52, 52);
constexpr gfx::Color kBand = gfx::RGB(28, 34, 44);
constexpr gfx::Color kTab = gfx::RGB(170, 175, 180);
constexpr gfx::Color kTabLit = gfx::RGB(250, 180, 30);
constexpr gfx::Color kPanel = gfx::RGB(200, 203, 206);
constexpr gfx::Color kTrack = gfx::RGB(90, 90, 95);

void Register(const std::string& name, gfx::Image image) {
  if (!gfx::LoadResource(name)) gfx::RegisterResource(name, std::move(image));
}

// Button faces at page rectangles (inclusive), `top` rows below the picture's top.
void Buttons(gfx::Canvas& dc, int top, std::initializer_list<std::array<int, 4>> rects) {
  for (const auto& [l, t, r, b] : rects) {
    dc.FillSolidRect(gfx::Rect{l, top + t, r + 1, top + b + 1}, gfx::RGB(120, 118, 122));
    dc.FillSolidRect(gfx::Rect{l + 3, top + t + 3, r - 2, top + b - 2}, gfx::RGB(78, 76, 80));
  }
}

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
  dc.FillSolidRect(gfx::Rect{0, kPageTop - 4, kScreenWidth, kPageTop}, kTabLit);
  for (const gui::ClickArea& tab : kScreenTabRegions) {
    if (tab.action == kManualRegion) {
      if (generation == 1) {
        dc.SelectBrush(gfx::Brush::Solid(kTab));
        dc.RoundRect(tab.rect.left, tab.rect.top, tab.rect.right + 1, tab.rect.bottom + 1, 8, 8);
      }
      continue;
    }
    dc.SelectBrush(gfx::Brush::Solid(tab.action == screen ? kTabLit : kTab));
    dc.RoundRect(tab.rect.left, tab.rect.top, tab.rect.right + 1, tab.rect.bottom + 1, 14, 14);
  }
  const int top = kPageTop;
  switch (screen) {
    case 1:  // information panel left, the card strip right
      dc.FillSolidRect(gfx::Rect{16, top + 70, 330, top + 620}, kPanel);
      Track(dc, top + 52);
      break;
    case 2:  // input fields, TARGET READING, SEARCH and CCM left, the result list right
      dc.FillSolidRect(gfx::Rect{16, top + 70, 330, top + 620}, kPanel);
      dc.FillSolidRect(gfx::Rect{346, top + 70, 1264, top + 620}, gfx::RGB(40, 38, 38));
      Buttons(dc, top, {{35, 240, 290, 270}, {35, 555, 159, 587}, {166, 555, 289, 587}});
      break;
    case 0:
      dc.FillSolidRect(gfx::Rect{80, top + 460, 1200, top + 540}, gfx::RGB(30, 30, 30));
      break;
    case 4:  // work list, comparison panel, appearance panel and the four buttons
      dc.FillSolidRect(gfx::Rect{20, top + 74, 420, top + 100}, kPanel);
      dc.FillSolidRect(gfx::Rect{30, top + 100, 300, top + 600}, gfx::RGB(196, 195, 196));
      dc.FillSolidRect(gfx::Rect{330, top + 80, 850, top + 600}, gfx::RGB(64, 60, 60));
      Buttons(dc, top, {{851, 463, 1039, 521}, {1044, 463, 1234, 521}, {851, 528, 1039, 587}, {1044, 528, 1234, 587}});
      break;
    case 6:  // the date column and the seven buttons
      dc.FillSolidRect(gfx::Rect{20, top + 70, 310, top + 610}, kPanel);
      Buttons(dc, top,
              {{350, 110, 750, 157},
               {350, 238, 750, 286},
               {350, 365, 750, 412},
               {822, 110, 1220, 157},
               {822, 238, 1220, 286},
               {822, 365, 1220, 412},
               {822, 493, 1220, 541}});
      break;
    case 5:  // the entry fields and the buttons on a light panel, the record and the list dark
      dc.FillSolidRect(gfx::Rect{16, top + 4, 362, top + 620}, kPanel);
      dc.FillSolidRect(gfx::Rect{1200, top + 77, 1217, top + 585}, kTrack);  // the result list's scroll bar
      Buttons(
          dc, top,
          {{36, 502, 117, 552}, {122, 502, 203, 552}, {209, 502, 290, 552}, {36, 563, 163, 614}, {168, 563, 290, 614}});
      break;
    case 7:  // the settings on a light panel, the price list on the dark one
      dc.FillSolidRect(gfx::Rect{16, top + 16, 1264, top + 632}, gfx::RGB(64, 60, 60));
      dc.FillSolidRect(gfx::Rect{60, top + 70, 850, top + 600}, kPanel);
      Buttons(dc, top, {{663, 551, 811, 598}, {534, 536, 640, 563}});
      break;
    case 3:  // screen three: the work's header texts on a light panel, the rest dark
      dc.FillSolidRect(gfx::Rect{16, top + 16, 1264, top + 632}, gfx::RGB(64, 60, 60));
      dc.FillSolidRect(gfx::Rect{16, top + 70, 330, top + 210}, kPanel);
      break;
    default:
      dc.FillSolidRect(gfx::Rect{16, top + 16, 1264, top + 632}, gfx::RGB(64, 60, 60));
      break;
  }
  return image;
}

// The weighing screen: its buttons, the primary table, the gauge and the two colour panels
// with the charts' axes (a whole-window modal screen: no band).
gfx::Image WeighingPicture() {
  gfx::Image image = gfx::Image::Create(kScreenWidth, kScreenHeight);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, kBack);
  dc.FillSolidRect(gfx::Rect{310, 62, 790, 92}, kPanel);
  Buttons(dc, 0,
          {{800, 574, 1020, 624},
           {1030, 574, 1234, 624},
           {800, 629, 1020, 679},
           {1030, 629, 1250, 679},
           {800, 686, 1020, 736},
           {1030, 686, 1250, 736},
           {1100, 58, 1250, 101},
           {476, 176, 520, 258},
           {476, 270, 520, 492}});
  dc.FillSolidRect(gfx::Rect{800, 400, 1250, 530}, gfx::RGB(40, 38, 38));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTrack});
  for (int x : {867, 1016, 1165}) {
    dc.MoveTo(x - 55, 465);
    dc.LineTo(x + 56, 465);
    dc.MoveTo(x, 410);
    dc.LineTo(x, 521);
    dc.MoveTo(x + 61, 410);
    dc.LineTo(x + 61, 521);
  }
  return image;
}

// The sensor-memory screen: its buttons, the value panel and the reading list.
gfx::Image MeasurePicture() {
  gfx::Image image = gfx::Image::Create(kScreenWidth, kScreenHeight);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, kBack);
  dc.FillSolidRect(gfx::Rect{310, 66, 700, 92}, kPanel);
  dc.FillSolidRect(gfx::Rect{320, 120, 820, 760}, gfx::RGB(64, 60, 60));
  Buttons(dc, 0,
          {{150, 543, 306, 589},
           {24, 597, 306, 649},
           {24, 653, 306, 703},
           {1101, 58, 1252, 103},
           {39, 556, 60, 577},
           {113, 556, 134, 577},
           {901, 597, 1183, 647}});
  return image;
}

// The sensor of the sensor-memory screen's picture box (372 x 344): a hand-held body with its
// display and measuring port; `kind` 0..4 gives each family its own body colour and port.
gfx::Image InstrumentPicture(int kind) {
  constexpr int kWidth = 372, kHeight = 344;
  static constexpr gfx::Color kBodies[5] = {gfx::RGB(70, 90, 120), gfx::RGB(180, 180, 186), gfx::RGB(60, 60, 66),
                                            gfx::RGB(200, 120, 40), gfx::RGB(40, 110, 90)};
  gfx::Image image = gfx::Image::Create(kWidth, kHeight);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, kWidth, kHeight}, gfx::RGB(0, 0, 0));
  const gfx::Color body = kBodies[std::clamp(kind, 0, 4)];
  dc.FillSolidRect(gfx::Rect{96, 24, 276, 320}, body);
  dc.FillSolidRect(gfx::Rect{116, 48, 256, 150}, gfx::RGB(20, 40, 30));  // the display
  dc.FillSolidRect(gfx::Rect{124, 56, 248, 142}, gfx::RGB(90, 170, 120));
  for (int b = 0; b < 3; ++b)
    dc.FillSolidRect(gfx::Rect{126 + 44 * b, 176, 158 + 44 * b, 200}, gfx::RGB(220, 220, 220));
  // The port: round for the spectrophotometers, a slot for the multi-angle heads.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 3, gfx::RGB(230, 230, 230)});
  dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(10, 10, 10)});
  if (kind == 0 || kind == 3 || kind == 4)
    dc.FillSolidRect(gfx::Rect{136, 252, 236, 292}, gfx::RGB(10, 10, 10));
  else
    dc.Ellipse(156, 236, 216, 296);
  return image;
}

gfx::Image MasterBackground() {
  gfx::Image image = gfx::Image::Create(600, 760);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, 600, 760}, gfx::RGB(40, 38, 38));
  dc.FillSolidRect(gfx::Rect{20, 60, 560, 750}, kBack);
  dc.FillSolidRect(gfx::Rect{577, 67, 593, 744}, kTrack);
  dc.FillSolidRect(gfx::Rect{577, 67, 593, 83}, kTab);
  dc.FillSolidRect(gfx::Rect{577, 728, 593, 744}, kTab);
  for (int r = 0; r < 10; ++r) {
    const int y = MasterRowTop(r);
    dc.FillSolidRect(gfx::Rect{26, y + 14, 53, y + 41}, gfx::RGB(120, 120, 120));
  }
  return image;
}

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
  dc.FillSolidRect(gfx::Rect{16, 16, 1264, 752}, caller == 0 ? gfx::RGB(64, 60, 60) : gfx::RGB(56, 60, 66));
  dc.FillSolidRect(gfx::Rect{36, 374, 291, 545}, gfx::RGB(0, 0, 0));
  dc.FillSolidRect(gfx::Rect{35, 551, 291, 575}, kTrack);
  return image;
}

// A sparkle chart: the square of the panel with its two axes through the centre and the ring of
// one full scale (`radius` pixels), the vectors drawn over it by the painters.
gfx::Image SparkleChart(int size, int radius) {
  gfx::Image image = gfx::Image::Create(size, size);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, size, size}, gfx::RGB(30, 30, 34));
  const int c = size / 2;
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 120)});
  dc.MoveTo(4, c);
  dc.LineTo(size - 4, c);
  dc.MoveTo(c, 4);
  dc.LineTo(c, size - 4);
  dc.SelectBrush(gfx::Brush{gfx::BS_NULL, gfx::RGB(0, 0, 0)});
  dc.Ellipse(c - radius, c - radius, c + radius, c + radius);
  return image;
}

}  // namespace

void RegisterTouchBitmaps() {
  for (int generation = 0; generation < 2; ++generation)
    for (int screen = 0; screen < 8; ++screen)
      Register(std::string(generation == 1 ? "HRW2_" : "HRW_") + std::string(MenuBitmapName(screen)),
               MenuPicture(screen, generation));
  for (const char* prefix : {"HRW_", "HRW2_"}) {
    Register(std::string(prefix) + "WEIGH1", WeighingPicture());
    Register(std::string(prefix) + "MEASURE", MeasurePicture());
  }
  Register("HRW_MASTER", MasterBackground());
  for (int kind = 0; kind < 5; ++kind) Register("HRW_SP" + std::to_string(kind), InstrumentPicture(kind));
  Register("HRW_scrollV", Thumb(16, 48));
  Register("HRW_scrollH", Thumb(48, 16));
  for (int caller = 0; caller < 2; ++caller)
    for (const char* prefix : {"HRW_", "HRW2_"})
      Register(std::string(prefix) + (caller == 0 ? "HISTORY1" : "HISTORY2"), HistoryBackground(caller));
  Register("HRW_scrollH2", Thumb(48, 24));
  // The sparkle charts of the job pages (48 pixels a scale), the history (42) and the colour
  // management (its 220-pixel panel).
  Register("image_140", SparkleChart(140, 48));
  Register("image_115", SparkleChart(115, 42));
  Register("image_220", SparkleChart(220, 83));
}

}  // namespace app::touch
