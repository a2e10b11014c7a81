/*
 * Paints the tablet's start-up panel, busy text and formula panel, and supplies the layout tables
 * for the progress panel. The formula panel carries most of the logic: the coat type selects a
 * layout, the filled slots become numbered lines with weights taken as a percentage of the batch,
 * and each coat ends in a totals box. Colour swatches are gathered along the way and painted after
 * the coats. The painters keep nothing between calls: the formula comes in as a view, and the
 * start-up wave's phase belongs to the caller. Canvas settings are saved on entry and restored
 * before a painter returns.
 */
#include "gui/panels/tablet_panels.h"

#include <cmath>
#include <span>
#include <vector>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/panels/totals_box.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);
constexpr gfx::Color kGreen = gfx::RGB(150, 200, 150);
constexpr gfx::Color kGrey200 = gfx::RGB(200, 200, 200);
constexpr gfx::Color kGrey150 = gfx::RGB(150, 150, 150);
constexpr gfx::Color kPearlPink = gfx::RGB(200, 150, 200);
constexpr int kA = core::kAbsorption, kM = core::kMetallic, kP = core::kPearl, kF = core::kFlopControl;

// Rows of the worker's formula at 18-pixel lines.
constexpr FormulaLine kUsualLines[] = {
    {2, kA, 0, kGreen},    {3, kA, 1, kGreen},      {4, kA, 2, kGreen},      {5, kA, 3, kGreen},
    {6, kA, 4, kGreen},    {7, kA, 5, kGreen},      {9, kM, 0, kGrey200},    {10, kM, 1, kGrey200},
    {11, kM, 2, kGrey200}, {13, kP, 0, kPearlPink}, {14, kP, 1, kPearlPink}, {15, kP, 2, kPearlPink},
    {17, kF, 0, kGrey150}, {18, kF, 1, kGrey150},   {19, kF, 2, kGrey150},
};
// The first coat (absorption 1-4 and flop control 1) above the second.
constexpr FormulaLine kThreeCoatLines[] = {
    {2, kA, 0, kWhite},    {3, kA, 1, kWhite},    {4, kA, 2, kWhite},    {5, kA, 3, kWhite},    {6, kF, 0, kWhite},
    {8, kA, 4, kWhite},    {9, kA, 5, kWhite},    {10, kM, 0, kGrey200}, {11, kM, 1, kGrey200}, {12, kM, 2, kGrey200},
    {13, kP, 0, kGrey150}, {14, kP, 1, kGrey150}, {15, kP, 2, kGrey150}, {16, kF, 1, kGrey150}, {17, kF, 2, kGrey150},
};

// "TOTAL PROC：done/total" at (18, 594) above a 220-pixel bar on line 35.
constexpr BarStyle kTotalBar{.frame_left = 58,
                             .frame_right = 282,
                             .frame_top = -14,
                             .frame_bottom = 4,
                             .fill_left = 60,
                             .fill_top = -12,
                             .fill_bottom = 2,
                             .span = 220,
                             .clamp = false,
                             .label = kBlack,
                             .frame = gfx::RGB(30, 30, 150),
                             .fill = gfx::RGB(30, 250, 250),
                             .counter = kBlack};

// Both tables share everything but their rows. The table holds a span, not a copy, so the list
// passed in must have static lifetime, as the two arrays above have.
constexpr ProgressPanelTable Tablet(std::span<const FormulaLine> lines) {
  return {.line_height = 18,
          .title = {20, 10},
          .title_colour = gfx::RGB(230, 180, 230),
          .formula_x = 20,
          .name_width = 20,
          .formula = lines,
          .slots = nullptr,
          .label_x = 20,
          .counter_x = 260,
          .bar = kTotalBar,
          .bars = {},
          .total_label = nullptr,
          .total_bar_row = 35,
          .total_bar = kTotalBar,
          .total_line = {"TOTAL PROC\xEF\xBC\x9A", {18, 594}, gfx::RGB(0, 230, 230)},
          .preview = false};
}
constexpr ProgressPanelTable kTabletUsual = Tablet(kUsualLines);
constexpr ProgressPanelTable kTabletThreeCoat = Tablet(kThreeCoatLines);

