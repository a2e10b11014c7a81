#pragma once
// CZQCandidate (dialog 133, "Candidate" or "History"): the standard list of the current
// work's candidates or history steps, five columns a page. Each column shows a marker with
// its Select button, the list panel (colour differences and metamerism indices by
// geometry), a view panel and the formulation panel; OK adopts the chosen candidate or keeps
// the step marks.

#include "gui/candidates/candidate_list.h"
#include "gui/candidates/list_panels.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::candidates {

inline constexpr int kCandidateDialogId = 133;

namespace cand {
inline constexpr int kMarker[5] = {1155, 1160, 1165, 1170, 1175};
inline constexpr int kListPanel[5] = {1152, 1157, 1162, 1167, 1172};
inline constexpr int kViewPanel[5] = {1153, 1158, 1163, 1168, 1173};
inline constexpr int kFormulaPanel[5] = {1154, 1159, 1164, 1169, 1174};
inline constexpr int kSelect[5] = {1156, 1161, 1166, 1171, 1176};
inline constexpr int kViewButton0 = 1379;  // .. 1383: reflectance, delta L*a*b*, image, delta Sa Si G, value
inline constexpr int kOptionButtons[8] = {2386, 2387, 2388, 2389, 2394, 2395, 2396, 2397};
inline constexpr int kOptionLamps[8] = {2390, 2391, 2392, 2393, 2398, 2399, 2400, 2401};
inline constexpr int kOptionIndex[8] = {0, 1, 2, 3, 4, 5, 6, 20};
inline constexpr int kExportData = 1181;
inline constexpr int kDataFile = 1182;
inline constexpr int kColDiff = 1183;
inline constexpr int kExportFolder = 2652;
inline constexpr int kBrowse = 2653;
inline constexpr int kAngleBar = 2129;
inline constexpr int kImageBar = 2215;
inline constexpr int kColumnPixels = 247;
}  // namespace cand

class CZQCandidate : public platform::ui::Dialog, public CandidateListBase {
 public:
  CZQCandidate();

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnPage(int id);
  void OnSelect(int id);
  void OnView(int id);
  void OnOption(int id);
  void OnExportData();
  void OnKillFocusExportFolder();
  void OnBrowseFolder();
  void OnDataFile();
  void OnColourDifference();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void PaintCandidateMarkers();
  void PaintListPanels();
  void PaintCandidateViews();
  void PaintFormulaPanels();
  // The metamerism figures are computed again at the next list paint.
  void ForgetMetamerism() { metamerism_.Invalidate(); }
  int metamerism_pages() const { return metamerism_.computed_pages(); }

 private:
  MetamerismPage metamerism_;
  // The image view's pictures, kept until its next paint.
  platform::gfx::Image target_picture_;
  platform::gfx::Image column_picture_;
};

}  // namespace gui::candidates
