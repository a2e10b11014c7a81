/*
 * Lays out and paints one formulation panel of the tablet list. TabletFormulaPanel turns an entry
 * of the candidate or history table into positioned, coloured text lines without drawing anything;
 * PaintTabletFormulaPanel draws those lines, adds a colour strip to the ones that carry a
 * category, and then paints the target and sample pictures. Between the tables and the lines,
 * FormulaOf hides which table is in use and Builder stacks the rows of the layers while summing
 * weight and cost. The current work, history mode, weight decimals and option switches are read
 * from global state at each call, so nothing is cached.
 */
#include "gui/candidates/tablet_panels.h"

#include <algorithm>

#include "core/colour/flop_match_score.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/trial_fields.h"
#include "gui/candidates/candidate_list.h"
#include "gui/candidates/formula_panels.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;

namespace {

constexpr gfx::Color kBaseRow = gfx::RGB(80, 200, 200);
constexpr gfx::Color kTopRow = gfx::RGB(200, 200, 80);
constexpr gfx::Color kTotal = gfx::RGB(55, 210, 55);
// Stands in for a missing sample; its zero first value sends the picture code to the plain dark
// tile.
const core::AngleSpectra kNoSpectra{};

// The formula of an entry in either table.
struct EntryFormula {
  // These point into the global tables and own nothing, so they follow any change to the record
  // and must not outlive its place there.
  const core::GroupedFormula* grouped;
  const core::SlotFormula* slots;
  const std::int16_t* additive_ids;
  const float* additive_amounts;
  const core::AngleSpectra* spectra;
};

// Indexes without a check; the caller has to have tested e against the table that history selects.
EntryFormula FormulaOf(bool history, int e) {
  if (history) {
    const core::HistoryRecord& h = core::HistoryTable[e];
    return {&h.Formula, &h.Slots, h.ExtraIds, h.ExtraAmounts, &h.TrialSpectra};
  }
  const core::OutputRecord& o = core::OutputTable[e];
  return {&o.Formula, &o.Slots, o.ExtraIds, o.ExtraAmounts, &o.PredictedSpectra};
}

// The panel speaks English, Japanese and Chinese; any other language shows the English texts.
constexpr core::LocalText kTotalLabel{.english = "    Total ", .japanese = "    合計  ", .chinese = "    合計  "};
// The three translations feed the same Format call through data(), so each must keep the same
// conversions in the same order.
constexpr core::LocalText kFormulationHeading{
    .english = "FORMULATION : %d/%d", .japanese = "配合 : %d/%d", .chinese = "配方 : %d/%d"};
constexpr core::LocalText kFirstStepHeading{
    .english = "HISTORY    :F", .japanese = "配合履歴 初回", .chinese = "配方履歴 初回"};
constexpr core::LocalText kCorrectionHeading{
    .english = "HISTORY    :C%d", .japanese = "配合履歴 補正%d", .chinese = "配方履歴 補正%d"};
// The cost: the wider panels' with leading blanks, the two-coat panel's without them, further right.
constexpr core::LocalText kWideCost{
    .english = "    COST:%5.0f", .japanese = "     ｺｽﾄ:%5.0f", .chinese = "    成本:%5.0f"};
constexpr core::LocalText kNarrowCost{.english = "COST:%5.0f", .japanese = " ｺｽﾄ:%5.0f", .chinese = "成本:%5.0f"};

// A CurrentWeightDecimals of 1 means two decimals, 2 means three and anything else one: 12.346 g
// reads 12.35, 12.346 or 12.3. TotalText has to follow the same choice. The name is padded to 22
// but not cut, so a longer one pushes its weight right.
std::string WeightText(const char* name, double grams) {
  switch (core::CurrentWeightDecimals) {
    case 1:
      return Format("%-22s %7.2fg", name, grams);
    case 2:
      return Format("%-22s %8.3fg", name, grams);
    default:
      return Format("%-22s %6.1fg", name, grams);
  }
}

std::string TotalText(double grams) {
  const std::string label(kTotalLabel.Current());
  switch (core::CurrentWeightDecimals) {
    case 1:
      return label + Format("%7.2fg", grams);
    case 2:
      return label + Format("%8.3fg", grams);
    default:
      return label + Format("%6.1fg", grams);
  }
}

// Candidate index 4 of 20 reads 5/20, but history steps are not shifted: step 0 has its own
// heading and step 3 reads C3.
std::string Heading(bool history, int e) {
  if (!history) return Format(kFormulationHeading.Current().data(), e + 1, core::CandidateCount);
  if (e == 0) return std::string(kFirstStepHeading.Current());
  return Format(kCorrectionHeading.Current().data(), e);
}

// A listed row: grouped slot s or additive a.
struct Row {
  int category, id;
  double percent;
  bool additive;
};

// The row counter, the cost and the missing-price flag run on from one Block call to the next, so
// a panel needs a single Builder and its blocks in display order. Only the weight total starts
// again with each block.
class Builder {
 public:
  Builder(TabletPanel& panel, int pitch, int first_row, bool skip_prefix)
      : panel_(panel), pitch_(pitch), row_(first_row), skip_prefix_(skip_prefix) {}

