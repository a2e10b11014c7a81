#include "gui/candidates/weighing_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/colour/colour_temperature.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_list.h"
#include "gui/candidates/command_file_dialog.h"
#include "gui/candidates/formula_panels.h"
#include "gui/candidates/open.h"
#include "gui/candidates/weighing_difference_area.h"
#include "gui/panels/formula_list_panel.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;
using namespace wpx;

namespace {

constexpr gfx::Color kDialogColour = gfx::RGB(46, 44, 45);
constexpr std::uint32_t kHid = ui::kHidden;

constexpr ui::ControlTemplate Panel(int k) {
  const gfx::Rect& r = kPanelAreas[k];
  return {kPanel[k], ControlKind::kFrame, "", r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1};
}

// The face's places are fixed in pixels; the template is laid out in pixels on them.
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 628, 10, 14, 14, 0, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 999, 28, 106, 45, 0, 0, kHid},
    {kSelect[0], ControlKind::kButton, "", 64, 682, 163, 35, 0, 0, kHid},
    {kSelect[1], ControlKind::kButton, "", 326, 682, 164, 35, 0, 0, kHid},
    {kSelect[2], ControlKind::kButton, "", 591, 682, 165, 35, 0, 0, kHid},
    {kSelect[3], ControlKind::kButton, "", 855, 682, 166, 35, 0, 0, kHid},
    {kPageBack1, ControlKind::kButton, "<", 583, 0, 14, 14, 0, 0, kHid},
    {kPageForward1, ControlKind::kButton, ">", 601, 0, 14, 14, 0, 0, kHid},
    {kPageBack5, ControlKind::kButton, "<<", 583, 19, 14, 14, 0, 0, kHid},
    {kPageForward5, ControlKind::kButton, ">>", 601, 19, 14, 14, 0, 0, kHid},
    Panel(0),
    Panel(1),
    Panel(2),
    Panel(3),
    {kHeaderAnchor, ControlKind::kFrame, "", 565, 26, 4, 2, ui::SS_GRAYFRAME},
    {kAnchor, ControlKind::kFrame, "", 0, 0, 4, 4},
};
constexpr ui::DialogTemplate kTemplate{kCandidateWeighingDialogId,
                                       "Candidate",
                                       1143,
                                       732,
                                       "Times New Roman",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// The weighing face's pictures, of the list and of the edit mode's list.
constexpr core::LocalText kListFace{"C:\\Corvane\\TL_WPX\\WPX_CANDIDATEN_ENG.bmp",
                                    "C:\\Corvane\\TL_WPX\\WPX_CANDIDATEN.bmp"};
constexpr core::LocalText kEditFace{"C:\\Corvane\\TL_WPX\\WPX_CANDIDATED_ENG.bmp",
                                    "C:\\Corvane\\TL_WPX\\WPX_CANDIDATED.bmp"};

const char* BackgroundFile() {
  if (core::CurrentEdition().tablet_dialogs) return "C:\\Corvane\\TL_STD\\CANDIDATE_ENG.bmp";
  if (!CurrentCandidateRules().weighing_face) return nullptr;
  return (database::UserDbEditMode == 1 ? kEditFace : kListFace).Current().data();
}

// The panel's texts are in English and Japanese.
constexpr core::LocalText kBlockTotal{"    Total %6.1fg", "    合計  %6.1fg"};
constexpr core::LocalText kFormulationTitle{"FORMULATION : %d/%d", "配合 : %d/%d"};
constexpr core::LocalText kFirstTitle{"HISTORY    :F", "配合履歴 初回"};
constexpr core::LocalText kCorrectionTitle{"HISTORY    :C%d", "配合履歴 補正%d"};
constexpr core::LocalText kCost{"      COST:%5.0f", "     ｺｽﾄ:%5.0f"};
constexpr core::LocalText kCoarseness{"COARSENESS:%4.1f", "目の粗さ:%4.1f"};
constexpr core::LocalText kNotes{"NOTES:%s", " ｺﾒﾝﾄ:%s"};
constexpr core::LocalText kCarMakerLine{"CAR MAKER:%s", "   ｶｰﾒｰｶｰ:%s"};
constexpr core::LocalText kColourCodeLine{"     CODE:%s", "  ｶﾗｰｺｰﾄﾞ:%s"};
constexpr core::LocalText kIdCodeLabel{"  ID CODE:", " 管理番号:"};
constexpr core::LocalText kNotesLabel{"    NOTES:", " コメント:"};
// The database entry a candidate came from, by set: the general, private and shared sets. The
// Japanese shared line adds the entry's first extra header text.
constexpr core::LocalText kGeneralEntry{"GeneralDB:%06d-%d", "   汎用DB:%06d-%d"};
constexpr core::LocalText kPrivateEntry{"PrivateDB:%06d-%d"};
constexpr core::LocalText kSharedEntry{" ShareDB:%06d-%d", "  共有DB:%06d-%d,%s"};
// Japanese names a private entry by its step, not its numbers: the first, none, a correction.
constexpr core::LocalChoice<bool> kPrivateEntryByStep{false, true};
constexpr core::LocalText kPrivateFirstStep{.english = {}, .japanese = "       初回(ﾕｰｻﾞｰﾃﾞｰﾀ)"};
constexpr core::LocalText kPrivateNoStep{.english = {}, .japanese = "       ----(ﾕｰｻﾞｰﾃﾞｰﾀ)"};
constexpr core::LocalText kPrivateCorrectionStep{.english = {}, .japanese = "       修正 %d 回目(ﾕｰｻﾞｰﾃﾞｰﾀ)"};

// The grams of a line of `percent` on basis `basis`, or the step's addition.
double Grams(double percent, double basis, double addition, bool history) {
  switch (core::AmountDisplayMode) {
    case 1:
      return percent * 10.0;
    case 2:
      return history ? addition : 0.0;
    default:
      return percent * basis / 100.0;
  }
}

struct Item {
  int category, id;
  double percent, addition;
  bool additive;
};

// The panel's cost over every printed line; a line without a unit price makes it unknown.
struct PanelCost {
  float sum = 0.0f;
  bool known = true;
};

void Block(std::vector<WeighingLine>& out, const std::vector<Item>& items, double basis, bool history, int pitch,
           int& row, gfx::Color colour, PanelCost& cost, bool solid_swatches) {
  double total = 0;
  for (const Item& it : items) {
    if (!ValidColorant(it.category, it.id)) continue;
    std::string name = panels::FormulaColorantName(it.category, it.id);
    if (CurrentCandidateRules().short_colorant_names)
      name = name.substr(std::min<std::size_t>(name.size(), platform::text::FitOnBoundary(name, 3)));
    const double g = Grams(it.percent, basis, it.addition, history);
    const float price = core::ColorantCost[it.category][it.id];
    if (price == 0.0f) cost.known = false;
    cost.sum += static_cast<float>(g) * price / 100.0f;
    WeighingLine line{29, pitch * row, colour, Format("%-22s %6.1fg", name.c_str(), g)};
    if (!it.additive) {
      line.category = it.category, line.id = it.id, line.row = row, line.pitch = pitch;
      line.solid_swatch = solid_swatches;
    }
    out.push_back(line);
    total += g;
    ++row;
  }
  out.push_back({29, pitch * row, gfx::RGB(55, 210, 55), Format(kBlockTotal.Current().data(), total)});
  ++row;
}

// A database step deleted from the edit mode's list: its panel shows the title only.
bool ListedStepDeleted(int e) {
  return database::UserDbEditMode == 1 && !CandidateListBase::HistoryMode() && e >= 0 && e < core::kOutputCount &&
         core::OutputTable[e].OutputMark2 == -1;
}

}  // namespace

