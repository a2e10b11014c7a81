#pragma once
// Saving the touch configuration screen: the data folder's settings file takes everything
// the screen sets, the master settings file only the installation's language, area, paint
// type and paint variant; a changed area, paint type or language ends the program.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/data/settings_block.h"

namespace core {

// The installation words that live in the master file, as the screen leaves them.
struct MasterChoices {
  std::int16_t language = 0;  // 0 English, 5 Japanese, 12 Vietnamese
  std::uint8_t area = 0;
  std::int16_t paintType = 0;
  std::uint8_t paintVariant = 0;
};

// The paint variant byte of the settings block (inside DialogOptionBytes) and the area byte.
inline std::uint8_t& PaintVariantByte(SettingsRecord& b) { return b.DialogOptionBytes[60]; }
inline std::uint8_t& AreaByte(SettingsRecord& b) { return b.WorkScreenBytes[2]; }

enum class ConfigurationSaved {
  kStored,   // the data folder's settings read back, the screen stays
  kRestart,  // area, paint type or language changed: the program was told to end
  kFailed,   // a settings file could not be read or written (its message shown)
};

// Stores SettingsBlock as the screen has set it (its working values and the live ones) in the
// data folder's file; `opening` and `chosen` are the master words when the screen opened and
// now; `write_costs` stores the base-paint prices (layout 0). Stops at the first failed
// settings read or write, so a half-read master block is never written back; a failed cost
// write does not stop it.
ConfigurationSaved SaveConfiguration(const MasterChoices& opening, const MasterChoices& chosen, bool write_costs);

// The base-paint price panel: every named colorant of the four tables, 20 to a page.
struct PriceListEntry {
  std::int16_t category = -1;
  std::int16_t index = -1;
};
struct PriceList {
  std::array<PriceListEntry, 400> entries{};
  int count = 0;
  int lastPage = 0;
};
inline constexpr int kPriceRows = 20;
// From ColorantName: categories 0..3, colorants 0..99, empty names left out.
PriceList BuildPriceList();
// The entry a touch on `row` of `page` names; nullptr for an empty one or a row outside the page.
const PriceListEntry* PriceEntryAt(const PriceList& list, int page, int row);

// The price a typed number sets: negative becomes 0; kept in single precision.
float PriceOf(double typed);
// The default batch quantity a typed number sets: below 49.999 it becomes 50 and `raised` is
// set; kept in single precision.
float DefaultQuantityOf(double typed, bool& raised);

}  // namespace core
