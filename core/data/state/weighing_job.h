#pragma once
// WeighingJob: the task of the guided weighing dialog and what it weighed. The caller clears
// it, lists the components with their target weights and runs the dialog; on OK the dialog
// has written each component's weighed amount and the scale value back. User-interface
// thread only.

#include <cstdint>

namespace core {

// The dialog weighs up to 25 steps: a formula of both coats weighed at once, with its
// additives and a clear line per coat, can pass 15.
inline constexpr int kWeighingComponents = 25;

// Component kinds.
inline constexpr std::int32_t kWeighAbsorption = 0;
inline constexpr std::int32_t kWeighMetallic = 1;
inline constexpr std::int32_t kWeighPearl = 2;
inline constexpr std::int32_t kWeighFlopControl = 3;
inline constexpr std::int32_t kWeighAdditive = 4;  // an additive, or the clear remainder

struct WeighingComponent {
  std::int32_t kind;
  std::int32_t colorant;  // -1: the entry holds no component
  std::int32_t layer;     // 0 first coat, 1 second coat
  std::int32_t slot;      // the slot of the trial's formula the amount belongs to
  double target_weight;
  double weighed;  // written by the dialog
};

struct WeighingJobRecord {
  WeighingComponent components[kWeighingComponents];
  double batch_quantity;
  float scale_value;
  std::int32_t caller_flag;  // 1 from a main window
  // The remaining-paint entry without a scale: 0 one cup (scale_value and the first weighed
  // value), 1 two cups (these cup weights and the first two weighed values, the gross weights).
  // A weighing of the weighing edition: 0 a single coat, 1 the first coat, 2 the second coat,
  // 3 to 5 the same coat weighed in this step already; the trial's cup and batch the dialog
  // shows and falls back on are that coat's.
  std::int16_t weigh_mode;
  std::int16_t remain_cups;
  float remain_cup_weights[2];
  // The coat type the weighed grams are predicted by: the current work's, or the candidate's
  // that the opener weighs for a work of none.
  std::int32_t coat_type;
};

extern WeighingJobRecord WeighingJob;

// 0 keeps the weighing dialog's colour-check panel black. The tablet edition's defaults set it
// to 1 and the weighing-workflow edition's main window to 0. It starts at 1: a window that
// never sets it (the standard one among them) keeps the panel its weighing shows.
extern std::int32_t ColourViewsEnabled;

// Where the eight-language weighing's last gauge paint left the tops of its two bars and its
// target line, so that the next paint erases the old labels and line; kept from program start
// (all 0), over every opening of the dialog.
struct WeighingGaugeMarks {
  std::int32_t bar_top = 0, approach_top = 0, target_y = 0;
};
extern WeighingGaugeMarks EditionGaugeMarks;

// Every value 0, every colorant -1, the current work's coat type.
void ClearWeighingJob();

}  // namespace core
