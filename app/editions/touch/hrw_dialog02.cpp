#include "app/editions/touch/hrw_dialog02.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_rules.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/field_validators.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr std::array<gui::ClickArea, 10> kHits = {{
    {{166, 555, 289, 587}, screen2::kCcmArea},
    {{35, 555, 159, 587}, screen2::kSearchArea},
    {{347, 52, 1225, 68}, screen2::kResultBar},
    {{612, 267, 628, 484}, screen2::kLineBar0},
    {{910, 267, 926, 484}, screen2::kLineBar0 + 1},
    {{1209, 267, 1225, 484}, screen2::kLineBar0 + 2},
    {{402, 13, 419, 28}, screen2::kLayerSwitch},
    {{346, 76, 612, 104}, screen2::kHeader0},
    {{646, 76, 912, 104}, screen2::kHeader0 + 1},
    {{946, 76, 1212, 104}, screen2::kHeader0 + 2},
}};
constexpr gui::ClickArea kCommentArea{{511, 13, 527, 27}, screen2::kCommentSwitch};

const std::array<ui::ControlTemplate, 7> kControls = {{
    CanvasControl(),
    {screen2::kColorCode, ui::ControlKind::kEdit, "", 150, 130, 170, 28,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kCoatType, ui::ControlKind::kComboBox, "", 150, 180, 170, 200,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {screen2::kPersonInCharge, ui::ControlKind::kEdit, "", 150, 230, 170, 28,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kUniqueCode, ui::ControlKind::kEdit, "", 150, 330, 170, 28,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kCarMaker, ui::ControlKind::kComboBox, "", 150, 380, 170, 260,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    // Shown only where the work's name is its job id.
    {screen2::kJobId, ui::ControlKind::kEdit, "", 150, 430, 170, 28,
     ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
}};
const ui::DialogTemplate kTemplate{
    kScreen2DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "Meiryo UI", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

constexpr std::string_view kCoatEntries[6] = {"", "2COAT", "SOLID", "3COAT", "CANDY", "MULTI"};

gfx::Font LabelFont() { return TouchFont("Meiryo UI", 18, 6, 700); }

std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

void SetField(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

}  // namespace

HRWDialog02::HRWDialog02(MainWindowCore& core, TouchEditionHooks& hooks, TouchWorkAccess& access, ui::Window parent)
    : TouchPage(kTemplate, parent, kHits), core_(core), hooks_(hooks), access_(access) {}

bool HRWDialog02::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("SEARCH");
  scroll_h_ = LoadTouchPicture("HRW_scrollH.bmp");
  scroll_v_ = LoadTouchPicture("HRW_scrollV.bmp");
  selected_ = core::CurrentOutput;
  if (auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType)) {
    for (std::string_view entry : kCoatEntries) combo.InsertString(-1, entry);
  }
  return true;
}

void HRWDialog02::ExchangeToControls() {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetDlgItemText(screen2::kColorCode, FieldText(work.HeaderText1, sizeof work.HeaderText1));
  SetDlgItemText(screen2::kPersonInCharge, FieldText(core::WorkPersonText(core::CurrentWork, 0), 32));
  if (auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType))
    combo.SetCurSel(core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] ? CoatItemOf(work.CoatType)
                                                                                          : 0);
  SetDlgItemText(screen2::kUniqueCode, FieldText(work.HeaderText2, sizeof work.HeaderText2));
  unique_code_ = GetDlgItemText(screen2::kUniqueCode);
  if (auto maker = GetDlgItem<ui::ComboBox>(screen2::kCarMaker)) {
    FillCarMakerList(maker);
    maker.SetCurSel(CarMakerItemOfCode(FieldText(work.HeaderText5, sizeof work.HeaderText5)));
  }
  if (auto job_id = GetDlgItem<ui::Window>(screen2::kJobId)) {
    job_id.ShowWindow(core::WorkNameInTitle != 0 ? ui::SW_SHOW : ui::SW_HIDE);
    SetDlgItemText(screen2::kJobId, core::WorkNameInTitle != 0 ? FieldText(work.Name, sizeof work.Name) : "");
  }
}