// One line of the start-up sequence: its pixel row, its text and the index of its state in
// StartupPanelState::stages. Index 9 follows a colour rule of its own in PaintTabletStartupPanel.
struct StageLine {
  int y;
  const char* text;
  int word;
};
constexpr StageLine kStageLines[] = {
    {132, "WORK DATA READING......", 0},           {162, "PRIMARY DATA READING......", 1},
    {192, "PRIMARY DATA CALCULATING......", 2},    {222, "GAMUT DATA CALCULATING......", 3},
    {252, "DATABASE INDEX DATA READING......", 4}, {282, "DATABASE MASTER DATA CREATING......", 5},
    {402, "ALL DATA ARE READY COMPLETED.", 9},
};

// The busy texts exist in English and Japanese only; other languages show none.
constexpr core::LocalText kBusyTexts[] = {
    {"               ", "               "},
    {"Searching......", "\xE6\xA4\x9C\xE7\xB4\xA2\xE4\xB8\xAD......"},
    {"Calculating....", "\xE8\xA8\x88\xE7\xAE\x97\xE4\xB8\xAD......"},
    {"Preparing......", "\xE6\xBA\x96\xE5\x82\x99\xE4\xB8\xAD......"},
    {"Communicating..", "\xE9\x80\x9A\xE4\xBF\xA1\xE4\xB8\xAD......"},
};

// --- formula panels

// One line of a coat: a colorant (category 0..3) or an additive (category -1).
struct PanelLine {
  int category;
  int id;
  // Share of the batch: 25 percent of a 500 g batch is shown as 125 g.
  double percent;
};

// The lines of one coat and where they go. title_y and box_top are pixels, while first_row counts
// line heights, so row 12 at 18 pixels starts at y 216.
struct Coat {
  std::vector<PanelLine> lines;
  int title_y = -1;  // -1: no coat title
  int first_row = 2;
  int box_top = 0;
};

// The formula panel is in Japanese under Japanese, in English under any other language.
constexpr core::LocalText kCandidateTitle{"CANDIDATE :%02d", "\xE5\x80\x99\xE8\xA3\x9C      :%02d"};
constexpr core::LocalText kFirstBatchTitle{"HISTORY    :F", "\xE5\x88\x9D\xE5\x9B\x9E       :F"};
constexpr core::LocalText kCorrectionTitle{"HISTORY    :C%d", "\xE8\xA3\x9C\xE6\xAD\xA3       :C%d"};
constexpr core::LocalText kFirstCoat{"FIRST COAT",
                                     "\xE3\x83\x99\xE3\x83\xBC\xE3\x82\xB9\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x88"};
constexpr core::LocalText kSecondCoat{"SECOND COAT",
                                      "\xE3\x83\x88\xE3\x83\x83\xE3\x83\x97\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x88"};
constexpr core::LocalText kTotalLabel{"TOTAL", "\xE5\x90\x88\xE8\xA8\x88"};
constexpr core::LocalText kCurrentLabel{"CURRENT WEIGHT",
                                        "\xE7\x8F\xBE\xE5\x9C\xA8\xE3\x81\xAE\xE8\xA8\x88\xE9\x87\x8F"};
constexpr core::LocalText kOriginal{" Original ", " \xE6\xA4\x9C\xE7\xB4\xA2\xE7\xB5\x90\xE6\x9E\x9C "};
constexpr core::LocalText kCalculated{"Calculated", " \xE8\xA8\x88\xE7\xAE\x97\xE7\xB5\x90\xE6\x9E\x9C "};

// Looks up the name to print. An id outside the table gives an empty name, and the caller still
// prints the line with its number and weight.
std::string Name(int category, int id) {
  // A slot class beyond the four colorant tables (a damaged record) names nothing.
  if (id < 0 || id >= core::kColorantSlots || category >= core::kColorantCategories) return {};
  const int c = category < 0 ? kF : category;  // additives carry flop-control names
  return platform::text::FromField(core::ColorantName[c][id]);
}

