/*
 * Turns one candidate or history step into positioned text lines and paints them on a black panel.
 * StandardFormulaPanel picks a layout from the coat type; grouped formulas then follow the fixed
 * tables of LayoutOf, while slot formulas are sorted and numbered as they come.
 * PaintStandardFormulaPanel rebuilds the text on each call and adds a strip to the lines that
 * carry a category. List mode, current work and tables come from core's shared state, so they must
 * be set before either call.
 */
#include "gui/candidates/formula_panels.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/candidates/candidate_list.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;

namespace {

constexpr gfx::Color kTitleColour = gfx::RGB(255, 255, 0);
constexpr gfx::Color kLineColour = gfx::RGB(80, 210, 210);
constexpr gfx::Color kTotalColour = gfx::RGB(55, 255, 55);
constexpr gfx::Color kHeaderColour = gfx::RGB(230, 150, 230);
constexpr gfx::Color kCommentColour = gfx::RGB(230, 230, 150);
constexpr gfx::Color kFrameColour = gfx::RGB(240, 120, 240);

// One grouped slot on a line, numbered within its group.
struct SlotLine {
  int line, slot, number;
};
struct GroupedLayout {
  std::vector<SlotLine> slots;
  // The layers: the total's line and the slots it sums.
  std::vector<std::pair<int, std::vector<int>>> totals;
  bool right_aligned;  // "%18s" names (two layers) rather than "%-23s"
};

// Maps consecutive slots to consecutive rows, numbering from 1: Run(10, 6, 3) puts slots 6, 7 and
// 8 on rows 10, 11 and 12 as numbers 1, 2 and 3.
std::vector<SlotLine> Run(int first_line, int first_slot, int count) {
  std::vector<SlotLine> v;
  for (int i = 0; i < count; ++i) v.push_back({first_line + i, first_slot + i, i + 1});
  return v;
}
std::vector<SlotLine> Join(std::initializer_list<std::vector<SlotLine>> runs) {
  std::vector<SlotLine> v;
  for (const auto& r : runs) v.insert(v.end(), r.begin(), r.end());
  return v;
}
std::vector<int> SlotsOf(const std::vector<SlotLine>& v) {
  std::vector<int> s;
  for (const auto& l : v) s.push_back(l.slot);
  return s;
}

// Each table is built on first use and holds slots 0 to 14 exactly once, so no amount is summed
// twice. Any layout but the two tested ends in the candy table, so kSlots and kNone must be turned
// away before the call.
const GroupedLayout& LayoutOf(PanelLayout layout) {
  static const GroupedLayout two = [] {
    GroupedLayout g{Join({Run(3, 0, 6), Run(10, 6, 3), Run(14, 9, 3), Run(18, 12, 3)}), {}, false};
    g.totals.push_back({21, SlotsOf(g.slots)});
    return g;
  }();
  static const GroupedLayout three = [] {
    const auto base = Join({Run(3, 0, 4), Run(7, 12, 1)});
    const auto top = Join({Run(10, 4, 2), Run(12, 6, 3), Run(15, 9, 3), Run(18, 13, 2)});
    return GroupedLayout{Join({base, top}), {{8, SlotsOf(base)}, {20, SlotsOf(top)}}, true};
  }();
  static const GroupedLayout candy = [] {
    // Slots 6 to 11 count towards base here, while the three-coat table gives them to top, so the
    // same amounts yield different layer totals.
    const auto base = Join({Run(3, 0, 4), Run(7, 6, 3), Run(10, 9, 3), Run(13, 12, 2)});
    const auto top = Join({Run(17, 4, 2), Run(19, 14, 1)});
    return GroupedLayout{Join({base, top}), {{15, SlotsOf(base)}, {20, SlotsOf(top)}}, true};
  }();
  return layout == PanelLayout::kTwoCoat ? two : layout == PanelLayout::kThreeCoat ? three : candy;
}

std::string TotalText(double sum) { return Format("              total %6.2f%%", sum); }

void GroupedLines(FormulaPanelText& panel, const core::GroupedFormula& f) {
  const GroupedLayout& layout = LayoutOf(panel.layout);
  for (const SlotLine& s : layout.slots) {
    const int category = CategoryOfSlot(s.slot);
    const int id = f.Ids[s.slot];
    // An invalid colorant keeps its row, with dashes and 0.00%, so the rows below do not move. Its
    // category stays -1, which makes the painter skip the strip.
    PanelLine line{s.line, 29, kLineColour, {}, -1, -1};
    if (ValidColorant(category, id)) {
      const std::string name = panels::FormulaColorantName(category, id);
      line.text = layout.right_aligned ? Format("%01d%18s %6.2f%%", s.number, name.c_str(), f.Amounts[s.slot])
                                       : Format("%01d%-23s %6.2f%%", s.number, name.c_str(), f.Amounts[s.slot]);
      line.category = category;
      line.id = id;
    } else {
      line.text = layout.right_aligned ? Format("%01d -----------------   0.00%%", s.number)
                                       : Format("%01d ----------------------   0.00%%", s.number);
    }
    panel.lines.push_back(line);
  }
  // The validity test is repeated here so that amounts printed as 0.00% stay out of the total and
  // the rows agree with their sum.
  for (const auto& [line, slots] : layout.totals) {
    double sum = 0;
    for (int s : slots)
      if (ValidColorant(CategoryOfSlot(s), f.Ids[s])) sum += f.Amounts[s];
    panel.lines.push_back({line, 29, kTotalColour, TotalText(sum)});
  }
}

void SlotLines(FormulaPanelText& panel, const core::SlotFormula& f) {
  struct Item {
    int key, slot;
  };
  // The key sets classes 200 apart and layers 1000 apart: class 2, id 7 in layer 1 gives 400 + 7 +
  // 1000 = 1407. Slots with id -1, or with a layer other than 0 or 1, are left out.
  std::vector<Item> items;
  for (int layer = 0; layer < 2; ++layer)
    for (int s = 0; s < core::kSlotCount; ++s)
      if (f.Ids[s] != -1 && f.Layers[s] == layer) items.push_back({f.Classes[s] * 200 + f.Ids[s] + layer * 1000, s});
  // The exchange sort of the list: ties keep the order it leaves.
  for (std::size_t p = 0; p < items.size(); ++p)
    for (std::size_t q = p + 1; q < items.size(); ++q)
      if (items[q].key < items[p].key) std::swap(items[p], items[q]);
  int line = 3;
  for (int layer = 0; layer < 2; ++layer) {
    double sum = 0;
    int number = 0;
    for (const Item& it : items) {
      // Testing the layer itself rather than the key keeps the split right even where class 5 or
      // above reaches 1000 within layer 0.
      if (f.Layers[it.slot] != layer) continue;
      const int category = f.Classes[it.slot], id = f.Ids[it.slot];
      ++number;
      PanelLine l{line++, 29, kLineColour, {}, -1, -1};
      if (ValidColorant(category, id)) {
        l.text =
            Format("%d:%-21s %6.2f%%", number, panels::FormulaColorantName(category, id).c_str(), f.Amounts[it.slot]);
        l.category = category;
        l.id = id;
        sum += f.Amounts[it.slot];
      } else {
        l.text = Format("%d:---------------------   0.00%%", number);
      }
      panel.lines.push_back(l);
    }
    // The total's row follows the layer's size: four colorants in layer 0 fill rows 3 to 6, the
    // total lands on 8 and layer 1 starts on 10. An empty layer still gets a total of 0.00%.
    ++line;  // blank
    panel.lines.push_back({line++, 29, kTotalColour, TotalText(sum)});
    ++line;  // blank
  }
}

std::string Cut(const std::string& s, std::size_t bytes) {
  return s.substr(0, platform::text::FitOnBoundary(s, bytes));
}

void TitleLine(FormulaPanelText& panel, int e, bool history) {
  std::string title;
  if (history) {
    title = e == 0 ? "HISTORY NO:F" : Format("HISTORY NO:C%d", e);
  } else {
    static const char* const kSets[] = {"General", "Private", "User Share"};
    const int set = CandidateDbSet(core::OutputTable[e]);
    title =
        set >= 0 && set <= 2 ? Format("CANDIDATE NO:%02d %s", e + 1, kSets[set]) : Format("CANDIDATE NO:%02d", e + 1);
  }
  panel.lines.push_back({1, 13, kTitleColour, title});
}

void TextLines(FormulaPanelText& panel, int e, bool history) {
  if (!history) {
    const core::OutputRecord& row = core::OutputTable[e];
    // The fields are not in numeric order: the first caption pairs with HeaderText3, then come 1,
    // 2, 4 and 5. Reordering the array would put texts beside the wrong captions.
    const std::string texts[5] = {FromField(row.HeaderText3), FromField(row.HeaderText1), FromField(row.HeaderText2),
                                  FromField(row.HeaderText4), FromField(row.HeaderText5)};
    for (int i = 0; i < 5; ++i)
      panel.lines.push_back(
          {23 + i, 0, kHeaderColour,
           Format("%16s:%s", FromField(core::SettingsBlock.TermCaptions[i]).c_str(), texts[i].c_str())});
    panel.lines.push_back({29, 0, kCommentColour, "Comment:"});
    panel.lines.push_back({30, 0, kCommentColour, Cut(FromField(row.Comment), 127)});
  } else {
    panel.lines.push_back({29, 0, kCommentColour, "Comment:"});
    panel.lines.push_back({30, 0, kCommentColour, Cut(FromField(core::HistoryTable[e].Comment), 40)});
  }
}

}  // namespace

