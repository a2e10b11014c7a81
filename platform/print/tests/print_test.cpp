#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/print/preview.h"
#include "platform/print/print_job.h"

namespace platform::print {
namespace {

using namespace platform::gfx;

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("orbanth_print_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Page objects of a PDF (the page tree node is "/Type /Pages" and does not count).
int PdfPages(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf{std::istreambuf_iterator<char>(in), {}};
  if (pdf.rfind("%PDF-", 0) != 0) return -1;
  const std::regex page(R"(/Type\s*/Page(?![A-Za-z]))");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Draws the kind of page the reports draw: twips mapping, text at negative y, lines.
void DrawReportPage(Canvas& dc, int page) {
  dc.SetMapMode(MM_TWIPS);
  Font f;
  f.face = "MS Gothic";
  f.height = 200;
  f.charset = SHIFTJIS_CHARSET;
  dc.SelectFont(f);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, -700, page == 0 ? "First page 日本語" : "Second page");
  dc.MoveTo(700, -1000);
  dc.LineTo(9000, -1000);
  dc.SelectBrush(Brush::Hatched(HS_CROSS, RGB(0, 0, 255)));
  dc.Rectangle(700, -1200, 3000, -2400);
}

TEST(PrintJobPdf, TwoPagesGiveAPdfWithTwoPages) {
  TempDir dir;
  PageSetup setup;
  setup.margin_left_mm = setup.margin_right_mm = 10;
  setup.margin_top_mm = setup.margin_bottom_mm = 15;
  auto job = PrintJob::ToPdf(dir / "report.pdf", setup, "Report");
  for (int page = 0; page < 2; ++page) {
    Canvas* dc = job->StartPage();
    ASSERT_NE(dc, nullptr) << job->Error();
    EXPECT_EQ(job->StartPage(), dc);  // still the same page
    EXPECT_TRUE(dc->IsPrinting());
    EXPECT_EQ(dc->GetMapMode(), MM_TEXT);
    DrawReportPage(*dc, page);
    EXPECT_TRUE(job->EndPage());
  }
  EXPECT_FALSE(job->EndPage());  // no page open
  ASSERT_TRUE(job->EndDoc()) << job->Error();
  EXPECT_EQ(job->PagesPrinted(), 2);
  EXPECT_EQ(PdfPages(dir / "report.pdf"), 2);
  EXPECT_EQ(job->StartPage(), nullptr);  // the document has ended
  EXPECT_FALSE(job->Error().empty());
}

// The attribute context between pages answers for the page and draws onto none.
TEST(PrintJobPdf, InformationCanvasAnswersForThePagesAndDrawsNowhere) {
  TempDir dir;
  PageSetup setup;
  setup.landscape = true;
  setup.dpi = 300;
  auto job = PrintJob::ToPdf(dir / "info.pdf", setup);
  const auto info = job->InformationCanvas();
  EXPECT_TRUE(info->IsPrinting());
  DrawReportPage(*info, 0);
  Canvas* page = job->StartPage();
  ASSERT_NE(page, nullptr) << job->Error();
  for (int caps : {HORZRES, VERTRES, LOGPIXELSX, PHYSICALWIDTH, PHYSICALOFFSETY, TECHNOLOGY}) {
    EXPECT_EQ(info->GetDeviceCaps(caps), page->GetDeviceCaps(caps)) << caps;
  }
  EXPECT_GT(info->GetDeviceCaps(HORZRES), info->GetDeviceCaps(VERTRES));  // landscape
  ASSERT_TRUE(job->EndDoc());
  EXPECT_EQ(PdfPages(dir / "info.pdf"), 1);
  const auto plain = PageInformationCanvas(PageSetup{});
  EXPECT_TRUE(plain->IsPrinting());
  EXPECT_EQ(plain->GetDeviceCaps(LOGPIXELSY), 600);
  // A4 at 600 dpi, through whole points as the PDF holds it.
  EXPECT_NEAR(plain->GetDeviceCaps(PHYSICALWIDTH), 210 / 25.4 * 600, 0.5 / 25.4 * 600);
}

TEST(PrintJobPdf, DeviceCapsDescribeThePage) {
  struct Case {
    const char* what;
    PageSetup setup;
    int horzres, vertres, physical_w, physical_h, offset_x, offset_y;
  };
  auto px = [](double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
  PageSetup a4;
  a4.margin_left_mm = 10;
  a4.margin_top_mm = 20;
  a4.margin_right_mm = 10;
  a4.margin_bottom_mm = 20;
  PageSetup landscape = a4;
  landscape.landscape = true;
  PageSetup custom;
  custom.width_mm = 100;
  custom.height_mm = 50;
  custom.dpi = 300;
  const Case cases[] = {
      {"A4", a4, px(190, 600), px(257, 600), px(210, 600), px(297, 600), px(10, 600), px(20, 600)},
      {"A4 landscape", landscape, px(277, 600), px(170, 600), px(297, 600), px(210, 600), px(10, 600), px(20, 600)},
      {"custom", custom, px(100, 300), px(50, 300), px(100, 300), px(50, 300), 0, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto job = PrintJob::ToPdf(dir / "caps.pdf", c.setup);
    Canvas* dc = job->StartPage();
    ASSERT_NE(dc, nullptr) << c.what << ": " << job->Error();
    // Page geometry goes through whole points in the PDF: half a millimetre of slack.
    const int slack = c.setup.dpi / 50;
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), c.setup.dpi) << c.what;
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY), c.setup.dpi) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(HORZRES), c.horzres, slack) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(VERTRES), c.vertres, slack) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALWIDTH), c.physical_w, slack) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALHEIGHT), c.physical_h, slack) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALOFFSETX), c.offset_x, slack) << c.what;
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALOFFSETY), c.offset_y, slack) << c.what;
    EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER) << c.what;
    // Twips follow the job's resolution: an inch is `dpi` device pixels.
    dc->SetMapMode(MM_TWIPS);
    EXPECT_EQ(dc->LPtoDP(Point{1440, -1440}), (Point{c.setup.dpi, c.setup.dpi})) << c.what;
    EXPECT_TRUE(job->EndDoc());
    EXPECT_EQ(PdfPages(dir / "caps.pdf"), 1) << c.what;
  }
}

