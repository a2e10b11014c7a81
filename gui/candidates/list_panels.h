#pragma once
// The standard list's upper panels: the list panel of a column (its title, the colour
// difference and the metamerism index of six consecutive geometries, and the appearance
// strips of target and entry) and the reflectance view below it.

#include <span>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::candidates {

// The metamerism indices of a page's five entries at every geometry, computed once when the
// page or the mode changes rather than on every paint (the scroll bar and repaints reuse them).
class MetamerismPage {
 public:
  // Recomputes when (mode, first) differs from the page held or after Invalidate.
  void Refresh(int mode, int first);
  void Invalidate() { mode_ = -1; }
  double At(int column, int geometry) const { return index_[column][geometry]; }
  int computed_pages() const { return computed_; }

 private:
  int mode_ = -1, first_ = -1, computed_ = 0;
  double index_[5][10] = {};
};

// The text lines of column `column`'s list panel for entry `e` at angle offset `offset`:
// the title, then "DE" and six lines, then "M.Idx." and six lines.
std::vector<std::string> ListPanelLines(int e, int column, int offset, const MetamerismPage& page);

void PaintCandidateListPanel(platform::ui::Window panel, int e, int column, const MetamerismPage& page);
// The appearance strips of the work's target (x 0..120) and of `entry` (120..240) over the
// 400 x 770 mapping of a list or caption panel that `dc` already holds.
void PaintTargetAndEntryStrips(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                               const core::AngleSpectra& entry);

// The reflectance views' full scale: the first step of 0, 10, .. 300 that is not below the
// target's largest reflectance (percent) over geometries 0..4 (or those given), 300 without one.
int ReflectanceFullScale();
int ReflectanceFullScale(std::span<const int> geometries);
void PaintReflectanceView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);
// The sample pictures of the target and of the column's entry side by side; a picture that
// is not there leaves its place black.
void PaintImageView(platform::gfx::Canvas& dc, platform::gfx::Size client, const platform::gfx::Image* target,
                    const platform::gfx::Image* column);
// The curves of `geometries` of the target and `entry` over a window `window_width` wide;
// the scale text in a font of `charset`.
void PaintReflectanceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::AngleSpectra& entry,
                           std::span<const int> geometries, int window_width,
                           int charset = platform::gfx::SHIFTJIS_CHARSET);

}  // namespace gui::candidates
