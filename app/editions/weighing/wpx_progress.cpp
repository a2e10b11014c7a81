/*
 * Draws the weighing progress panels by handing the shared painter a table of rows, bars and
 * colours, then adding the parts that painter is not given. WpxPaintProgress picks the font and
 * table of its mode, lets PaintProgressPanel draw them with the calculation record, and overlays
 * the caption and the live graph where the mode has them. That order matters, because the painter
 * may clear the panel first. The stage rows are constants that the returned table points into, and
 * nothing here keeps state between calls.
 */
#include "app/editions/weighing/wpx_progress.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "platform/text/text.h"

namespace app {

namespace {

namespace gfx = platform::gfx;
using gui::panels::BarStyle;
using gui::panels::FormulaLine;
using gui::panels::ProgressPanelTable;
using gui::panels::StageBar;
using namespace core;  // the stage slots

// These colour the stage bars of both the correction and the toner panel; the total bars take the
// kTotal set below.
constexpr gfx::Color kLabel = gfx::RGB(180, 180, 100), kFrame = gfx::RGB(80, 80, 10), kFill = gfx::RGB(80, 250, 200),
                     kCounter = gfx::RGB(180, 180, 150);
constexpr gfx::Color kTotalLabel = gfx::RGB(0, 230, 230), kTotalFrame = gfx::RGB(30, 30, 150),
                     kTotalFill = gfx::RGB(30, 250, 250), kTotalCounter = gfx::RGB(100, 180, 180);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);
constexpr const char* kEmptyEntry = "--------------------";

// --- the correction panel: 16-pixel lines, bars that may run past their frame.
constexpr FormulaLine kCorrectionLines[] = {
    {2, kAbsorption, 0, kWhite}, {3, kAbsorption, 1, kWhite}, {4, kAbsorption, 2, kWhite},  {5, kAbsorption, 3, kWhite},
    {6, kAbsorption, 4, kWhite}, {7, kAbsorption, 5, kWhite}, {9, kFlopControl, 0, kWhite},
};
constexpr StageBar kCorrectionBars[] = {
    {15, "Absorption", AbsorptionLower}, {17, "Final", FinalMatch}, {19, "VUV", DatabaseCheck}};
// The false after the measures is what lets these bars run past their frame; the toner styles pass
// true there.
constexpr BarStyle kCorrectionBar{118, 252, -4, 14, 120, -2, 12, 130, false, kLabel, kFrame, kFill, kCounter};
// Used on bar row 22: with 16-pixel lines that is y 352, the same y as the "TOTAL PROC" text in
// the table, so the two have to move together.
constexpr BarStyle kCorrectionTotal{58,  282,   -4,          14,          60,         -2,           12,
                                    220, false, kTotalLabel, kTotalFrame, kTotalFill, kTotalCounter};

// --- the toner panel: 14-pixel lines, bars held to their frame.
constexpr BarStyle kTonerBar{118, 252, 0, 10, 120, 0, 10, 130, true, kLabel, kFrame, kFill, kCounter};
constexpr BarStyle kTonerTotal{118,  252,         0,           10,         120,          0, 10, 130,
                               true, kTotalLabel, kTotalFrame, kTotalFill, kTotalCounter};

// Stage rows by coat group, English then Japanese.
constexpr StageBar kGeneralRows[2][5] = {
    {{30, "Absorption", AbsorptionLower},
     {31, "Metallic", MetallicLower},
     {32, "Pearl", PearlLower},
     {33, "Flop CAG", FlopLower},
     {37, "Final", FinalMatch}},
    {{30, "ソリッド", AbsorptionLower},
     {31, "メタリック", MetallicLower},
     {32, "パール", PearlLower},
     {33, "フロップ", FlopLower},
     {37, "最終", FinalMatch}},
};
constexpr StageBar kThreeCoatRows[2][6] = {
    {{30, "Absorption", AbsorptionLower},
     {31, "Absorption", AbsorptionUpper},
     {32, "Metallic", MetallicUpper},
     {33, "Pearl", PearlUpper},
     {34, "Flop CAG", FlopUpper},
     {37, "Final", FinalMatch}},
    {{30, "ｿﾘｯﾄﾞ ﾍﾞｰｽ", AbsorptionLower},
     {31, "ｿﾘｯﾄﾞ ﾄｯﾌﾟ", AbsorptionUpper},
     {32, "メタリック", MetallicUpper},
     {33, "パール", PearlUpper},
     {34, "フロップ", FlopUpper},
     {37, "最終", FinalMatch}},
};
// The reverse of the three-coat rows: the lower coat runs all four stages and the upper one only
// absorption, shown as the colour clear.
constexpr StageBar kCandyRows[2][6] = {
    {{30, "Absorption", AbsorptionLower},
     {31, "Metallic", MetallicLower},
     {32, "Pearl", PearlLower},
     {33, "Flop CAG", FlopLower},
     {34, "Color CLR", AbsorptionUpper},
     {37, "Final", FinalMatch}},
    {{30, "ソリッド", AbsorptionLower},
     {31, "メタリック", MetallicLower},
     {32, "パール", PearlLower},
     {33, "フロップ", FlopLower},
     {34, "ｶﾗｰｸﾘｱ", AbsorptionUpper},
     {37, "最終", FinalMatch}},
};
// The multi-layer type shows the top layer's flop control on line 37 and no Final row.
constexpr StageBar kMultiLayerRows[2][8] = {
    {{30, "Absorption-B", AbsorptionLower},
     {31, "Metallic-B", MetallicLower},
     {32, "Pearl-B  ", PearlLower},
     {33, "Flop CAG-B", FlopLower},
     {34, "Absorption-T", AbsorptionUpper},
     {35, "Metallic-T", MetallicUpper},
     {36, "Pearl-T  ", PearlUpper},
     {37, "Flop CAG-T", FlopUpper}},
    {{30, "ｿﾘｯﾄﾞ ﾍﾞｰｽ", AbsorptionLower},
     {31, "ﾒﾀﾘｯｸ ﾍﾞｰｽ", MetallicLower},
     {32, "ﾊﾟｰﾙ ﾍﾞｰｽ", PearlLower},
     {33, "ﾌﾛｯﾌﾟ ﾍﾞｰｽ", FlopLower},
     {34, "ｿﾘｯﾄﾞ ﾄｯﾌﾟ", AbsorptionUpper},
     {35, "ﾒﾀﾘｯｸ ﾄｯﾌﾟ", MetallicUpper},
     {36, "ﾊﾟｰﾙ ﾄｯﾌﾟ", PearlUpper},
     {37, "ﾌﾛｯﾌﾟ ﾄｯﾌﾟ", FlopUpper}},
};
// Same lines and slots as kThreeCoatRows; only the labels differ, naming the coat of each stage. A
// slot changed in one table belongs in the other too.
constexpr StageBar kSlotThreeCoatRows[2][6] = {
    {{30, "Absorption-B", AbsorptionLower},
     {31, "Absorption-T", AbsorptionUpper},
     {32, "Metallic-T", MetallicUpper},
     {33, "Pearl-T  ", PearlUpper},
     {34, "Flop CAG-T", FlopUpper},
     {37, "Final", FinalMatch}},
    {{30, "ｿﾘｯﾄﾞ ﾍﾞｰｽ", AbsorptionLower},
     {31, "ｿﾘｯﾄﾞ ﾄｯﾌﾟ", AbsorptionUpper},
     {32, "ﾒﾀﾘｯｸ ﾄｯﾌﾟ", MetallicUpper},
     {33, "ﾊﾟｰﾙ ﾄｯﾌﾟ", PearlUpper},
     {34, "ﾌﾛｯﾌﾟ ﾄｯﾌﾟ", FlopUpper},
     {37, "最終", FinalMatch}},
};

// The rows are in English (0) or Japanese (1).
constexpr core::LocalChoice<int> kRowsOfLanguage{0, 1};

// The row tables differ in length (5, 6 or 8 bars), hence a span. It points at constants with
// static storage, so it stays valid after the return.
std::span<const StageBar> TonerRows(int coat, int language) {
  // Chosen by family: a later slot coat type (204 beside 108) holds its formula in the same
  // slot form as its family's, and is shown as that family is.
  const int l = kRowsOfLanguage.For(language);
  if (core::IsThreeCoat(coat)) return kThreeCoatRows[l];
  if (core::IsCandy(coat)) return kCandyRows[l];
  if (core::IsMultiLayer(coat)) return kMultiLayerRows[l];
  if (core::IsThreeCoatVariant(coat)) return kSlotThreeCoatRows[l];
  // The fallback for any coat code that none of the families above claims.
  return kGeneralRows[l];
}

// The progress texts are in English and Japanese only: another language shows none.
constexpr core::LocalText kStageTexts[8] = {
    {"Solid CCM Stage         ", "ｿﾘｯﾄﾞ CCM ｽﾃｰｼﾞ         "}, {"Metallic First Stage    ", "ﾒﾀﾘｯｸ 1st CCM ｽﾃｰｼﾞ     "},
    {"Metallic Second Stage   ", "ﾒﾀﾘｯｸ 2nd CCM ｽﾃｰｼﾞ     "}, {"Pearlescent First Stage ", "ﾊﾟｰﾙ 1st CCM ｽﾃｰｼﾞ      "},
    {"Pearlescent Second Stage", "ﾊﾟｰﾙ 2nd CCM ｽﾃｰｼﾞ      "}, {"Flop CAG Stage          ", "ﾌﾛｯﾌﾟ CCM ｽﾃｰｼﾞ         "},
    {"Final Stage             ", "ﾌｧｲﾅﾙ ｽﾃｰｼﾞ             "}, {"Data Base Check         ", "ﾃﾞｰﾀﾍﾞｰｽ ﾁｪｯｸ           "},
};
constexpr core::LocalText kStopped{"Terminate Calculation!!", "計算中断!!"};
constexpr core::LocalText kSearchStage{"Correction Stage    ", "修正 ｽﾃｰｼﾞ         "};
constexpr core::LocalText kSacStart{"SAC Caluclation Start..", "SAC 計算スタート....."};
constexpr core::LocalText kTotalProcess{"TOTAL PROC.", "全体の計算"};

}  // namespace

