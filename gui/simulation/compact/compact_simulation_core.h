#pragma once
// The compact simulation and formula edit of the tablet dialog (379) and the weighing
// edition's dialog (344): one working formula of 19 slots over core::CompactSimulation,
// loaded from the current trial or output, re-predicted after every change and written back
// on OK. What differs between the two dialogs is a policy value; the dialogs keep their
// templates and handlers and call one operation of the core each.
//
// Every refusal shows its message through platform::prompt and leaves the formula as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/data/correction_switches.h"
#include "core/data/state/compact_simulation_tables.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

struct CompactPolicy {
  bool weighing = false;  // the weighing edition: amount modes, replacement rules, add-only
  // Slot buckets ordered by colorant number (the tablet dialog) or kept in slot order.
  bool sort_by_colorant = true;
  // The tablet dialog knows the database slot codes 200 to 205; the edition only 108 and 109.
  bool database_slot_codes = true;
};

inline constexpr CompactPolicy kTabletCompact{false, true, true};
inline constexpr CompactPolicy kWeighingCompact{true, false, false};

// How the formula list shows a colorant's name: blank, whole, or from its fourth character.
enum class CompactNames : std::uint8_t { kBlank, kWhole, kFromFourth };

// What the two dialogs do differently by the edition they run in: one row per edition that
// differs; every other edition takes the default row.
struct CompactEdition {
  int edition = -1;
  CompactNames tablet_names = CompactNames::kBlank;
  CompactNames weighing_names = CompactNames::kBlank;
  bool command_file_angle_names = false;  // the Japanese angle names "正反射", " 正面 ", "スカシ"
  // In tablet sub-mode 0 both dialogs compare the target with the stored colour, in the
  // tablet window's own flake layout.
  bool stored_in_tablet_mode = false;
  bool tablet_compares_stored = false;  // the tablet dialog always compares with the stored colour
  // The weighing dialog's title picture in English and in Japanese; empty for none.
  std::string_view title_english = {}, title_japanese = {};
  bool mode_area = false;  // the weighing dialog's White/Black area acts and its face shows it
  // The weighing dialog's amount texts, and the texts that tell whether an entered amount changed.
  const char* amount_format = "%7.1f";
  const char* compare_format = "%7.2f";
};

namespace compact_edition_detail {
inline constexpr std::string_view kTabletTitle = "C:\\Corvane\\TL_STD\\SIMULATE_ENG.BMP";
inline constexpr CompactEdition kRows[] = {
    {.edition = 0, .compare_format = "%7.1f"},
    {.edition = 8,
     .tablet_names = CompactNames::kWhole,
     .weighing_names = CompactNames::kWhole,
     .stored_in_tablet_mode = true,
     .title_english = kTabletTitle,
     .title_japanese = kTabletTitle},
    {.edition = 10,
     .tablet_names = CompactNames::kWhole,
     .weighing_names = CompactNames::kWhole,
     .tablet_compares_stored = true,
     .title_english = kTabletTitle,
     .title_japanese = kTabletTitle},
    {.edition = 12,
     .tablet_names = CompactNames::kFromFourth,
     .weighing_names = CompactNames::kFromFourth,
     .title_english = "C:\\Corvane\\TL_WPX\\WPX_SIMULATE_ENG.BMP",
     .title_japanese = "C:\\Corvane\\TL_WPX\\WPX_SIMULATE.BMP",
     .mode_area = true,
     .amount_format = "%7.2f"},
    {.edition = 17, .tablet_names = CompactNames::kWhole, .command_file_angle_names = true},
};
inline constexpr CompactEdition kOther{};
}  // namespace compact_edition_detail

constexpr const CompactEdition& CompactEditionOf(int edition) {
  for (const CompactEdition& row : compact_edition_detail::kRows)
    if (row.edition == edition) return row;
  return compact_edition_detail::kOther;
}

// What an edit did: nothing, a change that the dialog repaints, or a refusal.
enum class CompactEdit { kNone, kChanged, kRefused };
enum class CompactOpen { kOpened, kTooManyEntries };
enum class CompactStore { kStored, kRefused };

// The automatic correction's state after one timer tick.
enum class CompactTick { kIdle, kRunning, kFailed, kFinished };

