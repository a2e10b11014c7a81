#pragma once
// CColorDiff (dialog 158 "Color Difference"): the modal viewer in which the colourist compares
// the target of the current work with its trial (or current output), or a measurement
// window's two samples, geometry by geometry. It fills the comparison record once when it
// opens, shows one display mode in its picture, the five-geometry panel beside it and the
// marks of the mode and toggle buttons. The 3D modes turn with the mouse, the wheel, the view
// buttons and the 3D settings pop-up. While it is open the print layout is the
// colour-difference report.

#include <array>

#include "gui/colordiff/common/view_control.h"
#include "gui/colordiff/open.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::colordiff {

inline constexpr int kColourDiffDialogId = 158;
inline constexpr int kPicture = 1476, kPanel = 1477;
inline constexpr int kScaleUp = 1321, kScaleAuto = 1327, kScaleDown = 1322;
inline constexpr int kVariantButton = 1334, kImageButton = 1335;
inline constexpr int kAngleBar = 1978, kImageBar = 1037;

// A display mode's button, caption and mark; mode 23 has none.
struct ModeButton {
  int mode, button, mark;
  const char* caption;
};
inline constexpr int kModeButtonCount = 25;
extern const ModeButton kModeButtons[kModeButtonCount];

// The toggles "Number" .. "Limit" (slots 1..6) with their marks.
struct ToggleButton {
  int slot, button, mark;
  const char* caption;
};
extern const ToggleButton kToggleButtons[6];

class CColorDiff : public platform::ui::Dialog {
 public:
  CColorDiff();

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The mode change of a mode button: automatic scale, the mode, its marks and its view.
  void SetDisplayMode(int mode);
  // Draws the current mode into the picture and refreshes the pop-up's axes.
  void PaintColorDiffGraph();
  void PaintAngleDifferencePanel();
  void PaintSelectionMarks();
  ColourDiffView& View() { return view_; }

 private:
  void OnPaint();
  void OnModeButton(int id);
  void OnToggle(int id);
  void OnScaleUp() { view_.ScaleUp(); }
  void OnScaleDown() { view_.ScaleDown(); }
  void OnScaleAuto() { view_.ScaleAuto(); }
  void OnVariant();
  void OnImageToggle();
  void OnView(int id) { view_.PresetButton(id); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }
  void OnLButtonDown(unsigned, platform::ui::Point pt) { view_.LeftDown(pt); }
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  // A left release ends both drags; a right release only when the right drag is on.
  void OnButtonUp(unsigned, platform::ui::Point);
  void OnRButtonUp(unsigned, platform::ui::Point);
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt) { return view_.Wheel(delta, pt); }
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  void OnRButtonDblClk(unsigned, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }

  void PrepareComparisonData();

  platform::gfx::Image images_[2];
  bool image_prompt_due_ = true;  // the image modes' message not yet shown for this mode choice
  ColourDiffView view_;
};

// The painter of display `mode` onto any canvas (the picture's off-screen image, paper,
// tests) over `rect`, from the comparison record and the viewer's globals. False for a mode
// without a painter, which draws nothing. `numbered_geometries` names the geometries of the
// reflectance graphs by their number from 1 rather than by their angle.
bool PaintComparisonMode(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, int mode,
                         bool numbered_geometries = false);

// The side panel's values of the five geometries from FirstShownGeometry on, over `client`
// (the strips above them are drawn onto the panel itself).
void PaintAngleDifferenceText(platform::gfx::Canvas& dc, const platform::gfx::Rect& client);

// The display modes that show the sample images and say so when one is missing.
bool NeedsSampleImages(int mode);

}  // namespace gui::colordiff
