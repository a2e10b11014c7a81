/*
 * Runs a multiple-document main window whose menu bar, tool bar and status bar are painted by the
 * frame itself, and opens documents in child frames that fill the area left between them.
 * LoadFrame must have made the frame's window before bars can attach or MultiDocTemplate can open
 * a document. Commands from menu clicks, accelerators and Alt mnemonics meet in
 * MdiFrameWnd::OnCmdMsg, which offers them to the active child and its view first, then to the
 * frame and the program. Geometry is computed afresh from the client size and the attached bars,
 * so painting, hit testing and layout share the same rectangle functions. The frame owns its
 * children, the template owns the documents, and control bars are only pointed to.
 */
#include "platform/ui/frame_wnd.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/ui/detail.h"

namespace platform::ui {

namespace {

constexpr Color kAppWorkspace = gfx::RGB(171, 171, 171);  // COLOR_APPWORKSPACE

// Makes the key under which window classes are stored and found, so lookups ignore case. The cast
// to unsigned char is needed because std::tolower is undefined for negative values, which a plain
// char may hold.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Built on first use, so a class can be registered from another static initialiser. The two
// framework classes are there from the start; the key is lower case while the record keeps the
// name as spelled.
std::map<std::string, WndClass>& Classes() {
  static std::map<std::string, WndClass> classes = [] {
    std::map<std::string, WndClass> c;
    c[Lower(kMdiFrameClass)] = {std::string(kMdiFrameClass), 0, GetSysColor(COLOR_3DFACE), 0};
    c[Lower(kFrameOrViewClass)] = {std::string(kFrameOrViewClass), 0, GetSysColor(COLOR_WINDOW), 0};
    return c;
  }();
  return classes;
}

// Empty until SetAppCommandHandler fills it. Calling an empty std::function throws, so test it
// first, as OnCmdMsg does.
std::function<bool(int)>& AppCommands() {
  static std::function<bool(int)> handler;
  return handler;
}

// A command for one window's message map (and its bases); true when an entry took it.
bool TryCommand(Dialog& d, int id) {
  // The command is looked up as a click event, so a menu item, an accelerator and a button with
  // the same id can share one M::Clicked entry.
  Event e;
  e.kind = MessageKind::kCommand;
  e.message = WM_COMMAND;
  e.id = id;
  e.notify = Notify::kClicked;
  const MessageMap* map = d.GetMessageMap();
  const MessageMap::Entry* entry = map ? map->Find(e) : nullptr;
  if (!entry) return false;
  entry->Invoke(d, e);
  return true;
}

// A menu text as the bar shows it: the mnemonic marks go, "&&" stays one "&".
std::string BarText(std::string_view text) {
  // "Save && E&xit" becomes "Save & Exit", and "&Open\tCtrl+O" becomes "Open", since a tab ends
  // the shown text. A single mark at the very end is dropped too.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The comma keeps both actions under the if: one mark is written and the second of the pair
      // is stepped over, so it isn't taken for a mnemonic mark in the next round.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    if (text[i] == '\t') break;
    out += text[i];
  }
  return out;
}

// An empty result means the id has no known name; DrawStatusBar then reserves a stock width
// instead.
std::string IndicatorName(unsigned id) {
  switch (id) {
    case ID_INDICATOR_CAPS:
      return "CAP";
    case ID_INDICATOR_NUM:
      return "NUM";
    case ID_INDICATOR_SCRL:
      return "SCRL";
    default:
      return {};
  }
}

void Sunken(gfx::Canvas& dc, const Rect& r) {
  dc.Draw3dRect(r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
}

}  // namespace

// --- window classes

bool RegisterWindowClass(const WndClass& wc) {
  if (wc.name.empty()) return false;
  // emplace doesn't overwrite: registering a name again, in whatever case, keeps the first record
  // and still returns true.
  Classes().emplace(Lower(wc.name), wc);
  return true;
}

bool GetWindowClassInfo(std::string_view name, WndClass* wc) {
  const auto it = Classes().find(Lower(name));
  if (it == Classes().end()) return false;
  // A null wc just asks whether the class exists, which is how LoadFrame uses it.
  if (wc) *wc = it->second;
  return true;
}

// Replaces any earlier handler; an empty function removes it. The handler must return true for the
// ids it takes, or the search goes on.
void SetAppCommandHandler(std::function<bool(int id)> handler) { AppCommands() = std::move(handler); }

// --- control bars

ControlBar::~ControlBar() {
  // The frame holds plain pointers to its bars, so a bar that dies first must take itself out of
  // the list. When the frame dies first, its destructor clears frame_ and this step is skipped.
  if (frame_) frame_->bars_.erase(std::remove(frame_->bars_.begin(), frame_->bars_.end(), this), frame_->bars_.end());
}

// A bar attaches once, and only to a frame that has a window. It joins bars_ before the layout is
// recalculated, so the children shrink to make room for it.
bool ControlBar::Attach(MdiFrameWnd* frame, std::uint32_t style, int id) {
  if (!frame || !frame->IsWindow() || frame_) return false;
  frame_ = frame;
  style_ = style;
  id_ = id;
  frame->bars_.push_back(this);
  frame->RecalcLayout();
  return true;
}

// The rectangle argument is ignored, as ToolBarRect fixes the place. When attaching fails, the
// control style stays as it was.
bool ToolBar::CreateEx(MdiFrameWnd* parent, unsigned ctrl_style, std::uint32_t style, Rect, int id) {
  if (!Attach(parent, style, id)) return false;
  ctrl_style_ = ctrl_style;
  return true;
}

bool StatusBar::Create(MdiFrameWnd* parent, std::uint32_t style, int id) { return Attach(parent, style, id); }

// Needs an attached bar and replaces the earlier panes; a count of 0 leaves none. Only a separator
// at index 0 gets the idle text, a later one starts empty.
bool StatusBar::SetIndicators(const unsigned* ids, int count) {
  if (!frame_ || (count > 0 && !ids)) return false;
  panes_.clear();
  for (int i = 0; i < count; ++i) {
    // The message pane shows the idle message; a key indicator shows its name while its key
    // is locked, which this layer cannot learn, so it stays empty.
    panes_.push_back({ids[i], ids[i] == ID_SEPARATOR && i == 0 ? std::string("Ready") : std::string()});
  }
  frame_->Invalidate(true);
  return true;
}

// An index out of range gives ID_SEPARATOR, the same answer as for a real separator pane, so check
// against GetCount where the difference matters.
unsigned StatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : ID_SEPARATOR;
}

