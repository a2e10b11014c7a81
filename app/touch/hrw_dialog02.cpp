/*
 * Lets the user edit the search fields of the current work, and starts or stops its calculation
 * from a painted button. Showing the page copies the shared work record into the controls; losing
 * focus or changing the selection writes an accepted value back to the record and the stored
 * target. These handlers act only while screen_active_ is set and the core allows it, so filling
 * the controls stores nothing. Painting repeats the last progress text and lists the outputs once
 * no calculation runs.
 */
#include "app/touch/hrw_dialog02.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/field_validators.h"
#include "gui/touch/touch_rules.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gui::touch::Text3;
using platform::text::Format;

namespace {

constexpr std::array<gui::ClickArea, 1> kHits = {{{{60, 560, 300, 620}, screen2::kCcmArea}}};

const std::array<ui::ControlTemplate, 4> kControls = {{
    gui::touch::CanvasControl(),
    {screen2::kColorCode, ui::ControlKind::kEdit, "", 150, 130, 170, 28,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kCoatType, ui::ControlKind::kComboBox, "", 150, 180, 170, 200,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {screen2::kPersonInCharge, ui::ControlKind::kEdit, "", 150, 230, 170, 28,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
}};
const ui::DialogTemplate kTemplate{kScreen2DialogId,
                                   "",
                                   gui::touch::kScreenWidth,
                                   gui::touch::kScreenHeight - gui::touch::kPageTop,
                                   "Meiryo UI",
                                   10,
                                   ui::WS_CHILD | ui::DS_CONTROL,
                                   kControls,
                                   true};

constexpr std::string_view kCoatEntries[6] = {"", "2COAT", "SOLID", "3COAT", "CANDY", "MULTI"};

gfx::Font LabelFont() { return gui::touch::TouchFont("Meiryo UI", 18, 6, 700); }

// A field filled to its full width has no terminating zero, so the length search stops at width.
std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

// Copies at most width - 1 bytes over a zeroed field, so the text stays terminated and nothing of
// a longer old text remains. Width must be at least 1, since width - 1 would wrap around at 0.
void SetField(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

}  // namespace

// Only 108 and 109 survive a matching selection; other codes fall back to the first of their
// group. Selection 3 leaves a work at 109 unchanged but turns 5 into 4. Selection 0, or -1 for
// none, gives 0.
int CoatTypeOfSelection(int selection, int current) {
  switch (selection) {
    case 1:
      return current == 108 ? 108 : 0;
    case 2:
      return current == 109 ? 109 : 3;
    case 3:
      return current == 109 ? 109 : 4;
    case 4:
      return current == 108 ? 108 : 6;
    case 5:
      return 108;
    default:
      return 0;
  }
}

// Several codes share one entry, so going there and back can change the code: 7 shows as entry 4,
// which selects 6. Unknown codes show the empty entry.
int SelectionOfCoatType(int coat_type) {
  if (coat_type >= 0 && coat_type <= 2) return 1;
  if (coat_type == 3) return 2;
  if (coat_type == 4 || coat_type == 5 || coat_type == 109) return 3;
  if (coat_type == 6 || coat_type == 7) return 4;
  if (coat_type == 108) return 5;
  return 0;
}

HRWDialog02::HRWDialog02(MainWindowCore& core, TouchEditionHooks& hooks, gui::touch::TouchWorkAccess& access,
                         ui::Window parent)
    : TouchPage(kTemplate, parent, kHits), core_(core), hooks_(hooks), access_(access) {}

bool HRWDialog02::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("SEARCH");
  if (auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType)) {
    for (std::string_view entry : kCoatEntries) combo.InsertString(-1, entry);
  }
  return true;
}

void HRWDialog02::ExchangeToControls() {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetDlgItemText(screen2::kColorCode, FieldText(work.HeaderText1, sizeof work.HeaderText1));
  SetDlgItemText(screen2::kPersonInCharge, FieldText(core::WorkPersonText(core::CurrentWork, 0), 32));
  // CoatType 0 is a valid code that would show as 2COAT, so a separate flag tells whether a type
  // was chosen; without it the empty entry is selected.
  if (auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType))
    combo.SetCurSel(
        core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] ? SelectionOfCoatType(work.CoatType) : 0);
}

