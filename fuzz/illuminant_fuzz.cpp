// The user illuminant file on any bytes: every row loads, and each white point is either all
// zero or has Y = 100.

#include <cstdint>
#include <cstdlib>

#include "core/colour/illuminant_file.h"
#include "core/data/records/data_paths.h"
#include "fuzz/data_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  fuzz::PutFile(core::DataPathTable.IlluminantPath, fuzz::Bytes(data, size));
  core::LoadUserIlluminants();
  for (int obs = 0; obs < 2; ++obs)
    for (int row = 0; row < core::kUserIlluminantCount; ++row) {
      const double* wp = core::UserIlluminantTable.WhitePoint[obs][row];
      if (wp[1] != 100.0 && !(wp[0] == 0.0 && wp[1] == 0.0 && wp[2] == 0.0)) std::abort();
    }
  if (core::AccessIlluminantRecord(0, 0) == 0) (void)core::IlluminantRecordName();
  return 0;
}
