#pragma once
// The Konica Minolta CM36-dG (model 45) through its maker's SDK "CMMISDK_x86.dll", bound at
// run time: one entry point for the settings, queries, connection and measurement, and the
// two measuring routines behind it. Without the SDK every SDK call answers
// kCmmiSdkMissing, so every kind reports an error (result 1). User-interface thread.

#include <atomic>
#include <cstdint>

namespace instruments {

inline constexpr int kCmmiSdkMissing = 100;  // "Connection Faild."
// How long a measurement may poll the instrument before it counts as failed.
inline std::atomic<std::uint32_t> Cm36dgPollLimitMs{30000};

// See the kinds of the settings dialog and the measurement windows: 0 measure or calibrate
// into `value` (the slot), 1..6 settings, 7 and 51..56 queries (10 + the setting's index),
// 111 connect (0) or disconnect (1). 0 or the query's answer; 1 on an SDK error or a kind
// or value outside its list ("Invalidate Command.").
int CmmiSdkApplySetting(int kind, int value);
// 0 success (a calibration step counts as done whatever its outcome), 1 failure with a
// diagnostic on the standard output. core::DeviceOperationCode 0 measures; otherwise
// core::CurrentSlot chooses the calibration step (0 zero, 1 white, 2 gloss).
int CmmiSdkMeasureReflectance(int slot);
int CmmiSdkMeasureTransmittance(int slot);

// Forgets the bound SDK so that the next call looks for it again (tests bind another).
void UnloadCmmiSdk();

}  // namespace instruments
