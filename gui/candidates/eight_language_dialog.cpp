/*
 * Runs the modal list that shows five candidates or history steps side by side, each with a
 * caption panel, a reflectance graph and a formula panel. Opening it fills the list through the
 * shared base class and loads a background picture chosen by edition and language. OnPaint draws
 * the picture first and then the panels on top, taking the formula rows from
 * EightLanguageFormulaLines. The template's buttons are hidden, so OnLButtonUp compares the
 * released point with fixed hit areas and passes the command to the same handlers the message map
 * uses. Paging repaints the whole face, while selecting repaints just the marks.
 */
#include "gui/candidates/eight_language_dialog.h"

#include <algorithm>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/formula_cost.h"
#include "gui/candidates/candidate_list.h"
#include "gui/candidates/command_file_dialog.h"
#include "gui/candidates/formula_panels.h"
#include "gui/candidates/list_panels.h"
#include "gui/candidates/open.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;
using namespace rdm;

namespace {

constexpr gfx::Color kDialogColour = gfx::RGB(45, 45, 45);
constexpr std::uint32_t kHid = ui::kHidden;

// The face's places are fixed in pixels (about 9 pixels per 4 units across, 12 per 5 down):
// the template is laid out in pixels on that scale.
constexpr int X(int du) { return du * 9 / 4; }
// Integer division drops the remainder in both helpers: X(3) is 6 and Y(8) is 19.
constexpr int Y(int du) { return du * 12 / 5; }

// One column's five controls, placed from its left edge x: the selection mark with the hidden
// select button beside it, then caption, graph and formula panel from top to bottom. The index r
// picks the ids, and the handlers reach a column's controls through the same index.
#define RDM_COLUMN(r, x)                                                                                        \
  ui::ControlTemplate{kMark[r], ControlKind::kFrame, "", X(x + 1), Y(5), X(24), Y(8)},                          \
      ui::ControlTemplate{kSelect[r], ControlKind::kButton, "", X(x + 27), Y(5), X(69), Y(10), 0, 0, kHid},     \
      ui::ControlTemplate{kCaption[r], ControlKind::kFrame, "", X(x), Y(18), X(96), Y(65)},                     \
      ui::ControlTemplate{kGraph[r], ControlKind::kFrame, "", X(x), Y(85), X(96), Y(65)}, ui::ControlTemplate { \
    kFormula[r], ControlKind::kFrame, "", X(x), Y(152), X(96), Y(157)                                           \
  }

constexpr ui::ControlTemplate kControls[] = {
    RDM_COLUMN(0, 3),
    RDM_COLUMN(1, 104),
    RDM_COLUMN(2, 206),
    RDM_COLUMN(3, 308),
    RDM_COLUMN(4, 410),
    {kPageBack1, ControlKind::kButton, "<", X(509), Y(19), X(24), Y(25), 0, 0, kHid},
    {kPageBack5, ControlKind::kButton, "<<", X(509), Y(48), X(24), Y(25), 0, 0, kHid},
    {kPageForward1, ControlKind::kButton, ">", X(536), Y(19), X(24), Y(25), 0, 0, kHid},
    {kPageForward5, ControlKind::kButton, ">>", X(536), Y(48), X(24), Y(25), 0, 0, kHid},
    {ui::IDOK, ControlKind::kDefButton, "OK", X(516), Y(249), X(42), Y(28), 0, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Return", X(516), Y(281), X(42), Y(20), 0, 0, kHid},
    {kAnchor, ControlKind::kFrame, "", 0, 0, 4, 5},
};
#undef RDM_COLUMN

// The face comes to 1271 by 751 pixels, from X(565) and Y(313).
constexpr ui::DialogTemplate kTemplate{kCandidateEightLanguageDialogId,
                                       "Candidate",
                                       X(565),
                                       Y(313),
                                       "Times New Roman",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// The tablet edition is tested first and gets its own picture whatever the language. Without the
// eight-language face the result is null and OnPaint draws plain labelled places instead. A
// language with no picture, such as 2, or a number outside 0 to 10 falls back to entry 0.
const char* BackgroundFile() {
  static const char* const kByLanguage[11] = {"C:\\Corvane\\TL_RDM\\CANDIDATE_ENG.BMP",
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_SPA.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_JPN.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_KOR.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_RUS.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_TUR.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_CHI.BMP",
                                              "C:\\Corvane\\TL_RDM\\CANDIDATE_ALB.BMP"};
  const int l = core::CurrentLanguage;
  if (core::CurrentEdition().tablet_dialogs) return "C:\\Corvane\\TL_STD\\CANDIDATE_ENG.BMP";
  if (!CurrentCandidateRules().eight_language_face) return nullptr;
  return l >= 0 && l <= 10 && kByLanguage[l] ? kByLanguage[l] : kByLanguage[0];
}

// The price per kilogram in the language's currency; the Albanian unit is written in capitals.
std::string PriceText(double cost) {
  static constexpr core::LocalText kPerKilogram{.english = "Kg", .albanian = "KG"};
  return Format("%9.2f %s/%s", cost, core::LanguageRowOf(core::CurrentLanguage).currency,
                kPerKilogram.Current().data());
}

}  // namespace

// Builds the text of one formula panel as lines with a row number, a colour and, for a colorant,
// the category and id of its swatch. The result is empty for an entry outside the table in use and
// for coat types this face does not lay out, and OnPaint then leaves the panel alone.
std::vector<RdmLine> EightLanguageFormulaLines(int e) {
  std::vector<RdmLine> out;
  const bool history = CandidateListBase::HistoryMode();
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return out;
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& work = core::WorkTable[w];
  const PanelLayout layout = LayoutForCoatType(work.CoatType);
  // The slot layout is accepted just for the coat types that keep their formula in slots; the
  // two-coat and three-coat layouts read the grouped formula.
  if (layout != PanelLayout::kTwoCoat && layout != PanelLayout::kThreeCoat &&
      !(layout == PanelLayout::kSlots && core::IsWorkSlotCoatType(work.CoatType)))
    return out;
  // The index has been checked against the table in use alone, so a candidate number may lie past
  // the history's last step. The limit keeps this reference inside the table; its contents are not
  // read in candidate mode.
  const core::HistoryRecord& h = core::HistoryTable[std::min(e, core::kHistorySteps - 1)];
  const core::OutputRecord& o = core::OutputTable[e];
  const core::GroupedFormula& f = history ? h.Formula : o.Formula;
  const core::SlotFormula& slots = history ? h.Slots : o.Slots;
  const std::int16_t* add_ids = history ? h.ExtraIds : o.ExtraIds;
  const float* add_amounts = history ? h.ExtraAmounts : o.ExtraAmounts;
  // A candidate is priced by its own coat type: a row no run filled (-1) costs nothing rather
  // than a kilogram of the work's binder.
  const int coat = history ? work.CoatType : o.OutputMark1;

  const bool grouped = layout == PanelLayout::kTwoCoat;
  // Three-coat and slot formulas always show a price. A two-coat formula shows one if the rules
  // allow it and the work is not in correction auto mode 2.
  if (!grouped || (work.CorrectionAutoMode != 2 && CurrentCandidateRules().grouped_price)) {
    const double cost =
        layout == PanelLayout::kSlots
            ? engine::SlotFormulaCost(slots.Ids, slots.Layers, slots.Classes, slots.Amounts, add_ids, add_amounts)
            : engine::FormulaCost(engine::GroupsOf(f), add_ids, add_amounts, static_cast<unsigned>(coat));
    out.push_back({96, 0, gfx::RGB(250, 250, 250), PriceText(cost)});
  }
  // A placeholder with 0.00% keeps the row and its number in place when the colorant is not valid.
  // It carries no category, so no swatch is painted beside it.
  const auto dash = [&](int row, int number) {
    out.push_back({29, row, gfx::RGB(80, 210, 210), Format("%01d -----------------   0.00%%", number)});
  };
  // Adds one colorant row and returns its amount, so that callers can sum while they list. An
  // invalid colorant returns 0.0 and leaves the total unchanged. Both returns have to be of the
  // same type, because the lambda's return type is deduced from them.
  const auto line = [&](int row, int number, int slot) {
    const int category = CategoryOfSlot(slot), id = f.Ids[slot];
    if (!ValidColorant(category, id)) {
      dash(row, number);
      return 0.0;
    }
    out.push_back(
        {29, row, gfx::RGB(80, 210, 210),
         Format("%01d%18s %6.2f%%", number, panels::FormulaColorantName(category, id).c_str(), f.Amounts[slot]),
         category, id});
    return f.Amounts[slot];
  };
  const auto total = [&](int row, double sum) {
    out.push_back({29, row, gfx::RGB(55, 255, 55), Format("              total %6.2f%%", sum)});
  };
  // Slots 0 to 5 go on rows 1 to 6, and the remaining nine follow in threes on rows 8, 12 and 16
  // onwards. Rows 7, 11 and 15 stay empty between the groups, the numbering restarts in each
  // group, and one total on row 19 covers all fifteen slots.
  if (grouped) {
    double sum = 0;
    for (int i = 0; i < 6; ++i) sum += line(1 + i, i + 1, i);
    for (int i = 0; i < 3; ++i) sum += line(8 + i, i + 1, 6 + i);
    for (int i = 0; i < 3; ++i) sum += line(12 + i, i + 1, 9 + i);
    for (int i = 0; i < 3; ++i) sum += line(16 + i, i + 1, 12 + i);
    total(19, sum);
  } else if (layout == PanelLayout::kThreeCoat) {
    // The formula is split into two blocks with a total each: slots 0 to 3 and 12 make up the
    // first, slots 4 to 11, 13 and 14 the second. Slot order and row order differ here, so a slot
    // moved between blocks must also move between the sums.
    double base = 0, top = 0;
    for (int i = 0; i < 4; ++i) base += line(1 + i, i + 1, i);
    base += line(5, 1, 12);
    total(6, base);
    // The compiler may call the two operands in either order, which can change the order of the
    // lines in the list. The picture stays the same, since each line carries its own row.
    top += line(8, 1, 4) + line(9, 2, 5);
    for (int i = 0; i < 3; ++i) top += line(10 + i, i + 1, 6 + i);
    for (int i = 0; i < 3; ++i) top += line(13 + i, i + 1, 9 + i);
    top += line(16, 1, 13) + line(17, 2, 14);
    total(18, top);
  } else {
    // Rows are handed out as slots are found, because either layer can hold any number of them.
    // Three colorants in layer 0 take rows 1 to 3, the total row 4, and layer 1 begins on row 6
    // after a blank one.
    int row = 1;
    for (int layer = 0; layer < 2; ++layer) {
      double sum = 0;
      for (int s = 0; s < core::kSlotCount; ++s) {
        // An id of -1 marks an unused slot, which takes no row. The number printed for the others
        // is the slot's own place plus one, so it can skip values within a layer.
        if (slots.Ids[s] == -1 || slots.Layers[s] != layer) continue;
        const int category = slots.Classes[s], id = slots.Ids[s];
        // A slot no table names (a damaged file) is an empty line, left out of the total.
        if (!ValidColorant(category, id)) {
          dash(row++, s + 1);
          continue;
        }
        out.push_back(
            {29, row++, gfx::RGB(80, 210, 210),
             Format("%01d%18s %6.2f%%", s + 1, panels::FormulaColorantName(category, id).c_str(), slots.Amounts[s]),
             category, id});
        sum += slots.Amounts[s];
      }
      total(row++, sum);
      ++row;
    }
  }
  // These five texts are read from the output record, so history steps leave rows 21 to 25 empty.
  if (!history) {
    // The captions name the texts in their shown order: product ID, product name, colour code,
    // car maker and its colour code (the row keeps the product name first).
    const std::string texts[5] = {FromField(o.HeaderText3), FromField(o.HeaderText1), FromField(o.HeaderText2),
                                  FromField(o.HeaderText4), FromField(o.HeaderText5)};
    for (int k = 0; k < 5; ++k)
      out.push_back({0, 21 + k, gfx::RGB(230, 150, 230),
                     Format("%14s:%s", FromField(core::SettingsBlock.TermCaptions[k]).c_str(), texts[k].c_str())});
  }
  out.push_back({0, 26, gfx::RGB(230, 230, 150), "Comment:"});
  out.push_back({0, 27, gfx::RGB(230, 230, 150), FromField(history ? h.Comment : o.Comment)});
  if (grouped && CurrentCandidateRules().graininess_line)
    out.push_back(
        {0, 27, gfx::RGB(230, 230, 150),
         Format("   GI=%4.1f", history ? h.TextureValues[core::kTextureG] : o.TextureValues[core::kTextureG])});
  return out;
}

CZQCandidate2::CZQCandidate2() : Dialog(kTemplate), CandidateListBase(kEightLanguageEdition) {}

// The base call comes first, before the list is opened and the title is set. If BackgroundFile
// gives null, background_ is not loaded here.
bool CZQCandidate2::OnInitDialog() {
  Dialog::OnInitDialog();
  OpenList();
  SetWindowText(HistoryMode() ? "History" : "Candidate");
  if (const char* file = BackgroundFile()) background_.Load(platform::fs::HostPath(file));
  return true;
}

void CZQCandidate2::OnOK() {
  if (Accept() == Adoption::kRefused) return;  // an empty row: the list stays open
  Dialog::OnOK();
}

// Candidate mode marks the chosen entry yellow. In history mode a step mark of 1 gives green and
// takes precedence over the dark grey of trial kind 2; columns with neither are painted black,
// which also wipes an earlier mark.
void CZQCandidate2::DrawSelectionMarks() {
  for (int r = 0; r < 5; ++r) {
    const int e = Entry(r);
    gfx::Color c = gfx::RGB(0, 0, 0);
    if (!HistoryMode()) {
      // No range check is needed here, as the entry number is compared and not used as an index.
      if (e == core::CandidateChosen) c = gfx::RGB(255, 255, 0);
    } else if (e >= 0 && e < core::kHistorySteps) {
      if (core::CandidateStepMarks[e] == 1)
        c = gfx::RGB(0, 255, 0);
      else if (core::HistoryTable[e].TrialKind == 2)
        c = gfx::RGB(40, 40, 40);
    }
    ui::Window mark = GetDlgItem(kMark[r]);
    ui::ClientDC dc(mark);
    dc.FillSolidRect(mark.GetClientRect(), c);
  }
}

// Paints the number, the colour differences at three angles, the texture differences where they
// apply, and the strips. An entry outside the table still gets its panel: it is compared as an
// all-zero spectrum and texture, which avoids reading past the tables.
void PaintEightLanguageCaption(gfx::Canvas& dc, const gfx::Rect& c, int e) {
  const bool history = CandidateListBase::HistoryMode();
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  static const core::AngleSpectra kNone{};
  static const float kNoTexture[10] = {};
  const bool in_range = e >= 0 && e < (history ? core::kHistorySteps : core::kOutputCount);
  const core::AngleSpectra& spectra = !in_range ? kNone
                                      : history ? core::HistoryTable[e].TrialSpectra
                                                : core::OutputTable[e].PredictedSpectra;
  const float* texture = !in_range ? kNoTexture
                         : history ? core::HistoryTable[e].TextureValues
                                   : core::OutputTable[e].TextureValues;
  dc.FillSolidRect(c, gfx::RGB(0, 0, 0));
  dc.SelectFont(gfx::Font::Create(60, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0, "MS Gothic"));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(400, 770);
  dc.SetViewportExt(c.Width(), -c.Height());
  // The y axis points up from an origin 4% below the panel's bottom edge, so the headline at y =
  // 770 starts 4% below its top edge.
  dc.SetViewportOrg(static_cast<int>(c.Width() * 0.05f), static_cast<int>(c.Height() * 1.04f));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  // History step 0 is shown as F and later steps as C1, C2 and so on, while candidates count from
  // one: entry 0 reads 01.
  dc.TextOut(20, 770,
             history ? (e == 0 ? std::string("HISTORY NO:F") : Format("HISTORY NO:C%d", e))
                     : Format("CANDIDATE NO:%02d", e + 1));
  dc.SetTextColor(gfx::RGB(90, 230, 90));
  dc.TextOut(260, 700, "DE*rdm");
  static constexpr int kAngles[3] = {15, 45, 105};
  for (int i = 0; i < 3; ++i) {
    // The three labels belong to geometries 0, 2 and 4, so kAngles must stay in step with this
    // doubling. The rows land at y = 630, 560 and 490.
    const int g = 2 * i;
    core::ColourTriple xyz, target, entry, weights{1, 1, 1};
    core::SpectrumToXYZ(work.TargetSpectra[g], xyz, 99, 99);
    core::XYZToLab(xyz, target, 99, 99);
    core::SpectrumToXYZ(spectra[g], xyz, 99, 99);
    core::XYZToLab(xyz, entry, 99, 99);
    const double de = core::ColourDifference(entry, target, weights, 6, g);
    dc.TextOut(260, 700 - 70 * (i + 1), Format("%3.0f:%5.2f", static_cast<double>(kAngles[i]), de));
  }
  // The texture differences of the two effect instruments that measure them, for effect colours.
  if (!core::IsSolid(work.CoatType) && instruments::IsTriEffect(core::CurrentInstrumentModel)) {
    dc.SetTextColor(gfx::RGB(90, 210, 210));
    dc.TextOut(260, 400, "DT*rdm");
    const int si[2] = {core::kTextureSi15, core::kTextureSi45}, sa[2] = {core::kTextureSa15, core::kTextureSa45};
    for (int k = 0; k < 2; ++k) {
      // Both triples get the same zero in the graininess place, so the two sides do not differ
      // there; the comparison rests on Si and Sa.
      const core::TextureTriple t{work.TextureValues[si[k]], work.TextureValues[sa[k]], 0.0f};
      const core::TextureTriple s{texture[si[k]], texture[sa[k]], 0.0f};
      dc.TextOut(260, 400 - 70 * (k + 1),
                 Format(k == 0 ? "15.0:%5.2f" : "45.0:%5.2f", core::TextureDifference(t, s, k)));
    }
  }
  PaintTargetAndEntryStrips(dc, c, spectra);
}

// Draws straight into the child windows and is also called directly after paging, so it fetches
// the entries again each time. The order matters: the background covers the face and has to come
// before the marks and panels, which it would otherwise paint over.
void CZQCandidate2::OnPaint() {
  ++full_paints_;
  {
    ui::ClientDC dc(GetDlgItem(kAnchor));
    if (!background_.IsNull()) {
      dc.BitBlt(0, 0, background_.Width(), background_.Height(), background_, 0, 0, gfx::SRCCOPY);
    } else {
      // Without the installation's picture the paging keys, OK and Return get plain places, so
      // that they can be found; the select areas show their marks.
      static constexpr const char* kLabels[6] = {"<", "<<", ">", ">>", "OK", "Return"};
      // The first five hit areas are the select areas, so the labels apply to areas 5 to 10 and
      // must keep that order.
      for (int k = 0; k < 6; ++k) DrawStandInPlace(dc, kHitAreas[5 + k].r, kLabels[k]);
    }
  }
  DrawSelectionMarks();
  const bool history = HistoryMode();
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& work = core::WorkTable[w];
  static const core::AngleSpectra kNone{};
  // The return type is written out because a deduced one would drop the reference and copy the
  // whole set of spectra on each call.
  const auto spectra = [&](int e) -> const core::AngleSpectra& {
    if (history) return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TrialSpectra : kNone;
    return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].PredictedSpectra : kNone;
  };
  for (int r = 0; r < 5; ++r) {
    ui::Window panel = GetDlgItem(kCaption[r]);
    ui::ClientDC dc(panel);
    PaintEightLanguageCaption(dc, panel.GetClientRect(), Entry(r));
  }
  // The graph shows the same three geometries whose differences the caption lists.
  static constexpr int kThree[] = {0, 2, 4};
  for (int r = 0; r < 5; ++r) {
    ui::Window panel = GetDlgItem(kGraph[r]);
    const gfx::Rect c = panel.GetClientRect();
    ui::ClientDC dc(panel);
    PaintReflectanceGraph(dc, {c.Width(), c.Height()}, spectra(Entry(r)), kThree, 340, gfx::ANSI_CHARSET);
  }
  const bool solid = core::IsSolid(work.CoatType);
  for (int r = 0; r < 5; ++r) {
    const std::vector<RdmLine> lines = EightLanguageFormulaLines(Entry(r));
    if (lines.empty()) continue;  // other coat types keep what the face shows
    ui::Window panel = GetDlgItem(kFormula[r]);
    const gfx::Rect c = panel.GetClientRect();
    ui::ClientDC dc(panel);
    // Character set and font face are chosen by the same value and belong together; a new script
    // needs an entry in both selections.
    const int script = core::CurrentCharacterSet;
    dc.SelectFont(gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                    script == 1   ? 129
                                    : script == 2 ? 134
                                                  : 128,
                                    script == 1   ? "Dotumche"
                                    : script == 2 ? "SimSun"
                                                  : "MS Gothic"));
    dc.FillSolidRect(c, gfx::RGB(0, 0, 0));
    // The shift of 7% of the panel width moves text and swatches together, as both are drawn from
    // this origin.
    dc.SetViewportOrg(static_cast<int>(c.Width() * 0.07), 0);
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    for (const RdmLine& l : lines) {
      dc.SetTextColor(l.colour);
      // Rows are 13 units high. The swatches below are given the same 13.0, and changing one alone
      // would move them away from their text.
      dc.TextOut(l.x, 13 * l.row, l.text);
    }
    for (const RdmLine& l : lines) {
      // Prices, totals, placeholders and captions have no category and therefore no swatch.
      if (l.category < 0) continue;
      // This list's solid absorption strips show the fourth of the seven solid sets.
      const core::AngleSpectra& set = solid && l.category == core::kAbsorption
                                          ? core::ClStepSpectraW[l.id][3]
                                          : panels::FormulaStripSet(l.category, l.id, false);
      panels::PaintFormulaStrip(dc, &set, l.row,
                                {13.0, 5, 25, 0, std::clamp(core::MeasureConditions.GeometryCount, 0, 5), 0});
    }
  }
}

