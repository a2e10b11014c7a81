// The primary-data readers on any bytes: the first byte picks the category and the file of
// its family that the rest replaces; the family's other files are missing. The read and
// unpacking, and the packing back, must hold whatever the file says.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "fuzz/data_support.h"

namespace {

using P = core::DataPathTableRecord;

const std::vector<std::string P::*> kFamilies[4] = {
    {&P::cldataPath, &P::cldata_APath, &P::cldata_SPath, &P::cldataImgPath},
    {&P::emdataPath, &P::emdataExPath, &P::emdata_APath, &P::emdataImgPath, &P::emdataImgEPath, &P::emdataImgdPath,
     &P::emdata_SPath},
    {&P::epdataPath, &P::epdataExPath, &P::epdata_APath, &P::epdataImgPath, &P::epdataImgEPath, &P::epdataImgdPath,
     &P::epdata_SPath},
    {&P::ffdataPath, &P::ffdata_SPath, &P::ffdataImgPath, &P::ffdataImgEPath},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  if (size == 0) return 0;
  const int category = data[0] % 4;
  const auto& family = kFamilies[category];
  const std::string& path = core::DataPathTable.*family[(data[0] / 4) % family.size()];
  for (const auto& f : family) platform::fs::DeleteFile(core::DataPathTable.*f);
  fuzz::PutFile(path, fuzz::Bytes(data, size).subspan(1));
  core::ReadPrimaryData(core::kPrimaryReadUnpack + category, 0);
  core::PackPrimaryRecord(category, 0);
  core::ReadPrimaryData(core::kPrimaryReadBuffers + category, 1);
  return 0;
}
