/*
 * Fills a combo box with car makers and converts between an entry's position and the maker's code.
 * Names and codes are parallel lists chosen by the same region test, so a position stays
 * meaningful only while the region setting is the one the box was filled under. Entry 0 stands for
 * no maker, which puts each code one position after its index.
 */
#include "app/editions/touch/touch_car_makers.h"

#include <algorithm>
#include <cstddef>

#include "core/data/global_objects.h"
#include "core/data/settings_block.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"

namespace app::touch {

namespace {

bool RegionMode() { return core::CarMakerRegion != -1; }
const core::StringList& Codes() { return RegionMode() ? core::RegionLocalCodes : core::CarMakerCodes; }

}  // namespace

const core::StringList& CarMakerNames() {
  static constexpr core::LocalChoice<const core::StringList*> kRegionNames{&core::RegionNamesEnglish,
                                                                           &core::RegionNamesJapanese};
  static constexpr core::LocalChoice<const core::StringList*> kMakerNames{&core::CarMakerNamesOther,
                                                                          &core::CarMakerNamesJapanese};
  if (!RegionMode()) return *kMakerNames.Current();
  return core::IsTouchLanguage(core::CurrentLanguage) ? *kRegionNames.Current() : core::RegionNamesOther;
}

void FillCarMakerList(platform::ui::ComboBox combo) {
  if (!combo) return;
  combo.ResetContent();
  combo.InsertString(-1, "");
  const core::StringList& names = CarMakerNames();
  // The codes set the number of entries, so a shorter name list drops no maker.
  const core::StringList& codes = Codes();
  // A maker the list gives no name in this language shows its code: a blank entry would look
  // like the empty first one and could not be told apart or chosen.
  for (std::size_t i = 0; i < codes.size(); ++i)
    combo.InsertString(-1, i < names.size() && !names[i].empty() ? names[i] : codes[i]);
}

std::string CarMakerCodeOfItem(int item) {
  const core::StringList& codes = Codes();
  // Entry 3 reads codes[2]. Testing item <= 0 first keeps a combo box's -1 for no selection away
  // from the unsigned cast.
  if (item <= 0 || static_cast<std::size_t>(item - 1) >= codes.size()) return {};
  return codes[static_cast<std::size_t>(item - 1)];
}

int CarMakerItemOfCode(std::string_view code) {
  if (code.empty()) return 0;
  const core::StringList& codes = Codes();
  const auto it = std::find(codes.begin(), codes.end(), code);
  // A code listed twice gives its first entry.
  return it == codes.end() ? 0 : static_cast<int>(it - codes.begin()) + 1;
}

}  // namespace app::touch
