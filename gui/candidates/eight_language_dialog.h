#pragma once
// CZQCandidate2 (dialog 244, "Candidate" or "History"): the eight-language edition's list,
// five columns a page on a picture face with fixed places to click. Each column shows the
// entry's caption (colour differences at three geometries), its reflectance curves and its
// formulation with the price per kilogram. Select only chooses (and in history mode marks);
// OK adopts or keeps the marks. One paint draws the face once.

#include <string>
#include <vector>

#include "gui/candidates/candidate_list.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::candidates {

inline constexpr int kCandidateEightLanguageDialogId = 244;

namespace rdm {
inline constexpr int kMark[5] = {1155, 1160, 1165, 1170, 1175};
inline constexpr int kCaption[5] = {1152, 1157, 1162, 1167, 1172};
inline constexpr int kGraph[5] = {1153, 1158, 1163, 1168, 1173};
inline constexpr int kFormula[5] = {1154, 1159, 1164, 1169, 1174};
inline constexpr int kSelect[5] = {1156, 1161, 1166, 1171, 1176};
inline constexpr int kAnchor = 2220;
// Client pixels, edges included, in the order they are tested, with their commands.
struct HitArea {
  platform::gfx::Rect r;
  int command;
};
inline constexpr HitArea kHitAreas[11] = {{{66, 11, 224, 35}, 1156},
                                          {{291, 11, 451, 35}, 1161},
                                          {{524, 11, 680, 35}, 1166},
                                          {{748, 11, 907, 35}, 1171},
                                          {{978, 11, 1133, 35}, 1176},
                                          {{1145, 34, 1201, 107}, kPageBack1},
                                          {{1145, 121, 1201, 195}, kPageBack5},
                                          {{1205, 34, 1259, 107}, kPageForward1},
                                          {{1205, 121, 1259, 195}, kPageForward5},
                                          {{1151, 570, 1253, 628}, 1},
                                          {{1151, 638, 1253, 699}, 2}};
}  // namespace rdm

// The formulation panel's price line and lines for entry `e`.
struct RdmLine {
  int x = 0, row = 0;
  platform::gfx::Color colour = 0;
  std::string text;
  int category = -1, id = -1;
};
std::vector<RdmLine> EightLanguageFormulaLines(int e);

// The caption panel of entry `e` into `client` of `dc`: title, the edition's colour
// differences, on the tri-effect instruments its texture differences, and the flake strips.
void PaintEightLanguageCaption(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int e);

class CZQCandidate2 : public platform::ui::Dialog, public CandidateListBase {
 public:
  CZQCandidate2();

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnPage(int id);
  void OnSelect(int id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void DrawSelectionMarks();
  int full_paints() const { return full_paints_; }

 private:
  platform::gfx::Image background_;
  int full_paints_ = 0;
};

}  // namespace gui::candidates
