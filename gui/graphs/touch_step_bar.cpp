/*
 * Paints the step labels and job header of a touch screen over an optional background image.
 * PaintStepBar maps the language to a text column, asks StepLabelShown whether each label appears
 * and StepLabelDone which colour it gets, then writes the header lines. The two predicates depend
 * only on the label and the StepBarState, so they can be used without a canvas. Font, text colour
 * and background mode are restored at the end.
 */
#include "gui/graphs/touch_step_bar.h"

#include <cstdio>

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kDoneYellow = gfx::RGB(255, 255, 0);
constexpr gfx::Color kPendingGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kHeaderGrey = gfx::RGB(50, 50, 50);
constexpr gfx::Color kModeBlue = gfx::RGB(47, 85, 150);

struct Line {
  // Null marks an unused second line, which PaintStepBar skips.
  const char* text;
  int x, y;
};
// Up to two lines per label and language: English, Vietnamese, Japanese.
struct LabelTexts {
  // First index is the column from LanguageColumn, second the line within the label.
  Line lines[3][2];
};
// Row k belongs to the StepLabel with value k, because PaintStepBar casts its loop index; a
// reordered enum needs the rows reordered too. Each text carries its own position, as the
// translations differ in width.
constexpr LabelTexts kLabels[kStepLabelCount] = {
    {{{{"CALCULATION", 42, 480}}, {{"TINH TOAN", 42, 480}}, {{"   計算   ", 40, 480}}}},
    {{{{"WEIGHING", 190, 480}}, {{"CAN", 190, 480}}, {{"  計量  ", 182, 480}}}},
    {{{{"READING OF", 48, 526}, {"TRIAL COLOR", 43, 546}},
      {{"DOC MAUF", 48, 526}, {"THUC TE", 43, 546}},
      {{"  現在色  ", 40, 526}, {" 読み込み ", 40, 546}}}},
    {{{{" FINAL ", 175, 526}, {" WEIGHING ", 175, 546}},
      {{" CAN ", 175, 526}, {" CUOI CUNG ", 175, 546}},
      {{" 最終計量 ", 170, 536}}}},
    {{{{" RESET ", 525, 47}}, {{" CAI LAI ", 525, 47}}, {{"リセット", 525, 47}}}},
    {{{{"PRINTING", 363, 530}}, {{"IN", 363, 530}}, {{"印刷", 380, 530}}}},
    {{{{"LABEL", 513, 520}, {"PRINTING", 503, 540}},
      {{"NHAN MAC", 505, 520}, {"IN", 503, 540}},
      {{"ラベル", 505, 520}, {" 印刷 ", 505, 540}}}},
    {{{{"WEIGHING", 615, 520}, {" IN CUP ", 615, 540}},
      {{" THUC AN", 615, 520}, {" THUA CAN ", 615, 540}},
      {{" 残塗料 ", 615, 520}, {"  計量  ", 615, 540}}}},
};

// 5 selects the Japanese column, 12 the Vietnamese one; any other language falls back to English.
int LanguageColumn(int language) { return language == 5 ? 2 : language == 12 ? 1 : 0; }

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

// Decides yellow or grey. Reset and the two printing labels are actions rather than steps, so they
// are ruled out before db_edit, which marks every remaining label as done.
bool StepLabelDone(StepLabel label, const StepBarState& s) {
  if (label == StepLabel::kReset || label == StepLabel::kPrinting || label == StepLabel::kLabel) return false;
  if (s.db_edit) return true;
  switch (label) {
    case StepLabel::kCalculation:
      return s.formula;
    case StepLabel::kWeighing:
    case StepLabel::kFinalWeighing:
      // Both weighing labels turn yellow together at state 1, while the in-cup label waits for
      // state 2.
      return s.weigh_state >= 1;
    case StepLabel::kReading:
      return s.read;
    case StepLabel::kWeighingInCup:
      return s.weigh_state == 2;
    default:
      return false;
  }
}

bool StepLabelShown(StepLabel label, const StepBarState& s) {
  return label != StepLabel::kWeighingInCup || s.append_mode;
}

void PaintStepBar(gfx::Canvas& dc, const StepBarState& state, const StepBarHeader& header, int language,
                  const gfx::Image* screen) {
  // The image goes first because the text is drawn transparently over it; without one, the text
  // lands on whatever the canvas already shows.
  if (screen && !screen->IsNull())
    screen->Draw(dc, gfx::Rect{0, 0, screen->Width(), screen->Height()},
                 gfx::Rect{0, 120, screen->Width(), screen->Height() + 120});
  const int column = LanguageColumn(language);
  const bool japanese = column == 2;
  const gfx::Font old_font = dc.SelectFont(japanese ? Font("MS Gothic", 20, 12, 400) : Font("MS Gothic", 20, 9, 700));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.GetTextColor();
  for (int k = 0; k < kStepLabelCount; ++k) {
    const auto label = static_cast<StepLabel>(k);
    // A hidden label is not painted at all, so its place shows the background.
    if (!StepLabelShown(label, state)) continue;
    dc.SetTextColor(StepLabelDone(label, state) ? kDoneYellow : kPendingGrey);
    for (const Line& line : kLabels[k].lines[column])
      if (line.text) dc.TextOut(line.x, line.y, line.text);
  }
  dc.SelectFont(japanese ? Font("Meiryo UI", 18, 0, 500) : Font("Meiryo UI", 18, 6, 700));
  dc.SetTextColor(kHeaderGrey);
  static const char* const kWork[3] = {"Work No.%d:%s", "CONG VIEC so %d:%s", "ワークNo.%d:%s"};
  static const char* const kMaker[3] = {"CAR MAKER", "HANG XE HOI", "カーメーカー"};
  static const char* const kColour[3] = {"COLOR CODE", "MA MAU", "カラーコード"};
  static const char* const kTarget[3] = {"Target Volume", "Muc tieu", "目標量"};
  char text[160];
  // The work index counts from zero, so work 0 reads "Work No.1". A long title is cut to fit the
  // buffer.
  std::snprintf(text, sizeof text, kWork[column], header.work + 1, header.title.c_str());
  dc.TextOut(30, 80, text);
  dc.TextOut(40, 113, kMaker[column]);
  // The captions stay in place without a candidate; only the maker and colour code values are left
  // out.
  if (header.candidate) dc.TextOut(135, 113, ": " + header.maker_name);
  dc.TextOut(40, 142, kColour[column]);
  if (header.candidate) dc.TextOut(135, 142, ": " + header.colour_code);
  dc.TextOut(40, 171, kTarget[column]);
  // Only the colon and the unit are painted for the target volume; the space between them is left
  // free.
  dc.TextOut(135, 171, ":");
  dc.TextOut(230, 171, "g");
  dc.SelectFont(Font("Meiryo UI", 20, 0, 600));
  dc.SetTextColor(kModeBlue);
  static const char* const kMatching[3] = {"Color Matching Mode", "Che do khop mau", "調色モード         "};
  static const char* const kDbEdit[3] = {"DB Edit Mode       ", "Che do chinh sua co so du", "DB編集モード       "};
  // A job mode other than 1 or 2 gets no mode line.
  if (header.job_mode == 1) dc.TextOut(40, 230, kMatching[column]);
  if (header.job_mode == 2) dc.TextOut(40, 230, kDbEdit[column]);
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::graphs
