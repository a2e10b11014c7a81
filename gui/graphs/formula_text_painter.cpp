#include "gui/graphs/formula_text_painter.h"

#include <algorithm>
#include <string>

#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kColorantColour = gfx::RGB(100, 190, 190);
constexpr gfx::Color kAdditiveColour = gfx::RGB(190, 190, 100);
constexpr gfx::Color kTotalColour = gfx::RGB(55, 255, 55);
constexpr gfx::Color kBatchColour = gfx::RGB(0, 255, 0);

// Where each block of a grouped layout starts (x, first row), and each layer's total.
struct Place {
  int x = 0, row = 0;
};
// The places are matched to the blocks by index, and the totals to the layers, so both lists must
// follow the order of the core layout's blocks.
struct GroupedScreen {
  core::FormulaBlocks blocks;
  Place block[8];
  Place total[2];
  int y_offset;  // y = 13 row - y_offset
  // Rows by which a strip's top lies above 13 × row. For row 1 and 0.45 the strip starts at
  // trunc(13 × 0.55) = 7, while the text at offset 7 starts at 6.
  double swatch_d;
};

// The three screens are built once, on the first call, and shared afterwards. Any kind other than
// three-coat and candy gets the whole-formula screen.
const GroupedScreen& ScreenOf(FormulaTextKind kind) {
  static const GroupedScreen kWhole{
      core::WholeGroupedBlocks(), {{29, 1}, {29, 7}, {259, 1}, {259, 4}}, {{259, 7}, {}}, 7, 0.45};
  // Base blocks (absorption 1-4, flop 1) stand on the right, the top blocks on the left.
  static const GroupedScreen kThree{core::FormulaLayoutBlocks(4),
                                    {{259, 1}, {259, 5}, {29, 1}, {29, 3}, {29, 6}, {29, 9}},
                                    {{259, 6}, {29, 11}},
                                    9,
                                    0.55};
  static const GroupedScreen kCandy{core::FormulaLayoutBlocks(6),
                                    {{29, 1}, {29, 5}, {29, 8}, {259, 1}, {259, 4}, {259, 6}},
                                    {{259, 3}, {259, 7}},
                                    7,
                                    0.55};
  return kind == FormulaTextKind::kThreeCoat ? kThree : kind == FormulaTextKind::kCandy ? kCandy : kWhole;
}

// Must hold before an id is used as an index into the names or spectra; a negative id counts as an
// empty slot.
bool ValidId(int id) { return id >= 0 && id < core::kColorantSlots; }

// The name is read as a field of at most 64 characters. Neither index is checked here, so callers
// test the id first.
std::string NameOf(int category, int id) {
  return platform::text::FromField(std::span<const char>(core::ColorantName[category][id], 64));
}

// Picks a format with one double argument: the first index is 0 for a single-layer text and 1 +
// layer otherwise. The English texts put 26 characters before the figure, as the colorant lines do
// (1 digit, 24 for the name, 1 blank), so the figures line up in a fixed-pitch font. A new text
// has to keep that width.
const char* TotalFormat(bool japanese, int amount_mode, int layer, bool layered) {
  static const char* const kFormats[3][2][2] = {
      {{"                    total %6.2f%%", "                    total %8.2f"},
       {"                 原色合計 %6.2f%%", "                 原色合計 %8.2f"}},
      {{"               Base total %6.2f%%", "               Base total %8.2f"},
       {"            Base 原色合計 %6.2f%%", "            Base 原色合計 %8.2f"}},
      {{"                Top total %6.2f%%", "                Top total %8.2f"},
       {"             Top 原色合計 %6.2f%%", "             Top 原色合計 %8.2f"}}};
  return kFormats[layered ? 1 + layer : 0][japanese ? 1 : 0][amount_mode == 1 ? 1 : 0];
}