int CoatTypeOfStepCode(int code, int fallback) { return core::StepCoatType(code, fallback); }

void CycleAmountView() {
  std::int32_t& m = core::AmountDisplayMode;
  if (core::WeighingMode == 0) m = m > 0 ? 0 : 1;
  if (core::WeighingMode == 1) m = m > 1 ? 0 : m + 1;
}

bool DeleteListedStep(int h) {
  if (h < 0 || h >= core::kOutputCount) return false;
  core::OutputRecord& row = core::OutputTable[h];
  const int entry = row.OutputMark2, step = row.OutputMark3;
  // A blanked panel names no step any more: asking would offer to delete nothing.
  if (entry == -1) return false;
  static constexpr core::LocalText kQuestion{"Are you sure(Y/N)", "削除しても宜しいですか(Y/N)"};
  if (platform::prompt::MessageBox(kQuestion.Current(), "", platform::prompt::MB_YESNO) != platform::prompt::IDYES)
    return false;
  // The step is deleted in its own set, and only once: a second request finds it deleted.
  core::DBSetSelector = static_cast<std::int16_t>(CandidateDbSet(row));
  bool deleted = false;
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, entry, step) != 0) {
    platform::prompt::MessageBox("Data Error.");
  } else if (database::LoadedStepStatus() == database::kStatusDeleted) {
    deleted = true;
  } else {
    deleted = database::ManageDatabaseEntry(3, entry, step) == 0;  // it reports its own failure
  }
  core::DBSetSelector = 0;
  if (!deleted) return false;
  row.OutputMark2 = -1;
  row.OutputMark3 = 0;
  if (h < database::kHitCapacity && database::DBHitTable.entry[h] == entry) {
    database::DBHitTable.entry[h] = -1;
    database::DBHitTable.step[h] = 0;
  }
  return true;
}

