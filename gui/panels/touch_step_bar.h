#pragma once
// The step bar and work header of the touch job screens: each step label in done yellow or
// pending grey by the state of the displayed trial, the work line, car maker, colour code and
// target-volume captions, and the job mode's name. A StepBarLayout holds each screen's labels
// (texts and positions per language, and which state marks them done) and header lines, so
// screen three and the work screen share the painter.

#include <span>
#include <string>

#include "core/data/tables/local_text.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

struct StepBarState {
  bool formula = false;  // edited, or the trial has a formula (TrialKind >= 1)
  bool read = false;     // the trial colour is present
  int weigh_state = 0;   // the (base) can: 0, 1 weighed, 2 left-over weighed, 3 final
  bool db_edit = false;  // the job was opened for database editing
  bool append_mode = false;
  int top_weigh_state = 0;  // the work screen's top can
};

// What marks a label done (database editing marks all but kNever).
enum class DoneRule { kNever, kFormula, kRead, kWeighed, kTopWeighed, kLeftOver, kTopLeftOver };
struct StepBarLine {
  const char* text = nullptr;
  int x = 0, y = 0;
};
// A label's lines in one language: up to two (a second without text draws nothing).
struct StepBarLines {
  StepBarLine first{}, second{};
};
struct StepBarLabel {
  core::LocalChoice<StepBarLines> lines;
  DoneRule rule = DoneRule::kNever;
  bool append_only = false;
  bool left_over_font = false;
};
struct StepBarLayout {
  std::span<const StepBarLabel> labels;
  std::span<const StepBarLine> target_captions;   // one per can, in English; positions of the lines
  std::span<const core::LocalText> target_texts;  // per can
  int maker_y = 113, colour_y = 142;
  bool toner_box = false;  // the work screen covers the toner switch while it is not offered
};
extern const StepBarLayout kScreenThreeStepBar;
extern const StepBarLayout kWorkScreenStepBar;

bool StepLabelDone(const StepBarLabel& label, const StepBarState& state);

struct StepBarHeader {
  int work = 0;  // shown from 1
  std::string title, maker_name, colour_code;
  bool candidate = false;  // the maker and colour values appear once a candidate is chosen
  int job_mode = 1;        // 1 colour matching, 2 database edit
  bool toner_offered = true;
};

// The page background (the screen bitmap from y 120, when there is one), the labels, the
// header and the mode name, in a language (0 English, 5 Japanese, 12 Vietnamese).
void PaintStepBar(platform::gfx::Canvas& dc, const StepBarLayout& layout, const StepBarState& state,
                  const StepBarHeader& header, int language, const platform::gfx::Image* screen);

}  // namespace gui::panels