  void Block(const std::vector<Row>& rows, gfx::Color colour) {
    double total = 0;
    for (const Row& r : rows) {
      // A skipped row takes no line and adds neither weight nor cost.
      if (!ValidColorant(r.category, r.id)) continue;
      std::string name = panels::FormulaColorantName(r.category, r.id);
      if (skip_prefix_) name = name.substr(std::min<std::size_t>(3, platform::text::FitOnBoundary(name, 3)));
      // Ten grams per percent: 12.5 percent shows as 125 g. An additive leaves the line's category
      // unset below, which keeps the painter from drawing a strip beside it.
      TabletLine line{29, row_ * pitch_, colour, WeightText(name.c_str(), r.percent * 10.0)};
      if (!r.additive) line.category = r.category, line.id = r.id, line.row = row_, line.pitch = pitch_;
      panel_.lines.push_back(line);
      total += r.percent * 10.0;
      // The cost runs over the listed rows in their order; one row without a price leaves the
      // whole panel unpriced.
      const float price = r.id < core::kCostEntries[r.category] ? core::ColorantCost[r.category][r.id] : 0.0f;
      // An id at or past its category's kCostEntries was given price 0 above, so it also leaves
      // the panel unpriced.
      if (price == 0.0f) unpriced_ = true;
      // Rows of 40 percent at 500 and 60 percent at 1000 add 200 and 600, a cost of 800.
      cost_ += static_cast<float>(r.percent) * price / 100.0f;
      ++row_;
    }
    // Added even when no row was listed, so a grouped layer without colorants still shows a zero
    // total.
    panel_.lines.push_back({29, row_ * pitch_, kTotal, TotalText(total)});
    ++row_;
  }
  // The cost of the rows listed so far, 0 when any of them has no price.
  float Cost() const { return unpriced_ ? 0.0f : cost_; }

