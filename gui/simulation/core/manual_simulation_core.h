#pragma once
// The manual simulation without its window: loading the working block, the totals of both
// formula forms, the amount bars, typed amounts, the mode buttons, Sort, PREVIOUS, MINIMUM DE
// and the store into the trial or output. The dialogs of the standard window and its forks
// each hold one core with the policy of their edition; a handler is one core call followed
// by the repaint list the core answers.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/data/state/simulation_state.h"
#include "platform/ui/data_exchange.h"

namespace core {
struct HistoryRecord;
struct OutputRecord;
}  // namespace core

namespace gui::simulation {

// The 24 amount rows and their bars, top to bottom: 15 slot rows, the four class totals,
// CMA, Other, Dump, thickness, orientation.
inline constexpr int kSlotRows = 15;
inline constexpr int kClassRow0 = 15;
inline constexpr int kCmaRow = 19;
inline constexpr int kOtherRow = 20;
inline constexpr int kDumpRow = 21;
inline constexpr int kThicknessRow = 22;
inline constexpr int kOrientationRow = 23;
inline constexpr int kAmountRows = 24;

inline constexpr int kBarFullScale = 10000;
inline constexpr int kThicknessBarEnd = 5000;
inline constexpr int kOrientationBarEnd = 2000;
// The slot rows' limit: their right end asks for 1.5 times the full scale, beyond what the
// bar can show.
inline constexpr int kSlotBarEnd = 15000;

// The one conversion of a bar value to its position: value / scale x 10000 truncated toward
// zero and held inside [0, end]; a zero or non-finite scale or value gives 0.
int BarPosition(double value, double scale, int end = kBarFullScale);
// A position already in bar units (a value times 100), truncated and held inside [0, end]:
// dividing it by the full scale first would let the truncation drop a unit.
int BarPositionAt(double position, int end);

// What differs between the editions that share this core; the forks add their rules here
// as values, not as overrides.
struct EditionPolicy {
  // MINIMUM DE starts from trial t - 1 (otherwise from trial 0).
  bool minimum_de_from_previous_trial = true;
  // MINIMUM DE starts from the base trial the opening loaded (trial 0 for an APPEND work
  // corrected from its first batch); overrides the rule above.
  bool minimum_de_from_base = false;
  // The amount texts show percentages whatever the amount mode.
  bool texts_in_percent = false;
  // OK asks before it replaces a trial's measured spectra.
  bool store_asks = true;
  // OK stores the six appearance values of the prediction.
  bool store_appearance = true;
  // Texture is predicted and stored only on instruments 41 and 42 and never for a solid.
  bool texture_by_instrument = false;
  // No shown coat: rows 21 and 22 hold the upper coat's CMA total and Other of a layered
  // formula (no Dump, no thickness row).
  bool upper_coat_rows = false;
  // The order SortSlotFormula gives a slot formula stored into a trial.
  int store_sort_mode = 0;
  // The databases' codes 200-205 are slot formulas too (else they load and edit nothing).
  bool database_slot_codes = false;
  // The arrangement of a slot formula keeps each class in the order of entry (else by id).
  bool arrange_in_entry_order = false;
  // A slot formula's bars show both layers at once, each slot against its own layer's CMA
  // total at opening (else the shown layer's slots against the lower one's). An upper slot's
  // percent is a share of the upper layer, whose total may be many times the lower one:
  // against the lower total most upper amounts would put the bar at its right end, where it
  // no longer tells them apart. Opening and every refresh place the bars on the same scale.
  bool slot_bars_by_layer = false;
  // In quantity mode a typed Other or Dump is the quantity (or addition) its box shows (else
  // Other takes nothing and Dump reads as a percentage of the quantity scale).
  bool typed_quantities = false;
  // In quantity mode a typed CMA total is the coat's total quantity (or its addition) (else
  // leaving the box only rebalances).
  bool typed_coat_total = false;
  // A three-coat formula's percent bars: the lower coat's slots over 100 %, the upper coat's
  // over twice the lower coat's colorant total (else every slot over that total).
  bool three_coat_bar_scales = false;
  // A slot formula's class total in quantity mode shares the class quantity over its slots
  // even under Add Only, and leaves the percentages as they are (else the percentages are
  // fitted first and Add Only holds the quantities).
  bool class_quantity_fit_always = false;
  // A paired work's white and black come from the pair's substrates, and a broken pair is
  // reported (else the calibration white and black and the work's own substrate, silently).
  bool paired_substrates = true;
  // A change re-sets only the bars of its own row in the edition's table: a slot or class
  // change leaves the CMA-total and Other bars where they stand (their texts still follow), a
  // slot formula's slot edit leaves the other slot bars, and only an upper-coat change moves
  // the upper coat's rows.
  bool lean_bar_refresh = false;
  // A quantity-mode slot edit of a slot formula reads only the lower layer's percentages back
  // from its quantities; the upper layer keeps its percentages (else each layer's own).
  bool slot_conversion_lower_only = false;
  // A slot formula's Other rows balance nothing: the coat's CMA total takes 100 minus Other
  // and the slots keep their amounts (else the layer is rescaled to the new CMA total).
  bool slot_other_balances_nothing = false;
  // A one-coat formula's thickness text is its one coat's, whichever coat button was pressed
  // (else the shown coat's, as the orientation text always is).
  bool one_coat_thickness_text = false;
  // A slot formula's class total fits the slots its coat code gives the class (a two-layer
  // code: lower-layer absorption, upper-layer effect classes; a database code none), else the
  // shown layer's slots of the class.
  bool class_fit_by_code = false;
  // In quantity mode a slot formula's CMA bar stores nothing: the coat's total stays the sum
  // of its slots and Other, and the bar opens at the colorants (else it sets the total).
  bool slot_cma_quantity_inert = false;
  // Arranging a slot formula empties the graph simulations' shared control range (its count
  // of L*a*b* records back to 0).
  bool arrange_empties_control_range = false;
  // A slot formula's refresh after an amount change empties it as well.
  bool slot_refresh_empties_control_range = false;
  // Under Add Only a grouped formula's CMA text is the coat's whole addition, its Other's
  // included (else the colorants' addition alone).
  bool cma_addition_whole_coat = false;
};
inline constexpr EditionPolicy kStandardEdition{};
// The thickness simulation: percent texts whatever the mode; typed Other, Dump and CMA total
// quantities; a one-coat formula's thickness text of its coat; a slot formula's arrangement
// and refresh empty the control range.
inline constexpr EditionPolicy kThicknessEdition{.texts_in_percent = true,
                                                 .typed_quantities = true,
                                                 .typed_coat_total = true,
                                                 .one_coat_thickness_text = true,
                                                 .arrange_empties_control_range = true,
                                                 .slot_refresh_empties_control_range = true};
// The cost simulation: MINIMUM DE from the loaded base trial, OK without a question and
// without the appearance values, texture by instrument, the upper coat in rows 21 and 22,
// a stored or arranged slot formula kept in order within layer and class, the databases'
// slot codes, the slot bars of both layers, a three-coat formula's bars by coat, the
// calibration white and black whatever the work's pairing, its own table of the bars a change
// re-sets, an arrangement that empties the control range, and the coat's whole addition as
// the Add Only CMA text.
inline constexpr EditionPolicy kCostEdition{.minimum_de_from_base = true,
                                            .store_asks = false,
                                            .store_appearance = false,
                                            .texture_by_instrument = true,
                                            .upper_coat_rows = true,
                                            .store_sort_mode = 1,
                                            .database_slot_codes = true,
                                            .arrange_in_entry_order = true,
                                            .slot_bars_by_layer = true,
                                            .typed_quantities = true,
                                            .three_coat_bar_scales = true,
                                            .class_quantity_fit_always = true,
                                            .paired_substrates = false,
                                            .lean_bar_refresh = true,
                                            .slot_conversion_lower_only = true,
                                            .slot_other_balances_nothing = true,
                                            .class_fit_by_code = true,
                                            .slot_cma_quantity_inert = true,
                                            .arrange_empties_control_range = true,
                                            .cma_addition_whole_coat = true};

// The panels a change asks to be repainted, in the fixed order of the refresh chain.
enum Repaint : unsigned {
  kRepaintGraph = 1u << 0,
  kRepaintColumn = 1u << 1,
  kRepaintFormula = 1u << 2,
  kRepaintTexts = 1u << 3,
  kRepaintLamps = 1u << 4,
  kRepaintImage = 1u << 5,
  kRepaintBands = 1u << 6,
  kRepaintAll = 0x7f,
};

// How the dialog's buttons stand after the initialisation.
struct OpenState {
  bool coat_buttons_enabled = false;
  bool coat_lamps_enabled = true;
  bool minimum_de_enabled = false;
  bool add_only_enabled = true;
  bool substrate_wrong = false;  // "Substrate Setting is Wrong.": the dialog ends with IDCANCEL
};

enum class StoreOutcome { kStored, kDeclined, kRefused };
enum class MinimumDeOutcome { kLoaded, kWeightsWrong, kUnavailable };

// The edited formula with each coat's amounts multiplied by its factor (`lower` for the
// lower or only coat, `upper` for the upper coat); the slot form's amounts in `slots`.
struct CoatScaledFormula {
  core::GroupedFormula grouped{};
  double slots[core::kSlotCount] = {};
};
CoatScaledFormula ScaleAmountsByCoat(const core::ManualSimulationState& s, int coat_type, float lower, float upper);

// The prediction the core runs unless told otherwise: the formula at the coats' own
// thicknesses over the measured, white and black substrate, image bands, texture, gloss.
// Without thickness factors the amounts go to the models as they stand, whatever the coats'
// thicknesses.
void PredictSimulation(core::ManualSimulationState& s, int coat_type, bool thickness_factors = true);

// Whether the cost edition predicts and stores texture: instruments 41 and 42, not a solid.
bool TexturePredicted(int coat_type);

// Whether the simulation edits a coat type in the slot form: the work's own slot types, and
// the databases' codes 200-205 where the edition takes them.
bool SlotFormOf(int coat_type, bool database_slot_codes);

// The slot a row's colorant button picks for: a grouped slot (its category the slot's group)
// or, for a slot formula, the row's own slot.
struct PickRow {
  bool slot_form = false;
  int slot = -1;
  int category = 0;  // grouped slots only
};
// None where the row picks nothing (rows past 14, coat types without either form).
std::optional<PickRow> PickRowOf(int coat_type, int row, bool database_slot_codes = false);

class ManualSimulationCore {
 public:
  using Predictor = std::function<void(core::ManualSimulationState&, int coat_type)>;
  // The correction optimiser's call: the four groups' ids, percentages (in and out) and
  // counts; answers 0 with the batch total and the search's second figure written, anything
  // else on failure.
  using Optimiser = std::function<int(const std::int32_t* ids[4], double* percent[4], const int counts[4],
                                      double& batch_total, double& second)>;
  using Confirm = std::function<bool(const char* question)>;
  using Message = std::function<void(const char* text)>;

