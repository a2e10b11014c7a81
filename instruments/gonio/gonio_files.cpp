/*
 * Loads and saves the machine-parameter record and the white-calibration block as fixed-size
 * binary files. One walker visits the fields in file order and either decodes or encodes them, so
 * both directions share a single layout. A read clears the global data and its loaded flag, takes
 * the file into a buffer, and decodes and sets the flag only if the buffer was filled. A write
 * encodes into a buffer first and stores it in one call. StartGonioRun checks the loaded flags, so
 * a run depends on an earlier successful read.
 */
#include "instruments/gonio/gonio_files.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace instruments::gonio {

namespace {

// The third log argument is 1 for a write and 0 otherwise, which tells the two directions apart
// where the step text is the same.
void Trace(int mode, const char* step) { core::WriteTraceLog(2, mode, mode == 1 ? 1 : 0, 0, step); }

// Returns the -1 that the read and write functions pass on, so a failing step is a single return
// statement.
int Fail(const char* text) {
  platform::prompt::MessageBox(text);
  return -1;
}

// Every field of the machine-parameter record in file order, each with its byte offset: the
// record is packed without padding, so the offsets run on from field to field.
class RecordWalk {
 public:
  explicit RecordWalk(std::span<std::uint8_t> bytes, bool write) : bytes_(bytes), write_(write) {}
  std::size_t offset() const { return at_; }
  // Peels off one array dimension per call until a scalar overload takes over, so the last index
  // runs fastest in the file: a [2][3] array of doubles becomes two rows of 24 bytes.
  template <class T, std::size_t N>
  void operator()(T (&values)[N]) {
    for (auto& v : values) (*this)(v);
  }
  void operator()(double& v) { Field(v, 8); }
  void operator()(float& v) { Field(v, 4); }
  void operator()(std::int32_t& v) { Field(v, 4); }
  void operator()(std::uint8_t& v) { Field(v, 1); }
  template <int N>
  void operator()(core::CalibrationReferenceSet<N>& set) {
    (*this)(set.spectra), (*this)(set.lab), (*this)(set.xyz);
  }

 private:
  // T is fixed at compile time, so just the line of the matching type is compiled in each branch.
  // The width must equal the encoded size of T, since it alone moves the offset: a double at 0 and
  // a float at 8 put the next field at 12.
  template <class T>
  void Field(T& v, std::size_t width) {
    if (write_) {
      platform::bytes::ByteWriter out(bytes_);
      if constexpr (std::is_same_v<T, double>) out.F64(at_, v);
      if constexpr (std::is_same_v<T, float>) out.F32(at_, v);
      if constexpr (std::is_same_v<T, std::int32_t>) out.I32(at_, v);
      if constexpr (std::is_same_v<T, std::uint8_t>) out.U8(at_, v);
    } else {
      platform::bytes::ByteReader in(bytes_);
      if constexpr (std::is_same_v<T, double>) v = in.F64(at_);
      if constexpr (std::is_same_v<T, float>) v = in.F32(at_);
      if constexpr (std::is_same_v<T, std::int32_t>) v = in.I32(at_);
      if constexpr (std::is_same_v<T, std::uint8_t>) v = in.U8(at_);
    }
    at_ += width;
  }

  std::span<std::uint8_t> bytes_;
  bool write_;
  std::size_t at_ = 0;
};

// The order of these calls is the file layout. Reserved and spare fields are walked too, because
// leaving one out would shift the fields after it. A field added, removed or retyped changes the
// total, and kMachineParamFileSize, which sizes the buffer, has to change with it.
std::size_t WalkMachineParams(core::RuduMachineParamRecord& r, std::span<std::uint8_t> bytes, bool write) {
  RecordWalk f(bytes, write);
  f(r.UnitPulse), f(r.UnitOffset), f(r.Reserved36), f(r.SampleNdFactor), f(r.ReferenceNdFactor), f(r.G1Factor);
  f(r.BaSO4Value), f(r.BaSO4Measure), f(r.Std4046InPlane), f(r.BaSO4AngularFactors), f(r.BaSO4AngularFactorY);
  f(r.McCorrection), f(r.McCorrectionY), f(r.McMeasured), f(r.TiltHomeInterval), f(r.RotateHomeInterval);
  f(r.HoldingTime), f(r.TiltCompensation), f(r.RotationMode), f(r.Reserved65596), f(r.PtbValue), f(r.PtbMeasure);
  f(r.Std4046Spatial), f(r.PtbTransferFactors), f(r.PtbTransferFactorY), f(r.PtbCorrection), f(r.PtbCorrectionY);
  f(r.SpareUnityTable), f(r.PtbAspecularAngle), f(r.Reserved139520), f(r.PtbMeasured), f(r.GonioAngleLimits);
  f(r.Reserved151372);
  return f.offset();
}

std::size_t WalkClb(std::span<std::uint8_t> bytes, bool write) {
  RecordWalk f(bytes, write);
  f(core::ClbBlock);
  return f.offset();
}

}  // namespace

