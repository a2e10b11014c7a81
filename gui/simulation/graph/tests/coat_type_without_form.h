#pragma once
// The first coat type that neither the grouped nor the slot form of the graph simulation
// covers, for the cases where the dialog has no formula to edit.

#include "core/data/tables/coat_layout.h"

namespace gui::simulation::graph_testing {

inline int CoatTypeWithoutAFormulaForm() {
  for (const core::CoatLayout& row : core::kCoatLayouts)
    if (!core::IsGroupedCoatType(row.coat_type) && !core::IsWorkSlotCoatType(row.coat_type)) return row.coat_type;
  return core::kNoCoatType;
}

}  // namespace gui::simulation::graph_testing