  explicit ManualSimulationCore(core::ManualSimulationState& state = core::SimulationState,
                                const EditionPolicy& policy = kStandardEdition);

  // The prediction over the three substrates (default: the optics engine); the optimiser
  // of MINIMUM DE (default: the correction search); the question and message boxes.
  void SetPredictor(Predictor p) { predict_ = std::move(p); }
  void SetOptimiser(Optimiser o) { optimise_ = std::move(o); }
  void SetPrompts(Confirm confirm, Message message) {
    confirm_ = std::move(confirm);
    message_ = std::move(message);
  }

  // The dialog's initialisation, also run by RESET (reset true) and PREVIOUS.
  OpenState Initialise(bool reset = false);

  // Totals of the grouped and the slot formula after a change at one level.
  void UpdateFormulaTotals(int operation);
  void UpdateSlotFormulaTotals(int operation);

  // The change routines: totals, then the bars the change did not originate, then one
  // prediction (unless predictions are held for a batch of changes).
  unsigned ApplyAmountChange(int group, int index);
  unsigned ApplySlotAmountChange(int kind, int index);

  // Every bar from the working state (the opening's set-up and the slot formula's).
  void InitAmountBars();

  // What a typed entry of `row` may be: an amount (a slot's, or a class's, the CMA total's or
  // the Other's taken as grams) cannot be negative; the rows that hold an entry in limits of
  // their own (percentages, dump, thickness, orientation) take any number into them. Every
  // entry passes the 64-character work buffer and shows as "%7.3f".
  platform::ui::NumberRange TypedRange(int row) const;