std::string MachineParamPath() { return core::DataFolder + "\\Calibration\\RUDU_MachineParam.dat"; }

int RUDU_Read_Write_MachineParam(int mode) {
  core::WriteTraceLog(2, mode, 0, 0, "RUDU_Read_Write_MachineParam");
  if (mode != 0 && mode != 1) return 0;
  const std::string path = MachineParamPath();
  auto& record = core::RuduMachineParams;
  platform::fs::RecordFile file;
  Trace(mode, "RUDU_Read_Write_MachineParam_open");
  // Cleared before the file is opened, so a missing file also leaves a zeroed record with the flag
  // false instead of the values of an earlier read.
  if (mode == 0) {
    std::memset(&record, 0, sizeof record);
    core::RuduMachineParamsLoaded = false;
  }
  if (!file.Open(path, core::kMachineParamFileSize,
                 mode == 0 ? platform::fs::RecordFile::Access::Read : platform::fs::RecordFile::Access::ReadWrite)) {
    return Fail("Can not oepn RUDU Machine Parameter file.");
  }
  // The read and the write address offset 0 themselves, so no separate seek can fail here and
  // the seek failure message has no step to report.
  Trace(mode, "RUDU_Read_Write_MachineParam_seek");
  if (mode == 0) {
    Trace(mode, "RUDU_Read_Write_MachineParam_read");
    std::vector<std::uint8_t> bytes(core::kMachineParamFileSize);
    const long long got = file.ReadAt(0, bytes);
    Trace(mode, "RUDU_Read_Write_MachineParam_close");
    file.Close();
    if (got < 0) return Fail("Can not Read RUDU Machine Parameter file.");
    // A short file is refused before any field is decoded, so the record keeps the zeros set
    // above.
    if (static_cast<std::size_t>(got) < bytes.size()) return Fail("RUDU Machine Parameter file is too short.");
    WalkMachineParams(record, bytes, false);
    core::RuduMachineParamsLoaded = true;
    // The tilt unit's saved home offset holds from the moment the parameters are read.
    core::AxisHomeOffsets[2] = record.UnitOffset[2];
    core::GonioLimits = {record.GonioAngleLimits[0], record.GonioAngleLimits[1], record.GonioAngleLimits[2]};
    return 0;
  }
  Trace(mode, "RUDU_Read_Write_MachineParam_write");
  std::vector<std::uint8_t> bytes(core::kMachineParamFileSize);
  WalkMachineParams(record, bytes, true);
  const bool ok = file.WriteAt(0, std::span<const std::uint8_t>(bytes));
  Trace(mode, "RUDU_Read_Write_MachineParam_close");
  // The result is kept and the file closed before Fail shows its message, so the file is not held
  // open meanwhile.
  file.Close();
  return ok ? 0 : Fail("Can not Write RUDU Machine Parameter file.");
}

// Takes the same steps for ClbBlock as RUDU_Read_Write_MachineParam does for its record, but
// without trace entries and with the path from DataPathTable, which must be filled in beforehand.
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
  // As above, no seek of its own: the CLB seek failure messages have no step to report.
  if (mode == 0) {
    std::vector<std::uint8_t> bytes(core::kClbFileSize);
    const long long got = file.ReadAt(0, bytes);
    file.Close();
    if (got < 0) return Fail("Can not Read CLB File.");
    if (static_cast<std::size_t>(got) < bytes.size()) return Fail("CLB File is too short.");
    WalkClb(bytes, false);
    core::ClbBlockLoaded = true;
    return 0;
  }
  std::vector<std::uint8_t> bytes(core::kClbFileSize);
  WalkClb(bytes, true);
  const bool ok = file.WriteAt(0, std::span<const std::uint8_t>(bytes));
  file.Close();
  return ok ? 0 : Fail("Can not Read CLB File.");  // the system's text for both directions
}

}  // namespace instruments::gonio
