/*
 * Paints the progress of a colour calculation: stage title, trial formula, a bar per search stage,
 * the overall count and, on the standard window, a live preview of the reflectance curves.
 * Constant tables hold the rows, colours and counter slots of each window; the coat type selects
 * the standard one, and PaintProgressPanel works through it. Its numbers are read from
 * CalcProgressRecord field by field without a lock, so one picture can mix neighbouring moments.
 * The combination painters take their ids from the caller and show names without amounts. The Draw
 * functions at the end fetch the control's DC, choose a font and call a painter.
 */
#include "gui/panels/progress_panel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;
using core::AbsorptionLower, core::AbsorptionUpper, core::MetallicPre, core::MetallicLower, core::MetallicUpper;
using core::FinalMatch, core::DatabaseCheck;
using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
using core::PearlPre, core::PearlLower, core::PearlUpper, core::FlopLower, core::FlopUpper;
using platform::text::Format;

// Also the text background, and a filler for colours that a table entry has to name but does not
// draw.
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kTitleRed = gfx::RGB(255, 0, 0);
constexpr gfx::Color kProcCyan = gfx::RGB(0, 230, 230);

// Every formatted line fits the 63 characters the panel has always had room for.
constexpr std::size_t kLineLimit = 63;

// Offsets of the kinds in a grouped formula.
constexpr int kKindFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// --- stage titles: one list per coat-type group, each padded to one width so that a new title
// covers the previous one.

constexpr const char* kTitlesTwoCoat[] = {
    "Absorption Stage        ", "Metallic First Stage    ", "Metallic Second Stage   ", "Pearlescent First Stage ",
    "Pearlescent Second Stage", "Flop CAG Stage          ", "Final Stage             ", "Data Base Check         ",
};
// The stages without a name of their own keep their places in the list, so the final stage stays
// at index 6 and the database check at 7.
constexpr const char* kTitlesSolid[] = {
    "Absorption Stage        ", "Calculating.....        ", "Calculating.....        ", "Calculating.....        ",
    "Calculating.....        ", "Calculating.....        ", "Final Stage             ", "Data Base Check         ",
};
// The base layer takes one stage here and the top layer the next six, which moves the final stage
// to index 7.
constexpr const char* kTitlesThreeCoat[] = {
    "Base Absorption Stage       ", "Top Absorption Stage        ", "Top Metallic First Stage    ",
    "Top Metallic Second Stage   ", "Top Pearlescent First Stage ", "Top Pearlescent Second Stage",
    "Top Flop CAG Stage          ", "Final Stage                 ", "Data Base Check             ",
};
constexpr const char* kTitlesCandy[] = {
    "Base Absorption Stage        ", "Base Metallic First Stage    ", "Base Metallic Second Stage   ",
    "Base Pearlescent First Stage ", "Base Pearlescent Second Stage", "Base Flop CAG Stage          ",
    "Top Absorption Stage         ", "Top Flop CAG Stage           ", "Final Stage                  ",
    "Data Base Check              ",
};
// The same stage number means different things from list to list: 7 is the top metallic stage
// here, the database check in the two-coat list and the final stage in the three-coat list. A
// number is therefore only meaningful together with the coat type.
constexpr const char* kTitlesMultiLayer[] = {
    "Base Absorption Stage        ", "Base Metallic First Stage    ", "Base Metallic Second Stage   ",
    "Base Pearlescent First Stage ", "Base Pearlescent Second Stage", "Base Flop CAG Stage          ",
    "Top Absorption Stage         ", "Top Metallic Stage           ", "Top Pearlescent Stage        ",
    "Top Flop CAG Stage           ", "Final Stage                  ", "Data Base Check              ",
};
constexpr const char* kTitlesOther[] = {
    "Absorptions Stage       ", "Metallic First Stage    ", "Metallic Second Stage   ", "Pearlescent First Stage ",
    "Pearlescent Second Stage", "Flop CAG Stage          ", "Final Stage             ", "Data Base Check         ",
};

// One family's titles. Stage -1 shows start, an index within stages shows that entry, and any
// other number shows other.
struct TitleList {
  std::span<const char* const> stages;  // from stage 0
  const char* start;                    // stage -1
  const char* other;
};

// TitlesFor returns these by fixed index, so the order here and the numbers there have to change
// together.
constexpr TitleList kTitleLists[] = {
    {kTitlesTwoCoat, "Calculation Start       ", "Calculating.....        "},
    {kTitlesSolid, "Calculation Start       ", "Calculating.....        "},
    {kTitlesThreeCoat, "Calculation Start           ", "Calculating.....            "},
    {kTitlesCandy, "Calculation Start            ", "Calculating.....             "},
    {kTitlesMultiLayer, "Calculation Start            ", "Calculating.....             "},
    {kTitlesOther, "Calculation Start       ", "Calculating.....        "},
};

// The tests run in order and the first match wins. A two-coat type that fails the second condition
// goes on through the later tests and, if none takes it, ends with the last list.
const TitleList& TitlesFor(int coat_type) {
  // Of the two-coat types only the principal one has the two-coat stage names.
  if (core::IsTwoCoat(coat_type) && core::IsCodeNamedType(coat_type)) return kTitleLists[0];
  if (core::IsSolid(coat_type)) return kTitleLists[1];
  if (core::IsThreeCoat(coat_type)) return kTitleLists[2];
  if (core::IsCandy(coat_type)) return kTitleLists[3];
  if (core::IsMultiLayer(coat_type)) return kTitleLists[4];
  return kTitleLists[5];
}

// --- the standard window

constexpr gfx::Color kGrey200 = gfx::RGB(200, 200, 200), kGrey220 = gfx::RGB(220, 220, 220);
constexpr gfx::Color kPaleGreen = gfx::RGB(180, 220, 180), kPaleCyan = gfx::RGB(180, 220, 220);

