#pragma once
// The BYK-Gardner 3-angle instruments (models 19 "BYK-3Angle(15,45,105 BYK-Mac CMPTBL)",
// 20 "BYK-3Angle(15,45,105)", 21 "BYK-3Angle(25,45,75 BYK-Mac CMPTBL)") on the USB link:
// one reading into a slot, the instrument's memory and its two settings. Each call opens
// and closes its own link and blocks the user-interface thread for at least a second.

#include <cstdint>

#include "core/data/state/vendor_readings.h"

namespace instruments {

// Slot 0..6, 7 the measurement result, -1 probes the instrument, -2 slot 0 (with record 0
// the reading on the instrument's display). Record 0 the newest stored reading, n > 0
// reading n, -n reading n. 0; -1 open failed; -2 a command failed or nothing stored; -3 a
// part without its 31 values; -4 no device. A failure leaves the slot and flags as they were.
int BykMacMeasure(int slot, int record);
// The same with every reading's three parts read in one answer of the command EB 00 (the
// reading on the instrument's display) in place of the part commands; the count, the name,
// date and time and the results as above. A short answer is -3.
int BykMacMeasureWhole(int slot, int record);

// kind 0: the number of averages, else the maximum number of stored readings. 0, -1, -4.
int BykMacSendMultiControl(int value, int kind);
// The first `count` names (21-byte records) as the instrument's job list. 0, -1, -4.
int BykMacSendNameList(const char (*names)[21], int count);
// Deletes every stored reading. 0, -1, -4.
int BykMacClearMemory();
// Reads at most 20 stored readings into `list` (texts as `name`, `date`, `time` ask);
// the count read, -1 open failed, -2 a command failed (earlier entries stay), -4 no device.
int BykMacReadMemory(core::InstrumentMemoryList& list, bool name, bool date, bool time);
// The number of stored readings; -1 open failed, -2 command failed, -4 no device.
int BykMacCountStored();

}  // namespace instruments
