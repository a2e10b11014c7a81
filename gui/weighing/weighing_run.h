#pragma once
// One weighing of a trial's formula on the scale, without a window: the weighing order (the
// additives of the first layer first, then the rest, each by falling target), the cup step,
// one step per component committed when the colourist moves on, the gauge and its
// over-weighing warning, and the correction that scales every component to the most
// over-weighed one. The dialogs drive it from their buttons and their 100 ms timer, do the
// tares on the scale in between, and repaint; an edition value holds what differs between
// the standard and the eight-language dialog.

#include <string>

#include "core/data/formula_types.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/edition_profile.h"

namespace gui::weighing {

inline constexpr int kSteps = core::kWeighingComponents;

struct WeighingEdition {
  double correction_limit;         // the multiple above which the correction asks; 0 never asks
  bool missing_cup_asks;           // no cup weight asks Yes/No instead of refusing
  bool correction_raises_targets;  // the steps' planned grams become what the correction aims at
  // The session starts at the cup only when an opener prepared the job from a trial; otherwise
  // the gauge shows what is on the scale against the batch until the cup button is pressed.
  bool cup_only_when_prepared;
  const char* tare_please;
  const char* tare_progress;
  // The tare keeps to the scale models' own rules: the longer settling of the slow model and
  // the display scale's request for the next item.
  bool scale_model_tare;
  // The cup's colour is predicted from the grams only for a job an opener prepared from a
  // trial; any other job predicts an empty formula rather than what an earlier job left.
  bool amounts_only_when_prepared;
};

inline constexpr WeighingEdition kStandardWeighing{
    1.2, false, false, true, "Tare Please.....", "Tare Progressing.....", true, true};
inline constexpr WeighingEdition kEightLanguageWeighing{
    1.5, true, true, false, "Tearing Please.....", "Tearing Progressing.....", false, false};
// The standard dialog as the running edition has it: the weighing edition never asks about
// the multiple.
WeighingEdition StandardWeighingFor(const core::EditionProfile& profile);

// WeighPromptCode and BannerCode.
enum Prompt {
  kPromptNone = 0,
  kTarePlease = 1,
  kTareProgress = 2,
  kWeighingPrompt = 3,
  kOverWeighing = 4,
  kCompleted = 5,
  kLeftOverWeighing = 6
};

// WeighPhase.
enum Phase { kIdle = 0, kFormulaPass = 1, kCorrectionPass = 4 };

struct Gauge {
  int mode = 0;  // 2 a step on the gauge
  double target = 0.0, approach = 0.0, tolerance = 0.0;
  double displayed = 0.0;
};

enum class CorrectionCheck {
  kNotNow,  // left-over weighing
  kNoCup,   // no cup weight at all: refused (or asked, by the edition)
  kAsk,     // the multiple is above the edition's limit: ask before going on
  kReady,
};

// The gauge's zone of a displayed weight: below the approach, approaching, within the target's
// tolerance (edges included), over.
enum class GaugeZone { kBelow, kApproach, kOnTarget, kOver };
GaugeZone ZoneOf(double displayed, const Gauge& g);

// The banner's text of a code (BannerCode) with the item's name: English, or Japanese (5) and
// Chinese (9); any code without a prompt gives the blank line.
std::string BannerTextOf(int code, const WeighingEdition& edition, const std::string& name, int language);

class WeighingRun {
 public:
  explicit WeighingRun(const WeighingEdition& edition) : edition_(edition) {}
  const WeighingEdition& Edition() const { return edition_; }

  // From the job the opener filled: tolerances, order, totals. `weight_decimals` 0..2 is the
  // displayed precision; `reference_batch` the preceding trial's weighed total (0: none).
  void Open(const core::WeighingJobRecord& job, int weight_decimals, double reference_batch);
  // The first paint: the formula pass starts at the cup step.
  void StartSession();
  // The scale check failed: nothing moves until the dialog opens again, while the session
  // still holds the scale (a tare starts the reader).
  void StopSession();
  // From the first paint on, also after a failed scale check: the gauge's star.
  bool SessionActive() const { return session_; }

  // Next (-1) or a step button. The reading on the scale (the net amount since the last
  // tare) goes to the step being left. True when the step changed: the dialog then tares.
  bool GoToStep(int step, double reading);
  // After a tare the prompt names the item now on the gauge.
  void AfterTare();
  void BeginTare() { prompt_ = kTareProgress, banner_ = kTareProgress; }

  // One timer tick with the current reading: gauge values, the over-weighing test and the
  // banner. A cup step of a correction trial under APPEND passes itself (true returned: the
  // dialog then presses button 1).
  bool Tick(double reading, bool append_correction_trial);

  // Correction: check, then apply with the multiple (after a Yes where asked).
  CorrectionCheck CheckCorrection(double trial_cup, double* multiple) const;
  void ApplyCorrection(double multiple);

