#pragma once
// The framework's multiple-document frame: a top-level frame window with a menu bar, a tool
// bar, a status bar and a client area that holds child frames, each with one view of a
// document; the document template that creates them; and window classes by name.
//
//   class CMainFrame : public ui::MdiFrameWnd {
//     bool PreCreateWindow(ui::CreateStruct& cs) override;   // class name, size
//     int OnCreate(const ui::CreateStruct& cs) override;      // tool bar, status bar
//   };
//   frame.LoadFrame(resources);        // created hidden
//   doc_template.OpenDocumentFile(frame);  // a new document, child frame and view
//
// Commands from the menu bar and the accelerators are routed as the framework routes them:
// the active child frame's view, the child frame, this frame, then the program
// (SetAppCommandHandler). Child frames are shown without captions: a restored child fills the
// client area like a maximised one; a maximised child puts its close box on the menu bar.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/doc_view.h"
#include "platform/ui/menu.h"

namespace platform::ui {

constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Frame styles: the title shows the active document's.
constexpr std::uint32_t FWS_ADDTOTITLE = 0x00008000;

// Control bar styles.
constexpr unsigned TBSTYLE_FLAT = 0x0800;
constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
constexpr std::uint32_t CBRS_FLYBY = 0x0020;
constexpr std::uint32_t CBRS_BORDER_LEFT = 0x0100;
constexpr std::uint32_t CBRS_BORDER_TOP = 0x0200;
constexpr std::uint32_t CBRS_BORDER_RIGHT = 0x0400;
constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0800;
constexpr std::uint32_t CBRS_ALIGN_LEFT = 0x1000;
constexpr std::uint32_t CBRS_ALIGN_TOP = 0x2000;
constexpr std::uint32_t CBRS_ALIGN_RIGHT = 0x4000;
constexpr std::uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
constexpr std::uint32_t CBRS_ALIGN_ANY = 0xF000;
constexpr std::uint32_t CBRS_GRIPPER = 0x00400000;
constexpr std::uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr std::uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Control bar and indicator ids of the framework.
constexpr int AFX_IDW_TOOLBAR = 59392;
constexpr int AFX_IDW_STATUS_BAR = 59393;
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;

// Accelerator flags.
constexpr unsigned FVIRTKEY = 0x01;
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;

struct Accelerator {
  unsigned flags = FVIRTKEY;  // FVIRTKEY with FSHIFT, FCONTROL, FALT
  unsigned key = 0;           // the virtual key
  int command = 0;
};

// A frame's resources under one id: its title, its menu (a bar of pop-up menus) and its
// accelerators.
struct FrameResources {
  int id = 0;
  std::string title;
  Menu menu;
  std::vector<Accelerator> accelerators;
};

// Window classes by name. The framework's classes for frames ("AfxMDIFrame", "AfxFrameOrView")
// exist from the start; a frame can be created only under a registered class.
struct WndClass {
  std::string name;
  std::uint32_t style = 0;
  Color background = 0;
  int icon = 0;
};
// Registering a name again keeps the first registration and answers true.
bool RegisterWindowClass(const WndClass& wc);
bool GetWindowClassInfo(std::string_view name, WndClass* wc);
constexpr std::string_view kMdiFrameClass = "AfxMDIFrame";
constexpr std::string_view kFrameOrViewClass = "AfxFrameOrView";

// The window creation parameters a frame's PreCreateWindow may change. x and y below 0 let
// the system place the window.
struct CreateStruct {
  int x = -1, y = -1;
  int cx = 800, cy = 600;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::string class_name;
  std::string name;
};

class MdiFrameWnd;

// A bar docked in a frame, drawn by the frame.
class ControlBar {
 public:
  ControlBar() = default;
  virtual ~ControlBar();
  ControlBar(const ControlBar&) = delete;
  ControlBar& operator=(const ControlBar&) = delete;
  bool IsCreated() const { return frame_ != nullptr; }
  int GetDlgCtrlID() const { return id_; }
  std::uint32_t GetBarStyle() const { return style_; }
  void EnableDocking(std::uint32_t align) { docking_ = align & CBRS_ALIGN_ANY; }
  std::uint32_t DockingAlignments() const { return docking_; }
  bool IsVisible() const { return frame_ != nullptr && (style_ & WS_VISIBLE) != 0; }

