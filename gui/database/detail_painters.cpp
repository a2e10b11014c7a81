/*
 * Draws the two areas of the pop-up. For the lower one BuildDetailRecordText first lays out lines,
 * swatches and comment as plain data, without a device context, and PaintDetailRecordText then
 * puts them on the screen. PaintDetailGraph fills the upper one in a fixed order: label, flake
 * strips, stored images, and last the texture or the colour graph. The graph helpers work in
 * logical units set by Map, and each Map call replaces the one before it on that context, so
 * drawing in other units has to be finished first. The band and geometry counts are read from the
 * shared settings at every paint.
 */
#include "gui/database/detail_painters.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::database {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr gfx::Color kFormulaColour = RGB(80, 210, 210), kTotalColour = RGB(55, 255, 55);
constexpr gfx::Color kHeaderColour = RGB(250, 200, 100), kTableColour = RGB(100, 180, 140);

// The swatches start one geometry later on the instruments whose first row is no face angle.
int SwatchGeometryShift() { return instruments::FirstStandardGeometry(core::CurrentInstrumentModel); }

// These two limits match the 10 by 31 size of the spectra, so loops and spans built on them stay
// inside the arrays whatever the settings hold.
int Bands() { return std::clamp<int>(core::MeasureConditions.BandCount, 0, 31); }
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