// Each entry gives the text row, the kind of colorant, the index within the kind and the colour.
// Row 9 with metallic index 1 reads formula slot 6 + 1 = 7 and, at 14 pixels a line, stands at y =
// 126.
constexpr FormulaLine kGeneralLines[] = {
    {2, kAbsorption, 0, kGrey200},
    {3, kAbsorption, 1, kGrey200},
    {4, kAbsorption, 2, kGrey200},
    {5, kAbsorption, 3, kGrey200},
    {6, kAbsorption, 4, kGrey200},
    {7, kAbsorption, 5, kGrey200},
    {8, kMetallic, 0, kPaleGreen},
    {9, kMetallic, 1, kPaleGreen},
    {10, kMetallic, 2, kPaleGreen},
    {11, kPearl, 0, kPaleCyan},
    {12, kPearl, 1, kPaleCyan},
    {13, kPearl, 2, kPaleCyan},
    {14, kFlopControl, 0, gfx::RGB(220, 180, 220)},
    {15, kFlopControl, 1, gfx::RGB(220, 180, 220)},
    {16, kFlopControl, 2, gfx::RGB(220, 180, 220)},
};
constexpr gfx::Color kThreeCoatPearl = gfx::RGB(180, 150, 150);
// The same fifteen slots as in the general list, regrouped: flop control 0 stands on row 6 between
// absorption 3 and 4, and flop control 1 and 2 follow the pearls. Rows no longer follow slot
// order, so the index has to be read from the entry.
constexpr FormulaLine kThreeCoatLines[] = {
    {2, kAbsorption, 0, kGrey220},    {3, kAbsorption, 1, kGrey220},          {4, kAbsorption, 2, kGrey220},
    {5, kAbsorption, 3, kGrey220},    {6, kFlopControl, 0, kGrey220},         {7, kAbsorption, 4, kGrey220},
    {8, kAbsorption, 5, kGrey220},    {9, kMetallic, 0, kPaleGreen},          {10, kMetallic, 1, kPaleGreen},
    {11, kMetallic, 2, kPaleGreen},   {12, kPearl, 0, kThreeCoatPearl},       {13, kPearl, 1, kThreeCoatPearl},
    {14, kPearl, 2, kThreeCoatPearl}, {15, kFlopControl, 1, kThreeCoatPearl}, {16, kFlopControl, 2, kThreeCoatPearl},
};
constexpr gfx::Color kCandyMetallic = gfx::RGB(220, 180, 180), kCandyPearl = gfx::RGB(150, 34, 150);
// Absorption 4 and 5 and flop control 2 are taken out of their kinds and moved to the last three
// rows; the other entries stay grouped by kind.
constexpr FormulaLine kCandyLines[] = {
    {2, kAbsorption, 0, kGrey220},     {3, kAbsorption, 1, kGrey220},     {4, kAbsorption, 2, kGrey220},
    {5, kAbsorption, 3, kGrey220},     {6, kMetallic, 0, kCandyMetallic}, {7, kMetallic, 1, kCandyMetallic},
    {8, kMetallic, 2, kCandyMetallic}, {9, kPearl, 0, kCandyPearl},       {10, kPearl, 1, kCandyPearl},
    {11, kPearl, 2, kCandyPearl},      {12, kFlopControl, 0, kPaleCyan},  {13, kFlopControl, 1, kPaleCyan},
    {14, kAbsorption, 4, kGrey220},    {15, kAbsorption, 5, kGrey220},    {16, kFlopControl, 2, kPaleCyan},
};
// Rows 2 to 16 are the same fifteen lines the grouped lists use, so the bars below stand at the
// same height for both forms of formula.
constexpr SlotLines kStandardSlots{2, 16, gfx::RGB(220, 240, 240), gfx::RGB(230, 230, 150), gfx::RGB(230, 230, 150)};

// Entries marked true are preliminary stages, which are not drawn while a history step is
// selected. Rows 38 to 41 stay free, so the final bar and the VUV bar have rows 42 and 43 in each
// standard table.
constexpr StageBar kGeneralBars[] = {
    {32, "Absorption", AbsorptionLower}, {33, "Metallic Pre.", MetallicPre, true},
    {34, "Metallic", MetallicLower},     {35, "Pearl Pre.", PearlPre, true},
    {36, "Pearl", PearlLower},           {37, "Flop CAG", FlopLower},
    {42, "Final", FinalMatch},           {43, "VUV", DatabaseCheck},
};
// The stage bars read the upper-layer counters, except for the preliminary ones, which have a
// single counter, and the bar on row 38, which shows the lower absorption search.
constexpr StageBar kThreeCoatBars[] = {
    {32, "Absorption", AbsorptionUpper}, {33, "Metallic Pre.", MetallicPre, true},
    {34, "Metallic", MetallicUpper},     {35, "Pearl Pre.", PearlPre, true},
    {36, "Pearl", PearlUpper},           {37, "Flop CAG", FlopUpper},
    {38, "Solid", AbsorptionLower},      {42, "Final", FinalMatch},
    {43, "VUV", DatabaseCheck},
};
// The mirror image of the three-coat table: the lower-layer counters fill the main rows and row 38
// shows the upper absorption search.
constexpr StageBar kCandyBars[] = {
    {32, "Absorption", AbsorptionLower}, {33, "Metallic Pre.", MetallicPre, true},
    {34, "Metallic", MetallicLower},     {35, "Pearl Pre.", PearlPre, true},
    {36, "Pearl", PearlLower},           {37, "Flop CAG", FlopLower},
    {38, "Color CLR", AbsorptionUpper},  {42, "Final", FinalMatch},
    {43, "VUV", DatabaseCheck},
};
// Both layers have bars here, so rows 38 to 41 are filled with the upper-layer stages. The
// preliminary counters are not split by layer and appear once, among the base-layer bars.
constexpr StageBar kMultiLayerBars[] = {
    {32, "Absorption-B", AbsorptionLower},
    {33, "Metal-B Pre.", MetallicPre, true},
    {34, "Metallic-B", MetallicLower},
    {35, "Pearl-B Pre.", PearlPre, true},
    {36, "Pearl-B", PearlLower},
    {37, "Flop CAG-B", FlopLower},
    {38, "Absorption-T", AbsorptionUpper},
    {39, "Metallic-T", MetallicUpper},
    {40, "Pearl-T", PearlUpper},
    {41, "Flop CAG-T", FlopUpper},
    {42, "Final", FinalMatch},
    {43, "VUV", DatabaseCheck},
};
// The absorption searches of both layers are shown, the lower one first and the upper one on row
// 38; metallic, pearl and flop control read the upper-layer counters.
constexpr StageBar kSlotThreeCoatBars[] = {
    {32, "Solid       ", AbsorptionLower},
    {33, "Metallic Pre.", MetallicPre, true},
    {34, "Metallic", MetallicUpper},
    {35, "Pearl Pre.", PearlPre, true},
    {36, "Pearl", PearlUpper},
    {37, "Flop CAG", FlopUpper},
    {38, "Absorption-T", AbsorptionUpper},
    {42, "Final", FinalMatch},
    {43, "VUV", DatabaseCheck},
};