// One blank more than in the colorant totals, because additive lines carry a two-digit number: 2 +
// 24 + 1 = 27 characters before the figure.
const char* AdditiveTotalFormat(bool japanese, int amount_mode, int layer, bool layered) {
  static const char* const kFormats[3][2][2] = {
      {{"                    total  %6.2f%%", "                    total  %8.2f"},
       {"           バインダー合計  %6.2f%%", "           バインダー合計  %8.2f"}},
      {{"               Base total  %6.2f%%", "               Base total  %8.2f"},
       {"      Base バインダー合計  %6.2f%%", "      Base バインダー合計  %8.2f"}},
      {{"                Top total  %6.2f%%", "                Top total  %8.2f"},
       {"       Top バインダー合計  %6.2f%%", "       Top バインダー合計  %8.2f"}}};
  return kFormats[layered ? 1 + layer : 0][japanese ? 1 : 0][amount_mode == 1 ? 1 : 0];
}

// The batch a layer's weights are for.
double BatchOf(const FormulaTextInput& in, const FormulaTextStyle& st, int layer) {
  // With one_batch both layers are weighed against batch[1]; otherwise batch[0] belongs to the
  // base and batch[1] to the top.
  return st.one_batch ? in.batch[1] : in.batch[layer == 1 ? 1 : 0];
}

// In amount mode 1, 12.5 percent of a batch of 400 is shown as 50.00; in other modes the
// percentage goes through unchanged.
double Shown(double percent, double batch, int amount_mode) {
  return amount_mode == 1 ? percent * batch / 100.0 : percent;
}