// With duplicate ids the first pane wins, and -1 means none has the id.
int StatusBar::CommandToIndex(unsigned id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (panes_[static_cast<std::size_t>(i)].id == id) return i;
  }
  return -1;
}

std::string StatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].text : std::string();
}

void StatusBar::SetPaneText(int index, std::string_view text) {
  if (index < 0 || index >= GetCount()) return;
  panes_[static_cast<std::size_t>(index)].text = std::string(text);
  // The status bar is drawn in the frame's OnPaint, so it is the frame that has to be repainted.
  if (frame_) frame_->Invalidate(true);
}

// --- MdiChildWnd

MdiChildWnd::MdiChildWnd() = default;

MdiChildWnd::~MdiChildWnd() {
  // The window goes while the view object still exists; only then is the view deleted.
  DestroyWindow();
  view_.reset();
}

bool MdiChildWnd::PreCreateWindow(CreateStruct& cs) {
  // An override that returns false makes OpenDocumentFile give up before any window is created.
  cs.style |= WS_CHILD;
  return true;
}

// The flag doesn't alter the child's size, because RecalcLayout gives zoomed and restored children
// the same area. The repaint is for the menu bar, whose close box depends on IsZoomed.
void MdiChildWnd::MDIMaximize() {
  zoomed_ = true;
  if (frame_) {
    frame_->RecalcLayout();
    frame_->Invalidate(true);
  }
}

void MdiChildWnd::MDIRestore() {
  zoomed_ = false;
  if (frame_) {
    frame_->RecalcLayout();
    frame_->Invalidate(true);
  }
}

