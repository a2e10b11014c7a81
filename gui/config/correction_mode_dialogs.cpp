/*
 * Lets the user choose how the next correction of the current work is made, on a picture whose
 * areas act as buttons. OnInitDialog copies the work's stored choice into members, and the
 * handlers change those members and repaint the lamps. OnOK alone copies them back into the work
 * record. One base class serves both dialogs: second_ selects the click areas and picture, and
 * turns the variant choice on. A click reaches the handlers through OnLButtonUp and the area
 * tables, while a hidden button's command comes through the message map, so both routes end in the
 * same methods.
 */
#include "gui/config/correction_mode_dialogs.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "gui/common/picture_face.h"
#include "gui/config/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"

namespace gui::config {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace corr;

namespace {

// The push buttons carry this style: they stay in the template to keep their ids and commands, but
// the picture shows in their place.
constexpr std::uint32_t kHid = ui::kHidden | ui::kPixels;
constexpr std::uint32_t kPx = ui::kPixels;

// clang-format off
constexpr ui::ControlTemplate kControls1[] = {
    {kPicture, ControlKind::kFrame, "", 0, 0, 505, 545, ui::SS_BLACKFRAME, 0, kPx},
    {kAutoLamp, ControlKind::kFrame, "", 40, 84, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0, ControlKind::kFrame, "", 40, 205, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 1, ControlKind::kFrame, "", 40, 267, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 2, ControlKind::kFrame, "", 40, 328, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 3, ControlKind::kFrame, "", 40, 387, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {ui::IDOK, ControlKind::kDefButton, "OK", 82, 465, 110, 62, ui::WS_TABSTOP, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 314, 465, 110, 62, ui::WS_TABSTOP, 0, kHid},
    {kAllCorrection, ControlKind::kButton, "All Correction", 82, 196, 341, 43, 0, 0, kHid},
    {kEffectRatioFix, ControlKind::kButton, "Effect Ratio Fix", 82, 257, 341, 44, 0, 0, kHid},
    {kEffectVolumeFix, ControlKind::kButton, "Effect Volume Fix", 82, 318, 341, 43, 0, 0, kHid},
    {kEffectValueFix, ControlKind::kButton, "Effect Value Fix", 82, 378, 341, 42, 0, 0, kHid},
    {kAutoMode, ControlKind::kButton, "Auto Mode", 82, 65, 341, 62, 0, 0, kHid},
};
// The first dialog's controls moved down, with two variant buttons and their lamps above them. The
// variant buttons' captions are never seen; the labels of a drawn face come from kAreas2.
constexpr ui::ControlTemplate kControls2[] = {
    {kPicture, ControlKind::kFrame, "", 0, 0, 505, 712, ui::SS_BLACKFRAME, 0, kPx},
    {kVariantLamp0, ControlKind::kFrame, "", 40, 84, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kVariantLamp0 + 1, ControlKind::kFrame, "", 40, 160, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kAutoLamp, ControlKind::kFrame, "", 40, 268, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0, ControlKind::kFrame, "", 40, 370, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 1, ControlKind::kFrame, "", 40, 430, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 2, ControlKind::kFrame, "", 40, 490, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {kModeLamp0 + 3, ControlKind::kFrame, "", 40, 550, 24, 24, ui::SS_BLACKFRAME, 0, kPx},
    {ui::IDOK, ControlKind::kDefButton, "OK", 82, 630, 110, 63, ui::WS_TABSTOP, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 314, 630, 110, 63, ui::WS_TABSTOP, 0, kHid},
    {kAllCorrection, ControlKind::kButton, "All Correction", 82, 360, 341, 43, 0, 0, kHid},
    {kEffectRatioFix, ControlKind::kButton, "Effect Ratio Fix", 82, 420, 341, 43, 0, 0, kHid},
    {kEffectVolumeFix, ControlKind::kButton, "Effect Volume Fix", 82, 480, 341, 43, 0, 0, kHid},
    {kEffectValueFix, ControlKind::kButton, "Effect Value Fix", 82, 540, 341, 43, 0, 0, kHid},
    {kAutoMode, ControlKind::kButton, "Auto Mode", 82, 250, 341, 60, 0, 0, kHid},
    {kVariant0, ControlKind::kButton, "Auto Mode", 82, 67, 341, 58, 0, 0, kHid},
    {kVariant1, ControlKind::kButton, "Auto Mode", 82, 142, 341, 60, 0, 0, kHid},
};
// clang-format on

constexpr ui::DialogTemplate kTemplate1{kCorrectionModeDialogId,
                                        "Correction Mode",
                                        505,
                                        545,
                                        "MS Shell Dlg",
                                        8,
                                        ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                        kControls1,
                                        true};
constexpr ui::DialogTemplate kTemplate2{kCorrectionMode2DialogId,
                                        "Correction Mode",
                                        505,
                                        712,
                                        "MS Shell Dlg",
                                        8,
                                        ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                        kControls2,
                                        true};

// A click area, bounds included, the command it sends and the label a drawn face gives it.
struct ClickArea {
  // Client pixels of the dialog. The picture frame starts at 0,0, so the same numbers are also
  // positions in the picture.
  int left, top, right, bottom;
  int command;
  // Used only by DrawnModeFace; a loaded picture brings its own lettering.
  const char* label;
};
// The areas follow the hidden buttons of the template: All Correction at 82,196 with size 341 by
// 43 gives right 82 + 341 = 423 and bottom 196 + 43 = 239. Move a button, its lamp and its area
// together. The lamps at x 40 to 64 lie outside the areas, so a click on a lamp does nothing.
constexpr ClickArea kAreas1[] = {
    {82, 65, 423, 127, kAutoMode, "Auto Mode"},
    {82, 196, 423, 239, kAllCorrection, "All Correction"},
    {82, 257, 423, 301, kEffectRatioFix, "Effect Ratio Fix"},
    {82, 318, 423, 361, kEffectVolumeFix, "Effect Volume Fix"},
    {82, 378, 423, 420, kEffectValueFix, "Effect Value Fix"},
    {82, 465, 192, 527, ui::IDOK, "OK"},
    {314, 465, 423, 527, ui::IDCANCEL, "Return"},
};
// As in kAreas1, no two areas overlap, so the order of the rows does not decide which command a
// click sends.
constexpr ClickArea kAreas2[] = {
    {82, 67, 423, 125, kVariant0, "for Labo."},
    {82, 142, 423, 202, kVariant1, "for Batch Produce"},
    {82, 250, 423, 310, kAutoMode, "Auto Mode"},
    {82, 360, 423, 403, kAllCorrection, "All Correction"},
    {82, 420, 423, 463, kEffectRatioFix, "Effect Ratio Fix"},
    {82, 480, 423, 523, kEffectVolumeFix, "Effect Volume Fix"},
    {82, 540, 423, 583, kEffectValueFix, "Effect Value Fix"},
    {82, 630, 192, 693, ui::IDOK, "OK"},
    {314, 630, 423, 693, ui::IDCANCEL, "Return"},
};

// Where the installation's picture is missing, each area is drawn as a labelled button beside
// its lamp, so that the choices and OK and Return can be found.
gfx::Image DrawnModeFace(std::span<const ClickArea> areas, int width, int height) {
  std::vector<DrawnButton> buttons;
  for (const ClickArea& a : areas) {
    // Green for OK, red for Return and blue for the choices.
    const gfx::Color fill = a.command == ui::IDOK       ? gfx::RGB(60, 140, 80)
                            : a.command == ui::IDCANCEL ? gfx::RGB(150, 80, 70)
                                                        : gfx::RGB(70, 110, 150);
    // The button gets the very rectangle that OnLButtonUp tests, so a drawn face and its click
    // areas cannot drift apart.
    buttons.push_back({{a.left, a.top, a.right, a.bottom}, a.label, fill});
  }
  return DrawnFace(width, height, "Correction Mode", buttons);
}

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
// Each group of lamps has its own lit colour; an unlit lamp is black in all of them.
constexpr gfx::Color kModeLit = gfx::RGB(230, 230, 30);
constexpr gfx::Color kAutoLit = gfx::RGB(180, 255, 30);
constexpr gfx::Color kVariantLit = gfx::RGB(100, 255, 230);

// CurrentWork is used as an index into WorkTable, so both reading and writing the record are
// guarded by this range check.
bool ValidWork() { return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount; }

}  // namespace

// Dialog 2 in English gives a name ending in "MODE2_ENG.BMP"; any other dialog number gives
// "MODE_" and the suffix from the language table. The suffix is appended as a C string, so the
// texts behind it must end in a null, as these literals do.
std::string CorrectionModePicturePath(int dialog, int language) {
  // The second dialog's picture exists in English and Korean only.
  static constexpr core::LocalText kSecondSuffix{.english = "ENG", .korean = "KOR"};
  const char* suffix = dialog == 2 ? kSecondSuffix.For(language).data() : core::LanguagePictureSuffix(language);
  return std::string("C:\\Corvane\\TL_RDM\\CORRECTION MODE") + (dialog == 2 ? "2_" : "_") + suffix + ".BMP";
}

// The template and the flag must belong together: with second set, the variant lamps and kAreas2
// are used, and only kTemplate2 has those controls.
CorrectionModeDialog::CorrectionModeDialog(const ui::DialogTemplate& tmpl, bool second, ui::Window parent)
    : Dialog(tmpl, parent), second_(second) {}

CCorrectionModeRDM::CCorrectionModeRDM(ui::Window parent) : CorrectionModeDialog(kTemplate1, false, parent) {}
CCorrectionModeRDM2::CCorrectionModeRDM2(ui::Window parent) : CorrectionModeDialog(kTemplate2, true, parent) {}

bool CorrectionModeDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // Without a valid work the members keep their zeros: All Correction, auto mode off, first
  // variant.
  if (ValidWork()) {
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    // The mode sits in the fifth element; OnOK sets the four before it to zero.
    mode_ = w.JobInt16_5294[4];
    auto_flag_ = w.CorrectionAutoMode;
    // The second dialog's variant is the work's laboratory or batch word, kept with its target.
    if (second_) variant_ = w.JobMode;
  }
  picture_drawn_ = 0;
  picture_ = gfx::Image();
  picture_.Load(platform::fs::HostPath(CorrectionModePicturePath(second_ ? 2 : 1, core::CurrentLanguage)));
  // A picture that did not load is replaced here once, so OnPaint and the click areas need not
  // know which of the two is on show.
  if (picture_.IsNull()) {
    const gfx::Rect client = GetDlgItem(kPicture).GetClientRect();
    picture_ = second_ ? DrawnModeFace(kAreas2, client.Width(), client.Height())
                       : DrawnModeFace(kAreas1, client.Width(), client.Height());
  }
  return true;
}

// Paints every lamp from the members, straight onto the lamp controls. Handlers call it after each
// change, so the new choice shows without waiting for a paint message.
void CorrectionModeDialog::FillLamps() {
  auto fill = [this](int id, bool lit, gfx::Color colour) {
    ui::Window lamp = GetDlgItem(id);
    // A lamp the dialog does not have is skipped.
    if (!lamp) return;
    if (auto dc = lamp.GetDC()) dc->FillSolidRect(lamp.GetClientRect(), lit ? colour : kBlack);
  };
  // Exactly one lamp lights for a mode of 0 to 3: mode 2 lights kModeLamp0 + 2, id 1472, and
  // blackens the other three. A stored value outside that range lights none.
  for (int m = 0; m < 4; ++m) fill(kModeLamp0 + m, mode_ == m, kModeLit);
  fill(kAutoLamp, auto_flag_ == 1, kAutoLit);
  if (second_) {
    fill(kVariantLamp0, variant_ == 0, kVariantLit);
    fill(kVariantLamp0 + 1, variant_ == 1, kVariantLit);
  }
}

void CorrectionModeDialog::OnPaint() {
  ui::PaintDC dc(*this);
  // Every paint of this layer starts from the background, so the picture goes in each time
  // (the flag still tells that it was drawn).
  if (!picture_.IsNull()) {
    ui::Window area = GetDlgItem(kPicture);
    // Copied one to one from the top left corner, without scaling to the frame.
    if (auto adc = area.GetDC()) adc->BitBlt(0, 0, picture_.Width(), picture_.Height(), picture_, 0, 0, gfx::SRCCOPY);
    picture_drawn_ = 1;
  }
  // This must follow the picture, whose frame covers the places where the lamps sit.
  FillLamps();
}

// Acts on the release of the button, wherever it was pressed. In the first dialog a release at
// 100,210 misses Auto Mode (210 is below its bottom of 127), falls within All Correction (196 to
// 239) and calls OnMode. In the second dialog the same point lies between the areas ending at 202
// and starting at 250, so nothing happens.
void CorrectionModeDialog::OnLButtonUp(unsigned, ui::Point pt) {
  const std::span<const ClickArea> areas =
      second_ ? std::span<const ClickArea>(kAreas2) : std::span<const ClickArea>(kAreas1);
  for (const ClickArea& a : areas) {
    if (pt.x < a.left || pt.x > a.right || pt.y < a.top || pt.y > a.bottom) continue;
    switch (a.command) {
      case ui::IDOK:
        OnOK();
        break;
      case ui::IDCANCEL:
        OnCancel();
        break;
      case kAutoMode:
        OnAutoMode();
        break;
      case kVariant0:
      case kVariant1:
        OnVariant(a.command);
        break;
      default:
        // Only the four correction commands are left for this case.
        OnMode(a.command);
        break;
    }
    // At most one command is run per click, and nothing follows OnOK or OnCancel, which have ended
    // the dialog.
    return;
  }
}

void CorrectionModeDialog::OnMode(int id) {
  // The ids are compared one by one because they have a gap: 1007, 1008 and 1009 would map to 0, 1
  // and 2 by subtraction, but 1011 would give 4 instead of 3. An id not named here counts as
  // Effect Value Fix, so callers must pass only the four mode ids.
  mode_ = id == kAllCorrection     ? kAllCorrectionMode
          : id == kEffectRatioFix  ? kEffectRatioFixMode
          : id == kEffectVolumeFix ? kEffectVolumeFixMode
                                   : kEffectValueFixMode;
  FillLamps();
}

void CorrectionModeDialog::OnAutoMode() {
  // A stored value other than 1 counts as off, so the first click turns it on. The mode is left
  // alone; the two choices are independent.
  auto_flag_ = auto_flag_ == 1 ? 0 : 1;
  FillLamps();
}

void CorrectionModeDialog::OnVariant(int id) {
  // A variant is a choice for the first trials only.
  if (!second_ || core::CurrentHistoryStep >= 2) return;
  // Reached at history step 0 or 1. From step 2 on the click is ignored and the lamps keep showing
  // the stored variant.
  variant_ = id == kVariant0 ? 0 : 1;
  FillLamps();
}

void CorrectionModeDialog::OnOK() {
  if (ValidWork()) {
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    // Effect Volume Fix, for example, leaves the five elements as 0, 0, 0, 0, 2.
    for (int i = 0; i < 4; ++i) w.JobInt16_5294[i] = 0;
    w.JobInt16_5294[4] = static_cast<std::int16_t>(mode_);
    w.CorrectionAutoMode = static_cast<std::int16_t>(auto_flag_);
    if (second_) w.JobMode = variant_;
    // The slot flags are cleared on every OK, even when the choice was not changed.
    std::fill(std::begin(w.FormulaSlotFlags), std::end(w.FormulaSlotFlags), 0);
  }
  // The dialog also closes with IDOK when there was no valid work and nothing was written.
  EndDialog(ui::IDOK);
}

void CorrectionModeDialog::OnCancel() { EndDialog(ui::IDCANCEL); }

const ui::MessageMap* CorrectionModeDialog::GetMessageMap() const {
  using M = ui::MessageMapOf<CorrectionModeDialog>;
  // Built once and shared by all instances. Id 1010 is no control of these dialogs, so 1011 has an
  // entry of its own rather than a wider range. OK and Return have no entry here; they arrive
  // through the overridden OnOK and OnCancel.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CorrectionModeDialog::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &CorrectionModeDialog::OnLButtonUp),
                                      M::ClickedRange(kAllCorrection, kEffectVolumeFix, &CorrectionModeDialog::OnMode),
                                      M::ClickedRange(kEffectValueFix, kEffectValueFix, &CorrectionModeDialog::OnMode),
                                      M::Clicked(kAutoMode, &CorrectionModeDialog::OnAutoMode),
                                      M::ClickedRange(kVariant0, kVariant1, &CorrectionModeDialog::OnVariant),
                                  });
  return &map;
}

// The result tells only how the dialog ended; the choice itself is found in the work record.
int RunCorrectionMode(platform::ui::Window parent) {
  CCorrectionModeRDM dialog(parent);
  return dialog.DoModal();
}

int RunCorrectionModeSecond(platform::ui::Window parent) {
  CCorrectionModeRDM2 dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::config
