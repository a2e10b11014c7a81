/*
 * Runs the pop-up for one chart colour, reading its data from a slot in core::DetailPopupSlots
 * that holds the item's number. The constructor looks the slot up once, and the painters and
 * buttons then work through that index. OK copies the slot's category and number to the chart's
 * pick, while Select appends them to the compare list. Cancelling and destruction both give the
 * slot back by setting its item to -1.
 */
#include "gui/colourtools/characteristic_detail.h"

#include <span>

#include "core/data/state/characteristic_state.h"
#include "gui/graphs/flake_painters.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace charactor_detail;

namespace {

// The layout fills 109 by 144 units: the frames end at 62 and 128, the buttons start at 129, and
// the last one ends at 73 + 36 = 109. Moving one control means checking its neighbours.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = {
      {kFlakeFrame, ControlKind::kFrame, "", 0, 0, 109, 62},
      {kValueFrame, ControlKind::kFrame, "", 0, 62, 109, 66},
      {kSelect, ControlKind::kButton, "Select", 0, 129, 36, 14, ui::WS_TABSTOP},
      {ui::IDOK, ControlKind::kDefButton, "OK", 37, 129, 36, 14, ui::WS_TABSTOP},
      {ui::IDCANCEL, ControlKind::kButton, "Cansel", 73, 129, 36, 14, ui::WS_TABSTOP},
  };
  static const ui::DialogTemplate t{kCharacteristicDetailDialogId,
                                    "",
                                    109,
                                    144,
                                    "Meiryo UI",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

gfx::Font GothicOf(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

}  // namespace

// Relates the difference of the two values to their mean. For example, iv 30 and sv 10 give 2 * 20
// / 40 = 1, and equal values give 0. The guard avoids the division when the sum is exactly 0.
float CharacteristicFlopFactor(float iv, float sv) {
  const float sum = iv + sv;
  return sum == 0.0f ? 0.0f : 2.0f * (iv - sv) / sum;
}

// An item of -1 is never searched for, because -1 marks a free slot and would match one. If no
// slot matches, slot_ stays -1 and the window opens with two black frames.
DetailInfoMrt::DetailInfoMrt(int item, ui::Window) : Dialog(Template()), item_(item) {
  // Its own slot, kept: it never works on another pop-up's.
  for (int k = 0; k < core::kDetailPopupSlots; ++k)
    if (item != -1 && core::DetailPopupSlots[k].item == item) {
      slot_ = k;
      break;
    }
  Create();
  const ui::Point at = ui::GetCursorPos();
  // The two zero sizes are ignored because of SWP_NOSIZE, so the window keeps the size from its
  // template.
  SetWindowPos(ui::ZOrder::kTopMost, at.x, at.y, 0, 0, ui::SWP_NOSIZE);
  ShowWindow(ui::SW_SHOW);
}

DetailInfoMrt::~DetailInfoMrt() {
  ReleasePopupEntry();
  if (IsWindow()) DestroyWindow();
}

// The slot is cleared only while it still carries this item, so one since given to another item is
// left alone. Resetting slot_ and item_ makes a second call harmless, which matters because the
// destructor calls this again after a cancel.
bool DetailInfoMrt::ReleasePopupEntry() {
  if (slot_ >= 0 && core::DetailPopupSlots[slot_].item == item_) core::DetailPopupSlots[slot_].item = -1;
  slot_ = -1;
  item_ = -1;
  return IsWindow();
}

// The chosen colour keeps its slot under its own item, so that the pop-up still finds it.
void DetailInfoMrt::OnOK() {
  if (slot_ >= 0) {
    core::CharactorState.pick[0] = core::DetailPopupSlots[slot_].category;
    core::CharactorState.pick[1] = core::DetailPopupSlots[slot_].number;
  }
  EndDialog(ui::IDOK);
}

void DetailInfoMrt::OnCancel() {
  ReleasePopupEntry();
  EndDialog(ui::IDCANCEL);
}

// A full list shows the message and leaves the pop-up open. Otherwise the old count is the index
// of the new entry, so with two entries the third goes to index 2 and the count becomes 3.
void DetailInfoMrt::OnSelect() {
  core::CharactorModuleState& st = core::CharactorState;
  if (st.compare_count >= 5) {
    MessageBox("Select Item is up to 5.", "", platform::prompt::MB_OK);
    return;
  }
  if (slot_ < 0) return;
  const int n = st.compare_count;
  st.compare_category[n] = core::DetailPopupSlots[slot_].category;
  st.compare_number[n] = core::DetailPopupSlots[slot_].number;
  st.compare_slot[n] = slot_;
  ++st.compare_count;
  EndDialog(ui::IDOK);
}

void DetailInfoMrt::OnPaint() {
  // Nothing is drawn through this context, but constructing it validates the window's update
  // region, without which paint messages would keep coming. The two painters draw into the child
  // frames with contexts of their own.
  ui::PaintDC dc(*this);
  PaintFlakes();
  PaintValues();
}

void DetailInfoMrt::PaintFlakes() {
  ui::Window frame = GetDlgItem(kFlakeFrame);
  const gfx::Rect client = frame.GetClientRect();
  if (auto dc = frame.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (slot_ < 0) return;
  const core::DetailPopupSlot& s = core::DetailPopupSlots[slot_];
  const core::AngleSpectra* sets[2] = {&s.spectra_a, &s.spectra_b};
  // The two spectra sets get adjoining ranges, 0 to 180 for the first and 180 to 360 for the
  // second.
  for (int k = 0; k < 2; ++k) {
    const graphs::FlakeImageLayout layout =
        graphs::FlakeStripLayout(client, 400, 800, 0.05f, 0.99f, 180 * k, 180 * (k + 1), 50, 650, 500);
    graphs::PaintFlakeImage(frame, layout, std::span<const core::Spectrum31>(*sets[k]), {}, 0, 0);
  }
}

void DetailInfoMrt::PaintValues() {
  ui::Window frame = GetDlgItem(kValueFrame);
  ui::ClientDC dc(frame);
  dc.FillSolidRect(frame.GetClientRect(), gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  if (slot_ < 0) return;
  const core::DetailPopupSlot& s = core::DetailPopupSlots[slot_];
  dc.SelectFont(GothicOf(16));
  dc.SetTextColor(gfx::RGB(250, 250, 100));
  dc.TextOut(5, 10, platform::text::FromField(std::span<const char>(s.name)));
  dc.SelectFont(GothicOf(12));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  const float ff = CharacteristicFlopFactor(s.iv, s.sv);
  const std::string lines[8] = {
      "HIGHLIGHT:",
      Format("  L* %6.2f  C* %6.2f  hd %6.2f", s.lightness_highlight, s.chroma_highlight, s.hue_highlight),
      "SHADE:",
      Format("  L* %6.2f  C* %6.2f  hd %6.2f", s.lightness_shade, s.chroma_shade, s.hue_shade),
      "FLOP:",
      Format("  IV %6.2f  SV %6.2f  FF %6.2f", s.iv, s.sv, ff),
      "TEXTURE:",
      Format("  SG %6.2f  G  %6.2f", s.sg, s.g),
  };
  // The eight lines are 13 pixels apart, so they run from y = 30 to y = 121, below the name at y =
  // 10.
  for (int i = 0; i < 8; ++i) dc.TextOut(5, 30 + 13 * i, lines[i]);
}

// OK and Cansel need no entry here because OnOK and OnCancel override the base dialog's virtual
// handlers. Chaining to the base map keeps its other messages working.
const ui::MessageMap* DetailInfoMrt::GetMessageMap() const {
  using M = ui::MessageMapOf<DetailInfoMrt>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&DetailInfoMrt::OnPaint),
                                                                   M::Clicked(kSelect, &DetailInfoMrt::OnSelect),
                                                               });
  return &map;
}

}  // namespace gui::colourtools