// A bar's frame from `left`, `top` to `bottom`, around a fill `span` wide that keeps 2 pixels
// inside it.
constexpr BarStyle BarLayout(int left, int span, int top, int bottom, bool clamp, gfx::Color label, gfx::Color frame,
                             gfx::Color fill, gfx::Color counter) {
  // For left 118 and span 130 the frame runs from x = 118 to 252 and the fill from 120 to at most
  // 250. The vertical values are offsets from the text line: a frame from -3 to 11 holds a fill
  // from -1 to 9.
  return {.frame_left = left,
          .frame_right = left + span + 4,
          .frame_top = top,
          .frame_bottom = bottom,
          .fill_left = left + 2,
          .fill_top = top + 2,
          .fill_bottom = bottom - 2,
          .span = span,
          .clamp = clamp,
          .label = label,
          .frame = frame,
          .fill = fill,
          .counter = counter};
}

constexpr gfx::Color kStageLabel = gfx::RGB(180, 180, 100), kStageFrame = gfx::RGB(80, 80, 10);
constexpr gfx::Color kStageFill = gfx::RGB(80, 250, 200), kStageCounter = gfx::RGB(180, 180, 150);
constexpr gfx::Color kTotalFrame = gfx::RGB(30, 30, 150), kTotalFill = gfx::RGB(30, 250, 250);

// Bars of 14 pixels on lines of 14: each frame meets the next.
constexpr BarStyle kStandardBar =
    BarLayout(118, 130, -3, 11, true, kStageLabel, kStageFrame, kStageFill, kStageCounter);
// The same geometry as the stage bars, so the total lines up under them and differs only in its
// colours.
constexpr BarStyle kStandardTotal =
    BarLayout(118, 130, -3, 11, true, gfx::RGB(0, 230, 230), kTotalFrame, kTotalFill, gfx::RGB(100, 180, 180));

// Builds the tables of the standard window, which differ only in their formula rows and bars. A
// caller gives either formula lines or a slots pointer; the painter looks at slots first and
// ignores the lines when it is set. The table keeps the pointer, so the object must live as long
// as the table.
constexpr ProgressPanelTable Standard(std::span<const FormulaLine> formula, const SlotLines* slots,
                                      std::span<const StageBar> bars) {
  // The total bar on row 44 follows directly on the last stage bar and carries its own label and
  // counter. The null prefix in total_line therefore switches the separate counter line off.
  return {.line_height = 14,
          .title = {14, 14},
          .title_colour = kTitleRed,
          .formula_x = 20,
          .name_width = 30,
          .formula = formula,
          .slots = slots,
          .label_x = 20,
          .counter_x = 260,
          .bar = kStandardBar,
          .bars = bars,
          .total_label = "TOTAL PROC.",
          .total_bar_row = 44,
          .total_bar = kStandardTotal,
          .total_line = {nullptr, {0, 0}, kBlack},
          .preview = true};
}

constexpr ProgressPanelTable kStandardGeneral = Standard(kGeneralLines, nullptr, kGeneralBars);
constexpr ProgressPanelTable kStandardThreeCoat = Standard(kThreeCoatLines, nullptr, kThreeCoatBars);
constexpr ProgressPanelTable kStandardCandy = Standard(kCandyLines, nullptr, kCandyBars);
constexpr ProgressPanelTable kStandardMultiLayer = Standard({}, &kStandardSlots, kMultiLayerBars);
constexpr ProgressPanelTable kStandardSlotThreeCoat = Standard({}, &kStandardSlots, kSlotThreeCoatBars);

// --- the combination panels and the command-file window

constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255), kGrey150 = gfx::RGB(150, 150, 150);
// Rows 8, 12 and 16 are left blank to part the kinds. The command table and the grouped
// combination panel both use this list, so moving a row changes both.
constexpr FormulaLine kComboLines[] = {
    {2, kAbsorption, 0, kWhite},     {3, kAbsorption, 1, kWhite},     {4, kAbsorption, 2, kWhite},
    {5, kAbsorption, 3, kWhite},     {6, kAbsorption, 4, kWhite},     {7, kAbsorption, 5, kWhite},
    {9, kMetallic, 0, kGrey200},     {10, kMetallic, 1, kGrey200},    {11, kMetallic, 2, kGrey200},
    {13, kPearl, 0, kGrey150},       {14, kPearl, 1, kGrey150},       {15, kPearl, 2, kGrey150},
    {17, kFlopControl, 0, kGrey150}, {18, kFlopControl, 1, kGrey150}, {19, kFlopControl, 2, kGrey150},
};
// With 16 pixels a line the last formula row, 19, starts at y = 304, above the count line at y =
// 336.
constexpr int kComboLineHeight = 16;
constexpr int kComboX = 16;
constexpr const char* kComboEmpty = "-----------------";