// The formula a panel lists, and the batches its blocks are based on.
struct PanelFormula {
  const core::GroupedFormula& f;
  const core::SlotFormula& slots;
  const std::int16_t* add_ids;
  const float* add_amounts;
  core::HistoryRecord& h;
  bool history;
  double single_basis, top_basis, base_basis;
};

// What the step adds of additive a ("Append"); a candidate adds nothing.
double AdditiveAddition(const PanelFormula& formula, int a) {
  return formula.history ? engine::AdditiveAdditions(formula.h)[a] : 0.0;
}

// A grouped formula's items of one layer, its listed additives after them.
std::vector<Item> GroupedItems(const PanelFormula& formula, int coat, int layer) {
  const core::GroupedFormula& f = formula.f;
  std::vector<Item> items;
  for (int s : core::GroupedLayerSlots(coat, layer))
    if (f.Ids[s] != -1) items.push_back({CategoryOfSlot(s), f.Ids[s], f.Amounts[s], formula.h.SecondAmounts[s], false});
  for (int a : PanelLayerAdditives(coat, layer))
    if (AdditiveListed(formula.add_ids[a], formula.add_amounts[a]))
      items.push_back(
          {core::kFlopControl, formula.add_ids[a], formula.add_amounts[a], AdditiveAddition(formula, a), true});
  return items;
}

// A slot formula's blocks, one a layer, its slots in layer, class and colorant order.
void SlotBlocks(std::vector<WeighingLine>& out, const PanelFormula& formula, int& row, PanelCost& cost) {
  const core::SlotFormula& slots = formula.slots;
  const core::HistoryRecord& h = formula.h;
  const std::int16_t* add_ids = formula.add_ids;
  const float* add_amounts = formula.add_amounts;
  const bool history = formula.history;
  const double single_basis = formula.single_basis, top_basis = formula.top_basis, base_basis = formula.base_basis;
  std::vector<int> order;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (slots.Ids[s] != -1) order.push_back(s);
  const auto key = [&](int s) { return slots.Layers[s] * 1000 + slots.Classes[s] * 100 + slots.Ids[s]; };
  for (std::size_t i = 0; i < order.size(); ++i)
    for (std::size_t j = i + 1; j < order.size(); ++j)
      if (key(order[j]) < key(order[i])) std::swap(order[i], order[j]);
  const bool both = std::any_of(order.begin(), order.end(), [&](int s) { return slots.Layers[s] == 1; });
  for (int layer = 0; layer < 2; ++layer) {
    std::vector<Item> items;
    for (int s : order)
      if (slots.Layers[s] == layer)
        items.push_back({slots.Classes[s], slots.Ids[s], slots.Amounts[s], h.SecondSlotAmounts[s], false});
    // A formula held in the upper layer alone still shows its lines: a title with no formula
    // under it would hide what is to be weighed.
    if (items.empty()) continue;
    for (int a = 5 * layer; a < 5 * layer + 5; ++a)
      if (AdditiveListed(add_ids[a], add_amounts[a]))
        items.push_back({core::kFlopControl, add_ids[a], add_amounts[a], AdditiveAddition(formula, a), true});
    Block(out, items,
          layer == 1 ? top_basis
          : both     ? base_basis
                     : single_basis,
          history, 15, row, layer == 0 ? gfx::RGB(80, 200, 200) : gfx::RGB(200, 200, 80), cost, false);
  }
}

