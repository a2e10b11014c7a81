#pragma once
// Bitmaps and icons that the system names by resource id or name. The program registers them
// at start-up (plain drawn pictures where the system gives none); lookups return a copy.
// Names are matched ignoring case. Safe to use from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/image.h"

namespace platform::gfx {

void RegisterResource(int id, Image image);
void RegisterResource(std::string name, Image image);
std::optional<Image> LoadResource(int id);
std::optional<Image> LoadResource(std::string_view name);
void ClearResources();

}  // namespace platform::gfx