// Appends the filled slots of one colorant group. from and to count within the group, to excluded:
// flop control 1 to 3 reads the group's second and third slot. An id of -1 marks an empty slot; a
// filled slot with amount 0 is kept.
void Grouped(const TabletFormulaView& v, std::vector<PanelLine>& out, int category, int from, int to) {
  const int base = category == kA   ? 0
                   : category == kM ? core::kMetallicSlot0
                   : category == kP ? core::kPearlSlot0
                                    : core::kFlopSlot0;
  for (int i = from; i < to; ++i)
    if (v.formula.Ids[base + i] != -1) out.push_back({category, v.formula.Ids[base + i], v.formula.Amounts[base + i]});
}
void Additives(const TabletFormulaView& v, std::vector<PanelLine>& out, int from, int to) {
  for (int i = from; i < to; ++i) {
    const auto id = v.additive_ids[static_cast<std::size_t>(i)];
    const float a = v.additive_amounts[static_cast<std::size_t>(i)];
    // Id 0 with amount 0 is treated as an unfilled entry, but id 0 with an amount is listed like
    // any other additive.
    if (id == -1 || (id == 0 && a == 0.0f)) continue;
    out.push_back({-1, id, a});
  }
}

// The six segments C3-C2-C1-C2-C3-C4-C5 of ten steps each, 80 steps per line height. A solid
// colour's absorption colorant shows the third step of its series with white.
void Swatch(gfx::Canvas& dc, int category, int id, int row, int line_height, bool solid) {
  // The range test on id has to come before the step table is indexed; an id that fails it takes
  // the ordinary swatch colours instead.
  const bool series = solid && category == kA && id >= 0 && id < core::kColorantSlots;
  // c[k - 1] is geometry k
  const auto c =
      series ? graphs::SwatchColoursOf(core::ClStepSpectraW[id][2], 1) : graphs::SwatchColours(category, id, 1);
  // Seven stops bound six segments, each running from one entry to the next.
  constexpr int kOrder[7] = {3, 2, 1, 2, 3, 4, 5};
  const float l = static_cast<float>(line_height), r = static_cast<float>(row);
  for (int seg = 0; seg < 6; ++seg) {
    const gfx::Color from = c[static_cast<std::size_t>(kOrder[seg] - 1)];
    const gfx::Color to = c[static_cast<std::size_t>(kOrder[seg + 1] - 1)];
    for (int q = 0; q < 10; ++q) {
      // Linear blend in tenths: from 100 to 200 at q 3 gives 70 + 60 = 130. q stops at 9, so a
      // segment's end colour appears as the first step of the next segment.
      auto mix = [&](int f, int t) { return static_cast<int>(f * (10 - q) / 10.0 + t * q / 10.0); };
      const gfx::Color colour =
          gfx::RGB(mix(gfx::GetRValue(from), gfx::GetRValue(to)), mix(gfx::GetGValue(from), gfx::GetGValue(to)),
                   mix(gfx::GetBValue(from), gfx::GetBValue(to)));
      const int s = seg * 10 + q;
      // The 60 steps cover three quarters of a line: row 2 at 18 pixels runs from y 36 to 49. A
      // step is then less than a pixel high, so many round to nothing and are skipped below. One
      // step's y1 is the next one's y0, which leaves no gaps.
      const int y0 = static_cast<int>(l * (r + static_cast<float>(s) / 80.0));
      const int y1 = static_cast<int>(l * (r + static_cast<float>(s + 1) / 80.0));
      if (y1 > y0) dc.FillSolidRect(gfx::Rect{10, y0, 40, y1}, colour);
    }
  }
}

// A swatch put off until the text and boxes are painted, with the row its line was written on.
struct Drawn {
  int row;
  PanelLine line;
};

// The total is that of the coat being closed, while the batch weight is the whole formula's and is
// the same in both boxes of a two-coat panel.
void CoatBox(gfx::Canvas& dc, const gfx::Rect& client, int top, double total, const TabletFormulaView& v,
             bool dark_labels) {
  const std::string sum = TabletWeight(total, v.decimal_mode) + "(g)";
  const std::string batch = TabletWeight(v.batch, v.decimal_mode) + "(g)";
  PaintTotalsBox(dc, client.left + 10, client.right - 10, top,
                 {50, kTotalLabel.For(v.language), sum, kCurrentLabel.For(v.language), batch, dark_labels});
}

}  // namespace

const ProgressPanelTable& TabletProgressTable(int coat_type) {
  return core::IsThreeCoat(coat_type) ? kTabletThreeCoat : kTabletUsual;
}