void HRWDialog02::OnShowWindow(bool show, unsigned) {
  // Cleared before the controls are filled, because setting their contents may raise the same
  // notifications as an edit. It stays clear on a hidden page, so a late focus loss stores
  // nothing.
  screen_active_ = false;
  if (!show) return;
  ExchangeToControls();
  screen_active_ = true;
  Invalidate(true);
}

void HRWDialog02::OnPaint() {
  { ui::PaintDC begin(*this); }
  auto dc = Canvas();
  DrawScreen(*dc);
  dc->SelectFont(LabelFont());
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  dc->TextOut(30, 80, Text3{"SEARCH", "配合検索", "TIM KIEM"}.Current());
  dc->TextOut(30, 134, Text3{"COLOR CODE", "カラーコード", "MA MAU"}.Current());
  dc->TextOut(30, 184, Text3{"COATING TYPE", "コートタイプ", "LOAI SON"}.Current());
  dc->TextOut(30, 234, Text3{"Person in Charge", "担当者", "CONG NHAN"}.Current());
  dc->SetTextColor(gfx::RGB(40, 40, 40));
  dc->TextOut(34, 290, Format("WORK No.%d", core::CurrentWork + 1));
  const gui::ClickRect ccm = kHits[0].rect;
  dc->FillSolidRect(gfx::Rect{ccm.left, ccm.top, ccm.right + 1, ccm.bottom + 1}, gfx::RGB(250, 180, 30));
  dc->SetTextColor(gfx::RGB(30, 30, 30));
  dc->TextOut(ccm.left + 80, ccm.top + 20, core_.Calc().Active() ? "STOP" : "SOLID CCM");
  DrawCalcProgress(progress_);
  DrawResults();
}

void HRWDialog02::DrawCalcProgress(std::string_view text) {
  // Kept for the next paint. OnPaint passes progress_ itself, so the text is first copied to a
  // temporary and the view is not read after the member changes.
  progress_ = std::string(text);
  auto dc = Canvas();
  dc->SelectFont(LabelFont());
  const int total = core::CalcProgressBlock.totalCalculationNumber;
  // Read once, since the worker may count on while the page draws. With 30 of 120 done the bar is
  // 30 * 240 / 120 = 60 pixels wide, from x 60 to 120.
  const int done = core::CalcProgressBlock.calculationsDone.load();
  // A run without a total yet shows an empty bar.
  const int width = total > 0 ? std::clamp(done * 240 / total, 0, 240) : 0;
  dc->FillSolidRect(gfx::Rect{60, 520, 300, 540}, gfx::RGB(90, 90, 95));
  dc->FillSolidRect(gfx::Rect{60, 520, 60 + width, 540}, gfx::RGB(50, 220, 120));
  // After the fills, which change the background colour.
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(200, 203, 206));
  dc->SetTextColor(gfx::RGB(30, 30, 30));
  dc->TextOut(60, 490, Format("%-32s", progress_.c_str()));
}

void HRWDialog02::DrawResults() {
  auto dc = Canvas();
  dc->SelectFont(LabelFont());
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  if (core_.Calc().Active()) return;  // the worker fills the output table meanwhile
  for (int r = 0; r < 5; ++r) {
    const core::OutputRecord& out = core::OutputTable[r];
    // A zero first spectral value marks an empty output; outputs are filled from the front, so the
    // list ends here.
    if (out.PredictedSpectra[0][0] == 0.0) break;
    const int x = 370 + 178 * r;
    dc->TextOut(x, 80, Format("No.%d", r + 1));
    int line = 0;
    for (int s = 0; s < core::kGroupedSlots && line < 12; ++s) {
      const int id = out.Formula.Ids[s];
      // Empty or out-of-range slots are skipped without using up a line, so the at most 12 lines,
      // from y 110 to 352, stay without gaps.
      if (id < 0 || id >= core::kColorantSlots) continue;
      // The slot's position, not the id, selects the name table, so the same id can mean different
      // colorants; the slot bounds must be ascending for this chain.
      const int category = s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
      const char* name = core::ColorantName[category][id];
      dc->TextOut(x, 110 + 22 * line++,
                  Format("%-8.8s %6.2f", std::string(name, ::strnlen(name, 64)).c_str(), out.Formula.Amounts[s]));
    }
  }
}