// Only the first Bands() values of the curve are integrated; the rest of the 31 are left out.
core::ColourTriple LabOf(const core::Spectrum31& curve) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(std::span<const double>(curve.data(), static_cast<std::size_t>(Bands())), xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The grouped layouts: which slots of the 15 go to which column and rows.
struct GroupRun {
  int category, first_slot, count;
  bool right;
  // Rows may be fractions: entry k of a run stands at first_row + k * row_step, and is turned into
  // pixels only when painted.
  double first_row, row_step;
};

class TextBuilder {
 public:
  // Keeps a reference, so the data must outlive the builder.
  explicit TextBuilder(const DetailItemData& d) : d_(d) {}
  DetailRecordText out;

  // Prints one run of slots and adds to total the raw amounts, not the quantities shown, because
  // Total scales the sum by the batch itself. With an amount of 12.5 and a batch of 200 the line
  // shows 25.00, while total grows by 12.5. An empty slot keeps its row but adds no amount and no
  // swatch. The line numbers start at 1 again in each run.
  void Grouped(const GroupRun& run, gfx::Color colour, double& total) {
    for (int k = 0; k < run.count; ++k) {
      const int slot = run.first_slot + k;
      const double row = run.first_row + k * run.row_step;
      const int id = d_.group_ids[slot];
      const int x = run.right ? 289 : 39;
      // An id no table holds is an empty line, never another colorant's.
      if (id < 0 || id >= core::kColorantSlots) {
        Line(x, row, colour, Format("%01d -------------------------     0.00", k + 1));
        continue;
      }
      const double quantity = d_.group_amounts[slot] * d_.batch / 100;
      total += d_.group_amounts[slot];
      Line(x, row, colour,
           Format("%01d%26s %8.2f", k + 1, panels::FormulaColorantName(run.category, id).c_str(), quantity));
      // The swatch stands left of its text: 13 to 35 before x = 39, or 263 to 285 before x = 289.
      out.swatches.push_back({run.category, id, row, run.right ? 263 : 13, run.right ? 285 : 35});
    }
  }
  // The blanks align the sum with the quantities above it. A grouped line has 1 + 26 + 1 + 8 = 36
  // characters, and 22 blanks + 6 for the word and its space + 8 make 36 too. Slot lines are 37
  // long and so need 23.
  void Total(bool right, double row, double sum, int blanks) {
    Line(right ? 289 : 39, row, kTotalColour,
         std::string(static_cast<std::size_t>(blanks), ' ') + Format("total %8.2f", sum * d_.batch / 100));
  }
  void Line(int x, double row, gfx::Color colour, std::string text) {
    out.lines.push_back({x, row, colour, std::move(text)});
  }

 private:
  const DetailItemData& d_;
};

// Chooses one of four layouts by coat code. In the grouped ones a slot's number alone decides its
// category, column and row, so the runs must cover the fifteen slots once each and match the order
// in which the readers pack them. Formula rows and totals end by row 11, as the header block
// starts at row 12.
void BuildFormula(const DetailItemData& d, TextBuilder& b) {
  using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
  double base = 0, top = 0;
  if (core::IsSingleLayerGroupedCode(d.coat_code)) {
    // One layer, so all four runs add to the same sum. The left column takes rows 1 to 9, the
    // right one rows 1 to 6 with the total at row 8.
    for (const GroupRun& r : {GroupRun{kAbsorption, 0, 6, false, 1, 1}, GroupRun{kMetallic, 6, 3, false, 7, 1},
                              GroupRun{kPearl, 9, 3, true, 1, 1}, GroupRun{kFlopControl, 12, 3, true, 4, 1}})
      b.Grouped(r, kFormulaColour, base);
    b.Total(true, 8, base, 22);
    return;
  }
  if (core::IsThreeCoatCode(d.coat_code)) {
    // The top coat takes ten slots on the right: 4 and 5, 6 to 11, 13 and 14, in rows 1 to 10. The
    // base coat takes the other five, 0 to 3 and 12, on the left. Each coat has its own sum.
    for (const GroupRun& r : {GroupRun{kAbsorption, 4, 2, true, 1, 1}, GroupRun{kMetallic, 6, 3, true, 3, 1},
                              GroupRun{kPearl, 9, 3, true, 6, 1}, GroupRun{kFlopControl, 13, 2, true, 9, 1}})
      b.Grouped(r, kFormulaColour, top);
    b.Total(true, 11, top, 22);
    b.Grouped({kAbsorption, 0, 4, false, 1, 1}, kTotalColour, base);
    b.Grouped({kFlopControl, 12, 1, false, 5, 1}, kTotalColour, base);
    b.Total(false, 6, base, 22);
    return;
  }
  if (core::IsCandyCode(d.coat_code)) {
    // Twelve lines and a total above the header block: the base column runs at a pitch of
    // ten rows for twelve steps, so nothing shares a row.
    constexpr double kStep = 10.0 / 12.0;
    for (const GroupRun& r :
         {GroupRun{kAbsorption, 0, 4, false, 1, kStep}, GroupRun{kMetallic, 6, 3, false, 1 + 4 * kStep, kStep},
          GroupRun{kPearl, 9, 3, false, 1 + 7 * kStep, kStep},
          GroupRun{kFlopControl, 12, 2, false, 1 + 10 * kStep, kStep}})
      b.Grouped(r, kFormulaColour, base);
    // 1 + 12 * 10 / 12 = 11, one row above the header block.
    b.Total(false, 1 + 12 * kStep, base, 22);
    b.Grouped({kAbsorption, 4, 2, true, 1, 1}, kTotalColour, top);
    b.Grouped({kFlopControl, 14, 1, true, 3, 1}, kTotalColour, top);
    b.Total(true, 4, top, 22);
    return;
  }
  // A coat code of no layout shows no formula (the header block and table still do): below
  // the slot codes the step's second record holds no slot view to read one from.
  if (d.coat_code < ::database::kSlotViewCoatCodes) return;
  // Declared outside the column loop, so the numbering runs on from the left column into the right
  // one.
  int number = 0;
  for (int column = 0; column < 2; ++column) {
    const bool right = column == 1;
    double sum = 0;
    int row = 0;
    const gfx::Color colour = right ? kFormulaColour : kTotalColour;
    for (int s = 0; s < 15 && d.has_formula; ++s) {
      const int id = d.slot_ids[s];
      // The left column skips layer 1 and the right one layer 0, so a slot of layer 0 stands left
      // and one of layer 1 right. Skipped slots use up neither a row nor a number.
      if (id == -1 || d.slot_layers[s] == (right ? 0 : 1)) continue;
      const int category = d.slot_classes[s];
      // Class and id are both checked before the name is looked up. Unlike in the grouped layouts,
      // an unknown colorant keeps its line with an empty name, and its amount still counts in the
      // sum.
      const bool known = category <= 3 && id >= 0 && id < core::kColorantSlots;
      const std::string name = known ? panels::FormulaColorantName(category, id) : std::string();
      ++row;
      sum += d.slot_amounts[s];
      b.Line(right ? 289 : 39, row, colour,
             Format("%02d %-26s %7.2f", ++number, name.c_str(), d.slot_amounts[s] * d.batch / 100));
      // The swatch reads the colorant's spectra: an id or class no table holds has none.
      if (known) b.out.swatches.push_back({category, id, static_cast<double>(row), right ? 270 : 20, right ? 285 : 35});
    }
    // The total follows the last line printed; a column without entries shows 0.00 at row 1.
    b.Total(right, row + 1, sum, 23);
  }
}

// The text columns are lined up by counting characters, so each character set needs a fixed-pitch
// font. A proportional one would push the quantities and the colour table out of line.
gfx::Font RecordFont() {
  switch (core::SettingsBlock.CharacterSetSetting) {
    case 1:
      return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
    case 2:
      return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
    default:
      return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  }
}

// Anisotropic W x H, y upwards, the origin at fractions of the client size.
void Map(gfx::Canvas& dc, gfx::Size client, int w, int h, double fx, double fy) {
  // The mode comes first, because Windows ignores extents set while the default mapping mode is
  // active.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  // The negative height turns the y axis upwards. With h = 800 and fy = 0.99 the origin lies 1 %
  // above the bottom edge, and y = 400 half the client height above that.
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(fx * client.cx), static_cast<int>(fy * client.cy));
}

