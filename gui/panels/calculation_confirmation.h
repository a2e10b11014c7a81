#pragma once
// CMessage2 (dialog 177 "CCM Auto Mode Message"): the last question before a threaded
// formulation or correction starts. The launcher runs the calculation set-up first, then this
// dialog, which shows the counts the set-up left in CalcProgressBlock (colorants of each kind
// and coat, the combinations of each stage, the totals). OK answers IDOK and the launcher
// starts the worker; Cancel or closing answers IDCANCEL and nothing starts.
//
// The dialog computes nothing and never writes the block: every paint reads it afresh.

#include "core/data/state/calc_progress.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::panels {

inline constexpr int kCalcConfirmationDialogId = 177;
inline constexpr int kCalcConfirmationTableId = 1788;

class CMessage2 : public platform::ui::Dialog {
 public:
  explicit CMessage2(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The table as OnPaint draws it into the table area's client canvas, for a work of
  // `coat_type`; coat types without a table of their own get no kind rows.
  static void DrawTable(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                        const core::CalcProgressRecord& block, int coat_type);

 private:
  platform::gfx::Brush brush_ = platform::gfx::Brush::Null();
  platform::ui::Static table_;
};

}  // namespace gui::panels
