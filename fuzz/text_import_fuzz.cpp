// The database text import's reading and checking of its lines on any text. Accepted lines
// must carry what the checks promise: a known coat kind and material codes with amounts.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "database/maintenance/text_import.h"
#include "fuzz/data_support.h"
#include "platform/text/text.h"

namespace {

void Colorants() {
  static const bool done = [] {
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    const char* names[][3] = {
        {"ABS1", "ABS2", "REDOXIDE-A"}, {"ALU1", "ALU2", ""}, {"PRL1", "", ""}, {"FLOP1", "AUX1", "AUX2"}};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 3; ++i) platform::text::CopyToField(names[c][i], core::ColorantName[c][i]);
    core::FfLayerRole[1] = core::FfLayerRole[2] = 5;
    core::MeasureConditions.MeasuredGeometryCount = 6;
    core::MeasureConditions.GeometryCount = 6;
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  Colorants();
  std::string log;
  const auto staged = database::StageImportLines(std::string(fuzz::Text(data, size)), log);
  if (log.find("Data Start.") == std::string::npos || log.find("Data End.") == std::string::npos) std::abort();
  for (const auto& line : staged) {
    if (line.text.coat_kind < 0 || line.text.unique_code.empty()) std::abort();
    if (line.text.codes.size() != line.text.amounts.size() || line.text.codes.size() > 15) std::abort();
    if (database::ImportCoatKind(line.text.coat_text) != line.text.coat_kind) std::abort();
  }
  return 0;
}
