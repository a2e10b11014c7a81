/*
 * Loads and saves the parameter table and its image table as two single-record files. The table
 * goes through a static byte image that one walk packs and unpacks, while the image table is
 * transferred as raw bytes. Both operations handle the parameter file first and stop at the first
 * failure, so the two files can end up out of step when only the second fails.
 */
#include "core/data/records/parameter_file.h"

#include <cstring>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "platform/bytes/bytes.h"

namespace core {

ParameterTableRecord ParameterTable;
std::uint8_t ParameterImageTable[kParameterImageFileSize];

namespace {

const record_io::Messages kParameterMessages{"Can not open Parameter Data file.", "Seek error Parameter Data file.",
                                             "Can not read Parameter Data file."};
const record_io::Messages kParameterWriteMessages{
    "Can not open Parameter Data file.", "Seek error Parameter Data file.", "Can not write Parameter Data file."};
const record_io::Messages kImageMessages{"Can not open Parameter Image Data file.",
                                         "Seek error Parameter Image Data file.",
                                         "Can not read Parameter Image Data file."};
const record_io::Messages kImageWriteMessages{"Can not open Parameter Image Data file.",
                                              "Seek error Parameter Image Data file.",
                                              "Can not write Parameter Image Data file."};

// The file image of the table, kept in static storage.
std::uint8_t parameter_bytes[kParameterFileSize];

// Describes the layout once for both directions, with Io deciding whether fields are written or
// read.
template <class Io, class T>
void WalkParameterTable(Io& io, T& t) {
  // Row by row, 4 bytes a value: row 3, column 4 is at (3 x 10 + 4) x 4 = 136. The 200 values end
  // at 800, where the first reserved part begins.
  for (std::size_t r = 0; r < 20; ++r)
    for (std::size_t g = 0; g < 10; ++g) io.F32((r * 10 + g) * 4, t.CalcParameters[r][g]);
  // Reserved bytes are carried in the table, so reading and then writing returns them unchanged to
  // the file.
  io.Raw(800, t.Reserved800, sizeof t.Reserved800);
  // The categories follow one another from 1600, each taking kAmountFactorIds values, so changing
  // that constant moves every later category in the file.
  for (std::size_t c = 0; c < kColorantCategories; ++c)
    for (std::size_t k = 0; k < kAmountFactorIds; ++k)
      io.F32(1600 + (c * kAmountFactorIds + k) * 4, t.AmountFactorTables[c][k]);
  io.Raw(4800, t.Reserved4800, sizeof t.Reserved4800);
}

}  // namespace

// Taking the array by reference fixes its size at compile time, so a shorter buffer does not
// compile.
void PackParameterTable(const ParameterTableRecord& t, std::uint8_t (&bytes)[kParameterFileSize]) {
  record_walk::Pack io{platform::bytes::ByteWriter(bytes)};
  WalkParameterTable(io, t);
}

void UnpackParameterTable(const std::uint8_t (&bytes)[kParameterFileSize], ParameterTableRecord& t) {
  record_walk::Unpack io{platform::bytes::ByteReader(bytes)};
  WalkParameterTable(io, t);
}

std::int32_t AccessParameterData(int op) {
  if (op == kParameterRead) {
    // Unpack only what was read, so a failed read leaves the table as it was.
    if (!record_io::ReadOne(DataPathTable.prdataPath, 0, parameter_bytes, kParameterMessages)) return -1;
    UnpackParameterTable(parameter_bytes, ParameterTable);
    // Read straight into its table, with no byte image between; if this fails, ParameterTable
    // already holds the newly read values.
    if (!record_io::ReadOne(DataPathTable.prdataImgPath, 0, ParameterImageTable, kImageMessages)) return -1;
    return 0;
  }
  if (op == kParameterWrite) {
    PackParameterTable(ParameterTable, parameter_bytes);
    // The false asks for no creation: both files must exist before a save.
    if (!record_io::WriteOne(DataPathTable.prdataPath, 0, parameter_bytes, false, kParameterWriteMessages)) return -1;
    if (!record_io::WriteOne(DataPathTable.prdataImgPath, 0, ParameterImageTable, false, kImageWriteMessages))
      return -1;
    return 0;
  }
  return 0;
}

}  // namespace core