 private:
  TabletPanel& panel_;
  int pitch_, row_;
  bool skip_prefix_;
  float cost_ = 0.0f;
  bool unpriced_ = false;
};

// The rows of layer `layer` of a grouped formula: its slots, then its additives.
std::vector<Row> Grouped(const EntryFormula& f, int coat, int layer) {
  std::vector<Row> rows;
  for (int s : core::GroupedLayerSlots(coat, layer))
    if (f.grouped->Ids[s] != -1) rows.push_back({CategoryOfSlot(s), f.grouped->Ids[s], f.grouped->Amounts[s], false});
  for (int a : PanelLayerAdditives(coat, layer))
    if (AdditiveListed(f.additive_ids[a], f.additive_amounts[a]))
      rows.push_back({core::kFlopControl, f.additive_ids[a], f.additive_amounts[a], true});
  return rows;
}

void SlotBlocks(Builder& b, const EntryFormula& f) {
  std::vector<int> order;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (f.slots->Ids[s] != -1) order.push_back(s);
  // Sorts by layer, then class, then id: layer 1, class 2, id 15 gives 1215. The fields stay apart
  // only while ids are below 100 and classes below 10; id 100 of class 1 has the same key as id 0
  // of class 2.
  const auto key = [&](int s) { return f.slots->Layers[s] * 1000 + f.slots->Classes[s] * 100 + f.slots->Ids[s]; };
  for (std::size_t i = 0; i < order.size(); ++i)
    for (std::size_t j = i + 1; j < order.size(); ++j)
      if (key(order[j]) < key(order[i])) std::swap(order[i], order[j]);
  for (int layer = 0; layer < 2; ++layer) {
    std::vector<Row> rows;
    for (int s : order)
      if (f.slots->Layers[s] == layer)
        rows.push_back({f.slots->Classes[s], f.slots->Ids[s], f.slots->Amounts[s], false});
    // Additives alone do not open a block here: a layer without slots shows neither them nor a
    // total.
    if (rows.empty()) continue;
    // Additives 0 to 4 belong to layer 0, and 5 to 9 to layer 1.
    for (int a = 5 * layer; a < 5 * layer + 5; ++a)
      if (AdditiveListed(f.additive_ids[a], f.additive_amounts[a]))
        rows.push_back({core::kFlopControl, f.additive_ids[a], f.additive_amounts[a], true});
    b.Block(rows, layer == 0 ? kBaseRow : kTopRow);
  }
}

// The names the panel gives a candidate's coat type; any other type shows none.
struct CoatNameRow {
  int coat_type;
  const char* name;
};
constexpr CoatNameRow kCoatNames[] = {{0, "METALLIC"}, {3, "SOLID"},      {4, "3-COAT"},
                                      {6, "CANDY"},    {104, "E-DOUBLE"}, {105, "SUPPER 3"}};

const char* CoatName(int coat) {
  for (const CoatNameRow& row : kCoatNames)
    if (row.coat_type == coat) return row.name;
  return "";
}

// History steps have the coat type of the current work, candidates their own. The fallback to 0
// serves the layout only.
int CoatTypeOf(bool history, int e) {
  const int coat = history ? core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType
                           : database::OutputCoatType(core::OutputTable[e]);
  return coat == -1 ? 0 : coat;
}

}  // namespace

