// The hidden print frame with its print document, child frame and a report view, set up as
// start-up sets it up, then driven as the printing windows and the user drive it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/common/child_frame.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/user_input.h"

namespace gui {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// The view paints its square in this blue on the white page, so a pixel probe tells inside from
// outside by comparing with these two colours.
constexpr gfx::Color kScreenBlue = gfx::RGB(0, 0, 200);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);

// A report view as the report layouts are written: twips, content below the origin, a page
// count of two, and the printing flag of the print view.
class ReportView : public ui::ScrollView {
 public:
  // One record per OnPrint call, taken while the page is being printed. It lets a test check the
  // page order, and that the printing flag was up and the canvas was a printer at that moment.
  struct Page {
    unsigned number = 0;
    int printing_flag = 0;
    bool printer = false;
  };
  // Raised by OnBeginPrinting and dropped by OnEndPrinting, so 0 after a job shows that the end of
  // printing was reached.
  int m_bPrinting = 0;
  std::vector<Page> printed;

  // The scroll sizes are in pixels although OnDraw works in twips. The scroll figures expected
  // below follow from 1200 by 1280: a last position of 1279, a page of 120 across and a line of 12
  // down.
  void OnUpdate(ui::View*, std::intptr_t) override { SetScrollSizes(gfx::MM_TEXT, {1200, 1280}); }
  void OnDraw(gfx::Canvas& dc) override {
    dc.SetMapMode(gfx::MM_TWIPS);
    dc.SelectStockObject(gfx::NULL_PEN);
    dc.SelectBrush(gfx::Brush::Solid(kScreenBlue));
    // MM_TWIPS has 1440 units to the inch and its y axis points up, so drawing below the origin
    // needs negative y. At 96 pixels an inch the square covers pixels 96 to 192 both ways.
    dc.Rectangle(1440, -1440, 2880, -2880);  // one inch square, one inch in
    dc.SelectFont(
        gfx::Font::Create(300, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    // 4320 twips is three inches, pixel 288 on screen, which keeps the text clear of the pixels
    // the scrolling test probes.
    dc.TextOut(1440, -4320, platform::text::Format("Formula report, page %u", page_));
  }
  bool OnPreparePrinting(ui::PrintInfo& info) override {
    // The last page has to be set before DoPreparePrinting, which puts the print request to the
    // user; the request is then expected to offer pages 1 to 2.
    info.SetMaxPage(2);
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(gfx::Canvas&, ui::PrintInfo&) override { m_bPrinting = 1; }
  void OnEndPrinting(gfx::Canvas&, ui::PrintInfo&) override { m_bPrinting = 0; }
  void OnPrint(gfx::Canvas& dc, ui::PrintInfo& info) override {
    printed.push_back({info.m_nCurPage, m_bPrinting, dc.IsPrinting()});
    // OnDraw gets no PrintInfo, so the page number reaches it through page_. It goes back to 1
    // after the base class has drawn the page, so later screen drawing shows page 1 again.
    page_ = info.m_nCurPage;
    ScrollView::OnPrint(dc, info);
    page_ = 1;
  }

  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<ReportView>;
    // Built once, on the first call, and chained to ScrollView's map. The entries bind the three
    // print commands to handlers inherited from View; a message not listed here goes on to the
    // parent map.
    static const ui::MessageMap map(ScrollView::GetThisMessageMap(),
                                    {
                                        M::Clicked(ui::ID_FILE_PRINT, &View::OnFilePrint),
                                        M::Clicked(ui::ID_FILE_PRINT_DIRECT, &View::OnFilePrintDirect),
                                        M::Clicked(ui::ID_FILE_PRINT_PREVIEW, &View::OnFilePrintPreview),
                                    });
    return &map;
  }

 private:
  unsigned page_ = 1;
};

// The colour-difference viewer as far as the frame sees it: a top-level window by title.
constexpr ui::ControlTemplate kViewerControls[] = {
    {1001, ui::ControlKind::kButton, "Print Out", 10, 10, 60, 14, ui::WS_TABSTOP},
};
// Viewers made from this template share one title, so a search by title cannot tell two of them
// apart.
constexpr ui::DialogTemplate kViewerTemplate{90,
                                             "Color Difference",
                                             120,
                                             40,
                                             "MS Shell Dlg",
                                             8,
                                             ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
                                             kViewerControls};

class Viewer : public ui::Dialog {
 public:
  Viewer() : Dialog(kViewerTemplate) {}
  int paints = 0;
  // Only counts, so that a test can see whether the window was asked to repaint.
  void OnPaint() { ++paints; }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<Viewer>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Paint(&Viewer::OnPaint)});
    return &map;
  }
};