// A repaint follows just when Page reports true, so a key that moves nothing does not make the
// face flicker.
void CZQCandidate2::OnPage(int id) {
  if (Page(id)) OnPaint();
}

// An id that matches no column selects nothing. Selecting does not change which entries are shown,
// so redrawing the marks is enough and the panels stay as they are.
void CZQCandidate2::OnSelect(int id) {
  for (int r = 0; r < 5; ++r)
    if (kSelect[r] == id) Select(r);
  DrawSelectionMarks();
}

// The first area that contains the point decides, and the search stops there, so one click
// triggers at most one command. The base handler runs afterwards in either case.
void CZQCandidate2::OnLButtonUp(unsigned flags, ui::Point pt) {
  for (const HitArea& a : kHitAreas) {
    if (!InArea(a.r, pt)) continue;
    if (a.command == ui::IDOK)
      OnOK();
    else if (a.command == ui::IDCANCEL)
      OnCancel();
    else if (a.command >= kPageBack5 && a.command <= kPageForward5)
      OnPage(a.command);
    else
      OnSelect(a.command);
    break;
  }
  Dialog::OnLButtonUp(flags, pt);
}

gfx::Brush CZQCandidate2::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  // The base class is asked first, and its brush is returned unchanged for static controls and for
  // kinds not listed below. Static text then differs just in its transparent background.
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  // Colours only: the face is drawn once by the paint handler, never from here.
  switch (ctl_color) {
    case ui::CTLCOLOR_DLG:
      return gfx::Brush::Solid(kDialogColour);
    case ui::CTLCOLOR_EDIT:
    case ui::CTLCOLOR_LISTBOX:
    case ui::CTLCOLOR_SCROLLBAR:
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SetTextColor(gfx::RGB(255, 255, 255));
      return gfx::Brush::Solid(kDialogColour);
    case ui::CTLCOLOR_STATIC:
      dc.SetBkMode(gfx::TRANSPARENT);
      return standard;
    default:
      return standard;
  }
}

