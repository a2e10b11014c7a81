#pragma once
// The sample images of a picker's rows, each file loaded once per opening; a file that does
// not load is remembered as missing.

#include <map>
#include <optional>
#include <string>

#include "platform/gfx/image.h"

namespace gui::pickers {

class ImageCache {
 public:
  // The image of a data-file path (empty or missing: none).
  const platform::gfx::Image* Get(const std::string& path);
  void Clear() { images_.clear(); }

 private:
  std::map<std::string, std::optional<platform::gfx::Image>> images_;
};

}  // namespace gui::pickers