// The fixture owns the document template and the frame. document_ and view_ are plain pointers to
// objects the template created in SetUp, and must not be used once TearDown has destroyed the
// frame.
class PrintFrameTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    // The chosen printer is shared by the whole program and one test sets it to "Office", so it is
    // cleared both here and in TearDown.
    ui::SetAppPrinter({});
    doc_template_ = std::make_unique<ui::MultiDocTemplate>(
        kPrintDocumentResourceId, std::string(kPrintDocumentStrings), &COrbanthDoc::CreateObject,
        &CChildFrame::CreateObject, [] { return std::make_unique<ReportView>(); }, PrintDocumentMenu());
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(PrintFrameResources()));
    document_ = doc_template_->OpenDocumentFile(*frame_);
    // A failed open stops SetUp here, before the active child frame is used.
    ASSERT_NE(document_, nullptr);
    frame_->MDIGetActive()->MDIMaximize();
    // Each test begins with the frame hidden, as it is after start-up, and calls ShowPrintFrame
    // when it needs it visible.
    frame_->ShowWindow(ui::SW_HIDE);
    // The cast holds because the view factory given to the template makes nothing but ReportView.
    view_ = static_cast<ReportView*>(frame_->MDIGetActive()->GetActiveView());
  }
  void TearDown() override {
    // The frame goes first, while the template that opened its document still exists.
    frame_.reset();
    doc_template_.reset();
    ui::SetAppPrinter({});
    DriveRootTest::TearDown();
  }

  // What a print button does: find the frame by its class and show it.
  static ui::Window ShowPrintFrame() {
    ui::Window frame = ui::FindWindow(kPrintFrameClass, {});
    frame.ShowWindow(ui::SW_SHOW);
    return frame;
  }
  // A click on the menu bar's item `index`.
  void ClickMenu(testkit::Driver& d, std::size_t index) {
    const auto items = frame_->MenuBarItemRects();
    // A failed assertion returns from this helper only, so the click is skipped but the calling
    // test carries on. The index depends on the menu in use: Help is item 2 with a document open
    // and item 1 without.
    ASSERT_LT(index, items.size());
    d.LeftClickAt(items[index].CenterPoint());
  }
  static ui::PrintChoice ToFile(const std::filesystem::path& path) {
    ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = path.string();
    return c;
  }

  std::unique_ptr<ui::MultiDocTemplate> doc_template_;
  std::unique_ptr<CMainFrame> frame_;
  ui::Document* document_ = nullptr;
  ReportView* view_ = nullptr;
};

// Checks the state SetUp leaves: a hidden frame found by its own class, one maximized child
// holding one document, an empty tool bar and a status bar of four panes.
TEST_F(PrintFrameTest, StartsHiddenWithOneDocumentUnderItsOwnClass) {
  EXPECT_FALSE(ui::Window(*frame_).IsWindowVisible());
  EXPECT_TRUE(ui::GetWindowClassInfo(kPrintFrameClass, nullptr));
  EXPECT_EQ(frame_->GetClassName(), kPrintFrameClass);
  EXPECT_EQ(ui::FindWindow(kPrintFrameClass, {}), ui::Window(*frame_));
  EXPECT_EQ(frame_->GetClientRect(), (gfx::Rect{0, 0, kPrintFrameSize, kPrintFrameSize}));
  EXPECT_EQ(document_->GetTitle(), "Orbanth1");
  EXPECT_EQ(ui::Window(*frame_).GetWindowText(), "Orbanth - Orbanth1");
  EXPECT_EQ(doc_template_->DocumentCount(), 1u);
  EXPECT_EQ(frame_->ChildFrameCount(), 1);
  EXPECT_TRUE(frame_->MDIGetActive()->IsZoomed());
  EXPECT_NE(dynamic_cast<COrbanthDoc*>(document_), nullptr);
  EXPECT_EQ(frame_->tool_bar.GetDlgCtrlID(), ui::AFX_IDW_TOOLBAR);
  EXPECT_EQ(frame_->tool_bar.GetButtonCount(), 0);
  EXPECT_EQ(frame_->status_bar.GetDlgCtrlID(), ui::AFX_IDW_STATUS_BAR);
  // Asserted rather than expected because the next check reads pane 3, the last of the four.
  ASSERT_EQ(frame_->status_bar.GetCount(), 4);
  EXPECT_EQ(frame_->status_bar.GetItemID(3), ui::ID_INDICATOR_SCRL);

  // Other windows of the program keep the dialogs' class: a search finds the frame only.
  Viewer other;
  ASSERT_TRUE(other.Create());
  EXPECT_EQ(ui::FindWindow(kPrintFrameClass, {}), ui::Window(*frame_));
  EXPECT_EQ(ui::FindWindow("#32770", "Color Difference"), ui::Window(other));
}

