#pragma once
// Control tables put together from pieces: the rows a family of windows shares and each
// window's own, kept in the window's order (its tab and paint order).

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/ui/dialog_template.h"

namespace gui::readings {

template <std::size_t... N>
constexpr std::array<platform::ui::ControlTemplate, (N + ...)> JoinControls(
    const std::array<platform::ui::ControlTemplate, N>&... parts) {
  std::array<platform::ui::ControlTemplate, (N + ...)> all{};
  std::size_t n = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(n)), n += N), ...);
  return all;
}

}  // namespace gui::readings