void Line(gfx::Canvas& dc, gfx::Color colour, int x, int y, const std::string& text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// Width 1 gives a one-digit number, otherwise two digits. The slot form drops the blank after the
// name, so its figure still starts after 26 characters and stays above the totals. A name longer
// than 24 characters is not cut and pushes the figure to the right.
std::string ColorantLine(int number, int width, const std::string& name, double amount, int amount_mode, bool slot) {
  const char* f = width == 1 ? (amount_mode == 1 ? "%01d%-24s %8.2f" : "%01d%-24s %6.2f%%")
                  : slot     ? (amount_mode == 1 ? "%02d%-24s%8.2f" : "%02d%-24s%6.2f%%")
                             : (amount_mode == 1 ? "%02d%-24s %8.2f" : "%02d%-24s %6.2f%%");
  return Format(f, number, name.c_str(), amount);
}

// The dashes and blanks are counted so that the line is as long as a filled one: 34 characters for
// a one-digit weight line, 33 with the percent sign.
std::string EmptyLine(int number, int width, int amount_mode) {
  const char* f =
      width == 1
          ? (amount_mode == 1 ? "%01d -----------------------     0.00" : "%01d -----------------------   0.00%%")
          : (amount_mode == 1 ? "%02d -----------------------     0.00" : "%02d -----------------------   0.00%%");
  return Format(f, number);
}

// A strip waiting to be painted: which colorant, its text row, its x range and its upward shift in
// rows.
struct Swatch {
  int category, id, row, left, right;
  double d;
};

void LayerBatchLines(gfx::Canvas& dc, const FormulaTextInput& in, const FormulaTextStyle& st) {
  dc.SetTextColor(kBatchColour);
  dc.TextOut(470, 123, Format(st.japanese ? " TOP ｻｲｽﾞ %7.1f" : " TOP SIZE %7.1f", BatchOf(in, st, 1)));
  dc.TextOut(470, 136, Format(st.japanese ? "BASE ｻｲｽﾞ %7.1f" : "BASE SIZE %7.1f", BatchOf(in, st, 0)));
}

// Empty slots keep their line and their number, so a colorant's place on the screen depends on its
// slot alone.
void PaintGrouped(gfx::Canvas& dc, const FormulaTextInput& in, const FormulaTextStyle& st,
                  std::vector<Swatch>& swatches) {
  const GroupedScreen& screen = ScreenOf(in.kind);
  const bool layered = in.kind != FormulaTextKind::kWhole;
  // Start of each category's run in the flat id and amount arrays, indexed by category number.
  static constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  double totals[2] = {0, 0};
  for (int k = 0; k < screen.blocks.count; ++k) {
    const core::FormulaBlock& b = screen.blocks.block[k];
    const double batch = BatchOf(in, st, b.layer);
    for (int i = b.slots.from; i < b.slots.to; ++i) {
      const int slot = kFirst[b.category] + i;
      const int row = screen.block[k].row + (i - b.slots.from);
      const int number = i - b.slots.from + 1;
      const int x = screen.block[k].x, y = 13 * row - screen.y_offset;
      const int id = in.grouped_ids[slot];
      // An id outside the names table is shown as an empty slot.
      if (!ValidId(id)) {
        Line(dc, kColorantColour, x, y, EmptyLine(number, 1, st.amount_mode));
        continue;
      }
      const double percent = in.grouped_amounts[slot];
      // Summed in percent and converted once, so the total does not gather the rounding of the
      // printed lines.
      totals[b.layer] += percent;
      Line(dc, kColorantColour, x, y,
           ColorantLine(number, 1, NameOf(b.category, id), Shown(percent, batch, st.amount_mode), st.amount_mode,
                        false));
      // Text at x 29 has its strip at 3 to 25, text at 259 at 233 to 255: four units clear of the
      // text in both columns.
      const bool left = x < 200;
      swatches.push_back({b.category, id, row, left ? 3 : 233, left ? 25 : 255, screen.swatch_d});
    }
  }
  for (int l = 0; l < screen.blocks.layers; ++l)
    Line(dc, kTotalColour, screen.total[l].x, 13 * screen.total[l].row - screen.y_offset,
         Format(TotalFormat(st.japanese, st.amount_mode, l, layered),
                Shown(totals[l], BatchOf(in, st, l), st.amount_mode)));
  if (st.amount_mode != 1) return;
  if (!layered) {
    dc.SetTextColor(kBatchColour);
    dc.TextOut(470, 3, Format(st.japanese ? "      ｻｲｽﾞ %7.1f" : "BATCH SIZE %7.1f", BatchOf(in, st, 0)));
  } else {
    LayerBatchLines(dc, in, st);
  }
}

// Counts the shown slots of each layer first, since the counts decide between two columns and one
// running list.
void PaintSlots(gfx::Canvas& dc, const FormulaTextInput& in, const FormulaTextStyle& st,
                std::vector<Swatch>& swatches) {
  // Slots with an id or class outside the tables, or another layer byte, are left out.
  auto shown = [&](int i, int layer) {
    return in.slot_ids[i] != -1 && ValidId(in.slot_ids[i]) && in.slot_classes[i] <= 3 && in.slot_layers[i] == layer;
  };
  int counts[2] = {0, 0};
  for (int i = 0; i < 15; ++i)
    for (int l = 0; l < 2; ++l) counts[l] += shown(i, l) ? 1 : 0;
  double totals[2] = {0, 0};
  auto line = [&](int layer, int i, int number, int x, int y, int swatch_row) {
    const double percent = in.slot_amounts[i];
    totals[layer] += percent;
    Line(dc, kColorantColour, x, y,
         ColorantLine(number, 2, NameOf(in.slot_classes[i], in.slot_ids[i]),
                      Shown(percent, BatchOf(in, st, layer), st.amount_mode), st.amount_mode, true));
    const bool left = x < 200;
    swatches.push_back({in.slot_classes[i], in.slot_ids[i], swatch_row, left ? 3 : 233, left ? 25 : 255, 0.55});
  };
  auto total = [&](int layer, int x, int y) {
    Line(dc, kTotalColour, x, y,
         Format(TotalFormat(st.japanese, st.amount_mode, layer, true),
                Shown(totals[layer], BatchOf(in, st, layer), st.amount_mode)));
  };
  // Each layer has its own column, base left and top right, with slots packed upwards and the
  // total directly below the last line.
  if (counts[0] <= 10 && counts[1] <= 10) {
    int rows[2] = {0, 0};
    for (int i = 0; i < 15; ++i)
      for (int l = 0; l < 2; ++l)
        if (shown(i, l)) {
          const int row = ++rows[l];
          line(l, i, row, l == 0 ? 29 : 259, 4 + 13 * (row - 1), row);
        }
    total(0, 29, 4 + 13 * rows[0]);
    total(1, 259, 4 + 13 * rows[1]);
  } else {
    int L = 0;
    auto at = [](int L, int& x, int& y, int& row) {
      x = L <= 10 ? 29 : 259;
      y = L <= 10 ? 4 + 13 * L : 4 + 13 * (L - 11);
      row = L <= 10 ? L + 1 : L - 10;
    };
    int x, y, row;
    for (int l = 0; l < 2; ++l) {
      for (int i = 0; i < 15; ++i) {
        if (!shown(i, l)) continue;
        at(L, x, y, row);
        // The base total has taken a line by the time the top layer starts, so L already is the
        // next number: 11 base colorants use L 0 to 10, the total L 11, and the first top colorant
        // at L 12 is number 12.
        line(l, i, l == 0 ? L + 1 : L, x, y, row);
        ++L;
      }
      at(L, x, y, row);
      total(l, x, y);
      ++L;
    }
  }
  if (st.amount_mode == 1) LayerBatchLines(dc, in, st);
}

// The ten additive slots form one column, or for a layered formula two of five: slots 0 to 4 for
// the base, 5 to 9 for the top. No swatches are queued.
void PaintAdditives(gfx::Canvas& dc, const FormulaTextInput& in, const FormulaTextStyle& st) {
  const bool layered = in.kind != FormulaTextKind::kWhole;
  struct Column {
    int layer, from, to, x;
  };
  // The three-coat text puts its top additives first, the other layered texts their base.
  const Column whole[] = {{0, 0, 10, 20}};
  const Column top_first[] = {{1, 5, 10, 20}, {0, 0, 5, 250}};
  const Column base_first[] = {{0, 0, 5, 20}, {1, 5, 10, 250}};
  std::span<const Column> columns = !layered                                 ? std::span<const Column>(whole)
                                    : in.kind == FormulaTextKind::kThreeCoat ? std::span<const Column>(top_first)
                                                                             : std::span<const Column>(base_first);
  for (const Column& c : columns) {
    const double batch = layered ? BatchOf(in, st, c.layer) : BatchOf(in, st, 0);
    double total = 0;
    for (int k = c.from; k < c.to; ++k) {
      const int row = k - c.from + 1;
      const int y = 13 * row - 7;
      const int id = in.additive_ids[k];
      if (!ValidId(id)) {
        Line(dc, kAdditiveColour, c.x, y, EmptyLine(row, 2, st.amount_mode));
        continue;
      }
      total += in.additive_amounts[k];
      Line(dc, kAdditiveColour, c.x, y,
           ColorantLine(row, 2, NameOf(core::kFlopControl, id), Shown(in.additive_amounts[k], batch, st.amount_mode),
                        st.amount_mode, false));
    }
    // y 136 is row 11 (13 × 11 - 7), just below ten lines; the columns of five put their total
    // there too.
    Line(dc, kTotalColour, c.x, 136,
         Format(AdditiveTotalFormat(st.japanese, st.amount_mode, c.layer, layered),
                Shown(total, batch, st.amount_mode)));
  }
  if (st.amount_mode != 1) return;
  const char* japanese = in.kind == FormulaTextKind::kSlots ? "　    ｻｲｽﾞ %7.1f" : "      ｻｲｽﾞ %7.1f";
  dc.SetTextColor(kBatchColour);
  dc.TextOut(470, 3, Format(st.japanese ? japanese : "BATCH SIZE %7.1f", BatchOf(in, st, layered ? 1 : 0)));
}

}  // namespace