// A panel returned with drawn still false has no lines; that happens for an entry outside its
// table, a coat type without a layout, and a slot layout whose coat type is not a work slot type.
TabletPanel TabletFormulaPanel(int e, gfx::Size client) {
  TabletPanel panel;
  const bool history = CandidateListBase::HistoryMode();
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return panel;
  const int coat = CoatTypeOf(history, e);
  const PanelLayout layout = LayoutForCoatType(coat);
  if (layout == PanelLayout::kNone || (layout == PanelLayout::kSlots && !core::IsWorkSlotCoatType(coat))) return panel;
  panel.drawn = true;
  const bool slots = layout == PanelLayout::kSlots, two = layout == PanelLayout::kTwoCoat;
  panel.origin = slots ? gfx::Point{static_cast<int>(client.cx * 0.02), 0}
                       : gfx::Point{static_cast<int>(client.cx * 0.05), static_cast<int>(client.cy * 0.05)};
  // Line positions are relative to the origin. In a client 600 high the grouped origin is 30 down,
  // so -24 lands on pixel 6, the same height that the slot layout reaches from an origin of 0.
  panel.lines.push_back({15, slots ? 6 : -24, gfx::RGB(220, 220, 30), Heading(history, e), true});
  // A database entry loaded for editing that could not be read shows its heading only.
  if (database::UserDbEditMode == 1 && !history && core::OutputTable[e].OutputMark2 == -1) {
    panel.heading_only = true;
    return panel;
  }

  const EntryFormula f = FormulaOf(history, e);
  const CandidateEditionRules& rules = CurrentCandidateRules();
  // The first row leaves room for the pictures painted above the formula. In a client 600 high
  // they end near pixel 187; two-coat rows start at 10 * 18 = 180 plus the origin's 30, slot rows
  // at 13 * 15 = 195. A change to pitch or first row has to keep this gap.
  Builder b(panel, two ? 18 : 15, two ? 10 : 13, !two && rules.short_colorant_names);
  if (slots) {
    SlotBlocks(b, f);
  } else {
    // Every layer after the first shares the top colour, also in a three-layer coat.
    for (int layer = 0; layer < core::CoatLayoutOf(coat).layers; ++layer)
      b.Block(Grouped(f, coat, layer), layer == 0 ? kBaseRow : kTopRow);
  }

  if (!history) {
    const core::OutputRecord& row = core::OutputTable[e];
    const bool found = row.OutputMark5 == 1;  // a hit stands as it was found
    // The lines from 438 down have fixed places and do not move with the number of rows.
    panel.lines.push_back({0, 438, gfx::RGB(220, 230, 240), found ? "Original  " : "Calculated"});
    // The row's own coat code: a candidate without one (-1) is laid out as two-coat but named none.
    panel.lines.push_back({100, 438, gfx::RGB(240, 240, 240), CoatName(database::OutputCoatType(row))});
    static const gfx::Color kSetColours[3] = {gfx::RGB(180, 180, 240), gfx::RGB(240, 240, 180),
                                              gfx::RGB(180, 240, 180)};
    static const char* const kSets[3] = {"GNRL", "PRVT", "USER"};
    const int set = CandidateDbSet(row);
    // The test also guards the two three-element arrays; any other set gets no label.
    if (set >= 0 && set <= 2) panel.lines.push_back({220, 438, kSetColours[set], kSets[set]});
  }
  // The three-coat panel has no cost line.
  if (rules.cost_option && core::TabletOptionSwitches[5] == 1 && layout != PanelLayout::kThreeCoat) {
    const float cost = b.Cost();
    // Zero means that some row had no price, so no line is shown rather than a partial sum.
    if (cost != 0.0f) {
      const bool wide = !two;
      const core::LocalText& text = wide ? kWideCost : kNarrowCost;
      panel.lines.push_back({wide ? 70 : 190, 438, gfx::RGB(200, 120, 200), Format(text.Current().data(), cost)});
    }
  }
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  // Judged by the work's coat type, not the candidate's, which may differ.
  if (!history && core::TabletOptionSwitches[7] == 1 && !core::IsSolid(core::WorkTable[work].CoatType)) {
    const float* t = core::OutputTable[e].TextureValues;
    const bool byk = instruments::IsBykMacI(core::CurrentInstrumentModel);
    // Texture entries by meaning: the list labels them Sa, Si at 15 degrees and Sa at 45.
    std::string text =
        byk ? Format(two ? "Sa:%3.1f Si:%3.1f Sa:%3.1f G:%3.1f" : "Sa:%4.1f   Si:%4.1f   Sa:%4.1f   G:%4.1f",
                     t[core::kTextureSa15], t[core::kTextureSi15], t[core::kTextureSa45], t[core::kTextureG])
            : Format(two ? "Sg:%3.1f G:%3.1f" : "Sg:%4.1f   G:%4.1f", t[core::kTextureSg15], t[core::kTextureG]);
    panel.lines.push_back({0, 456, gfx::RGB(250, 250, 170), text});
  }
  // An empty spectrum gets no score. MatchScore also fills the text colour, so it has to run
  // before the line is built.
  if ((*f.spectra)[0][0] != 0.0) {
    int colour[3] = {};
    double difference = 0;
    const float score = core::MatchScore(0, core::WorkTable[work].TargetSpectra, *f.spectra, colour, difference);
    panel.lines.push_back({195, 456, gfx::RGB(colour[0], colour[1], colour[2]), Format("MATCH:%1.0f%%", score)});
  }
  if (!history) {
    const core::OutputRecord& row = core::OutputTable[e];
    // Listed in the order of TermCaptions, so HeaderText3 goes with the first caption; the two
    // arrays must stay in step.
    const std::string texts[5] = {FromField(row.HeaderText3), FromField(row.HeaderText1), FromField(row.HeaderText2),
                                  FromField(row.HeaderText4), FromField(row.HeaderText5)};
    const int first = two ? 43 : 44;
    for (int i = 0; i < 5; ++i) {
      const std::string t = texts[i].substr(0, platform::text::FitOnBoundary(texts[i], 20));
      panel.lines.push_back({0, 11 * (first + i), gfx::RGB(170, 170, 170),
                             Format("%-16s:%-20s", FromField(core::SettingsBlock.TermCaptions[i]).c_str(), t.c_str())});
    }
    const std::string comment = FromField(row.Comment);
    panel.lines.push_back({0, 11 * (first + 5), gfx::RGB(170, 170, 60), "Comment:"});
    panel.lines.push_back(
        {0, 11 * (first + 6), gfx::RGB(170, 170, 60), comment.substr(0, platform::text::FitOnBoundary(comment, 30))});
  }
  return panel;
}

