/*
 * Runs a modal entry of up to two pairs of weights over a working copy. Opening copies the job
 * into the global core::RemainEntryValues; each edit that loses focus stores its rounded weight
 * there and all four edits are then rewritten from it. OK checks that copy before writing it to
 * core::WeighingJob, so a refused or cancelled entry leaves the job alone. The job must be filled
 * before the dialog opens, because weigh_mode decides which fields are read, shown and written.
 */
#include "gui/weighing/remain_entry.h"

#include <array>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::weighing {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr const char* kNoLayer = "----.-";
// The order carries meaning: an even index is a cup, an odd one a total, and 2 and above belong to
// the second layer. OnKillFocusEntry picks its field from this.
constexpr int kEdits[4] = {ids::kFirstCup, ids::kFirstTotal, ids::kSecondCup, ids::kSecondTotal};

// DrawnRemainFace draws its buttons from these same rectangles, so what is seen and what reacts to
// a click stay together.
constexpr std::array<ClickArea, 2> kRemainClicks{
    {{{363, 395, 459, 440}, ui::IDOK}, {{505, 395, 601, 440}, ui::IDCANCEL}}};

std::vector<ui::ControlTemplate> BuildControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 4, 4});
  c.push_back({ids::kFirstCup, ControlKind::kEdit, "", 110, 62, 40, 14, edit});
  c.push_back({ids::kFirstTotal, ControlKind::kEdit, "", 110, 94, 40, 14, edit});
  c.push_back({ids::kSecondCup, ControlKind::kEdit, "", 186, 62, 40, 14, edit});
  c.push_back({ids::kSecondTotal, ControlKind::kEdit, "", 186, 94, 40, 14, edit});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 145, 158, 38, 18, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "戻る", 202, 158, 38, 18, 0, 0, ui::kHidden});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  // The template's caption is "Dialog": a title bar that says "Dialog" tells the user nothing and
  // leaves the window unnamed in the desktop's window list, among the others so titled. The
  // window says what it takes.
  static const ui::DialogTemplate t{kRemainDialogId,
                                    "Remaining Paint",
                                    254,
                                    180,
                                    "Meiryo UI",
                                    12,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Where the picture is not installed: the two commands and what the four edits hold, since
// the hidden buttons leave an empty face with no way to OK or Return by mouse.
gfx::Image DrawnRemainFace(int width, int height) {
  const DrawnButton buttons[2] = {{kRemainClicks[0].rect, "OK", gfx::RGB(60, 140, 80)},
                                  {kRemainClicks[1].rect, "Return", gfx::RGB(150, 80, 70)}};
  gfx::Image image = DrawnFace(width, height, "Remaining Paint", buttons);
  gfx::Canvas dc(image);
  gfx::Font font;
  font.face = "Meiryo UI";
  font.height = 16;
  dc.SelectFont(font);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(275, 118, "1st coat");
  dc.TextOut(465, 118, "2nd coat");
  dc.TextOut(30, 162, "Cup weight (g)");
  dc.TextOut(30, 242, "Cup with remaining paint (g)");
  return image;
}

// The ids run cup, cup, total, total, unlike kEdits, so the index is looked up and not subtracted.
// An id outside the table gives -1.
int EditIndex(int id) {
  for (int i = 0; i < 4; ++i)
    if (kEdits[i] == id) return i;
  return -1;
}

}  // namespace

// Everything is zeroed first, so with one layer the second pair stays 0. The single cup then comes
// from scale_value, not from remain_cup_weights.
void OpenRemainEntry(const core::WeighingJobRecord& job, core::RemainEntryRecord& e) {
  e = {};
  if (job.weigh_mode == 1) {
    e.CupEntry[0] = job.remain_cup_weights[0], e.CupEntry[1] = job.remain_cup_weights[1];
    e.TotalEntry[0] = static_cast<float>(job.components[0].weighed);
    e.TotalEntry[1] = static_cast<float>(job.components[1].weighed);
  } else {
    e.CupEntry[0] = job.scale_value;
    e.TotalEntry[0] = static_cast<float>(job.components[0].weighed);
  }
}

namespace {
constexpr ui::NumberRange kRemainRange = ui::kWeightRange.InFloat().Chars(255).Shown("%6.1f");
}  // namespace

std::string RemainText(float v) { return platform::text::Format("%6.1f", static_cast<double>(v)); }

// Formatting and reading back does the rounding, so the kept weight is the one the edit shows:
// "12.345" becomes "  12.3" and then 12.3. Text without a number gives 0.
float RemainValue(const std::string& text) {
  const double typed = platform::text::ParseNumber(text.substr(0, 255)).value_or(0.0);
  return static_cast<float>(platform::text::LeadingDouble(platform::text::Format("%6.1f", typed)));
}

// Both pairs are compared even for one layer; that passes because the unused second pair is 0
// against 0. With two layers a zero second cup or total is refused, while the first pair may be
// zero.
bool RemainEntryValid(const core::RemainEntryRecord& e, bool two_layers) {
  if (e.CupEntry[0] > e.TotalEntry[0] || e.CupEntry[1] > e.TotalEntry[1]) return false;
  return !(two_layers && (e.CupEntry[1] == 0.0f || e.TotalEntry[1] == 0.0f));
}

