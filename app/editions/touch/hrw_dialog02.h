#pragma once
// HRWDialog02: touch screen 2, target reading and solid CCM. The work's colour code, coat
// type and person in charge are edited here under the edition's input rules; CCM starts the
// solid formulation of the current work through the menu window's core (a second press while
// it runs stops it), its progress is shown on the page, and the stored results are listed.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/editions/touch/screen_two_search.h"
#include "app/editions/touch/touch_calc_hooks.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_work_access.h"
#include "app/mainwindow/main_window_core.h"
#include "core/data/work_tables.h"
#include "gui/panels/touch_sample_pictures.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace app::touch {

inline constexpr int kScreen2DialogId = 355;
namespace screen2 {
inline constexpr int kColorCode = 1000;
inline constexpr int kPersonInCharge = 1004;
inline constexpr int kCoatType = 1601;
inline constexpr int kCarMaker = 1600, kUniqueCode = 1002, kJobId = 1003;
// The three hidden read-only notes below the result columns.
inline constexpr int kResultNote0 = 2661, kResultNote1 = 2659, kResultNote2 = 2660;
// The commands the page's areas press.
inline constexpr int kCcmArea = 3701, kSearchArea = 3702, kTargetReadingArea = 3703;
// The bodies of the three result columns: the picture views of the tri-effect instruments.
inline constexpr int kResultBody0 = 3713;
// The result list's areas.
inline constexpr int kResultBar = 3704, kLineBar0 = 3705, kLayerSwitch = 3708, kHeader0 = 3709, kCommentSwitch = 3712;
inline constexpr int kResultColumns = 3;
// One view table for every picture the screen loads, the target's and the results': a
// monochrome measurement (type 1) is shown by its "_M" picture.
inline constexpr const gui::panels::PictureViewTable& kPictureViews = gui::panels::kColourManagementPictureViews;
}  // namespace screen2

// A scroll bar of the result list: a thumb `thumb` long on the track from `first` to `last`
// over `positions` positions. The horizontal bar places its thumb with a fractional step, the
// line bars with a whole one; both find a position with the fractional step.
struct ResultScrollBar {
  int first = 0, last = 0, positions = 1, thumb = 0;
  bool whole_thumb_step = false;
  int ThumbAt(int p) const;
  int PositionAt(int v) const;
  // A click at v: an arrow zone (before or after the track) steps one, the track jumps.
  int Step(int v, int p) const;
};
ResultScrollBar ResultColumnBar(int thumb);  // 363..1209, 98 positions (results 0..99 in threes)
ResultScrollBar ResultLineBar(int thumb);    // 284..432, 10 positions

// One formulation line of a result's layer, in grams.
struct ResultLine {
  int category = 0;  // 0..3, 4 an additive (named from the flop-control tables)
  int id = -1;
  double grams = 0;
};
// The grams per percent of a result's layer (0 base, 1 top): the settings' default quantity of
// that layer over 100, or 10 (1000 g) while it is not set.
double ResultLayerFactor(int layer);
// The lines of `layer` (0 base, 1 top) of a result of coat type `coat_type`: the colorants
// class by class, then the layer's additives; amounts scaled from percent of the layer by
// base_factor or top_factor (10 each for 1000 g). A one-layer coat type has no top lines.
std::vector<ResultLine> ResultLayerLines(const core::OutputRecord& result, int coat_type, int layer, double base_factor,
                                         double top_factor);
// The cost of the lines: each colorant's unit price per kilogram by its grams.
double ResultCost(const std::vector<ResultLine>& lines);
// The person of a private, user or further database hit: "in charge[origin]", or the one given.
std::string ResultPersonText(const core::OutputRecord& result);

// The full scale of the search's L*a*b* charts for the largest |L*|, |a*| or |b*| m: the
// first of 2, 5, 10, 20, 50, 100, 200 that holds m (200 above it).
double LabChartScaleFor(double m);

// The SEARCH caption is lit (yellow) once result 0 holds a formula in any of its groups or slots.
bool SearchCaptionLit(const core::OutputRecord& first);

