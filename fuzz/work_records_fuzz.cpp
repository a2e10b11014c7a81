// The work records read from any bytes: the first byte picks the family (target, formulation
// output, correction output, history), the rest is the family's main file. Its companion
// files are empty, as in a folder whose work files were cut short.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "fuzz/data_support.h"

namespace {

void EmptyCompanions() {
  static const bool done = [] {
    const auto& t = core::DataPathTable;
    for (const std::string* p :
         {&t.TDCdataPath, &t.TLdataPath, &t.TDdataImagePath, &t.TDdataImage2Path, &t.TDdataImage3Path,
          &t.OPTCMPLXdataPath, &t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path, &t.OPTCMPLX_CdataPath,
          &t.OPT_CdataImagePath, &t.OPT_CdataImage2Path, &t.OPT_CdataImage3Path, &t.HSTSdataPath, &t.HSTdataImagePath,
          &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      fuzz::PutFile(*p, {});
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  EmptyCompanions();
  if (size == 0) return 0;
  const auto file = fuzz::Bytes(data, size).subspan(1);
  const auto& t = core::DataPathTable;
  switch (data[0] % 4) {
    case 0:
      fuzz::PutFile(t.TDdataPath, file);
      core::AccessTargetData(0, core::kTargetRead);
      core::AccessTargetData(1, core::kTargetRead);
      core::AccessDefaultTargetRecord(core::kDefaultTargetRead);
      break;
    case 1:
    case 2: {
      const int kind = data[0] % 4 - 1;
      fuzz::PutFile(kind ? t.OPT_CdataPath : t.OPTdataPath, file);
      // The whole work (100 or 20 outputs over every file) only for some inputs: it is slow.
      if (data[0] & 4) core::AccessOutputData(0, core::kOutputReadAll, kind);
      core::AccessOutputRecord(0, 0, core::kOutputRecordRead, kind);
      core::CurrentOutput = 1;
      core::AccessOutputData(0, core::kOutputReadCurrent, kind);
      break;
    }
    default:
      fuzz::PutFile(t.HSTdataPath, file);
      core::AccessHistoryData(0, 0, core::kHistoryRead);
      core::AccessHistoryData(0, 1, core::kHistoryRead);
      break;
  }
  return 0;
}
