/*
 * Builds the print frame's menus and accelerators and runs the frame window itself.
 * PreCreateWindow registers the window class and OnCreate adds the tool and status bars. A viewer
 * that prints hands itself to RegisterPrintingViewer, and OnClose later hides the frame and gives
 * that viewer its input back. There is one slot for the viewer, so a later registration replaces
 * an earlier one.
 */
#include "gui/common/main_frame.h"

#include <iterator>

#include "gui/common/about_dlg.h"

namespace gui {

namespace ui = platform::ui;

namespace {

constexpr unsigned kIndicators[] = {ui::ID_SEPARATOR, ui::ID_INDICATOR_CAPS, ui::ID_INDICATOR_NUM,
                                    ui::ID_INDICATOR_SCRL};

ui::Menu HelpMenu() {
  ui::Menu help;
  help.CreatePopupMenu();
  help.AppendMenu(ui::MF_STRING, ui::ID_APP_ABOUT, "&About Orbanth...");
  return help;
}

}  // namespace

const ui::FrameResources& PrintFrameResources() {
  static const ui::FrameResources resources = [] {
    ui::FrameResources r;
    r.id = kPrintFrameResourceId;
    r.title = "Orbanth";
    ui::Menu file;
    file.CreatePopupMenu();
    file.AppendMenu(ui::MF_STRING, ui::ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file.AppendMenu(ui::MF_STRING, ui::ID_APP_EXIT, "E&xit");
    r.menu.AppendMenu(ui::MF_POPUP, file, "&File");
    r.menu.AppendMenu(ui::MF_POPUP, HelpMenu(), "&Help");
    // Function key codes are consecutive, so VK_F1 + 5 is F6.
    r.accelerators = {
        {ui::FVIRTKEY | ui::FCONTROL, 'P', ui::ID_FILE_PRINT},
        {ui::FVIRTKEY, ui::VK_F1 + 5, ui::ID_NEXT_PANE},
        {ui::FVIRTKEY | ui::FSHIFT, ui::VK_F1 + 5, ui::ID_PREV_PANE},
    };
    return r;
  }();
  return resources;
}

// Built by the lambda on the first call; later calls return the same menu.
const ui::Menu& PrintDocumentMenu() {
  static const ui::Menu menu = [] {
    ui::Menu m;
    ui::Menu file;
    file.CreatePopupMenu();
    // The text after the tab is only shown in the menu. The key itself works through the
    // accelerators in PrintFrameResources, so the two must be changed together.
    file.AppendMenu(ui::MF_STRING, ui::ID_FILE_PRINT, "&Print...\tCtrl+P");
    file.AppendMenu(ui::MF_STRING, ui::ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file.AppendMenu(ui::MF_STRING, ui::ID_APP_EXIT, "E&xit");
    ui::Menu window;
    window.CreatePopupMenu();
    window.AppendMenu(ui::MF_STRING, ui::ID_WINDOW_CASCADE, "&Cascade");
    window.AppendMenu(ui::MF_STRING, ui::ID_WINDOW_TILE_HORZ, "&Tile");
    m.AppendMenu(ui::MF_POPUP, file, "&File");
    m.AppendMenu(ui::MF_POPUP, window, "&Window");
    m.AppendMenu(ui::MF_POPUP, HelpMenu(), "&Help");
    return m;
  }();
  return menu;
}

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

bool CMainFrame::PreCreateWindow(ui::CreateStruct& cs) {
  // The base runs first, so that cs.class_name is settled before it is looked up below.
  if (!MdiFrameWnd::PreCreateWindow(cs)) return false;
  // The framework's frame class, again under the name the printing windows look for.
  ui::WndClass wc;
  ui::GetWindowClassInfo(cs.class_name, &wc);
  wc.name = std::string(kPrintFrameClass);
  // Only the name differs from the class just read, so the frame keeps its other settings. The
  // registration must come before the window is created under this name.
  ui::RegisterWindowClass(wc);
  cs.cx = kPrintFrameSize;
  cs.cy = kPrintFrameSize;
  cs.class_name = std::string(kPrintFrameClass);
  return true;
}

int CMainFrame::OnCreate(const ui::CreateStruct& cs) {
  // A result of -1 makes the window's creation fail; the bars below report their own failures the
  // same way.
  if (MdiFrameWnd::OnCreate(cs) == -1) return -1;
  // No button bitmap is loaded: the tool bar stays empty.
  if (!tool_bar.CreateEx(this, ui::TBSTYLE_FLAT,
                         ui::WS_CHILD | ui::WS_VISIBLE | ui::CBRS_TOP | ui::CBRS_GRIPPER | ui::CBRS_TOOLTIPS |
                             ui::CBRS_FLYBY | ui::CBRS_SIZE_DYNAMIC)) {
    return -1;
  }
  if (!status_bar.Create(this) || !status_bar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
    return -1;
  }
  // The bar and the frame must both allow docking before DockControlBar can dock the one in the
  // other.
  tool_bar.EnableDocking(ui::CBRS_ALIGN_ANY);
  EnableDocking(ui::CBRS_ALIGN_ANY);
  DockControlBar(&tool_bar);
  return 0;
}

namespace {
// The viewer that printed last; several viewers share the title "Color Difference".
ui::Window printing_viewer;
}  // namespace

void RegisterPrintingViewer(ui::Window viewer) { printing_viewer = viewer; }

void CMainFrame::OnClose() {
  // The frame lives for the whole run: closing it only hides it.
  ShowWindow(ui::SW_HIDE);
  ui::Window viewer = printing_viewer;
  // The slot is emptied before the viewer is touched, so closing the frame again without a new
  // registration only hides it.
  printing_viewer = {};
  if (viewer) {
    // The first argument holds the styles to remove and the second those to add: WS_DISABLED goes,
    // nothing is added.
    viewer.ModifyStyle(ui::WS_DISABLED, 0);
    viewer.Invalidate(true);
  }
}

// Exit in the File menu takes the same path as the close box: the frame is hidden and the program
// goes on.
void CMainFrame::OnAppExit() { OnClose(); }

void CMainFrame::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

const ui::MessageMap* CMainFrame::GetMessageMap() const {
  using M = ui::MessageMapOf<CMainFrame>;
  // Messages without an entry here go on to the base frame's map.
  static const ui::MessageMap map(MdiFrameWnd::GetThisMessageMap(),
                                  {
                                      M::Close(&CMainFrame::OnClose),
                                      M::Clicked(ui::ID_APP_EXIT, &CMainFrame::OnAppExit),
                                      M::Clicked(ui::ID_APP_ABOUT, &CMainFrame::OnAppAbout),
                                  });
  return &map;
}

}  // namespace gui
