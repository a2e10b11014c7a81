#pragma once
// CZQCandidateWpx (dialog 345, "Candidate" or "History"): the weighing edition's list, four
// panels of gram lines a page on a picture face with fixed places to click. A click on a
// panel's strip adopts its entry (a formula-database row also brings its coat type and
// coating-process codes) and ends the list; in the database edit mode the right part of
// the strip deletes the listed database step instead. Enter and Esc do nothing.

#include <string>
#include <vector>

#include "gui/candidates/candidate_list.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::candidates {

inline constexpr int kCandidateWeighingDialogId = 345;

namespace wpx {
inline constexpr int kPanel[4] = {1154, 1159, 1164, 1168};
inline constexpr int kSelect[4] = {1156, 1161, 1166, 1167};
inline constexpr int kAnchor = 2220;
inline constexpr int kHeaderAnchor = 1158;
// Client pixels, edges included, in the order they are tested.
inline constexpr platform::gfx::Rect kSelectStrips[4] = {
    {64, 682, 226, 716}, {326, 682, 489, 716}, {591, 682, 755, 716}, {855, 682, 1020, 716}};
inline constexpr platform::gfx::Rect kReturnArea{999, 28, 1104, 72};
inline constexpr platform::gfx::Rect kBackArea{4, 130, 38, 282};
inline constexpr platform::gfx::Rect kForwardArea{1104, 130, 1138, 282};
inline constexpr platform::gfx::Rect kDeleteStrips[4] = {
    {227, 682, 290, 716}, {490, 682, 554, 716}, {756, 682, 821, 716}, {1021, 682, 1085, 716}};
inline constexpr platform::gfx::Rect kAmountArea{492, 28, 595, 72};
inline constexpr platform::gfx::Rect kPanelAreas[4] = {
    {64, 108, 290, 664}, {326, 108, 554, 664}, {591, 108, 821, 664}, {855, 108, 1085, 664}};
}  // namespace wpx

// The work's coat type for a database step's coat code; `fallback` for a code without one.
int CoatTypeOfStepCode(int code, int fallback);

// The amount views "Total", per 1000 g and "Append" in turn (the last only under APPEND).
void CycleAmountView();

// Deletes the database step listed in panel entry `h` (its own entry, step and set) after
// the question, once: a step already deleted stays deleted. The entry leaves the list only
// when the step is deleted. False when nothing was deleted.
bool DeleteListedStep(int h);

// The weighing panel's text: title, the gram lines by block with their totals, and the
// information block.
struct WeighingLine {
  int x = 0, y = 0;
  platform::gfx::Color colour = 0;
  std::string text;
  bool title = false;
  int category = -1, id = -1, row = 0, pitch = 0;
  int right = 0, bottom = 0;  // not 0: the text is word-wrapped within (x, y)-(right, bottom)
  bool solid_swatch = false;  // an absorption swatch from the solid-colour table
};
// The car maker as the weighing edition shows it in a language: Japanese after the field's
// three-byte prefix up to its first ":" (29 bytes at most); the others what follows the last
// ":" of bytes 2..32, the whole field when none holds one.
std::string WeighingCarMaker(const std::string& field, int language);
std::vector<WeighingLine> WeighingPanelLines(int e);

class CZQCandidateWpx : public platform::ui::Dialog, public CandidateListBase {
 public:
  CZQCandidateWpx();

  bool OnInitDialog() override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawBackground();
  void DrawPanels();
  void PaintPanel(platform::ui::Window panel, const platform::gfx::Rect& r, const std::vector<WeighingLine>& lines);
  void DrawAmountHeader();
  void OnPage(int id);
  void OnSelectPanel(int id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

 private:
  void SelectPanel(int k);
  platform::gfx::Image background_;
};

}  // namespace gui::candidates