TEST_F(PrintFrameTest, TheViewDrawsTheReportOnScreenAndScrolls) {
  ShowPrintFrame();
  testkit::Driver d(*view_);
  // One inch in from the view's corner at the screen's 96 pixels an inch.
  EXPECT_EQ(d.Pixel(100, 100), kScreenBlue);
  // The square's left edge is at pixel 96 and its bottom edge at 192, so 95 lies just outside on
  // the left and 192 is the first row below.
  EXPECT_EQ(d.Pixel(95, 100), kWhite);
  EXPECT_EQ(d.Pixel(100, 192), kWhite);
  EXPECT_TRUE(d.Visible(ui::ScrollView::kVertScrollId));
  EXPECT_TRUE(d.Visible(ui::ScrollView::kHorzScrollId));
  ui::ScrollInfo info;
  ASSERT_TRUE(d.Get<ui::ScrollBar>(ui::ScrollView::kVertScrollId).GetScrollInfo(&info));
  // Positions count from 0, so a height of 1280 pixels ends at 1279.
  EXPECT_EQ(info.nMax, 1279);
  // The visible height depends on how the frame lays out its bars, so it is read from the scroll
  // bar instead of being written down.
  const int shown = static_cast<int>(info.nPage);

  // Scrolling down by 50 moves the square from rows 96 to 192 up to rows 46 to 142: row 50 is now
  // inside it and row 150 below it.
  d.Scroll(ui::ScrollView::kVertScrollId, ui::SB_THUMBPOSITION, 50);
  EXPECT_EQ(view_->GetDeviceScrollPosition(), (gfx::Point{0, 50}));
  EXPECT_EQ(d.Pixel(100, 50), kScreenBlue);
  EXPECT_EQ(d.Pixel(100, 150), kWhite);
  EXPECT_EQ(d.Get<ui::ScrollBar>(ui::ScrollView::kVertScrollId).GetScrollPos(), 50);

  d.Scroll(ui::ScrollView::kVertScrollId, ui::SB_LINEDOWN);
  // In whole numbers 1280 / 10 is 128 and 128 / 10 is 12, so the position goes from 50 to 62.
  EXPECT_EQ(view_->GetDeviceScrollPosition().y, 62);  // a line is a tenth of a tenth of the drawing
  d.Scroll(ui::ScrollView::kVertScrollId, ui::SB_BOTTOM);
  // The lowest position still fills the window: the full height less the part shown.
  EXPECT_EQ(view_->GetDeviceScrollPosition().y, 1280 - shown);
  d.Wheel({300, 300}, ui::WHEEL_DELTA);
  // One wheel notch away from the user scrolls up by three lines, 3 * 12 = 36 pixels.
  EXPECT_EQ(view_->GetDeviceScrollPosition().y, 1280 - shown - 36);
  d.Scroll(ui::ScrollView::kVertScrollId, ui::SB_TOP);
  // A page across is a tenth of the width, 1200 / 10 = 120. The view is taken back to the top
  // first, so the expected point has y at 0.
  d.Scroll(ui::ScrollView::kHorzScrollId, ui::SB_PAGERIGHT);
  EXPECT_EQ(view_->GetDeviceScrollPosition(), (gfx::Point{120, 0}));
  EXPECT_EQ(d.Pixel(50, 100), kScreenBlue);  // the square now lies at -24 to 72
  EXPECT_EQ(d.Pixel(80, 100), kWhite);
  d.Scroll(ui::ScrollView::kHorzScrollId, ui::SB_LEFT);
  EXPECT_TRUE(testkit::Screenshot(*frame_, "print_frame.png"));
}