  // What is in the cup now as percents of the components (reading added to the step on the
  // gauge), in the job's order; false when nothing is weighed. `changed` tells whether it
  // differs from the last call, so a tick re-simulates only on a new reading.
  bool WeighedPercents(double reading, double percents[kSteps], bool* changed);
  // The weighed components into a grouped formula: by class into 6/3/3/3 places (the top
  // layer's groups start further in for the layered coat types); a component beyond its
  // group's places is left out.
  void FillGrouped(int coat_type, const double percents[kSteps], core::GroupedFormula& f) const;
  void FillSlots(const double percents[kSteps], core::SlotFormula& s) const;

  // "Weighing Virtual Simulation": as if every target was weighed exactly.
  void WeighVirtually();
  // The edition's double click: weighed exactly, a cup of 10 g where none was weighed, and
  // the step past the last component.
  void CompleteVirtually();
  // The edition's saving: the reading still on the scale (when the colourist agreed) goes to
  // the step on the gauge or to the cup; a correction pass joins the first; every component
  // then holds what its step weighed.
  void AddLiveReading(double reading);
  void Settle();
  // The edition table's step under a click at `y` (1-based rows of 328 / 14 pixels from 124).
  static int RowStep(int y);

  // --- left-over weighing (the job's remain_cups 1 or 2): what is left of one or two bases,
  // the cup button standing for the first base and button "1" for the second.
  int RemainingBases() const { return bases_; }
  // A base's button (0, 1): that base is weighed again from 0. Next (-1): the reading goes to
  // the base on the scale and the next one follows, until every base is done. False when
  // nothing changed.
  bool GoToRemainStep(int button, double reading);
  void RemainTick(double reading);
  // OK: the weighed grams and the cup into the job.
  void WriteBack(core::WeighingJobRecord& job) const;

  // --- state the painters read
  int Step() const { return step_; }
  int Phase() const { return phase_; }
  int ComponentCount() const { return count_; }
  int OrderAt(int i) const { return order_[i]; }  // component of step i + 1; -1 none
  int StepComponent() const;                      // component on the gauge; -1 none
  double StepTarget(int i) const { return step_target_[i]; }
  double StepWeighed(int i) const { return step_weighed_[i]; }
  double CorrectionTarget(int i) const { return correction_target_[i]; }
  double CorrectionWeighed(int i) const { return correction_weighed_[i]; }
  double Measured(int c) const { return measured_[c]; }
  double Cup() const { return cup_; }
  double TotalGrams() const { return total_grams_; }
  double ReferenceTotal() const { return reference_total_; }
  const Gauge& GaugeState() const { return gauge_; }
  int PromptCode() const { return prompt_; }
  int Banner() const { return banner_; }
  const core::WeighingComponent& Component(int c) const { return job_.components[c]; }
  int CoatType() const { return job_.coat_type; }
  // The weighing table: step i + 1's planned and weighed grams in the pass on show, and the
  // TOTAL line of its first `rows` steps.
  struct TableLine {
    double target = 0.0, weighed = 0.0;
    // Of a component: weighed minus planned. Of the total: the sum of the components' absolute
    // differences, how accurately the batch was weighed.
    double deviation = 0.0;
    double Delta() const { return deviation; }
  };
  TableLine Line(int i) const;
  TableLine TotalLine(int rows) const;
  // The banner's text with the item's name, in English; the standard dialog also speaks
  // Japanese (5) and Chinese (9), the eight-language one always English.
  std::string BannerText(const std::string& name) const { return BannerText(name, 0); }
  std::string BannerText(const std::string& name, int language) const;

 private:
  WeighingEdition edition_;
  core::WeighingJobRecord job_{};
  int components_ = 0;  // entries up to the first empty one
  int bases_ = 0;       // left-over weighing: the bases; 0 a formula
  int order_[kSteps];
  int count_ = 0;
  int step_ = -1;
  int phase_ = kIdle;
  int prompt_ = kPromptNone;
  int banner_ = kPromptNone;
  double tolerance_[kSteps] = {};
  double step_target_[kSteps] = {};
  double step_weighed_[kSteps] = {};
  double correction_target_[kSteps] = {};
  double correction_weighed_[kSteps] = {};
  double measured_[kSteps] = {};
  double cup_ = 0.0;
  double total_grams_ = 0.0;
  double reference_total_ = 0.0;
  double net_on_scale_ = 0.0;
  Gauge gauge_;
  bool have_last_ = false;
  double last_reading_ = 0.0, last_total_ = 0.0;
  int last_step_ = -2;
  bool session_ = false;
};

// The display scale's four rows of 20 characters for the step on the gauge (target, blank,
// the colorant's name from its ninth character, its first seven), or the completion rows past
// the last step; `preset` the grams preset on it (0 when finished). `decimals` 0 or 1 print
// the target, other values leave its row blank.
std::string StepDisplayText(const WeighingRun& run, const std::string& name, int decimals, int language,
                            double* preset);
// What the display scale asks for after a tare: the cup, or a base of left-over weighing;
// empty when a component step follows.
std::string TareDisplayText(const WeighingRun& run, int language);

}  // namespace gui::weighing