// OutputMark4 counts as a set number only while OutputMark5 is 1; otherwise its value is ignored.
int CandidateDbSet(const core::OutputRecord& row) { return row.OutputMark5 == 1 ? row.OutputMark4 : 0; }

// The first matching test wins. kTwoCoat serves the grouped single-layer types, and its table
// accordingly has one total.
PanelLayout LayoutForCoatType(int coat_type) {
  if (core::IsSingleLayerGrouped(coat_type)) return PanelLayout::kTwoCoat;
  if (core::IsThreeCoat(coat_type)) return PanelLayout::kThreeCoat;
  if (core::IsCandy(coat_type)) return PanelLayout::kCandy;
  if (core::IsSlotCoatType(coat_type)) return PanelLayout::kSlots;
  return PanelLayout::kNone;
}

// An index outside the table of the current mode returns a panel without lines or frame, which
// paints as plain black.
FormulaPanelText StandardFormulaPanel(int e) {
  FormulaPanelText panel;
  const bool history = CandidateListBase::HistoryMode();
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return panel;
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  // A candidate row is laid out by its own coat type even while the work has a trial: a
  // database hit in slot form would otherwise be read through the grouped layout.
  const int coat = history ? core::WorkTable[w].CoatType : RowCoatType(core::OutputTable[e], w);
  panel.layout = LayoutForCoatType(coat);
  panel.framed = core::CandidateExportSelection[e] == 1;
  TitleLine(panel, e, history);
  if (panel.layout == PanelLayout::kNone) return panel;
  if (panel.layout == PanelLayout::kSlots)
    SlotLines(panel, history ? core::HistoryTable[e].Slots : core::OutputTable[e].Slots);
  else
    GroupedLines(panel, history ? core::HistoryTable[e].Formula : core::OutputTable[e].Formula);
  TextLines(panel, e, history);
  return panel;
}