// The weighing face's lines of a candidate: its maker, codes and notes, and the database
// entry it came from.
void WeighingFaceLines(std::vector<WeighingLine>& out, const core::OutputRecord& o) {
  const gfx::Color grey = gfx::RGB(170, 170, 170);
  // The block's first row is 43, as the formula's first line stands on its first row 11;
  // a block one row lower would cut the last line at the panel's foot.
  int info = 43;
  const std::string maker = WeighingCarMaker(FromField(o.HeaderText4), core::CurrentLanguageCode());
  out.push_back({0, 11 * info++, grey, Format(kCarMakerLine.Current().data(), maker.c_str())});
  out.push_back({0, 11 * info++, grey, Format(kColourCodeLine.Current().data(), FromField(o.HeaderText3).c_str())});
  int y = 11 * info++;
  out.push_back({0, y, grey, std::string(kIdCodeLabel.Current())});
  out.push_back({71, y, grey, FromField(o.HeaderText2), false, -1, -1, 0, 0, 250, y + 11 + 3});
  y = 11 * info++;
  out.push_back({0, y, grey, std::string(kNotesLabel.Current())});
  out.push_back({71, y, grey, FromField(o.Comment), false, -1, -1, 0, 0, 250, y + 4 * 11 + 3});
  info += 3;
  if (o.OutputMark2 != -1) {
    const int set = CandidateDbSet(o);
    std::string text;
    if (set == 1 && kPrivateEntryByStep.Current()) {
      text = o.OutputMark3 == 0  ? std::string(kPrivateFirstStep.Current())
             : o.OutputMark3 < 0 ? std::string(kPrivateNoStep.Current())
                                 : Format(kPrivateCorrectionStep.Current().data(), o.OutputMark3);
    } else if (set == 0) {
      text = Format(kGeneralEntry.Current().data(), o.OutputMark2, o.OutputMark3);
    } else if (set == 1) {
      text = Format(kPrivateEntry.Current().data(), o.OutputMark2, o.OutputMark3);
    } else if (set == 2) {
      const auto* first = reinterpret_cast<const char*>(o.ComplexBlock444);
      text = Format(kSharedEntry.Current().data(), o.OutputMark2, o.OutputMark3,
                    std::string(first, ::strnlen(first, 32)).c_str());
    }
    if (!text.empty()) out.push_back({0, 11 * info + 5, gfx::RGB(100, 190, 190), text});
  }
}

// A candidate's lines under its formula: the term captions and its notes.
void CandidateInfoLines(std::vector<WeighingLine>& out, const core::OutputRecord& o, PanelLayout layout) {
  if (CurrentCandidateRules().weighing_face) {
    WeighingFaceLines(out, o);
    return;
  }
  const gfx::Color grey = gfx::RGB(170, 170, 170);
  const std::string texts[5] = {FromField(o.HeaderText3), FromField(o.HeaderText1), FromField(o.HeaderText2),
                                FromField(o.HeaderText4), FromField(o.HeaderText5)};
  for (int i = 0; i < 5; ++i) {
    const std::string t = texts[i].substr(0, platform::text::FitOnBoundary(texts[i], 20));
    out.push_back({0, 11 * (43 + i), grey,
                   Format("%-16s:%-20s", FromField(core::SettingsBlock.TermCaptions[i]).c_str(), t.c_str())});
  }
  const gfx::Color olive = gfx::RGB(170, 170, 60);
  if (layout == PanelLayout::kTwoCoat) {
    // The notes of the candidate last adopted into the work; none while nothing is adopted.
    const int adopted = core::CurrentOutput;
    const std::string notes =
        adopted >= 0 && adopted < core::kOutputCount ? FromField(core::OutputTable[adopted].Comment) : std::string();
    out.push_back({0, 11 * 48, olive, "Comment:"});
    out.push_back({0, 11 * 49, olive, notes.substr(0, platform::text::FitOnBoundary(notes, 30))});
  } else {
    // The layered panels show each entry's own notes in a box under the captions, cut at
    // the panel's foot: at the height of the third caption it would hide the colour code.
    // The box takes the rows of the three-coat panel's "Comment:" block, which is left out:
    // it shows the adopted candidate's notes, the same in all four panels, where the box
    // shows what tells this entry apart.
    const int top = 11 * 48, foot = kPanelAreas[0].bottom - kPanelAreas[0].top + 1;
    out.push_back({28, top, olive, Format(kNotes.Current().data(), FromField(o.Comment).c_str()), false, -1, -1, 0, 0,
                   240, std::min(top + 3 * 11 + 3, foot)});
  }
}