TEST_F(PrintFrameTest, ClosingOnlyHidesAndAPrintButtonShowsTheSameDocument) {
  ShowPrintFrame();
  testkit::Driver d(*frame_);
  ASSERT_TRUE(d.CloseBox());
  // The window must outlive its close box, because the print buttons find it again by class and
  // show it.
  EXPECT_TRUE(frame_->IsWindow());
  EXPECT_FALSE(ui::Window(*frame_).IsWindowVisible());

  ui::Window again = ShowPrintFrame();
  EXPECT_EQ(again, ui::Window(*frame_));
  EXPECT_TRUE(again.IsWindowVisible());
  // Comparing pointers proves that the view and document are the very same objects, not new ones
  // that look alike.
  EXPECT_EQ(frame_->MDIGetActive()->GetActiveView(), view_);
  EXPECT_EQ(frame_->MDIGetActive()->GetActiveDocument(), document_);
  EXPECT_EQ(doc_template_->DocumentCount(), 1u);
  EXPECT_EQ(again.GetWindowText(), "Orbanth - Orbanth1");
}

TEST_F(PrintFrameTest, ClosingGivesThePrintingViewerBackItsInput) {
  Viewer first, second;
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  first.ShowWindow(ui::SW_SHOW);
  second.ShowWindow(ui::SW_SHOW);
  // The second viewer's "Print Out": show the frame, disable itself. Both share one title.
  ShowPrintFrame();
  // The title cannot say which viewer is printing, so the registration does. Closing the frame
  // must enable the second viewer and leave the first one disabled.
  RegisterPrintingViewer(second);
  first.EnableWindow(false);
  second.EnableWindow(false);
  EXPECT_FALSE(ui::input::Click(second.GetDlgItem(1001)));  // a disabled window takes no input
  // Paints still waiting from showing the viewers are dealt with before counting, so that a later
  // rise comes from closing the frame.
  ui::input::ProcessEvents();
  const int paints_before = second.paints;

  testkit::Driver d(*frame_);
  ASSERT_TRUE(d.CloseBox());
  EXPECT_FALSE(ui::Window(*frame_).IsWindowVisible());
  EXPECT_TRUE(second.IsWindowEnabled());
  EXPECT_FALSE(first.IsWindowEnabled());
  // The repaint asked for on closing is delivered only when events are processed.
  ui::input::ProcessEvents();
  EXPECT_GT(second.paints, paints_before);
  EXPECT_TRUE(ui::input::Click(second.GetDlgItem(1001)));
}

