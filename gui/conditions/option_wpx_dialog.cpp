/*
 * A modal option dialog whose labels and buttons are normally part of a picture chosen by
 * language. Opening it loads the shared draft and fills the lists from it; after that each
 * selection goes into core::OptionDraft at once, and typed costs and quantities are taken when
 * their field loses the focus. OK hands over to the wpx commit and closes. Clicks on the picture's
 * button areas are matched by position and use the same ids as the hidden template buttons.
 */
#include "gui/conditions/option_wpx_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/option_draft.h"
#include "gui/conditions/open.h"
#include "gui/conditions/option_wpx_rules.h"
#include "gui/config/open.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::conditions {

namespace ui = platform::ui;
using namespace option_wpx;
using platform::text::Format;
using ui::ControlKind;

namespace {

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  // There is no sorting style here, so entries stay in the order they are added. OnSelChange
  // relies on that, because it uses the selected index as a port number or as a table index.
  const std::uint32_t list = ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP;
  const std::uint32_t edit = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
  c.push_back({kPicture, ControlKind::kFrame, "", 0, 0, 470, 490, 0});
  // The labels are the picture's; the template keeps them hidden.
  struct Row {
    // One line of the form: the id of its hidden label, the id of its list, the label's caption
    // and the list's position.
    int label, id;
    const char* caption;
    int x, y;
  };
  const Row rows[] = {{2348, kSensor, "Spectrophotometer", 150, 60},
                      {2349, kSensorPort, "Serial COM Port", 150, 80},
                      {2725, kLanguage, "Language", 150, 100},
                      {2724, kPaintSystem, "Paint System", 150, 120},
                      {2383, kCorrection, "Correction", 150, 140},
                      {2354, kScale, "Electronic Scale", 150, 160},
                      {2355, kScalePort, "Serial COM Port", 150, 180},
                      {2357, kDecimals, "Decimal", 150, 200},
                      {2356, kCostList, "Cost", 150, 230}};
  for (const Row& r : rows) {
    // The label is placed from the list's position, 80 to the left and 2 down: the list at 150, 60
    // gets its label at 70, 62. Moving a row needs only its x and y changed.
    c.push_back({r.label, ControlKind::kStatic, r.caption, r.x - 80, r.y + 2, 75, 10, 0, 0, ui::kHidden});
    // The height of 120 covers the dropped-down list as well as the closed box.
    c.push_back({r.id, ControlKind::kComboBox, "", r.x, r.y, 130, 120, list});
  }
  c.push_back({kCost, ControlKind::kEdit, "", 290, 230, 50, 13, edit});
  // This list and the three edits after it are hidden and are not among the ids OnInitDialog
  // shows, so they stay hidden even when the picture is missing.
  c.push_back({1333, ControlKind::kComboBox, "", 150, 250, 130, 120, list, 0, ui::kHidden});
  for (int k = 0; k < 3; ++k) c.push_back({2366 + k, ControlKind::kEdit, "", 290, 250, 50, 13, edit, 0, ui::kHidden});
  c.push_back({2371, ControlKind::kStatic, "Quantity", 70, 272, 75, 10, 0, 0, ui::kHidden});
  c.push_back({kQuantity1, ControlKind::kEdit, "", 150, 270, 60, 13, edit});
  c.push_back({kQuantity2, ControlKind::kEdit, "", 220, 270, 60, 13, edit});
  // Where the picture shows them: OK, Return and Initialize are its areas (option_wpx_rules.h).
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 245, 436, 69, 38, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 321, 436, 69, 38, 0, 0, ui::kHidden});
  c.push_back({kInitialize, ControlKind::kButton, "Initialize", 25, 436, 86, 38, 0, 0, ui::kHidden});
  // Also absent from the ids OnInitDialog shows, and the message map has no entry for it.
  c.push_back({kSpLanguage, ControlKind::kButton, "Sp Change Language", 120, 436, 80, 38, 0, 0, ui::kHidden});
  return c;
}

// Both statics are built once, on the first call, and the control list has to come first because
// the template is made from it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kWpxOptionDialogId,
                                    "Option",
                                    470,
                                    490,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Entry 0 is "COM 1", and the draft holds the entry index: a stored 4 means COM 5.
std::vector<std::string> Ports(int count) {
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back(Format("COM %d", k));
  return out;
}

}  // namespace

CZQOptionWpx::CZQOptionWpx(ui::Window parent, PaintFolders folders)
    : Dialog(Template(), parent), folders_(std::move(folders)) {}