// The bars stand on every second row, 32 pixels apart, which leaves room for frames 18 pixels
// high. No entry is marked preliminary, so a selected history step would not remove any of them.
constexpr StageBar kCommandBars[] = {
    {21, "Absorption", AbsorptionLower}, {23, "Metallic Pre", MetallicPre}, {25, "Metallic", MetallicLower},
    {27, "Pearl Pre", PearlPre},         {29, "Pearl", PearlLower},         {31, "Flop CAG", FlopLower},
    {33, "Final", FinalMatch},           {35, "VUV", DatabaseCheck},
};
// The command window's counters are drawn as they are: a done count above the total runs the
// bar past its background. Each bar follows its own counters, not the absorption stage's: a
// correction with no absorption colorant left to try would otherwise show every stage done from
// its start.
constexpr BarStyle kCommandBar =
    BarLayout(118, 130, -4, 14, false, kStageLabel, kStageFrame, kStageFill, kStageCounter);
// This bar is drawn with a null label, so its label and counter colours are never used. Its frame
// reaches from x = 58 to 282 and its fill from 60 to at most 280 while the count stays within the
// total.
constexpr BarStyle kCommandTotal = BarLayout(58, 220, -4, 14, false, kBlack, kTotalFrame, kTotalFill, kBlack);
// The overall counter is a text line of its own above a wide bar without label or counter.
constexpr ProgressPanelTable kCommand{.line_height = 16,
                                      .title = {16, 16},
                                      .title_colour = kTitleRed,
                                      .formula_x = 20,
                                      .name_width = 20,
                                      .formula = kComboLines,
                                      .slots = nullptr,
                                      .label_x = 20,
                                      .counter_x = 260,
                                      .bar = kCommandBar,
                                      .bars = kCommandBars,
                                      .total_label = nullptr,
                                      .total_bar_row = 39,
                                      .total_bar = kCommandTotal,
                                      .total_line = {"TOTAL PROC\xEF\xBC\x9A", {16, 592}, kProcCyan},
                                      .preview = false};

// --- shared drawing

void TextRow(gfx::Canvas& dc, int x, int y, gfx::Color colour, std::string_view text) {
  // Sets only the text colour; the background comes from the last SetBkColor, and in opaque mode
  // it overwrites what stood there before.
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The name of colorant `id` of `kind`; none for an id that names no colorant.
std::optional<std::string> ColorantLabel(int kind, int id) {
  // Ids come from the running search and can be -1 for an empty place, so both indexes are checked
  // before the name table is read.
  if (kind < 0 || kind >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return std::nullopt;
  return platform::text::FromField(core::ColorantName[kind][id]);
}

// "%-<width>s <amount>" with the name, or the empty entry's line with amount 0, kept to the line
// limit by shortening the name.
// A name without its first `skip` characters (whole UTF-8 sequences).
std::string WithoutLead(const std::string& name, int skip) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so each pass steps over one lead byte
  // and its followers: skipping 1 in a name that starts with a three-byte character removes 3
  // bytes. A skip longer than the name leaves an empty string.
  std::size_t at = 0;
  for (int n = 0; n < skip && at < name.size(); ++n) do
      ++at;
    while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80);
  return name.substr(at);
}

std::string FormulaRowText(const ProgressPanelTable& t, std::optional<std::string> name, double amount) {
  const int name_width = t.name_width;
  // Without a name the amount prints as 0, even if the record still holds a number for that place.
  const std::string value = Format("%*.*f", t.amount_width, t.amount_decimals, name ? amount : 0.0);
  std::string left = name           ? WithoutLead(*name, t.name_skip)
                     : t.empty_name ? std::string(t.empty_name)
                                    : std::string(static_cast<std::size_t>(name_width), '-');
  // Tested before subtracting because the sizes are unsigned and would wrap around. A value of 8
  // characters leaves 63 - 8 - 1 = 54 for the name.
  const std::size_t room = kLineLimit > value.size() + 1 ? kLineLimit - value.size() - 1 : 0;
  left.resize(platform::text::FitOnBoundary(left, room));
  // The padding keeps the amounts in one column, with the width counted in bytes: a 3-byte name
  // and a width of 30 get 27 spaces. A name longer than the width is not cut to it but pushes the
  // amount to the right.
  if (left.size() < static_cast<std::size_t>(name_width) && name_width <= static_cast<int>(room))
    left.append(static_cast<std::size_t>(name_width) - left.size(), ' ');
  std::string row = left + " " + value;
  // Name and separator already fit by now, so this cut can only take effect when the amount alone
  // is longer than the limit.
  row.resize(platform::text::FitOnBoundary(row, kLineLimit));
  return row;
}

// Relaxed order is enough because the number is only displayed and no other memory is read on the
// strength of it. Total and done are separate loads and may come from different moments.
int ReadTotal(const core::CalcProgressRecord& b, core::StageSlot s) {
  return b.stageCount[s].total.load(std::memory_order_relaxed);
}
int ReadDone(const core::CalcProgressRecord& b, core::StageSlot s) {
  return b.stageCount[s].done.load(std::memory_order_relaxed);
}

// The bar's right edge: full for a total of 0; otherwise proportional, stopped at the full bar
// when the style clamps, and never past the panel, whatever the counters hold.
int FillRight(const BarStyle& style, int done, int total, int panel_right) {
  // With a fill from 120 and a span of 130, 3 of 8 ends at 120 + trunc(48.75) = 168. 10 of 8 stops
  // at 250 when the style clamps; otherwise it gives 282, limited to the panel's edge.
  const int full = style.fill_left + style.span;
  // A stage with nothing to try is shown as finished, and the division below never sees a zero.
  if (total == 0) return full;
  // Calculated in double, so a large count multiplied by the span cannot overflow an int.
  double right = style.fill_left + std::trunc(static_cast<double>(done) * style.span / total);
  if (style.clamp) right = std::min<double>(right, full);
  // The upper limit is at least the full bar, so it never falls below the lower one on a narrow
  // panel; std::clamp is undefined for reversed limits. A negative count ends at the left edge.
  right = std::clamp<double>(right, style.fill_left, std::max(panel_right, full));
  return static_cast<int>(right);
}

