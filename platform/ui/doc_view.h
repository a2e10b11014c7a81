#pragma once
// The framework's document/view arrangement that reports print through: a document, views
// whose one draw routine (OnDraw) serves the screen, the print preview and the printer, and the
// scrolling view. Views live in the child frames of a multiple-document frame (frame_wnd.h).
//
// Printing, as the framework runs it (View::OnFilePrint, which a view's message map binds to
// ID_FILE_PRINT): OnPreparePrinting (DoPreparePrinting shows the print dialog), then
// OnBeginPrinting, then for every page OnPrepareDC and OnPrint (OnDraw by default), then
// OnEndPrinting. A view that sets no page count prints one page. Print preview runs the same
// sequence on preview pages.
//
// In a headless run without a printer chooser nobody can choose a printer or look at a preview:
// printing, direct printing and preview then write "<document title>.pdf" into
// PrintOutputFolder().

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"
#include "platform/ui/dialog.h"
#include "platform/ui/print_dialog.h"

namespace platform::ui {

// Command and window ids of the framework.
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int AFX_IDW_PANE_FIRST = 59648;

class View;

// The framework's archive, for documents that serialise their contents.
class Archive {
 public:
  enum Mode { store = 0, load = 1 };
  explicit Archive(Mode mode) : mode_(mode) {}
  bool IsStoring() const { return mode_ == store; }
  bool IsLoading() const { return mode_ == load; }

 private:
  Mode mode_;
};

class Document {
 public:
  Document() = default;
  virtual ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // A new, empty document: DeleteContents, then not modified. False stops its creation.
  virtual bool OnNewDocument();
  virtual void DeleteContents() {}
  virtual void Serialize(Archive& archive);

  const std::string& GetTitle() const { return title_; }
  virtual void SetTitle(std::string title);
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // OnUpdate of every view of the document but `sender`.
  void UpdateAllViews(View* sender, std::intptr_t hint = 0);
  const std::vector<View*>& GetViews() const { return views_; }
  void AddView(View* view);
  void RemoveView(View* view);

 private:
  std::string title_;
  bool modified_ = false;
  std::vector<View*> views_;
};

// What a print job and its pages are (the framework's print information).
struct PrintInfo {
  bool m_bDirect = false;   // printing without the print dialog
  bool m_bPreview = false;  // print preview
  bool m_bContinuePrinting = true;
  unsigned m_nCurPage = 1;
  Rect m_rectDraw;     // the page's printable area, device units
  PrintChoice choice;  // the printer or file chosen by DoPreparePrinting
  // Where the print dialog offers a PDF file, named after the document (host path); empty:
  // the dialog's own choice.
  std::filesystem::path default_folder;
  print::PageSetup setup;  // the page the job prints on
  // The job being printed, for layouts that end and start pages themselves; null on the
  // screen and in preview.
  print::PrintJob* job = nullptr;

  void SetMinPage(unsigned page) { min_page_ = page; }
  void SetMaxPage(unsigned page) { max_page_ = page; }
  unsigned GetMinPage() const { return min_page_; }
  unsigned GetMaxPage() const { return max_page_; }  // 0xFFFF: not known
  unsigned GetFromPage() const;                      // the dialog's range, else the whole document
  unsigned GetToPage() const;

 private:
  unsigned min_page_ = 1, max_page_ = 0xFFFF;
};

// A view: a child window of a frame that draws its document with OnDraw. The screen drawing
// is OnPrepareDC then OnDraw on the view's client canvas, on a white background.
class View : public Dialog {
 public:
  View();
  ~View() override;

  // Creates the view window in `parent` (a child frame) over `rect` of its client area.
  bool CreateView(Window parent, const Rect& rect, int id = AFX_IDW_PANE_FIRST);
  Document* GetDocument() const { return document_; }

  virtual void OnDraw(gfx::Canvas& dc) = 0;
  virtual void OnInitialUpdate();                           // OnUpdate(nullptr, 0)
  virtual void OnUpdate(View* sender, std::intptr_t hint);  // repaints the view
  // Prepares a canvas for OnDraw; on a printer with an unknown page count only page 1 prints.
  virtual void OnPrepareDC(gfx::Canvas& dc, PrintInfo* info = nullptr);
  virtual bool OnPreparePrinting(PrintInfo& info);  // DoPreparePrinting
  // The print dialog, or the program's printer for direct printing and preview (see the top);
  // false when the user cancels.
  bool DoPreparePrinting(PrintInfo& info);
  virtual void OnBeginPrinting(gfx::Canvas& dc, PrintInfo& info);
  virtual void OnPrint(gfx::Canvas& dc, PrintInfo& info);  // OnDraw
  virtual void OnEndPrinting(gfx::Canvas& dc, PrintInfo& info);

  // The framework's print commands, for a view's message map.
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();

  // Default handlings of the view's message map.
  void OnPaint();
  gfx::Brush OnCtlColor(gfx::Canvas& dc, Window wnd, int ctl_color);

  bool PreTranslateMessage(Msg& msg) override;  // a view presses no dialog buttons
  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();

 protected:
  // The controls of the view window (a scrolling view's scroll bars).
  virtual std::vector<ControlTemplate> ViewControls() const { return {}; }

 private:
  friend class Document;
  void Print(PrintInfo& info);
  void RunJob(PrintInfo& info);
  void Preview(PrintInfo& info);
  Document* document_ = nullptr;
  std::vector<ControlTemplate> controls_;
  DialogTemplate template_;
};

// A view that scrolls over a drawing larger than its window, with scroll bars that appear when
// the drawing does not fit.
class ScrollView : public View {
 public:
  static constexpr Size sizeDefault{0, 0};
  static constexpr int kHorzScrollId = 59904;
  static constexpr int kVertScrollId = 59920;
  static constexpr int kBarWidth = 17;

  // Total, page and line sizes in logical units of `map_mode`; the default page is a tenth of
  // the total, the default line a tenth of the page.
  void SetScrollSizes(int map_mode, Size total, Size page = sizeDefault, Size line = sizeDefault);
  Size GetTotalSize() const { return total_log_; }
  Point GetScrollPosition() const;        // logical units
  Point GetDeviceScrollPosition() const;  // pixels
  void ScrollToPosition(Point logical);
  void GetDeviceScrollSizes(int& map_mode, Size& total, Size& page, Size& line) const;

  void OnPrepareDC(gfx::Canvas& dc, PrintInfo* info = nullptr) override;

  void OnHScroll(int code, int pos, ScrollBar bar);
  void OnVScroll(int code, int pos, ScrollBar bar);
  bool OnMouseWheel(unsigned flags, short delta, Point pt);
  void OnSize(unsigned type, int cx, int cy);

  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();

 protected:
  std::vector<ControlTemplate> ViewControls() const override;

 private:
  void UpdateBars();
  void ScrollToDevicePosition(Point device);
  Point Clamped(Point device) const;
  Size ViewSize() const;  // the client area the bars leave
  int map_mode_ = gfx::MM_TEXT;
  Size total_log_, total_dev_, page_dev_, line_dev_;
  Point pos_;
};

// The program's printer (the framework's print set-up): what printing without the dialog and
// preview use, and what the print dialog starts from.
PrintChoice AppPrinter();
void SetAppPrinter(const PrintChoice& printer);
// The framework's Print Setup command: the print set-up dialog, whose choice becomes the
// program's printer.
void AppFilePrintSetup(Window owner = {});

// Where a headless run's printing goes: $ORBANTH_PRINT_DIR, else <temp>/orbanth-print.
std::filesystem::path PrintOutputFolder();

}  // namespace platform::ui
