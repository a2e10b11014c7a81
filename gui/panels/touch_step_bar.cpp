#include "gui/panels/touch_step_bar.h"

#include <cstdio>

#include "core/data/tables/language_table.h"

namespace gui::panels {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kDoneYellow = gfx::RGB(255, 255, 0);
constexpr gfx::Color kPendingGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kHeaderGrey = gfx::RGB(50, 50, 50);
constexpr gfx::Color kModeBlue = gfx::RGB(47, 85, 150);

constexpr StepBarLabel kOneCanLabels[] = {
    {{{{"CALCULATION", 42, 480}}, {{"TINH TOAN", 42, 480}}, {{"   計算   ", 40, 480}}}, DoneRule::kFormula},
    {{{{"WEIGHING", 190, 480}}, {{"CAN", 190, 480}}, {{"  計量  ", 182, 480}}}, DoneRule::kWeighed},
    {{{{"READING OF", 48, 526}, {"TRIAL COLOR", 43, 546}},
      {{"DOC MAUF", 48, 526}, {"THUC TE", 43, 546}},
      {{"  現在色  ", 40, 526}, {" 読み込み ", 40, 546}}},
     DoneRule::kRead},
    {{{{" FINAL ", 175, 526}, {" WEIGHING ", 175, 546}},
      {{" CAN ", 175, 526}, {" CUOI CUNG ", 175, 546}},
      {{" 最終計量 ", 170, 536}}},
     DoneRule::kWeighed},
    {{{{" RESET ", 525, 47}}, {{" CAI LAI ", 525, 47}}, {{"リセット", 525, 47}}}},
    {{{{"PRINTING", 363, 530}}, {{"IN", 363, 530}}, {{"印刷", 380, 530}}}},
    {{{{"LABEL", 513, 520}, {"PRINTING", 503, 540}},
      {{"NHAN MAC", 505, 520}, {"IN", 503, 540}},
      {{"ラベル", 505, 520}, {" 印刷 ", 505, 540}}}},
    {{{{"WEIGHING", 615, 520}, {" IN CUP ", 615, 540}},
      {{" THUC AN", 615, 520}, {" THUA CAN ", 615, 540}},
      {{" 残塗料 ", 615, 520}, {"  計量  ", 615, 540}}},
     DoneRule::kLeftOver,
     true},
};

constexpr StepBarLabel kTwoCanLabels[] = {
    {{{{"CALCULATION", 42, 482}}, {{"TINH TOAN", 42, 482}}, {{"   計算   ", 38, 482}}}, DoneRule::kFormula},
    {{{{"READING OF", 170, 470}, {"TRIAL COLOR", 170, 490}},
      {{"DOC", 170, 470}, {"THU MAU", 170, 490}},
      {{"  現在色  ", 172, 470}, {" 読み込み ", 172, 490}}},
     DoneRule::kRead},
    {{{{"BASE", 40, 526}, {"WEIGHING", 40, 546}}, {{"BASE", 40, 526}, {"CAN", 40, 546}}, {{"ベース計量", 38, 534}}},
     DoneRule::kWeighed},
    {{{{"BASE", 40, 580}, {"FINAL WEIGH", 40, 600}},
      {{"BASE CAN", 40, 580}, {"CUOI CUNG", 40, 600}},
      {{"  ベース  ", 38, 580}, {" 最終計量 ", 38, 600}}},
     DoneRule::kWeighed},
    {{{{"TOP", 169, 526}, {"WEIGHING", 169, 546}}, {{"TOP", 169, 526}, {"CAN", 169, 546}}, {{"トップ計量", 167, 534}}},
     DoneRule::kTopWeighed},
    {{{{"TOP", 169, 580}, {"FINAL WEIGH", 169, 600}},
      {{"TOP CAN", 169, 580}, {"CUOI CUNG", 169, 600}},
      {{"  トップ  ", 172, 580}, {" 最終計量 ", 172, 600}}},
     DoneRule::kTopWeighed},
    {{{{"PRINTING", 363, 528}}, {{"IN", 363, 528}}, {{"印刷", 380, 528}}}},
    {{{{"LABEL", 513, 520}, {"PRINTING", 503, 540}},
      {{"NHAN MAC", 503, 520}, {"IN", 503, 540}},
      {{"ラベル", 505, 522}, {" 印刷 ", 505, 540}}}},
    {{{{"  BASE   ", 630, 522}, {"LEFT OVER", 630, 540}},
      {{"BASE CAN", 620, 522}, {"PHAN CON LAI", 620, 540}},
      {{"  ベース  ", 630, 522}, {"残塗料計量", 630, 542}}},
     DoneRule::kLeftOver,
     true,
     true},
    {{{{"   TOP   ", 630, 585}, {"LEFT OVER", 630, 603}},
      {{"TOP CAN", 620, 585}, {"PHAN CON LAI", 620, 603}},
      {{"  トップ  ", 630, 585}, {"残塗料計量", 630, 605}}},
     DoneRule::kTopLeftOver,
     true,
     true},
    {{{{" RESET ", 525, 47}}, {{" CAI LAI ", 525, 47}}, {{"リセット", 525, 47}}}},
};

constexpr StepBarLine kOneCanTargets[] = {{"", 40, 171}};
constexpr const char* kOneCanTargetTexts[] = {"Target Volume", "Muc tieu", "目標量"};
constexpr StepBarLine kTwoCanTargets[] = {{"", 40, 155}, {"", 40, 180}};
constexpr const char* kTwoCanTargetTexts[] = {"Target Vol.(Base)", "Muc tieu(BASE)", "目標量(ﾍﾞｰｽ)",
                                              "Target Vol.(Top)",  "Muc tieu(TOP)",  "目標量(ﾄｯﾌﾟ)"};

int LanguageColumn(int language) {
  return language == core::kLanguageJapanese ? 2 : language == core::kLanguageVietnamese ? 1 : 0;
}

gfx::Font Font(const char* face, int height, int width, int weight) {
  gfx::Font f;
  f.face = face;
  f.height = height;
  f.width = width;
  f.weight = weight;
  f.charset = gfx::SHIFTJIS_CHARSET;
  return f;
}

}  // namespace