std::vector<WeighingLine> WeighingPanelLines(int e) {
  std::vector<WeighingLine> out;
  const bool history = CandidateListBase::HistoryMode();
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return out;
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& work = core::WorkTable[w];
  const int coat = history ? work.CoatType : core::OutputTable[e].OutputMark1;
  const PanelLayout layout = LayoutForCoatType(coat);
  if (layout == PanelLayout::kNone || (layout == PanelLayout::kSlots && !core::IsWorkSlotCoatType(coat))) return out;
  std::string title;
  if (!history)
    title = Format(kFormulationTitle.Current().data(), e + 1, core::CandidateCount);
  else if (e == 0)
    title = kFirstTitle.Current();
  else
    title = Format(kCorrectionTitle.Current().data(), e);
  out.push_back({15, 6, gfx::RGB(220, 220, 30), title, true});
  if (ListedStepDeleted(e)) return out;

  core::HistoryRecord& h = core::HistoryTable[std::min(e, core::kHistorySteps - 1)];
  const core::OutputRecord& o = core::OutputTable[e];
  const core::GroupedFormula& f = history ? h.Formula : o.Formula;
  const core::SlotFormula& slots = history ? h.Slots : o.Slots;
  const std::int16_t* add_ids = history ? h.ExtraIds : o.ExtraIds;
  const float* add_amounts = history ? h.ExtraAmounts : o.ExtraAmounts;
  const bool append = core::WeighingMode == 1;
  // The list's batch bases: a one-layer formula and the upper layer of a two-layer one take
  // the work's batch (or, appending, the second default quantity for the upper layer); the
  // base layer takes the work's base batch (or the first default quantity), as the weighing does.
  // A history step shows the batch in the cup after the step, as the main formula panel does.
  const double single_basis = history  ? engine::FinalWeight(h)
                              : append ? core::SettingsBlock.DefaultQuantity
                                       : engine::BatchSize(work);
  const double top_basis = history  ? engine::FinalWeight(h)
                           : append ? core::SettingsBlock.SecondDefaultQuantity
                                    : engine::BatchSize(work);
  const double base_basis = history  ? engine::BaseFinalWeight(h)
                            : append ? core::SettingsBlock.DefaultQuantity
                                     : engine::BaseBatchSize(work);
  const PanelFormula formula{f, slots, add_ids, add_amounts, h, history, single_basis, top_basis, base_basis};
  int row = 11;
  PanelCost cost;
  // Candy and multi-layer swatches keep the first block whatever the work is.
  const bool solid_swatches =
      (layout == PanelLayout::kTwoCoat || layout == PanelLayout::kThreeCoat) && core::IsSolid(work.CoatType);
  if (layout == PanelLayout::kTwoCoat) {
    Block(out, GroupedItems(formula, coat, 0), single_basis, history, 18, row, gfx::RGB(80, 200, 200), cost,
          solid_swatches);
  } else if (layout == PanelLayout::kThreeCoat || layout == PanelLayout::kCandy) {
    row = 13;
    Block(out, GroupedItems(formula, coat, 0), base_basis, history, 15, row, gfx::RGB(80, 200, 200), cost,
          solid_swatches);
    Block(out, GroupedItems(formula, coat, 1), top_basis, history, 15, row, gfx::RGB(200, 200, 80), cost,
          solid_swatches);
  } else {
    row = 13;
    SlotBlocks(out, formula, row, cost);
  }
  if (CurrentCandidateRules().cost_option && core::TabletOptionSwitches[5] == 1 && cost.known && cost.sum != 0.0f)
    out.push_back({70, 438, gfx::RGB(200, 120, 200), Format(kCost.Current().data(), static_cast<double>(cost.sum))});
  if (!history && (layout != PanelLayout::kTwoCoat || !core::IsSolid(work.CoatType)))
    out.push_back({70, 456, gfx::RGB(250, 250, 170),
                   Format(kCoarseness.Current().data(),
                          core::CoarsenessFromTexture(std::span<const float, 10>(o.TextureValues)))});
  if (!history) CandidateInfoLines(out, o, layout);
  return out;
}

