/*
 * Paints the two command panels: the formula panel with its coats, grams and totals, and the
 * formulation summary with target and shown sample side by side. Both take their result from
 * ShownStep, which decides between a history step and the shown candidate. PaintCommandMainPanel
 * turns the coat type into a fixed layout table; PaintFormulaPanel then gathers the coat lines,
 * draws them, adds up their grams and closes with totals, identification texts and footer. The
 * summary draws first in a y-up grid and then in pixels, and returns the texts that its Draw
 * function puts into the dialog's controls.
 */
#include "gui/panels/command_panels.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/match_grades.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/panels/totals_box.h"
#include "platform/text/text.h"
#include "platform/ui/dialog.h"

namespace gui::panels {

namespace {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using platform::text::FromField;

// The summary's match bar starts its blend from these same three numbers, written out again there,
// so both have to change together.
constexpr gfx::Color kBackground = RGB(39, 37, 40);
constexpr gfx::Color kHeadingColour = RGB(255, 255, 0);
constexpr gfx::Color kLineColour = RGB(120, 210, 210);
constexpr gfx::Color kCoatLabelColour = RGB(170, 170, 170);
constexpr gfx::Color kTotalColour = RGB(240, 240, 240);
constexpr gfx::Color kFooterColour = RGB(200, 250, 250);

constexpr core::LocalChoice<int> kCharset{gfx::ANSI_CHARSET, gfx::SHIFTJIS_CHARSET};
int Charset() { return kCharset.Current(); }
gfx::Font GothicFont(int height, int width) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, Charset(), "MS Gothic");
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color c, const std::string& text) {
  dc.SetTextColor(c);
  dc.TextOut(x, y, text);
}

bool InWork(int work) { return work >= 0 && work < core::kWorkCount; }
// The shown history step, or -1 while a candidate is shown (a step outside the table shows
// the candidate rather than reading past the table).
int ShownStep() {
  const int t = core::CurrentHistoryStep;
  return t >= 0 && t < core::kHistorySteps ? t : -1;
}

// ---------------------------------------------------------------- formula panel layouts

constexpr int kAdditives = 4;  // a group of additive slots, named from the flop-control category

struct Group {
  int category;     // core::kAbsorption .. core::kFlopControl, or kAdditives
  int first, last;  // slots within the category
};

// One coat of a fixed layout. first_row counts in line pitches from the panel's top, while label_y
// and box_top are pixels. In the three-coat and candy tables the label stands one pitch above the
// first line: row 12 at pitch 18 is y 216, and the label is at 198. Each format must take exactly
// one double.
struct CoatLayout {
  std::span<const Group> groups;
  int first_row;  // the row of the coat's first line
  int label_y;    // the coat label's y; 0 no label
  int box_top;    // the totals box
  const char* total_format;
  const char* weight_format;
  gfx::Color weight_colour;
};

struct PanelLayout {
  int pitch;  // line spacing
  int line_x, additive_x;
  int heading_y;
  int ident_y;
  gfx::Color ident_colour;
  bool notes_from_candidate;  // the notes always from the shown candidate
  bool solid_strips;          // a solid work's absorption strips show the solid set
  core::LocalText total_label;
  core::LocalText weight_label;
  std::span<const CoatLayout> coats;
};

using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
constexpr gfx::Color kWeightColour = RGB(10, 10, 10);
constexpr gfx::Color kUpperWeightColour = RGB(0, 0, 0);

constexpr Group kOneLayerGroups[] = {
    {kAbsorption, 0, 5}, {kMetallic, 0, 2}, {kPearl, 0, 2}, {kFlopControl, 0, 2}, {kAdditives, 0, 9}};
constexpr CoatLayout kOneLayerCoats[] = {{kOneLayerGroups, 2, 0, 300, "%6.2f(G)", "%6.2f(G)", kWeightColour}};

// First and second coat split the slots between them without overlap: absorption 0 to 3 and 4 to
// 5, flop control 0 and 1 to 2, additives 0 to 4 and 5 to 9. A slot in both lists would be drawn
// and weighed twice, and one in neither would vanish from the totals.
constexpr Group kThreeCoatFirst[] = {{kAbsorption, 0, 3}, {kFlopControl, 0, 0}, {kAdditives, 0, 4}};
constexpr Group kThreeCoatSecond[] = {
    {kAbsorption, 4, 5}, {kMetallic, 0, 2}, {kPearl, 0, 2}, {kFlopControl, 1, 2}, {kAdditives, 5, 9}};