// Refills a list from scratch, so it can be called again without doubling entries. A selection
// outside the list becomes -1, which selects nothing: a stored port of 25 in a list of 20 leaves
// the box blank instead of showing a wrong port.
void CZQOptionWpx::Fill(ui::ComboBox box, const std::vector<std::string>& entries, int selected) {
  box.ResetContent();
  for (const std::string& e : entries) box.AddString(e);
  box.SetCurSel(selected >= 0 && selected < static_cast<int>(entries.size()) ? selected : -1);
}

bool CZQOptionWpx::OnInitDialog() {
  Dialog::OnInitDialog();
  // This has to run before any field of the draft is read below, since it fills the draft; it also
  // returns the captions for the cost list.
  const std::vector<std::string> costs = wpx::LoadWpxOptionDraft();
  const core::OptionDraftRecord& d = core::OptionDraft;
  // Captions and picture follow the language the program is running in, not the pending choice, so
  // picking another language leaves the open dialog as it is.
  const int language = core::CurrentLanguage;
  Fill(GetDlgItem<ui::ComboBox>(kLanguage), wpx::LanguageCaptions(language), wpx::LanguageEntry(language));
  Fill(GetDlgItem<ui::ComboBox>(kSensor), {"BYK Tri", "micro TRI color", "micro TRI effect"},
       wpx::SensorEntry(d.instrumentModel));
  Fill(GetDlgItem<ui::ComboBox>(kSensorPort), Ports(20), d.instrumentPort);
  std::vector<std::string> lines;
  for (int k = 0; k < wpx::kPaintLines; ++k) {
    const std::optional<std::string> folder = folders_.Of(wpx::kEdition, k);
    lines.push_back(folder ? FolderLastName(*folder) : Format("PAINT %d", k + 1));
  }
  Fill(GetDlgItem<ui::ComboBox>(kPaintSystem), lines, d.paintSystem);
  Fill(GetDlgItem<ui::ComboBox>(kCorrection), wpx::CorrectionCaptions(language), d.correctionMethod);
  Fill(GetDlgItem<ui::ComboBox>(kScale), wpx::ScaleCaptions(language), wpx::ScaleEntry(core::CurrentScaleModel));
  Fill(GetDlgItem<ui::ComboBox>(kScalePort), Ports(35), d.scalePort);
  Fill(GetDlgItem<ui::ComboBox>(kDecimals), wpx::DecimalCaptions(language), d.decimals);
  Fill(GetDlgItem<ui::ComboBox>(kCostList), costs, costs.empty() ? -1 : 0);
  // Matches the first entry of the cost list, which was just selected if there is one.
  cost_text_ = wpx::CostText(0);
  quantity_texts_[0] = Format("%d", d.quantity1);
  quantity_texts_[1] = Format("%d", d.quantity2);
  // Copies the member texts into the edit fields; until this call the three fields do not show
  // them.
  UpdateData(false);
  face_.Load(wpx::OptionPicturePath(language));
  // Without the picture its captions and buttons are missing: the template's own stand in.
  if (face_.image().IsNull())
    for (int id :
         {2348, 2349, 2725, 2724, 2383, 2354, 2355, 2357, 2356, 2371, int{ui::IDOK}, int{ui::IDCANCEL}, kInitialize})
      GetDlgItem(id).ShowWindow(ui::SW_SHOW);
  return true;
}

// The fields are exchanged as plain text, so the exchange itself checks no numbers; that is left
// to OnKillFocus. UpdateData moves all three at once, whichever field caused it.
void CZQOptionWpx::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kCost, cost_text_);
  ui::DDX_Text(dx, kQuantity1, quantity_texts_[0]);
  ui::DDX_Text(dx, kQuantity2, quantity_texts_[1]);
}

// Sensor, language and scale entries are translated to codes through the wpx tables, while ports,
// paint system, decimals and correction are stored as the index itself. Only the draft changes
// here, not the current settings.
void CZQOptionWpx::OnSelChange(int id) {
  core::OptionDraftRecord& d = core::OptionDraft;
  const int sel = GetDlgItem<ui::ComboBox>(id).GetCurSel();
  // No selection gives -1, which must not be stored or used as an index.
  if (sel < 0) return;
  switch (id) {
    case kSensor:
      // The bound matches the three captions given to this list in OnInitDialog; a fourth sensor
      // needs its caption, its code and this limit changed together.
      if (sel < 3) d.instrumentModel = wpx::kSensorModels[sel];
      break;
    case kLanguage:
      if (sel < 2) d.language = wpx::kListedLanguages[sel];
      break;
    case kSensorPort:
      d.instrumentPort = sel;
      break;
    case kPaintSystem:
      d.paintSystem = sel;
      break;
    case kCostList:
      // Choosing another colorant changes no draft field; it only loads that entry's cost into the
      // edit beside the list.
      cost_text_ = wpx::CostText(sel);
      UpdateData(false);
      break;
    case kScale:
      if (sel < 5) d.scaleModel = wpx::kScaleCodes[sel];
      break;
    case kDecimals:
      d.decimals = sel;
      break;
    case kCorrection:
      d.correctionMethod = sel;
      break;
    case kScalePort:
      d.scalePort = sel;
      break;
    default:
      break;
  }
}

