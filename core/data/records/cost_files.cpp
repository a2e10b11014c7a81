/*
 * Moves the colorant prices between the global ColorantCost table and four files, one for each
 * category. WalkCosts states the layout once for both directions, so reading and writing keep the
 * same offsets. The categories are handled in turn: if the third file fails, the first two have
 * already been transferred.
 */
#include "core/data/records/cost_files.h"

#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "core/data/tables/colorant_tables.h"

namespace core {

namespace {

const record_io::Messages kRead{"Can not open Cost Data file.", "Seek error Cost Data file.",
                                "Can not read Cost Data file."};
const record_io::Messages kWrite{"Can not open Cost Data file.", "Seek error Cost Data file.",
                                 "Can not write Cost Data file."};

const std::string& CostPath(int category) {
  const DataPathTableRecord& t = DataPathTable;
  const std::string* paths[kColorantCategories] = {&t.clcostPath, &t.emcostPath, &t.epcostPath, &t.ffcostPath};
  return *paths[category];
}

// The prices of one category's file.
template <class Io>
void WalkCosts(Io& io, int category) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(kCostEntries[category]); ++i)
    io.F32(4 * i, ColorantCost[category][i]);
}

}  // namespace

std::int32_t AccessCostData(int op) {
  if (op != kCostRead && op != kCostWrite) return 0;
  for (int c = 0; c < kColorantCategories; ++c) {
    const std::size_t count = static_cast<std::size_t>(kCostEntries[c]);
    // Sized for the largest file, 106 prices or 424 bytes; the block covers only the category's
    // own count, 412 bytes for 103 prices.
    std::uint8_t bytes[106 * 4] = {};
    const std::span<std::uint8_t> block(bytes, count * 4);
    if (op == kCostRead) {
      if (!record_io::ReadOne(CostPath(c), 0, block, kRead)) return -1;
      // The prices reach the table only after the read succeeded, so a failed file leaves its
      // category's prices as they were.
      record_walk::Unpack io{platform::bytes::ByteReader(block)};
      WalkCosts(io, c);
    } else {
      record_walk::Pack io{platform::bytes::ByteWriter(block)};
      WalkCosts(io, c);
      if (!record_io::WriteOne(CostPath(c), 0, block, false, kWrite)) return -1;
    }
  }
  return 0;
}

}  // namespace core
