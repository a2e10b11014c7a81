#pragma once
// CZQOption (dialog 318 "Option"): the program options of the editions' main windows:
// instrument and scale with their ports, language, paint system, indicator, decimals, the cost
// per kilogram of the colorants, and the network address and Wi-Fi switch of a networked
// instrument. Each edition offers its own lists and controls. The dialog edits
// core::OptionDraft; OK commits it (option_rules.h). Costs change in memory at once.

#include <string>

#include "gui/conditions/option_editions.h"
#include "gui/conditions/option_rules.h"
#include "platform/ui/dialog.h"

namespace gui::conditions {

inline constexpr int kOptionDialogId = 318;

namespace option {
inline constexpr int kInstrument = 1326, kLanguage = 1327, kInstrumentPort = 1328, kPaintSystem = 1329;
inline constexpr int kCostList0 = 1330, kIndicator = 1334, kScale = 1335, kScalePort = 1336, kDecimal = 1337;
inline constexpr int kCostEdit0 = 2365, kAddress0 = 2771, kWifiLamp = 2818;
inline constexpr int kWifi = 1007, kSpLanguage = 1008, kWebUpdate = 1009;
}  // namespace option

class CZQOption : public platform::ui::Dialog {
 public:
  // `folders`: the installation's paint-system folders (none by default).
  explicit CZQOption(platform::ui::Window parent = {}, PaintFolders folders = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  int DetectPaintLines();
  void PaintWifiLamp();

 private:
  void OnOK() override;
  void OnPaint();
  void OnSelChange(int id);
  void OnKillFocus(int id);
  void OnWifi();
  void OnWebUpdate();
  void OnSpLanguage();
  void FillLists(const OptionEditionPolicy& policy);
  void Show(int id, bool on);

  PaintFolders folders_;
  std::string cost_texts_[4], address_texts_[4];
  int paint_entries_[4] = {};  // edition 2: the paint line of each entry
};

}  // namespace gui::conditions
