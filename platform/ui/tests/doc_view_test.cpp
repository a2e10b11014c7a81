// The document/view printing sequence, the scrolling view, and input to disabled windows.

#include "platform/ui/doc_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

namespace {

// Positions and sizes are in dialog units, because these rows don't set the pixel flag. The tests
// reach the controls by id: 1000 for typing, 1001 for clicks.
constexpr ui::ControlTemplate kHostControls[] = {
    {1000, ui::ControlKind::kEdit, "", 5, 5, 60, 12, ui::WS_TABSTOP | ui::WS_BORDER},
    {1001, ui::ControlKind::kButton, "Go", 70, 5, 40, 14, ui::WS_TABSTOP},
};
// MS Shell Dlg 8 has base units {6, 13}, so the client area is 300 * 6 / 4 = 450 by 200 * 13 / 8 =
// 325 pixels. That leaves room for the 300 by 200 pixel view the tests place at its origin.
constexpr ui::DialogTemplate kHost{
    950, "Host", 300, 200, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kHostControls};

class Host : public ui::Dialog {
 public:
  Host() : Dialog(kHost) {}
  int clicks = 0;
  void OnGo() { ++clicks; }
  // The map is a function static, so it is built once and the returned pointer stays valid. It is
  // chained to the map of Dialog, which keeps the base class handlers reachable.
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<Host>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Clicked(1001, &Host::OnGo)});
    return &map;
  }
};

// Logs the framework's calls in order.
class LogView : public ui::ScrollView {
 public:
  std::vector<std::string> log;
  // 0xFFFF means the test gives no page count; OnPreparePrinting then leaves the print info as it
  // came.
  unsigned max_page = 0xFFFF;
  std::filesystem::path folder;

  // MM_LOENGLISH counts hundredths of an inch with y growing upwards, so (100, -100) is one inch
  // right of and one inch below the origin. A positive y would put the text above the page.
  void OnDraw(gfx::Canvas& dc) override {
    dc.SetMapMode(gfx::MM_LOENGLISH);
    dc.TextOut(100, -100, "page");
  }
  // The page limit and folder must be in info before DoPreparePrinting, which builds the printer
  // request from them. The log entry also comes first, so it is there even when the dialog is
  // cancelled.
  bool OnPreparePrinting(ui::PrintInfo& info) override {
    if (max_page != 0xFFFF) info.SetMaxPage(max_page);
    info.default_folder = folder;
    log.push_back("prepare printing");
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(gfx::Canvas& dc, ui::PrintInfo&) override {
    log.push_back(dc.IsPrinting() ? "begin" : "begin on screen");
  }
  // info is null when the canvas is prepared for the screen, so only printing calls reach the log.
  void OnPrepareDC(gfx::Canvas& dc, ui::PrintInfo* info) override {
    ScrollView::OnPrepareDC(dc, info);
    if (info) log.push_back(platform::text::Format("dc %u", info->m_nCurPage));
  }
  void OnPrint(gfx::Canvas& dc, ui::PrintInfo& info) override {
    log.push_back(platform::text::Format("print %u", info.m_nCurPage));
    ScrollView::OnPrint(dc, info);
  }
  void OnEndPrinting(gfx::Canvas&, ui::PrintInfo&) override { log.push_back("end"); }
};

// Counts page objects by searching the raw bytes, so it works only while the writer leaves them
// uncompressed. The lookahead rejects /Type /Pages, the page tree node, which would otherwise add
// to the count. A missing or empty file gives -1, not 0.
int PdfPages(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf{std::istreambuf_iterator<char>(in), {}};
  if (pdf.rfind("%PDF-", 0) != 0) return -1;
  const std::regex page(R"(/Type\s*/Page(?![A-Za-z]))");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The process id keeps test runs going on at the same time from sharing a file.
std::filesystem::path TempPdf(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("orbanth_docview_" + std::to_string(::getpid()) + "_" + name);
}

ui::PrintChoice ToFile(const std::filesystem::path& path) {
  ui::PrintChoice c;
  c.print_to_file = true;
  c.output_file = path.string();
  return c;
}

}  // namespace

TEST(ViewPrinting, RunsTheFrameworksSequenceAndPrintsOnePageWithoutACount) {
  testkit::Prompts prompts;
  Host host;
  ASSERT_TRUE(host.Create());
  LogView view;
  ASSERT_TRUE(view.CreateView(host, {0, 0, 300, 200}));
  const auto pdf = TempPdf("one.pdf");
  prompts.AnswerPrinter(ToFile(pdf));
  view.OnFilePrint();
  // With no page count, page 2 is still prepared, but the job ends there: "dc 2" has no "print 2"
  // after it.
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"prepare printing", "begin", "dc 1", "dc 1", "print 1", "dc 2", "end"}));
  EXPECT_EQ(PdfPages(pdf), 1);
  ASSERT_EQ(prompts.PrintRequests().size(), 1u);
  EXPECT_NE(prompts.PrintRequests()[0].flags & ui::PD_NOPAGENUMS, 0u);  // no pages to choose
  EXPECT_TRUE(prompts.PrintRequests()[0].default_file.empty());
  std::filesystem::remove(pdf);
}

TEST(ViewPrinting, TheDialogOffersAFileNamedAfterTheDocumentInTheViewsFolder) {
  testkit::Prompts prompts;
  Host host;
  ASSERT_TRUE(host.Create());
  LogView view;
  view.folder = std::filesystem::temp_directory_path() / ("orbanth_docview_data-" + std::to_string(::getpid()));
  ASSERT_TRUE(view.CreateView(host, {0, 0, 300, 200}));
  // Answers are queued before OnFilePrint, which has finished with the dialog when it returns. No
  // choice is given here, since the test looks only at the request.
  prompts.AnswerPrinter(std::nullopt);
  view.OnFilePrint();
  ASSERT_EQ(prompts.PrintRequests().size(), 1u);
  const std::filesystem::path offered = prompts.PrintRequests()[0].default_file;
  EXPECT_EQ(offered.parent_path(), view.folder);
  EXPECT_EQ(offered.extension(), ".pdf");
  EXPECT_FALSE(offered.stem().empty());
}