// A null label suppresses the counter text as well and leaves just the frame and the fill.
void Bar(gfx::Canvas& dc, const gfx::Rect& client, const BarStyle& style, int label_x, int counter_x, int y,
         const char* label, int done, int total) {
  if (label) TextRow(dc, label_x, y, style.label, label);
  // The whole frame area is filled before the fill goes on top. The part not yet done shows the
  // frame colour, and a longer fill from an earlier stage disappears.
  dc.FillRect(gfx::Rect{style.frame_left, y + style.frame_top, style.frame_right, y + style.frame_bottom},
              gfx::Brush::Solid(style.frame));
  dc.FillRect(gfx::Rect{style.fill_left, y + style.fill_top, FillRight(style, done, total, client.right),
                        y + style.fill_bottom},
              gfx::Brush::Solid(style.fill));
  if (label) TextRow(dc, counter_x, y, style.counter, Format("%d/%d", done, total));
}

void GroupedLines(gfx::Canvas& dc, const ProgressPanelTable& t, const core::GroupedFormula& f) {
  for (const FormulaLine& line : t.formula) {
    // kKindFirst is indexed by kind, so this relies on the kinds being numbered 0 to 3 in the
    // order absorption, metallic, pearl, flop control.
    const int at = kKindFirst[line.kind] + line.index;
    const int id = f.Ids[at];
    TextRow(dc, t.formula_x, line.row * t.line_height, line.colour,
            FormulaRowText(t, ColorantLabel(line.kind, id), f.Amounts[at]));
  }
}

// Draws a slot formula in one of two ways: by slot, where slot i keeps row first_row + i even when
// it is empty, or packed, with the lower layer first, then the upper layer and the unused rows at
// the end.
void SlotFormulaLines(gfx::Canvas& dc, const ProgressPanelTable& t, const core::SlotFormula& f) {
  const SlotLines& s = *t.slots;
  if (s.by_slot) {
    for (int i = 0; i < core::kSlotCount && s.first_row + i <= s.last_row; ++i) {
      const bool empty = f.Ids[i] == -1;
      // Layer 0 takes the lower colour and any other layer number the upper one; the packed form
      // below lists layers 0 and 1 only.
      TextRow(dc, t.formula_x, (s.first_row + i) * t.line_height,
              empty              ? s.empty
              : f.Layers[i] == 0 ? s.lower
                                 : s.upper,
              FormulaRowText(t, empty ? std::nullopt : ColorantLabel(f.Classes[i], f.Ids[i]), f.Amounts[i]));
    }
    return;
  }
  // With first row 2, a layer 1 colorant in slot 0, an empty slot 1 and a layer 0 colorant in slot
  // 2, row 2 shows slot 2, row 3 shows slot 0 and the remaining rows are drawn empty.
  int row = s.first_row;
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < core::kSlotCount && row <= s.last_row; ++i) {
      if (f.Ids[i] == -1 || f.Layers[i] != layer) continue;
      const auto name = ColorantLabel(f.Classes[i], f.Ids[i]);
      // The row advances even when the id has no name; the line then shows the empty text in its
      // layer's colour.
      TextRow(dc, t.formula_x, row++ * t.line_height, layer == 0 ? s.lower : s.upper,
              FormulaRowText(t, name, f.Amounts[i]));
    }
  }
  // Fills the rest with empty lines, so names from a longer earlier formula are overwritten when
  // the panel is not cleared.
  for (; row <= s.last_row; ++row)
    TextRow(dc, t.formula_x, row * t.line_height, s.empty, FormulaRowText(t, std::nullopt, 0.0));
}

// The values 5 and 10 themselves belong to the middle colour. So does a NaN, because it fails both
// comparisons.
gfx::Color DeltaEColour(float de) {
  return de > 10.0f ? gfx::RGB(220, 120, 120) : de < 5.0f ? gfx::RGB(180, 220, 180) : gfx::RGB(220, 220, 120);
}

// Uses the copied preview, not the live values. The lines start on row 18 at x = 240, to the right
// of the graph, which ends at x = 231.
void GeometryLines(gfx::Canvas& dc, int line_height, const ProgressPreview& p) {
  const int geometries = std::clamp(p.geometry_count, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    const float de = p.delta_e[g];
    dc.SetBkColor(kBlack);
    TextRow(dc, 240, (g + 18) * line_height, DeltaEColour(de), Format("%02d:%6.2f", g + 1, static_cast<double>(de)));
  }
}

// The search's difference of every measuring geometry as the worker holds it at the moment.
void SearchDeltaELines(gfx::Canvas& dc, int line_height, gfx::Point at) {
  // The two parts of the position have different units: at.x is in pixels, at.y is a row number
  // that is multiplied by the line height.
  dc.SetBkColor(kBlack);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    // Read at the moment of drawing, so neighbouring lines can belong to different trials of the
    // search.
    const float de = core::LivePrediction.DeltaE[g].load(std::memory_order_relaxed);
    TextRow(dc, at.x, (g + at.y) * line_height, DeltaEColour(de), Format("DE%d:%5.2f", g + 1, static_cast<double>(de)));
  }
}

// A graph y for a reflectance, or none for a value that cannot be placed.
std::optional<int> GraphY(double scaled) {
  // Screen y grows downwards and 440 is the bottom of the graph, so 100 gives y = 340. The clamp
  // comes before the cast because converting an out-of-range double to int is undefined; its
  // limits lie far outside the clip area, so such a line still runs off the graph.
  if (!std::isfinite(scaled)) return std::nullopt;
  return 440 - static_cast<int>(std::clamp(scaled, -100000.0, 100000.0));
}

// Bands stand 7 pixels apart from x = 20, so band 30 falls on the right border at 230. A point
// without a y removes both segments that touch it and leaves a gap instead of a false line.
void Curve(gfx::Canvas& dc, int bands, const auto& y_of) {
  for (int j = 0; j + 1 < bands; ++j) {
    const auto y0 = y_of(j), y1 = y_of(j + 1);
    if (!y0 || !y1) continue;
    dc.MoveTo(7 * j + 20, *y0);
    dc.LineTo(7 * (j + 1) + 20, *y1);
  }
}