TEST_F(PrintFrameTest, TheChildFrameCannotBeClosedAndExitDoesNothingWithTheDocument) {
  ShowPrintFrame();
  testkit::Prompts prompts;
  testkit::Driver d(*frame_);
  const gfx::Rect close_box = frame_->ChildCloseBoxRect();
  // A maximized child has its close box in the frame's menu bar. With an empty rectangle the click
  // would hit nothing and the test would pass without trying the box.
  ASSERT_FALSE(close_box.IsEmpty());
  d.LeftClickAt(close_box.CenterPoint());
  d.PressKey(ui::VK_F1 + 3, ui::MK_CONTROL);  // Ctrl+F4
  // The answer is queued before the click, so it is already waiting when the menu opens.
  prompts.AnswerMenu(ui::ID_APP_EXIT);
  ClickMenu(d, 0);
  ui::input::ProcessEvents();
  EXPECT_EQ(frame_->ChildFrameCount(), 1);
  EXPECT_EQ(frame_->MDIGetActive()->GetActiveView(), view_);
  // With a document open, Exit leaves the frame visible as well as the document; without one it
  // hides the frame.
  EXPECT_TRUE(ui::Window(*frame_).IsWindowVisible());
  ASSERT_EQ(prompts.Menus().size(), 1u);
  EXPECT_EQ(prompts.Menus()[0], (std::vector<std::string>{"&Print...\tCtrl+P", "P&rint Setup...", "E&xit"}));

  // Cascade takes the child out of its maximized state, which the IsZoomed check at the end relies
  // on.
  prompts.AnswerMenu(ui::ID_WINDOW_CASCADE);
  ClickMenu(d, 1);
  EXPECT_EQ(prompts.Menus()[1], (std::vector<std::string>{"&Cascade", "&Tile"}));
  // Alt with an item's underlined letter opens it as a press on it does.
  prompts.AnswerMenu(0);
  // An answer of 0 chooses no command, so the menu is only opened and recorded.
  d.PressKey('F', ui::MK_ALT);
  prompts.AnswerMenu(0);
  d.PressKey('W', ui::MK_ALT);
  d.PressKey('Q', ui::MK_ALT);  // no item has it
  // Two clicks and the letters F and W make four menus; Q must not add a fifth.
  ASSERT_EQ(prompts.Menus().size(), 4u);
  EXPECT_EQ(prompts.Menus()[2], prompts.Menus()[0]);
  EXPECT_EQ(prompts.Menus()[3], prompts.Menus()[1]);
  EXPECT_FALSE(frame_->MDIGetActive()->IsZoomed());
  EXPECT_EQ(frame_->ChildFrameCount(), 1);
}

// The Help menu's About item opens the about box, with and without the print document.
TEST_F(PrintFrameTest, AboutOpensTheAboutBoxFromEitherHelpMenu) {
  ShowPrintFrame();
  testkit::Prompts prompts;
  testkit::Driver d(*frame_);
  std::vector<std::string> captions;
  // Serves both about boxes: it notes the caption and presses OK. It has to be registered before
  // each menu click, since the box is modal and nothing after the click runs until it closes.
  const auto close_about = [&](testkit::Driver& about) {
    captions.push_back(about.dialog().GetWindowText());
    about.Click(ui::IDOK);
  };
  testkit::OnNextModal(close_about);
  prompts.AnswerMenu(ui::ID_APP_ABOUT);
  ClickMenu(d, 2);
  ASSERT_EQ(prompts.Menus().size(), 1u);
  EXPECT_EQ(prompts.Menus()[0], (std::vector<std::string>{"&About Orbanth..."}));

  // A second frame loaded with no document, which has the shorter menu bar.
  CMainFrame bare;
  ASSERT_TRUE(bare.LoadFrame(PrintFrameResources()));
  bare.ShowWindow(ui::SW_SHOW);
  testkit::OnNextModal(close_about);
  prompts.AnswerMenu(ui::ID_APP_ABOUT);
  testkit::Driver bare_driver(bare);
  bare_driver.LeftClickAt(bare.MenuBarItemRects().at(1).CenterPoint());
  EXPECT_EQ(captions, (std::vector<std::string>{"About Orbanth", "About Orbanth"}));
  // Nothing left over means that both about boxes really opened and used up their scripts.
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  EXPECT_TRUE(ui::Window(*frame_).IsWindowVisible());
}

TEST_F(PrintFrameTest, ExitWithoutADocumentHidesTheFrame) {
  CMainFrame bare;
  ASSERT_TRUE(bare.LoadFrame(PrintFrameResources()));
  EXPECT_EQ(ui::Window(bare).GetWindowText(), "Orbanth");
  bare.ShowWindow(ui::SW_SHOW);
  testkit::Prompts prompts;
  prompts.AnswerMenu(ui::ID_APP_EXIT);
  testkit::Driver d(bare);
  d.LeftClickAt(bare.MenuBarItemRects().at(0).CenterPoint());
  ASSERT_EQ(prompts.Menus().size(), 1u);
  // Without a document the menu has no Print item, only the printer setup and Exit.
  EXPECT_EQ(prompts.Menus()[0], (std::vector<std::string>{"P&rint Setup...", "E&xit"}));
  EXPECT_FALSE(ui::Window(bare).IsWindowVisible());
  EXPECT_TRUE(bare.IsWindow());
}