// Mirrors OpenRemainEntry field by field. With one layer the second component and
// remain_cup_weights are not touched.
void WriteRemainEntry(const core::RemainEntryRecord& e, core::WeighingJobRecord& job) {
  if (job.weigh_mode == 1) {
    job.remain_cup_weights[0] = e.CupEntry[0], job.remain_cup_weights[1] = e.CupEntry[1];
    job.components[0].weighed = e.TotalEntry[0];
    job.components[1].weighed = e.TotalEntry[1];
  } else {
    job.scale_value = e.CupEntry[0];
    job.components[0].weighed = e.TotalEntry[0];
  }
}

std::string RemainPicture(int language) {
  static constexpr core::LocalText kPicture{"C:\\Corvane\\TL_WPX\\WPX_REMAIN_eng.bmp",
                                            "C:\\Corvane\\TL_WPX\\WPX_REMAIN.bmp"};
  return std::string(kPicture.For(language));
}

RemainWpx::RemainWpx(ui::Window parent) : Dialog(Template(), parent) {}

bool RemainWpx::OnInitDialog() {
  Dialog::OnInitDialog();
  // The record outlives the dialog, so it is refilled at each start; otherwise values from a
  // cancelled entry would show again. It must precede PushTexts, which reads it.
  OpenRemainEntry(core::WeighingJob, core::RemainEntryValues);
  picture_.Load(RemainPicture(core::CurrentLanguage));
  if (picture_.image().IsNull()) {
    const gfx::Rect client = GetClientRect();
    picture_.Set(DrawnRemainFace(client.right, client.bottom));
  }
  PushTexts();
  return true;
}

void RemainWpx::PushTexts() {
  const core::RemainEntryRecord& e = core::RemainEntryValues;
  SetDlgItemText(ids::kFirstCup, RemainText(e.CupEntry[0]));
  SetDlgItemText(ids::kFirstTotal, RemainText(e.TotalEntry[0]));
  SetDlgItemText(ids::kSecondCup, TwoLayers() ? RemainText(e.CupEntry[1]) : kNoLayer);
  SetDlgItemText(ids::kSecondTotal, TwoLayers() ? RemainText(e.TotalEntry[1]) : kNoLayer);
}

void RemainWpx::OnPaint() {
  // Drawn on every paint, not the first only: a face once covered by another window or the
  // refusal message would otherwise come back blank.
  ui::PaintDC dc(*this);
  picture_.Draw(dc);
  core::RemainEntryValues.PictureDrawn = 1;
}

void RemainWpx::OnKillFocusEntry(int id) {
  const int i = EditIndex(id);
  if (i < 0) return;
  const bool second = i >= 2;
  // With one layer, typing in a second-layer edit is dropped and PushTexts puts the dashes back.
  if (!second || TwoLayers()) {
    core::RemainEntryRecord& e = core::RemainEntryValues;
    // For index 3, 3 % 2 is 1 and second is true, so v refers to TotalEntry[1]. Assigning to v
    // changes the global record directly.
    float& v = i % 2 == 0 ? e.CupEntry[second ? 1 : 0] : e.TotalEntry[second ? 1 : 0];
    // Text equal to this skips the range check but is still stored, so leaving an untouched edit
    // rounds its weight: 110.04 becomes 110.0.
    const std::string shown = RemainText(v);
    // A text that is no weight the float keeps (none, a negative one, one longer than the 255
    // characters it is read through) is refused and the weight stays.
    if (GetDlgItemText(id) == shown || ui::TakeTypedNumber(GetDlgItem(id), shown, kRemainRange))
      v = RemainValue(GetDlgItemText(id));
  }
  // Runs after a refusal too, so the edits match the record again.
  PushTexts();
}

void RemainWpx::OnOK() {
  CommitFocusedEdit();  // the typed weight counts though Enter moves no focus
  // A refusal returns before anything is written and keeps the dialog open for another try.
  if (!RemainEntryValid(core::RemainEntryValues, TwoLayers())) {
    MessageBox(kRemainInvalid.Current(), "", platform::prompt::MB_OK);
    return;
  }
  WriteRemainEntry(core::RemainEntryValues, core::WeighingJob);
  EndDialog(ui::IDOK);
}

void RemainWpx::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, kRemainClicks, pt); }

const ui::MessageMap* RemainWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<RemainWpx>;
  // The kill-focus range relies on the four edit ids being consecutive, with kFirstCup lowest and
  // kSecondTotal highest.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&RemainWpx::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, ids::kFirstCup, ids::kSecondTotal, &RemainWpx::OnKillFocusEntry),
          M::Mouse(ui::WM_LBUTTONUP, &RemainWpx::OnLButtonUp),
      });
  return &map;
}

// Returns IDOK once the job has been updated, or IDCANCEL when it was left as it was.
int RunRemainWpx() {
  RemainWpx dialog;
  return dialog.DoModal();
}

}  // namespace gui::weighing