std::string WeighingCarMaker(const std::string& field, int language) {
  // The field holds the Japanese name after its prefix, then the English one after a colon.
  static constexpr core::LocalChoice<bool> kJapaneseName{false, true};
  if (kJapaneseName.For(language)) {
    const std::size_t start = std::min<std::size_t>(field.size(), platform::text::FitOnBoundary(field, 3));
    std::string rest = field.substr(start);
    rest = rest.substr(0, platform::text::FitOnBoundary(rest, 29));
    const std::size_t colon = rest.find(':');
    return colon == std::string::npos ? rest : rest.substr(0, colon);
  }
  const std::string window = field.substr(std::min<std::size_t>(field.size(), 2), 31);
  const std::size_t colon = window.rfind(':');
  return colon == std::string::npos ? field : window.substr(colon + 1);
}

CZQCandidateWpx::CZQCandidateWpx() : Dialog(kTemplate), CandidateListBase(kWeighingEdition) {}

bool CZQCandidateWpx::OnInitDialog() {
  Dialog::OnInitDialog();
  OpenList();
  SetWindowText(HistoryMode() ? "History" : "Candidate");
  if (const char* file = BackgroundFile()) background_.Load(platform::fs::HostPath(file));
  core::AmountDisplayMode = core::DifferenceViewMode = 0;
  return true;
}

bool CZQCandidateWpx::PreTranslateMessage(ui::Msg& msg) {
  // Enter presses no button here: only the face's places act. Esc is the Return place's
  // command, so the keyboard alone can leave the list.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_ESCAPE) {
    OnCancel();
    return true;
  }
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) return false;
  return Dialog::PreTranslateMessage(msg);
}

void CZQCandidateWpx::OnOK() {
  if (Accept() == Adoption::kRefused) return;  // an empty row: the list stays open
  Dialog::OnOK();
}

void CZQCandidateWpx::OnPaint() {
  DrawBackground();
  DrawPanels();
  DrawAmountHeader();
}

void CZQCandidateWpx::DrawBackground() {
  ui::ClientDC dc(GetDlgItem(kAnchor));
  if (!background_.IsNull()) {
    dc.BitBlt(0, 0, background_.Width(), background_.Height(), background_, 0, 0, gfx::SRCCOPY);
    return;
  }
  const bool edit = database::UserDbEditMode == 1;
  for (int k = 0; k < 4; ++k) {
    DrawStandInPlace(dc, kSelectStrips[k], "Select");
    DrawStandInPlace(dc, kDeleteStrips[k], edit ? "Delete" : "");
  }
  DrawStandInPlace(dc, kReturnArea, "Return");
  DrawStandInPlace(dc, kAmountArea, "");
}