 protected:
  friend class MdiFrameWnd;
  bool Attach(MdiFrameWnd* frame, std::uint32_t style, int id);
  MdiFrameWnd* frame_ = nullptr;
  std::uint32_t style_ = 0;
  std::uint32_t docking_ = 0;
  int id_ = 0;
};

class ToolBar : public ControlBar {
 public:
  // A tool bar without buttons: no button bitmap is loaded.
  bool CreateEx(MdiFrameWnd* parent, unsigned ctrl_style = TBSTYLE_FLAT,
                std::uint32_t style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, Rect borders = {},
                int id = AFX_IDW_TOOLBAR);
  unsigned GetCtrlStyle() const { return ctrl_style_; }
  int GetButtonCount() const { return 0; }

 private:
  unsigned ctrl_style_ = 0;
};

class StatusBar : public ControlBar {
 public:
  bool Create(MdiFrameWnd* parent, std::uint32_t style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              int id = AFX_IDW_STATUS_BAR);
  // The panes by id: ID_SEPARATOR is the message pane, the ID_INDICATOR_ ids the key states.
  bool SetIndicators(const unsigned* ids, int count);
  int GetCount() const { return static_cast<int>(panes_.size()); }
  unsigned GetItemID(int index) const;
  int CommandToIndex(unsigned id) const;
  std::string GetPaneText(int index) const;
  void SetPaneText(int index, std::string_view text);

 private:
  struct Pane {
    unsigned id = 0;
    std::string text;
  };
  std::vector<Pane> panes_;
};

// A child frame: one view of a document in the client area of a multiple-document frame.
class MdiChildWnd : public Dialog {
 public:
  MdiChildWnd();
  ~MdiChildWnd() override;

  virtual bool PreCreateWindow(CreateStruct& cs);
  View* GetActiveView() const { return view_.get(); }
  Document* GetActiveDocument() const { return view_ ? view_->GetDocument() : nullptr; }
  MdiFrameWnd* GetMDIFrame() const { return frame_; }

  void MDIMaximize();
  void MDIRestore();
  bool IsZoomed() const { return zoomed_; }
  void MDIActivate();
  void MDIDestroy();
  // The command for this child's view, then for the child itself; true when one handled it.
  bool OnCmdMsg(int id);

  // Default handlings.
  void OnClose();  // destroys the child frame with its view
  void OnSize(unsigned type, int cx, int cy);
  bool PreTranslateMessage(Msg& msg) override;  // a frame presses no dialog buttons
  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();

 private:
  friend class MdiFrameWnd;
  friend class MultiDocTemplate;
  std::unique_ptr<View> view_;
  MdiFrameWnd* frame_ = nullptr;
  Menu menu_;  // the document's menu, shown while the child is active
  bool has_menu_ = false;
  bool zoomed_ = false;
  DialogTemplate template_;
};

class MdiFrameWnd : public Dialog {
 public:
  MdiFrameWnd();
  ~MdiFrameWnd() override;

  // The creation parameters: WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE under kMdiFrameClass.
  virtual bool PreCreateWindow(CreateStruct& cs);
  // Called once the window exists; -1 makes LoadFrame fail.
  virtual int OnCreate(const CreateStruct& cs);
  // Creates the frame, hidden unless `style` has WS_VISIBLE. False when PreCreateWindow or
  // OnCreate refuses, or the class is not registered.
  bool LoadFrame(const FrameResources& resources, std::uint32_t style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 Window parent = {});
  const FrameResources& Resources() const { return resources_; }

  void EnableDocking(std::uint32_t align) { docking_ = align & CBRS_ALIGN_ANY; }
  std::uint32_t DockingAlignments() const { return docking_; }
  void DockControlBar(ControlBar* bar);
  // Lays out the bars and the client area, and the child frames in it.
  void RecalcLayout();
  Rect GetMdiClientRect() const;  // where child frames lie, in client pixels