void ReflectanceGraph(gfx::Canvas& dc, const ProgressPreview& p) {
  const int geometries = std::clamp(p.geometry_count, 0, 10);
  const int bands = std::clamp(p.band_count, 0, 31);
  float top = 0.0f;
  // Only the target sets the scale, so the axis does not jump while the prediction changes. The
  // maximum starts at 0 and stays the first argument of max, so a NaN in the target does not
  // replace it.
  for (int g = 0; g < geometries; ++g)
    for (int j = 0; j < bands; ++j) top = std::max(top, static_cast<float>(p.target[g][j]));
  // Twice the maximum puts the target's highest point at half height: 200 x top / (2 x top) = 100,
  // which is y = 340. A prediction has room up to double that before it is clipped.
  const float scale = top * 2.0f;

  dc.SaveDC();
  // Right and bottom edges are exclusive, so this covers the frame from 20, 240 to 230, 440 with a
  // pixel to spare. Without the clip a strongly deviating prediction would draw over the formula
  // and the bars.
  dc.IntersectClipRect(19, 239, 231, 441);
  dc.FillRect(gfx::Rect{19, 239, 231, 441}, gfx::Brush::Solid(kBlack));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // One vertical line for every two bands, 14 pixels apart; the horizontal ones below divide the
  // height into tenths.
  for (int i = 1; i <= 14; ++i) {
    dc.MoveTo(14 * i + 20, 240);
    dc.LineTo(14 * i + 20, 440);
  }
  for (int i = 1; i <= 9; ++i) {
    dc.MoveTo(20, 20 * i + 240);
    dc.LineTo(230, 20 * i + 240);
  }
  // A target of zeros has no scale; the curves are left out rather than divided by it.
  if (scale > 0.0f) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 10)});
    for (int g = 0; g < geometries; ++g)
      Curve(dc, bands, [&](int j) { return GraphY(std::trunc(200.0 * p.target[g][j] / scale)); });
    // The prediction is drawn after the target and covers it where the two coincide.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
    for (int g = 0; g < geometries; ++g)
      Curve(dc, bands, [&](int j) { return GraphY(std::trunc(200.0f * p.spectra[g][j] / scale)); });
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  // Rectangle fills its inside with the selected brush, so without the null brush the frame would
  // paint over the curves.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(20, 240, 230, 440);
  // Drops the clip area and the pens set since the SaveDC above; with the clip still in force,
  // later drawing would be confined to the graph.
  dc.RestoreDC(-1);
}

// Opaque mode lets each text blacken its own cells, which is why padded titles and formula lines
// can replace older ones without clearing the panel.
void PrepareText(gfx::Canvas& dc, const gfx::Font& font) {
  dc.SelectFont(font);
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
}

void ProcLine(gfx::Canvas& dc, int done, int total) {
  TextRow(dc, kComboX, 336, kProcCyan, Format("PROC\xEF\xBC\x9A%d/%d", done, total));
}

}  // namespace

const ProgressPanelTable& StandardProgressTable(int coat_type) {
  // Chosen by family: a later slot coat type (204 beside 108) holds its formula in the same
  // slot form as its family's, and is shown as that family is.
  if (core::IsThreeCoat(coat_type)) return kStandardThreeCoat;
  if (core::IsCandy(coat_type)) return kStandardCandy;
  if (core::IsMultiLayer(coat_type)) return kStandardMultiLayer;
  if (core::IsThreeCoatVariant(coat_type)) return kStandardSlotThreeCoat;
  // Whatever matches none of the families ends here, so there is a table for any number, including
  // the -1 that stands for no valid work.
  return kStandardGeneral;
}

const ProgressPanelTable& CommandProgressTable() { return kCommand; }

// The view points to string constants, so it stays valid after the call. Stage 6 gives the final
// stage for a two-coat type but the flop stage for a three-coat type.
std::string_view StageTitle(int coat_type, int stage) {
  const TitleList& list = TitlesFor(coat_type);
  if (stage == -1) return list.start;
  if (stage >= 0 && stage < static_cast<int>(list.stages.size())) return list.stages[static_cast<std::size_t>(stage)];
  return list.other;
}

// Copies the trial formula out of the atomics into a plain record that the drawing can use. An id
// and its amount are separate loads and may come from two successive trials, which is acceptable
// for a display but not for a calculation.
core::GroupedFormula WorkingFormula(const core::CalcProgressRecord& b) {
  core::GroupedFormula f{};
  for (int i = 0; i < 6; ++i) {
    f.Ids[i] = b.absorptionIds[i].load(std::memory_order_relaxed);
    f.Amounts[i] = b.absorptionAmounts[i].load(std::memory_order_relaxed);
  }
  for (int i = 0; i < 3; ++i) {
    f.Ids[core::kMetallicSlot0 + i] = b.metallicIds[i].load(std::memory_order_relaxed);
    f.Amounts[core::kMetallicSlot0 + i] = b.metallicAmounts[i].load(std::memory_order_relaxed);
    f.Ids[core::kPearlSlot0 + i] = b.pearlIds[i].load(std::memory_order_relaxed);
    f.Amounts[core::kPearlSlot0 + i] = b.pearlAmounts[i].load(std::memory_order_relaxed);
    f.Ids[core::kFlopSlot0 + i] = b.flopIds[i].load(std::memory_order_relaxed);
    f.Amounts[core::kFlopSlot0 + i] = b.flopAmounts[i].load(std::memory_order_relaxed);
  }
  return f;
}

// The slot form of the same copy: id, layer, class and amount of a slot are four separate loads
// and can be from different trials.
core::SlotFormula WorkingSlotFormula(const core::CalcProgressRecord& b) {
  core::SlotFormula f{};
  for (int i = 0; i < core::kSlotCount; ++i) {
    f.Ids[i] = b.slotIds[i].load(std::memory_order_relaxed);
    f.Layers[i] = b.slotLayers[i].load(std::memory_order_relaxed);
    f.Classes[i] = b.slotClasses[i].load(std::memory_order_relaxed);
    f.Amounts[i] = b.slotAmounts[i].load(std::memory_order_relaxed);
  }
  return f;
}

