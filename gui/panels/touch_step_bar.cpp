/*
 * Turns a trial's state into coloured step labels and a work header on the page. Two label tables
 * with their target captions feed two layout constants, and the painter walks whichever layout it
 * is given. For each label StepLabelDone picks yellow or grey, while the language picks the words
 * and their positions together. The background is drawn first because the toner cover, labels and
 * header lie on top of it. The canvas gets its font, background mode and text colour back at the
 * end.
 */
#include "gui/panels/touch_step_bar.h"

#include <cstdio>

namespace gui::panels {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kDoneYellow = gfx::RGB(255, 255, 0);
constexpr gfx::Color kPendingGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kHeaderGrey = gfx::RGB(50, 50, 50);
constexpr gfx::Color kModeBlue = gfx::RGB(47, 85, 150);

// Entries that stop after their lines keep the rule kNever, so RESET and the two printing labels
// stay grey even in database editing. The closing true of the last entry is append_only;
// left_over_font stays false there, so that label is drawn in the step font.
constexpr StepBarLabel kOneCanLabels[] = {
    {{{{"CALCULATION", 42, 480}}, StepBarLines{{"   計算   ", 40, 480}}, StepBarLines{{"TINH TOAN", 42, 480}}},
     DoneRule::kFormula},
    {{{{"WEIGHING", 190, 480}}, StepBarLines{{"  計量  ", 182, 480}}, StepBarLines{{"CAN", 190, 480}}},
     DoneRule::kWeighed},
    {{{{"READING OF", 48, 526}, {"TRIAL COLOR", 43, 546}},
      StepBarLines{{"  現在色  ", 40, 526}, {" 読み込み ", 40, 546}},
      StepBarLines{{"DOC MAUF", 48, 526}, {"THUC TE", 43, 546}}},
     DoneRule::kRead},
    {{{{" FINAL ", 175, 526}, {" WEIGHING ", 175, 546}},
      StepBarLines{{" 最終計量 ", 170, 536}},
      StepBarLines{{" CAN ", 175, 526}, {" CUOI CUNG ", 175, 546}}},
     DoneRule::kWeighed},
    {{{{" RESET ", 525, 47}}, StepBarLines{{"リセット", 525, 47}}, StepBarLines{{" CAI LAI ", 525, 47}}}},
    {{{{"PRINTING", 363, 530}}, StepBarLines{{"印刷", 380, 530}}, StepBarLines{{"IN", 363, 530}}}},
    {{{{"LABEL", 513, 520}, {"PRINTING", 503, 540}},
      StepBarLines{{"ラベル", 505, 520}, {" 印刷 ", 505, 540}},
      StepBarLines{{"NHAN MAC", 505, 520}, {"IN", 503, 540}}}},
    {{{{"WEIGHING", 615, 520}, {" IN CUP ", 615, 540}},
      StepBarLines{{" 残塗料 ", 615, 520}, {"  計量  ", 615, 540}},
      StepBarLines{{" THUC AN", 615, 520}, {" THUA CAN ", 615, 540}}},
     DoneRule::kLeftOver,
     true},
};

// Base and top labels have separate rules, so each can follows its own weighing state. Weighing
// and final weighing of one can share a rule and turn yellow together. The two left-over entries
// set append_only and then left_over_font.
constexpr StepBarLabel kTwoCanLabels[] = {
    {{{{"CALCULATION", 42, 482}}, StepBarLines{{"   計算   ", 38, 482}}, StepBarLines{{"TINH TOAN", 42, 482}}},
     DoneRule::kFormula},
    {{{{"READING OF", 170, 470}, {"TRIAL COLOR", 170, 490}},
      StepBarLines{{"  現在色  ", 172, 470}, {" 読み込み ", 172, 490}},
      StepBarLines{{"DOC", 170, 470}, {"THU MAU", 170, 490}}},
     DoneRule::kRead},
    {{{{"BASE", 40, 526}, {"WEIGHING", 40, 546}},
      StepBarLines{{"ベース計量", 38, 534}},
      StepBarLines{{"BASE", 40, 526}, {"CAN", 40, 546}}},
     DoneRule::kWeighed},
    {{{{"BASE", 40, 580}, {"FINAL WEIGH", 40, 600}},
      StepBarLines{{"  ベース  ", 38, 580}, {" 最終計量 ", 38, 600}},
      StepBarLines{{"BASE CAN", 40, 580}, {"CUOI CUNG", 40, 600}}},
     DoneRule::kWeighed},
    {{{{"TOP", 169, 526}, {"WEIGHING", 169, 546}},
      StepBarLines{{"トップ計量", 167, 534}},
      StepBarLines{{"TOP", 169, 526}, {"CAN", 169, 546}}},
     DoneRule::kTopWeighed},
    {{{{"TOP", 169, 580}, {"FINAL WEIGH", 169, 600}},
      StepBarLines{{"  トップ  ", 172, 580}, {" 最終計量 ", 172, 600}},
      StepBarLines{{"TOP CAN", 169, 580}, {"CUOI CUNG", 169, 600}}},
     DoneRule::kTopWeighed},
    {{{{"PRINTING", 363, 528}}, StepBarLines{{"印刷", 380, 528}}, StepBarLines{{"IN", 363, 528}}}},
    {{{{"LABEL", 513, 520}, {"PRINTING", 503, 540}},
      StepBarLines{{"ラベル", 505, 522}, {" 印刷 ", 505, 540}},
      StepBarLines{{"NHAN MAC", 503, 520}, {"IN", 503, 540}}}},
    {{{{"  BASE   ", 630, 522}, {"LEFT OVER", 630, 540}},
      StepBarLines{{"  ベース  ", 630, 522}, {"残塗料計量", 630, 542}},
      StepBarLines{{"BASE CAN", 620, 522}, {"PHAN CON LAI", 620, 540}}},
     DoneRule::kLeftOver,
     true,
     true},
    {{{{"   TOP   ", 630, 585}, {"LEFT OVER", 630, 603}},
      StepBarLines{{"  トップ  ", 630, 585}, {"残塗料計量", 630, 605}},
      StepBarLines{{"TOP CAN", 620, 585}, {"PHAN CON LAI", 620, 603}}},
     DoneRule::kTopLeftOver,
     true,
     true},
    {{{{" RESET ", 525, 47}}, StepBarLines{{"リセット", 525, 47}}, StepBarLines{{" CAI LAI ", 525, 47}}}},
};

// Only the positions count here: the painter takes the words from the text array at the same
// index, so both arrays need the same length and order.
constexpr StepBarLine kOneCanTargets[] = {{"", 40, 171}};
constexpr core::LocalText kOneCanTargetTexts[] = {{"Target Volume", "目標量", "Muc tieu"}};
constexpr StepBarLine kTwoCanTargets[] = {{"", 40, 155}, {"", 40, 180}};
constexpr core::LocalText kTwoCanTargetTexts[] = {{"Target Vol.(Base)", "目標量(ﾍﾞｰｽ)", "Muc tieu(BASE)"},
                                                  {"Target Vol.(Top)", "目標量(ﾄｯﾌﾟ)", "Muc tieu(TOP)"}};

constexpr core::LocalText kWork{"Work No.%d:%s", "ワークNo.%d:%s", "CONG VIEC so %d:%s"};
constexpr core::LocalText kMaker{"CAR MAKER", "カーメーカー", "HANG XE HOI"};
constexpr core::LocalText kColour{"COLOR CODE", "カラーコード", "MA MAU"};
constexpr core::LocalText kMatching{"Color Matching Mode", "調色モード         ", "Che do khop mau"};
constexpr core::LocalText kDbEdit{"DB Edit Mode       ", "DB編集モード       ", "Che do chinh sua co so du"};

// The Japanese faces draw narrower and lighter.
struct FontSize {
  int height, width, weight;
};
constexpr core::LocalChoice<FontSize> kStepFont{{20, 9, 700}, FontSize{20, 12, 400}};
// Width 0 leaves the character width to the font mapper, which derives it from the height.
constexpr core::LocalChoice<int> kLeftOverWidth{6, 0};
constexpr core::LocalChoice<FontSize> kHeaderFont{{18, 6, 700}, FontSize{18, 0, 500}};

gfx::Font Font(const char* face, int height, int width, int weight) {
  gfx::Font f;
  f.face = face;
  f.height = height;
  f.width = width;
  f.weight = weight;
  f.charset = gfx::SHIFTJIS_CHARSET;
  return f;
}
gfx::Font Font(const char* face, const FontSize& size) { return Font(face, size.height, size.width, size.weight); }

}  // namespace