// A solid work's absorption swatches come from the solid set in the two-coat and three-coat
// panels; the candy and multi-layer panels keep the first set.
bool TabletSwatchesUseSolidSet(int e) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  if (!core::IsSolid(core::WorkTable[work].CoatType)) return false;
  const bool history = CandidateListBase::HistoryMode();
  // CoatTypeOf indexes the table, so the range is tested first.
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return false;
  const PanelLayout layout = LayoutForCoatType(CoatTypeOf(history, e));
  return layout == PanelLayout::kTwoCoat || layout == PanelLayout::kThreeCoat;
}

void PaintTabletFormulaPanel(platform::ui::Window window, int e) {
  const gfx::Rect client = window.GetClientRect();
  const TabletPanel panel = TabletFormulaPanel(e, {client.Width(), client.Height()});
  const bool history = CandidateListBase::HistoryMode();
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  {
    // The inner scope closes this context, with its shifted origin, before the pictures are
    // painted through the window.
    platform::ui::ClientDC dc(window);
    // Filled before the origin moves and before the early return, so an unused panel is wiped of
    // the previous page.
    dc.FillSolidRect({client.left - 1, client.top - 1, client.right + 1, client.bottom + 1}, gfx::RGB(0, 0, 0));
    if (!panel.drawn) return;
    dc.SetViewportOrg(panel.origin.x, panel.origin.y);
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    const bool solid = TabletSwatchesUseSolidSet(e);
    // Starts the strips at geometry 1 when the instrument puts its minus 15 degree geometry first.
    const int first_geometry = instruments::LeadsWithMinus15Geometry(core::CurrentInstrumentModel) ? 1 : 0;
    for (const TabletLine& l : panel.lines) {
      dc.SelectFont(
          gfx::Font::Create(12, l.heading ? 12 : 7, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"));
      dc.SetTextColor(l.colour);
      dc.TextOut(l.x, l.y, l.text);
      if (l.category < 0) continue;
      const core::AngleSpectra& set = panels::FormulaStripSet(l.category, l.id, solid);
      // The strip gets the same row and pitch that gave the text its y, which keeps the two side
      // by side.
      panels::PaintFormulaStrip(dc, &set, l.row, {static_cast<double>(l.pitch), 5, 25, first_geometry, 5, 0});
    }
  }
  if (!panel.drawn || panel.heading_only) return;
  // When editing, each candidate is compared with its own target instead of the work's. The bound
  // on e protects CandidateTargetSpectra, since a history index is tested only against the history
  // size.
  const bool edit = database::UserDbEditMode == 1 && e < core::kOutputCount;
  const core::AngleSpectra& standard = edit ? core::CandidateTargetSpectra[e] : core::WorkTable[work].TargetSpectra;
  const core::AngleSpectra& sample = history
                                         ? (e < core::kHistorySteps ? core::HistoryTable[e].TrialSpectra : kNoSpectra)
                                         : core::OutputTable[e].PredictedSpectra;
  const auto picture = [&](const core::AngleSpectra& spectra, int left, int right) {
    graphs::FlakeImageLayout layout{client, 800, 800, 0, 0.0f, 1.0f, left, right, 550, 765, 600};
    if (spectra[0][0] != 0.0) {
      graphs::PaintFlakeImage(window, layout, spectra, {}, 0, 0);
      return;
    }
    platform::ui::ClientDC dc(window);
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(800, 800);
    // The negative height makes y grow upwards from the bottom edge. In a client 600 high, 765
    // maps to about pixel 26 from the top and 550 to about 187.
    dc.SetViewportExt(client.Width(), -client.Height());
    dc.SetViewportOrg(0, client.Height());
    dc.FillSolidRect({left, 550, right, 765}, gfx::RGB(39, 37, 40));
  };
  // Both halves meet at 400 of 800, the middle of the panel, so target and sample touch for
  // comparison.
  picture(standard, 20, 400);
  picture(sample, 400, 780);
}

}  // namespace gui::candidates
