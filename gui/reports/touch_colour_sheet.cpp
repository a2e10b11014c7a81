#include "gui/reports/touch_colour_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/tables/local_text.h"
#include "gui/reports/touch_print_run.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/print/print_job.h"
#include "platform/prompt/prompt.h"

namespace gui::reports {

namespace gfx = platform::gfx;

namespace {

struct SheetTexts {
  const char *title, *maker, *code, *note, *geometry[3], *columns[3], *de;
};
constexpr SheetTexts kEnglishTexts{
    "COLOR MANAGEMENT",       "Maker Name", "Color Code", "Memo", {"HILITE", "45 Deg", "SHADE"},
    {"STD.", "CMP.", "DLT."}, "DE="};
constexpr SheetTexts kVietnameseTexts{"QUAN LY MAU SAC",
                                      "Ten nha san xuat",
                                      "Ma mau",
                                      "GC",
                                      {"HILITE", "45 Do", "SHADE"},
                                      {"STD.", "CMP.", "DLT."},
                                      "DE="};
constexpr SheetTexts kJapaneseTexts{
    "色彩管理", "メーカー名", "色コード", "メモ", {"ハイライト", "45°", "シェード"}, {"基準", "比較", "色差"}, "ΔE="};
// The sheet's texts and its face by language (English for the languages the edition does not speak).
constexpr core::LocalChoice<const SheetTexts*> kTexts{&kEnglishTexts, &kJapaneseTexts, &kVietnameseTexts};
constexpr core::LocalChoice<std::string_view> kFace{"Arial", "MS Gothic"};

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// A picture of the edition folder; a missing one is null and drawn nowhere.
gfx::Image Picture(const ColourSheetInput& in, const char* name) {
  gfx::Image image;
  image.Load(platform::fs::HostPath((in.pictureFolder / name).string()));
  return image;
}

// Height of a picture stretched to `width`; 0 for a picture that did not load.
int StretchedHeight(const gfx::Image& image, int width) {
  return image.IsNull() || image.Width() == 0 ? 0 : image.Height() * width / image.Width();
}

void Text(gfx::Canvas& dc, std::string_view text, gfx::Rect r, unsigned format) {
  dc.DrawText(text, r, format | gfx::DT_SINGLELINE | gfx::DT_VCENTER);
}

}  // namespace

bool ColourSheetLayoutFor(int width, int length, ColourSheetLayout& s) {
  if (width < 2100 || length < 2970) return false;
  s.W = width, s.L = length;
  s.sx = width / 2100, s.sy = length / 2970;
  s.M = static_cast<int>(90 * s.sx);
  s.T = static_cast<int>(150 * s.sy);
  s.p = static_cast<int>(2 * s.sx);
  s.g = static_cast<int>(10 * s.sx);
  s.w = static_cast<int>(1410 * s.sx);
  s.x0 = s.W / 2 - s.w / 2;
  s.h = static_cast<int>(70 * s.sy);
  s.t0 = static_cast<int>(-520 * s.sy);
  s.bw = static_cast<int>(700 * s.sx);
  s.bh = static_cast<int>(800 * s.sy);
  s.y0 = static_cast<int>(s.t0 - 4 * s.h - 20 * s.sy);
  s.r = static_cast<int>(10 * s.sx);
  return true;
}

double ColourSheetScale(double m) {
  static constexpr double kSeries[] = {2, 5, 10, 20, 50, 100, 200};
  for (double t : kSeries)
    if (m <= t) return t;
  return 200;
}

void PaintColourSheet(gfx::Canvas& dc, const ColourSheetLayout& s, const ColourSheetInput& in, int dpi) {
  const SheetTexts& tx = *kTexts.For(in.language);
  dc.SetMapMode(gfx::MM_LOMETRIC);
  const std::string face(kFace.For(in.language));
  // The fonts keep the page's current font but for face, height, width and weight: the hidden
  // main frame carries no font of its own, and a page always has a current font, so there is
  // never a font missing to report.
  const gfx::Font base = dc.CurrentFont();
  auto font = [&](int points, int weight) {
    gfx::Font f = base;
    f.face = face;
    // Rounded like a multiply-divide, not cut.
    f.height = -static_cast<int>(std::lround(points * dpi / 72.0));
    f.width = 0;
    f.weight = weight;
    return f;
  };
  const gfx::Font title_font = font(13, 700), label_font = font(5, 200), table_font = font(4, 200);
  const gfx::Font old_font = dc.SelectFont(title_font);
  const gfx::Pen grey{gfx::PS_SOLID, s.p, gfx::RGB(202, 202, 202)}, black{gfx::PS_SOLID, s.p, gfx::RGB(0, 0, 0)};
  const gfx::Pen old_pen = dc.SelectPen(grey);

  const gfx::Image header = Picture(in, in.layoutVersion == 1 ? "color_header2.bmp" : "color_header.bmp");
  if (const int hh = StretchedHeight(header, s.W - 2 * s.M); hh > 0)
    header.Draw(dc, gfx::Rect{s.M, -s.T, s.W - s.M, -s.T - hh});
  const gfx::Image footer = Picture(in, "footer.bmp");
  const int fw = static_cast<int>(700 * s.sx);
  if (const int fh = StretchedHeight(footer, fw); fh > 0)
    footer.Draw(dc, gfx::Rect{s.W / 2 - fw / 2, -(s.L - s.T - fh), s.W / 2 + fw / 2, -(s.L - s.T)});

  // The title stands on the page's opaque white: a header picture reaching down this far is
  // covered behind its letters. Everything after it is drawn transparent.
  dc.SetTextColor(gfx::RGB(0, 0, 0));
  Text(dc, tx.title,
       gfx::Rect{s.W / 2 - (2 * s.W / 3) / 2, static_cast<int>(-350 * s.sy), s.W / 2 + (2 * s.W / 3) / 2,
                 static_cast<int>(-450 * s.sy)},
       gfx::DT_CENTER);
  dc.SetBkMode(gfx::TRANSPARENT);

  // The header box.
  const int right = s.W / 2 + s.w / 2, xs = (s.W - s.w) / 2 + 3 * s.w / 5;
  // The box keeps the page context's own white brush: a header picture reaching down this far
  // does not show through it.
  dc.SelectBrush(gfx::StockBrush(gfx::WHITE_BRUSH));
  dc.Rectangle(s.x0, s.t0, right, s.t0 - 4 * s.h);
  for (int k = 1; k <= 3; ++k) dc.MoveTo(s.x0, s.t0 - k * s.h), dc.LineTo(right, s.t0 - k * s.h);
  dc.MoveTo(xs, s.t0);
  dc.LineTo(xs, s.t0 - 2 * s.h);
  dc.SelectFont(label_font);
  const gfx::Color fill = gfx::RGB(186, 220, 255);
  const gfx::Rect maker_label{s.x0 + s.p, s.t0 - s.p / 2, xs - s.p, s.t0 - s.h + s.p};
  const gfx::Rect code_label{xs + s.p, s.t0 - s.p / 2, right - s.p, s.t0 - s.h + s.p};
  const gfx::Rect note_label{s.x0 + s.p, s.t0 - 2 * s.h - s.p / 2, right - s.p, s.t0 - 3 * s.h + s.p / 2};
  for (const auto& [r, text] : {std::pair{maker_label, tx.maker}, {code_label, tx.code}, {note_label, tx.note}}) {
    dc.FillSolidRect(r, fill);
    Text(dc, text, r, gfx::DT_CENTER);
  }
  Text(dc, in.maker, {s.x0 + s.p + s.g, s.t0 - s.h, xs - s.p, s.t0 - 2 * s.h}, gfx::DT_LEFT);
  Text(dc, in.colourCode, {s.p / 2 + xs + s.g, s.t0 - s.h, right - s.p, s.t0 - 2 * s.h}, gfx::DT_LEFT);
  Text(dc, in.note, {s.x0 + s.p + s.g, s.t0 - 3 * s.h, right - s.p, s.t0 - 4 * s.h}, gfx::DT_LEFT);

  // The grid: A table, B HILITE, C 45 degrees, D SHADE.
  const gfx::Rect boxes[4] = {{s.x0, s.y0, s.x0 + s.bw, s.y0 - s.bh},
                              {s.x0 + s.bw + s.g, s.y0, s.x0 + 2 * s.bw + s.g, s.y0 - s.bh},
                              {s.x0, s.y0 - s.bh - s.g, s.x0 + s.bw, s.y0 - 2 * s.bh - s.g},
                              {s.x0 + s.bw + s.g, s.y0 - s.bh - s.g, s.x0 + 2 * s.bw + s.g, s.y0 - 2 * s.bh - s.g}};
  dc.SelectFont(table_font);
  for (const gfx::Rect& b : boxes) dc.Rectangle(b);

  const int rh = (s.bh - 4 * s.g) / 13, cw = s.bw / 5, yt = s.y0 - 2 * s.g;
  auto row = [&](int k, int i) { return yt - rh * (1 + 4 * k + i) - k * s.g; };
  for (int c = 0; c < 3; ++c)
    Text(dc, tx.columns[c], {s.x0 + (c + 2) * cw, yt, s.x0 + (c + 3) * cw - 3 * s.g, yt - rh}, gfx::DT_RIGHT);
  static constexpr const char* kComponents[3] = {"L*", "a*", "b*"};
  for (int k = 0; k < 3; ++k) {
    Text(dc, tx.geometry[k], {s.x0 + s.g, row(k, 0), static_cast<int>(s.x0 + 1.5 * cw), row(k, 0) - rh}, gfx::DT_LEFT);
    for (int i = 0; i < 3; ++i) {
      const int y = row(k, i);
      Text(dc, kComponents[i], {static_cast<int>(s.x0 + 1.5 * cw + s.g), y, s.x0 + 2 * cw, y - rh}, gfx::DT_LEFT);
      const double values[3] = {in.standard[k][i], in.compare[k][i], in.compare[k][i] - in.standard[k][i]};
      for (int c = 0; c < 3; ++c)
        Text(dc, Fixed2(values[c]), {s.x0 + (c + 2) * cw, y, s.x0 + (c + 3) * cw - 3 * s.g, y - rh}, gfx::DT_RIGHT);
    }
    const int y = row(k, 3);
    Text(dc, Fixed2(in.deltaE[k]), {s.x0 + 4 * cw, y, s.x0 + 5 * cw - 3 * s.g, y - rh}, gfx::DT_RIGHT);
  }

  // The chart pictures and their dots.
  dc.SelectFont(label_font);
  static constexpr const char* kCharts[3] = {"color_15.bmp", "color_45.bmp", "color_110.bmp"};
  const int iw = s.bw * 57 / 68;
  double m = 0;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) m = std::max(m, std::fabs(in.compare[k][i] - in.standard[k][i]));
  const double scale = ColourSheetScale(m);
  int picture_top[3] = {};
  int heights[3] = {};
  for (int k = 0; k < 3; ++k) {
    const gfx::Rect& box = boxes[k + 1];
    const gfx::Image chart = Picture(in, kCharts[k]);
    heights[k] = StretchedHeight(chart, iw);
    // The 110-degree picture takes the top edge computed for the 45-degree one.
    picture_top[k] = k == 2 ? picture_top[1] : box.top - (s.bh - heights[k]) / 2;
    const int left = box.left + (s.bw - iw) / 2;
    if (heights[k] > 0) chart.Draw(dc, gfx::Rect{left, picture_top[k], left + iw, picture_top[k] - heights[k]});
    Text(dc, tx.geometry[k],
         {box.left + 4 * s.g, box.top - 4 * s.g, box.left + 4 * s.g + s.bw / 3, box.top - 4 * s.g - s.bh / 6},
         gfx::DT_LEFT);
    const int bottom = k == 0 ? s.y0 - s.bh : s.y0 - 2 * s.bh;
    Text(dc, std::string(tx.de) + Fixed2(in.deltaE[k]),
         {box.left + 4 * s.g, bottom + s.bh / 7, box.left + 4 * s.g + s.bw / 3, bottom}, gfx::DT_LEFT);
  }
  dc.SelectPen(black);
  for (int k = 0; k < 3; ++k) {
    const gfx::Rect& box = boxes[k + 1];
    const double dl = in.compare[k][0] - in.standard[k][0], da = in.compare[k][1] - in.standard[k][1],
                 db = in.compare[k][2] - in.standard[k][2];
    const int mid = box.top - s.bh / 2, left = box.left + (s.bw - iw) / 2;
    const int lx = left + iw * 556 / 572, ly = mid + static_cast<int>(static_cast<int>((heights[k] / 2) * dl) / scale);
    const int q = iw * 225 / 572;
    const int cx = left + q + static_cast<int>(static_cast<int>(q * da) / scale);
    const int cy = mid + static_cast<int>(static_cast<int>(q * db) / scale);
    dc.Ellipse(lx - s.r, ly + s.r, lx + s.r, ly - s.r);
    dc.Ellipse(cx - s.r, cy + s.r, cx + s.r, cy - s.r);
  }
  dc.SelectFont(old_font);
  dc.SelectPen(old_pen);
}