gfx::Font KeyFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Frame(gfx::Canvas& dc, int l, int b, int r, int t) {
  // The first corner is repeated as the fifth point to close the outline. A polyline fills
  // nothing, so what lies inside the frame stays visible.
  const gfx::Point p[5] = {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}};
  dc.Polyline(p);
}

struct KeyText {
  const char* text;
  int x, y;
};

void Key(gfx::Canvas& dc, gfx::Size client, std::initializer_list<std::array<int, 4>> lines,
         std::initializer_list<KeyText> names, std::initializer_list<KeyText> ranges) {
  // The legend sets its own mapping and leaves it in place, so a graph has to call Map again
  // before it draws its data.
  Map(dc, client, 520, 131, 0.35, 105.0 / 131.0);
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  for (const auto& l : lines) Segment(dc, l[0], l[1], l[2], l[3]);
  dc.SelectFont(KeyFont(12));
  dc.SetTextColor(RGB(180, 180, 180));
  for (const KeyText& t : names) dc.TextOut(t.x, t.y, t.text);
  dc.SetTextColor(RGB(160, 170, 210));
  for (const KeyText& t : ranges) dc.TextOut(t.x, t.y, t.text);
}

void Circle(gfx::Canvas& dc, int x, int y, int r) { dc.Ellipse(x - r, y - r, x + r, y + r); }

