/*
 * Draws the current work as a sticker: its header terms, a table of tinter weights and, on the
 * full sheet, colour strips, measured values, a barcode and the date. Both drawing functions check
 * the current work and its sample, and draw nothing without them; then they share TermLine,
 * TinterTable and the rows from BuildTinterRows. Positions are in MM_LOMETRIC, tenths of a
 * millimetre with y growing upwards, so going down the sheet means subtracting. The factor s is 1
 * on paper and 2 on screen, and lengths that belong to the layout must be multiplied by it.
 */
#include "gui/reports/sticker.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "engine/recipe/job_fields.h"
#include "gui/reports/code39.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Returns an empty string for an index outside the table and for a blank name. TinterTable leaves
// a row with an empty name blank.
std::string TrimmedName(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return {};
  std::string name = platform::text::FromField(core::ColorantName[category][id]);
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
}

// Collects the table rows and their running total. An id of -1 marks an empty slot. Once
// kTinterRows rows are present, further entries are dropped along with their weight, so the total
// covers only the rows that were added.
class RowBuilder {
 public:
  explicit RowBuilder(double b) : b_(b) {}
  void Entry(int category, int id, double amount) {
    if (id == -1 || rows.size() >= kTinterRows) return;
    // The amount is a percentage of the batch: 12.5 of a batch of 1000 weighs 125.00.
    const double weight = amount * b_ / 100.0;
    rows.push_back({TrimmedName(category, id), Format("%.2f", weight)});
    total_ += weight;
  }
  // Like Entry, but the name comes from the flop control category and the weight is rounded to
  // float before it is printed and added, which can change the last digit.
  void Additive(int id, float amount) {
    if (id == -1 || rows.size() >= kTinterRows) return;
    const float weight = static_cast<float>(amount * b_ / 100.0);
    rows.push_back({TrimmedName(core::kFlopControl, id), Format("%.2f", weight)});
    total_ += weight;
  }
  // The total gets a row only if there is room. With `spacer`, an empty row follows and the sum
  // restarts at 0 even when the table is full, so that the next layer is totalled on its own.
  void Total(const char* label, bool spacer) {
    if (rows.size() < kTinterRows) rows.push_back({label, Format("%.2f", total_)});
    if (spacer) {
      if (rows.size() < kTinterRows) rows.push_back({});
      total_ = 0;
    }
  }
  std::vector<TinterRow> rows;

 private:
  double b_;
  double total_ = 0;
};

}  // namespace

// Lists the tinters in the order the coat type calls for, with totals. A coat type that matches
// none of the branches gives an empty list.
std::vector<TinterRow> BuildTinterRows(const core::WorkRecord& work, const ReportSample& s) {
  // BatchSize takes a non-const record, hence the cast.
  double b = engine::BatchSize(const_cast<core::WorkRecord&>(work));
  // A batch size of 1 or less is replaced by 1000, so an amount of 2.5 then prints as 25.00.
  if (b <= 1.0) b = 1000.0;
  RowBuilder r(b);
  // The range excludes `to`: (0, 5) and (5, 10) split the ten additives without overlap.
  const auto additives = [&](int from, int to) {
    for (int k = from; k < to; ++k) r.Additive(s.extra_ids[k], s.extra_amounts[k]);
  };
  // Adds the formula slots of the groups that belong to one coat, in the order of the group table.
  const auto groups = [&](int coat) {
    for (const FormulaGroup& g : FormulaGroups(work.CoatType)) {
      if (g.coat != coat) continue;
      for (int i = 0; i < g.slots; ++i)
        r.Entry(g.category, s.formula->Ids[g.first_slot + i], s.formula->Amounts[g.first_slot + i]);
    }
  };
  // The classes form the outer loop, so a layer's rows come out grouped by class and, within a
  // class, in slot order.
  const auto slot_layer = [&](int layer) {
    for (int cls = 0; cls < core::kColorantCategories; ++cls)
      for (int k = 0; k < core::kSlotCount; ++k)
        if (s.slots->Layers[k] == layer && s.slots->Classes[k] == cls)
          r.Entry(cls, s.slots->Ids[k], s.slots->Amounts[k]);
  };
  const int coat = work.CoatType;
  if (core::IsTwoCoat(coat)) {
    groups(0);
    additives(0, 10);
    r.Total("TOTAL", false);
  } else if (core::IsSolid(coat)) {
    // A solid coat takes the absorption slots from slot 0 on and a single flop control slot.
    for (int k = 0; k < core::kAbsorptionSlots; ++k)
      r.Entry(core::kAbsorption, s.formula->Ids[k], s.formula->Amounts[k]);
    r.Entry(core::kFlopControl, s.formula->Ids[core::kFlopSlot0], s.formula->Amounts[core::kFlopSlot0]);
    additives(0, 10);
    r.Total("TOTAL", false);
  } else if (core::IsLayeredGrouped(coat) || core::IsWorkSlotCoatType(coat)) {
    // The base layer with the first five additives, then the top with the others.
    const auto layer = [&](int l) { core::IsLayeredGrouped(coat) ? groups(l) : slot_layer(l); };
    layer(0);
    additives(0, 5);
    r.Total("BASE TOTAL", true);
    layer(1);
    additives(5, 10);
    r.Total("TOP TOTAL", false);
  }
  return r.rows;
}