constexpr CoatLayout kThreeCoatCoats[] = {{kThreeCoatFirst, 2, 18, 140, "%6.2f(G)", "%6.2f(G)", kWeightColour},
                                          {kThreeCoatSecond, 12, 198, 330, "%6.1f(G)", "%6.2f(G)", kUpperWeightColour}};

constexpr Group kCandyFirst[] = {
    {kAbsorption, 0, 3}, {kMetallic, 0, 2}, {kPearl, 0, 2}, {kFlopControl, 0, 1}, {kAdditives, 0, 4}};
constexpr Group kCandySecond[] = {{kAbsorption, 4, 5}, {kFlopControl, 2, 2}, {kAdditives, 5, 9}};
constexpr CoatLayout kCandyCoats[] = {{kCandyFirst, 2, 18, 197, "%6.2f(G)", "%6.1f(G)", kWeightColour},
                                      {kCandySecond, 15, 252, 330, "%6.2f(G)", "%6.2f(G)", kUpperWeightColour}};

// The multi-layer coats take their rows from the formula; only formats and colours are fixed.
constexpr CoatLayout kMultiLayerCoats[] = {{{}, 2, 18, 0, "%6.2f(G)", "%6.1f(G)", kWeightColour},
                                           {{}, 0, 0, 0, "%6.2f(G)", "%6.2f(G)", kUpperWeightColour}};

// The totals' labels: the one-layer panel spaces its Japanese ones otherwise.
constexpr core::LocalText kOneLayerTotal{"TOTAL", "合計 "}, kOneLayerWeight{"CURRENT WEIGHT", "現在重量      "};
constexpr core::LocalText kTotal{"TOTAL", "合 計"}, kWeight{"CURRENT WEIGHT", "  現在  重量  "};

constexpr PanelLayout kOneLayerPanel{
    20, 57, 58, 10, 380, RGB(200, 200, 200), true, true, kOneLayerTotal, kOneLayerWeight, kOneLayerCoats};
constexpr PanelLayout kThreeCoatPanel{
    18, 58, 58, 2, 388, RGB(170, 170, 170), false, true, kTotal, kWeight, kThreeCoatCoats};
constexpr PanelLayout kCandyPanel{18, 58, 58, 2, 388, RGB(170, 170, 170), false, false, kTotal, kWeight, kCandyCoats};
constexpr PanelLayout kMultiLayerPanel{
    18, 58, 58, 2, 388, RGB(170, 170, 170), false, false, kTotal, kWeight, kMultiLayerCoats};

constexpr core::LocalText kFirstCoat{"FIRST COAT", "下層"};
constexpr core::LocalText kSecondCoat{"SECOND COAT", "上層"};
// These go to Format through data(), so each entry has to be a terminated literal and keep its one
// number placeholder.
constexpr core::LocalText kCandidateHeading{"CANDIDATE :%02d", "候補      :%02d"};
constexpr core::LocalText kFirstHeading{"HISTORY    :F", "履歴       :F"};
constexpr core::LocalText kCorrectionHeading{"HISTORY    :C%d", "履歴       :C%d"};
// The fifth entry has no label because it continues the notes of the fourth with their characters
// 31 to 60.
constexpr core::LocalText kIdentificationFormats[5] = {{"    ID CODE: %s", "    ID ｺｰﾄﾞ: %s"},
                                                       {" COLOR CODE: %s", "    ｶﾗｰｺｰﾄﾞ: %s"},
                                                       {"  CAR MAKER: %s", "     ｶｰﾒｰｶｰ: %s"},
                                                       {"      NOTES: %s", "       ｺﾒﾝﾄ: %s"},
                                                       {"             %s"}};

// ---------------------------------------------------------------- the shown formula

struct ShownFormula {
  int step = -1;
  // Views into the shown output or history record, not copies, so they show any later change to
  // that record.
  const core::GroupedFormula* grouped = nullptr;
  const core::SlotFormula* slots = nullptr;
  const std::int16_t* additive_ids = nullptr;
  const float* additive_amounts = nullptr;
  double batch = 0;  // the first coat's batch quantity, for both coats
};

