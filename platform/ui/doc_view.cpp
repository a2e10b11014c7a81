/*
 * Connects documents with the views that show them, and draws each view through the same OnDraw on
 * the screen and, by default, on paper. A document and its views point at each other, and adding,
 * removing or destroying either side keeps both ends in step. Printing first settles the printer
 * and page setup, then runs the pages between OnBeginPrinting and OnEndPrinting, either into a job
 * or into a preview. The scrolling view holds its position in device pixels and applies it as a
 * viewport origin before drawing. One printer choice is shared by the whole program and is the
 * starting point of each job.
 */
#include "platform/ui/doc_view.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/print/preview.h"

namespace platform::ui {

namespace {

PrintChoice& ProgramPrinter() {
  static PrintChoice printer;
  return printer;
}

// A document title as a file name: no folder separators or control characters.
std::string FileNameOf(std::string title) {
  for (char& c : title) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // would be replaced as control characters.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  // "." and ".." name folders, and an empty title would leave only the extension.
  if (title.empty() || title == "." || title == "..") title = "Print";
  return title;
}

// The size of a logical extent in pixels on the screen.
Size ToDevice(int map_mode, Size logical) {
  gfx::Image scratch = gfx::Image::Create(1, 1);
  gfx::Canvas dc(scratch);
  dc.SetMapMode(map_mode);
  // Subtracting the mapped origin leaves a pure extent, and the absolute value is needed because
  // some mapping modes have y pointing up.
  const Point a = dc.LPtoDP(Point{0, 0});
  const Point b = dc.LPtoDP(Point{logical.cx, logical.cy});
  return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Maps through a scratch canvas that has only the mapping mode set, so no scroll offset enters the
// result.
Point DeviceToLogical(int map_mode, Point device) {
  gfx::Image scratch = gfx::Image::Create(1, 1);
  gfx::Canvas dc(scratch);
  dc.SetMapMode(map_mode);
  return dc.DPtoLP(device);
}

Point LogicalToDevice(int map_mode, Point logical) {
  gfx::Image scratch = gfx::Image::Create(1, 1);
  gfx::Canvas dc(scratch);
  dc.SetMapMode(map_mode);
  return dc.LPtoDP(logical);
}

Rect PrintableArea(const gfx::Canvas& dc) {
  return {0, 0, dc.GetDeviceCaps(gfx::HORZRES), dc.GetDeviceCaps(gfx::VERTRES)};
}

}  // namespace

// --- Document

Document::~Document() {
  // The document does not own its views. Clearing their pointers keeps a later ~View from calling
  // RemoveView on a document that is gone.
  for (View* v : views_) v->document_ = nullptr;
}

bool Document::OnNewDocument() {
  DeleteContents();
  // Cleared after DeleteContents, so a document that marks itself changed while emptying still
  // starts unmodified.
  SetModifiedFlag(false);
  return true;
}

void Document::Serialize(Archive&) {}

void Document::SetTitle(std::string title) { title_ = std::move(title); }

void Document::UpdateAllViews(View* sender, std::intptr_t hint) {
  // Iterates over a copy, because an OnUpdate that adds or removes a view changes views_ and would
  // invalidate the iterators. A null sender updates every view.
  const auto views = views_;
  for (View* v : views) {
    if (v != sender) v->OnUpdate(sender, hint);
  }
}

// Null and already listed views are ignored. A view belongs to one document at a time, so it
// leaves its old one before it joins this one.
void Document::AddView(View* view) {
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  if (view->document_) view->document_->RemoveView(view);
  views_.push_back(view);
  view->document_ = this;
}

void Document::RemoveView(View* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  // The pointer is cleared only when it refers to this document, so a call for a view of another
  // document leaves that link intact.
  if (view && view->document_ == this) view->document_ = nullptr;
}

// --- PrintInfo

unsigned PrintInfo::GetFromPage() const {
  // A from_page of 0 means no choice. With limits 1 to 5, a choice of 3 to 9 gives 3 to 5 here and
  // in GetToPage; a choice of 7 to 9 gives 7 to 5, and RunJob's page loop is not entered.
  if (choice.from_page > 0) return std::max(min_page_, static_cast<unsigned>(choice.from_page));
  return min_page_;
}

unsigned PrintInfo::GetToPage() const {
  if (choice.to_page > 0) return std::min(max_page_, static_cast<unsigned>(choice.to_page));
  return max_page_;
}

// --- View

View::View() = default;

View::~View() {
  // The derived part is already destroyed, so virtual calls made from here on reach View's own
  // versions. The window goes before the link to the document does.
  DestroyWindow();
  if (document_) document_->RemoveView(this);
}

bool View::CreateView(Window parent, const Rect& rect, int id) {
  if (IsWindow()) return false;
  // template_.controls is only a span over controls_, so the array is a member and must be filled
  // before the span is taken.
  controls_ = ViewControls();
  template_ = DialogTemplate{};
  template_.id = id;
  template_.cx = rect.Width();
  template_.cy = rect.Height();
  template_.style = WS_CHILD | WS_VISIBLE;
  template_.controls = controls_;
  // The rectangle is already in pixels; without this it would be scaled as dialog units.
  template_.pixels = true;
  template_.x = rect.left;
  template_.y = rect.top;
  return Create(template_, parent);
}

void View::OnInitialUpdate() { OnUpdate(nullptr, 0); }

void View::OnUpdate(View*, std::intptr_t) { Invalidate(true); }

void View::OnPrepareDC(gfx::Canvas&, PrintInfo* info) {
  // A view that names no page count prints its first page only.
  if (info && info->GetMaxPage() == 0xFFFF) info->m_bContinuePrinting = info->m_nCurPage == 1;
}

bool View::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }

// Starts from the program's printer and returns false only when the chooser gives no choice. A
// headless run without an installed chooser goes to a PDF, even for direct printing and preview;
// otherwise those two take the program's printer without asking.
bool View::DoPreparePrinting(PrintInfo& info) {
  const std::string title = document_ ? document_->GetTitle() : AppName();
  PrintChoice choice = AppPrinter();
  if (print::HeadlessRun() && !PrinterChooserInstalled()) {
    choice.print_to_file = true;
    choice.output_file = (PrintOutputFolder() / (FileNameOf(title) + ".pdf")).string();
    choice.copies = 1;
  } else if (!info.m_bDirect && !info.m_bPreview) {
    PrintRequest request;
    request.printer_name = choice.printer_name;
    if (!info.default_folder.empty())
      request.default_file = (info.default_folder / (FileNameOf(title) + ".pdf")).string();
    request.min_page = static_cast<int>(info.GetMinPage());
    // Without a page count the range offered is just the first page, and PD_NOPAGENUMS is left as
    // the request had it.
    const bool counted = info.GetMaxPage() != 0xFFFF;
    request.max_page = static_cast<int>(counted ? info.GetMaxPage() : info.GetMinPage());
    if (counted) request.flags &= ~PD_NOPAGENUMS;
    const auto chosen = ChoosePrinter(request, *this);
    if (!chosen) return false;
    choice = *chosen;
    // The dialog's printer and orientation stay the program's printer, as the framework keeps them.
    PrintChoice program = AppPrinter();
    // Only these two fields are carried over, so this job's copies, page range and output file do
    // not become settings of later jobs.
    program.printer_name = choice.printer_name;
    program.landscape = choice.landscape;
    SetAppPrinter(program);
  }
  info.choice = choice;
  // RunJob and Preview take the page's orientation from setup, not from choice, so the two must be
  // brought into line here.
  info.setup.landscape = choice.landscape;
  return true;
}

void View::OnBeginPrinting(gfx::Canvas&, PrintInfo&) {}
// Draws the same content for each page. A view with several pages must override this and select by
// info.m_nCurPage.
void View::OnPrint(gfx::Canvas& dc, PrintInfo&) { OnDraw(dc); }
void View::OnEndPrinting(gfx::Canvas&, PrintInfo&) {}

void View::OnFilePrint() {
  PrintInfo info;
  Print(info);
}

void View::OnFilePrintDirect() {
  PrintInfo info;
  info.m_bDirect = true;
  Print(info);
}

void View::OnFilePrintPreview() {
  PrintInfo info;
  info.m_bPreview = true;
  Preview(info);
}

void View::Print(PrintInfo& info) {
  if (OnPreparePrinting(info)) RunJob(info);
}

// Prints from the prepared info, so OnPreparePrinting must have succeeded first. The order is
// OnBeginPrinting, the pages, OnEndPrinting, then the end of the job.
void View::RunJob(PrintInfo& info) {
  const std::string title = document_ ? document_->GetTitle() : AppName();
  std::unique_ptr<print::PrintJob> job;
  // Both conditions are needed: a choice of a file without a name goes to the printer.
  if (info.choice.print_to_file && !info.choice.output_file.empty()) {
    job = print::PrintJob::ToPdf(info.choice.output_file, info.setup, title);
  } else {
    job = print::PrintJob::ToPrinter(info.choice.printer_name, info.setup, title, std::max(1, info.choice.copies));
  }
  const auto attributes = job->InformationCanvas();
  // Handlers can reach the running job through this pointer. It is reset before the job is
  // destroyed on return.
  info.job = job.get();
  info.m_rectDraw = PrintableArea(*attributes);
  OnBeginPrinting(*attributes, info);
  bool failed = false;
  // Read after OnBeginPrinting, so a page count that the handler works out there takes effect. It
  // is not read again during the loop.
  const unsigned last = info.GetToPage();
  for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last; ++info.m_nCurPage) {
    // OnPrepareDC runs twice a page. This first call, on the measuring canvas, only decides
    // whether there is a page, so that stopping does not leave a blank sheet; the second sets the
    // mapping on the canvas that is drawn on.
    OnPrepareDC(*attributes, &info);
    if (!info.m_bContinuePrinting) break;
    gfx::Canvas* page = job->StartPage();
    if (!page) {
      failed = true;
      break;
    }
    // Set anew for each page, since OnPrint may have changed the rectangle on the page before.
    info.m_rectDraw = PrintableArea(*page);
    OnPrepareDC(*page, &info);
    OnPrint(*page, info);
    // A layout that ended its last page itself leaves nothing open here.
    job->EndPage();
    if (info.m_nCurPage == 0xFFFF) break;
  }
  // Also reached after a failed page, so whatever OnBeginPrinting set up is released.
  OnEndPrinting(*attributes, info);
  info.job = nullptr;
  // Also where a page could not start, although a layout alone would give up silently there: a
  // print that produces nothing without a word would read as printed.
  if (failed || !job->EndDoc()) {
    job->Abort();
    AppMessageBox("Failed to start print job.");
  }
}