// The correction panel is one fixed table whatever the coat or language. The other modes start
// from the standard table of the coat and replace only the fields set below; the rest, such as its
// formula lines, stays standard.
ProgressPanelTable WpxProgressTable(int mode, int coat, int language) {
  if (mode == kWpxProgressCorrection)
    return {.line_height = 16,
            .title = {16, 16},
            .title_colour = gfx::RGB(255, 0, 0),
            .formula_x = 20,
            .name_width = 28,
            .formula = kCorrectionLines,
            .slots = nullptr,
            .label_x = 20,
            .counter_x = 260,
            .bar = kCorrectionBar,
            .bars = kCorrectionBars,
            .total_label = nullptr,
            .total_bar_row = 22,
            .total_bar = kCorrectionTotal,
            .total_line = {"TOTAL PROC\xEF\xBC\x9A", {16, 352}, kTotalLabel},
            .preview = false,
            // The first three characters of a name are its maker's code.
            .name_skip = 3,
            .empty_name = kEmptyEntry};
  // The toner and search-and-correction panels list the formula as the standard panel does.
  ProgressPanelTable t = gui::panels::StandardProgressTable(coat);
  t.name_width = 28;
  t.label_x = 20;
  t.counter_x = 260;
  t.bar = kTonerBar;
  // Only the toner mode has stage bars. The empty span leaves the search and correction with the
  // total bar alone.
  t.bars = mode == kWpxProgressToner ? TonerRows(coat, language) : std::span<const StageBar>{};
  // The bare pointer outlives this call because kTotalProcess is a constant of the file.
  t.total_label = kTotalProcess.For(language).data();
  // One line below the last stage row, 37, so no coat's rows run into the total.
  t.total_bar_row = 38;
  t.total_bar = kTonerTotal;
  t.total_line = {nullptr, {0, 0}, kTotalLabel};
  t.preview = false;
  t.empty_name = kEmptyEntry;
  if (mode == kWpxProgressSearchCorrection) {
    t.title = {100, 574};
    t.title_colour = gfx::RGB(200, 230, 200);
  }
  return t;
}

