#pragma once
// The formula rows of the touch job screens: one can of 15 rows (screen three) or a base and a
// top can of 14 rows each (the work screen), filled from a candidate or a step by the coat
// type's layer map and written back into a formula; the can totals and the four amount views.

#include <vector>

#include "engine/recipe/touch_job.h"

namespace engine {

// The class of a row that holds an additive (the colorant classes are 0-3).
inline constexpr int kAdditiveRow = 4;

struct TouchRow {
  int colorant = -1;                            // -1 empty
  int category = 99;                            // 0-3 colorant classes, 4 additive, 99 empty
  int can = 0;                                  // 0 base (or the only can), 1 top
  double actual = 0, addition = 0, remain = 0;  // grams
  int colorant_at_load = -1;
};

struct CanTotals {
  double actual[2]{}, addition[2]{}, remain[2]{};
};

// The source a screen shows: a candidate (no step yet) or a step with its additions and the
// step before it.
struct RowSource {
  const StepFormula* formula = nullptr;
  const StepAdditions* additions = nullptr;  // a step's; nullptr for a candidate
  const StepFormula* previous = nullptr;     // step t - 1 for t >= 1
  int step = -1;                             // -1 a candidate
  double quantity[2]{};                      // grams in each can after the step (0: the first quantity)
  double quantity_before[2]{};               // grams before the step's additions (t >= 1)
  double first_quantity[2] = {1000.0, 1000.0};
};

class TouchRows {
 public:
  explicit TouchRows(const JobLayout& layout);

  // Fills the rows by the layer map of `coat_type`; other coat types leave them empty. Rows a
  // can has no room for are left out (counted in dropped()).
  void Load(int coat_type, const RowSource& source);
  // Writes the rows into `formula` (and a step's additions) as percentages of their can's
  // ACTUAL total; returns the rows left out because their group was full. `positions`, when
  // given, receives for every row its place within its group of the formula (absorption 0-5,
  // the effect classes 0-2, slots 0-14, additives 0-9), -1 for a row not stored.
  int Store(int coat_type, StepFormula& formula, StepAdditions* additions, std::vector<int>* positions = nullptr) const;
  // Each row's place within its group of the stored formula, as Store gives it.
  std::vector<int> Positions(int coat_type) const;
  void RefreshTotals();

  // The value a row shows in a view, and a can's range (minimum, maximum) in a view.
  double RowValue(int row, AmountView view) const;
  struct Range {
    double min = 0, max = 0;
  };
  Range CanRange(int can, AmountView view, const double (&target_volume)[2]) const;

  std::vector<TouchRow>& rows() { return rows_; }
  const std::vector<TouchRow>& rows() const { return rows_; }
  const CanTotals& totals() const { return totals_; }
  int dropped() const { return dropped_; }

 private:
  const JobLayout* layout_;
  std::vector<TouchRow> rows_;
  CanTotals totals_;
  int dropped_ = 0;
};

// Whether row `row` may hold its new base paint: no other row of the same can and class holds
// it, and no can holds more base paints of a class than the coat type's formula has room for.
enum class BasePaintCheck { kAccepted, kDuplicate, kTooMany };
BasePaintCheck CheckBasePaintRow(int coat_type, const std::vector<TouchRow>& rows, int row);
// Screen three and the work screen word the count refusal differently in Vietnamese.
const char* BasePaintCheckMessage(BasePaintCheck check, int language, bool work_screen);

// The row under a tap at y in the base-paint column of the work screen, -1 none: the picker's
// rule, or the context menu's (which counts the top can from y 350).
int BasePaintRowAt(int y, bool context_menu);

}  // namespace engine