// Applies the default batch of 100 to a quantity of 0: the one write the panel makes.
ShownFormula TakeShownFormula(int work) {
  ShownFormula s;
  // A reference into the work table, so the default below stays in the record. work has to be a
  // valid index here; PaintCommandMainPanel checks it with InWork before any formula is painted.
  double& work_batch = database::WorkBatchQuantity(core::WorkTable[work]);
  if (work_batch == 0) work_batch = 100;
  s.step = ShownStep();
  if (s.step < 0) {
    const core::OutputRecord& o = ShownCandidateRecord();
    s.grouped = &o.Formula;
    s.slots = &o.Slots;
    s.additive_ids = o.ExtraIds;
    s.additive_amounts = o.ExtraAmounts;
    s.batch = work_batch;
    return s;
  }
  core::HistoryRecord& h = core::HistoryTable[s.step];
  double& step_batch = engine::FinalWeight(h);
  if (step_batch == 0) step_batch = 100;
  s.grouped = &h.Formula;
  s.slots = &h.Slots;
  s.additive_ids = h.ExtraIds;
  s.additive_amounts = h.ExtraAmounts;
  s.batch = step_batch;
  return s;
}

struct PanelLine {
  int x, row, number;
  int category;  // kAdditives for an additive (no strip)
  int id;
  double percent;
};

struct Coat {
  bool first = true;  // the first coat (its label names it so)
  std::vector<PanelLine> lines;
  int label_y = 0;
  int box_top = 0;
};

// Indexed by category, so the starts have to follow the order absorption, metallic, pearl, flop
// control. kAdditives is 4, past the end, which is why GroupedCoat tests for an additive before it
// looks here.
constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// A grouped coat: its groups in order on consecutive rows; empty entries take no row and no number.
Coat GroupedCoat(const PanelLayout& panel, const CoatLayout& layout, const ShownFormula& f, bool first) {
  Coat coat{first, {}, layout.label_y, layout.box_top};
  // Counts filled slots alone, so lines close up and numbering starts at 1 in each coat: in the
  // second three-coat list, with absorption 4 empty and 5 filled, slot 5 gets row 12 and number 1.
  int n = 0;
  for (const Group& g : layout.groups) {
    for (int k = g.first; k <= g.last; ++k) {
      const bool additive = g.category == kAdditives;
      const int id = additive ? f.additive_ids[k] : f.grouped->Ids[kGroupStart[g.category] + k];
      if (id < 0) continue;
      const double percent = additive ? f.additive_amounts[k] : f.grouped->Amounts[kGroupStart[g.category] + k];
      coat.lines.push_back(
          {additive ? panel.additive_x : panel.line_x, layout.first_row + n, n + 1, g.category, id, percent});
      ++n;
    }
  }
  return coat;
}

// The multi-layer coats from the slot formula: the colorant numbers run on over both coats.
// Additive lines take the next numbers of the same count, so no number repeats.
void MultiLayerCoats(const ShownFormula& f, Coat (&coats)[2]) {
  // t is the next free row and w the last number given. The x of 58 and the factor 18 below repeat
  // line_x and pitch of kMultiLayerPanel; a change there has to be made here too.
  int t = 2, w = 0;
  for (int c = 0; c < 2; ++c) {
    Coat& coat = coats[c];
    coat.first = c == 0;
    if (c == 0) coat.label_y = 18;
    // Layer 0 belongs to the first coat and layer 1 to the second. Each pass skips the other
    // coat's value rather than asking for its own, so a slot with any further value is listed in
    // both.
    const std::uint8_t skipped_layer = c == 0 ? 1 : 0;
    for (int s = 0; s < core::kSlotCount; ++s) {
      const int id = f.slots->Ids[s];
      if (id < 0 || f.slots->Layers[s] == skipped_layer) continue;
      coat.lines.push_back({58, t++, ++w, f.slots->Classes[s], id, f.slots->Amounts[s]});
    }
    for (int k = 5 * c; k < 5 * c + 5; ++k) {
      if (f.additive_ids[k] < 0) continue;
      coat.lines.push_back({58, t++, ++w, kAdditives, f.additive_ids[k], f.additive_amounts[k]});
    }
    // With three lines in the first coat t is 5: its box starts at 100, the second coat's label
    // stands at (5 + 4) * 18 = 162 and its first line, after t += 5, at row 10, y 180. The jump of
    // five rows leaves room for the box and the label.
    coat.box_top = t * 18 + 10;
    if (c == 0) {
      coats[1].label_y = (t + 4) * 18;
      t += 5;
    }
  }
}