// The script counts in the toner mode only: 1 takes the Korean face, 2 the Chinese one, and any
// other value falls through to the Japanese face at the end. The sizes go with the line heights,
// 14 in 16-pixel lines and 12 in 14-pixel ones.
gfx::Font WpxProgressFont(int mode, int script) {
  if (mode == kWpxProgressCorrection)
    return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  if (mode == kWpxProgressToner && script == 1)
    return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (mode == kWpxProgressToner && script == 2)
    return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void WpxPaintProgress(gfx::Canvas& dc, const gfx::Rect& client, const WpxProgressInput& in,
                      const core::CalcProgressRecord& block) {
  // Needed because WpxProgressTable and WpxProgressFont accept any number and treat an unknown
  // mode much like the search and correction.
  if (in.mode != kWpxProgressCorrection && in.mode != kWpxProgressToner && in.mode != kWpxProgressSearchCorrection)
    return;
  gui::panels::ProgressView view;
  // The toner panel has no caption; the search and correction's is drawn in its own font below.
  view.title = in.mode == kWpxProgressCorrection ? in.caption : std::string_view{};
  view.clear = in.clear;
  gui::panels::PaintProgressPanel(dc, client, WpxProgressFont(in.mode, in.script),
                                  WpxProgressTable(in.mode, in.coat_type, in.language), block, view);
  // The correction panel is complete here; a live block passed with it is ignored.
  if (in.mode == kWpxProgressCorrection) return;
  // Fonts, colours and background mode set from here on are undone by RestoreDC, so the caller
  // gets its canvas back as it was.
  const int saved = dc.SaveDC();
  if (in.mode == kWpxProgressSearchCorrection) {
    dc.SelectFont(
        gfx::Font::Create(16, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    // With an opaque black background the new caption wipes the old one even when the panel was
    // not cleared. It wipes only its own width, so trailing blanks in a caption do part of the
    // work.
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetTextColor(gfx::RGB(200, 230, 200));
    dc.TextOut(100, 574, in.caption);
  }
  if (in.live) {
    // Selected again because the caption may have left the 16-pixel font in place, and
    // WpxPaintLiveBlock draws its texts in whatever font is current.
    dc.SelectFont(WpxProgressFont(in.mode, in.script));
    WpxPaintLiveBlock(dc, *in.live);
  }
  dc.RestoreDC(saved);
}

void WpxPaintLiveBlock(gfx::Canvas& dc, const gui::panels::ProgressPreview& p) {
  // The counts come with the preview data; the clamps hold every index below to 10 geometries and
  // 31 bands.
  const int geometries = std::clamp(p.geometry_count, 0, 10);
  const int bands = std::clamp(p.band_count, 0, 31);
  // The first, third and fifth geometries are left out of the block.
  const auto shown = [](int g) { return g != 0 && g != 2 && g != 4; };
  // The peak is taken over all geometries, the hidden ones included, so a hidden curve can lower
  // the shown ones.
  double top = 0.0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) top = std::max(top, static_cast<double>(p.target[g][b]));
  // Twice the peak puts the highest target value at half height and leaves the upper half for
  // predictions above it. With a peak of 0.6 the scale is 1.2: a target of 0.6 rises 65 pixels to
  // y 335, and a prediction of 1.2 rises 130 to y 270, the top edge.
  const double scale = 2.0 * top;

  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  for (int g = 0; g < geometries; ++g) {
    if (!shown(g)) continue;
    const float de = p.delta_e[g];
    // Red above 10, green below 5, yellow between; exactly 5.0 and exactly 10.0 are both yellow.
    dc.SetTextColor(de > 10.0f  ? gfx::RGB(220, 120, 120)
                    : de < 5.0f ? gfx::RGB(180, 220, 180)
                                : gfx::RGB(220, 220, 120));
    // Each geometry keeps its own 14-pixel line: geometry 1 is at y 266, 3 at 294, 5 at 322, 6 at
    // 336, with gaps for the hidden 2 and 4. These texts must come before the clip below, which
    // ends at x 231 and would cut them off at 240.
    dc.TextOut(240, 14 * (g + 18), platform::text::Format("DE*:%5.2f", static_cast<double>(de)));
  }
  // Right and bottom edges are exclusive, so this just takes in the frame at x 20 to 230 and y 270
  // to 400. Curves that leave the graph are cut here; the clip lasts until RestoreDC.
  dc.IntersectClipRect(19, 269, 231, 401);
  dc.FillRect(gfx::Rect{19, 269, 231, 401}, gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // Bands are 7 pixels apart, so a vertical line falls on every second band.
  for (int i = 1; i <= 14; ++i) {
    dc.MoveTo(20 + 14 * i, 270);
    dc.LineTo(20 + 14 * i, 400);
  }
  for (int i = 1; i <= 9; ++i) {
    dc.MoveTo(20, 270 + 13 * i);
    dc.LineTo(230, 270 + 13 * i);
  }
  // A target of zeros gives no scale: its curves are left out rather than divided by it.
  if (scale > 0.0) {
    const auto curve = [&](auto value_of) {
      for (int g = 0; g < geometries; ++g) {
        if (!shown(g)) continue;
        for (int b = 0; b < bands; ++b) {
          // The clamp keeps the cast to int in range for huge or infinite values. It lets a NaN
          // through, which the finite test on the next line turns into 0, the base line.
          const double v = std::clamp(130.0 * value_of(g, b) / scale, -100000.0, 100000.0);
          const int y = 400 - static_cast<int>(std::isfinite(v) ? v : 0.0);
          // The first band only moves the pen, so one geometry's curve is not joined to the next.
          // Band 30 lands on x 230, the right edge.
          if (b == 0)
            dc.MoveTo(20, y);
          else
            dc.LineTo(20 + 7 * b, y);
        }
      }
    };
    // Target in green first, prediction in yellow over it: where they coincide, the yellow shows.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 10)});
    curve([&](int g, int b) { return static_cast<double>(p.target[g][b]); });
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
    curve([&](int g, int b) { return static_cast<double>(p.spectra[g][b]); });
  }
  // The frame comes last so that neither grid nor curves cover it.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  dc.MoveTo(20, 270);
  dc.LineTo(230, 270);
  dc.LineTo(230, 400);
  dc.LineTo(20, 400);
  dc.LineTo(20, 270);
  dc.RestoreDC(saved);
}

std::string_view WpxStageText(int stage, int language) {
  if (stage < 0 || stage > 7) return {};
  // Own gives an empty text for a language without one, where For, used for the stopped text,
  // falls back to English.
  return kStageTexts[stage].Own(language);
}

std::string_view WpxStoppedText(int language) { return kStopped.For(language); }

std::string_view WpxSearchStageText(int stage, int language) {
  // Both stages share one text; the number is only checked for range.
  if (stage < 0 || stage > 1) return {};
  return kSearchStage.Own(language);
}

std::string_view WpxSacStartText(int language) { return kSacStart.Own(language); }

}  // namespace app