void View::Preview(PrintInfo& info) {
  if (!OnPreparePrinting(info)) return;
  if (print::HeadlessRun()) {
    // Nobody can look at a preview: its pages go to a PDF file instead.
    if (!info.choice.print_to_file || info.choice.output_file.empty()) {
      // DoPreparePrinting names the file itself when no chooser is installed. With one installed,
      // a headless preview arrives without a file and gets its name here.
      const std::string title = document_ ? document_->GetTitle() : AppName();
      info.choice.print_to_file = true;
      info.choice.output_file = (PrintOutputFolder() / (FileNameOf(title) + ".pdf")).string();
    }
    RunJob(info);
    return;
  }
  // No job exists in this branch and info.job is not set, so handlers shared with printing must
  // not count on it.
  const auto attributes = print::PageInformationCanvas(info.setup);
  info.m_rectDraw = PrintableArea(*attributes);
  OnBeginPrinting(*attributes, info);
  const unsigned first = info.GetFromPage();
  // Pages 2 to 5 give 5 - 2 + 1 = 4, and index 0 then shows page 2. Without a count, one page is
  // shown.
  const int pages = info.GetMaxPage() == 0xFFFF ? 1 : static_cast<int>(info.GetToPage() - first + 1);
  print::ShowPreview(
      info.setup, std::max(1, pages),
      [&](gfx::Canvas& dc, int index) {
        // The page number comes from the index on each call, so pages may be asked for in any
        // order. Unlike RunJob, this path does not look at m_bContinuePrinting.
        info.m_nCurPage = first + static_cast<unsigned>(index);
        info.m_rectDraw = PrintableArea(dc);
        OnPrepareDC(dc, &info);
        OnPrint(dc, info);
      },
      document_ ? document_->GetTitle() : AppName());
  OnEndPrinting(*attributes, info);
}

