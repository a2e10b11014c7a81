#pragma once
// Export (dialog 442, "Export"): switches the twelve text terms and the five bitmap terms of
// the list exports on working copies; Reset returns a group to its state at opening. The
// database list and the measure-and-formulation browser open it through RunExportTermSet,
// which copies the shared flags in and, on OK, back.

#include "gui/database/open.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kExportDialogId = 442;
inline constexpr int kExportResetTermsId = 1498, kExportResetBitmapsId = 1499;
inline constexpr int kExportTermButtons[12] = {2384, 2386, 2388, 2390, 2392, 2394, 2396, 2408, 2410, 2412, 2414, 2416};
inline constexpr int kExportBitmapButtons[5] = {2398, 2400, 2402, 2404, 2406};
inline constexpr int kExportIndicators[17] = {2385, 2189, 2387, 2389, 2391, 2393, 2395, 2397, 2409,
                                              2411, 2413, 2415, 2399, 2401, 2403, 2405, 2407};

class Export : public platform::ui::Dialog {
 public:
  Export();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void PaintIndicators();

 private:
  void OnPaint();
  void OnResetTerms();
  void OnResetBitmapTerms();
  void OnTermToggle(int id);

  std::string labels_[17];
};

}  // namespace gui::database