void TextureGraph(gfx::Canvas& dc, gfx::Size client, const DetailItemData& d) {
  Key(dc, client, {{0, 0, 80, 0}, {0, 0, 0, 80}, {100, 0, 100, 80}, {125, 0, 125, 80}},
      {{"Sa", 35, 13}, {"Si", 3, 51}, {"Sg", 103, 51}, {"G", 128, 51}},
      {{" 0", -5, -2},
       {"50", 75, -2},
       {" 0", -15, 13},
       {"50", -15, 81},
       {" 0", 85, 13},
       {"20", 85, 81},
       {" 0", 110, 13},
       {"20", 110, 81}});
  // In these units the square is 1000 by 1000 and the bars are 1000 high; the scale factors
  // further down depend on that.
  Map(dc, client, 4320, 1152, 0.63, 11.2 / 12);
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      // Green grows with the product of both axes in 32 steps of 8. For i = j = 50 the product is
      // 0.25, v is about 43.5, 32 * v / 100 is about 13.9, and the cell gets 13 * 8 = 104.
      const double v = 100 * std::pow(i / 100.0 * (j / 100.0), 0.6);
      const int g = std::clamp(8 * static_cast<int>(std::floor(32 * v / 100)), 0, 255);
      dc.FillSolidRect(gfx::Rect{10 * i, 10 * j, 10 * i + 10, 10 * j + 10}, RGB(0, g, 0));
    }
  for (int j = 0; j < 100; ++j) {
    const int g = std::clamp(8 * static_cast<int>(std::floor(32 * j / 100.0)), 0, 255);
    dc.FillSolidRect(gfx::Rect{1100, 10 * j, 1320, 10 * j + 10}, RGB(0, g, 0));
    dc.FillSolidRect(gfx::Rect{1420, 10 * j, 1500, 10 * j + 10}, RGB(0, g, 0));
  }
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  for (int k = 100; k <= 900; k += 100) {
    Segment(dc, k, 0, k, 1000);
    Segment(dc, 0, k, 1000, k);
    Segment(dc, 1100, k, 1320, k);
    Segment(dc, 1420, k, 1500, k);
  }
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(170, 170, 170)});
  Frame(dc, 0, 0, 1000, 1000);
  Frame(dc, 1100, 0, 1320, 1000);
  Frame(dc, 1420, 0, 1500, 1000);
  // The square plots Sa across and Si up; the bars Sg per angle and G.
  const float* s = d.standard_texture;
  const float* t = d.sample_texture;
  // The factors follow from the axis ranges: Sa and Si run to 50 over 1000 units, which gives 20
  // per unit, and Sg and G run to 20, which gives 50. An Sa of 25 lands at 500, the middle of the
  // square. The values of one kind lie three places apart from angle to angle.
  auto sa = [](const float* v, int k) { return static_cast<int>(20 * v[core::kTextureSa15 + 3 * k]); };
  auto si = [](const float* v, int k) { return static_cast<int>(20 * v[core::kTextureSi15 + 3 * k]); };
  auto sg = [](const float* v, int k) { return static_cast<int>(50 * v[core::kTextureSg15 + 3 * k]); };
  auto g = [](const float* v) { return static_cast<int>(50 * v[core::kTextureG]); };
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(255, 255, 255)});
  // A line joins standard and sample only when both values are non-zero, so an unfilled side does
  // not pull a line to the axis.
  for (int k = 0; k < 3; ++k)
    if (s[core::kTextureSa15 + 3 * k] != 0 && t[core::kTextureSa15 + 3 * k] != 0)
      Segment(dc, sa(s, k), si(s, k), sa(t, k), si(t, k));
  for (int k = 0; k < 3; ++k)
    if (s[core::kTextureSg15 + 3 * k] != 0 && t[core::kTextureSg15 + 3 * k] != 0)
      Segment(dc, 1150 + 50 * k, sg(s, k), 1150 + 50 * k, sg(t, k));
  if (s[core::kTextureG] != 0 && t[core::kTextureG] != 0) Segment(dc, 1460, g(s), 1460, g(t));
  static constexpr gfx::Color kStandard[3] = {RGB(255, 55, 30), RGB(150, 30, 10), RGB(90, 10, 0)};
  static constexpr gfx::Color kSample[3] = {RGB(255, 55, 255), RGB(150, 30, 150), RGB(90, 10, 90)};
  dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  auto marks = [&](const float* v, const gfx::Color* colours, int r) {
    for (int k = 0; k < 3; ++k) {
      dc.SelectPen({gfx::PS_SOLID, 10, colours[k]});
      Circle(dc, sa(v, k), si(v, k), r);
      Circle(dc, 1150 + 50 * k, sg(v, k), r);
    }
    dc.SelectPen({gfx::PS_SOLID, 10, colours[2]});
    Circle(dc, 1460, g(v), r);
  };
  // The larger sample marks are drawn last and are filled, so where both values agree the sample's
  // circle covers the standard's.
  marks(s, kStandard, 15);
  marks(t, kSample, 25);
}

