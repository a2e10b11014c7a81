#include "core/data/touch_configuration.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/data/program_exit.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "platform/prompt/prompt.h"

namespace core {

namespace {

constexpr LocalText kStored{"Configration Settings Stored.", "設定を保存しました。", "Da luu cau hinh hoan toan."};
constexpr LocalText kAreaRestart{"Area was changed. Need System Restart",
                                 "エリアが変更になりました。プログラムを再起動してください。",
                                 "ADa thay doi vi tri vung, hay khoi dong lai he thong"};
constexpr LocalText kPaintRestart{"Paint Series was changed. Need System Restart",
                                  "塗料タイプが変更になりました。プログラムを再起動してください。",
                                  "Da doi loai son hay khoi dong lai he thong"};
constexpr LocalText kLanguageRestart{"Language was changed. Need System Restart",
                                     "言語が変更になりました。プログラムを再起動してください。",
                                     "Da thay doi ngon ngu, Hay khoi dong lai he thong."};

// In the language just stored.
void Inform(const LocalText& text) {
  platform::prompt::MessageBox(text.Current(), "Tavrin", platform::prompt::MB_ICONINFORMATION);
}

}  // namespace

ConfigurationSaved SaveConfiguration(const MasterChoices& opening, const MasterChoices& chosen, bool write_costs) {
  if (AccessSettingsFile(kSettingsWriteData) != 0) return ConfigurationSaved::kFailed;
  if (AccessSettingsFile(kSettingsReadSystem) != 0) return ConfigurationSaved::kFailed;
  SettingsRecord& b = SettingsBlock;
  b.LanguageSetting = chosen.language;
  CurrentLanguage = chosen.language;
  const bool area_changed = chosen.area != opening.area;
  const bool paint_changed = chosen.paintType != opening.paintType;
  const bool language_changed = chosen.language != opening.language;
  if (area_changed) AreaByte(b) = chosen.area;
  if (paint_changed) {
    b.PaintSystemSetting = chosen.paintType;
    PaintType = chosen.paintType;
    CurrentPaintSystem = PaintType;  // the workers' copy, as the touch menu window keeps it
  }
  PaintVariantByte(b) = chosen.paintVariant;
  if (AccessSettingsFile(kSettingsWriteSystem) != 0) return ConfigurationSaved::kFailed;
  // The settings are stored by now: a cost file that cannot be written says so itself, and the
  // save goes on, so that a changed area, paint type or language still ends the program.
  if (write_costs) AccessCostData(kCostWrite);
  Inform(kStored);
  const LocalText* restart = area_changed       ? &kAreaRestart
                             : paint_changed    ? &kPaintRestart
                             : language_changed ? &kLanguageRestart
                                                : nullptr;
  if (restart) {
    Inform(*restart);
    // Once more on the way out; a failure has its own message, and the program ends all the
    // same, since the write before the messages already holds the change.
    AccessSettingsFile(kSettingsWriteSystem);
    EndProgram(0);
    return ConfigurationSaved::kRestart;
  }
  return AccessSettingsFile(kSettingsReadData) == 0 ? ConfigurationSaved::kStored : ConfigurationSaved::kFailed;
}

PriceList BuildPriceList() {
  PriceList list;
  for (int c = 0; c < kColorantCategories; ++c)
    for (int i = 0; i < 100 && i < kColorantSlots; ++i)
      if (ColorantName[c][i][0] != 0)
        list.entries[static_cast<std::size_t>(list.count++)] = {static_cast<std::int16_t>(c),
                                                                static_cast<std::int16_t>(i)};
  list.lastPage = list.count == 0                ? 0
                  : list.count % kPriceRows == 0 ? list.count / kPriceRows - 1
                                                 : list.count / kPriceRows;
  return list;
}

const PriceListEntry* PriceEntryAt(const PriceList& list, int page, int row) {
  // The panel's bottom edge computes row 20: it belongs to no row.
  if (row < 0 || row >= kPriceRows || page < 0) return nullptr;
  const int n = page * kPriceRows + row;
  if (n >= static_cast<int>(list.entries.size()) || list.entries[static_cast<std::size_t>(n)].category < 0)
    return nullptr;
  return &list.entries[static_cast<std::size_t>(n)];
}

namespace {
// The prices and quantities are kept in single precision.
double InFloatRange(double v) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return std::clamp(v, -kLargest, kLargest);
}
}  // namespace

float PriceOf(double typed) { return static_cast<float>(InFloatRange(typed < 0.0 ? 0.0 : typed)); }

float DefaultQuantityOf(double typed, bool& raised) {
  raised = typed < 49.999;
  return static_cast<float>(raised ? 50.0 : InFloatRange(typed));
}

}  // namespace core