TEST(ViewPrinting, PrintsTheRangeTheDialogChose) {
  testkit::Prompts prompts;
  Host host;
  ASSERT_TRUE(host.Create());
  LogView view;
  view.max_page = 5;
  ASSERT_TRUE(view.CreateView(host, {0, 0, 300, 200}));
  const auto pdf = TempPdf("range.pdf");
  ui::PrintChoice choice = ToFile(pdf);
  choice.from_page = 2;
  choice.to_page = 3;
  prompts.AnswerPrinter(choice);
  view.OnFilePrint();
  std::vector<std::string> prints;
  for (const auto& s : view.log) {
    // rfind with position 0 is a prefix test; the trailing space keeps the match to the per-page
    // entries.
    if (s.rfind("print ", 0) == 0) prints.push_back(s);
  }
  EXPECT_EQ(prints, (std::vector<std::string>{"print 2", "print 3"}));
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_EQ(prompts.PrintRequests().at(0).max_page, 5);
  std::filesystem::remove(pdf);
}

TEST(ViewPrinting, AJobThatCannotStartSaysSoAndPrintsNothing) {
  testkit::Prompts prompts;
  Host host;
  ASSERT_TRUE(host.Create());
  LogView view;
  ASSERT_TRUE(view.CreateView(host, {0, 0, 300, 200}));
  ui::PrintChoice missing;
  missing.printer_name = "no such printer anywhere";
  prompts.AnswerPrinter(missing);
  view.OnFilePrint();
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Failed to start print job."});
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "print 1"), 0);
  // The end hook still runs after a failed start, so a view can release there what it set up in
  // OnBeginPrinting.
  EXPECT_EQ(view.log.back(), "end");
}

TEST(ScrollViewSizes, FollowTheMappingModeAndHideBarsThatAreNotNeeded) {
  Host host;
  ASSERT_TRUE(host.Create());
  host.ShowWindow(ui::SW_SHOW);
  LogView view;
  ASSERT_TRUE(view.CreateView(host, {0, 0, 300, 200}));
  view.SetScrollSizes(gfx::MM_LOENGLISH, {1000, 1000});  // ten inches each way
  int mode = 0;
  gfx::Size total, page, line;
  view.GetDeviceScrollSizes(mode, total, page, line);
  EXPECT_EQ(mode, gfx::MM_LOENGLISH);
  // 1000 hundredths of an inch at 96 pixels per inch is 960. With no page or line size given, a
  // page is a tenth of the total, 96, and a line a tenth of a page, 9.6 cut to 9.
  EXPECT_EQ(total, (gfx::Size{960, 960}));
  EXPECT_EQ(page, (gfx::Size{96, 96}));
  EXPECT_EQ(line, (gfx::Size{9, 9}));
  view.ScrollToPosition({0, -200});  // y grows upwards: two inches down
  EXPECT_EQ(view.GetDeviceScrollPosition(), (gfx::Point{0, 192}));
  EXPECT_EQ(view.GetScrollPosition(), (gfx::Point{0, -200}));
  view.ScrollToPosition({0, -100000});
  // The position is clamped so that the last row of the document meets the bottom of the visible
  // area. That area is 200 pixels high less the horizontal bar, which shows because 960 is wider
  // than the view.
  EXPECT_EQ(view.GetDeviceScrollPosition().y, 960 - (200 - ui::ScrollView::kBarWidth));

  // The screen canvas starts at the scroll position; a printer's does not.
  gfx::Image screen = gfx::Image::Create(10, 10);
  gfx::Canvas dc(screen);
  view.OnPrepareDC(dc, nullptr);
  EXPECT_EQ(dc.GetMapMode(), gfx::MM_LOENGLISH);
  EXPECT_EQ(dc.GetViewportOrg(), (gfx::Point{0, -view.GetDeviceScrollPosition().y}));

  // 100 by 100 pixels fits the view, so neither bar is needed. The view was at its lowest
  // position, so the new sizes must also bring it back to the origin.
  view.SetScrollSizes(gfx::MM_TEXT, {100, 100});
  EXPECT_FALSE(view.GetDlgItem(ui::ScrollView::kVertScrollId).IsWindowVisible());
  EXPECT_FALSE(view.GetDlgItem(ui::ScrollView::kHorzScrollId).IsWindowVisible());
  EXPECT_EQ(view.GetDeviceScrollPosition(), (gfx::Point{0, 0}));
}

TEST(DisabledWindow, TakesNoInputUntilEnabledAgain) {
  Host host;
  ASSERT_TRUE(host.Create());
  host.ShowWindow(ui::SW_SHOW);
  testkit::Driver d(host);
  host.EnableWindow(false);
  EXPECT_FALSE(host.IsWindowEnabled());
  EXPECT_FALSE(d.Click(1001));
  EXPECT_FALSE(d.Type(1000, "7"));
  // Both controls end above y = 31 in pixels, so this click is aimed at the bare dialog, not at a
  // control.
  EXPECT_FALSE(d.LeftClickAt({150, 150}));
  EXPECT_FALSE(d.CloseBox());
  EXPECT_EQ(host.clicks, 0);
  host.EnableWindow(true);
  EXPECT_TRUE(d.Click(1001));
  // Exactly one click: the one refused while the window was disabled was dropped, not held back
  // for later.
  EXPECT_EQ(host.clicks, 1);
}
