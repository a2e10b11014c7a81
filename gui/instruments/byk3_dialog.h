#pragma once
// "BYK Multi Control": sets the number of averages and the maximum number of stored readings
// of a BYK-Gardner 3-angle instrument, each with its own "Send" button.

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::instruments {

inline constexpr int kByk3DialogId = 329;
inline constexpr int kByk3AveragesList = 1600;
inline constexpr int kByk3MaximumEdit = 1000;
inline constexpr int kByk3SendAverages = 1;
inline constexpr int kByk3SendMaximum = 3;
inline constexpr int kByk3Return = 2;

class BYK3_Dialog : public platform::ui::Dialog {
 public:
  explicit BYK3_Dialog(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override { OnSendAverages(); }

  void OnSendAverages();
  void OnSendMaximum();
  void OnAveragesChange();
  void OnMaximumKillFocus();
  void OnReturn() { EndDialog(platform::ui::IDCANCEL); }

  platform::ui::ComboBox AveragesList;
  std::string MaximumText;

 private:
  void Report(int result);
};

}  // namespace gui::instruments
