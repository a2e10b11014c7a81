/*
 * Sends one of two numbers, the averages or the maximum readings, to the instrument. The controls
 * do not feed the Send buttons directly: a list change or a loss of focus writes the value into
 * core::Byk3Averages or core::Byk3MaximumReadings, and the send handlers read only those. Opening
 * the dialog resets both values, so nothing carries over from an earlier use.
 */
#include "gui/instruments/byk3_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/state/byk_dialog_state.h"
#include "gui/instruments/open.h"
#include "instruments/byk_multi.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::instruments {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

// clang-format off
constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kStatic, "Set Number of Averages", 10, 10, 110, 10, 0, 0, 0},
    {-1, ControlKind::kStatic, "(1 to 10)", 10, 22, 60, 10, 0, 0, 0},
    {kByk3AveragesList, ControlKind::kComboBox, "", 125, 10, 40, 120, ui::WS_TABSTOP, 0, 0},
    {kByk3SendAverages, ControlKind::kButton, "Send", 175, 9, 40, 14, ui::WS_TABSTOP, 0, 0},
    {-1, ControlKind::kStatic, "Set Number of Maximum Readings", 10, 42, 110, 10, 0, 0, 0},
    {-1, ControlKind::kStatic, "(1 to 100)", 10, 54, 60, 10, 0, 0, 0},
    {kByk3MaximumEdit, ControlKind::kEdit, "", 125, 42, 40, 13, ui::WS_TABSTOP | ui::WS_BORDER, 0, 0},
    {kByk3SendMaximum, ControlKind::kButton, "Send", 175, 41, 40, 14, ui::WS_TABSTOP, 0, 0},
    {kByk3Return, ControlKind::kButton, "Retrun", 175, 70, 40, 14, ui::WS_TABSTOP, 0, 0},
};
// clang-format on

constexpr ui::DialogTemplate kTemplate{kByk3DialogId,
                                       "BYK Multi Control",
                                       225,
                                       92,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       false};

}  // namespace

BYK3_Dialog::BYK3_Dialog(ui::Window parent) : Dialog(kTemplate, parent) {}

void BYK3_Dialog::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kByk3AveragesList, AveragesList);
  ui::DDX_Text(dx, kByk3MaximumEdit, MaximumText);
}

bool BYK3_Dialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // The shared value is set before the list, because the selected row is derived from it: 2
  // averages select row 1, the text " 2".
  core::Byk3Averages = 2;
  for (const char* item : {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"}) AveragesList.AddString(item);
  AveragesList.SetCurSel(core::Byk3Averages - 1);
  core::Byk3MaximumReadings = 10;
  MaximumText = std::to_string(core::Byk3MaximumReadings);
  UpdateData(false);
  return true;
}

// Rows count from 0 and averages from 1, so row 3 stores 4. This relies on the list holding 1 to
// 10 in order and unsorted.
void BYK3_Dialog::OnAveragesChange() { core::Byk3Averages = AveragesList.GetCurSel() + 1; }

void BYK3_Dialog::OnMaximumKillFocus() {
  // No number, or none an int holds: refused, the maximum stays. Within an int its own limits
  // of 1 to 100 apply.
  if (!ui::UpdateTypedMember(*this, MaximumText, ui::kAnyNumber.InInt())) return;
  const int value = platform::text::LeadingInt(MaximumText);
  // Out-of-range numbers are pulled to the nearest limit: 250 becomes 100, and 0 or -5 becomes 1.
  // The text is then rewritten, so the box shows the value that will be sent.
  core::Byk3MaximumReadings = value > 100 ? 100 : value <= 0 ? 1 : value;
  MaximumText = std::to_string(core::Byk3MaximumReadings);
  UpdateData(false);
}

// Only a result of 0 counts as success; any other value shows the connection message.
void BYK3_Dialog::Report(int result) {
  MessageBox(result == 0 ? "Send Completed!" : "Please check Spectrophotometer connection!");
}

// The second argument selects the setting, 0 for averages and 1 for the maximum. OnOK also comes
// here, so the OK command sends rather than closes. The leading :: is needed because plain
// instruments would resolve to gui::instruments.
void BYK3_Dialog::OnSendAverages() { Report(::instruments::BykMacSendMultiControl(core::Byk3Averages, 0)); }
void BYK3_Dialog::OnSendMaximum() { Report(::instruments::BykMacSendMultiControl(core::Byk3MaximumReadings, 1)); }

const ui::MessageMap* BYK3_Dialog::GetMessageMap() const {
  using M = ui::MessageMapOf<BYK3_Dialog>;
  // Built once, on the first call, and chained to the base table, which takes the messages not
  // listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kByk3SendAverages, &BYK3_Dialog::OnSendAverages),
                                      M::Clicked(kByk3SendMaximum, &BYK3_Dialog::OnSendMaximum),
                                      M::Clicked(kByk3Return, &BYK3_Dialog::OnReturn),
                                      M::SelChange(kByk3AveragesList, &BYK3_Dialog::OnAveragesChange),
                                      M::KillFocus(kByk3MaximumEdit, &BYK3_Dialog::OnMaximumKillFocus),
                                  });
  return &map;
}

int RunByk3Control(ui::Window parent) { return BYK3_Dialog(parent).DoModal(); }

}  // namespace gui::instruments