void HRWDialog02::OnShowWindow(bool show, unsigned) {
  screen_active_ = false;
  if (!show) return;
  selected_ = core::CurrentOutput;
  line_scroll_.fill(0);
  layer_view_ = show_comment_ = 0;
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
  dc->TextOut(30, 334, Text3{"Unique Code", "vor番号", "Vor"}.Current());
  dc->TextOut(30, 384, Text3{"CAR MAKER", "カーメーカー", "HANG XE HOI"}.Current());
  if (core::WorkNameInTitle != 0) dc->TextOut(30, 434, "JOB ID");
  dc->SetTextColor(gfx::RGB(40, 40, 40));
  dc->TextOut(34, 290, Format("WORK No.%d", core::CurrentWork + 1));
  dc->SetTextColor(gfx::RGB(30, 30, 30));
  for (int b = 0; b < 2; ++b) {
    const gui::ClickRect r = kHits[static_cast<std::size_t>(b)].rect;
    gfx::Rect box{r.left, r.top, r.right + 1, r.bottom + 1};
    dc->FillSolidRect(box, gfx::RGB(250, 180, 30));
    // The CCM caption only for a solid work, which is the only one it calculates.
    const std::string_view caption = b == 1                  ? Text3{"SEARCH", "検索", "TIM KIEM"}.Current()
                                     : core_.Calc().Active() ? std::string_view("STOP")
                                     : core::IsSolid(core::WorkTable[core::CurrentWork].CoatType)
                                         ? std::string_view("CCM")
                                         : std::string_view();
    dc->DrawText(caption, box, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
  DrawCalcProgress(progress_);
  DrawResults();
}

void HRWDialog02::DrawCalcProgress(std::string_view text) {
  progress_ = std::string(text);
  auto dc = Canvas();
  dc->SelectFont(LabelFont());
  const int total = core::CalcProgressBlock.totalCalculationNumber;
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

void HRWDialog02::DrawResults() { PaintResultList(); }

void HRWDialog02::OnKillFocusColorCode() {
  if (!screen_active_) return;
  const std::string text = GetDlgItemText(screen2::kColorCode);
  if (engine::IsSingleByteText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input include NONE ASCII character:\n%s",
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
    TouchMessage(Format(std::string(Text3{"Input sentence is included character except chapital, numeric and -:\n%s",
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
  if (!screen_active_) return;
  std::string text = GetDlgItemText(screen2::kPersonInCharge);
  if (text.size() > 31) text.resize(31);
  const PersonParts parts = CheckPersonInChargeFormat(text, true);
  char* stored = core::WorkPersonText(core::CurrentWork, 0);
  if (parts.shape == -1) {
    if (parts.broken)
      TouchMessage(kPersonFormatMessage.Current(), platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kPersonInCharge, FieldText(stored, 32));
    return;
  }
  SetField(stored, 32, text);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void HRWDialog02::OnSelChangeCoatType() {
  if (!screen_active_) return;
  auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType);
  const int selection = combo ? combo.GetCurSel() : 0;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  work.CoatType = CoatTypeOfItem(selection, work.CoatType);
  core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] = selection > 0 ? 1 : 0;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate(false);
}

void HRWDialog02::OnKillFocusUniqueCode() {
  if (!screen_active_) return;
  const std::string text = GetDlgItemText(screen2::kUniqueCode);
  if (engine::IsSingleByteText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input include NONE ASCII character:\n%s",
                                          "入力の文字列にはASCII以外の文字が含まれます:\n%s",
                                          "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kUniqueCode, "");
    return;
  }
  if (engine::IsCodeText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input sentence is included character except chapital, numeric and -:\n%s",
                                          "半角大文字英数または-以外の文字が含まれます:\n%s",
                                          "Chi chu hoa, chu so hoac dau gach noi.:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    // The code the edit held before comes back.
    SetDlgItemText(screen2::kUniqueCode, unique_code_);
    return;
  }
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetField(work.HeaderText2, sizeof work.HeaderText2, text);
  unique_code_ = text;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void HRWDialog02::OnKillFocusJobId() {
  if (!screen_active_ || core::WorkNameInTitle == 0) return;
  const std::string text = GetDlgItemText(screen2::kJobId);
  if (text.empty()) return;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetField(work.Name, sizeof work.Name, text);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  // The menu window's band shows the work's name.
  if (ui::Window parent = GetParent()) parent.Invalidate(true);
}

void HRWDialog02::OnSelChangeCarMaker() {
  if (!screen_active_) return;
  auto maker = GetDlgItem<ui::ComboBox>(screen2::kCarMaker);
  const int item = maker ? maker.GetCurSel() : 0;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetField(work.HeaderText5, 29, CarMakerCodeOfItem(item));
  JobCarMakerNo(work) = static_cast<std::int16_t>(item - 1);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate(false);
}

void HRWDialog02::OnCalculation() {
  if (!core_.Calc().Active()) {
    core_.RunGated([this] { OnSelChangeCoatType(); });  // the coat type the list shows is the work's
    const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
    if (!core::IsSolid(work.CoatType)) {
      TouchMessage(Text3{"Please choose solid coat type", "ソリッド以外のコートタイプは計算できません",
                         "Vui long chi chon loai ao khoac SOLID."}
                       .Current(),
                   platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
      return;
    }
    hooks_.NewRequest();
    // A paint line without a preset calculates nothing.
    if (core_.Gate().Busy() || !PrepareSolidCcm(core::CurrentWork, 0)) return;
  }
  core_.OnCalculation(core::CurrentWork);
  Invalidate(false);
}

void HRWDialog02::OnLButtonUp(unsigned, ui::Point pt) {
  if (press_timer_ != 0) KillTimer(press_timer_);
  press_timer_ = 0;
  drag_ = -1;
  const int region = kCommentArea.rect.Contains(pt) ? screen2::kCommentSwitch : HitAt(pt);
  const int h_thumb = scroll_h_.IsNull() || scroll_h_.Height() <= 0 ? 0 : scroll_h_.Width() * 16 / scroll_h_.Height();
  const int v_thumb = scroll_v_.IsNull() || scroll_v_.Width() <= 0 ? 0 : scroll_v_.Height() * 16 / scroll_v_.Width();
  switch (region) {
    case screen2::kCcmArea:
      OnCalculation();
      return;
    case screen2::kSearchArea:
      OnSearch();
      return;
    case screen2::kResultBar: {
      const int p = ResultColumnBar(h_thumb).Step(pt.x, first_column_);
      if (p != first_column_) {
        first_column_ = p;
        PaintResultList();
      }
      return;
    }
    case screen2::kLineBar0:
    case screen2::kLineBar0 + 1:
    case screen2::kLineBar0 + 2: {
      const int r = std::min(first_column_ + region - screen2::kLineBar0, core::kOutputCount - 1);
      int& scroll = line_scroll_[static_cast<std::size_t>(r)];
      const int p = ResultLineBar(v_thumb).Step(pt.y, scroll);
      if (p != scroll) {
        scroll = p;
        PaintResultList();
      }
      return;
    }
    case screen2::kLayerSwitch:
      ToggleCoatLayerView();
      return;
    case screen2::kCommentSwitch:
      ToggleCommentView();
      return;
    case screen2::kHeader0:
    case screen2::kHeader0 + 1:
    case screen2::kHeader0 + 2:
      SelectResultColumn(region - screen2::kHeader0);
      return;
    default:
      return;
  }
}

const ui::MessageMap* HRWDialog02::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog02>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWDialog02::OnPaint),
          M::ShowWindow(&HRWDialog02::OnShowWindow),
          M::Mouse(ui::WM_LBUTTONUP, &HRWDialog02::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &HRWDialog02::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &HRWDialog02::OnMouseMove),
          M::Timer(&HRWDialog02::OnTimer),
          M::Gated(M::KillFocus(screen2::kColorCode, &HRWDialog02::OnKillFocusColorCode)),
          M::Gated(M::KillFocus(screen2::kPersonInCharge, &HRWDialog02::OnKillFocusPersonInCharge)),
          M::Gated(M::SelChange(screen2::kCoatType, &HRWDialog02::OnSelChangeCoatType)),
          M::Gated(M::SelChange(screen2::kCarMaker, &HRWDialog02::OnSelChangeCarMaker)),
          M::Gated(M::KillFocus(screen2::kUniqueCode, &HRWDialog02::OnKillFocusUniqueCode)),
          M::Gated(M::KillFocus(screen2::kJobId, &HRWDialog02::OnKillFocusJobId)),
      });
  return &map;
}

}  // namespace app::touch