// Set 1 selects Korean, 2 simplified Chinese and anything else Japanese; charset and face have to
// change together. All three faces have a fixed pitch, which the padded columns rely on, and the
// cell height of 14 equals the line height of the standard tables.
gfx::Font PanelFont(int character_set) {
  const int charset = character_set == 1   ? gfx::HANGUL_CHARSET
                      : character_set == 2 ? gfx::GB2312_CHARSET
                                           : gfx::SHIFTJIS_CHARSET;
  const char* face = character_set == 1 ? "Dotumche" : character_set == 2 ? "SimSun" : "MS Gothic";
  return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, charset, face);
}

// Does not depend on the current character set, unlike PanelFont, so the command windows look the
// same under each setting.
gfx::Font CommandPanelFont() {
  return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic");
}

void PaintProgressPanel(gfx::Canvas& dc, const gfx::Rect& client, const gfx::Font& font, const ProgressPanelTable& t,
                        const core::CalcProgressRecord& block, const ProgressView& view) {
  // Without clearing, the new texts and bars simply go over the old picture, and areas that
  // nothing draws this time keep what they showed.
  if (view.clear) dc.FillRect(client, gfx::Brush::Solid(kBlack));
  const int saved = dc.SaveDC();
  PrepareText(dc, font);
  TextRow(dc, t.title.x, t.title.y, t.title_colour, view.title);

  // The presence of slots decides which part of the record is read: the slot fields or the four
  // grouped id lists.
  if (t.slots)
    SlotFormulaLines(dc, t, WorkingSlotFormula(block));
  else
    GroupedLines(dc, t, WorkingFormula(block));
  if (t.delta_e_lines) SearchDeltaELines(dc, t.line_height, *t.delta_e_lines);

  for (const StageBar& bar : t.bars) {
    // The row of a skipped bar is left free and the following bars do not move up.
    if (bar.preliminary && view.history_step_selected) continue;
    // Works on a copy because the table is constant and shared. A negative frame_top in the entry
    // means that the table's own value applies.
    BarStyle style = t.bar;
    if (bar.frame_top >= 0) style.frame_top = bar.frame_top;
    Bar(dc, client, style, t.label_x, t.counter_x, bar.row * t.line_height, bar.label, ReadDone(block, bar.slot),
        ReadTotal(block, bar.slot));
  }
  const int done = block.calculationsDone.load(std::memory_order_relaxed);
  const int total = block.totalCalculationLoad;
  if (t.total_line.prefix)
    TextRow(dc, t.total_line.at.x, t.total_line.at.y, t.total_line.colour,
            t.total_line.prefix + Format("%d/%d", done, total));
  Bar(dc, client, t.total_bar, t.label_x, t.counter_x, t.total_bar_row * t.line_height, t.total_label, done, total);

  // Both sides have to agree: the table allows a preview and the caller supplies one. The command
  // table turns it off.
  if (t.preview && view.preview) {
    GeometryLines(dc, t.line_height, *view.preview);
    ReflectanceGraph(dc, *view.preview);
  }
  dc.RestoreDC(saved);
}

// Takes a compact copy of the ids on trial. The narrowing keeps -1 in an id, while a layer or
// class of -1 becomes 255, which PaintSlotCombinationPanel skips as out of range.
ProgressCombination ReadProgressCombination(const core::CalcProgressRecord& b) {
  ProgressCombination c;
  for (std::size_t i = 0; i < c.ids.size(); ++i) {
    c.ids[i] = static_cast<std::int16_t>(b.slotIds[i].load(std::memory_order_relaxed));
    c.layers[i] = static_cast<std::uint8_t>(b.slotLayers[i].load(std::memory_order_relaxed));
    c.classes[i] = static_cast<std::uint8_t>(b.slotClasses[i].load(std::memory_order_relaxed));
  }
  for (std::size_t k = 0; k < c.absorption.size(); ++k)
    c.absorption[k] = b.absorptionIds[k].load(std::memory_order_relaxed);
  for (std::size_t k = 0; k < c.metallic.size(); ++k) {
    c.metallic[k] = b.metallicIds[k].load(std::memory_order_relaxed);
    c.pearl[k] = b.pearlIds[k].load(std::memory_order_relaxed);
    c.flop[k] = b.flopIds[k].load(std::memory_order_relaxed);
  }
  return c;
}

void PaintCombinationPanel(gfx::Canvas& dc, const gfx::Rect& client, const gfx::Font& font,
                           std::span<const std::int32_t, 6> absorption, std::span<const std::int32_t, 3> metallic,
                           std::span<const std::int32_t, 3> pearl, std::span<const std::int32_t, 3> flop,
                           std::string_view title, int done, int total) {
  // Clears on each call, unlike PaintProgressPanel: the names are not padded, so a shorter one
  // would leave the end of a longer one standing.
  dc.FillRect(client, gfx::Brush::Solid(kBlack));
  const int saved = dc.SaveDC();
  PrepareText(dc, font);
  TextRow(dc, kComboX, kComboLineHeight, kTitleRed, title);
  // The order matches the kind numbers, because line.kind picks the list and line.index the place
  // in it.
  const std::span<const std::int32_t> kinds[4] = {absorption, metallic, pearl, flop};
  for (const FormulaLine& line : kComboLines) {
    const auto name = ColorantLabel(line.kind, kinds[line.kind][static_cast<std::size_t>(line.index)]);
    TextRow(dc, kComboX, line.row * kComboLineHeight, line.colour, name ? *name : kComboEmpty);
  }
  ProcLine(dc, done, total);
  dc.RestoreDC(saved);
}