class CompactSimulationCore {
 public:
  using Predictor = void (*)(core::CompactSimulationTables& t, int coat_type, const CompactPolicy& policy, int mode);
  using WorkerStart = std::function<bool()>;

  explicit CompactSimulationCore(const CompactPolicy& policy,
                                 core::CompactSimulationTables& tables = core::CompactSimulation);

  // The coat code the dialog edits: the work's own with a trial, the output's own without.
  int coat_type() const { return coat_type_; }
  const CompactPolicy& policy() const { return policy_; }
  core::CompactSimulationTables& tables() { return t_; }

  // Opening (and Reset): resets the tables, loads the record, arranges and predicts. A
  // record with more filled entries than 19 slots is refused with a message, since OK would
  // drop the rest.
  CompactOpen Open();

  void ArrangeSlots();
  void SumLayerTotals();
  void BuildEngineFormula();
  void RecomputePrediction();
  // 1 within the per-class limits of the coat type; else the message and 0.
  bool CheckBasePaintLimit() const;
  bool WithinBasePaintLimit() const;  // the same without a message

  // Amount edits. A text that is no number reads 0; a negative amount becomes 0. What the
  // edits take typed: an amount, not negative, read through the 64-character work buffer and
  // shown in its format there.
  CompactEdit EnterAmount(int slot, const std::string& text);
  platform::ui::NumberRange TypedRange() const;
  CompactEdit MoveBar(int slot, int position);
  // A picked colorant `number` of `category` (0 absorption .. 3 flop control) for the slot.
  CompactEdit Pick(int slot, int number, int category);
  // Asks, then empties the slot and re-arranges the rows.
  CompactEdit Delete(int slot);
  CompactEdit ToggleMode();

  // OK: every check first, then the record is written.
  CompactStore Store();
  // Data Clear of the weighing edition: true when the trial step was cleared (the dialog
  // then ends with Cancel).
  bool ClearTrialData();

  // The slot's amount text, its scroll position (0..10000 of the layer's full scale).
  std::string AmountText(int slot) const;
  int BarPosition(int slot) const;
  int bar(int slot) const { return bars_[slot]; }

  // Automatic correction (tablet dialog): the worker gets its own colorant selection and class
  // switches; the work's are left as the user set them. False when nothing was started.
  bool StartAutoCorrection(int work);
  CompactTick Tick();
  // Stops a running correction and waits for it (closing the dialog while it runs).
  void StopAutoCorrection();
  static bool CorrectionRunning();

  void SetPredictorForTests(Predictor p) { predict_ = p; }
  void SetWorkerStartForTests(WorkerStart s) { start_worker_ = std::move(s); }

 private:
  bool TwoLayers(bool for_store) const;
  int LayerOf(int slot) const { return t_.SlotLayer[slot] != 0 ? 1 : 0; }
  bool Filled(int slot) const { return t_.SlotColorant[slot] != -1; }
  const char* AmountFormat() const;
  std::string Format(double v) const;
  std::string CompareFormat(double v) const;
  void SetBar(int slot, double amount, double scale);
  void RefreshBars();
  // The additions of an add-only trial into SlotAddition; false when it cannot be weighed.
  bool ComputeAddOnlyAdditions();
  // The work's class switches as they were before the automatic correction set the run's.
  void RestoreSwitches();

  core::CompactSimulationTables& t_;
  CompactPolicy policy_;
  int coat_type_ = -1;
  int bars_[core::kCompactSlots] = {};
  char output_labels_[5][64] = {};
  std::int16_t kept_switches_[2][core::kSwitchWords] = {};
  int switches_work_ = -1;
  Predictor predict_;
  WorkerStart start_worker_;
};

// The tablet dialog's automatic correction: which colorants each layer may use, by the coat
// type's layer mode. Exposed for the tests of the selection rule.
void FillCorrectionSelection(int work, int coat_type, std::int32_t (&states)[8][100]);
// The classes (absorption, metallic, pearl, flop control, additive) each layer's correction
// may change, by the same layer mode.
void FillCorrectionSwitches(int coat_type, std::int16_t (&switches)[2][core::kSwitchWords]);

// The scale of the difference graphs: the smallest step of the table that is not below `d`,
// the table's last step when none is (0 included).
double DifferenceScale(double d);
// The edition image area's sparkle scale (steps 0 to 80).
double EditionSparkleScale(double d);

}  // namespace gui::simulation