void PaintStandardFormulaPanel(gfx::Canvas& dc, gfx::Size client, int e) {
  const FormulaPanelText panel = StandardFormulaPanel(e);
  const int charset = core::CurrentCharacterSet;
  // Names are padded with spaces, so the percent column lines up only in a fixed-pitch font such
  // as these. The height of 12 fits the 13-pixel row pitch.
  dc.SelectFont(gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, charset == 2 ? 134 : 128,
                                  charset == 1   ? "Dotumche"
                                  : charset == 2 ? "SimSun"
                                                 : "MS Gothic"));
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  if (panel.framed) {
    dc.SelectPen({gfx::PS_SOLID, 3, kFrameColour});
    const gfx::Point frame[] = {{5, 5}, {client.cx - 5, 5}, {client.cx - 5, client.cy - 5}, {5, client.cy - 5}, {5, 5}};
    dc.Polyline(frame);
  }
  // The origin moves after the frame is drawn, so the frame stays 5 pixels inside the client edges
  // while the text shifts right by 7% of the width, 14 pixels for a width of 200.
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.07), 0);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const int first_geometry = instruments::LeadsWithMinus15Geometry(core::CurrentInstrumentModel) ? 1 : 0;
  const bool solid = core::IsSolid(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType) &&
                     panel.layout != PanelLayout::kSlots;
  for (const PanelLine& l : panel.lines) {
    dc.SetTextColor(l.colour);
    dc.TextOut(l.x, 13 * l.line, l.text);
    if (l.category < 0) continue;
    const core::AngleSpectra& set = panels::FormulaStripSet(l.category, l.id, solid);
    // 13.0 repeats the row pitch of the TextOut above; change both together, or the strips drift
    // away from their names.
    panels::PaintFormulaStrip(dc, &set, l.line, {13.0, 5, 25, first_geometry, 5, gfx::RGB(0, 0, 0)});
  }
}

}  // namespace gui::candidates