gfx::Color DisplayColour(double L, double a, double b) {
  core::ColourTriple xyz{};
  core::LabToXYZ({L, a, b}, xyz, 99, 99);
  float rgb[3] = {};
  core::XYZToWorkingRGB(xyz, rgb);
  // Lab values can fall outside what the screen can show; 1.2 * 255 = 306 is cut to 255, and a
  // negative part becomes 0.
  auto c = [](float v) { return std::clamp(static_cast<int>(v * 255), 0, 255); };
  return RGB(c(rgb[0]), c(rgb[1]), c(rgb[2]));
}

void ColourGraph(gfx::Canvas& dc, gfx::Size client) {
  Key(dc, client, {{0, 40, 80, 40}, {40, 0, 40, 80}, {100, 0, 100, 80}, {125, 0, 125, 80}},
      {{"a*", 81, 51}, {"b*", 35, 93}, {"L*", 103, 51}, {"F.I.", 128, 51}},
      {{"-100", -5, -2},
       {"100", 75, -2},
       {"-100", -15, 13},
       {"100", -15, 81},
       {" 0", 85, 13},
       {"200", 85, 81},
       {" 0", 110, 13},
       {"20", 110, 81}});
  const int w = core::CurrentWork;
  // The clamp keeps the reference inside the table even when the current index is -1.
  const core::WorkRecord& work = core::WorkTable[std::clamp(w, 0, core::kWorkCount - 1)];
  const int geometries = Geometries();
  core::ColourTriple lab[10] = {};
  for (int g = 0; g < geometries; ++g) lab[g] = LabOf(work.TargetSpectra[static_cast<std::size_t>(g)]);
  const double flop = core::FlopIndex(lab, 0);
  Map(dc, client, 1760, 469, 0.63, 11.2 / 12);
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j)
      dc.FillSolidRect(gfx::Rect{2 * i, 2 * j, 2 * i + 2, 2 * j + 2},
                       DisplayColour(50, (2 * i - 200) / 5.0, (2 * j - 200) / 5.0));
  for (int k = 0; k < 400; ++k) dc.FillSolidRect(gfx::Rect{420, k, 580, k + 1}, DisplayColour(k / 6.0, 0, 0));
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(170, 170, 170)});
  for (int r = 20; r <= 200; r += 20) {
    for (int s = 0; s <= 180; ++s) {
      // Steps of 2 degrees; s = 180 comes back to the starting angle and closes the circle. The
      // ten rings lie 10 chroma units apart, at 2 drawing units each.
      const double a = 2.0 * s * 3.1415926 / 180.0;
      const int x = static_cast<int>(200 + r * std::cos(a)), y = static_cast<int>(200 + r * std::sin(a));
      if (s == 0)
        dc.MoveTo(x, y);
      else
        dc.LineTo(x, y);
    }
  }
  for (int k = 1; k <= 19; ++k) {
    // The middle line is left out because the black axes take its place just after the grid.
    if (k == 10) continue;
    Segment(dc, 20 * k, 0, 20 * k, 400);
    Segment(dc, 0, 20 * k, 400, 20 * k);
  }
  for (int k = 1; k <= 19; ++k) {
    Segment(dc, 420, 20 * k, 580, 20 * k);
    Segment(dc, 610, 20 * k, 660, 20 * k);
  }
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(0, 0, 0)});
  Segment(dc, 200, 0, 200, 400);
  Segment(dc, 0, 200, 400, 200);
  for (int g = 0; g < geometries; ++g) {
    if (g == 0 || g == 2 || g == 4) continue;
    if (core::IsSolid(work.CoatType) && g != 3) continue;
    // Two drawing units per a* or b* unit with the centre at 200, so a* = -100 lies at 0 and 100
    // at 400.
    const int x = static_cast<int>(200 + 2 * lab[g][1]), y = static_cast<int>(200 + 2 * lab[g][2]);
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
    Segment(dc, x, 200, x, y);
    Segment(dc, 200, y, x, y);
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(50, 250, 10)});
    Segment(dc, 200, 200, x, y);
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(255, 5, 5)});
    dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));  // the device context's default brush
    Circle(dc, x, y, 10);
    // The bars start 25 units apart for each geometry: g = 1 gives 440, g = 3 gives 490 and g = 5
    // gives 540. Lightness is drawn at 2 units each, so the full height of 400 stands for 200, as
    // in the legend.
    const int bar = 440 + 25 * (g - 1);
    dc.FillSolidRect(gfx::Rect{bar, 0, bar + 30, static_cast<int>(2 * lab[g][0])}, RGB(130, 180, 100));
  }
  // Twenty units for each step of the index, which fills the height of 400 at 20.
  dc.FillSolidRect(gfx::Rect{620, 0, 650, static_cast<int>(20 * flop)}, RGB(150, 150, 150));
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(200, 220, 220)});
  // Frames and axes are drawn at the end, because the filled bars and circles may have covered
  // parts of them.
  Frame(dc, 0, 0, 400, 400);
  Frame(dc, 420, 0, 580, 400);
  Frame(dc, 610, 0, 660, 400);
  Segment(dc, 200, 0, 200, 400);
  Segment(dc, 0, 200, 400, 200);
}

}  // namespace

