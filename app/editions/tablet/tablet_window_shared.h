#pragma once
// What the tablet window's files share: the current work's index and the text of a fixed field.
// User-interface thread only.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace app::tablet {

inline int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

}  // namespace app::tablet