// MS Gothic has a fixed pitch, so columns padded with spaces line up.
gfx::Font TabletPanelFont(int height, int width) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                           "MS Gothic");
}

// Grey of the wave at pixel u, between 0 and 250 with a period of 300 pixels. At u equal to phase
// the sine is 0 and the grey 125; 25 pixels further it is 187. A larger phase moves the wave to
// the right.
int StartupWaveGrey(int u, int phase) {
  const double a = static_cast<double>(u - phase) / 300 * 2 * 3.1415926;
  return static_cast<int>((std::sin(a) + 1) * 125);
}

// state.stages is read at indices 0 to 5 and 9. Each call also moves the caller's phase, so
// repeated painting is what animates the wave.
void PaintTabletStartupPanel(gfx::Canvas& dc, const gfx::Rect& client, const StartupPanelState& state, int& phase) {
  dc.FillRect(client, gfx::Brush::Solid(kBlack));
  const int saved = dc.SaveDC();
  dc.SelectFont(TabletPanelFont(16, 10));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(120, 82, "SYSTEM START SEQUENCE");
  for (const StageLine& line : kStageLines) {
    const int w = state.stages[static_cast<std::size_t>(line.word)];
    // At 0 the closing line is written black on black and cannot be seen; at 1 or 2 it turns cyan.
    if (line.word == 9) {
      if (w == 0) dc.SetTextColor(kBlack);
      if (w == 1 || w == 2) dc.SetTextColor(gfx::RGB(0, 255, 255));
    } else if (w == 0) {
      dc.SetTextColor(gfx::RGB(70, 70, 70));
    } else if (w == 1) {
      dc.SetTextColor(gfx::RGB(250, 250, 100));
    } else if (w == 2) {
      dc.SetTextColor(gfx::RGB(100, 250, 100));
    }  // any other value keeps the colour of the line before
    dc.TextOut(40, line.y, line.text);
  }
  for (int u = 0; u < 300; ++u) {
    const int v = StartupWaveGrey(u, phase);
    dc.FillSolidRect(gfx::Rect{60 + u, 494, 62 + u, 500}, gfx::RGB(v, v, v));  // two wide: neighbours share one
  }
  const gfx::Pen old = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kWhite});
  const gfx::Point frame[] = {{58, 492}, {58, 502}, {364, 502}, {364, 492}, {58, 492}};
  dc.Polyline(frame);
  dc.SelectPen(old);
  dc.RestoreDC(saved);
  // 300 is one full period, so phases 300 and 0 look the same and the reset causes no jump beyond
  // one repeated picture.
  phase += 10;
  if (phase > 300) phase = 0;
}

// A kind outside 0 to 4 falls back to entry 0, the blank text.
std::string_view TabletBusyText(int kind, int language) {
  return kBusyTexts[kind < 0 || kind > 4 ? 0 : kind].Own(language);
}

// The text is painted opaque on black, so the spaces of kind 0 wipe a busy text painted earlier at
// the same place. A language without a text of its own leaves the canvas untouched.
void PaintTabletBusyText(gfx::Canvas& dc, int kind, int language) {
  if (TabletBusyText(kind, language).empty()) return;
  const int saved = dc.SaveDC();
  dc.SelectFont(TabletPanelFont(28, 16));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(100, 500, TabletBusyText(kind, language));
  dc.RestoreDC(saved);
}

// Pads to at least six characters so that weights align on the right: 12.5 becomes "  12.5" by
// default, " 12.50" in mode 1 and "12.500" in mode 2.
std::string TabletWeight(double grams, int decimal_mode) {
  switch (decimal_mode) {
    case 1:
      return Format("%6.2f", grams);
    case 2:
      return Format("%6.3f", grams);
    default:
      return Format("%6.1f", grams);
  }
}

// The name is padded to 22 characters but not cut, so a longer one pushes its weight to the right.
// It is copied into a string first because %s needs a terminated one.
std::string TabletFormulaLine(int number, std::string_view name, double grams, int decimal_mode) {
  return Format("%02d:%-22s ", number, std::string(name).c_str()) + TabletWeight(grams, decimal_mode) + "(g)";
}