DetailRecordText BuildDetailRecordText(const DetailItemData& d) {
  TextBuilder b(d);
  BuildFormula(d, b);
  // A named record takes the place of the header block, so has_headers is not looked at for it.
  if (d.named_record) {
    b.Line(20, 12, kHeaderColour, ":" + d.name);
    // The comment may need several lines, so it is kept apart from the single-line texts and
    // wrapped by the painter.
    b.out.wrapped_comment = ":" + d.comment;
  } else if (d.has_headers) {
    // The rows do not follow the stored order: row 12 shows header 2, row 13 header 0, row 14
    // header 1, and the last two keep their places.
    constexpr int kOrder[5] = {2, 0, 1, 3, 4};
    for (int k = 0; k < 5; ++k) b.Line(20, 12 + k, kHeaderColour, ":" + d.headers[kOrder[k]]);
  }
  // A view's own target entry comes from the hit list's source but is no hit: it has no step.
  if (d.source == kSourceDatabaseHits && d.history_step >= 0)
    b.Line(
        20, 17, RGB(180, 180, 180),
        d.history_step == 0 ? std::string("HISTORY :FIRST BATCH") : Format("HISTORY :CORRECTION %d", d.history_step));
  b.Line(20, 18, RGB(0, 255, 0), Format("BATCH SIZE %8.2f", d.batch));
  // Only 0 prints the note. Sources without such a word keep the default -1 and stay silent.
  if (d.self_learning_word == 0) b.Line(20, 19, RGB(255, 0, 255), "NOT USE FOR SELF-LEARNING");
  b.Line(290, 12, kTableColour, "     L*     a*     b*     C*   h deg.");
  for (int g = 0; g < Geometries(); ++g) {
    const core::ColourTriple lab = LabOf(d.colour[static_cast<std::size_t>(g)]);
    core::ColourTriple lch{};
    core::LabToLCh(lab, lch);
    // The first LCh value is the same lightness as lab[0], so only chroma and hue are taken from
    // it.
    b.Line(290, 13 + g, kTableColour,
           Format("%d:%6.2f %6.2f %6.2f %6.2f %6.2f", g + 1, lab[0], lab[1], lab[2], lch[1], lch[2]));
  }
  // out is a member of the builder, so without the move the lines and swatches would be copied on
  // return.
  return std::move(b.out);
}