void CZQCandidateWpx::PaintPanel(ui::Window panel, const gfx::Rect& r, const std::vector<WeighingLine>& lines) {
  ui::ClientDC dc(panel);
  dc.FillSolidRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, gfx::RGB(0, 0, 0));
  dc.SetViewportOrg(static_cast<int>(r.Width() * 0.02), 0);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  for (const WeighingLine& l : lines) {
    dc.SelectFont(gfx::Font::Create(12, l.title ? 12 : 7, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"));
    dc.SetTextColor(l.colour);
    if (l.right != 0) {
      gfx::Rect box{l.x, l.y, l.right, l.bottom};
      dc.DrawText(l.text, box, gfx::DT_WORDBREAK | gfx::DT_EDITCONTROL);
    } else {
      dc.TextOut(l.x, l.y, l.text);
    }
    if (l.category < 0) continue;
    const core::AngleSpectra& set = panels::FormulaStripSet(l.category, l.id, l.solid_swatch);
    // This edition's swatches start at the second geometry.
    panels::PaintFormulaStrip(dc, &set, l.row, {static_cast<double>(l.pitch), 5, 25, 1, 5, 0});
  }
}

void CZQCandidateWpx::DrawPanels() {
  for (int k = 0; k < 4; ++k) {
    const std::vector<WeighingLine> lines = WeighingPanelLines(Entry(k));
    if (lines.empty()) continue;  // a coat type without a layout leaves the panel as it was
    ui::Window panel = GetDlgItem(kPanel[k]);
    const gfx::Rect r = panel.GetClientRect();
    PaintPanel(panel, r, lines);
    if (!ListedStepDeleted(Entry(k))) PaintDifferenceArea(panel, Entry(k));
  }
  if (core::CandidateCount <= 4) return;
  const bool left = core::CandidatePageFirst != 0, right = core::CandidatePageFirst < core::CandidateCount - 4;
  const auto arrow = [&](int panel, int x0, int y0, bool active, bool pointing_left) {
    ui::ClientDC dc(GetDlgItem(panel));
    for (int i = 0; i < 150; ++i) {
      const int g = i < 75 ? 100 + 2 * i : 400 - 2 * i;
      dc.FillSolidRect({x0, y0 + i, x0 + 34, y0 + i + 2}, gfx::RGB(g, g, g));
    }
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(180, 180, 180)});
    const gfx::Point frame[] = {{x0, y0}, {x0 + 32, y0}, {x0 + 32, y0 + 152}, {x0, y0 + 152}, {x0, y0}};
    dc.Polyline(frame);
    const gfx::Color c = active ? gfx::RGB(187, 40, 40) : gfx::RGB(180, 180, 180);
    dc.SelectPen({gfx::PS_SOLID, 0, c});
    dc.SelectBrush(gfx::Brush::Solid(c));
    const gfx::Point left_tip[] = {{x0 + 8, y0 + 75}, {x0 + 25, y0 + 87}, {x0 + 25, y0 + 63}, {x0 + 8, y0 + 75}};
    const gfx::Point right_tip[] = {{x0 + 25, y0 + 75}, {x0 + 8, y0 + 87}, {x0 + 8, y0 + 63}, {x0 + 25, y0 + 75}};
    dc.Polygon(pointing_left ? std::span<const gfx::Point>(left_tip) : std::span<const gfx::Point>(right_tip));
  };
  arrow(kPanel[0], -55, 22, left, true);
  arrow(kPanel[3], 273, 22, right, false);
}

void CZQCandidateWpx::DrawAmountHeader() {
  // Shown in English and Japanese alone; the English "Total" stands a pixel higher.
  static constexpr core::LocalText kHeaders[3] = {
      {"  Total  ", " 現在量 "}, {" 1000g ", " 1000g "}, {"Append", " 追加量 "}};
  static constexpr core::LocalChoice<int> kTotalY{11, 12};
  const int m = core::AmountDisplayMode;
  if (m < 0 || m > 2) return;
  const std::string_view header = kHeaders[m].Spoken();
  if (header.data() == nullptr) return;
  ui::ClientDC dc(GetDlgItem(kHeaderAnchor));
  dc.SelectFont(gfx::Font::Create(24, 0, 0, 0, gfx::FW_BOLD, false, false, false, 128, "Meiryo UI"));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(206, 214, 227));
  dc.SetTextColor(gfx::RGB(0, 0, 0));
  dc.TextOut(-56, m == 0 ? kTotalY.Current() : 12, header);
}

void CZQCandidateWpx::OnPage(int id) {
  if (Page(id)) OnPaint();
}

void CZQCandidateWpx::OnSelectPanel(int id) {
  for (int k = 0; k < 4; ++k)
    if (kSelect[k] == id) SelectPanel(k);
}

