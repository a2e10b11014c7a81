#pragma once
// The list of a BYK micro TRI instrument's stored readings that the measurement windows offer
// in the master picker: the readings' names, L*a*b* and display colours per geometry, picked
// in core::MeasureMemoryList through core::MasterPickerArgs. The windows then read the
// picked reading themselves. User-interface thread.

namespace gui::readings {

inline constexpr int kMasterPickerDialogId = 135;     // CZQMaster
inline constexpr int kMasterPickerBykDialogId = 375;  // CZQMasterByk

inline constexpr int kNoConnection = -4;  // the instrument is not connected

// The instrument's stored readings into core::MeasureMemoryList (cleared first): L*a*b* and
// display R, G, B of geometries 0 .. geometries - 1 (at most six, the rows a reading holds)
// under the current illuminant and observer, the picture scale values and the name. The
// count listed; -1 when the instrument holds none (it has said so) and kNoConnection without
// a connection, the list staying empty.
int BuildStoredReadingList(int geometries);

// What a pick does when the instrument holds no reading (it has said so): the compact windows
// end the load there; the measurement window still opens its picker, empty.
enum class EmptyMemory { kEndsThePick, kOpensAnEmptyPicker };

// The list built, the picker kind set to "MEASURE" and the picker run (`byk_picker` the BYK
// variant). The picked reading's number from 1; 0 when nothing was picked (cancelled, or the
// instrument holds no reading and `empty` ends the pick, or "Connection Error." was shown for an
// instrument that is not connected); -1 after "Selected Item has not measuring data" for an
// entry beyond the readings listed.
int PickStoredReading(int geometries, bool byk_picker = false, EmptyMemory empty = EmptyMemory::kEndsThePick);

inline constexpr const char* kNoMeasuringDataText = "Selected Item has not measuring data";
inline constexpr const char* kConnectionErrorText = "Connection Error.";

}  // namespace gui::readings