void View::OnPaint() {
  PaintDC dc(*this);
  // The null info tells OnPrepareDC that this is the screen and that there is no page to check.
  OnPrepareDC(dc, nullptr);
  OnDraw(dc);
}

gfx::Brush View::OnCtlColor(gfx::Canvas& dc, Window wnd, int ctl_color) {
  // The view's background is the window colour instead of the dialog face colour; its controls
  // keep the dialog defaults.
  if (ctl_color == CTLCOLOR_DLG) return gfx::Brush::Solid(GetSysColor(COLOR_WINDOW));
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

// Leaves out Dialog's handling, so Enter, Esc and Tab are not turned into button presses or focus
// moves by the view and go on to its parents.
bool View::PreTranslateMessage(Msg&) { return false; }

// Built once, on the first call. Messages without an entry here fall through to Dialog's map.
const MessageMap* View::GetThisMessageMap() {
  using M = MessageMapOf<View>;
  static const MessageMap map(Dialog::GetThisMessageMap(), {
                                                               M::Paint(&View::OnPaint),
                                                               M::CtlColor(&View::OnCtlColor),
                                                           });
  return &map;
}

const MessageMap* View::GetMessageMap() const { return GetThisMessageMap(); }

// --- ScrollView

std::vector<ControlTemplate> ScrollView::ViewControls() const {
  // The bars start hidden and without size; UpdateBars places and shows them once the client size
  // is known.
  return {
      {kHorzScrollId, ControlKind::kScrollBar, "", 0, 0, 0, 0, SBS_HORZ, 0, kHidden},
      {kVertScrollId, ControlKind::kScrollBar, "", 0, 0, 0, 0, SBS_VERT, 0, kHidden},
  };
}

// Sizes are given in logical units and kept in pixels. By default a page is a tenth of the total
// and a line a tenth of a page: a total of 2000 pixels gives 200 and 20. The page must therefore
// be set before the line. Before the window exists only the sizes are stored.
void ScrollView::SetScrollSizes(int map_mode, Size total, Size page, Size line) {
  map_mode_ = map_mode;
  total_log_ = total;
  total_dev_ = ToDevice(map_mode, total);
  page_dev_ = page == sizeDefault ? Size{total_dev_.cx / 10, total_dev_.cy / 10} : ToDevice(map_mode, page);
  line_dev_ = line == sizeDefault ? Size{page_dev_.cx / 10, page_dev_.cy / 10} : ToDevice(map_mode, line);
  if (IsWindow()) UpdateBars();
}

void ScrollView::GetDeviceScrollSizes(int& map_mode, Size& total, Size& page, Size& line) const {
  map_mode = map_mode_;
  total = total_dev_;
  page = page_dev_;
  line = line_dev_;
}

Point ScrollView::GetDeviceScrollPosition() const { return pos_; }

// In mapping modes with y pointing up, a view scrolled down reports a negative y, and
// ScrollToPosition expects the same sign.
Point ScrollView::GetScrollPosition() const { return DeviceToLogical(map_mode_, pos_); }

void ScrollView::ScrollToPosition(Point logical) { ScrollToDevicePosition(LogicalToDevice(map_mode_, logical)); }

// The client area less the bars now visible. UpdateBars cannot use it, since it works out the room
// before it shows or hides them.
Size ScrollView::ViewSize() const {
  const Rect client = GetClientRect();
  int cx = client.Width(), cy = client.Height();
  if (ScrollBar v = GetDlgItem<ScrollBar>(kVertScrollId); v && v.IsWindowVisible()) cx -= kBarWidth;
  if (ScrollBar h = GetDlgItem<ScrollBar>(kHorzScrollId); h && h.IsWindowVisible()) cy -= kBarWidth;
  return {std::max(0, cx), std::max(0, cy)};
}

Point ScrollView::Clamped(Point p) const {
  const Size view = ViewSize();
  // The inner max keeps the upper bound at 0 when the drawing is smaller than the view, as
  // std::clamp needs low <= high. A total of 800 in a view of 300 allows 0 to 500.
  return {std::clamp(p.x, 0, std::max(0, total_dev_.cx - view.cx)),
          std::clamp(p.y, 0, std::max(0, total_dev_.cy - view.cy))};
}

void ScrollView::UpdateBars() {
  const Rect client = GetClientRect();
  const int cw = client.Width(), ch = client.Height();
  // Each bar takes room from the other direction, so decide twice.
  bool need_h = false, need_v = false;
  // Taking 17 for the bar width, a drawing of 600 x 395 in a client of 400 x 400 first needs only
  // the horizontal bar. The second pass sees 395 > 383 and adds the vertical one.
  for (int pass = 0; pass < 2; ++pass) {
    need_v = total_dev_.cy > ch - (need_h ? kBarWidth : 0);
    need_h = total_dev_.cx > cw - (need_v ? kBarWidth : 0);
  }
  const int vw = std::max(0, cw - (need_v ? kBarWidth : 0));
  const int vh = std::max(0, ch - (need_h ? kBarWidth : 0));
  ScrollBar h = GetDlgItem<ScrollBar>(kHorzScrollId);
  ScrollBar v = GetDlgItem<ScrollBar>(kVertScrollId);
  if (!need_h) pos_.x = 0;
  if (!need_v) pos_.y = 0;
  // Pulls the position back when the view grows or the drawing shrinks: at 700 of 1000, a view
  // widened from 300 to 600 moves to 400.
  pos_.x = std::clamp(pos_.x, 0, std::max(0, total_dev_.cx - vw));
  pos_.y = std::clamp(pos_.y, 0, std::max(0, total_dev_.cy - vh));
  if (h) {
    if (need_h) {
      h.MoveWindow(0, vh, vw, kBarWidth);
      ScrollInfo si;
      si.nMin = 0;
      // The bar's last position is nMax - nPage + 1, so a total of 1000 and a view of 300 end at
      // 999 - 300 + 1 = 700, the same limit as in Clamped.
      si.nMax = total_dev_.cx - 1;
      si.nPage = static_cast<unsigned>(vw);
      si.nPos = pos_.x;
      h.SetScrollInfo(si);
    }
    h.ShowWindow(need_h ? SW_SHOW : SW_HIDE);
  }
  if (v) {
    if (need_v) {
      // The bar ends at vh, which leaves the corner free when both bars are shown.
      v.MoveWindow(vw, 0, kBarWidth, vh);
      ScrollInfo si;
      si.nMin = 0;
      si.nMax = total_dev_.cy - 1;
      si.nPage = static_cast<unsigned>(vh);
      si.nPos = pos_.y;
      v.SetScrollInfo(si);
    }
    v.ShowWindow(need_v ? SW_SHOW : SW_HIDE);
  }
}

void ScrollView::ScrollToDevicePosition(Point device) {
  const Point p = Clamped(device);
  // Without movement there is no repaint, which also holds for scrolling on at either end.
  if (p == pos_) return;
  pos_ = p;
  if (ScrollBar h = GetDlgItem<ScrollBar>(kHorzScrollId)) h.SetScrollPos(pos_.x);
  if (ScrollBar v = GetDlgItem<ScrollBar>(kVertScrollId)) v.SetScrollPos(pos_.y);
  Invalidate(true);
}

void ScrollView::OnPrepareDC(gfx::Canvas& dc, PrintInfo* info) {
  dc.SetMapMode(map_mode_);
  Point origin{0, 0};
  // The negative origin brings the scrolled-to pixel to the view's top left: at pos_.y 120,
  // drawing pixel 120 lands on 0. Printing ignores the scroll position.
  if (!dc.IsPrinting()) origin = {-pos_.x, -pos_.y};
  dc.SetViewportOrg(origin.x, origin.y);
  View::OnPrepareDC(dc, info);
}

void ScrollView::OnHScroll(int code, int pos, ScrollBar bar) {
  // Other scroll bars placed in the view do not scroll it.
  if (bar.GetDlgCtrlID() != kHorzScrollId) return;
  const Size view = ViewSize();
  int x = pos_.x;
  switch (code) {
    case SB_LINELEFT:
      x -= line_dev_.cx;
      break;
    case SB_LINERIGHT:
      x += line_dev_.cx;
      break;
    case SB_PAGELEFT:
      // A small total can make the default page 0; a whole view is scrolled then.
      x -= page_dev_.cx > 0 ? page_dev_.cx : view.cx;
      break;
    case SB_PAGERIGHT:
      x += page_dev_.cx > 0 ? page_dev_.cx : view.cx;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      x = pos;
      break;
    case SB_LEFT:
      x = 0;
      break;
    case SB_RIGHT:
      // Deliberately past the end; ScrollToDevicePosition limits it to the last position.
      x = total_dev_.cx;
      break;
    default:
      return;
  }
  ScrollToDevicePosition({x, pos_.y});
}

void ScrollView::OnVScroll(int code, int pos, ScrollBar bar) {
  // Mirrors OnHScroll for the vertical bar and leaves pos_.x as it is.
  if (bar.GetDlgCtrlID() != kVertScrollId) return;
  const Size view = ViewSize();
  int y = pos_.y;
  switch (code) {
    case SB_LINEUP:
      y -= line_dev_.cy;
      break;
    case SB_LINEDOWN:
      y += line_dev_.cy;
      break;
    case SB_PAGEUP:
      y -= page_dev_.cy > 0 ? page_dev_.cy : view.cy;
      break;
    case SB_PAGEDOWN:
      y += page_dev_.cy > 0 ? page_dev_.cy : view.cy;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      y = pos;
      break;
    case SB_TOP:
      y = 0;
      break;
    case SB_BOTTOM:
      y = total_dev_.cy;
      break;
    default:
      return;
  }
  ScrollToDevicePosition({pos_.x, y});
}

bool ScrollView::OnMouseWheel(unsigned, short delta, Point) {
  // Three lines a notch, at most a page, vertically when the drawing is taller than the view.
  const bool vertical = GetDlgItem(kVertScrollId).IsWindowVisible();
  const bool horizontal = GetDlgItem(kHorzScrollId).IsWindowVisible();
  if (!vertical && !horizontal) return false;
  const int line = vertical ? line_dev_.cy : line_dev_.cx;
  const int page = vertical ? page_dev_.cy : page_dev_.cx;
  // Turning the wheel up gives a positive delta and must reduce the position: 120 with a line of
  // 20 gives -60, which a page of 50 limits to -50.
  int step = -delta * 3 / WHEEL_DELTA * line;
  if (page > 0) step = std::clamp(step, -page, page);
  const Point before = pos_;
  ScrollToDevicePosition(vertical ? Point{pos_.x, pos_.y + step} : Point{pos_.x + step, pos_.y});
  // Reports false when already at the end, so the wheel counts as used only if the view moved.
  return pos_ != before;
}

void ScrollView::OnSize(unsigned, int, int) { UpdateBars(); }

const MessageMap* ScrollView::GetThisMessageMap() {
  using M = MessageMapOf<ScrollView>;
  static const MessageMap map(View::GetThisMessageMap(), {
                                                             M::HScroll(&ScrollView::OnHScroll),
                                                             M::VScroll(&ScrollView::OnVScroll),
                                                             M::MouseWheel(&ScrollView::OnMouseWheel),
                                                             M::Size(&ScrollView::OnSize),
                                                         });
  return &map;
}

const MessageMap* ScrollView::GetMessageMap() const { return GetThisMessageMap(); }

// --- the program's printer

PrintChoice AppPrinter() { return ProgramPrinter(); }

void SetAppPrinter(const PrintChoice& printer) {
  PrintChoice p = printer;
  p.print_to_file = false;  // the program's printer is a printer; a file is chosen per job
  p.output_file.clear();
  // A kept page range would also restrict later jobs that print without asking.
  p.from_page = p.to_page = 0;
  ProgramPrinter() = p;
}

void AppFilePrintSetup(Window owner) {
  PrintRequest request;
  request.setup_only = true;
  request.printer_name = ProgramPrinter().printer_name;
  // An empty result leaves the program's printer unchanged.
  if (const auto chosen = ChoosePrinter(request, owner)) SetAppPrinter(*chosen);
}

std::filesystem::path PrintOutputFolder() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("ORBANTH_PRINT_DIR"); env && *env)
    dir = env;
  else
    dir = std::filesystem::temp_directory_path() / "orbanth-print";
  std::error_code ec;
  // The error_code overload does not throw on failure, and the path is returned even if the folder
  // could not be made.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace platform::ui