// The layouts hold spans, not copies, so the tables they refer to must keep static lifetime.
const StepBarLayout kScreenThreeStepBar{kOneCanLabels, kOneCanTargets, kOneCanTargetTexts, 113, 142, false};
const StepBarLayout kWorkScreenStepBar{kTwoCanLabels, kTwoCanTargets, kTwoCanTargetTexts, 105, 130, true};

// kNever is tested before db_edit, otherwise database editing would turn the reset and printing
// labels yellow too. The left-over rules want exactly 2 while the weighing rules take 1 and above:
// with weigh_state 3 the weighing labels are done and the left-over label is pending again.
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
  // Source and target rectangles have the same size, so nothing is scaled: page row 47 shows
  // bitmap row 167. A null or empty bitmap leaves the canvas as the caller prepared it.
  if (screen && !screen->IsNull())
    screen->Draw(dc, gfx::Rect{0, 0, screen->Width(), screen->Height()},
                 gfx::Rect{0, 120, screen->Width(), screen->Height() + 120});
  const gfx::Font step_font = Font("MS Gothic", kStepFont.For(language));
  const gfx::Font left_over_font = Font("Meiryo UI", 18, kLeftOverWidth.For(language), 700);
  // The first selection returns the caller's font, which must be kept for the end; the fonts
  // returned by later selections are this painter's own and are dropped.
  const gfx::Font old_font = dc.SelectFont(step_font);
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.GetTextColor();
  if (layout.toner_box && !header.toner_offered) {
    dc.FillSolidRect(gfx::Rect{770, 9, 890, 29}, gfx::RGB(72, 72, 72));
    const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 80)});
    // The first corner is repeated as the fifth point because a polyline does not close itself.
    const gfx::Point box[] = {{770, 9}, {890, 9}, {890, 29}, {770, 29}, {770, 9}};
    dc.Polyline(box);
    dc.SelectPen(old_pen);
  }
  for (const StepBarLabel& label : layout.labels) {
    if (label.append_only && !state.append_mode) continue;
    dc.SelectFont(label.left_over_font ? left_over_font : step_font);
    dc.SetTextColor(StepLabelDone(label, state) ? kDoneYellow : kPendingGrey);
    const StepBarLines lines = label.lines.For(language);
    for (const StepBarLine& line : {lines.first, lines.second})
      if (line.text) dc.TextOut(line.x, line.y, line.text);
  }
  dc.SelectFont(Font("Meiryo UI", kHeaderFont.For(language)));
  dc.SetTextColor(kHeaderGrey);
  char text[160];
  // The work index counts from 0, so work 0 is shown as No.1. Every translation of the format must
  // keep %d before %s, and a title that does not fit the buffer is cut off.
  std::snprintf(text, sizeof text, kWork.For(language).data(), header.work + 1, header.title.c_str());
  dc.TextOut(30, 80, text);
  dc.TextOut(40, layout.maker_y, kMaker.For(language));
  if (header.candidate) dc.TextOut(135, layout.maker_y, ": " + header.maker_name);
  dc.TextOut(40, layout.colour_y, kColour.For(language));
  if (header.candidate) dc.TextOut(135, layout.colour_y, ": " + header.colour_code);
  // Draws the caption, the colon and the unit of each can's line; the number that belongs between
  // x 135 and 230 is not drawn here.
  for (std::size_t can = 0; can < layout.target_captions.size(); ++can) {
    const StepBarLine& at = layout.target_captions[can];
    dc.TextOut(at.x, at.y, layout.target_texts[can].For(language));
    dc.TextOut(135, at.y, ":");
    dc.TextOut(230, at.y, "g");
  }
  dc.SelectFont(Font("Meiryo UI", 20, 0, 600));
  dc.SetTextColor(kModeBlue);
  // A job mode other than 1 or 2 shows no mode name.
  if (header.job_mode == 1) dc.TextOut(40, 230, kMatching.For(language));
  if (header.job_mode == 2) dc.TextOut(40, 230, kDbEdit.For(language));
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::panels
