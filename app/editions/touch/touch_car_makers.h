#pragma once
// The car-maker list of the touch screens' combo boxes: entry 0 empty, then the region's car
// makers when the region data files named a region, else the car-maker master; and the code
// of an entry, which a work stores.

#include <string>
#include <string_view>

#include "core/data/global_objects.h"
#include "core/data/tables/local_text.h"
#include "platform/ui/controls.h"

namespace app::touch {

void FillCarMakerList(platform::ui::ComboBox combo);
// The names of the list's makers in the current language, in the order of their codes: the
// region's names in the edition's languages (their own list for any other language), else the
// master's Japanese or other names.
const core::StringList& CarMakerNames();
// The code of entry `item` (0 and entries past the list: empty).
std::string CarMakerCodeOfItem(int item);
// The entry of a code (0 when it is empty or not listed).
int CarMakerItemOfCode(std::string_view code);

}  // namespace app::touch