void MdiChildWnd::MDIActivate() {
  if (frame_) frame_->MDIActivate(this);
}

// Often runs inside the child's own OnClose. The window is destroyed at once, but the object is
// handed to RemoveChild, which puts off its deletion until the handler has returned.
void MdiChildWnd::MDIDestroy() {
  MdiFrameWnd* frame = frame_;
  DestroyWindow();
  if (frame) frame->RemoveChild(this);
}

bool MdiChildWnd::OnCmdMsg(int id) {
  // The view comes before its frame, so a view's handler for a command such as ID_FILE_PRINT wins.
  // A view whose window is gone is passed over.
  if (view_ && view_->IsWindow() && TryCommand(*view_, id)) return true;
  return TryCommand(*this, id);
}

void MdiChildWnd::OnClose() { MDIDestroy(); }

void MdiChildWnd::OnSize(unsigned, int cx, int cy) {
  // Keeps the view over the whole client area. While OpenDocumentFile is creating the child, view_
  // is still null and a size message does nothing; CreateView is given the client rectangle
  // instead.
  if (view_ && view_->IsWindow()) view_->MoveWindow(0, 0, cx, cy);
}

// Dialog's version is deliberately not called, so its key handling doesn't apply to a child frame.
bool MdiChildWnd::PreTranslateMessage(Msg&) { return false; }

const MessageMap* MdiChildWnd::GetThisMessageMap() {
  using M = MessageMapOf<MdiChildWnd>;
  static const MessageMap map(Dialog::GetThisMessageMap(), {
                                                               M::Close(&MdiChildWnd::OnClose),
                                                               M::Size(&MdiChildWnd::OnSize),
                                                           });
  return &map;
}

const MessageMap* MdiChildWnd::GetMessageMap() const { return GetThisMessageMap(); }

// --- MdiFrameWnd

MdiFrameWnd::MdiFrameWnd() = default;

MdiFrameWnd::~MdiFrameWnd() {
  // Bars may outlive the frame, so their back pointers are cleared first; otherwise a bar's
  // destructor would reach into a dead frame. active_ points into children_ and is cleared before
  // the children are deleted.
  for (ControlBar* bar : bars_) bar->frame_ = nullptr;
  bars_.clear();
  active_ = nullptr;
  children_.clear();
  DestroyWindow();
}

bool MdiFrameWnd::PreCreateWindow(CreateStruct& cs) {
  if (cs.class_name.empty()) cs.class_name = std::string(kMdiFrameClass);
  return true;
}

int MdiFrameWnd::OnCreate(const CreateStruct&) { return 0; }

bool MdiFrameWnd::LoadFrame(const FrameResources& resources, std::uint32_t style, Window parent) {
  // The frame can be loaded again only after its window has been destroyed.
  if (IsWindow()) return false;
  resources_ = resources;
  CreateStruct cs;
  cs.style = style;
  cs.class_name = std::string(kMdiFrameClass);
  cs.name = resources.title;
  // Runs before the window exists, so an override can change the class, style, size or position,
  // or refuse creation. The lines below therefore read cs and not the original arguments.
  if (!PreCreateWindow(cs)) return false;
  // As the system's window creation, an unregistered class makes no window.
  if (!GetWindowClassInfo(cs.class_name, nullptr)) return false;
  // Kept beyond this call: OnInitDialog hands it to OnCreate, and OnUpdateFrameTitle tests its
  // style for FWS_ADDTOTITLE, a bit that the template's style below leaves out.
  cs_ = cs;
  caption_ = cs.name;
  template_ = DialogTemplate{};
  template_.id = resources.id;
  template_.caption = caption_;
  template_.cx = cs.cx;
  template_.cy = cs.cy;
  template_.style = WS_POPUP | (cs.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                            WS_VISIBLE | WS_DISABLED));
  template_.ex_style = cs.ex_style;
  template_.pixels = true;
  SetClassName(cs.class_name);
  // Must be reset before Create, because OnInitDialog runs during creation and stores OnCreate's
  // result here. A -1 from OnCreate then destroys the new window and makes LoadFrame fail.
  create_result_ = 0;
  if (!Create(template_, parent)) return false;
  if (create_result_ == -1) {
    DestroyWindow();
    return false;
  }
  // A negative x or y leaves the window where Create put it; 0, 0 is a real position and is
  // applied.
  if (cs.x >= 0 && cs.y >= 0) {
    Rect r = GetWindowRect();
    MoveWindow(cs.x, cs.y, r.Width(), r.Height());
  }
  RecalcLayout();
  OnUpdateFrameTitle();
  return true;
}

