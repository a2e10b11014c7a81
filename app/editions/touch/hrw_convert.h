#pragma once
// HRWConvert (dialog 439, "CV"): five buttons, each one whole conversion of an older database
// export into the general set (database/maintenance/legacy_touch_convert.h): confirm, choose
// the file, convert, "CV Status Convert Completed.".

#include "database/maintenance/legacy_touch_convert.h"
#include "platform/ui/dialog.h"

namespace app::touch {

inline constexpr int kConvertDialogId = 439;

class HRWConvert : public platform::ui::Dialog {
 public:
  explicit HRWConvert(platform::ui::Window parent = {});
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnConvertStatus() { Run(database::LegacyConversion::kStatus); }
  void OnConvertFiveTerms() { Run(database::LegacyConversion::kFiveTexts); }
  void OnConvertRecipe() { Run(database::LegacyConversion::kRecipe); }
  void OnConvertHeader3() { Run(database::LegacyConversion::kHeader3); }
  void OnConvertOpticalProperty() { Run(database::LegacyConversion::kOptical); }

 private:
  void Run(database::LegacyConversion kind);
};

}  // namespace app::touch