  // Typed text of amount row 0..23, as leaving its box enters it. Answers the repaint list.
  unsigned EnterAmount(int row, const std::string& text);
  // A bar of row 0..23 moved to `position` (thumb or arrows).
  unsigned MoveBar(int row, int position);
  // The position a row's bar is held to: its range, or the slot rows' limit. The bar's own
  // range is this, at most 10000.
  int BarEnd(int row) const;

  unsigned SetAmountMode(int mode);
  unsigned ToggleAddOnly();
  unsigned SetShownCoat(int coat);
  unsigned SetBackground(int mode);
  unsigned Reset();
  unsigned Previous();
  unsigned Sort();
  // Colorant `number` of `category` (as the picker answered it) into the row's slot. A number
  // whose master record has no name empties the slot, which then drops its percentage
  // (grouped) or its quantity (slot formula); a new colorant takes over the slot's amount.
  // Totals and bars wait for the next amount change. Predicts; answers the repaint list.
  unsigned PickColorant(const PickRow& row, int number, int category);
  // A new prediction after a substrate changed under the formula.
  void Repredict() { Recompute(); }
  MinimumDeOutcome MinimumDe();
  StoreOutcome Store();
  // Return: in quantity mode the trial keeps the batch the simulation started from (1000 for
  // a REMAKE trial without one); nothing else is written.
  void Leave();

