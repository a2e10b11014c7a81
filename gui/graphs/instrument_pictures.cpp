#include "gui/graphs/instrument_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "instruments/instrument_models.h"
#include "platform/gfx/resources.h"

namespace gui::graphs {

namespace gfx = platform::gfx;
using gfx::RGB;

namespace {

// Picture id of each model 0..45; 0 for none.
constexpr int kPictureOfModel[46] = {
    134, 142,  0,    0,    143,  0,    0,    0,   159, 171,  // 0..9
    172, 134,  216,  216,  328,  286,  286,  286, 286, 294,  // 10..19
    294, 294,  320,  320,  302,  2286, 324,  325, 337, 337,  // 20..29
    337, 134,  172,  2288, 2288, 2289, 2289, 405, 405, 404,  // 30..39
    404, 2288, 2288, 432,  433,  2290,                       // 40..45
};
constexpr int kPictureWidth = 298, kPictureHeight = 206;
// Where the name starts and how wide it may run: the measuring window's pane is about 165
// pixels wide, the compact windows' wider.
constexpr int kNameLeft = 8, kNameRoom = 144;

gfx::Font PlateFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// The name is set in the corner the smallest pane shows: up to two lines (the part in
// brackets on the second), in the largest font that keeps each line inside it.
struct NameLayout {
  std::vector<std::string> lines;
  int height = 14;
};

NameLayout FitName(gfx::Canvas& dc, const std::string& name) {
  NameLayout out;
  const std::size_t bracket = name.find('(');
  out.lines = {name};
  for (; out.height >= 9; --out.height) {
    dc.SelectFont(PlateFont(out.height));
    if (dc.GetTextExtent(name).cx <= kNameRoom) return out;
    if (bracket != std::string::npos && bracket > 0) {
      const std::vector<std::string> two = {name.substr(0, bracket), name.substr(bracket)};
      if (dc.GetTextExtent(two[0]).cx <= kNameRoom && dc.GetTextExtent(two[1]).cx <= kNameRoom) {
        out.lines = two;
        return out;
      }
    }
  }
  out.height = 9;
  if (bracket != std::string::npos && bracket > 0) out.lines = {name.substr(0, bracket), name.substr(bracket)};
  return out;
}

}  // namespace

int InstrumentPictureResource(int model, bool vexa) {
  if (model < 0 || model > 45) return 0;
  if (vexa && ((model >= 37 && model <= 40) || model >= 43)) return 0;
  return kPictureOfModel[model];
}

void RegisterInstrumentPictures() {
  for (int model = 0; model < 46; ++model) {
    const int id = kPictureOfModel[model];
    // The first model of a picture names it.
    if (id == 0 || std::find(kPictureOfModel, kPictureOfModel + model, id) != kPictureOfModel + model) continue;
    if (gfx::LoadResource(id)) continue;
    gfx::Image picture = gfx::Image::Create(kPictureWidth, kPictureHeight);
    {
      gfx::Canvas dc(picture);
      dc.FillSolidRect(gfx::Rect{0, 0, kPictureWidth, kPictureHeight}, RGB(200, 204, 210));
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 3, RGB(60, 70, 90)});
      dc.SelectBrush(gfx::Brush::Null());
      dc.Rectangle(2, 2, kPictureWidth - 2, kPictureHeight - 2);
      // The name first, top left: a small pane shows that corner only.
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SetTextColor(RGB(20, 24, 40));
      const NameLayout name = FitName(dc, std::string(instruments::InstrumentModelName(model)));
      dc.SelectFont(PlateFont(name.height));
      for (std::size_t i = 0; i < name.lines.size(); ++i)
        dc.TextOut(kNameLeft, 6 + static_cast<int>(i) * (name.height + 2), name.lines[i]);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(60, 70, 90)});
      dc.SelectBrush(gfx::Brush::Solid(RGB(40, 44, 52)));
      dc.Rectangle(10, 44, kPictureWidth - 10, kPictureHeight - 16);  // the instrument's body
      dc.SelectBrush(gfx::Brush::Solid(RGB(230, 230, 230)));
      dc.Ellipse(kPictureWidth / 2 - 30, 80, kPictureWidth / 2 + 30, 140);  // its aperture
    }
    gfx::RegisterResource(id, picture);
  }
}

void PaintInstrumentPicture(gfx::Canvas& dc, gfx::Size size, int model, bool vexa) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(255, 255, 255));
  const int id = InstrumentPictureResource(model, vexa);
  if (id == 0) return;
  const auto picture = gfx::LoadResource(id);
  if (!picture || picture->IsNull()) return;
  const int w = std::min(picture->Width(), size.cx), h = std::min(picture->Height(), size.cy);
  if (w > 0 && h > 0) dc.BitBlt(0, 0, w, h, *picture, 0, 0, gfx::SRCCOPY);
}

}  // namespace gui::graphs
