#pragma once
// CZQCandidateQd (dialog 316, "Candidate" or "History"): the command-file edition's list,
// three panels a page on a picture face whose places to click lie at fixed pixel
// rectangles. A click on a panel's select strip adopts its entry (history mode: flips a
// calculated step's mark) and ends the list; a double click on a panel cycles its delta mode.

#include "gui/candidates/candidate_list.h"
#include "gui/candidates/open.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::candidates {

inline constexpr int kCandidateCommandFileDialogId = 316;

namespace qd {
inline constexpr int kPanel[3] = {1154, 1159, 1164};
inline constexpr int kSelect[3] = {1156, 1161, 1166};
inline constexpr int kAnchor = 2220;
// Client pixels, edges included.
inline constexpr platform::gfx::Rect kSelectStrips[3] = {{51, 53, 300, 74}, {336, 53, 589, 74}, {626, 53, 877, 74}};
inline constexpr platform::gfx::Rect kReturnArea{415, 616, 516, 650};
inline constexpr platform::gfx::Rect kPanelBodies[3] = {{57, 87, 292, 604}, {344, 87, 582, 604}, {631, 87, 870, 604}};
}  // namespace qd

// Whether `pt` lies in `r`, its right and bottom edges included.
inline bool InArea(const platform::gfx::Rect& r, platform::ui::Point pt) {
  return pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

// Where the installation's face picture is missing: a plain place to click over `r`.
void DrawStandInPlace(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, const char* text);

class CZQCandidateQd : public platform::ui::Dialog, public CandidateListBase {
 public:
  CZQCandidateQd();

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawBackground();
  void DrawPanels();
  void OnPage(int id);
  void OnSelectPanel(int id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

 private:
  platform::gfx::Image background_;
  platform::gfx::Image ratings_[4];
};

}  // namespace gui::candidates
