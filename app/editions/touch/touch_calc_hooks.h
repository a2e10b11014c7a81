#pragma once
// The touch edition's share of a solid calculation run by the menu window's core: the poll
// periods (1000 ms for a formulation), the completion of the solid results (a one-coat solid
// is topped up to 100 % with the base colorant, then the additive rules), and the one second
// pass with the wider colorant preset when the best objective is above 1.2.

#include <functional>
#include <string_view>

#include "app/mainwindow/main_window_core.h"
#include "core/data/work_tables.h"

namespace app::touch {

inline constexpr double kSecondPassObjective = 1.2;
inline constexpr int kStopPauseMs = 1000;

// The setup of the touch menu window's core.
MainWindowSetup TouchSetup();

// The second-pass rule: true (and the pass becomes 1) only for pass 0 and an objective above
// the limit; a finished second pass ends the chain and keeps its pass 1 until the next press.
bool TakeSecondPass(double best_objective, int& pass);

// The completion of a solid formulation of `job` on the output table, for every result up to
// the first without a prediction: a result of the combination stage is a solid; each gets the
// additive rules of its own coat type, and a solid's empty flop-control slot first gets the
// base colorant with 100 - (sum of absorption amounts).
void CompleteSolidResults(int job);

// The CCM's set-up of `job` for `pass` (0 first, 1 second): the solid job condition (three
// geometries weighted, no texture), the paint line's colorant preset and substitutes, three
// absorption colorants a formula without the database check, stored with the target. False
// when the paint line has no preset: the work is set up and stored all the same, with no
// colorant selected, and no calculation starts.
bool PrepareSolidCcm(int job, int pass);

// The paint line's base of a completed one-coat solid result (paint lines 4 and 5): the first
// additive holds the base's share, the colorants fill the rest in their proportions.
void ApplyPaintLineBase(core::GroupedFormula& f, std::int16_t (&additive_ids)[10], float (&additives)[10],
                        int paint_line, int solid_kind);

// The hooks the menu window gives its core; the window says how it shows things.
class TouchEditionHooks : public EditionHooks {
 public:
  struct Window {
    std::function<void(int period_ms)> start_timer;
    std::function<void()> stop_timer;
    std::function<void()> draw_progress;
    std::function<void(std::string_view)> message;
    std::function<void()> redraw_results;
    std::function<void()> reload;
    std::function<void()> repaint;
    // Holds the window for the given time (a stopped run stays on show 1000 ms).
    std::function<void(int ms)> pause;
  };
  explicit TouchEditionHooks(Window window) : window_(std::move(window)) {}
  // The set-up each pass runs with (PrepareSolidCcm in the window; none in tests of the core).
  void SetPassPreparation(std::function<bool(int job, int pass)> prepare) { prepare_ = std::move(prepare); }

  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override;
  void ReloadCurrentWork() override;
  void Repaint() override;
  void PauseAfterStop() override;
  // A stopped run ends on the progress panel's own text, held as after a stop by the CCM press;
  // a failed run is reported in a message box.
  void ReportRunEnd(int status, std::string_view text) override;
  // The solid worker searches the combinations of the work's selected colorants; the screen
  // starts from the stored state (the results written as they stand, the work read back).
  int ChooseFormulationMode(int job) override;
  // The CCM formulates whatever step the work shows, and a solid needs no measured target.
  bool FormulatesOnly(int /*job*/) override { return true; }
  int TextureKindOf(int job, int trial) override;
  void PostProcessResults(int job) override;
  bool SecondPassWanted(int job) override;
  // Every press of the CCM button, one that stops a run too, goes back to the first pass.
  void NewRequest() { pass_ = 0; }
  int Pass() const { return pass_; }

 private:
  Window window_;
  std::function<bool(int, int)> prepare_;
  int pass_ = 0;
};

}  // namespace app::touch