// Returns a pointer into the global tables, or null for an index out of range. Categories 1 and 2
// share the effect tables, entry category - 1.
const core::AngleSpectra* ColorantLevelSpectra(int category, int id, int block) {
  if (!ValidId(id) || category < 0 || category > 3 || block < 0 || block > 2) return nullptr;
  if (category == core::kAbsorption) return &core::ClLevelSpectraW[id][block];
  if (category == core::kFlopControl) return &core::FfLevelSpectraW[id][block];
  return &core::EffectTables[category - 1].LevelSpectraW[id][block];
}

// Pearls take level block 1, the others block 0. An invalid colorant gives five zero colours.
std::array<gfx::Color, 5> SwatchColours(int category, int id, int geometry_offset) {
  const core::AngleSpectra* block = ColorantLevelSpectra(category, id, category == core::kPearl ? 1 : 0);
  if (!block) return {};
  return SwatchColoursOf(*block, geometry_offset);
}

std::array<gfx::Color, 5> SwatchColoursOf(const core::AngleSpectra& spectra, int geometry_offset) {
  std::array<gfx::Color, 5> c{};
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int a = 0; a < 5; ++a) {
    // Geometries past the ends repeat the nearest one: offset 6 reads 6, 7, 8, 9, 9.
    const int g = std::clamp(a + geometry_offset, 0, 9);
    double curve[31] = {};
    // Bands from the configured count up to 31 stay zero.
    for (int b = 0; b < bands; ++b) curve[b] = spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    int rgb[3];
    core::SpectrumToDisplayRGB(curve, rgb);
    c[static_cast<std::size_t>(a)] = gfx::RGB(rgb[0], rgb[1], rgb[2]);
  }
  return c;
}