bool PaintTabletFormulaPanel(gfx::Canvas& dc, const gfx::Rect& client, const TabletFormulaView& v) {
  // A work without a coat type (a negative one) shows as two-coat.
  const bool one_coat = v.coat_type <= core::kCoatFree || core::IsSingleLayerGrouped(v.coat_type);
  const bool three = core::IsThreeCoat(v.coat_type), candy = core::IsCandy(v.coat_type);
  const bool multi = core::IsWorkSlotCoatType(v.coat_type);
  // A coat type without a layout returns false before anything is drawn, so the panel keeps its
  // earlier contents.
  if (!one_coat && !three && !candy && !multi) return false;
  const int l = one_coat ? 20 : 18;
  const int x = one_coat ? 57 : 58;

  dc.FillRect(client, gfx::Brush::Solid(kBlack));
  const int saved = dc.SaveDC();
  dc.SelectFont(TabletPanelFont(14, 10));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  // A negative step shows a search candidate, 0 the first batch and n above 0 the nth correction.
  // Candidates count from 0 but are shown from 1, so candidate 4 reads 05.
  const std::string title = v.shown_step < 0    ? Format(kCandidateTitle.For(v.language).data(), v.candidate + 1)
                            : v.shown_step == 0 ? std::string(kFirstBatchTitle.For(v.language))
                                                : Format(kCorrectionTitle.For(v.language).data(), v.shown_step);
  dc.TextOut(120, one_coat ? 10 : 2, title);

  std::vector<Drawn> swatches;
  int number = 0;
  double total = 0.0;
  // Text stands on black until the first box; after it on what lies beneath, since filling the
  // box's rows leaves its last grey as the background colour.
  bool after_box = false;
  const auto background = [&] {
    if (after_box) {
      dc.SetBkMode(gfx::TRANSPARENT);
    } else {
      dc.SetBkColor(kBlack);
      dc.SetBkMode(gfx::OPAQUE);
    }
  };
  // Writes one numbered line and adds its weight to the coat's total. The total sums unrounded
  // grams, so it can differ in the last digit from the sum of the printed weights. Additives get
  // no swatch.
  auto line = [&](int row, const PanelLine& p) {
    const double grams = p.percent * v.batch / 100.0;
    total += grams;
    background();
    dc.SetTextColor(gfx::RGB(120, 210, 210));
    dc.TextOut(x, row * l, TabletFormulaLine(++number, Name(p.category, p.id), grams, v.decimal_mode));
    if (p.category >= 0) swatches.push_back({row, p});
  };
  auto coat_title = [&](int y, const core::LocalText& text) {
    background();
    dc.SetTextColor(gfx::RGB(170, 170, 170));
    dc.TextOut(58, y, text.For(v.language));
  };
  // Ends a coat. The box has to be painted before the total is cleared, and the next coat's lines
  // are numbered from 1 again.
  auto close_coat = [&](int box_top, bool dark) {
    CoatBox(dc, client, box_top, total, v, dark);
    after_box = true;
    total = 0.0;
    number = 0;
  };

  // Here positions follow the number of lines, with r counting the rows used below row 2. Three
  // lines without additives fill rows 2 to 4, the box starts at row 5 (y 90), the second title
  // stands on row 9 and its first line on row 10.
  if (multi) {
    int r = 0;
    bool first_open = true;
    coat_title(18, kFirstCoat);
    for (int k = 0; k < core::kSlotCount; ++k) {
      // The first change of layer between neighbouring slots starts the second coat, and later
      // changes are ignored. The test comes before the empty-slot check, so an empty slot can also
      // mark the change.
      if (k >= 1 && first_open && v.slots.Layers[k] != v.slots.Layers[k - 1]) {
        std::vector<PanelLine> adds;
        Additives(v, adds, 0, 5);
        for (const PanelLine& p : adds) line(r++ + 2, p);
        close_coat((r + 2) * l, true);
        r += 4;
        coat_title((r + 2) * l, kSecondCoat);
        ++r;
        first_open = false;
      }
      // An empty slot uses up neither a row nor a number.
      if (v.slots.Ids[k] == -1) continue;
      line(r++ + 2, {v.slots.Classes[k], v.slots.Ids[k], v.slots.Amounts[k]});
    }
    std::vector<PanelLine> adds;
    Additives(v, adds, 5, 10);
    for (const PanelLine& p : adds) line(r++ + 2, p);
    // If the layer never changed, this box closes the first coat and takes that coat's dark
    // labels.
    close_coat((r + 2) * l, first_open);
  } else {
    Coat first, second;
    if (one_coat) {
      Grouped(v, first.lines, kA, 0, 6);
      Grouped(v, first.lines, kM, 0, 3);
      Grouped(v, first.lines, kP, 0, 3);
      Grouped(v, first.lines, kF, 0, 3);
      Additives(v, first.lines, 0, 10);
      first.box_top = 300;
    } else if (three) {
      // First coat: absorption 1 to 4 and flop control 1. The remaining colorants go to the second
      // coat, and the ten additives are split five and five.
      Grouped(v, first.lines, kA, 0, 4);
      Grouped(v, first.lines, kF, 0, 1);
      Additives(v, first.lines, 0, 5);
      Grouped(v, second.lines, kA, 4, 6);
      Grouped(v, second.lines, kM, 0, 3);
      Grouped(v, second.lines, kP, 0, 3);
      Grouped(v, second.lines, kF, 1, 3);
      Additives(v, second.lines, 5, 10);
      // Titles stand one line above their first row: 18 is row 1 and 198 is row 11 at 18 pixels.
      // The box tops are fixed and do not move with the number of lines.
      first = {first.lines, 18, 2, 140};
      second = {second.lines, 198, 12, 350};
    } else {
      // Candy keeps metallic, pearl and the first two flop controls in the first coat, leaving
      // absorption 5 and 6 and flop control 3 for the second.
      Grouped(v, first.lines, kA, 0, 4);
      Grouped(v, first.lines, kM, 0, 3);
      Grouped(v, first.lines, kP, 0, 3);
      Grouped(v, first.lines, kF, 0, 2);
      Additives(v, first.lines, 0, 5);
      Grouped(v, second.lines, kA, 4, 6);
      Grouped(v, second.lines, kF, 2, 3);
      Additives(v, second.lines, 5, 10);
      first = {first.lines, 18, 2, 197};
      second = {second.lines, 252, 15, 350};
    }
    const int coats = one_coat ? 1 : 2;
    for (int c = 0; c < coats; ++c) {
      const Coat& k = c == 0 ? first : second;
      if (k.title_y >= 0) coat_title(k.title_y, c == 0 ? kFirstCoat : kSecondCoat);
      int row = k.first_row;
      for (const PanelLine& p : k.lines) line(row++, p);
      close_coat(k.box_top, c == 0 || one_coat);
    }
  }
  // The rows were recorded with the text, so each swatch lands beside its own line. l must be the
  // line height used there.
  for (const Drawn& d : swatches) Swatch(dc, d.line.category, d.line.id, d.row, l, core::IsSolid(v.coat_type));

  // Search details belong to a candidate only; a batch or correction from the history ends at the
  // totals box.
  if (v.shown_step < 0 && v.candidate >= 0) {
    dc.SetBkMode(gfx::TRANSPARENT);
    if (v.has_reflectance) {
      dc.SetTextColor(gfx::RGB(200, 230, 200));
      dc.TextOut(160, 525, (v.origin_mark == 0 ? kOriginal : kCalculated).For(v.language));
    }
    dc.SelectFont(TabletPanelFont(12));
    dc.SetTextColor(gfx::RGB(150, 150, 40));
    dc.TextOut(80, 550, Format("Search Result       :No.%d", v.candidate + 1));
    dc.SetTextColor(gfx::RGB(140, 140, 140));
    for (int j = 0; j < 5; ++j) {
      // Terms are cut to 24 bytes to fit their column. The five rows stand 11 pixels apart from y
      // 561, so the comment heading at 616 and its text at 627 continue the same spacing.
      const auto& term = v.terms[static_cast<std::size_t>(j)];
      dc.TextOut(80, 561 + 11 * j,
                 Format("%-20s:%-24s", v.term_labels[static_cast<std::size_t>(j)].c_str(), term.substr(0, 24).c_str()));
    }
    dc.SetTextColor(gfx::RGB(150, 150, 40));
    dc.TextOut(80, 616, "Comment:");
    dc.TextOut(80, 627, v.comment.substr(0, 40));
  }
  dc.RestoreDC(saved);
  return true;
}

}  // namespace gui::panels
