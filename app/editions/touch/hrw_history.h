#pragma once
// HRWHistory (dialog 363): the touch edition's job-history screen, opened modally from the
// calculation screen and the work screen. Three job steps side by side (the chosen candidate,
// the first batch, the corrections), each with its appearance beside the target, its
// formulation in grams against one common colorant list, its colour differences; a trend chart
// of every step; scrolling through the steps and deleting the last filled one.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "app/editions/touch/touch_page.h"
#include "core/data/spectra.h"
#include "core/data/touch_state.h"
#include "engine/recipe/touch_correction.h"
#include "engine/recipe/touch_history.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace app::touch {

inline constexpr int kHistoryDialogId = 363;
inline constexpr int kHistoryScaleFrameId = 1798;  // the black frame round the scale panel

namespace history {
// The commands the page's areas press: RETURN the page's own cancel; the trend graph takes the
// click and does nothing.
inline constexpr int kReturn = 2, kTrack = 3971, kDelete0 = 3972, kPanel0 = 3976;
inline constexpr int kTrackTop = 551, kThumbHeight = 24, kPositions = 8;
}  // namespace history

// The thumb geometry of the horizontal scroll bar; a thumb picture without a height gives a
// thumb of width 0 (the track then runs from 35 to 291).
struct HistoryTrack {
  int thumb_width = 0;
  int left = 35, right = 291;
  static HistoryTrack ForThumb(int bitmap_width, int bitmap_height);
  int ThumbPosition(int p) const;
  int PositionFromX(int x) const;
  // A click on the track at x: the new first shown step.
  int Click(int x, int position) const;
};

// The colour-difference panels of the three shown columns (null: a column without data): per
// column and row (highlight, 45 degrees, shade) dL*, da*, db* and dE*ab against the target, and
// the one scale of them all.
struct HistoryPanelValues {
  bool present[3] = {};
  double delta[3][3][3] = {};
  double delta_e[3][3] = {};
  double scale = 2;
};
HistoryPanelValues HistoryColourPanelValues(const core::AngleSpectra& target,
                                            const std::array<const core::AngleSpectra*, 3>& columns);

// Which screen opened the history: 0 the calculation screen, 1 the work screen.
extern int ActiveWorkScreen;

class HRWHistory : public TouchPage {
 public:
  explicit HRWHistory(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Commands of the areas that need more than their handler.
  void OnTrackArea();
  void OnDeleteArea(int id);
  void OnPanelArea(int id);
  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);

  void PaintHeader();
  void PaintStepComparisonTable();
  // One step column of the comparison: the appearance beside the target (or the pictures in the
  // image view), the caption and the deletion mark; the first batch's Vietnamese caption differs
  // between the two tables.
  void PaintStepColumn(platform::gfx::Canvas& dc, int column, bool image_view, std::string_view init_vietnamese);
  // The image view of a step column: target and step at 15 and 45 degrees.
  void PaintStepPictures(platform::gfx::Canvas& dc, int x, int job_step);
  void PaintStepPanels();
  void PaintStepTrendChart();
  // Under each column: the colour differences (appearance view) or the sparkle differences
  // (picture view), on one scale for the three columns.
  void PaintColourDifferencePanel(platform::gfx::Canvas& dc) const;
  void PaintSparklePanel(platform::gfx::Canvas& dc) const;
  // The comparison in its layered form for the two-layer coat types: the reference formula's
  // colorants layer by layer with a total per layer, and each shown step's amounts found by
  // colorant. The screen's own paint uses the step comparison table instead.
  void PaintLayeredFormulationTable();
  void DeleteHistoryStep(int column);
  void ScrollByClick(int x);

  int FirstShownStep() const { return first_shown_; }
  int LastFilledStep() const { return cursor_.last_filled; }
  const engine::StepColorantTable& Table() const { return table_; }

 private:
  // A job step's spectra: 0 the candidate's prediction, s the history step s - 1.
  const core::AngleSpectra* StepSpectra(int job_step) const;
  const platform::gfx::Image& Picture(const std::string& path);
  const platform::gfx::Image& SparkleChart() const;
  mutable platform::gfx::Image sparkle_chart_;
  mutable bool sparkle_chart_loaded_ = false;

  platform::gfx::Image background_, thumb_;
  HistoryTrack track_;
  // The first shown step and the view are the program-wide words; the last filled step goes
  // to its word with every change of the cursor.
  std::int32_t& first_shown_ = core::FirstShownStep;
  int drag_ = -1;  // -1 none, 0 dragging the thumb, 1 pressed on the thumb and not yet moved off
  platform::ui::Point pressed_at_;
  platform::ui::Point released_at_;  // the last release, for the scroll bar's step
  std::int32_t& view_mode_ = core::HistoryViewMode;
  engine::HistoryCursor cursor_;
  engine::StepColorantTable table_{};
  // Decoded sample pictures by path, kept while the file's time is the same: a drag repaints
  // the columns on every move. They and their loaded state are the screen's own: a flag left by
  // another screen would claim a picture this one never loaded.
  struct CachedPicture {
    long long time = 0;
    platform::gfx::Image image;
  };
  std::map<std::string, CachedPicture> pictures_;
};

// The current work's target in the database difference display (DBDisp3), for the
// instruments that measure texture (12 and 41); the display, in its history mode, compares
// the work's steps with it. Returns the step count handed over (the first empty history step;
// with all filled, the count the hit table had), -1 when the instrument shows nothing. No
// control of the screen calls it.
int ShowTargetInDatabaseDisplay();

// Opens the history of the current work modally; the current step may be lower afterwards.
void RunJobHistory(int active_work_screen);

}  // namespace app::touch