  // A view bar (0 the first shown geometry, 1 the image angle) moved to `target`, held in
  // 0..last; true when the view changed. The last position is kept either way.
  bool MoveViewBar(int bar, int target, int last);

  // The 24 amount texts ("%7.3f") in the active mode.
  std::array<std::string, kAmountRows> AmountTexts() const;
  // False for a coat type without an amount layout: its boxes are left as they stand.
  bool HasAmountRows() const;
  // Whether the amount mode is 0 or 1 and, in quantity mode, Add Only 0 or 1.
  bool AmountModesInRange() const;

  int bar(int row) const { return bars_[row]; }
  int coat_type() const;
  int predictions() const { return predictions_; }
  const OpenState& open_state() const { return open_; }
  core::ManualSimulationState& state() { return s_; }
  const EditionPolicy& policy() const { return policy_; }

 private:
  // Shared by the activities (manual_simulation_core.cpp).
  bool Quantity() const { return s_.AmountMode == 1; }
  bool Additions() const { return s_.AmountMode == 1 && s_.AddOnly == 1; }
  int CoatOfSlot(int slot) const;
  bool TwoLayers() const;
  double SlotLayerPercent(int layer) const;  // the percentages of a slot formula's layer
  bool SlotForm(int coat_type) const;        // 108 and 109, and the database codes where the edition takes them
  double SlotBarScale(int slot) const;       // the percent full scale of a slot formula's slot bar
  double GroupedBarScale(int slot) const;    // the same for a grouped formula's slot
  bool ClassBarsShown() const;
  int BaseTrialIndex() const;
  void Recompute();
  void SetBar(int row, double value, double scale, int end = kBarFullScale);
  unsigned ReapplyAll();