std::string LineName(const PanelLine& line) {
  return FormulaColorantName(line.category == kAdditives ? kFlopControl : line.category, line.id);
}

// Draws a coat's label and lines with their strips; returns the coat's grams.
double CoatLines(gfx::Canvas& dc, const PanelLayout& panel, const Coat& coat, const ShownFormula& f, bool solid) {
  if (coat.label_y > 0)
    Text(dc, 58, coat.label_y, kCoatLabelColour, std::string((coat.first ? kFirstCoat : kSecondCoat).Current()));
  const FormulaStripStyle strip{static_cast<double>(panel.pitch),
                                10,
                                40,
                                0,
                                std::clamp(core::MeasureConditions.GeometryCount, 0, 10),
                                kBackground};
  double grams_sum = 0;
  for (const PanelLine& line : coat.lines) {
    // Amounts are percentages of the batch: 12.5 percent of a batch of 200 is 25 grams. The sum is
    // built from unrounded grams, so it can differ from the sum of the printed figures in the last
    // digit.
    const double grams = line.percent * f.batch / 100.0;
    grams_sum += grams;
    Text(dc, line.x, line.row * panel.pitch, kLineColour,
         Format("%02d:%-26s %6.2f(G)", line.number, LineName(line).c_str(), grams));
    // Ids past the tables have a name but no strip; neither has a class beyond flop control.
    if (line.category != kAdditives && line.category <= kFlopControl && line.id < core::kColorantSlots)
      PaintFormulaStrip(dc, &FormulaStripSet(line.category, line.id, solid && line.category == kAbsorption), line.row,
                        strip);
  }
  return grams_sum;
}

void TotalBox(gfx::Canvas& dc, gfx::Size client, const PanelLayout& panel, const CoatLayout& layout, int top,
              double grams, double batch) {
  PaintTotalsBoxFrame(dc, 20, client.cx - 20, top);
  Text(dc, 50, top + 7, kTotalColour, std::string(panel.total_label.Current()));
  Text(dc, 240, top + 7, kTotalColour, Format(layout.total_format, grams));
  Text(dc, 50, top + 32, layout.weight_colour, std::string(panel.weight_label.Current()));
  Text(dc, 240, top + 32, layout.weight_colour, Format(layout.weight_format, batch));
}

void Heading(gfx::Canvas& dc, const PanelLayout& panel, int step) {
  std::string heading;
  if (step < 0)
    heading = Format(kCandidateHeading.Current().data(), core::CurrentOutput + 1);
  else if (step == 0)
    heading = kFirstHeading.Current();
  else
    heading = Format(kCorrectionHeading.Current().data(), step);
  Text(dc, 120, panel.heading_y, kHeadingColour, heading);
}

