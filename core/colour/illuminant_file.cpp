#include "core/colour/illuminant_file.h"

#include <cstring>

#include "core/colour/colour_matching_tables.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace core {

UserIlluminantTableRecord UserIlluminantTable;

namespace {

constexpr record_io::Messages kReadMessages = {
    "Can not open Illuminantr Data file.", "Seek error Illuminantr Data file.", "Can not read Illuminantr Data file."};
constexpr record_io::Messages kWriteMessages = {
    "Can not open Illuminantr Data file.", "Seek error Illuminantr Data file.", "Can not write Illuminantr Data file."};

std::span<std::uint8_t> Buffer() { return {IlluminantRecordBuffer, kIlluminantRecordSize}; }

void ClearRow(int row) {
  std::memset(UserIlluminantTable.Spd[row], 0, sizeof UserIlluminantTable.Spd[row]);
  std::memset(UserIlluminantTable.Name[row], 0, sizeof UserIlluminantTable.Name[row]);
  for (auto& wp : UserIlluminantTable.WhitePoint) std::memset(wp[row], 0, sizeof wp[row]);
}

void CopyBufferToRow(int row) {
  platform::bytes::ByteReader r(Buffer());
  r.RawInto(kIlluminantNameOffset,
            {reinterpret_cast<std::uint8_t*>(UserIlluminantTable.Name[row]), sizeof UserIlluminantTable.Name[row]});
  for (int k = 0; k < kSpdPoints; ++k) UserIlluminantTable.Spd[row][k] = r.F64(kIlluminantSpdOffset + 8 * k);
}

}  // namespace

std::string IlluminantRecordName() { return platform::bytes::ByteReader(Buffer()).Text(kIlluminantNameOffset, 64); }

void IlluminantRecordSpd(double (&spd)[kSpdPoints]) {
  platform::bytes::ByteReader r(Buffer());
  for (int k = 0; k < kSpdPoints; ++k) spd[k] = r.F64(kIlluminantSpdOffset + 8 * k);
}

double IlluminantRecordExtra() { return platform::bytes::ByteReader(Buffer()).F64(kIlluminantExtraOffset); }

void SetIlluminantRecord(std::string_view name, const double (&spd)[kSpdPoints], double extra) {
  platform::bytes::ByteWriter w(Buffer());
  w.Text(kIlluminantNameOffset, 64, name);
  for (int k = 0; k < kSpdPoints; ++k) w.F64(kIlluminantSpdOffset + 8 * k, spd[k]);
  w.F64(kIlluminantExtraOffset, extra);
}

int AccessIlluminantRecord(int n, int op) {
  if (op != 0 && op != 1) return 0;
  const bool done = op == 0 ? record_io::ReadOne(DataPathTable.IlluminantPath, n, Buffer(), kReadMessages)
                            : record_io::WriteOne(DataPathTable.IlluminantPath, n, Buffer(), false, kWriteMessages);
  return done ? 0 : -1;
}

void ComputeUserIlluminantWhitePoints(int row) {
  if (row < 0 || row >= kUserIlluminantCount) return;
  const double* spd = UserIlluminantTable.Spd[row];
  for (int obs = 0; obs < 2; ++obs) {
    const double(&cmf)[kCmfRows][3] = ColourMatchingTables[obs];
    // The same sums, in the same order, as a perfect white weighted under this SPD.
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int i = 0; i < 31; ++i) {
      const int k = 4 + 2 * i;
      sx += spd[k] * cmf[k][0] * 1.0;
      sy += spd[k] * cmf[k][1];
      sz += spd[k] * cmf[k][2] * 1.0;
    }
    double* wp = UserIlluminantTable.WhitePoint[obs][row];
    if (sy == 0.0) {
      wp[0] = wp[1] = wp[2] = 0.0;
    } else {
      wp[0] = sx / sy * 100.0;
      wp[1] = 100.0;
      wp[2] = sz / sy * 100.0;
    }
  }
}

int LoadUserIlluminants() {
  platform::fs::RecordFile file;
  // A missing file is told once, not once for each of its hundred rows, and every row is cleared
  // so that no earlier folder's illuminant stays in use under this one's name.
  if (!record_io::OpenForRead(file, DataPathTable.IlluminantPath, kIlluminantRecordSize, kReadMessages)) {
    for (int n = 0; n < kUserIlluminantCount; ++n) ClearRow(n);
    return -1;
  }
  int result = 0;
  for (int n = 0; n < kUserIlluminantCount; ++n) {
    // Records past the end of a short file read as zeros, and a row that cannot be read is
    // cleared: the buffer's earlier bytes are another record's, which would pass for this one.
    if (!record_io::ReadAt(file, static_cast<std::uint64_t>(n), Buffer(), kReadMessages)) {
      ClearRow(n);
      result = -1;
      continue;
    }
    CopyBufferToRow(n);
    ComputeUserIlluminantWhitePoints(n);
  }
  return result;
}

std::string CurrentIlluminantName() {
  const int row = SettingsBlock.IlluminantIndexSetting;
  if (row < 0 || row >= kUserIlluminantCount) return "D65";
  const char* stored = UserIlluminantTable.Name[row];
  return std::string(stored, ::strnlen(stored, sizeof UserIlluminantTable.Name[row]));
}

}  // namespace core
