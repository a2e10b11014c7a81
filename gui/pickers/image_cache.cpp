/*
 * Inserts an empty slot for a path before loading, so a failed load leaves the slot that stops any
 * retry.
 */
#include "gui/pickers/image_cache.h"

#include "platform/fs/fs.h"

namespace gui::pickers {

const platform::gfx::Image* ImageCache::Get(const std::string& path) {
  auto [it, inserted] = images_.try_emplace(path);
  if (inserted && !path.empty()) {
    platform::gfx::Image image;
    if (image.Load(platform::fs::HostPath(path))) it->second = std::move(image);
  }
  // The pointer aims into a map node, so later insertions leave it valid; Clear() ends it.
  return it->second ? &*it->second : nullptr;
}

}  // namespace gui::pickers