class HRWDialog02 : public TouchPage {
 public:
  HRWDialog02(MainWindowCore& core, TouchEditionHooks& hooks, TouchWorkAccess& access, platform::ui::Window parent);
  bool OnInitDialog() override;
  // Enter moves to the next field; the screen never closes on it.
  void OnOK() override { NextDlgCtrl(); }
  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  void OnPaint();
  void OnShowWindow(bool show, unsigned status);
  void OnKillFocusColorCode();
  void OnKillFocusPersonInCharge();
  void OnSelChangeCoatType();
  void OnSelChangeCarMaker();
  // The unique code under the code rule: a refused text gives the edit its previous one back.
  void OnKillFocusUniqueCode();
  // The job id is the work's name; an empty one changes nothing.
  void OnKillFocusJobId();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  // Commands of the areas that need more than their handler.
  void OnCcmArea();
  void OnSearchArea();
  void OnResultBar();
  void OnLineBar(int id);
  void OnHeader(int id);
  void OnResultBody(int id);
  // A double click on the target panel or a result's picture flips the shared appearance mode.
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  // TARGET READING: the instrument's reading screen for the work's target; OK stores it (and,
  // for an initial-formula job, makes it the first step as well).
  void ReadTarget();
  // The work's number and person in charge, and the target panel (its appearance, or for the
  // tri-effect instruments its 15 and 45 degree pictures).
  void PaintWorkHeader();
  // The target's pictures of the measure type into the target slots.
  void LoadTargetPictures();
  // The CCM button: a running calculation is stopped; otherwise the solid formulation of the
  // current work starts (a work of another coat type is refused).
  void OnCalculation();
  // The progress line while the worker runs, and its ending text.
  void DrawCalcProgress(std::string_view text);
  void DrawResults();
  // The search's status: mode 0 searching (the chart scale follows the target), 1 complete;
  // the target's L*a*b* at HILITE, 45 degrees and SHADE in three charts.
  void PaintStatusPanel(int mode);
  // The result list: three columns from the first shown result, each with its header, colour
  // difference, formulation lines of the shown layer (scrolled) and its details.
  void PaintResultList();
  // A result column's appearance beside the target's (or both measured pictures), its sparkle
  // differences and the letter of its source.
  void PaintResultAppearance(platform::gfx::Canvas& dc, int x, int r);
  // Its parts: a result column (false past the last result), the column's lines (answering
  // their total) and details, the toolbar and the scroll bars.
  bool PaintResultColumn(platform::gfx::Canvas& dc, int j, std::string& cost);
  double PaintResultLines(platform::gfx::Canvas& dc, int x, int r, int coat, const std::vector<ResultLine>& lines);
  void PaintResultDetails(platform::gfx::Canvas& dc, int j, int r, int coat, double total);
  void PaintResultToolbar(platform::gfx::Canvas& dc);
  void PaintResultScrollBars(platform::gfx::Canvas& dc);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);
  // A tap on a column header: the result becomes the work's candidate, unless the first step
  // has started or the result holds no formula.
  void SelectResultColumn(int column);
  void ToggleCoatLayerView();
  // SEARCH: the work's results from the formula database (refused once the first step has
  // started, and without a target, a colour code and a unique code).
  void OnSearch();
  void ToggleCommentView();
  // The page's dark background and its statics' colours.
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  int FirstColumn() const { return first_column_; }
  using TouchPage::Hits;
  int LineScroll(int result) const { return line_scroll_[static_cast<std::size_t>(result)]; }
  int SelectedResult() const { return selected_; }
  int LayerView() const { return layer_view_; }
  int TargetPanelMode() const { return target_panel_mode_; }
  int ResultPanelMode() const { return result_panel_mode_; }

 private:
  void ExchangeToControls();
  // The coat-type list of the paint line in the current language, with entry `selection` chosen.
  void FillCoatTypeCombo(int selection);
  void SaveSearchFields();  // the edits and the car maker into the work, stored
  void StoreWork();
  // The unique-code edit's text as the handlers that read the fields see it: what a refused
  // unique code falls back to.
  void ReadUniqueCode() { unique_code_ = GetDlgItemText(screen2::kUniqueCode); }
  void TellPersonTooLong();
  MainWindowCore& core_;
  TouchEditionHooks& hooks_;
  TouchWorkAccess& access_;
  bool screen_active_ = false;
  std::string progress_;
  platform::gfx::Image scroll_h_, scroll_v_;
  platform::gfx::Image calc_sim_;  // the screen-three picture, whose charts back the status panel
  platform::gfx::Brush dialog_brush_ = platform::gfx::Brush::Null(), static_brush_ = platform::gfx::Brush::Null();
  std::string unique_code_;  // the edit's text at the last exchange
  int first_column_ = 0, selected_ = 0, layer_view_ = 0, show_comment_ = 0;
  int target_panel_mode_ = 0, result_panel_mode_ = 0;  // 1 the measured pictures
  double lab_scale_ = 10.0;
  gui::panels::SamplePictures target_pictures_;
  std::array<int, 100> line_scroll_{};
  platform::ui::Point released_at_;  // the last release, for the scroll bars' steps
  int drag_ = -1;                    // 99 the column thumb, else the result whose line thumb is dragged
  std::uintptr_t press_timer_ = 0;
  platform::ui::Point press_{};
};

}  // namespace app::touch
