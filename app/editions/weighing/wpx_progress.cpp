#include "app/editions/weighing/wpx_progress.h"

#include <span>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"

namespace app {

namespace {

namespace gfx = platform::gfx;
using gui::panels::BarStyle;
using gui::panels::FormulaLine;
using gui::panels::ProgressPanelTable;
using gui::panels::StageBar;
using namespace core;  // the stage slots

constexpr gfx::Color kLabel = gfx::RGB(180, 180, 100), kFrame = gfx::RGB(80, 80, 10), kFill = gfx::RGB(80, 250, 200),
                     kCounter = gfx::RGB(180, 180, 150);
constexpr gfx::Color kTotalLabel = gfx::RGB(0, 230, 230), kTotalFrame = gfx::RGB(30, 30, 150),
                     kTotalFill = gfx::RGB(30, 250, 250), kTotalCounter = gfx::RGB(100, 180, 180);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);

// --- the correction panel: 16-pixel lines, bars that may run past their frame.
constexpr FormulaLine kCorrectionLines[] = {
    {2, kAbsorption, 0, kWhite}, {3, kAbsorption, 1, kWhite}, {4, kAbsorption, 2, kWhite},  {5, kAbsorption, 3, kWhite},
    {6, kAbsorption, 4, kWhite}, {7, kAbsorption, 5, kWhite}, {9, kFlopControl, 0, kWhite},
};
constexpr StageBar kCorrectionBars[] = {
    {15, "Absorption", AbsorptionLower}, {17, "Final", FinalMatch}, {19, "VUV", DatabaseCheck}};
constexpr BarStyle kCorrectionBar{118, 252, -4, 14, 120, -2, 12, 130, false, kLabel, kFrame, kFill, kCounter};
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

std::span<const StageBar> TonerRows(int coat, int language) {
  const int l = language == 5 ? 1 : 0;
  if (core::IsThreeCoat(coat)) return kThreeCoatRows[l];
  if (core::IsCandy(coat)) return kCandyRows[l];
  if (core::IsMultiLayer(coat)) return kMultiLayerRows[l];
  if (core::IsThreeCoatVariant(coat)) return kSlotThreeCoatRows[l];
  return kGeneralRows[l];
}

constexpr const char* kStageTexts[2][8] = {
    {"Solid CCM Stage         ", "Metallic First Stage    ", "Metallic Second Stage   ", "Pearlescent First Stage ",
     "Pearlescent Second Stage", "Flop CAG Stage          ", "Final Stage             ", "Data Base Check         "},
    {"ｿﾘｯﾄﾞ CCM ｽﾃｰｼﾞ         ", "ﾒﾀﾘｯｸ 1st CCM ｽﾃｰｼﾞ     ", "ﾒﾀﾘｯｸ 2nd CCM ｽﾃｰｼﾞ     ", "ﾊﾟｰﾙ 1st CCM ｽﾃｰｼﾞ      ",
     "ﾊﾟｰﾙ 2nd CCM ｽﾃｰｼﾞ      ", "ﾌﾛｯﾌﾟ CCM ｽﾃｰｼﾞ         ", "ﾌｧｲﾅﾙ ｽﾃｰｼﾞ             ", "ﾃﾞｰﾀﾍﾞｰｽ ﾁｪｯｸ           "},
};

}  // namespace

ProgressPanelTable WpxProgressTable(int mode, int coat, int language) {
  const bool japanese = language == 5;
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
            .preview = false};
  // The toner and search-and-correction panels list the formula as the standard panel does.
  ProgressPanelTable t = gui::panels::StandardProgressTable(coat);
  t.name_width = 28;
  t.label_x = 20;
  t.counter_x = 260;
  t.bar = kTonerBar;
  t.bars = mode == kWpxProgressToner ? TonerRows(coat, language) : std::span<const StageBar>{};
  t.total_label = japanese ? "全体の計算" : "TOTAL PROC.";
  t.total_bar_row = 38;
  t.total_bar = kTonerTotal;
  t.total_line = {nullptr, {0, 0}, kTotalLabel};
  t.preview = false;
  if (mode == kWpxProgressSearchCorrection) {
    t.title = {100, 574};
    t.title_colour = gfx::RGB(200, 230, 200);
  }
  return t;
}

std::string_view WpxStageText(int stage, int language) {
  if (stage < 0 || stage > 7 || (language != 0 && language != 5)) return {};
  return kStageTexts[language == 5 ? 1 : 0][stage];
}

std::string_view WpxSearchStageText(int stage, int language) {
  if (stage < 0 || stage > 1) return {};
  return language == 0 ? "Correction Stage    " : language == 5 ? "修正 ｽﾃｰｼﾞ         " : std::string_view{};
}

std::string_view WpxSacStartText(int language) {
  return language == 0 ? "SAC Caluclation Start.." : language == 5 ? "SAC 計算スタート....." : std::string_view{};
}

}  // namespace app
