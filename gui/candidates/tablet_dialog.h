#pragma once
// CZQCandidateByk (dialog 376, "Candidate" or "History"): the tablet edition's list, four
// formulation panels a page. A panel's Select adopts its entry (history mode: flips a
// calculated step's mark) and ends the list; Graph hands the list to the colour-difference
// scatter view; a double click on a panel shows the entry beside the standard in the outside
// shader viewer.

#include "gui/candidates/candidate_list.h"
#include "platform/ui/dialog.h"

namespace gui::candidates {

inline constexpr int kCandidateTabletDialogId = 376;

namespace byk {
inline constexpr int kPanel[4] = {1154, 1159, 1164, 1168};
inline constexpr int kSelect[4] = {1156, 1161, 1166, 1167};
inline constexpr int kGraph[4] = {1169, 1170, 1171, 1172};
// The panels' double-click rectangles in client pixels (edges included).
inline constexpr platform::gfx::Rect kShaderAreas[4] = {
    {64, 108, 290, 664}, {326, 108, 554, 664}, {591, 108, 821, 664}, {855, 108, 1085, 664}};
}  // namespace byk

class CZQCandidateByk : public platform::ui::Dialog, public CandidateListBase {
 public:
  CZQCandidateByk();

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnPage(int id);
  void OnSelect(int id);
  void OnGraph(int id);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

 private:
  bool brushes_ = false;
  platform::gfx::Color dialog_colour_ = 0, button_colour_ = 0, text_colour_ = 0;
};

// The Graph hand-over: the list's database hits (each with its own set) or, for a computed
// list or the history, the filled entries, into DBHitTable; the entry to focus.
int HandOverToScatterView();
// Where the hand-over's entries come from, as the scatter view reads them: the history's steps,
// the candidates' database hits, or the computed candidates.
int ScatterSourceOfHandOver();

}  // namespace gui::candidates