// substr throws when the start lies past the end, so without this test a note shorter than 30
// characters would break off the paint at its second piece.
std::string Piece(const std::string& text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

void IdentificationLines(gfx::Canvas& dc, const PanelLayout& panel, int work, int step,
                         const CommandPanelDisplay& display) {
  const core::WorkRecord& w = core::WorkTable[work];
  // Read for history steps too: the panel takes no identification texts from the step itself and
  // shows those of the shown candidate.
  const core::OutputRecord& candidate = ShownCandidateRecord();
  // The work's own texts while it has no candidates at all, and, where the window asks for it,
  // beside a candidate without any texts of its own (a calculation leaves its candidates'
  // empty; a database hit brings its entry's).
  const bool untitled = display.work_texts_for_untitled && candidate.HeaderText3[0] == 0 &&
                        candidate.HeaderText2[0] == 0 && candidate.HeaderText4[0] == 0 && candidate.Comment[0] == 0;
  // A first spectrum value of exactly zero marks the first candidate as empty. That test counts
  // only while no history step is shown; the untitled case applies to both.
  const bool from_work = (step < 0 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0) || untitled;
  std::string id, colour, maker, notes;
  if (from_work) {
    id = FromField(w.HeaderText3);
    colour = FromField(w.HeaderText2);
    maker = FromField(w.HeaderText4);
    notes = FromField(w.LongText);
  } else {
    id = FromField(candidate.HeaderText3);
    colour = FromField(candidate.HeaderText2);
    maker = FromField(candidate.HeaderText4);
    notes = FromField(candidate.Comment);
  }
  // Has to follow the choice above: the one-layer panel shows the candidate's comment even when
  // the other three texts come from the work.
  if (panel.notes_from_candidate) notes = FromField(candidate.Comment);
  const char* formats[5];
  for (int k = 0; k < 5; ++k) formats[k] = kIdentificationFormats[k].Current().data();
  if (display.five_language_texts) {
    // The same three texts of the record, named as the five-language window names them.
    const WorkTextLabels& l = FiveLanguageWorkTextLabels(display.language);
    formats[0] = l.car_maker, formats[1] = l.colour_code, formats[2] = l.cb_code, formats[3] = l.notes;
  }
  const std::string values[5] = {Piece(id, 0, 24), Piece(colour, 0, 24), Piece(maker, 0, 24), Piece(notes, 0, 30),
                                 Piece(notes, 30, 30)};
  dc.SetBkColor(kBackground);
  for (int i = 0; i < 5; ++i)
    Text(dc, 10, panel.ident_y + 14 * i, panel.ident_colour, Format(formats[i], values[i].c_str()));
}

// Work and candidate are shown counting from 1; the history number is the bare step, so the first
// formula, F in the heading, reads 000 here.
void Footer(gfx::Canvas& dc, int work, int step) {
  Text(dc, 50, 450, kFooterColour,
       step < 0 ? Format("Work No.= %03d   Candid No.= %03d", work + 1, core::CurrentOutput + 1)
                : Format("Work No.= %03d   History No.= %03d", work + 1, step));
}

void PaintFormulaPanel(gfx::Canvas& dc, gfx::Size client, int work, const PanelLayout& panel, bool multi_layer,
                       const CommandPanelDisplay& display) {
  // The large font asks for the substitute's own width: at 12 pixels a character a formula
  // line (39 characters from x 57) runs past the panel and its grams are lost.
  const gfx::Font large = GothicFont(13, 0);
  const gfx::Font small = GothicFont(11, 8);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBackground);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBackground);
  dc.SelectFont(large);
  // Taken before any line is drawn, because it replaces a zero batch by 100; with zero every line
  // would come out at 0 grams.
  const ShownFormula f = TakeShownFormula(work);
  const bool solid = panel.solid_strips && core::IsSolid(core::WorkTable[work].CoatType);
  Heading(dc, panel, f.step);
  if (multi_layer) {
    // Each coat's box follows its lines, and the second coat's label follows the first box.
    Coat coats[2];
    MultiLayerCoats(f, coats);
    for (int c = 0; c < 2; ++c) {
      const double grams = CoatLines(dc, panel, coats[c], f, solid);
      TotalBox(dc, client, panel, panel.coats[c], coats[c].box_top, grams, f.batch);
    }
  } else {
    // All lines are drawn before the first box, so where a long coat reaches its fixed box the box
    // is painted last. The grams are kept from the first pass for the second.
    std::vector<double> grams;
    for (std::size_t c = 0; c < panel.coats.size(); ++c)
      grams.push_back(CoatLines(dc, panel, GroupedCoat(panel, panel.coats[c], f, c == 0), f, solid));
    for (std::size_t c = 0; c < panel.coats.size(); ++c)
      TotalBox(dc, client, panel, panel.coats[c], panel.coats[c].box_top, grams[c], f.batch);
  }
  dc.SelectFont(small);
  IdentificationLines(dc, panel, work, f.step, display);
  dc.SelectFont(large);
  Footer(dc, work, f.step);
}

}  // namespace

// Rows are indexed by language code in the order English, Italian, French, German, Spanish, the
// same as for the wait messages and the summary labels. An unknown code falls back to English. The
// reference is to static storage and stays valid.
const WorkTextLabels& FiveLanguageWorkTextLabels(int language) {
  static const WorkTextLabels kLabels[5] = {
      {"  CAR MAKER: %s", " COLOR CODE: %s", "    CB CODE: %s", "      NOTES: %s"},
      {"  PROD.AUTO: %s", "COD. COLORE: %s", "    CB COD.: %s", "       NOTE: %s"},
      {"CONSTR.AUT.: %s", " CODE COUL.: %s", "    CB COD.: %s", "      NOTES: %s"},
      {" PKW-HERST.: %s", "   FARBCODE: %s", "    CB COD.: %s", "    ANMERK.: %s"},
      {"FABRIC.AUT.: %s", "CODIGO COL.: %s", "    CB COD.: %s", "      NOTES: %s"}};
  return kLabels[core::IsFiveLanguageCode(language) ? language : 0];
}

