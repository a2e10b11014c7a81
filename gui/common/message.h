#pragma once
// CMessage (dialog 160 "Initial Formulation Warnning"): after a correction, the warning that the
// initial charge needs checking, with the colour-difference level that raised it. The opener
// sets FinalDeLevel and runs the dialog modally; OK closes it.

#include <string>

#include "core/data/state/calculation_state.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kMessageDialogId = 160;
inline constexpr int kMessagePanelId = 1489;

// The colour-difference level the warning shows; written by the opener.
using core::FinalDeLevel;

class CMessage : public platform::ui::Dialog {
 public:
  CMessage();

  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnPaint();
  void PaintWarning();
  // The warning as PaintWarning draws it into the panel's client canvas.
  static void DrawWarning(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, double level);
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  platform::ui::Static panel_;
};

}  // namespace gui
