// A request file of any bytes as the standard window's communication folder reads it: split
// into rows and checked whole against measuring conditions of five geometries and 31 bands and
// a few named colorants. A request it accepts has the rows the answer writes into.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/editions/standard/communication_folder.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "fuzz/fuzz_support.h"
#include "platform/text/text.h"

namespace {

void Conditions() {
  static const bool ready = [] {
    fuzz::PrivateRoot();
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    core::ColorantCount[core::kAbsorption] = 5;
    core::ColorantCount[core::kFlopControl] = 3;
    platform::text::CopyToField(" 123 RED OXIDE", core::ColorantName[core::kAbsorption][2]);
    platform::text::CopyToField(" F01 FLOP", core::ColorantName[core::kFlopControl][1]);
    platform::text::CopyToField(" A01 ADDITIVE", core::ColorantName[core::kFlopControl][2]);
    core::FfLayerRole[2] = 5;
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Conditions();
  if (size > app::comm::kRequestBytesMax) return 0;  // refused unread by the intake
  const core::DelimitedTable rows = app::SplitRequestText(fuzz::Text(data, size));
  const std::string error = app::CheckCommunicationRequest(rows);
  if (error.empty() &&
      (rows.size() < static_cast<std::size_t>(app::comm::kRequestRows) || rows[app::comm::kResultRow].size() < 2))
    std::abort();
  return 0;
}
