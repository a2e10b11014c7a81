#pragma once
// CZQOptionWpx (dialog 347 "Option"): the weighing edition's options on a picture face: sensor
// and port, language, paint system, correction method, scale and port, decimals, the colorants'
// costs and the two start quantities; picture areas act as OK, Return and Initialize (the network
// update dialog). The dialog edits core::OptionDraft (option_wpx_rules.h); OK commits it.

#include <string>

#include "gui/common/picture_face.h"
#include "gui/conditions/open.h"
#include "gui/conditions/option_rules.h"
#include "gui/conditions/option_wpx_rules.h"
#include "platform/ui/dialog.h"

namespace gui::conditions {

inline constexpr int kWpxOptionDialogId = 347;

namespace option_wpx {
inline constexpr int kPicture = 2220, kSensor = 1326, kLanguage = 1327, kSensorPort = 1328, kPaintSystem = 1329;
inline constexpr int kCostList = 1330, kScale = 1331, kDecimals = 1332, kCorrection = 1334, kScalePort = 1335;
inline constexpr int kCost = 2365, kQuantity1 = 2369, kQuantity2 = 2370, kInitialize = 1007, kSpLanguage = 1008;
}  // namespace option_wpx

class CZQOptionWpx : public platform::ui::Dialog {
 public:
  // `folders`: the data folder of each of the edition's paint systems (installation data).
  explicit CZQOptionWpx(platform::ui::Window parent = {}, PaintFolders folders = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void PaintOptionBitmap();
  // The root-folder scan of `folder` against the paint lines of this dialog's folders; no
  // control calls it.
  int ScanRootFolder(const std::string& folder) { return wpx::ScanRootFolder(folder, folders_, scan_); }
  const wpx::RootScan& root_scan() const { return scan_; }

 private:
  void OnOK() override;
  void OnPaint();
  void OnSelChange(int id);
  void OnKillFocus(int id);
  void OnInitialize();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  static void Fill(platform::ui::ComboBox box, const std::vector<std::string>& entries, int selected);

  PaintFolders folders_;
  PictureFace face_;
  std::string cost_text_, quantity_texts_[2];
  wpx::RootScan scan_;
};

}  // namespace gui::conditions