// A candidate brings its own coat type, while a history step goes by the work's. Negative codes
// give 0, and so does a step shown with a work outside the table.
int CommandPanelCoatType(int work) {
  int code = 0;
  if (ShownStep() < 0)
    code = ShownCandidateRecord().OutputMark1;
  else if (InWork(work))
    code = core::WorkTable[work].CoatType;
  return std::max(code, 0);
}

// The first matching test decides, so the order counts wherever a code satisfies more than one. A
// type that matches none gives kNone, and the formula panel is then left untouched.
CommandFormulaLayout CommandFormulaLayoutFor(int coat_type) {
  if (core::IsSingleLayerGrouped(coat_type)) return CommandFormulaLayout::kOneLayer;
  if (core::IsThreeCoat(coat_type)) return CommandFormulaLayout::kThreeCoat;
  if (core::IsCandy(coat_type)) return CommandFormulaLayout::kCandy;
  if (core::IsSlotCoatType(coat_type)) return CommandFormulaLayout::kMultiLayer;
  return CommandFormulaLayout::kNone;
}

// State 1 is a search and state 2 a correction, hence the index of state minus 1. An empty result
// tells the painter to draw no message.
std::string CommandWaitMessage(int wait_panel_state, int language) {
  if (wait_panel_state != 1 && wait_panel_state != 2) return {};
  static const char* const kMessages[5][2] = {
      {"Please wait, search in progress...", "Please wait, correction in progress..."},
      {"Per favore attendere, ricerca in corso...", "Per favore attendere, correzione in corso..."},
      {"Attendez, s' il vous plait, recherche en cours...", "Attendez, s' il vous plait, correction en cours..."},
      {"Bitte warten, laufende Suche...", "Bitte warten, laufende Korrektur..."},
      {"Esperar por favor, busqueda en curso...", "Esperar por favor, correccion en curso..."}};
  const int row = core::IsFiveLanguageCode(language) ? language : 0;
  return kMessages[row][wait_panel_state - 1];
}