// Takes the text of the field just left, checks it, stores the number and writes the normalized
// text back. The id decides which member, range and target apply; an id that is none of the three
// fields has no member and stores nothing.
void CZQOptionWpx::OnKillFocus(int id) {
  const bool quantity = id == kQuantity1 || id == kQuantity2;
  std::string* const member = id == kCost ? &cost_text_
                              : quantity  ? &quantity_texts_[id == kQuantity1 ? 0 : 1]
                                          : nullptr;
  // The old text has to be copied before UpdateData, because member points at the very string that
  // call overwrites.
  const std::string before = member ? *member : std::string();
  UpdateData(true);
  // A text that is no number, or none the field keeps (a negative cost or quantity, one past the
  // float's "%9.0f" or the quantity's int), is refused and the value stays.
  const ui::NumberRange range = id == kCost ? ui::kCostRange.InFloat().Shown("%9.0f") : ui::kAmountRange.InInt();
  // Unchanged text skips the check, so merely tabbing through a field cannot cause a refusal. A
  // refused text returns here before anything is stored, and the field is refreshed from the
  // member.
  if (member && *member != before && !ui::TakeTypedNumber(*member, before, range)) return UpdateData(false), void();
  core::OptionDraftRecord& d = core::OptionDraft;
  if (id == kCost) {
    cost_text_ = wpx::TakeWpxCost(GetDlgItem<ui::ComboBox>(kCostList).GetCurSel(), cost_text_);
  } else if (quantity) {
    // A reference, so the assignment below lands directly in the draft. The field then shows the
    // number actually kept, not the characters typed.
    int& q = id == kQuantity1 ? d.quantity1 : d.quantity2;
    q = wpx::TakeQuantity(*member);
    *member = Format("%d", q);
  }
  UpdateData(false);
}

void CZQOptionWpx::PaintOptionBitmap() {
  // The device context belongs to the picture control, so drawing coordinates start at that
  // control's corner.
  ui::Window frame = GetDlgItem(kPicture);
  ui::ClientDC dc(frame);
  face_.Draw(dc);
}

// The PaintDC is opened and closed in its own block to validate the window before the picture is
// drawn through a separate client context. Without it Windows would keep sending paint messages.
void CZQOptionWpx::OnPaint() {
  { ui::PaintDC dc(*this); }
  PaintOptionBitmap();
}

// The picture's areas carry the wpx ids and the template's buttons the dialog ids. They must be
// equal for a click on an area to stand for the matching button, so a mismatch stops the build.
static_assert(int{wpx::kOk} == int{ui::IDOK} && int{wpx::kReturn} == int{ui::IDCANCEL} &&
              wpx::kInitialize == kInitialize);

void CZQOptionWpx::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, wpx::kOptionBitmapHotspots, pt); }

void CZQOptionWpx::OnInitialize() { config::RunNetworkUpdate(); }

void CZQOptionWpx::OnOK() {
  UpdateData(true);
  wpx::CommitWpxOptionDraft(folders_);
  // The commit comes first, and IDOK becomes the result of DoModal, which
  // RunWeighingEditionOptions returns to its caller.
  EndDialog(ui::IDOK);
}

const ui::MessageMap* CZQOptionWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQOptionWpx>;
  // Built once and chained to the base dialog's map, which gets what is not listed here. A list
  // whose id lies outside kSensor to kScalePort would not reach OnSelChange, and one inside it
  // without a case is ignored there.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQOptionWpx::OnPaint),
          M::CommandRange(ui::Notify::kSelChange, kSensor, kScalePort, &CZQOptionWpx::OnSelChange),
          M::CommandRange(ui::Notify::kKillFocus, kCost, kCost, &CZQOptionWpx::OnKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, kQuantity1, kQuantity2, &CZQOptionWpx::OnKillFocus),
          M::Clicked(kInitialize, &CZQOptionWpx::OnInitialize),
          M::Mouse(ui::WM_LBUTTONUP, &CZQOptionWpx::OnLButtonUp),
      });
  return &map;
}

// Opens the dialog without a parent window and blocks until it closes. The dialog keeps its own
// copy of the folders.
int RunWeighingEditionOptions(const PaintFolders& folders) {
  CZQOptionWpx dialog({}, folders);
  return dialog.DoModal();
}

}  // namespace gui::conditions