TEST_F(PrintFrameTest, FilePrintWritesATwoPagePdf) {
  ShowPrintFrame();
  testkit::Prompts prompts;
  testkit::Driver d(*frame_);
  const auto pdf = root_ / "report.pdf";
  prompts.AnswerPrinter(ToFile(pdf));
  prompts.AnswerMenu(ui::ID_FILE_PRINT);
  ClickMenu(d, 0);

  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(testing::PdfPages(pdf), 2);
  ASSERT_EQ(view_->printed.size(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    // Pages count from 1, hence i + 1, and they must arrive in order.
    EXPECT_EQ(view_->printed[i].number, i + 1);
    EXPECT_EQ(view_->printed[i].printing_flag, 1);
    EXPECT_TRUE(view_->printed[i].printer);
  }
  EXPECT_EQ(view_->m_bPrinting, 0);
  ASSERT_EQ(prompts.PrintRequests().size(), 1u);
  EXPECT_EQ(prompts.PrintRequests()[0].min_page, 1);
  EXPECT_EQ(prompts.PrintRequests()[0].max_page, 2);
  // Since the view gives its last page, the dialog must leave the choice of a page range open.
  EXPECT_EQ(prompts.PrintRequests()[0].flags & ui::PD_NOPAGENUMS, 0u);

  // Ctrl+P prints the same way; a cancelled print dialog prints nothing.
  const auto again = root_ / "again.pdf";
  prompts.AnswerPrinter(ToFile(again));
  d.PressKey('P', ui::MK_CONTROL);
  EXPECT_EQ(testing::PdfPages(again), 2);
  prompts.AnswerPrinter(std::nullopt);
  d.PressKey('P', ui::MK_CONTROL);
  // Two jobs of two pages make four records. The cancelled third adds none, though its dialog
  // still counts among the three requests.
  EXPECT_EQ(view_->printed.size(), 4u);
  EXPECT_EQ(prompts.PrintRequests().size(), 3u);
  EXPECT_EQ(prompts.Count(), 0u);  // no failure message
}

TEST_F(PrintFrameTest, PrintSetupChoosesTheProgramsPrinter) {
  ShowPrintFrame();
  testkit::Prompts prompts;
  testkit::Driver d(*frame_);
  ui::PrintChoice office;
  office.printer_name = "Office";
  office.landscape = true;
  prompts.AnswerPrinter(office);
  prompts.AnswerMenu(ui::ID_FILE_PRINT_SETUP);
  ClickMenu(d, 0);
  ASSERT_EQ(prompts.PrintRequests().size(), 1u);
  // Setup goes through the same chooser as printing; this flag tells the two apart.
  EXPECT_TRUE(prompts.PrintRequests()[0].setup_only);
  EXPECT_EQ(ui::AppPrinter().printer_name, "Office");
  EXPECT_TRUE(ui::AppPrinter().landscape);

  // The print dialog starts from it.
  prompts.AnswerPrinter(std::nullopt);
  // Cancelled on purpose: only the printer that the dialog was opened with matters here.
  d.PressKey('P', ui::MK_CONTROL);
  ASSERT_EQ(prompts.PrintRequests().size(), 2u);
  EXPECT_EQ(prompts.PrintRequests()[1].printer_name, "Office");
}

TEST_F(PrintFrameTest, AHeadlessRunPrintsAndPreviewsIntoPdfFiles) {
  const auto folder = root_ / "print";
  ::setenv("ORBANTH_PRINT_DIR", folder.c_str(), 1);
  // The output file takes its name from the document's title, Orbanth1.
  const auto pdf = folder / "Orbanth1.pdf";
  // With a printer chooser installed the job could ask for a choice instead of going to the
  // folder, so its absence is checked before printing.
  ASSERT_FALSE(ui::PrinterChooserInstalled());
  EXPECT_TRUE(frame_->OnCmdMsg(ui::ID_FILE_PRINT));
  EXPECT_EQ(testing::PdfPages(pdf), 2);
  // Removed so that the next page count can only come from a file the preview wrote itself.
  std::filesystem::remove(pdf);
  EXPECT_TRUE(frame_->OnCmdMsg(ui::ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(testing::PdfPages(pdf), 2);
  EXPECT_EQ(view_->m_bPrinting, 0);
  ::unsetenv("ORBANTH_PRINT_DIR");
}

}  // namespace
}  // namespace gui
