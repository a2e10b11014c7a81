/*
 * Runs the options dialog, whose lists, visible groups and captions follow the policy of the
 * running edition. Opening it loads core::OptionDraft, and the handlers then write each choice
 * into that draft instead of asking the controls at the end. Edit texts pass through member
 * strings, checked when a field loses the focus. OK commits the draft together with the paint
 * folders given to the constructor.
 */
#include "gui/conditions/option_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/option_draft.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/conditions/open.h"
#include "gui/conditions/option_editions.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::conditions {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace option;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The tablet edition's feature switches that this dialog reads are all on in this program.
bool Flag(int) { return true; }

// Whether a group shows in the edition.
bool Shown(const OptionShown& shown) {
  // A negative flag number means no such condition. With on set, flag -1 and second_flag 3, only
  // flag 3 decides.
  return shown.on && (shown.flag < 0 || Flag(shown.flag)) && (shown.second_flag < 0 || Flag(shown.second_flag));
}

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t list = ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP;
  // Lays out one label and its combo box. Both are hidden together, and the label sits 2 units
  // lower to line up with the box's text.
  auto row = [&](int label_id, const char* label, int id, int y, bool visible = true) {
    c.push_back({label_id, ControlKind::kStatic, label, 10, y + 2, 70, 10, 0, 0, visible ? 0u : ui::kHidden});
    c.push_back({id, ControlKind::kComboBox, "", 85, y, 120, 120, list, 0, visible ? 0u : ui::kHidden});
  };
  row(2348, "Spectrophotometer", kInstrument, 10);
  row(2349, "Serial COM Port", kInstrumentPort, 26, false);
  row(2725, "Language", kLanguage, 42);
  row(2724, "Paint System", kPaintSystem, 58);
  row(2383, "Indicator", kIndicator, 74);
  row(2354, "Electronic Scale", kScale, 90);
  row(2355, "Serial COM Port", kScalePort, 106);
  row(2357, "Decimal", kDecimal, 122);
  c.push_back({2356, ControlKind::kStatic, "Cost", 220, 10, 40, 10});
  const char* const kCategories[4] = {"Absorption", "Metallic", "Pearl", "Flop CA"};
  // One cost row per colorant category, at y 24, 40, 56 and 72. The ids count up with k, and the
  // handlers get the category back by subtracting the first id.
  for (int k = 0; k < 4; ++k) {
    const int y = 24 + 16 * k;
    c.push_back({2350 + k, ControlKind::kStatic, kCategories[k], 220, y + 2, 45, 10});
    c.push_back({kCostList0 + k, ControlKind::kComboBox, "", 268, y, 100, 120, list});
    c.push_back({kCostEdit0 + k, ControlKind::kEdit, "", 372, y, 50, 12,
                 ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP});
    c.push_back({2369 + k, ControlKind::kStatic, "/Kg", 425, y + 2, 20, 10});
  }
  c.push_back({2358, ControlKind::kStatic, "Network Address", 220, 94, 70, 10});
  // Four octet fields 34 units apart, at x 220, 254, 288 and 322.
  for (int i = 0; i < 4; ++i)
    c.push_back({kAddress0 + i, ControlKind::kEdit, "", 220 + 34 * i, 106, 30, 12,
                 ui::ES_CENTER | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP});
  c.push_back({kWifiLamp, ControlKind::kFrame, "", 220, 126, 10, 10, ui::SS_BLACKFRAME});
  c.push_back({kWifi, ControlKind::kButton, "WiFi", 234, 124, 40, 14, ui::WS_TABSTOP});
  c.push_back({kWebUpdate, ControlKind::kButton, "Web Update", 280, 124, 60, 14, ui::WS_TABSTOP});
  c.push_back({kSpLanguage, ControlKind::kButton, "Sp Language", 346, 124, 60, 14, ui::WS_TABSTOP, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 300, 146, 60, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 366, 146, 60, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kOptionDialogId,
                                    "Option",
                                    450,
                                    170,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

CZQOption::CZQOption(ui::Window parent, PaintFolders folders)
    : Dialog(Template(), parent), folders_(std::move(folders)) {}

void CZQOption::Show(int id, bool on) { GetDlgItem(id).ShowWindow(on ? ui::SW_SHOW : ui::SW_HIDE); }

int CZQOption::DetectPaintLines() {
  auto& d = core::OptionDraft;
  std::fill(std::begin(d.availablePaintLines), std::end(d.availablePaintLines), 0);
  int found = 0;
  for (int line = 0; line < 4; ++line) {
    const std::optional<std::string> folder = folders_.Of(2, line);
    // A configured folder is not enough: the line counts only when its A.pit is there as a regular
    // file.
    if (folder && std::filesystem::is_regular_file(platform::fs::HostPath(*folder + "\\A.pit")))
      d.availablePaintLines[found++] = line + 1;
  }
  return found;
}

bool CZQOption::OnInitDialog() {
  Dialog::OnInitDialog();
  // Has to come first, because the address texts and the list selections below are taken from the
  // draft.
  LoadOptionDraft();
  const auto& d = core::OptionDraft;
  for (int i = 0; i < 4; ++i) address_texts_[i] = Format("%d", d.addressOctets[i]);
  // For an edition without a policy the lists stay empty and the groups keep the visibility the
  // template gave them.
  if (const OptionEditionPolicy* policy = OptionEditionOf(core::EditionCode)) {
    FillLists(*policy);
    const OptionGroups& g = policy->shown;
    // Labels and controls of a group are switched together, so no caption is left standing beside
    // a hidden field.
    auto group = [&](std::initializer_list<int> ids, const OptionShown& shown) {
      const bool on = Shown(shown);
      for (int id : ids) Show(id, on);
    };
    group({2348, kInstrument}, g.instrument);
    group({2349, kInstrumentPort}, g.instrument_port);
    group({2725, kLanguage}, g.language);
    group({2724, kPaintSystem}, g.paint_system);
    group({2383, kIndicator}, g.indicator);
    group({2354, kScale, 2355, kScalePort}, g.scale);
    group({2357, kDecimal}, g.decimals);
    group({2356, 2350, 2351, 2352, 2353, kCostList0, kCostList0 + 1, kCostList0 + 2, kCostList0 + 3, kCostEdit0,
           kCostEdit0 + 1, kCostEdit0 + 2, kCostEdit0 + 3, 2369, 2370, 2371, 2372},
          g.cost);
    group({2358, kAddress0, kAddress0 + 1, kAddress0 + 2, kAddress0 + 3, kWifiLamp}, g.network_address);
    group({kWifi}, g.wifi);
    group({kWebUpdate}, g.web_update);
    // Uses a default rule instead of one from the policy, so no edition decides about this button.
    group({kSpLanguage}, {});
  }
  // Shows the address texts from above and the cost texts that FillLists prepared.
  UpdateData(false);
  return true;
}

// Fills the lists from the policy and selects what the draft holds. It reads the draft's choices
// and writes only its list of detected paint lines.
void CZQOption::FillLists(const OptionEditionPolicy& policy) {
  const auto& d = core::OptionDraft;
  // Entries are matched by value, not by position: with values 3, 7 and 9 and a current 7, index 1
  // is selected. If nothing matches, the fallback index is used, where -1 selects nothing.
  auto fill = [&](int id, std::span<const OptionEntry> entries, int current, int fallback) {
    ui::ComboBox box = GetDlgItem<ui::ComboBox>(id);
    int selected = fallback;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      box.AddString(entries[i].caption);
      if (entries[i].value == current) selected = static_cast<int>(i);
    }
    box.SetCurSel(selected);
  };
  const auto instruments = OptionInstruments(policy, core::EditionVariant);
  // Some policies show an unknown model as the last entry. With an empty instrument list that
  // index comes out as -1, which again selects nothing.
  fill(kInstrument, instruments, d.instrumentModel,
       policy.unknown_instrument_last ? static_cast<int>(instruments.size()) - 1 : -1);
  fill(kLanguage, policy.languages, d.language, -1);
  fill(kScale, policy.scales, d.scaleModel, -1);
  // Ports are kept from zero, so a draft value of 2 selects "COM 3". A count of 0 leaves the list
  // empty.
  auto ports = [&](int id, int count, int current) {
    if (count == 0) return;
    ui::ComboBox box = GetDlgItem<ui::ComboBox>(id);
    for (int p = 1; p <= count; ++p) box.AddString(Format("COM %d", p));
    box.SetCurSel(current >= 0 && current < count ? current : -1);
  };
  ports(kInstrumentPort, policy.instrument_ports, d.instrumentPort);
  ports(kScalePort, policy.scale_ports, d.scalePort);

  ui::ComboBox paint = GetDlgItem<ui::ComboBox>(kPaintSystem);
  // Prefers the last part of the configured folder's path as the name and falls back to the given
  // caption when no folder is set.
  auto paint_name = [&](int k, const char* fallback) {
    const std::optional<std::string> folder = folders_.Of(policy.edition, k);
    return folder ? FolderLastName(*folder) : std::string(fallback);
  };
  if (policy.detected_paint_lines) {
    const int found = DetectPaintLines();
    for (int i = 0; i < found; ++i) {
      const int line = d.availablePaintLines[i] - 1;
      paint_entries_[i] = line;
      paint.AddString(paint_name(line, ""));
    }
    // The first line found is shown when the draft's own line is not among them.
    if (found > 0) paint.SetCurSel(0);
    for (int i = 0; i < found; ++i)
      if (paint_entries_[i] == d.paintSystem) paint.SetCurSel(i);
  } else {
    // Without detection the position in the list is itself the paint system number, so the draft's
    // value is used directly once its range is checked.
    const int count = static_cast<int>(policy.paint_systems.size());
    for (const PaintSystemName& n : policy.paint_systems)
      paint.AddString(n.folder < 0 ? std::string(n.caption) : paint_name(n.folder, n.caption));
    paint.SetCurSel(d.paintSystem >= 0 && d.paintSystem < count ? d.paintSystem : -1);
  }

  ui::ComboBox indicator = GetDlgItem<ui::ComboBox>(kIndicator);
  for (const char* s : policy.indicator_styles) indicator.AddString(s);
  indicator.SetCurSel(d.indicatorStyle);
  // The draft stores the list position: 0 for "0.1", 1 for "0.01".
  if (policy.decimals) {
    ui::ComboBox decimal = GetDlgItem<ui::ComboBox>(kDecimal);
    decimal.AddString("0.1");
    decimal.AddString("0.01");
    decimal.SetCurSel(d.decimals);
  }
  // Each category lists its 100 colorant names and starts on the first, with that colorant's cost
  // as text. The text reaches its edit at the UpdateData call in OnInitDialog.
  for (int k = 0; k < 4; ++k) {
    ui::ComboBox names = GetDlgItem<ui::ComboBox>(kCostList0 + k);
    for (int n = 0; n < 100; ++n) names.AddString(core::ColorantName[k][n]);
    names.SetCurSel(0);
    cost_texts_[k] = Format("%9.2f", core::ColorantCost[k][0]);
  }
}

// Exchanges only the edit texts; combo selections go to the draft through OnSelChange.
void CZQOption::DoDataExchange(ui::DataExchange& dx) {
  for (int k = 0; k < 4; ++k) ui::DDX_Text(dx, kCostEdit0 + k, cost_texts_[k]);
  for (int i = 0; i < 4; ++i) ui::DDX_Text(dx, kAddress0 + i, address_texts_[i]);
}

// Translates a list position back into the draft's value, so it has to mirror the way FillLists
// built each list. An id that fits no branch changes nothing.
void CZQOption::OnSelChange(int id) {
  auto& d = core::OptionDraft;
  const OptionEditionPolicy* policy = OptionEditionOf(core::EditionCode);
  const int sel = GetDlgItem<ui::ComboBox>(id).GetCurSel();
  if (sel < 0) return;
  if (id == kInstrument) {
    // Asks for the same list that filled the box, so positions agree. Without a policy the span is
    // empty and the bounds check below keeps the draft unchanged.
    const auto entries = policy ? OptionInstruments(*policy, core::EditionVariant) : std::span<const OptionEntry>{};
    if (sel < static_cast<int>(entries.size())) d.instrumentModel = entries[sel].value;
  } else if (id == kLanguage) {
    const auto entries = policy ? policy->languages : std::span<const OptionEntry>{};
    if (sel < static_cast<int>(entries.size())) d.language = entries[sel].value;
  } else if (id == kInstrumentPort) {
    d.instrumentPort = sel;
  } else if (id == kPaintSystem) {
    // Detected lines are numbered from 1, hence the subtraction: with 1, 3 in the list, position 1
    // gives 3 - 1 = 2. The min keeps the index within the four places.
    d.paintSystem = policy && policy->detected_paint_lines ? d.availablePaintLines[std::min(sel, 3)] - 1 : sel;
  } else if (id >= kCostList0 && id < kCostList0 + 4) {
    const int k = id - kCostList0;
    d.costPick[k] = sel;
    // The cost field follows the newly picked colorant, so a cost typed next belongs to it.
    cost_texts_[k] = Format("%9.2f", core::ColorantCost[k][std::min(sel, 99)]);
    UpdateData(false);
  } else if (id == kIndicator) {
    if (policy && !policy->indicator_styles.empty()) d.indicatorStyle = sel;
  } else if (id == kScale) {
    const auto entries = policy ? policy->scales : std::span<const OptionEntry>{};
    if (sel < static_cast<int>(entries.size())) d.scaleModel = entries[sel].value;
  } else if (id == kScalePort) {
    d.scalePort = sel;
  } else if (id == kDecimal) {
    d.decimals = sel;
  }
}

// Checks the one field that was left. The old text must be saved before UpdateData, which
// overwrites the members and would leave nothing to go back to on a refusal.
void CZQOption::OnKillFocus(int id) {
  const bool cost = id >= kCostEdit0 && id < kCostEdit0 + 4;
  const bool address = id >= kAddress0 && id < kAddress0 + 4;
  const std::string before = cost      ? cost_texts_[id - kCostEdit0]
                             : address ? address_texts_[id - kAddress0]
                                       : std::string();
  UpdateData(true);
  if (cost) {
    // An unchanged cost skips the number check. The text is also passed by address, so a rewritten
    // form is shown by the last UpdateData.
    const int k = id - kCostEdit0;
    // A text that is no cost the float keeps (none, a negative one, one "%9.2f" cannot show) is
    // refused and the cost stays.
    if (cost_texts_[k] == before ||
        ui::TakeTypedNumber(cost_texts_[k], before, ui::kCostRange.InFloat().Shown("%9.2f")))
      TakeColorantCost(k, cost_texts_[k], &cost_texts_[k]);
  } else if (address) {
    // The two checks run in order: "abc" fails the first and the octet stays, while "300" is a
    // number and goes on to TakeAddressOctet. A refusal there empties the field.
    const int i = id - kAddress0;
    // A text that is no number, or none an int holds, is refused and the octet stays; a whole
    // number outside 0 to 255 gets the octet's own message.
    if (ui::TakeTypedText(address_texts_[i], before, ui::kAnyNumber.InInt()) && !TakeAddressOctet(i, address_texts_[i]))
      address_texts_[i].clear();
  }
  // Puts the accepted, restored or emptied text back on screen.
  UpdateData(false);
}

// Green for 1 and black for 0; with any other value the lamp is not painted at all.
void CZQOption::PaintWifiLamp() {
  const int on = core::OptionDraft.wifiOn;
  if (on != 0 && on != 1) return;
  ui::Window lamp = GetDlgItem(kWifiLamp);
  ui::ClientDC dc(lamp);
  dc.FillSolidRect(lamp.GetClientRect(), on == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
}

// The short-lived PaintDC marks the dialog as painted; the lamp is then filled through its own
// device context.
void CZQOption::OnPaint() {
  { ui::PaintDC dc(*this); }
  PaintWifiLamp();
}

// Turns 0 into 1 and anything else into 0. Only the draft changes here, and the lamp is painted
// directly to show it at once.
void CZQOption::OnWifi() {
  auto& d = core::OptionDraft;
  d.wifiOn = d.wifiOn == 0 ? 1 : 0;
  PaintWifiLamp();
}

// Starts the external updater for the paint type found from the data folder. Either failure, no
// type or no start, is both shown and logged.
void CZQOption::OnWebUpdate() {
  const unsigned error = platform::prompt::MB_OK | platform::prompt::MB_ICONERROR;
  const std::string type = FindUpdatePaintType(core::DataFolder);
  if (type.empty()) {
    const std::string text = Format("Update failed. PaintType %s is not supported", core::DataFolder.c_str());
    MessageBox(text, "_______________", error);
    // The finished text goes in as an argument, so a percent sign in the folder name is not read
    // as a format.
    core::WriteUserOperationLog("%s", text.c_str());
    return;
  }
  // The updater runs from where it is installed, with an argument vector.
  const std::string updater = "C:\\Corvane\\TL_STD\\KVRUpdate.exe";
  const std::filesystem::path program = platform::fs::HostPath(updater);
  platform::process::StartOptions options;
  options.working_dir = std::filesystem::temp_directory_path();
  std::string why;
  // Only a failed start is reported, with the reason returned in why; how the update itself ends
  // is not looked at.
  if (!platform::process::Process::Start(program, {"STD", "R", type, core::DataFolder}, options, &why)) {
    const std::string text = Format("Update failed. %s cannot be started: %s", updater.c_str(), why.c_str());
    MessageBox(text, "_______________", error);
    core::WriteUserOperationLog("%s", text.c_str());
  }
}

// The button is hidden in every edition; a sender that does not start says nothing.
void CZQOption::OnSpLanguage() { SendInstrumentLanguageFile(core::EditionCode, core::OptionDraft.language); }

// CommitOptionDraft gets the draft as the handlers left it, not the edit texts. It runs before the
// dialog ends, so a caller that sees IDOK finds the options already committed.
void CZQOption::OnOK() {
  UpdateData(true);
  CommitOptionDraft(core::EditionCode, folders_);
  EndDialog(ui::IDOK);
}

const ui::MessageMap* CZQOption::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQOption>;
  // The selection range runs from kInstrument to kDecimal, so a list handled by OnSelChange needs
  // an id between them. OK and Return have no entry here and are left to the base class's map.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQOption::OnPaint),
          M::CommandRange(ui::Notify::kSelChange, kInstrument, kDecimal, &CZQOption::OnSelChange),
          M::CommandRange(ui::Notify::kKillFocus, kCostEdit0, kCostEdit0 + 3, &CZQOption::OnKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, kAddress0, kAddress0 + 3, &CZQOption::OnKillFocus),
          M::Clicked(kWifi, &CZQOption::OnWifi),
          M::Clicked(kWebUpdate, &CZQOption::OnWebUpdate),
          M::Clicked(kSpLanguage, &CZQOption::OnSpLanguage),
      });
  return &map;
}

// Looks up the paint folders anew at each opening and returns the button that closed the dialog.
int RunOption(platform::ui::Window parent) {
  CZQOption dialog(parent, InstallationPaintFolders(core::EditionCode));
  return dialog.DoModal();
}

}  // namespace gui::conditions