  // Loading (simulation_loading.cpp): the opening's steps in their order, and PREVIOUS's bars.
  void OpenFirstTime();
  void LoadFormula();
  void ClearFormulaBlock();
  void CopyFormulas(core::HistoryRecord* trial, core::OutputRecord* output, core::HistoryRecord* base);
  void SumClassesAndScales();
  void LoadBatchWeights(core::HistoryRecord* trial, core::HistoryRecord* base);
  void LoadStartQuantities();
  void LoadBaseBatch();
  void LoadSubstrates();
  void SetBaseBatchBars();

  // Totals and balancing (simulation_totals.cpp): the grouped formula's operations over the
  // sums a change finds; a slot with a colorant in one of the two layers, each layer's class
  // sums of `amounts`, the slots a class row takes, and the slot formula's fits.
  void ConvertSlotQuantities();
  void ConvertSlotFormulaQuantities();
  struct GroupedSums;
  void SumGroupedClasses(const GroupedSums& g);
  void FitGroupedClass(const GroupedSums& g);
  void FitGroupedCoatTotal(const GroupedSums& g);
  void PercentCoatTotal(const GroupedSums& g);
  void ScaleSlotQuantities(const GroupedSums& g);
  void PercentsFromQuantities(int coat);
  bool SlotFilled(int slot) const;
  void SumSlotClasses(double (*target)[4], const double* amounts);
  bool SlotTakenByClassRow(int slot) const;
  void FitSlotClass();
  void FitSlotClassQuantities(const double quantity[5], const int count[5]);
  void FitSlotLayerTotals();
  void DeriveQuantitiesFromPercent();
  void ScaleLowerCoatForDump(double new_dump);
  bool ClassHolds(int k) const;
  void SetClassPercent(int k, double percent);

  // The bars (simulation_bars.cpp, and a slot formula change's coat bars in
  // simulation_changes.cpp).
  void SetSlotBars();
  // Class bars that address no one coat go to 0 where every bar is set up (opening, MINIMUM
  // DE); a refresh leaves them where they stand.
  void SetClassBars(int skip_class, bool empty_hidden = false);
  // The CMA bar from the coat's colorants (their addition under Add Only), as its text reads.
  void SetCmaBar();
  void SetOtherBar(int group);
  bool UpperCoatRows() const;
  void SetUpperCoatBars();
  void SetSlotCoatBars(bool cma_bar, bool other_bar, int index);

  // Typed amounts and moved bars (simulation_amount_entry.cpp).
  unsigned UpperCoatRow(int row, bool typed, const std::string& text, int position);
  unsigned EnterSlotAmount(int row, const std::string& text);
  unsigned EnterClassAmount(int row, double v);
  // MoveBar with the value a row takes (its percentage or quantity in the active mode) given
  // exactly instead of read from the position.
  unsigned MoveBarTo(int row, int position, std::optional<double> value);
  // Its rows, at position `p` standing for `amount` (quantity mode) or `percent`; `exact` when
  // the value was given rather than read from the position.
  unsigned MoveSlotBar(int row, int p, double amount);
  unsigned MoveClassBar(int row, int p, double amount);
  unsigned MoveCmaBar(int p, double amount, double percent, bool exact);
  unsigned MoveOtherBar(int p, double amount, double percent);
  unsigned MoveDumpBar(int p, double amount);

  // MINIMUM DE's search, and OK's writes after its checks: the formula and additives, the
  // prediction, a trial's additions and batch weights (simulation_store.cpp).
  bool SearchMinimumDe(const core::HistoryRecord& trial, const core::HistoryRecord& start);
  void WriteFormula(core::HistoryRecord* trial, core::OutputRecord* output, const double sums[2]);
  void WritePrediction(core::HistoryRecord* trial, core::OutputRecord* output);
  void WriteBatchWeights(core::HistoryRecord& trial, const double* additions);

  core::ManualSimulationState& s_;
  EditionPolicy policy_;
  Predictor predict_;
  Optimiser optimise_;
  Confirm confirm_;
  Message message_;
  OpenState open_;
  std::array<int, kAmountRows> bars_{};
  int predictions_ = 0;
  int held_ = 0;  // while above 0 a change does not predict: the opening predicts once at its end
};

}  // namespace gui::simulation
