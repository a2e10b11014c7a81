#pragma once
// The numbers the dialogs are written with: window and control styles, message numbers,
// notification, scroll, key and state codes. They keep the Windows values, so a dialog's
// template and handlers translate line by line from its description.

#include <cstdint>

#include "platform/prompt/prompt.h"

namespace platform::ui {

// Dialog results and message-box answers come from the prompt module.
using prompt::IDABORT;
using prompt::IDCANCEL;
using prompt::IDIGNORE;
using prompt::IDNO;
using prompt::IDOK;
using prompt::IDRETRY;
using prompt::IDYES;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// --- window styles
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;

constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;

// --- dialog styles
constexpr std::uint32_t DS_ABSALIGN = 0x01;
constexpr std::uint32_t DS_SYSMODAL = 0x02;
constexpr std::uint32_t DS_3DLOOK = 0x04;
constexpr std::uint32_t DS_FIXEDSYS = 0x08;
constexpr std::uint32_t DS_SETFONT = 0x40;
constexpr std::uint32_t DS_MODALFRAME = 0x80;
constexpr std::uint32_t DS_SETFOREGROUND = 0x200;
constexpr std::uint32_t DS_CONTROL = 0x400;
constexpr std::uint32_t DS_CENTER = 0x800;

// --- static controls: one type in the low five bits, then flags
constexpr std::uint32_t SS_LEFT = 0x00;
constexpr std::uint32_t SS_CENTER = 0x01;
constexpr std::uint32_t SS_RIGHT = 0x02;
constexpr std::uint32_t SS_ICON = 0x03;
constexpr std::uint32_t SS_BLACKRECT = 0x04;
constexpr std::uint32_t SS_GRAYRECT = 0x05;
constexpr std::uint32_t SS_WHITERECT = 0x06;
constexpr std::uint32_t SS_BLACKFRAME = 0x07;
constexpr std::uint32_t SS_GRAYFRAME = 0x08;
constexpr std::uint32_t SS_WHITEFRAME = 0x09;
constexpr std::uint32_t SS_SIMPLE = 0x0B;
constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x0C;
constexpr std::uint32_t SS_OWNERDRAW = 0x0D;
constexpr std::uint32_t SS_BITMAP = 0x0E;
constexpr std::uint32_t SS_ETCHEDHORZ = 0x10;
constexpr std::uint32_t SS_ETCHEDVERT = 0x11;
constexpr std::uint32_t SS_ETCHEDFRAME = 0x12;
constexpr std::uint32_t SS_TYPEMASK = 0x1F;
constexpr std::uint32_t SS_NOPREFIX = 0x80;
constexpr std::uint32_t SS_NOTIFY = 0x100;
constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
constexpr std::uint32_t SS_RIGHTJUST = 0x400;
constexpr std::uint32_t SS_REALSIZEIMAGE = 0x800;
constexpr std::uint32_t SS_SUNKEN = 0x1000;
constexpr std::uint32_t SS_ENDELLIPSIS = 0x4000;

// --- edits
constexpr std::uint32_t ES_LEFT = 0x0000;
constexpr std::uint32_t ES_CENTER = 0x0001;
constexpr std::uint32_t ES_RIGHT = 0x0002;
constexpr std::uint32_t ES_MULTILINE = 0x0004;
constexpr std::uint32_t ES_UPPERCASE = 0x0008;
constexpr std::uint32_t ES_LOWERCASE = 0x0010;
constexpr std::uint32_t ES_PASSWORD = 0x0020;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
constexpr std::uint32_t ES_OEMCONVERT = 0x0400;
constexpr std::uint32_t ES_READONLY = 0x0800;
constexpr std::uint32_t ES_WANTRETURN = 0x1000;
constexpr std::uint32_t ES_NUMBER = 0x2000;

// --- buttons: one type in the low four bits, then flags
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t BS_CHECKBOX = 0x2;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
constexpr std::uint32_t BS_3STATE = 0x5;
constexpr std::uint32_t BS_AUTO3STATE = 0x6;
constexpr std::uint32_t BS_GROUPBOX = 0x7;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr std::uint32_t BS_OWNERDRAW = 0xB;
constexpr std::uint32_t BS_TYPEMASK = 0xF;
constexpr std::uint32_t BS_LEFTTEXT = 0x20;
constexpr std::uint32_t BS_ICON = 0x40;
constexpr std::uint32_t BS_BITMAP = 0x80;
constexpr std::uint32_t BS_LEFT = 0x100;
constexpr std::uint32_t BS_RIGHT = 0x200;
constexpr std::uint32_t BS_CENTER = 0x300;
constexpr std::uint32_t BS_TOP = 0x400;
constexpr std::uint32_t BS_BOTTOM = 0x800;
constexpr std::uint32_t BS_VCENTER = 0xC00;
constexpr std::uint32_t BS_PUSHLIKE = 0x1000;
constexpr std::uint32_t BS_MULTILINE = 0x2000;
constexpr std::uint32_t BS_NOTIFY = 0x4000;
constexpr std::uint32_t BS_FLAT = 0x8000;

// --- combo boxes: one type in the low two bits, then flags
constexpr std::uint32_t CBS_SIMPLE = 0x1;
constexpr std::uint32_t CBS_DROPDOWN = 0x2;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr std::uint32_t CBS_AUTOHSCROLL = 0x40;
constexpr std::uint32_t CBS_SORT = 0x100;
constexpr std::uint32_t CBS_HASSTRINGS = 0x200;
constexpr std::uint32_t CBS_NOINTEGRALHEIGHT = 0x400;
constexpr std::uint32_t CBS_DISABLENOSCROLL = 0x800;
constexpr std::uint32_t CBS_UPPERCASE = 0x2000;
constexpr std::uint32_t CBS_LOWERCASE = 0x4000;

// --- list boxes
constexpr std::uint32_t LBS_NOTIFY = 0x1;
constexpr std::uint32_t LBS_SORT = 0x2;
constexpr std::uint32_t LBS_NOREDRAW = 0x4;
constexpr std::uint32_t LBS_MULTIPLESEL = 0x8;
constexpr std::uint32_t LBS_HASSTRINGS = 0x40;
constexpr std::uint32_t LBS_USETABSTOPS = 0x80;
constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
constexpr std::uint32_t LBS_EXTENDEDSEL = 0x800;
constexpr std::uint32_t LBS_DISABLENOSCROLL = 0x1000;
constexpr std::uint32_t LBS_NOSEL = 0x4000;
constexpr std::uint32_t LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// --- scroll bars, trackbars (sliders), up-down controls, progress bars, trees, tabs
constexpr std::uint32_t SBS_HORZ = 0x0;
constexpr std::uint32_t SBS_VERT = 0x1;
constexpr std::uint32_t TBS_AUTOTICKS = 0x1;
constexpr std::uint32_t TBS_HORZ = 0x0;
constexpr std::uint32_t TBS_VERT = 0x2;
constexpr std::uint32_t TBS_TOP = 0x4;
constexpr std::uint32_t TBS_LEFT = 0x4;
constexpr std::uint32_t TBS_BOTH = 0x8;
constexpr std::uint32_t TBS_NOTICKS = 0x10;
constexpr std::uint32_t UDS_WRAP = 0x1;
constexpr std::uint32_t UDS_SETBUDDYINT = 0x2;
constexpr std::uint32_t UDS_ALIGNRIGHT = 0x4;
constexpr std::uint32_t UDS_ALIGNLEFT = 0x8;
constexpr std::uint32_t UDS_AUTOBUDDY = 0x10;
constexpr std::uint32_t UDS_ARROWKEYS = 0x20;
constexpr std::uint32_t UDS_HORZ = 0x40;
constexpr std::uint32_t UDS_NOTHOUSANDS = 0x80;
constexpr std::uint32_t PBS_SMOOTH = 0x1;
constexpr std::uint32_t PBS_VERTICAL = 0x4;
constexpr std::uint32_t TVS_HASBUTTONS = 0x1;
constexpr std::uint32_t TVS_HASLINES = 0x2;
constexpr std::uint32_t TVS_LINESATROOT = 0x4;
constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x20;

// --- messages
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_GETTEXT = 0x000D;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_DRAWITEM = 0x002B;
constexpr unsigned WM_COPYDATA = 0x004A;
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_CONTEXTMENU = 0x007B;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_INITDIALOG = 0x0110;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;
constexpr unsigned WM_CTLCOLOR = 0x0019;  // the handler of every WM_CTLCOLOR* message
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;

// --- the control kinds of OnCtlColor
constexpr int CTLCOLOR_MSGBOX = 0;
constexpr int CTLCOLOR_EDIT = 1;
constexpr int CTLCOLOR_LISTBOX = 2;
constexpr int CTLCOLOR_BTN = 3;
constexpr int CTLCOLOR_DLG = 4;
constexpr int CTLCOLOR_SCROLLBAR = 5;
constexpr int CTLCOLOR_STATIC = 6;

// --- scroll codes (WM_HSCROLL / WM_VSCROLL); trackbars send the TB_ codes, same values
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

// SetScrollInfo / GetScrollInfo masks and EnableScrollBar arrows.
constexpr unsigned SIF_RANGE = 0x1;
constexpr unsigned SIF_PAGE = 0x2;
constexpr unsigned SIF_POS = 0x4;
constexpr unsigned SIF_DISABLENOSCROLL = 0x8;
constexpr unsigned SIF_TRACKPOS = 0x10;
constexpr unsigned SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr unsigned ESB_ENABLE_BOTH = 0;
constexpr unsigned ESB_DISABLE_LTUP = 1;
constexpr unsigned ESB_DISABLE_RTDN = 2;
constexpr unsigned ESB_DISABLE_BOTH = 3;

// --- mouse key flags of the mouse messages
constexpr unsigned MK_LBUTTON = 0x01;
constexpr unsigned MK_RBUTTON = 0x02;
constexpr unsigned MK_SHIFT = 0x04;
constexpr unsigned MK_CONTROL = 0x08;
constexpr unsigned MK_ALT = 0x1000;  // the layer's own, for routed keys: mouse flags have no Alt
constexpr unsigned MK_MBUTTON = 0x10;
constexpr int WHEEL_DELTA = 120;

// --- virtual keys
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_F1 = 0x70;  // VK_F1 + n - 1 for F1 to F12

// --- ShowWindow and SetWindowPos
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr unsigned SWP_NOSIZE = 0x1;
constexpr unsigned SWP_NOMOVE = 0x2;
constexpr unsigned SWP_NOZORDER = 0x4;
constexpr unsigned SWP_NOREDRAW = 0x8;
constexpr unsigned SWP_NOACTIVATE = 0x10;
constexpr unsigned SWP_FRAMECHANGED = 0x20;
constexpr unsigned SWP_SHOWWINDOW = 0x40;
constexpr unsigned SWP_HIDEWINDOW = 0x80;
// The "insert after" places of SetWindowPos.
enum class ZOrder { kTop, kBottom, kTopMost, kNoTopMost };

// RedrawWindow flags.
constexpr unsigned RDW_INVALIDATE = 0x1;
constexpr unsigned RDW_ERASE = 0x4;
constexpr unsigned RDW_ALLCHILDREN = 0x80;
constexpr unsigned RDW_UPDATENOW = 0x100;
constexpr unsigned RDW_ERASENOW = 0x200;
constexpr unsigned RDW_FRAME = 0x400;

// OnSize types, OnShowWindow statuses and system commands.
constexpr unsigned SIZE_RESTORED = 0;
constexpr unsigned SIZE_MINIMIZED = 1;
constexpr unsigned SIZE_MAXIMIZED = 2;
constexpr unsigned SW_PARENTCLOSING = 1;
constexpr unsigned SW_PARENTOPENING = 3;
constexpr unsigned SC_SIZE = 0xF000;
constexpr unsigned SC_MOVE = 0xF010;
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_MAXIMIZE = 0xF030;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

// --- button states, owner-draw
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;
constexpr unsigned ODT_BUTTON = 4;
constexpr unsigned ODT_STATIC = 5;
constexpr unsigned ODA_DRAWENTIRE = 0x1;
constexpr unsigned ODA_SELECT = 0x2;
constexpr unsigned ODA_FOCUS = 0x4;
constexpr unsigned ODS_SELECTED = 0x1;
constexpr unsigned ODS_GRAYED = 0x2;
constexpr unsigned ODS_DISABLED = 0x4;
constexpr unsigned ODS_CHECKED = 0x8;
constexpr unsigned ODS_FOCUS = 0x10;
constexpr unsigned ODS_DEFAULT = 0x20;

// --- list and combo box results
constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;
constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

// --- the notification codes that WM_COMMAND carries (for OnCommandCode entries)
constexpr unsigned BN_CLICKED = 0;
constexpr unsigned BN_DOUBLECLICKED = 5;
constexpr unsigned BN_SETFOCUS = 6;
constexpr unsigned BN_KILLFOCUS = 7;
constexpr unsigned EN_SETFOCUS = 0x100;
constexpr unsigned EN_KILLFOCUS = 0x200;
constexpr unsigned EN_CHANGE = 0x300;
constexpr unsigned CBN_SELCHANGE = 1;
constexpr unsigned CBN_DBLCLK = 2;
constexpr unsigned CBN_SETFOCUS = 3;
constexpr unsigned CBN_KILLFOCUS = 4;
constexpr unsigned CBN_EDITCHANGE = 5;
constexpr unsigned CBN_DROPDOWN = 7;
constexpr unsigned CBN_CLOSEUP = 8;
constexpr unsigned CBN_SELENDOK = 9;
constexpr unsigned CBN_SELENDCANCEL = 10;
constexpr unsigned LBN_SELCHANGE = 1;
constexpr unsigned LBN_DBLCLK = 2;
constexpr unsigned LBN_SELCANCEL = 3;
constexpr unsigned LBN_SETFOCUS = 4;
constexpr unsigned LBN_KILLFOCUS = 5;
constexpr unsigned STN_CLICKED = 0;
constexpr unsigned STN_DBLCLK = 1;

// --- menus
constexpr unsigned MF_STRING = 0x0;
constexpr unsigned MF_ENABLED = 0x0;
constexpr unsigned MF_UNCHECKED = 0x0;
constexpr unsigned MF_BYCOMMAND = 0x0;
constexpr unsigned MF_GRAYED = 0x1;
constexpr unsigned MF_DISABLED = 0x2;
constexpr unsigned MF_CHECKED = 0x8;
constexpr unsigned MF_POPUP = 0x10;
constexpr unsigned MF_BYPOSITION = 0x400;
constexpr unsigned MF_SEPARATOR = 0x800;
constexpr unsigned TPM_LEFTALIGN = 0x0;
constexpr unsigned TPM_LEFTBUTTON = 0x0;
constexpr unsigned TPM_TOPALIGN = 0x0;
constexpr unsigned TPM_RIGHTBUTTON = 0x2;
constexpr unsigned TPM_CENTERALIGN = 0x4;
constexpr unsigned TPM_RIGHTALIGN = 0x8;
constexpr unsigned TPM_VCENTERALIGN = 0x10;
constexpr unsigned TPM_BOTTOMALIGN = 0x20;
constexpr unsigned TPM_NONOTIFY = 0x80;
constexpr unsigned TPM_RETURNCMD = 0x100;

// --- tree views
constexpr unsigned TVE_COLLAPSE = 0x1;
constexpr unsigned TVE_EXPAND = 0x2;
constexpr unsigned TVE_TOGGLE = 0x3;

}  // namespace platform::ui