namespace {

// The font selected in the canvas, as Arial of `points` at `weight`: its other attributes stay.
gfx::Font Arial(gfx::Canvas& dc, int points, int weight, bool underline) {
  gfx::Font f = dc.CurrentFont();
  // A negative height asks for the character height without the leading. It is counted in device
  // pixels, so it grows with the resolution: 4 points at 600 dpi give -33, and 40 points at 96 dpi
  // give -53.
  f.height = -static_cast<int>(std::lround(points * static_cast<double>(dc.GetDeviceCaps(gfx::LOGPIXELSY)) / 72.0));
  f.width = 0;
  f.weight = weight;
  f.face = "Arial";
  // Underlining is only switched on here; an underline already in the selected font stays.
  if (underline) f.underline = true;
  return f;
}

struct StickerFonts {
  gfx::Font label, value, table;
};
// Size a serves the labels and their underlined values, b the tables. All three fonts derive from
// the font selected at the time of the call.
StickerFonts MakeFonts(gfx::Canvas& dc, int a, int b, int weight) {
  return {Arial(dc, a, weight, false), Arial(dc, a, weight, true), Arial(dc, b, weight, false)};
}

// The first matching test decides, and an unlisted coat type gives an empty string.
std::string CoatText(int coat) {
  if (core::IsTwoCoat(coat)) return "2Coat";
  if (core::IsSolid(coat)) return "Solid";
  if (core::IsThreeCoat(coat)) return "3Coat";
  if (core::IsCandy(coat)) return "Candy";
  if (core::IsWorkSlotCoatType(coat)) return "Double Effect";
  return {};
}

void TermLine(gfx::Canvas& dc, const StickerFonts& f, const core::WorkRecord& w, int k, int x, int y) {
  const std::string caption = k <= 5 ? platform::text::FromField(core::SettingsBlock.TermCaptions[k - 1]) : "Coat Type";
  const std::string value = k <= 5 ? StickerTerm(w, k) : CoatText(w.CoatType);
  dc.SelectFont(f.label);
  const std::string label = caption + " : ";
  dc.TextOut(x, y, label);
  // Measured while the label font is still selected; after the change of font the width would no
  // longer match the drawn label.
  const int width = dc.GetTextExtent(label).cx;
  dc.SelectFont(f.value);
  dc.TextOut(x + width, y, value);
}

// DT_VCENTER works only together with DT_SINGLELINE. With y growing upwards, `top` is the larger
// number.
void CellText(gfx::Canvas& dc, const std::string& text, int left, int top, int right, int bottom, unsigned align) {
  gfx::Rect r{left, top, right, bottom};
  dc.DrawText(text, r, align | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

// A frame of 20 lines: the title, the column heads and 18 tinter rows, so entry j starts at line j
// + 2.
void TinterTable(gfx::Canvas& dc, const StickerFonts& f, const std::vector<TinterRow>& rows, int x0, int top, int pitch,
                 int s) {
  dc.SelectFont(f.table);
  // The empty brush keeps the frame from painting over the sticker's background.
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(x0, top, x0 + 530 * s, top - 20 * pitch);
  for (int k = 1; k <= 19; ++k) {
    dc.MoveTo(x0, top - pitch * k);
    dc.LineTo(x0 + 530 * s, top - pitch * k);
  }
  // The column divider starts one line down, so that the title spans both columns.
  dc.MoveTo(x0 + 400 * s, top - pitch);
  dc.LineTo(x0 + 400 * s, top - 20 * pitch);
  CellText(dc, "FORMULA AS BELOW", x0, top, x0 + 530 * s, top - pitch, gfx::DT_CENTER);
  CellText(dc, "Tinter Code", x0 + 10 * s, top - pitch, x0 + 400 * s, top - 2 * pitch, gfx::DT_LEFT);
  CellText(dc, "Weight", x0 + 400 * s, top - pitch, x0 + 520 * s, top - 2 * pitch, gfx::DT_RIGHT);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    // An empty name, such as the spacer between two layers, keeps its line but draws nothing.
    if (rows[j].name.empty()) continue;
    const int t = top - static_cast<int>(j + 2) * pitch, b = top - static_cast<int>(j + 3) * pitch;
    CellText(dc, rows[j].name, x0 + 10 * s, t, x0 + 400 * s, b, gfx::DT_LEFT);
    CellText(dc, rows[j].value, x0 + 400 * s, t, x0 + 520 * s, b, gfx::DT_RIGHT);
  }
}

gfx::Color Display(const core::Spectrum31& spectrum) {
  int rgb[3] = {};
  core::SpectrumToDisplayRGB(spectrum.data(), rgb);
  return gfx::RGB(rgb[0], rgb[1], rgb[2]);
}

// Paints the target in the left half and the sample in the right as six vertical fades. The
// canvas's background colour is restored at the end so that the fills do not affect later text.
void ColourStrip(gfx::Canvas& dc, const core::WorkRecord& w, const ReportSample& sample, int X, int T, int s) {
  const gfx::Color saved = dc.GetBkColor();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int n = 46 * s;
  // Pairs of positions in `c`, counted from 1. Each fade starts with the colour the last one ended
  // on: 3, 2, 1, 2, 3, 4, 5. Positions beyond the measured geometries stay 0, which is black.
  static constexpr int kBands[6][2] = {{3, 2}, {2, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
  const int half = static_cast<int>(305 * s / 2);
  for (int side = 0; side < 2; ++side) {
    const core::AngleSpectra& spectra = side == 0 ? w.TargetSpectra : *sample.spectra;
    gfx::Color c[11] = {};
    for (int g = 0; g < geometries; ++g) c[g + 1] = Display(spectra[g]);
    const int x0 = side == 0 ? X + 630 * s : X + 630 * s + half, x1 = side == 0 ? X + 630 * s + half : X + 935 * s;
    for (int k = 0; k < 6; ++k)
      for (int j = 0; j < n; ++j) {
        const gfx::Color a = c[kBands[k][0]], b = c[kBands[k][1]];
        // Mixes one channel linearly from a to b: at j = 0 it is all a, and at j = 23 of 46 half
        // of each.
        const auto ch = [&](int shift) {
          return static_cast<int>(((a >> shift) & 0xFF) * static_cast<double>(n - j) / n +
                                  ((b >> shift) & 0xFF) * static_cast<double>(j) / n);
        };
        dc.FillSolidRect(gfx::Rect{x0, T - k * n - j, x1, T - k * n - j - 1}, gfx::RGB(ch(0), ch(8), ch(16)));
      }
  }
  dc.SetBkColor(saved);
}

// Draws six rows of 35 below the strip, which ends 276 under T: the heads, L, A, B, Si and G.
void ColourValues(gfx::Canvas& dc, const StickerFonts& f, const ReportSample& sample, int X, int T, int s) {
  const int y1 = T - 315 * s, row = 35 * s;
  dc.SelectFont(f.table);
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(X + 630 * s, y1, X + 935 * s, y1 - 210 * s);
  for (int k = 1; k <= 5; ++k) {
    dc.MoveTo(X + 630 * s, y1 - row * k);
    dc.LineTo(X + 935 * s, y1 - row * k);
  }
  for (int x : {665, 755, 845}) {
    dc.MoveTo(X + x * s, y1);
    dc.LineTo(X + x * s, y1 - 210 * s);
  }
  const char* labels[] = {"L", "A", "B", "Si", "G"};
  for (int k = 0; k < 5; ++k)
    CellText(dc, labels[k], X + 640 * s, y1 - row * (k + 1), X + 665 * s, y1 - row * (k + 2), gfx::DT_LEFT);
  const int columns[3] = {665, 755, 845};
  const char* heads[] = {"15", "45", "110"};
  // Column c, row r, with row 0 for the heads. Each column is 90 wide, and the 10 taken off keeps
  // the number clear of the line on its right.
  const auto value_cell = [&](const std::string& text, int c, int r) {
    CellText(dc, text, X + columns[c] * s, y1 - row * r, X + (columns[c] + 90 - 10) * s, y1 - row * (r + 1),
             gfx::DT_RIGHT);
  };
  for (int c = 0; c < 3; ++c) value_cell(heads[c], c, 0);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Picks the geometries by index: 1, 3 and 5 when more than five were measured, otherwise 0, 1
  // and 2.
  const int shown[3] = {geometries > 5 ? 1 : 0, geometries > 5 ? 3 : 1, geometries > 5 ? 5 : 2};
  for (int c = 0; c < 3; ++c) {
    // A geometry that was not measured leaves its L, A and B cells empty.
    if (shown[c] >= geometries) continue;
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZ((*sample.spectra)[shown[c]], xyz, 99, 99);
    core::XYZToLab(xyz, lab, 99, 99);
    for (int k = 0; k < 3; ++k) value_cell(Format("%.2f", lab[k]), c, k + 1);
  }
  const int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  for (int c = 0; c < 3; ++c) value_cell(Format("%.2f", sample.texture[si[c]]), c, 4);
  value_cell(Format("%.2f", sample.texture[core::kTextureG]), 0, 5);
}

}  // namespace

// Draws four equal stickers, two by two and edge to edge. The map mode is set before the checks,
// so it changes even when nothing is drawn.
void DrawStickerSheet(gfx::Canvas& dc, bool printing, std::time_t now) {
  dc.SetMapMode(gfx::MM_LOMETRIC);
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  const auto sample = CurrentReportSample();
  if (!sample) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int s = printing ? 1 : 2;
  const StickerFonts fonts = printing ? MakeFonts(dc, 4, 3, 400) : MakeFonts(dc, 40, 38, 700);
  const gfx::Font saved_font = dc.SelectFont(fonts.label);

  const int H = 1380 * s;
  gfx::Image bitmap;
  int W = 0;
  if (bitmap.Load(platform::fs::HostPath("C:\\Corvane\\Data\\ZQWQB_STICKER.bmp")) && bitmap.Height() > 0) {
    // Keeps the picture's proportions at the fixed height: 800 by 1104 pixels at H = 1380 gives a
    // width of 1000.
    W = bitmap.Width() * H / bitmap.Height();
    // All four backgrounds are laid down before any content, so none can cover a neighbour's text.
    // The height is negative because the picture extends downwards.
    for (const auto& [x, y] : {std::pair{60, -100}, {60 + W, -100}, {60, -100 - H}, {60 + W, -100 - H}})
      dc.StretchBlt(x, y, W, -H, bitmap, 0, 0, bitmap.Width(), bitmap.Height(), gfx::SRCCOPY);
  } else {
    W = 1000 * s;  // without the bitmap the content keeps its own width
  }
  const std::vector<TinterRow> rows = BuildTinterRows(w, *sample);
  // These origins repeat those of the backgrounds, so the two lists must change together.
  for (const auto& [X, Y] : {std::pair{60, -100}, {60 + W, -100}, {60, -100 - H}, {60 + W, -100 - H}}) {
    const int T = Y - 586 * s;
    for (int k = 1; k <= 6; ++k) TermLine(dc, fonts, w, k, X + 50 * s, Y - 320 * s - 41 * s * (k - 1));
    TinterTable(dc, fonts, rows, X + 50 * s, T, 35 * s, s);
    ColourStrip(dc, w, *sample, X, T, s);
    ColourValues(dc, fonts, *sample, X, T, s);
    const std::string code = Code39Text(StickerTerm(w, 1));
    dc.SelectFont(fonts.table);
    // A code of two characters or fewer gets neither bars nor text.
    if (code.size() > 2) {
      const int left = X + 600 * s, right = X + 600 * s + (W - 620 * s);
      DrawCode39Barcode(dc, left, T - 560 * s, right, T - 700 * s, code);
      // The text is centred under the bars by its width in the table font, selected above.
      const int width = dc.GetTextExtent(code).cx;
      dc.TextOut(left + (right - left - width) / 2, T - 710 * s, code);
    }
    char date[16] = {};
    std::tm tm{};
    // The date is in the local time zone; ten characters and the terminator fit the buffer.
    localtime_r(&now, &tm);
    std::strftime(date, sizeof date, "%Y/%m/%d", &tm);
    dc.TextOut(X + (W - dc.GetTextExtent(date).cx) / 2, T - 735 * s, date);
  }
  dc.SelectFont(saved_font);
}

// Draws one sticker without background, colours, barcode or date. On paper it starts at (40, -30),
// on screen at (60, -40).
void DrawSimpleSticker(gfx::Canvas& dc, bool printing) {
  dc.SetMapMode(gfx::MM_LOMETRIC);
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  const auto sample = CurrentReportSample();
  if (!sample) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int s = printing ? 1 : 2;
  const StickerFonts fonts = MakeFonts(dc, printing ? 8 : 32, printing ? 8 : 32, 400);
  const gfx::Font saved_font = dc.SelectFont(fonts.label);
  const int x0 = 20 + 20 * s, y0 = -(20 + 10 * s);
  for (int k = 1; k <= 6; ++k) TermLine(dc, fonts, w, k, x0, y0 - 32 * s * (k - 1));
  // Six lines of 32 take up 192, so starting the table at 212 leaves a gap of 20, all times s.
  TinterTable(dc, fonts, BuildTinterRows(w, *sample), x0, y0 - 212 * s, 34 * s, s);
  dc.SelectFont(saved_font);
}

// The order of the terms differs from the numbers of the header fields: term 1 is HeaderText3,
// which also feeds the barcode. Any other k gives an empty string.
std::string StickerTerm(const core::WorkRecord& w, int k) {
  switch (k) {
    case 1:
      return platform::text::FromField(w.HeaderText3);
    case 2:
      return platform::text::FromField(w.HeaderText1);
    case 3:
      return platform::text::FromField(w.HeaderText2);
    case 4:
      return platform::text::FromField(w.HeaderText4);
    case 5:
      return platform::text::FromField(w.HeaderText5);
    default:
      return {};
  }
}

}  // namespace gui::reports