bool PaintCommandMainPanel(gfx::Canvas& dc, gfx::Size client, int work, const CommandPanelDisplay& display) {
  const int saved = dc.SaveDC();
  const std::string message = CommandWaitMessage(display.wait_panel_state, core::CurrentLanguage);
  if (!message.empty()) {
    // Above the panel, in the dialog: a shadow one pixel down and right.
    dc.SelectFont(
        gfx::Font::Create(36, 14, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS P Gothic"));
    // Drawn from y -65 with a height of 36, the text ends above y 0, so the panel fill that
    // follows does not erase it.
    dc.SetBkMode(gfx::TRANSPARENT);
    Text(dc, 1, -64, RGB(0, 0, 0), message);
    Text(dc, 0, -65, RGB(255, 255, 20), message);
  }
  // Becomes true only when a layout painted the panel. With false nothing has been cleared either,
  // as the background fill sits in PaintFormulaPanel.
  bool drawn = false;
  if (InWork(work)) {
    switch (CommandFormulaLayoutFor(CommandPanelCoatType(work))) {
      case CommandFormulaLayout::kOneLayer:
        PaintFormulaPanel(dc, client, work, kOneLayerPanel, false, display);
        drawn = true;
        break;
      case CommandFormulaLayout::kThreeCoat:
        PaintFormulaPanel(dc, client, work, kThreeCoatPanel, false, display);
        drawn = true;
        break;
      case CommandFormulaLayout::kCandy:
        PaintFormulaPanel(dc, client, work, kCandyPanel, false, display);
        drawn = true;
        break;
      case CommandFormulaLayout::kMultiLayer:
        PaintFormulaPanel(dc, client, work, kMultiLayerPanel, true, display);
        drawn = true;
        break;
      case CommandFormulaLayout::kNone:
        break;
    }
  }
  dc.RestoreDC(saved);
  return drawn;
}

void DrawCommandMainPanel(platform::ui::Window panel, int work, const CommandPanelDisplay& display) {
  const gfx::Rect client = panel.GetClientRect();
  if (auto dc = panel.GetDC()) PaintCommandMainPanel(*dc, {client.Width(), client.Height()}, work, display);
}

// ---------------------------------------------------------------- formulation summary

namespace {

// The shown sample's spectra and per-geometry colour block.
struct SummarySample {
  const core::AngleSpectra* spectra;
  const double (*colour)[4];
};

SummarySample ShownSample() {
  const int t = ShownStep();
  if (t < 0) {
    const core::OutputRecord& o = ShownCandidateRecord();
    return {&o.PredictedSpectra, o.ColourValues};
  }
  return {&core::HistoryTable[t].TrialSpectra, core::HistoryTable[t].ColourValues};
}

}  // namespace

// Answers -1 to hide the match bar, 0 to show it grey with dashes and 1 to show a percentage. The
// work index is tested before the table is read, and a first spectrum value of exactly zero counts
// as no measurement.
int SummaryIndicatorState(int work) {
  const int t = ShownStep();
  const auto kind = [](int step) { return core::HistoryTable[step].TrialKind; };
  // A measured correction right after a calculated step has no match of its own to show.
  if ((t == 1 && kind(0) == 2 && kind(1) == 1) || (t == 2 && kind(1) == 2 && kind(2) == 1)) return -1;
  if (!InWork(work) || core::WorkTable[work].TargetSpectra[0][0] == 0.0 || (*ShownSample().spectra)[0][0] == 0.0)
    return 0;
  return 1;
}

double SummaryMatchPercent(int work) {
  const SummarySample sample = ShownSample();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // With fewer than five geometries the missing ones take the last measured difference rather
  // than counting as a perfect match.
  double d[10] = {};
  // Three geometries with 1.0, 1.5 and 2.0 fill the ten entries as 1.0, 1.5 and then 2.0 eight
  // times. Without geometries there is no last one to repeat, and the huge value keeps an empty
  // sample from passing as a match.
  for (int g = 0; g < 10; ++g) d[g] = geometries > 0 ? sample.colour[std::min(g, geometries - 1)][3] : 1e9;
  const int coat = InWork(work) ? core::WorkTable[work].CoatType : 0;
  // The solid limits for coat type 3 alone, as the traffic light of the same panel judges.
  return std::max(engine::MatchPercent(d, coat), 60.0);
}

const SummaryLabels& SummaryLabelsOf(int language) {
  // The effect and solid words are padded to 16 characters, so that in a fixed-width font each
  // sits centred in the same frame.
  static constexpr SummaryLabels kLabels[5] = {
      {"FORMULATION:%02d", "     EFFECT     ", "     SOLID      "},
      {" FORMULA:%02d", "    EFFETTO     ", "    PASTELLO    "},
      {" FORMULE:%02d", "     EFFET      ", "     SOLIDE     "},
      {" KANDIDAT:%02d", "     EFFEKT     ", "  UNI-FARBTON   "},
      {"FORMULACION:%02d", "     EFECTO     ", "   COLOR LISO   "},
  };
  return kLabels[core::IsFiveLanguageCode(language) ? language : 0];
}

SummaryTexts PaintFormulationSummary(gfx::Canvas& dc, gfx::Size client, int work, const CommandPanelDisplay& display) {
  if (!InWork(work)) return {};
  const int W = client.cx, H = client.cy;
  const int saved = dc.SaveDC();
  dc.FillSolidRect(gfx::Rect{0, 0, W, H}, kBackground);
  const gfx::Font font_a = GothicFont(22, 52);
  const gfx::Font font_b = GothicFont(24, 40);
  const gfx::Font font_c = GothicFont(28, 24);
  // Logical 800 x 800 over the frame, y upwards.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 800);
  dc.SetViewportExt(W, -H);
  // Zero lies at the bottom edge and y grows upwards: on a panel 400 pixels high the title at 770
  // appears 15 pixels below the top. The background fill counts in pixels and so had to come
  // before.
  dc.SetViewportOrg(0, H);

  dc.SelectFont(font_a);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBackground);
  const SummaryLabels& labels = SummaryLabelsOf(display.language);
  Text(dc, 50, 770, RGB(148, 149, 153), Format(labels.title, work + 1));
  dc.SelectFont(font_b);
  if (display.solid_panel_mode == 0 || display.solid_panel_mode == 1)
    Text(dc, 80, 45, RGB(220, 220, 100), display.solid_panel_mode == 0 ? labels.effect : labels.solid);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
  dc.MoveTo(50, 16);
  dc.LineTo(750, 16);
  dc.LineTo(750, 57);
  dc.LineTo(50, 57);
  dc.LineTo(50, 16);

  const core::WorkRecord& record = core::WorkTable[work];
  const SummarySample sample = ShownSample();
  const struct {
    const core::AngleSpectra* spectra;
    int left, right;
  } images[] = {{&record.TargetSpectra, 0, 400}, {sample.spectra, 400, 800}};
  for (const auto& image : images) {
    if ((*image.spectra)[0][0] == 0.0) {
      dc.FillSolidRect(gfx::Rect{image.left, 300, image.right, 720}, kBackground);
      continue;
    }
    // Has to describe the same grid as the canvas above: 800 by 800 units with the origin at the
    // bottom, which origin_y 1.0 says.
    graphs::FlakeImageLayout layout;
    layout.target = gfx::Rect{0, 0, W, H};
    layout.logical_width = 800;
    layout.logical_height = 800;
    layout.placement = 0;
    layout.origin_x = 0.0f;
    layout.origin_y = 1.0f;
    layout.x_left = image.left;
    layout.x_right = image.right;
    layout.y0 = 300;
    layout.y1 = 720;
    layout.band_count = 600;
    core::ColourTriple xyz[10]{};
    graphs::PaintFlakeBands(dc, layout, std::span<const core::Spectrum31>(*image.spectra), xyz, 0, 0);
  }
  const int state = SummaryIndicatorState(work);

  // Back to pixels from the top left.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(W, H);
  dc.SetViewportExt(W, H);
  dc.SetViewportOrg(0, 0);
  if (core::CurrentIndicator == 1 && state >= 0) {
    gfx::Color target = RGB(180, 180, 180);
    std::string text = "---%";
    if (state == 1) {
      const double p = SummaryMatchPercent(work);
      // Runs from red over yellow to green: 60 gives (255, 37, 40), 70 gives (255, 146, 40), 80
      // gives (255, 255, 40), 90 gives (147, 255, 40) and 100 gives (39, 255, 40). The floor of 60
      // in SummaryMatchPercent keeps the green channel from going negative.
      target = p < 80 ? RGB(255, static_cast<int>((p - 60) / 20 * 218) + 37, 40)
                      : RGB(static_cast<int>((1 - (p - 80) / 20) * 216) + 39, 255, 40);
      text = Format("%3.0f%%", p);
    }
    // A slanted bar that blends from the background into the match colour.
    const int base[3] = {39, 37, 40};
    const int goal[3] = {gfx::GetRValue(target), gfx::GetGValue(target), gfx::GetBValue(target)};
    // Each of the 50 rows is 80 pixels wide and lies one pixel further left than the one above.
    // Row 0 has the pure background; the last has gone 49/50 of the way, so a goal of 255 over a
    // base of 39 gives 250.
    for (int d = 0; d < 50; ++d) {
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = static_cast<int>((goal[k] - base[k]) * d / 50.0) + base[k];
      dc.FillSolidRect(gfx::Rect{120 - d, 320 + d, 200 - d, 321 + d}, RGB(c[0], c[1], c[2]));
    }
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SelectFont(font_c);
    Text(dc, 52, 332, RGB(50, 50, 50), text);
    Text(dc, 50, 330, RGB(240, 240, 240), text);
  }
  dc.RestoreDC(saved);

  SummaryTexts texts;
  texts.work_number = Format("%03d", work + 1);
  texts.work_name = FromField(record.Name);
  // Drops the three characters of a drive root, so C:\Data is shown as Data. A bare root gives an
  // empty text, and the length test also keeps substr within the string.
  texts.data_folder = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  return texts;
}

SummaryTexts DrawFormulationSummary(platform::ui::Window panel, int work, const CommandPanelDisplay& display) {
  const gfx::Rect client = panel.GetClientRect();
  SummaryTexts texts;
  if (auto dc = panel.GetDC()) texts = PaintFormulationSummary(*dc, {client.Width(), client.Height()}, work, display);
  // The dialog's controls keep their texts when the work is outside the table.
  if (!InWork(work)) return texts;
  if (platform::ui::Dialog* dlg = panel.GetDialog()) {
    dlg->GetDlgItem(kCommandWorkNumberId).SetWindowText(texts.work_number);
    dlg->GetDlgItem(kCommandWorkNameId).SetWindowText(texts.work_name);
    dlg->GetDlgItem(kCommandDataFolderId).SetWindowText(texts.data_folder);
  }
  return texts;
}

}  // namespace gui::panels