// A text must pass both checks before it reaches the record; a refused one empties the control and
// returns with the record unchanged.
void HRWDialog02::OnKillFocusColorCode() {
  if (!screen_active_ || !core_.MayAct()) return;
  const std::string text = GetDlgItemText(screen2::kColorCode);
  if (engine::IsSingleByteText(text.c_str()) == 0) {
    gui::touch::TouchMessage(Format(std::string(Text3{"Input include NONE ASCII character:\n%s",
                                                      "入力の文字列にはASCII以外の文字が含まれます:\n%s",
                                                      "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                                    .Current())
                                        .c_str(),
                                    text.c_str()),
                             platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kColorCode, "");
    return;
  }
  if (engine::IsCodeText(text.c_str()) == 0) {
    gui::touch::TouchMessage(
        Format(std::string(Text3{"Input sentence is included character except chapital, numeric and -:\n%s",
                                 "半角大文字英数または-以外の文字が含まれます:\n%s",
                                 "Chi chu hoa, chu so hoac dau gach noi.:\n%s"}
                               .Current())
                   .c_str(),
               text.c_str()),
        platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kColorCode, "");
    return;
  }
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetField(work.HeaderText1, sizeof work.HeaderText1, text);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void HRWDialog02::OnKillFocusPersonInCharge() {
  if (!screen_active_ || !core_.MayAct()) return;
  std::string text = GetDlgItemText(screen2::kPersonInCharge);
  // The stored field has 32 bytes, so one is left for the terminating zero. Cutting before the
  // check makes the checked text the stored one.
  if (text.size() > 31) text.resize(31);
  const gui::touch::PersonParts parts = gui::touch::CheckPersonInChargeFormat(text, true);
  char* stored = core::WorkPersonText(core::CurrentWork, 0);
  // Shape -1 refuses the text; the message is shown only for a broken one, but in both cases the
  // control goes back to the stored name.
  if (parts.shape == -1) {
    if (parts.broken)
      gui::touch::TouchMessage(gui::touch::kPersonFormatMessage.Current(),
                               platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kPersonInCharge, FieldText(stored, 32));
    return;
  }
  SetField(stored, 32, text);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void HRWDialog02::OnSelChangeCoatType() {
  if (!screen_active_ || !core_.MayAct()) return;
  auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType);
  const int selection = combo ? combo.GetCurSel() : 0;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  // The old code is passed in before it is overwritten, so that 108 or 109 can be kept.
  work.CoatType = CoatTypeOfSelection(selection, work.CoatType);
  core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] = selection > 0 ? 1 : 0;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate(false);
}

void HRWDialog02::OnCalculation() {
  if (!core_.Calc().Active()) {
    const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
    // Tested only when starting, so that a running calculation can be stopped whatever the work's
    // coat type is by then. Code 3 is the one listed as SOLID.
    if (work.CoatType != 3) {
      gui::touch::TouchMessage(
          Text3{"Can not perform this operation.", "その操作は出来ません。", "Cac hoat dong la khong the."}.Current(),
          platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
      return;
    }
    hooks_.NewRequest();
  }
  core_.OnCalculation(core::CurrentWork);
  Invalidate(false);
}

void HRWDialog02::OnLButtonUp(unsigned, ui::Point pt) {
  if (HitAt(pt) == screen2::kCcmArea) OnCalculation();
}

const ui::MessageMap* HRWDialog02::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog02>;
  // Built once and shared by all pages of this class, which works because it holds member pointers
  // and no object.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRWDialog02::OnPaint),
                                      M::ShowWindow(&HRWDialog02::OnShowWindow),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRWDialog02::OnLButtonUp),
                                      M::KillFocus(screen2::kColorCode, &HRWDialog02::OnKillFocusColorCode),
                                      M::KillFocus(screen2::kPersonInCharge, &HRWDialog02::OnKillFocusPersonInCharge),
                                      M::SelChange(screen2::kCoatType, &HRWDialog02::OnSelChangeCoatType),
                                  });
  return &map;
}

}  // namespace app::touch