// Sixty strips of 1/80 row make the swatch 9.75 units high: row 1 with d 0.55 runs from y 5 to 15.
// A strip is only 0.1625 units high, so many have equal top and bottom after truncation.
void PaintSwatch(gfx::Canvas& dc, const std::array<gfx::Color, 5>& c, int left, int right, int row, double d) {
  static constexpr int kSegments[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
  for (int seg = 0; seg < 6; ++seg) {
    const gfx::Color p = c[static_cast<std::size_t>(kSegments[seg][0])];
    const gfx::Color q = c[static_cast<std::size_t>(kSegments[seg][1])];
    for (int s = 0; s < 10; ++s) {
      // Step 0 is the pure first colour and step 9 nine tenths of the way to the second, which the
      // next segment then starts with.
      auto mix = [&](int a, int b) { return static_cast<int>(a * (10 - s) / 10.0 + b * s / 10.0); };
      const gfx::Color colour =
          gfx::RGB(mix(gfx::GetRValue(p), gfx::GetRValue(q)), mix(gfx::GetGValue(p), gfx::GetGValue(q)),
                   mix(gfx::GetBValue(p), gfx::GetBValue(q)));
      const int k = 10 * seg + s;
      const int top = static_cast<int>(13.0 * (row - d + k / 80.0));
      const int bottom = static_cast<int>(13.0 * (row - d + (k + 1) / 80.0));
      dc.FillSolidRect(gfx::Rect{left, top, right, bottom}, colour);
    }
  }
}

void PaintFormulaText(gfx::Canvas& dc, const FormulaTextInput& input, const FormulaTextStyle& style) {
  if (style.formula_part == 1) {
    PaintAdditives(dc, input, style);
    return;
  }
  std::vector<Swatch> swatches;
  if (input.kind == FormulaTextKind::kSlots)
    PaintSlots(dc, input, style, swatches);
  else
    PaintGrouped(dc, input, style, swatches);
  // The strips come after all text.
  for (const Swatch& s : swatches)
    PaintSwatch(dc, SwatchColours(s.category, s.id, style.geometry_offset), s.left, s.right, s.row, s.d);
}

}  // namespace gui::graphs