const StepBarLayout kScreenThreeStepBar{kOneCanLabels, kOneCanTargets, kOneCanTargetTexts, 113, 142, false};
const StepBarLayout kWorkScreenStepBar{kTwoCanLabels, kTwoCanTargets, kTwoCanTargetTexts, 105, 130, true};

bool StepLabelDone(const StepBarLabel& label, const StepBarState& s) {
  if (label.rule == DoneRule::kNever) return false;
  if (s.db_edit) return true;
  switch (label.rule) {
    case DoneRule::kFormula:
      return s.formula;
    case DoneRule::kRead:
      return s.read;
    case DoneRule::kWeighed:
      return s.weigh_state >= 1;
    case DoneRule::kTopWeighed:
      return s.top_weigh_state >= 1;
    case DoneRule::kLeftOver:
      return s.weigh_state == 2;
    case DoneRule::kTopLeftOver:
      return s.top_weigh_state == 2;
    case DoneRule::kNever:
      break;
  }
  return false;
}

void PaintStepBar(gfx::Canvas& dc, const StepBarLayout& layout, const StepBarState& state, const StepBarHeader& header,
                  int language, const gfx::Image* screen) {
  if (screen && !screen->IsNull())
    screen->Draw(dc, gfx::Rect{0, 0, screen->Width(), screen->Height()},
                 gfx::Rect{0, 120, screen->Width(), screen->Height() + 120});
  const int column = LanguageColumn(language);
  const bool japanese = column == 2;
  const gfx::Font step_font = japanese ? Font("MS Gothic", 20, 12, 400) : Font("MS Gothic", 20, 9, 700);
  const gfx::Font left_over_font = Font("Meiryo UI", 18, japanese ? 0 : 6, 700);
  const gfx::Font old_font = dc.SelectFont(step_font);
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.GetTextColor();
  if (layout.toner_box && !header.toner_offered) {
    dc.FillSolidRect(gfx::Rect{770, 9, 890, 29}, gfx::RGB(72, 72, 72));
    const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 80)});
    const gfx::Point box[] = {{770, 9}, {890, 9}, {890, 29}, {770, 29}, {770, 9}};
    dc.Polyline(box);
    dc.SelectPen(old_pen);
  }
  for (const StepBarLabel& label : layout.labels) {
    if (label.append_only && !state.append_mode) continue;
    dc.SelectFont(label.left_over_font ? left_over_font : step_font);
    dc.SetTextColor(StepLabelDone(label, state) ? kDoneYellow : kPendingGrey);
    for (const StepBarLine& line : label.lines[column])
      if (line.text) dc.TextOut(line.x, line.y, line.text);
  }
  dc.SelectFont(japanese ? Font("Meiryo UI", 18, 0, 500) : Font("Meiryo UI", 18, 6, 700));
  dc.SetTextColor(kHeaderGrey);
  static const char* const kWork[3] = {"Work No.%d:%s", "CONG VIEC so %d:%s", "ワークNo.%d:%s"};
  static const char* const kMaker[3] = {"CAR MAKER", "HANG XE HOI", "カーメーカー"};
  static const char* const kColour[3] = {"COLOR CODE", "MA MAU", "カラーコード"};
  char text[160];
  std::snprintf(text, sizeof text, kWork[column], header.work + 1, header.title.c_str());
  dc.TextOut(30, 80, text);
  dc.TextOut(40, layout.maker_y, kMaker[column]);
  if (header.candidate) dc.TextOut(135, layout.maker_y, ": " + header.maker_name);
  dc.TextOut(40, layout.colour_y, kColour[column]);
  if (header.candidate) dc.TextOut(135, layout.colour_y, ": " + header.colour_code);
  for (std::size_t can = 0; can < layout.target_captions.size(); ++can) {
    const StepBarLine& at = layout.target_captions[can];
    dc.TextOut(at.x, at.y, layout.target_texts[can * 3 + column]);
    dc.TextOut(135, at.y, ":");
    dc.TextOut(230, at.y, "g");
  }
  dc.SelectFont(Font("Meiryo UI", 20, 0, 600));
  dc.SetTextColor(kModeBlue);
  static const char* const kMatching[3] = {"Color Matching Mode", "Che do khop mau", "調色モード         "};
  static const char* const kDbEdit[3] = {"DB Edit Mode       ", "Che do chinh sua co so du", "DB編集モード       "};
  if (header.job_mode == 1) dc.TextOut(40, 230, kMatching[column]);
  if (header.job_mode == 2) dc.TextOut(40, 230, kDbEdit[column]);
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::panels
