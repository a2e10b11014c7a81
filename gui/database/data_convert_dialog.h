#pragma once
// DataConvert (dialog 285 "Data Convert"): converts a data folder of another data generation
// into another data folder, or cleans one up (database/maintenance/data_conversion.h); its
// Option rescales the general database's formulas.

#include <array>
#include <string>

#include "gui/database/open.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDataConvertDialogId = 285;

namespace convert_id {
inline constexpr int kFrom = 1007, kTo = 1008, kFromText = 2128, kToText = 1779, kProgress = 1780;
inline constexpr int kFormats[6] = {1751, 1752, 1753, 1754, 1755, 1771};
inline constexpr int kFormatLamps[6] = {2364, 2365, 2366, 2367, 2368, 2373};
inline constexpr int kObjects[6] = {1150, 1151, 1152, 1153, 1154, 1155};
inline constexpr int kObjectLamps[6] = {2369, 2370, 2371, 2372, 2374, 2375};
inline constexpr int kOption = 2836;
}  // namespace convert_id

class DataConvert : public platform::ui::Dialog {
 public:
  DataConvert();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void PaintIndicators();
  void OnOk();
  void OnReturn();
  void OnFrom();
  void OnTo();
  void OnFormatButton(int id);
  void OnCleanUp();
  void OnObjectToggle(int id);
  void OnOption();
  bool ChooseFolder(std::string& folder);

  int mode_ = 5;
  std::array<int, 6> objects_{};
  std::string from_, to_, progress_;
};

}  // namespace gui::database
