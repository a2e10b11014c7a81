#pragma once
// A BYK micro TRI holding three stored readings behind the library's stand-in, and a played
// master picker, for the windows that list an instrument's stored readings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/data/state/master_picker.h"
#include "gui/readings/stored_reading_list.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/sim/byk_devices.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"

namespace gui::testing {

// Spectrum k (0..2) of stored reading r (1..3) is flat at this percent.
inline double StoredPercent(int r, int k) { return 10.0 * r + 3.0 * k + 5.0; }

// Whether some geometry of `spectra` holds spectrum k of reading r.
template <class Spectra>
bool HoldsStoredSpectrum(const Spectra& spectra, int r, int k) {
  for (const auto& curve : spectra)
    if (std::abs(curve[0] - StoredPercent(r, k) / 100.0) < 1e-6 && std::abs(curve[30] - curve[0]) < 1e-9) return true;
  return false;
}

inline void ScriptThreeStoredReadings(instruments::sim::ScriptedBykXml& device) {
  device.SetAnswer("RetrieveMeasurementIdList",
                   "<L><Guid Name=\"a\" Id=\"31\" /><Guid Name=\"b\" Id=\"32\" /><Guid Name=\"c\" Id=\"33\" /></L>");
  for (int r = 1; r <= 3; ++r) {
    std::string rows;
    for (int k = 0; k < 3; ++k) {
      rows += "<Spectrum>";
      for (int b = 0; b < 31; ++b) rows += "<Float Value=\"" + std::to_string(StoredPercent(r, k)) + "\" />";
      rows += "</Spectrum>";
    }
    device.SetAnswer("Value=\"3" + std::to_string(r) + "\"", "<?xml version=\"1.0\"?><A><D><MeasureValue Name=\"" +
                                                                 std::string(1, 'a' + r - 1) +
                                                                 "\" TimeStamp=\"2026-12-27T10:20:30\">" + rows +
                                                                 "</MeasureValue><String Value=\"OK\" /></D></A>");
  }
}

// Stands in for both master pickers while it lives: answers as the picker would after the
// operator's choice, and notes what it was shown.
class PlayedPicker {
 public:
  PlayedPicker(int answer, int picked) : answer_(answer), picked_(picked) {
    answers_.Answer(readings::kMasterPickerDialogId, [this] { return Run(false); });
    answers_.Answer(readings::kMasterPickerBykDialogId, [this] { return Run(true); });
  }

  int runs = 0;
  bool byk = false;
  int kind_shown = -1;
  int count_shown = -1;

 private:
  int Run(bool byk_picker) {
    ++runs;
    byk = byk_picker;
    kind_shown = core::MasterPickerArgs.Kind;
    count_shown = core::MeasureMemoryList.Count;
    core::MasterPickerArgs.PickedNumber = picked_;
    return answer_;
  }
  int answer_, picked_;
  platform::testkit::ModalAnswers answers_;
};

inline std::shared_ptr<PlayedPicker> PlayPicker(int answer, int picked) {
  return std::make_shared<PlayedPicker>(answer, picked);
}

}  // namespace gui::testing