const ui::MessageMap* CZQCandidate2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCandidate2>;
  // Built on the first call and shared by later ones; messages with no entry here go on to the
  // base dialog's map. The select ids are entered one at a time, so they need not be consecutive
  // as the paging ids must be.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCandidate2::OnPaint),
                                      M::ClickedRange(kPageBack5, kPageForward5, &CZQCandidate2::OnPage),
                                      M::ClickedRange(kSelect[0], kSelect[0], &CZQCandidate2::OnSelect),
                                      M::ClickedRange(kSelect[1], kSelect[1], &CZQCandidate2::OnSelect),
                                      M::ClickedRange(kSelect[2], kSelect[2], &CZQCandidate2::OnSelect),
                                      M::ClickedRange(kSelect[3], kSelect[3], &CZQCandidate2::OnSelect),
                                      M::ClickedRange(kSelect[4], kSelect[4], &CZQCandidate2::OnSelect),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQCandidate2::OnLButtonUp),
                                      M::CtlColor(&CZQCandidate2::OnCtlColor),
                                  });
  return &map;
}

// The dialog object lives on the stack for as long as the modal loop runs, and the caller gets the
// loop's result.
int RunCandidateEightLanguage() {
  CZQCandidate2 dialog;
  return dialog.DoModal();
}

}  // namespace gui::candidates