TEST(PrintJobPdf, FailuresAreReported) {
  TempDir dir;
  struct Case {
    const char* what;
    PageSetup setup;
    std::filesystem::path path;
  };
  PageSetup unknown;
  unknown.paper = "A9 and a half";
  PageSetup margins;
  margins.margin_left_mm = 150;
  margins.margin_right_mm = 150;
  PageSetup dpi;
  dpi.dpi = 0;
  const Case cases[] = {
      {"unknown paper", unknown, dir / "a.pdf"},
      {"margins", margins, dir / "b.pdf"},
      {"resolution", dpi, dir / "c.pdf"},
      {"unwritable", PageSetup{}, dir / "no such folder" / "d.pdf"},
  };
  for (const Case& c : cases) {
    auto job = PrintJob::ToPdf(c.path, c.setup);
    EXPECT_EQ(job->StartPage(), nullptr) << c.what;
    EXPECT_FALSE(job->Error().empty()) << c.what;
    EXPECT_FALSE(job->EndDoc()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
  }
  auto empty = PrintJob::ToPdf(dir / "empty.pdf", PageSetup{});
  EXPECT_FALSE(empty->EndDoc());  // nothing was printed
}

TEST(PrintJobPdf, AbortAndDestructionLeaveNoFile) {
  TempDir dir;
  {
    auto job = PrintJob::ToPdf(dir / "aborted.pdf", PageSetup{});
    ASSERT_NE(job->StartPage(), nullptr);
    job->EndPage();
    job->Abort();
    EXPECT_FALSE(std::filesystem::exists(dir / "aborted.pdf"));
    EXPECT_EQ(job->StartPage(), nullptr);
  }
  {
    auto job = PrintJob::ToPdf(dir / "dropped.pdf", PageSetup{});
    ASSERT_NE(job->StartPage(), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "dropped.pdf"));
}

TEST(PrintJobPrinter, UnknownPrinterIsAnError) {
  auto job = PrintJob::ToPrinter("No Such Printer 1234", PageSetup{}, "Job");
  EXPECT_EQ(job->StartPage(), nullptr);
  EXPECT_NE(job->Error().find("No Such Printer 1234"), std::string::npos);
  const auto names = PrinterNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), "No Such Printer 1234"), names.end());
  const std::string def = DefaultPrinterName();
  if (!def.empty()) {
    EXPECT_NE(std::find(names.begin(), names.end(), def), names.end());
  }
}

TEST(Preview, HeadlessRunsNeverBlockOnAPreview) {
  // ctest runs the tests on the offscreen platform; run by hand on a display, a preview would open.
  if (!HeadlessRun()) GTEST_SKIP() << "not on the offscreen platform";
  int drawn = 0;
  EXPECT_FALSE(ShowPreview(
      PageSetup{}, 2, [&drawn](Canvas&, int) { ++drawn; }, "Preview"));
  EXPECT_EQ(drawn, 0);
}

}  // namespace
}  // namespace platform::print
