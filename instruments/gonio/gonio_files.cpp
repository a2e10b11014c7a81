#include "instruments/gonio/gonio_files.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace instruments::gonio {

namespace {

void Trace(int mode, const char* step) { core::WriteTraceLog(2, mode, mode == 1 ? 1 : 0, 0, step); }

int Fail(const char* text) {
  platform::prompt::MessageBox(text);
  return -1;
}

std::span<std::uint8_t> Bytes(void* p, std::size_t n) { return {static_cast<std::uint8_t*>(p), n}; }

}  // namespace

std::string MachineParamPath() { return core::DataFolder + "\\Calibration\\RUDU_MachineParam.dat"; }

int RUDU_Read_Write_MachineParam(int mode) {
  core::WriteTraceLog(2, mode, 0, 0, "RUDU_Read_Write_MachineParam");
  if (mode != 0 && mode != 1) return 0;
  const std::string path = MachineParamPath();
  auto& record = core::RuduMachineParams;
  platform::fs::RecordFile file;
  Trace(mode, "RUDU_Read_Write_MachineParam_open");
  if (mode == 0) {
    std::memset(&record, 0, sizeof record);
    core::RuduMachineParamsLoaded = false;
  }
  if (!file.Open(path, core::kMachineParamFileSize,
                 mode == 0 ? platform::fs::RecordFile::Access::Read : platform::fs::RecordFile::Access::ReadWrite)) {
    return Fail("Can not oepn RUDU Machine Parameter file.");
  }
  Trace(mode, "RUDU_Read_Write_MachineParam_seek");
  if (mode == 0) {
    Trace(mode, "RUDU_Read_Write_MachineParam_read");
    const long long got = file.ReadAt(0, Bytes(&record, sizeof record));
    Trace(mode, "RUDU_Read_Write_MachineParam_close");
    file.Close();
    if (got < 0) return Fail("Can not Read RUDU Machine Parameter file.");
    if (static_cast<std::size_t>(got) < sizeof record) {
      std::memset(&record, 0, sizeof record);
      return Fail("RUDU Machine Parameter file is too short.");
    }
    core::RuduMachineParamsLoaded = true;
    // The tilt unit's saved home offset holds from the moment the parameters are read.
    core::AxisHomeOffsets[2] = record.UnitOffset[2];
    core::GonioLimits = {record.GonioAngleLimits[0], record.GonioAngleLimits[1], record.GonioAngleLimits[2]};
    return 0;
  }
  Trace(mode, "RUDU_Read_Write_MachineParam_write");
  const bool ok = file.WriteAt(0, std::span<const std::uint8_t>(Bytes(&record, sizeof record)));
  Trace(mode, "RUDU_Read_Write_MachineParam_close");
  file.Close();
  return ok ? 0 : Fail("Can not Write RUDU Machine Parameter file.");
}

int ReadWriteClbFile(int mode) {
  if (mode != 0 && mode != 1) return 0;
  platform::fs::RecordFile file;
  if (mode == 0) {
    std::memset(core::ClbBlock, 0, sizeof core::ClbBlock);
    core::ClbBlockLoaded = false;
  }
  if (!file.Open(core::DataPathTable.CalibPath, core::kClbFileSize,
                 mode == 0 ? platform::fs::RecordFile::Access::Read : platform::fs::RecordFile::Access::ReadWrite)) {
    return Fail("Can not Open CLB File.");
  }
  if (mode == 0) {
    const long long got = file.ReadAt(0, Bytes(core::ClbBlock, sizeof core::ClbBlock));
    file.Close();
    if (got < 0) return Fail("Can not Read CLB File.");
    if (static_cast<std::size_t>(got) < sizeof core::ClbBlock) {
      std::memset(core::ClbBlock, 0, sizeof core::ClbBlock);
      return Fail("CLB File is too short.");
    }
    core::ClbBlockLoaded = true;
    return 0;
  }
  const bool ok = file.WriteAt(0, std::span<const std::uint8_t>(Bytes(core::ClbBlock, sizeof core::ClbBlock)));
  file.Close();
  return ok ? 0 : Fail("Can not Read CLB File.");  // the system's text for both directions
}

}  // namespace instruments::gonio
