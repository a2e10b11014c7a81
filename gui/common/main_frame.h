#pragma once
// CMainFrame: the hidden print frame. A multiple-document frame of the window class "Orbanth",
// created hidden at start-up, that holds the one print document with its child frame and
// report view for the whole run. A window that prints finds it by its class name and shows
// it; the user prints from its File menu; closing it only hides it and gives the viewer that
// registered as printing back its input.

#include <string_view>

#include "platform/ui/frame_wnd.h"

namespace gui {

inline constexpr int kPrintFrameResourceId = 128;
inline constexpr int kPrintDocumentResourceId = 129;
inline constexpr std::string_view kPrintFrameClass = "Orbanth";
inline constexpr int kPrintFrameSize = 1100;
// String 129: the print document's template strings (no window title, no file filter).
inline constexpr std::string_view kPrintDocumentStrings = "\nOrbanth\nOrbanth\n\n\nOrbanth.Document\nOrbanth.Document";

// Resources 128: the frame's title "Orbanth", its menu without a document, and its
// accelerators (Ctrl+P print, F6 next pane, Shift+F6 previous pane).
const platform::ui::FrameResources& PrintFrameResources();
// Menu 129: the frame's menu while the print document is active.
const platform::ui::Menu& PrintDocumentMenu();

// The viewer that showed the frame and disabled itself; the frame's closing enables it again.
void RegisterPrintingViewer(platform::ui::Window viewer);

class CMainFrame : public platform::ui::MdiFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  bool PreCreateWindow(platform::ui::CreateStruct& cs) override;
  int OnCreate(const platform::ui::CreateStruct& cs) override;
  void OnClose();
  void OnAppExit();
  // The Help menu's "&About Orbanth...": the about box, modal.
  void OnAppAbout();
  const platform::ui::MessageMap* GetMessageMap() const override;

  platform::ui::StatusBar status_bar;
  platform::ui::ToolBar tool_bar;
};

}  // namespace gui
