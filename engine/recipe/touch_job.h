#pragma once
// The headless state rules of the touch job screens, one set for screen three (one can, 15
// formula rows) and the work screen (base and top cans, 14 rows each), told apart by a
// JobLayout: the guidance step the tablet window prompts with, the edit permission, the
// slider geometry with its amounts, can rescaling, the over-coat thickness factor and the
// final weighing of a can. A screen's handler calls these and repaints.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/recipe/touch_correction.h"

namespace engine {

// Flags of the displayed step for the guidance band (0 where there is no step).
struct GuidanceFlags {
  bool formula = false;  // edited, or the step has a formula (TrialKind >= 1)
  bool read = false;     // the trial colour is present (TrialKind 2)
  int base_state = 0;    // weigh state of the (base) can: 0, 1 weighed, 2 left-over weighed, 3 final
  int top_state = 0;     // the top can's (work screen)
};

// One row of a guidance table: -1 matches anything.
struct GuidanceRow {
  std::array<std::int8_t, 8> pattern;
  std::int8_t step;
};

struct JobLayout {
  int cans = 1;
  int rows_per_can = 15;
  int guidance_set = 0;  // the prompt set the tablet window shows (0 one layer, 1 two layers)
  std::span<const GuidanceRow> remake_guidance, append_guidance;
  int first_untouched_step = 6;  // what step 1 becomes on a later step
  int add_on_groups = 4;
  // Slider cells, client pixels: a row's cell and the thickness track (work screen only).
  int row_cell_left = 1048, row_cell_right = 1140;
  int thickness_left = 504, thickness_right = 597, thickness_positions = 10;
  // Context-menu deletion: the work screen refuses any filled row of the slot coat types; both
  // screens refuse a loaded base paint only on an append job's corrections, where it is already
  // in the can.
  bool deletion_refuses_slot_coats = false;
  bool deletion_existing_on_corrections_only = false;
  // A row slider's new amount this close to the old one is no change: screen three takes only
  // a change above 0.06 g, as its typed amounts; the work screen any change at all.
  double slider_unchanged_within = 0;
};
extern const JobLayout kScreenThreeLayout;
extern const JobLayout kWorkScreenLayout;

// The step the guidance band prompts for, by the layout's tables; `step` the displayed step
// (-1 none).
int GuidanceStep(const JobLayout& layout, bool append_mode, int step, const GuidanceFlags& flags);

// What a context-menu deletion of a row may do: nothing (an empty row, a locked formula), ask
// the question, or refuse with the message of an existing base paint.
// A slot coat's base paints are refused as an error, an existing one of a step as a notice.
enum class RowDeletion { kNothing, kAsk, kRefusedExisting, kRefusedSlotCoat };
const char* RowDeletionRefusal(int language);
// "%s": the row's name; the work screen's Vietnamese sets the question mark apart.
const char* RowDeletionQuestion(int language, bool work_screen = false);
// The row a context menu at y in the base-paint column addresses, -1 none.
int ContextMenuRowAt(const JobLayout& layout, int y);

// Amount views of the formula table.
enum class AmountView { kActual = 0, kPerMille = 1, kAddition = 2, kRemain = 3 };
// Remake jobs edit the ACTUAL view; append jobs the ACTUAL view of their first batch and the
// ADDITION view of their corrections, and only on the furthest step reached.
bool IsFormulationEditable(bool append_mode, AmountView view, int step, int furthest_step);

// The target volume a job shows: a target that was never set (0) is 1000 g.
double ShownTargetVolume(double target_volume);
// Whether a typed target is kept: a target of 0 g or less is refused (the old text returns).
bool AcceptTargetVolume(double typed);

// The thickness factor of the top can: position 0..9 / 5 (0.0 to 1.8).
double OverCoatFactor(int position);
// The top can's amounts as the prediction takes them.
void ScaleTopForThickness(const LayerPlan& plan, int position, StepFormula& formula);

// A slider over [left, right] with a thumb `thumb` wide (the thumb bitmap's width x 16 / height,
// 0 when the bitmap is missing).
struct SliderTrack {
  int left = 0, right = 0, thumb = 0;
  static SliderTrack ForCell(int cell_left, int cell_right, int thumb) {
    return {cell_left + thumb, cell_right - thumb, thumb};
  }
};
// The thumb's x for value v of full scale f: the left end for f <= 0 or v <= 0, the right end
// when f - v < 1.
int ThumbPosition(const SliderTrack& track, double v, double f);
// A tap (step) or a drag (drag true, x the pointer) on a row cell: the new value, kept in 0..f.
double SliderValueAt(const SliderTrack& track, double v, double f, int x, double step, bool drag);
// The thickness position under x and the thumb of a position.
int ThicknessPositionAt(const JobLayout& layout, int thumb, int x);
int ThicknessThumbPosition(const JobLayout& layout, int thumb, int position);

// The typed texts read a decimal comma as a point.
// A typed row amount: empty or negative is 0; capped at f when a candidate was chosen. nullopt
// when it differs from the old value by 0.06 or less (the row keeps its value).
std::optional<double> TypedRowAmount(std::string_view text, double old_value, double f, bool candidate_chosen);

// A typed can total: nullopt when nothing changes (a locked step, the per-mille view, a current
// total of 0, or within 0.06 of it), else the value kept in [min, max].
std::optional<double> TypedCanTotal(std::string_view text, double current, AmountView view, bool locked, double min,
                                    double max);

// A typed target volume of a can; an empty result keeps the stored one (and the messages say
// why in the user's language).
enum class TargetVolumeCheck { kUnchanged, kAccepted, kBelowFirstQuantity, kBelowPreviousQuantity, kNotPositive };
struct TargetVolumeEdit {
  double typed = 0, stored = 0;
  bool append_mode = false;
  double first_batch = 0;  // the batch size of the can's batch-size code; 0 without a code
  int step = -1;
  double quantity_before = 0;  // what the previous step left in the can
  // A typed target this close to the stored one is no change: screen three takes a change
  // above 0.06 g, the work screen one above 0.1 g.
  double unchanged_within = 0.1;
};
TargetVolumeCheck CheckTargetVolume(const TargetVolumeEdit& edit);
// The message of a refused target volume for the base (0) or top (1) can; empty when accepted.
const char* TargetVolumeMessage(TargetVolumeCheck check, int can, int language);

// Rescales a can's values to `total` (none when their total is 0).
void RescaleCan(std::span<double> values, double total);

// One weighing of one can: a batch of the whole target (remake), the first batch, the additions
// of a correction step, or the final weighing up to the target.
enum class WeighKind { kRemakeBatch, kFirstBatch, kCorrection, kFinal };
struct CanLine {
  double percent = 0;           // the step's formula, percent of the can
  double previous_percent = 0;  // the step before's (correction weighing)
  double addition = 0;          // the step's addition in grams (correction), or a pending one (final)
  double weighed = 0;           // grams weighed in (the result)
};
struct CanWeighing {
  WeighKind kind = WeighKind::kRemakeBatch;
  double target_volume = 0;    // the can's target
  double quantity = 0;         // Q: grams in the can (after the step so far)
  double quantity_before = 0;  // grams before the step's additions (correction)
  double addition_total = 0;   // the ADDITION total of the can's rows (correction)
  // Final weighing: step 0 never weighed (the whole target is made), remake mode, and a
  // correction step whose additions were never weighed.
  bool first_weighing = false, remake = false, pending = false;
};
struct WeighingPlan {
  std::vector<double> targets;  // grams to weigh per line
  std::vector<double> in_can;   // grams of each colorant already in the can
  double batch = 0;             // the grams the weighing is about
  double pending_total = 0;     // A: pending additions put into the lines (final weighing)
};
WeighingPlan PlanCanWeighing(const CanWeighing& job, std::span<const CanLine> lines);
// Writes the can's new percentages (and a correction's additions) into `lines` and returns its
// new quantity: a batch S, a correction Q before + S, a final weighing S on the first weighing,
// else Q + S (less A with pending additions). A batch or final weighing of nothing (S 0)
// changes no line and keeps the quantity; a correction's leaves the can at what it held before
// its additions (the work screen confirms such a weighing). Percentages stay where their
// divisor is 0 or less.
double ApplyCanWeighing(const CanWeighing& job, const WeighingPlan& plan, std::span<CanLine> lines);

}  // namespace engine