  MdiChildWnd* MDIGetActive() const { return active_; }
  void MDIActivate(MdiChildWnd* child);
  void MDICascade();
  void MDITile();
  int ChildFrameCount() const { return static_cast<int>(children_.size()); }

  // Routes a command as the menu bar and the accelerators do; true when something handled it.
  bool OnCmdMsg(int id);
  void OnUpdateFrameTitle();
  // The menu on the bar: the active document's, else the frame's own.
  const Menu& GetMenu() const;
  // The menu bar's items and the close box of a maximised child, in client pixels.
  std::vector<Rect> MenuBarItemRects() const;
  Rect ChildCloseBoxRect() const;  // empty unless the active child is maximised

  // Default handlings.
  void OnPaint();
  void OnSize(unsigned type, int cx, int cy);
  void OnLButtonDown(unsigned flags, Point pt);
  void OpenMenuBarItem(std::size_t item);
  int MenuBarMnemonic(unsigned vk) const;
  void OnClose();  // destroys the frame
  void OnWindowCascade() { MDICascade(); }
  void OnWindowTile() { MDITile(); }
  bool OnInitDialog() override;
  bool PreTranslateMessage(Msg& msg) override;  // the accelerators
  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();

  static constexpr int kMenuBarHeight = 19;
  static constexpr int kToolBarHeight = 26;
  static constexpr int kStatusBarHeight = 22;

 private:
  friend class ControlBar;
  friend class MdiChildWnd;
  friend class MultiDocTemplate;
  MdiChildWnd* AddChild(std::unique_ptr<MdiChildWnd> child);
  void RemoveChild(MdiChildWnd* child);
  Rect ToolBarRect() const;
  Rect StatusBarRect() const;
  void DrawMenuBar(gfx::Canvas& dc);
  void DrawToolBar(gfx::Canvas& dc);
  void DrawStatusBar(gfx::Canvas& dc);
  FrameResources resources_;
  CreateStruct cs_;
  std::string caption_;
  DialogTemplate template_;
  int create_result_ = 0;
  std::uint32_t docking_ = 0;
  std::vector<ControlBar*> bars_;
  std::vector<std::unique_ptr<MdiChildWnd>> children_;
  MdiChildWnd* active_ = nullptr;
};

// The document template: the document, child frame and view classes of one kind of document,
// and its strings ("\nOrbanth\nOrbanth\n\n\nOrbanth.Document\nOrbanth.Document": window title,
// document name, new-file name, filter name, filter extension, file type id and name).
class MultiDocTemplate {
 public:
  using DocumentFactory = std::function<std::unique_ptr<Document>()>;
  using FrameFactory = std::function<std::unique_ptr<MdiChildWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<View>()>;
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  MultiDocTemplate(int resource_id, std::string doc_strings, DocumentFactory document, FrameFactory frame,
                   ViewFactory view, Menu menu = {});
  ~MultiDocTemplate();
  MultiDocTemplate(const MultiDocTemplate&) = delete;
  MultiDocTemplate& operator=(const MultiDocTemplate&) = delete;

  // File New without a file: a new empty document titled by the document name and a number
  // ("Orbanth1"), with its child frame and view in `frame`, active; null when one of them
  // cannot be made.
  Document* OpenDocumentFile(MdiFrameWnd& frame);
  std::string GetDocString(DocStringIndex index) const;
  int GetResourceId() const { return resource_id_; }
  const Menu& GetMenu() const { return menu_; }
  std::size_t DocumentCount() const { return documents_.size(); }

 private:
  int resource_id_;
  std::string strings_;
  DocumentFactory make_document_;
  FrameFactory make_frame_;
  ViewFactory make_view_;
  Menu menu_;
  std::vector<std::unique_ptr<Document>> documents_;
  int untitled_ = 0;
};

// The program's own commands (the application object's message map): what no window handled.
// ID_FILE_PRINT_SETUP runs AppFilePrintSetup when the handler does not take it.
void SetAppCommandHandler(std::function<bool(int id)> handler);

}  // namespace platform::ui