void PaintSlotCombinationPanel(gfx::Canvas& dc, const gfx::Rect& client, const gfx::Font& font,
                               std::span<const std::int16_t, 15> ids, std::span<const std::uint8_t, 15> layers,
                               std::span<const std::uint8_t, 15> classes, std::string_view title, int done, int total) {
  // By class, then layer.
  static constexpr gfx::Color kSlotColours[4][2] = {
      {gfx::RGB(200, 200, 200), gfx::RGB(150, 150, 150)},
      {gfx::RGB(150, 220, 220), gfx::RGB(120, 180, 180)},
      {gfx::RGB(220, 220, 150), gfx::RGB(180, 180, 120)},
      {gfx::RGB(220, 150, 220), gfx::RGB(180, 120, 180)},
  };
  // Empty slots draw nothing at all below, so without this fill a colorant from the previous
  // combination would stay visible.
  dc.FillRect(client, gfx::Brush::Solid(kBlack));
  const int saved = dc.SaveDC();
  PrepareText(dc, font);
  TextRow(dc, kComboX, kComboLineHeight, kTitleRed, title);
  for (std::size_t i = 0; i < 15; ++i) {
    // The layer and class checks protect the colour table, which has four classes of two layers. A
    // slot that fails is left out without moving the others.
    if (ids[i] == -1 || layers[i] > 1 || classes[i] > 3) continue;
    const auto name = ColorantLabel(classes[i], ids[i]);
    if (!name) continue;
    // The row follows the slot number, not the count of names drawn: slot 0 stands at y = 32 and
    // slot 14 at y = 256.
    TextRow(dc, kComboX, static_cast<int>(i + 2) * kComboLineHeight, kSlotColours[classes[i]][layers[i]], *name);
  }
  ProcLine(dc, done, total);
  dc.RestoreDC(saved);
}

// --- the windows' entries

namespace {

// Returns -1 when no valid work is current. A result other than -1 is what allows a caller to
// index WorkTable with CurrentWork.
int CurrentCoatType() {
  return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount ? core::WorkTable[core::CurrentWork].CoatType
                                                                        : -1;
}

template <class Paint>
void OnPanel(platform::ui::Window panel, Paint paint) {
  // The DC is owned here and released on return, so paint must not keep a reference to it. If the
  // window gives none, nothing is drawn.
  const std::unique_ptr<platform::ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  paint(*dc, panel.GetClientRect());
}

}  // namespace

// Gathers a preview from the live prediction before the panel is touched, then paints the record
// of the running calculation onto the control.
void DrawCalcProgress(platform::ui::Window panel, int repaint_flag) {
  const int coat_type = CurrentCoatType();
  auto preview = std::make_unique<ProgressPreview>();
  preview->geometry_count = core::MeasureConditions.GeometryCount;
  preview->band_count = core::MeasureConditions.BandCount;
  // Without a valid work the target stays at zero; the graph then has no scale and shows only its
  // grid and frame.
  if (coat_type != -1) preview->target = core::WorkTable[core::CurrentWork].TargetSpectra;
  for (int g = 0; g < 10; ++g) {
    preview->delta_e[g] = core::LivePrediction.DeltaE[g].load(std::memory_order_relaxed);
    for (int j = 0; j < 31; ++j)
      preview->spectra[g][j] = core::LivePrediction.Spectra[g][j].load(std::memory_order_relaxed);
  }
  // A repaint_flag of 0 clears the panel first and any other value draws over it. The view holds a
  // plain pointer to the preview, which is valid because OnPanel finishes painting before this
  // function returns.
  const ProgressView view{StageTitle(coat_type, core::CalcProgressBlock.CalcStage.load(std::memory_order_relaxed)),
                          repaint_flag == 0, core::CurrentHistoryStep != -1, preview.get()};
  OnPanel(panel, [&](gfx::Canvas& dc, const gfx::Rect& client) {
    // The font is a temporary that lives until the call ends. The painter restores the DC before
    // that, so the font is no longer selected when it is destroyed.
    PaintProgressPanel(dc, client, PanelFont(core::CurrentCharacterSet), StandardProgressTable(coat_type),
                       core::CalcProgressBlock, view);
  });
}

// The ids, the title and the counts all come from the caller; of the global state only the
// character set is used, for the font.
void DrawCombinationPanel(platform::ui::Window panel, std::span<const std::int32_t, 6> absorption,
                          std::span<const std::int32_t, 3> metallic, std::span<const std::int32_t, 3> pearl,
                          std::span<const std::int32_t, 3> flop, std::string_view title, int done, int total) {
  OnPanel(panel, [&](gfx::Canvas& dc, const gfx::Rect& client) {
    PaintCombinationPanel(dc, client, PanelFont(core::CurrentCharacterSet), absorption, metallic, pearl, flop, title,
                          done, total);
  });
}

void DrawSlotCombinationPanel(platform::ui::Window panel, std::span<const std::int16_t, 15> ids,
                              std::span<const std::uint8_t, 15> layers, std::span<const std::uint8_t, 15> classes,
                              std::string_view title, int done, int total) {
  OnPanel(panel, [&](gfx::Canvas& dc, const gfx::Rect& client) {
    PaintSlotCombinationPanel(dc, client, PanelFont(core::CurrentCharacterSet), ids, layers, classes, title, done,
                              total);
  });
}

// The command windows' panels stay inside their frame: rows past it would be left over the
// controls below once the formula panel is painted again.
void DrawCommandCalcProgress(platform::ui::Window panel, std::string_view stage_text) {
  OnPanel(panel, [&](gfx::Canvas& dc, const gfx::Rect& client) {
    // Set before the painter saves the DC, so the painter's own restore brings back this clip and
    // does not remove it.
    dc.IntersectClipRect(client);
    PaintProgressPanel(dc, client, CommandPanelFont(), kCommand, core::CalcProgressBlock, ProgressView{stage_text});
  });
}

// Shows a combination on the command window with the grouped painter: names without amounts and a
// plain count line in place of the stage bars.
void DrawManualProgress(platform::ui::Window panel, std::span<const std::int32_t, 6> absorption,
                        std::span<const std::int32_t, 3> metallic, std::span<const std::int32_t, 3> pearl,
                        std::span<const std::int32_t, 3> flop, std::string_view stage_text, int done, int total) {
  OnPanel(panel, [&](gfx::Canvas& dc, const gfx::Rect& client) {
    dc.IntersectClipRect(client);
    PaintCombinationPanel(dc, client, CommandPanelFont(), absorption, metallic, pearl, flop, stage_text, done, total);
  });
}

}  // namespace gui::panels
