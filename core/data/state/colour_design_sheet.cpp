/*
 * Zeroed at start, while an empty entry is marked -1, so entries mean something only after the
 * dialog's rebuild.
 */
#include "core/data/state/colour_design_sheet.h"

namespace core {

ColourDesignSheetRecord ColourDesignSheet{};
std::int32_t SampleCoatType = 0;

}  // namespace core