void CZQCandidateWpx::SelectPanel(int k) {
  Select(k);
  const int c = core::CandidateChosen;
  // A row the adoption refuses leaves the list open with the work as it was: the entry's coat
  // type and codes would otherwise be stored with the work's old formula, and stay on Return.
  if (!HistoryMode() && (c < 0 || c >= core::kOutputCount || RowIsEmpty(core::OutputTable[c]))) return;
  if (!HistoryMode() && core::OutputTable[c].OutputMark2 != -1) {
    const core::OutputRecord& row = core::OutputTable[c];
    const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
    const int set = CandidateDbSet(row);
    if (set == 0 || set == 1) core::DBSetSelector = static_cast<std::int16_t>(set);
    // The entry's coat type and coating-process codes come only from a read that succeeded.
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, row.OutputMark2, row.OutputMark3) == 0) {
      const int code = database::LoadedStepCoatCode();
      core::WorkTable[w].CoatType = CoatTypeOfStepCode(code, core::WorkTable[w].CoatType);
      if (code == 1) {
        database::DBHeaderRecord header;
        database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
        const char first = header.headerText5[0];
        database::WorkSolidKind[w] = static_cast<std::int16_t>(first == '1' ? 1 : first == '2' ? 2 : 0);
      }
      database::DBHeader3Record items;
      database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
      char* codes = database::CoatingProcessCodes(w);
      std::memset(codes, 0, 32);
      static constexpr int kOffset[7] = {0, 2, 6, 10, 11, 12, 13}, kWidth[7] = {2, 4, 4, 1, 1, 1, 1};
      for (int i = 0; i < 7; ++i)
        std::memcpy(codes + kOffset[i], items.item16[i + 1],
                    ::strnlen(items.item16[i + 1], static_cast<std::size_t>(kWidth[i])));
      core::AccessTargetData(w, core::kTargetWrite);
    }
  }
  OnOK();
}

void CZQCandidateWpx::OnLButtonUp(unsigned, ui::Point pt) {
  for (int k = 0; k < 4; ++k)
    if (InArea(kSelectStrips[k], pt)) return SelectPanel(k);
  if (InArea(kReturnArea, pt)) return OnCancel();
  if (InArea(kBackArea, pt)) return OnPage(kPageBack1);
  if (InArea(kForwardArea, pt)) return OnPage(kPageForward1);
  for (int k = 0; k < 4; ++k)
    if (InArea(kDeleteStrips[k], pt)) {
      if (database::UserDbEditMode == 0) return SelectPanel(k);
      if (DeleteListedStep(Entry(k))) OnPaint();
      return;
    }
  if (InArea(kAmountArea, pt)) {
    CycleAmountView();
    DrawAmountHeader();
    DrawPanels();
  }
}

void CZQCandidateWpx::OnLButtonDblClk(unsigned, ui::Point pt) {
  for (const gfx::Rect& r : kPanelAreas)
    if (InArea(r, pt)) {
      std::int32_t& v = core::DifferenceViewMode;
      v = v == 0 ? 1 : v == 1 ? 2 : 0;
      DrawPanels();
      return;
    }
}

gfx::Brush CZQCandidateWpx::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  return gfx::Brush::Solid(kDialogColour);
}

const ui::MessageMap* CZQCandidateWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCandidateWpx>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCandidateWpx::OnPaint),
                                      M::ClickedRange(kPageBack5, kPageForward5, &CZQCandidateWpx::OnPage),
                                      M::ClickedRange(kSelect[0], kSelect[0], &CZQCandidateWpx::OnSelectPanel),
                                      M::ClickedRange(kSelect[1], kSelect[1], &CZQCandidateWpx::OnSelectPanel),
                                      M::ClickedRange(kSelect[2], kSelect[2], &CZQCandidateWpx::OnSelectPanel),
                                      M::ClickedRange(kSelect[3], kSelect[3], &CZQCandidateWpx::OnSelectPanel),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQCandidateWpx::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQCandidateWpx::OnLButtonDblClk),
                                      M::CtlColor(&CZQCandidateWpx::OnCtlColor),
                                  });
  return &map;
}

int RunCandidateWeighing() {
  CZQCandidateWpx list;
  return list.DoModal();
}

}  // namespace gui::candidates
