/*
 * Holds the touch edition's shared state with its starting values, and the table of paint line
 * folders. The per-work arrays have one element for each of the kWorkCount works and start at
 * zero.
 */
#include "core/data/touch_state.h"

namespace core {

std::int16_t TouchGeneration = 0;
std::int32_t CurrentScreen = 0;
std::int32_t PreviousScreen = 0;
std::int32_t StartupLoaded = 0;
std::int16_t PaintType = 0;
std::uint8_t Area = 0;
std::int32_t WorkNameInTitle = 0;
std::uint8_t PaintTypeVariant = 0;
std::int32_t PaintDataSetStatus = 0;
std::int32_t LastCarMakerSelection = 0;
// -1 means no region: ReadLocalFile and ReadAttributeFile return 0 at once until
// ReadPaintSeriesFile has set it, so 0 would wrongly name the first region.
std::int32_t RegionIndex = -1;
std::int32_t AppearanceRenderMode = 0;
std::int32_t FirstShownStep = 0;
std::int32_t LastFilledStep = -1;
std::int32_t HistoryViewMode = 0;
std::array<std::int32_t, 2> TouchBlinkState = {};
std::array<std::uint8_t, kWorkCount> WorkDbMode = {};
std::array<std::uint8_t, kWorkCount> WorkCoatTypeChosen = {};
std::array<std::uint8_t, kWorkCount> WorkFormulaOrigin = {};
std::array<std::int16_t, kWorkCount> WorkRheologyFlag = {};

// Installation data: one folder per paint line of the edition's customer.
const std::array<std::string_view, kPaintLines> TouchPaintLineFolders = {
    "C:\\TL_HRW_DATA",  "C:\\TL_HRW_DATA1", "C:\\TL_HRW_DATA2", "C:\\TL_HRW_DATA3", "C:\\TL_HRW_DATA4",
    "C:\\TL_HRW_DATA5", "C:\\TL_HRW_DATA6", "C:\\TL_HRW_DATA7", "C:\\TL_HRW_DATA8"};

}  // namespace core
