#pragma once
// Dialog templates: a dialog's caption, size, font, style and controls as constant data in
// the dialog's source file, and the conversion of dialog units to pixels.
//
// A template is written from the dialog's description:
//
//   constexpr ui::ControlTemplate kControls[] = {
//       {1798, ui::ControlKind::kFrame, "", 2, 2, 725, 470, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
//       {1, ui::ControlKind::kButton, "Zoom (+)", 728, 5, 33, 25},
//       {2828, ui::ControlKind::kButton, "Option", 202, 447, 73, 20, 0, 0, ui::kHidden},
//   };
//   constexpr ui::DialogTemplate kTemplate{180, "Ex-Graph", 762, 477, "MS UI Gothic", 9,
//       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME, kControls};
//
// Dialog units: x and widths are quarters of the font's average character width, y and
// heights eighths of its height ("base units"). The base units come from a fixed table per
// (face, points) below, the values Windows computes at 96 dots per inch, never from the font
// installed in its place, so geometry is the same on every machine.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/types.h"
#include "platform/ui/styles.h"

namespace platform::ui {

using gfx::Color;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// Statics are drawn by the layer into their dialog's backing image, as the framework's
// statics paint themselves after their dialog: a text static fills its rectangle with its
// OnCtlColor brush, a frame draws only its edge. A static that a painter draws into is
// therefore a kFrame (its inside is left alone).
enum class ControlKind : std::uint8_t {
  kStatic,           // static text: SS_LEFT (default), SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP, SS_SIMPLE
  kFrame,            // static frame: SS_BLACKFRAME (default), SS_GRAYFRAME, SS_WHITEFRAME, SS_ETCHEDFRAME
  kRect,             // filled static: SS_BLACKRECT (default), SS_GRAYRECT, SS_WHITERECT
  kPicture,          // static showing a bitmap (SS_BITMAP); SS_OWNERDRAW statics use kStatic
  kEdit,             // ES_MULTILINE, ES_READONLY, ES_NUMBER, ES_PASSWORD, ES_CENTER / ES_RIGHT ...
  kButton,           // push button
  kDefButton,        // default push button
  kOwnerDrawButton,  // owner-drawn push button (drawn by OnDrawItem or by its loaded bitmaps)
  kCheckBox,         // manual check box: the handler sets the check
  kAutoCheckBox,     // check box that checks itself (BS_3STATE style bits pick three states)
  kRadio,            // manual radio button
  kAutoRadio,        // radio button that checks itself and clears the others of its group
  kGroupBox,
  kComboBox,   // CBS_DROPDOWNLIST (default), CBS_DROPDOWN, CBS_SIMPLE; CBS_SORT
  kListBox,    // LBS_SORT, LBS_MULTIPLESEL, LBS_EXTENDEDSEL, LBS_NOTIFY
  kScrollBar,  // SBS_HORZ (default) or SBS_VERT
  kProgress,
  kSlider,  // trackbar: TBS_HORZ (default) or TBS_VERT
  kUpDown,  // UDS_SETBUDDYINT, UDS_AUTOBUDDY, UDS_WRAP, UDS_HORZ
  kTab,
  kTree,
};

// `style` takes the kind's style bits and the WS_ bits that apply (WS_TABSTOP, WS_GROUP,
// WS_BORDER, WS_DISABLED, WS_VSCROLL); controls are visible unless `flags` has kHidden
// (the description's "hidden at creation", "created without the visible style").
constexpr std::uint32_t kHidden = 0x1;
// Position and size of this control are pixels, not dialog units.
constexpr std::uint32_t kPixels = 0x2;

struct ControlTemplate {
  int id = 0;  // -1 for a label nothing refers to
  ControlKind kind = ControlKind::kStatic;
  std::string_view text{};
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t flags = 0;
};

// The template's size is the client area. With `pixels` set, the dialog's size and every
// control's position and size are pixels (the touch and tablet screens).
struct DialogTemplate {
  int id = 0;
  std::string_view caption{};
  int cx = 0, cy = 0;
  std::string_view font_face = "MS Shell Dlg";
  int font_points = 8;
  std::uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  std::span<const ControlTemplate> controls{};
  bool pixels = false;
  std::uint32_t ex_style = 0;
  int x = 0, y = 0;  // position; top-level dialogs are centred on their owner unless DS_ABSALIGN
};

// Average character width and height in pixels of a face at a point size.
struct BaseUnits {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The fixed table (96 dots per inch); faces match ignoring case. Sizes the table lacks are
// derived from the face's proportions (height and average width per pixel of em height),
// and faces it lacks from those of a plain sans-serif face.
//
//   face                      points : base units (width x height)
//   MS Shell Dlg / MS Sans Serif  8  : 6 x 13
//   MS Shell Dlg 2 / Tahoma       8  : 6 x 13
//   MS UI Gothic                  9  : 7 x 12   10: 8 x 13   11: 9 x 15   12: 9 x 16   14: 11 x 19
//   MS Gothic                    10  : 7 x 13   12: 8 x 16   14: 10 x 19  16: 11 x 21  18: 12 x 24
//                                24  : 16 x 32  32: 22 x 43
//   MS P Gothic                  26  : 17 x 35  36: 24 x 48
//   Meiryo UI                     9  : 7 x 15   10: 8 x 17   11: 9 x 19   12: 10 x 20  18: 14 x 30
//                                24  : 19 x 41
//   メイリオ (Meiryo)             10  : 8 x 20   14: 11 x 28
//   Arial                        10  : 7 x 15   11: 8 x 17   12: 9 x 18
//   Arial Black                  10  : 9 x 18
//   Arial Unicode MS             12  : 9 x 21   14: 10 x 25
//   Times New Roman              10  : 6 x 15   12: 7 x 18   14: 9 x 21
//   Dotum                         9  : 6 x 12   14: 10 x 19
BaseUnits DialogBaseUnits(std::string_view face, int points);

// MapDialogRect: each edge is converted on its own (x * cx / 4, y * cy / 8, rounded half away
// from zero), so adjacent controls stay adjacent.
Rect MapDialogRect(const Rect& dialog_units, BaseUnits base);
// A template rectangle (x, y, width, height) in pixels, in the units the template says.
Rect ControlRectPixels(const ControlTemplate& control, const DialogTemplate& dialog);
// The client size of a template in pixels.
Size DialogClientSize(const DialogTemplate& dialog);

// The em height in pixels of a point size at 96 dots per inch (the font's pixel size).
int PointsToPixels(int points);

}  // namespace platform::ui
