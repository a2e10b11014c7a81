/*
 * Reads or writes the colorant costs of all categories, one file per category, as a block of
 * 32-bit floats starting at offset 0. Each block passes through a local byte buffer between
 * ColorantCost and record_io.
 */
#include "core/data/cost_files.h"

#include <string>

#include "core/data/colorant_tables.h"
#include "core/data/data_paths.h"
#include "core/data/record_io.h"
#include "platform/bytes/bytes.h"

namespace core {

namespace {

const record_io::Messages kRead{"Can not open Cost Data file.", "Seek error Cost Data file.", "Can not read Cost Data file."};
const record_io::Messages kWrite{"Can not open Cost Data file.", "Seek error Cost Data file.",
                                 "Can not write Cost Data file."};

const std::string& CostPath(int category) {
  const DataPathTableRecord& t = DataPathTable;
  // Indexed by category number, so the order here must follow the category numbering.
  const std::string* paths[kColorantCategories] = {&t.clcostPath, &t.emcostPath, &t.epcostPath, &t.ffcostPath};
  return *paths[category];
}

}  // namespace

std::int32_t AccessCostData(int op) {
  if (op != kCostRead && op != kCostWrite) return 0;
  for (int c = 0; c < kColorantCategories; ++c) {
    const std::size_t count = static_cast<std::size_t>(kCostEntries[c]);
    // Sized for 106 entries; no kCostEntries value may exceed that.
    std::uint8_t bytes[106 * 4] = {};
    const std::span<std::uint8_t> block(bytes, count * 4);
    if (op == kCostRead) {
      // A failure stops the loop at once: the categories before this one already hold their new
      // costs, this one and the later ones keep the old.
      if (!record_io::ReadOne(CostPath(c), 0, block, kRead)) return -1;
      platform::bytes::ByteReader r(block);
      for (std::size_t i = 0; i < count; ++i) ColorantCost[c][i] = r.F32(4 * i);
    } else {
      platform::bytes::ByteWriter w(block);
      for (std::size_t i = 0; i < count; ++i) w.F32(4 * i, ColorantCost[c][i]);
      if (!record_io::WriteOne(CostPath(c), 0, block, false, kWrite)) return -1;
    }
  }
  return 0;
}

}  // namespace core
