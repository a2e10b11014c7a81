#pragma once
// The calculation parameter editor's state, kept for the whole run: the list's first visible
// entry, the colorant class it shows and the working copy of the four amount-factor lists
// that its OK writes back.

#include <cstdint>

#include "core/data/records/parameter_file.h"

namespace core {

struct ParameterEditorStateRecord {
  std::int32_t FirstVisibleEntry = 0;
  std::int32_t CurrentClass = 0;  // 0 Absorption, 1 Metallic, 2 Pearlescent, 3 FCA
  float FactorWorkingCopy[kColorantCategories][kAmountFactorIds] = {};
};
extern ParameterEditorStateRecord ParameterEditorState;

}  // namespace core
