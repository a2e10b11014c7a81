// Screen 2's SEARCH on the screen: the fields saved into the work, the refusals, and what the
// screen shows around the search itself (screen_two_search.h).

#include <cstring>

#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/screen_two_search.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_rules.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/touch_state.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
using platform::text::CopyToField;
using platform::text::FromField;

namespace {

void Tell(const Text3& text, unsigned icon) {
  const int l = core::CurrentLanguage;
  if (l == 0 || l == 5 || l == 12) TouchMessage(text.For(l), platform::prompt::MB_OK | icon);
}

}  // namespace

void HRWDialog02::SaveSearchFields() {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  ReadUniqueCode();
  // The unique code, the colour code, the fourth text and the car maker are taken from the
  // screen afresh; the colour name, which the screen does not show, stays.
  std::memset(w.HeaderText2, 0, sizeof w.HeaderText2);
  std::memset(w.HeaderText3, 0, sizeof w.HeaderText3);
  std::memset(w.HeaderText4, 0, sizeof w.HeaderText4);
  std::memset(w.HeaderText5, 0, sizeof w.HeaderText5);
  auto maker = GetDlgItem<ui::ComboBox>(screen2::kCarMaker);
  const int item = maker ? maker.GetCurSel() : 0;
  if (item > 0) CopyToField(CarMakerCodeOfItem(item).substr(0, 29), JobCarMakerCode(w));
  if (auto coat = GetDlgItem<ui::ComboBox>(screen2::kCoatType)) {
    // The list's type, unless the work holds a variant of it (108, 109).
    const CoatChoice choice = CoatOfItem(core::PaintType, coat.GetCurSel(), w.CoatType);
    w.CoatType = choice.coat_type;
    if (choice.solid_kind >= 0) w.SolidCoatKind = static_cast<std::int16_t>(choice.solid_kind);
  }
  CopyToField(GetDlgItemText(screen2::kColorCode), JobColorCode(w));
  CopyToField(GetDlgItemText(screen2::kUniqueCode), w.HeaderText2);
  const std::string person = GetDlgItemText(screen2::kPersonInCharge);
  const std::span<char> stored(core::WorkPersonText(core::CurrentWork, 0), 32);
  if (person.size() > 31) {
    SetDlgItemText(screen2::kPersonInCharge, FromField(stored));
    TellPersonTooLong();
  } else {
    CopyToField(person, stored);
  }
  if (core::WorkNameInTitle != 0) CopyToField(GetDlgItemText(screen2::kJobId), w.Name);
  StoreWork();
}

void HRWDialog02::StoreWork() { StoreScreenTwoWork(core::CurrentWork); }

// Under a language the screen does not speak the refusal still comes, with an empty text.
void HRWDialog02::TellPersonTooLong() {
  TouchMessage(kPersonLengthMessage.Spoken(), platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
}

void HRWDialog02::OnSearch() {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  const core::HistoryRecord& first = core::HistoryTable[0];
  constexpr unsigned kStop = platform::prompt::MB_ICONERROR, kInfo = platform::prompt::MB_ICONINFORMATION;
  if (first.TrialKind == 2)
    return Tell(
        {"Actual color measure already completed.", "実績色が既に登録されています。", "Mau thuc te da duoc dang ky."},
        kStop);
  if (first.TrialKind == 1)
    return Tell({"Calculation completed.", "計算登録されています。", "Tinh toan da dc ghi lai."}, kStop);
  if (first.SideInt16[0] >= 1 || first.SideInt16[1] >= 1)
    return Tell({"Already Weighted.", "既に計量されています。", "Da co trong luong."}, kStop);
  if (core_.Gate().Busy()) return;
  SaveSearchFields();
  ScreenTwoSearch search;
  search.work = work;
  search.has_target = w.TargetSpectra[0][0] != 0.0;
  search.colour_code = core::TrimText(FromField(JobColorCode(w)));
  search.unique_code = core::TrimText(FromField(w.HeaderText2));
  if (!search.has_target && search.colour_code.empty() && search.unique_code.empty())
    return Tell({"Please measure target color or input color code or input vor number",
                 "ターゲットの測定、或はカラーコード、或はVORの入力をしてください。",
                 "Vui long do mau muc tieu hoac hoac nhap ma mau hoac nhap so vor."},
                kInfo);
  layer_view_ = 0;
  auto coat = GetDlgItem<ui::ComboBox>(screen2::kCoatType);
  search.coat_chosen = coat && coat.GetCurSel() > 0;
  const ScreenTwoSearchEnd end = RunScreenTwoSearch(search, [this] { PaintStatusPanel(0); });
  // A search that stopped on the way leaves the screen as it is.
  if (end == ScreenTwoSearchEnd::kStopped || end == ScreenTwoSearchEnd::kUnreadable) return;
  if (end == ScreenTwoSearchEnd::kNoData) {
    Tell({"No Data Found.", "該当データがありません。", "Khong tim thay du lieu nao."}, kInfo);
  } else {
    selected_ = 0;
    // A new list is shown from its first result: the columns the last list was scrolled to may
    // lie past the new one's end.
    first_column_ = 0;
    line_scroll_.fill(0);
    if (coat) coat.SetCurSel(CoatItemOfWork(core::PaintType, w.CoatType, w.SolidCoatKind));
  }
  PaintStatusPanel(1);
  Invalidate(false);
}

}  // namespace app::touch
