#pragma once
// The goniometer's two binary files in the data folder's Calibration folder, packed field by
// field, little-endian, at the records' byte offsets: the machine parameters (RuduMachineParams, 151,376 bytes) and the
// white-calibration block (ClbBlock, 11,200 bytes). Neither is ever created: a write opens
// the existing file, neither truncating it nor extending a longer one.

#include <string>

namespace instruments::gonio {

// "%s\Calibration\RUDU_MachineParam.dat" of the data folder.
std::string MachineParamPath();

// Mode 0 reads, mode 1 writes; 0 on success, -1 after a failure message; other modes 0.
// A read clears the record first and counts only a whole record as read, so a short or
// failed read leaves no mix of old and new values and the measurement refuses to run; a
// whole read also puts the tilt unit's saved home offset into AxisHomeOffsets.
int RUDU_Read_Write_MachineParam(int mode);
int ReadWriteClbFile(int mode);

}  // namespace instruments::gonio
