#pragma once
// The two areas of a database list row: the entry's record text (number, set, header texts,
// history, self-learning use, comment and formulation) and its value panel (number, value
// line, appearance strips and the image, graph or table view). Both read the database record
// buffers, which the list has just filled with the row's hit, and keep nothing between calls.
// The compact list draws the same with its own rules (no set label, its self-learning rule,
// one batch size, its panel).

#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::database {

// The eight sample-image slots of a list window (1-4 the entry's target images, 5-8 its step's
// trial images; index 0 unused) and their load flags, one array for both windows.
struct EntryImageSlots {
  platform::gfx::Image slot[9];
};

// Mode 0 loads the entry's target images into slots 1-4, mode 1 the step's into 5-8, the kinds
// by the image variation; the image folder is that of the set DBSetSelector names.
void LoadEntrySampleImages(EntryImageSlots& images, int mode, int entry, int step);

void PaintEntryText(platform::ui::Window area, int hit, bool has_hit, bool compact);
void PaintEntryValuePanel(platform::ui::Window panel, int hit, bool has_hit, bool compact,
                          const EntryImageSlots& images);

}  // namespace gui::database