namespace {

// The sheet on A4 unless the print dialog chose other paper.
platform::print::PageSetup SheetPaper() {
  platform::print::PageSetup setup;
  setup.paper = "A4";
  setup.width_mm = 210.0;
  setup.height_mm = 297.0;
  return setup;
}

}  // namespace

const char* DrawColourSheetPage(gfx::Canvas& dc, const platform::print::PageSetup& paper, const ColourSheetInput& in) {
  // The paper itself, not the part of it the printer reaches: a printer's margins would
  // otherwise make every A4 sheet too narrow.
  const int width = static_cast<int>(std::lround(paper.width_mm * 10)),
            length = static_cast<int>(std::lround(paper.height_mm * 10));
  ColourSheetLayout layout;
  if (!ColourSheetLayoutFor(width, length, layout)) return "Wrong Paper size";
  PaintColourSheet(dc, layout, in, dc.GetDeviceCaps(gfx::LOGPIXELSY));
  return nullptr;
}

bool PrintColourSheet(const ColourSheetInput& in) {
  return RunTouchPrint(SheetPaper(), 1,
                       [&](gfx::Canvas& dc, std::size_t, const platform::print::PageSetup& paper) -> const char* {
                         return DrawColourSheetPage(dc, paper, in);
                       });
}

bool PrintColourSheetToPdf(const std::filesystem::path& pdf, const ColourSheetInput& in) {
  const platform::print::PageSetup setup = SheetPaper();
  auto fail = [](const char* text) {
    platform::prompt::MessageBox(text, "Tavrin", platform::prompt::MB_ICONERROR);
    return false;
  };
  constexpr const char* kPrinterSetup =
      "Cannot print due to a problem with the current printer setup.\nTry one or more of the following:\n* Check the "
      "printer by printing a test page from Windows.\n* Make sure the printer is turned on and online.\n* Reinstall "
      "the printer driver.\n";
  auto job = platform::print::PrintJob::ToPdf(pdf, setup, "Customer Server Configuration Information");
  if (!job) return fail(kPrinterSetup);
  // The file is opened with the first page: a page that cannot start is a file that cannot
  // be written.
  gfx::Canvas* dc = job->StartPage();
  if (!dc) {
    job->Abort();
    return fail(kPrinterSetup);
  }
  if (const char* failure = DrawColourSheetPage(*dc, setup, in)) {
    job->Abort();
    return fail(failure);
  }
  if (!job->EndPage()) fail("Error EndPage");
  if (!job->EndDoc()) return fail("Error EndDoc");
  return true;
}

}  // namespace gui::reports
