#pragma once
// HRWDialog02: touch screen 2, target reading and solid CCM. The work's colour code, coat
// type and person in charge are edited here under the edition's input rules; CCM starts the
// solid formulation of the current work through the menu window's core (a second press while
// it runs stops it), its progress is shown on the page, and the stored results are listed.

#include <functional>
#include <string>

#include "app/mainwindow/main_window_core.h"
#include "app/touch/touch_calc_hooks.h"
#include "gui/touch/touch_page.h"
#include "gui/touch/touch_work_access.h"

namespace app::touch {

inline constexpr int kScreen2DialogId = 355;
namespace screen2 {
inline constexpr int kColorCode = 1000;
inline constexpr int kPersonInCharge = 1004;
inline constexpr int kCoatType = 1601;
inline constexpr int kCcmArea = 1;
}  // namespace screen2

// The coat type of a selection of the five-entry coat-type list (0 the empty entry), keeping a
// multi-layer code the work already has where the list shows it as its neighbour.
int CoatTypeOfSelection(int selection, int current_coat_type);
int SelectionOfCoatType(int coat_type);

class HRWDialog02 : public gui::touch::TouchPage {
 public:
  HRWDialog02(MainWindowCore& core, TouchEditionHooks& hooks, gui::touch::TouchWorkAccess& access,
              platform::ui::Window parent);
  bool OnInitDialog() override;
  void OnOK() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnShowWindow(bool show, unsigned status);
  void OnKillFocusColorCode();
  void OnKillFocusPersonInCharge();
  void OnSelChangeCoatType();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  // The CCM button: a running calculation is stopped; otherwise the solid formulation of the
  // current work starts (a work of another coat type is refused).
  void OnCalculation();
  // The progress line while the worker runs, and its ending text.
  void DrawCalcProgress(std::string_view text);
  void DrawResults();

 private:
  void ExchangeToControls();
  MainWindowCore& core_;
  TouchEditionHooks& hooks_;
  gui::touch::TouchWorkAccess& access_;
  bool screen_active_ = false;
  std::string progress_;
};

}  // namespace app::touch