bool MdiFrameWnd::OnInitDialog() {
  // OnCreate's answer can't go through the return value, so it travels in create_result_ to
  // LoadFrame.
  create_result_ = OnCreate(cs_);
  return true;
}

void MdiFrameWnd::DockControlBar(ControlBar* bar) {
  if (!bar || bar->frame_ != this) return;
  RecalcLayout();
}

// The first visible tool bar claims the single strip under the menu bar, and further ones add no
// height. An empty rectangle means there is no strip, which GetMdiClientRect and DrawToolBar test
// for.
Rect MdiFrameWnd::ToolBarRect() const {
  for (ControlBar* bar : bars_) {
    if (dynamic_cast<ToolBar*>(bar) && bar->IsVisible()) {
      const Rect client = GetClientRect();
      return {0, kMenuBarHeight, client.right, kMenuBarHeight + kToolBarHeight};
    }
  }
  return {};
}

Rect MdiFrameWnd::StatusBarRect() const {
  for (ControlBar* bar : bars_) {
    if (dynamic_cast<StatusBar*>(bar) && bar->IsVisible()) {
      const Rect client = GetClientRect();
      return {0, client.bottom - kStatusBarHeight, client.right, client.bottom};
    }
  }
  return {};
}

Rect MdiFrameWnd::GetMdiClientRect() const {
  const Rect client = GetClientRect();
  const Rect tool = ToolBarRect(), status = StatusBarRect();
  Rect area{0, tool.IsEmpty() ? kMenuBarHeight : tool.bottom, client.right,
            status.IsEmpty() ? client.bottom : status.top};
  // With an 800 by 600 client area and no bars, the sides go from 0 and 800 to 2 and 798, and the
  // bottom from 600 to 598. OnPaint draws the edge in this margin.
  area = area.Inflated(-2, -2);  // the client area's sunken edge
  // A very small frame would give a negative size: at a client width of 3, left is 2 and right is
  // 1, so right is raised to 2 and the width becomes 0.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

void MdiFrameWnd::RecalcLayout() {
  if (!IsWindow()) return;
  const Rect area = GetMdiClientRect();
  for (const auto& child : children_) {
    if (!child->IsWindow()) continue;
    Rect now = child->GetWindowRect();
    // GetWindowRect answers in screen coordinates while the area is in the frame's client
    // coordinates, so they are brought together before comparing. An unchanged child isn't moved,
    // which spares it and its view a needless resize.
    ScreenToClient(&now);
    if (now != area) child->MoveWindow(area);
  }
  Invalidate(true);
}

// Takes ownership of a child that must not be null. The returned pointer stays valid when the
// vector grows, since only the owning pointers move. The child isn't made active here; that takes
// MDIActivate.
MdiChildWnd* MdiFrameWnd::AddChild(std::unique_ptr<MdiChildWnd> child) {
  child->frame_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

void MdiFrameWnd::RemoveChild(MdiChildWnd* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // The task below is a lambda that holds the child, and a shared_ptr keeps that lambda copyable,
  // which a unique_ptr would not.
  std::shared_ptr<MdiChildWnd> gone(std::move(*it));
  children_.erase(it);
  // The last child in the list takes over, by order of adding and not of use: with A, B and C
  // open, closing an active C activates B. Closing an inactive child leaves active_ alone.
  if (active_ == child) active_ = children_.empty() ? nullptr : children_.back().get();
  gone->frame_ = nullptr;
  // The child may be inside one of its own handlers: it goes once the event loop runs again.
  detail::PostTask([gone] {});
  OnUpdateFrameTitle();
  Invalidate(true);
}

void MdiFrameWnd::MDIActivate(MdiChildWnd* child) {
  // Null is accepted and leaves no child active; a child of another frame is ignored.
  if (child && child->frame_ != this) return;
  active_ = child;
  OnUpdateFrameTitle();
  Invalidate(true);
}

void MdiFrameWnd::MDICascade() {
  // Arranging restores the children; each still fills the client area.
  for (const auto& child : children_) child->zoomed_ = false;
  RecalcLayout();
}

void MdiFrameWnd::MDITile() { MDICascade(); }

bool MdiFrameWnd::OnCmdMsg(int id) {
  if (active_ && active_->IsWindow() && active_->OnCmdMsg(id)) return true;
  if (TryCommand(*this, id)) return true;
  // Copes with no handler being set. It is asked before the built-in print set-up, so a program
  // can supply its own handling of ID_FILE_PRINT_SETUP.
  if (AppCommands() && AppCommands()(id)) return true;
  if (id == ID_FILE_PRINT_SETUP) {
    AppFilePrintSetup(*this);
    return true;
  }
  return false;
}

void MdiFrameWnd::OnUpdateFrameTitle() {
  if (!IsWindow()) return;
  std::string title = resources_.title;
  if ((cs_.style & FWS_ADDTOTITLE) && active_) {
    // With the title "App" and an active document "Report1" this gives "App - Report1". It needs
    // the style bit, an active child and a document; otherwise the plain title stands.
    if (Document* doc = active_->GetActiveDocument()) title += " - " + doc->GetTitle();
  }
  if (GetWindowText() != title) SetWindowText(title);
}

// The reference points into the active child or the frame's resources, so it must not be held
// across a command that may close that child; OpenMenuBarItem copies the items for this reason.
const Menu& MdiFrameWnd::GetMenu() const {
  if (active_ && active_->has_menu_) return active_->menu_;
  return resources_.menu;
}

std::vector<Rect> MdiFrameWnd::MenuBarItemRects() const {
  std::vector<Rect> rects;
  // Text can only be measured on a canvas, and this is also called outside painting, so a
  // one-pixel image serves as one.
  gfx::Image scratch = gfx::Image::Create(1, 1);
  gfx::Canvas dc(scratch);
  dc.SelectFont(GetFont());
  int x = 0;
  for (const Menu::Item& item : GetMenu().Items()) {
    // The 14 is padding: a text 26 wide gives an item from 0 to 40, and the next starts at 40.
    // Drawing and clicking both use these rectangles and so agree.
    const int w = dc.GetTextExtent(BarText(item.text)).cx + 14;
    rects.push_back({x, 0, x + w, kMenuBarHeight});
    x += w;
  }
  return rects;
}

// At a client width of 800 the box runs from 782 to 798. It is empty unless an active child is
// zoomed, so a hit on it in OnLButtonDown implies that active_ is set.
Rect MdiFrameWnd::ChildCloseBoxRect() const {
  if (!active_ || !active_->IsZoomed()) return {};
  const Rect client = GetClientRect();
  return {client.right - 18, 2, client.right - 2, kMenuBarHeight - 2};
}

void MdiFrameWnd::DrawMenuBar(gfx::Canvas& dc) {
  const Rect client = GetClientRect();
  dc.FillSolidRect({0, 0, client.right, kMenuBarHeight}, GetSysColor(COLOR_3DFACE));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  const auto rects = MenuBarItemRects();
  const auto& items = GetMenu().Items();
  for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    Rect r = rects[i];
    dc.DrawText(BarText(items[i].text), r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
  const Rect box = ChildCloseBoxRect();
  if (!box.IsEmpty()) {
    dc.Draw3dRect(box, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    gfx::Pen pen{gfx::PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT)};
    const gfx::Pen old = dc.SelectPen(pen);
    const int cx = box.CenterPoint().x, cy = box.CenterPoint().y;
    // The strokes start 4 from the centre and end at 5, following the GDI rule that LineTo leaves
    // out its end point; this keeps the cross even.
    dc.MoveTo(cx - 4, cy - 4);
    dc.LineTo(cx + 5, cy + 5);
    dc.MoveTo(cx + 4, cy - 4);
    dc.LineTo(cx - 5, cy + 5);
    dc.SelectPen(old);
  }
}

void MdiFrameWnd::DrawToolBar(gfx::Canvas& dc) {
  const Rect r = ToolBarRect();
  if (r.IsEmpty()) return;
  dc.FillSolidRect(r, GetSysColor(COLOR_3DFACE));
  // A rectangle 2 high with a dark top and a light bottom reads as an etched line between the menu
  // bar and the tool bar.
  dc.Draw3dRect({r.left, r.top, r.right, r.top + 2}, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
  for (ControlBar* bar : bars_) {
    if (!dynamic_cast<ToolBar*>(bar)) continue;
    if (bar->GetBarStyle() & CBRS_GRIPPER) {
      dc.Draw3dRect({r.left + 3, r.top + 5, r.left + 6, r.bottom - 4}, GetSysColor(COLOR_3DHILIGHT),
                    GetSysColor(COLOR_3DSHADOW));
    }
    if (bar->GetBarStyle() & CBRS_BORDER_BOTTOM) {
      dc.Draw3dRect({r.left, r.bottom - 2, r.right, r.bottom}, GetSysColor(COLOR_3DSHADOW),
                    GetSysColor(COLOR_3DHILIGHT));
    }
  }
}

void MdiFrameWnd::DrawStatusBar(gfx::Canvas& dc) {
  const Rect r = StatusBarRect();
  if (r.IsEmpty()) return;
  dc.FillSolidRect(r, GetSysColor(COLOR_3DFACE));
  StatusBar* bar = nullptr;
  for (ControlBar* b : bars_) {
    if (auto* s = dynamic_cast<StatusBar*>(b)) bar = s;
  }
  if (!bar) return;
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  // Indicators from the right at their names' widths; the message pane takes the rest.
  std::vector<Rect> panes(static_cast<std::size_t>(bar->GetCount()));
  int right = r.right - 2;
  // With r.right at 800 and a name 24 wide, right starts at 798, w is 34, the pane spans 764 to
  // 798, and the next one ends at 762. Pane 0 is left out of the loop and then stretches from the
  // left edge to the last value of right.
  for (int i = bar->GetCount() - 1; i >= 1; --i) {
    const std::string name = IndicatorName(bar->GetItemID(i));
    // A pane without a known name still needs a width, so "MMM" is measured in its place.
    const int w = dc.GetTextExtent(name.empty() ? std::string("MMM") : name).cx + 10;
    panes[static_cast<std::size_t>(i)] = {right - w, r.top + 3, right, r.bottom - 1};
    right -= w + 2;
  }
  if (!panes.empty()) panes[0] = {r.left + 2, r.top + 3, right, r.bottom - 1};
  for (int i = 0; i < bar->GetCount(); ++i) {
    const Rect p = panes[static_cast<std::size_t>(i)];
    Sunken(dc, p);
    Rect text{p.left + 3, p.top, p.right - 3, p.bottom};
    // DT_NOPREFIX shows an ampersand in the pane text as it is, unlike in the menu bar.
    dc.DrawText(bar->GetPaneText(i), text, gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
  }
}

void MdiFrameWnd::OnPaint() {
  PaintDC dc(*this);
  DrawMenuBar(dc);
  DrawToolBar(dc);
  DrawStatusBar(dc);
  const Rect area = GetMdiClientRect();
  // The two nested outlines fill the 2-pixel margin that GetMdiClientRect takes off, so a change
  // to one needs the same change to the other.
  Sunken(dc, area.Inflated(2, 2));
  dc.Draw3dRect(area.Inflated(1, 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  dc.FillSolidRect(area, kAppWorkspace);
}

void MdiFrameWnd::OnSize(unsigned, int, int) { RecalcLayout(); }

void MdiFrameWnd::OnLButtonDown(unsigned, Point pt) {
  // Tested before the menu items, because in a narrow frame an item may reach under the box.
  if (ChildCloseBoxRect().Contains(pt)) {
    active_->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  const auto rects = MenuBarItemRects();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (!rects[i].Contains(pt)) continue;
    OpenMenuBarItem(i);
    return;
  }
}

// Serves both mouse clicks and Alt mnemonics. A disabled item does nothing, a popup opens at the
// item's lower left corner in screen coordinates, and a plain item sends its own id.
void MdiFrameWnd::OpenMenuBarItem(std::size_t i) {
  const auto rects = MenuBarItemRects();
  const std::vector<Menu::Item> items = GetMenu().Items();  // a command may change the menu
  if (i >= rects.size() || i >= items.size()) return;
  if (items[i].flags & (MF_GRAYED | MF_DISABLED)) return;
  if ((items[i].flags & MF_POPUP) && items[i].submenu) {
    Point at{rects[i].left, rects[i].bottom};
    ClientToScreen(&at);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending it, so the choice can
    // go through OnCmdMsg. 0 means the menu was dismissed.
    const int command =
        items[i].submenu->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, *this);
    if (command) OnCmdMsg(command);
  } else if (items[i].id) {
    OnCmdMsg(static_cast<int>(items[i].id));
  }
}

// The bar item whose text marks `vk` as its mnemonic ("&File" for F), or -1.
int MdiFrameWnd::MenuBarMnemonic(unsigned vk) const {
  // For "R&&D &Tools" the doubled mark is skipped and T is the mnemonic. Letters are raised to
  // upper case because key codes for A to Z are their upper-case characters. Only the first
  // mnemonic of an item counts.
  const std::vector<Menu::Item> items = GetMenu().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& t = items[i].text;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k] != '&') continue;
      if (t[k + 1] == '&') {
        ++k;
        continue;
      }
      const unsigned c = static_cast<unsigned char>(t[k + 1]);
      if ((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == vk) return static_cast<int>(i);
      break;
    }
  }
  return -1;
}

void MdiFrameWnd::OnClose() { DestroyWindow(); }

bool MdiFrameWnd::PreTranslateMessage(Msg& msg) {
  if (msg.message != WM_KEYDOWN || !IsWindow()) return false;
  const unsigned vk = static_cast<unsigned>(msg.wParam);
  unsigned held = 0;
  // A negative result from GetKeyState means the key is down now.
  if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0) held |= FSHIFT;
  if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0) held |= FCONTROL;
  if (GetKeyState(static_cast<int>(VK_MENU)) < 0) held |= FALT;
  // The system's key of the child frames: Ctrl+F4 closes the active one.
  if (vk == VK_F1 + 3 && held == FCONTROL && active_) {
    active_->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return true;
  }
  for (const Accelerator& a : resources_.accelerators) {
    // The modifiers must match exactly, so Ctrl+Shift+P doesn't set off an entry for Ctrl+P; the
    // mask ignores other flag bits. The first match uses up the key even if no handler takes its
    // command.
    if (a.key == vk && (a.flags & (FSHIFT | FCONTROL | FALT)) == held) {
      OnCmdMsg(a.command);
      return true;
    }
  }
  // Alt with a menu bar item's mnemonic opens that item, as the system's menu bar does.
  if (held == FALT) {
    if (const int item = MenuBarMnemonic(vk); item >= 0) {
      OpenMenuBarItem(static_cast<std::size_t>(item));
      return true;
    }
  }
  return false;
}

const MessageMap* MdiFrameWnd::GetThisMessageMap() {
  using M = MessageMapOf<MdiFrameWnd>;
  // Made once and shared by the frames; Dialog's map is the base for messages not listed here. The
  // two window commands arrive through TryCommand.
  static const MessageMap map(Dialog::GetThisMessageMap(),
                              {
                                  M::Paint(&MdiFrameWnd::OnPaint),
                                  M::Size(&MdiFrameWnd::OnSize),
                                  M::Mouse(WM_LBUTTONDOWN, &MdiFrameWnd::OnLButtonDown),
                                  M::Close(&MdiFrameWnd::OnClose),
                                  M::Clicked(ID_WINDOW_CASCADE, &MdiFrameWnd::OnWindowCascade),
                                  M::Clicked(ID_WINDOW_TILE_HORZ, &MdiFrameWnd::OnWindowTile),
                              });
  return &map;
}

const MessageMap* MdiFrameWnd::GetMessageMap() const { return GetThisMessageMap(); }

// --- MultiDocTemplate

MultiDocTemplate::MultiDocTemplate(int resource_id, std::string doc_strings, DocumentFactory document,
                                   FrameFactory frame, ViewFactory view, Menu menu)
    : resource_id_(resource_id),
      strings_(std::move(doc_strings)),
      make_document_(std::move(document)),
      make_frame_(std::move(frame)),
      make_view_(std::move(view)),
      menu_(std::move(menu)) {}

MultiDocTemplate::~MultiDocTemplate() = default;

// The strings are separated by newlines: in "Main\nReport\nText" index 1 starts at 5, ends before
// 11 and gives "Report". The last string needs no newline, and an index past the end gives an
// empty string.
std::string MultiDocTemplate::GetDocString(DocStringIndex index) const {
  std::size_t start = 0;
  for (int i = 0; i < static_cast<int>(index); ++i) {
    const std::size_t nl = strings_.find('\n', start);
    if (nl == std::string::npos) return {};
    start = nl + 1;
  }
  const std::size_t end = strings_.find('\n', start);
  return strings_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Document* MultiDocTemplate::OpenDocumentFile(MdiFrameWnd& frame) {
  if (!frame.IsWindow() || !make_document_ || !make_frame_ || !make_view_) return nullptr;
  // Locals are destroyed in reverse order, so on an early return the view goes before the document
  // it is attached to, whether or not the child has already taken it over.
  std::unique_ptr<Document> doc = make_document_();
  std::unique_ptr<MdiChildWnd> child = make_frame_();
  if (!doc || !child) return nullptr;
  CreateStruct cs;
  cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
  cs.class_name = std::string(kFrameOrViewClass);
  if (!child->PreCreateWindow(cs)) return nullptr;
  const Rect area = frame.GetMdiClientRect();
  child->template_ = DialogTemplate{};
  child->template_.id = resource_id_;
  child->template_.cx = area.Width();
  child->template_.cy = area.Height();
  child->template_.style = WS_CHILD | WS_VISIBLE;
  child->template_.pixels = true;
  child->template_.x = area.left;
  child->template_.y = area.top;
  child->SetClassName(cs.class_name);
  child->menu_ = menu_;
  // A template without menu items leaves the frame's own menu showing while this child is active.
  child->has_menu_ = menu_.GetMenuItemCount() > 0;
  if (!child->Create(child->template_, frame)) return nullptr;
  std::unique_ptr<View> view = make_view_();
  if (!view) return nullptr;
  // Comes before CreateView, so the view is already linked to its document while its window is
  // being created.
  doc->AddView(view.get());
  if (!view->CreateView(*child, child->GetClientRect())) return nullptr;
  child->view_ = std::move(view);
  std::string name = GetDocString(docName);
  // The name "Report" gives Report1, then Report2. The title is set before OnNewDocument, which
  // can therefore read or replace it; a document refused there has still used up its number.
  doc->SetTitle((name.empty() ? std::string("Untitled") : name) + std::to_string(++untitled_));
  if (!doc->OnNewDocument()) return nullptr;
  // Taken before the move below empties doc. The template owns the document from then on, and the
  // caller gets a pointer it must not delete.
  Document* raw = doc.get();
  documents_.push_back(std::move(doc));
  MdiChildWnd* added = frame.AddChild(std::move(child));
  frame.MDIActivate(added);
  // Runs once the child is in the frame and active, so the view's first update finds everything in
  // place. The title is refreshed afterwards in case that update changed the document's title.
  added->GetActiveView()->OnInitialUpdate();
  frame.OnUpdateFrameTitle();
  return raw;
}

}  // namespace platform::ui
