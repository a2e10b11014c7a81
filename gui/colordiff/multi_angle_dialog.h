#pragma once
// CColorDiff2 (dialog 159 "Color Difference"): the modal viewer in which the colourist
// checks the hits of the current database search against their entries' standards at every
// geometry, PASS or FAIL per record. It builds its data set once when it opens; the record
// list shows one page, the picture one of its modes for every record or for the current one.

#include <array>

#include "core/data/spectra.h"
#include "gui/colordiff/common/view_control.h"
#include "gui/colordiff/open.h"
#include "platform/ui/dialog.h"

namespace gui::colordiff {

inline constexpr int kMultiAngleDialogId = 159;
inline constexpr int kRecordList = 1477, kLabLevelBar = 1292;
inline constexpr int kPreviousRecord = 1334, kNextRecord = 1335;
inline constexpr int kGraphFootBar = 2108;

// A mode's button and lamp.
struct MultiAngleMode {
  int mode, button, lamp;
  const char* caption;
};
inline constexpr int kMultiAngleModeCount = 18;
extern const MultiAngleMode kMultiAngleModes[kMultiAngleModeCount];

// Page sizes with their buttons and lamps.
struct PageSizeButton {
  int size, button, lamp;
};
extern const PageSizeButton kPageSizeButtons[5];
// The angle switches of geometry slots 0..5.
extern const int kAngleSwitchButtons[6], kAngleSwitchLamps[6];

// The last step "▲" reaches in `mode` of this viewer, -1 where the scale buttons do nothing.
int MultiAngleLastScaleStep(int mode);

class CColorDiff2 : public platform::ui::Dialog {
 public:
  CColorDiff2();

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void SelectGraphMode(int mode);
  void DrawGraph();
  void DrawRecordList();
  void DrawIndicators();

 private:
  void OnPaint();
  void OnModeButton(int id);
  void OnToggle(int id);
  void OnAngleSwitch(int id);
  void OnPageSize(int id);
  void OnPrevious();
  void OnNext();
  void OnScaleUp() { view_.ScaleUp(); }
  void OnScaleDown() { view_.ScaleDown(); }
  void OnScaleAuto() { view_.ScaleAuto(); }
  void OnView(int id) { view_.PresetButton(id); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned, platform::ui::Point pt) { view_.LeftDown(pt); }
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  void OnButtonUp(unsigned, platform::ui::Point);
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt) { return view_.Wheel(delta, pt); }
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }
  void OnSize(unsigned type, int cx, int cy);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  // The single-comparison views show the current record through the comparison record.
  void PrepareCurrentRecord();
  void AfterRecordMove();

  core::AngleSpectra standard_{}, sample_{};
  int prepared_record_ = -1;
  // The picture's margins to the right and bottom edges as the template lays them out; a size
  // message keeps them, so the one at creation moves nothing.
  int right_margin_ = -1, bottom_margin_ = -1;
  ColourDiffView view_;
};

// Paints mode `mode` of the multi-angle viewer over `rect` from its data set and globals;
// false for a mode without a painter, which leaves the picture black.
bool PaintMultiAngleMode(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, int mode);

}  // namespace gui::colordiff
