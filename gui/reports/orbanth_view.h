#pragma once
// COrbanthView: the report view of the hidden print frame. It draws the layout that
// core::ReportType names, on screen (the frame doubles as a preview) and on paper; report
// type 0 is the formula report of the current work, or the sticker for the customer that
// prints stickers; types 1 to 20 are the colour-data reports of the viewers, of which some
// print several pages; any other type draws an empty page.

#include <cstdint>
#include <ctime>
#include <memory>

#include "gui/reports/open.h"
#include "platform/ui/doc_view.h"

namespace gui::reports {

inline constexpr int kStickerCustomer = 12;

class COrbanthView : public platform::ui::ScrollView {
 public:
  COrbanthView() = default;
  static std::unique_ptr<platform::ui::View> CreateObject();

  void OnUpdate(platform::ui::View* sender, std::intptr_t hint) override;
  void OnDraw(platform::gfx::Canvas& dc) override;
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnBeginPrinting(platform::gfx::Canvas& dc, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(platform::gfx::Canvas& dc, platform::ui::PrintInfo& info) override;
  // Page m_nCurPage of the job; the paged colour-data reports are footed "n / count".
  void OnPrint(platform::gfx::Canvas& dc, platform::ui::PrintInfo& info) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The formula report or the sticker, by the customer, the print variant and the coat type;
  // its footer and the sticker are dated `now`, by default the clock's time.
  void DrawFormulaReport(platform::gfx::Canvas& dc, std::time_t now);
  void DrawFormulaReport(platform::gfx::Canvas& dc) { DrawFormulaReport(dc, std::time(nullptr)); }

  int m_bPrinting = 0;
};

}  // namespace gui::reports