void PaintDetailRecordText(ui::Window frame, const DetailItemData& d) {
  ui::ClientDC dc(frame);
  const gfx::Rect client = frame.GetClientRect();
  dc.SelectFont(RecordFont());
  dc.FillSolidRect(client, RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const DetailRecordText text = BuildDetailRecordText(d);
  for (const DetailTextLine& l : text.lines) {
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(l.colour);
    // A row is 14 pixels high and fractions are cut off: row 1 + 10/12 gives 25.67 and is drawn at
    // 25.
    dc.TextOut(l.x, static_cast<int>(14 * l.row), l.text);
  }
  for (const DetailSwatch& s : text.swatches) {
    const panels::FormulaStripStyle style{14, s.left, s.right, SwatchGeometryShift(), 5, RGB(0, 0, 0)};
    panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(s.category, s.id, false), s.row, style);
  }
  if (!text.wrapped_comment.empty()) {
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(kHeaderColour);
    // The box starts at 182 = 14 * 13, directly below the name in row 12, and its right edge at
    // 220 keeps the comment clear of the colour table at x = 290.
    gfx::Rect box{20, 182, 220, 241};
    dc.DrawText(text.wrapped_comment, box, gfx::DT_WORDBREAK);
  }
}

void PaintDetailGraph(ui::Window frame, const DetailItemData& d, const DetailGraphInput& in) {
  const gfx::Rect client = frame.GetClientRect();
  const gfx::Size size{client.Width(), client.Height()};
  {
    // This context lives only inside the block, so its mapping is gone before the flake strips and
    // images are drawn.
    ui::ClientDC dc(frame);
    dc.FillSolidRect(client, RGB(0, 0, 0));
    Map(dc, size, 400, 800, 0.05, 0.99);
    dc.SelectFont(KeyFont(72));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(255, 255, 0));
    // An item that is no database hit has no entry of its own: the hit list's number at its
    // index would name an unrelated entry, so its label carries the item number alone.
    dc.TextOut(-10, 770, d.entry >= 0 ? Format("%05d:IDB%09d", d.index + 1, d.entry) : Format("%05d", d.index + 1));
  }
  const core::AngleSpectra* sets[2] = {&d.standard, &d.sample};
  // The standard takes the strip from 0 to 50 and the sample the one from 50 to 100, side by side.
  for (int k = 0; k < 2; ++k) {
    const graphs::FlakeImageLayout layout =
        graphs::FlakeStripLayout(client, 400, 800, 0.05f, 0.99f, 50 * k, 50 * (k + 1), 50, 650, 500);
    graphs::PaintFlakeImage(frame, layout, std::span<const core::Spectrum31>(*sets[k]), {}, 0, 0);
  }
  // A new context starts in pixels with y downwards, which the image positions below rely on. For
  // the same reason the images come before the graphs, which change the mapping.
  ui::ClientDC dc(frame);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  if (in.images != nullptr) {
    int cells = 0;
    // The number of images in a column must match the used entries of the same variation in
    // DetailImagePaths; a higher count would look at slots that are not filled, a lower one would
    // leave images out.
    switch (in.measure_type) {
      case 1:
      case 2:
        cells = 1;
        break;
      case 3:
      case 4:
        cells = 4;
        break;
      case 5:
      case 7:
        cells = 2;
        break;
      case 6:
      case 8:
        cells = 3;
        break;
      default:
        break;
    }
    // The images of a column share 108 pixels: 4 get 27 each and 3 get 36. The test avoids a
    // division by zero for a variation without images.
    const int height = cells > 0 ? 108 / cells : 0;
    for (int side = 0; side < 2; ++side)
      for (int c = 0; c < cells; ++c) {
        const gfx::Image& image = in.images[4 * side + c];
        if (image.Width() <= 0) continue;
        // Images are cut, not scaled: a cell shows at most 85 pixels across from the top left
        // corner of the picture. The standard's column starts at 170, the sample's at 255.
        dc.BitBlt(170 + 85 * side, 14 + height * c, std::min(85, image.Width()), std::min(height, image.Height()),
                  image, 0, 0, gfx::SRCCOPY);
      }
  }
  if (in.toggle == 0) TextureGraph(dc, size, d);
  if (in.toggle == 1) ColourGraph(dc, size);
}

}  // namespace gui::database
