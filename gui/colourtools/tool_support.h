#pragma once
// Small pieces the colour tools share: their scroll bars' set-up and steps, the widening of
// stored spectra and the selection marks of the measured-data lists.

#include <cstdint>

#include "core/data/spectra.h"
#include "platform/ui/controls.h"

namespace gui::colourtools {

// Range 0..max, page and position in one call; `disable_when_full` greys a bar whose page
// covers its range instead of leaving it live with nothing to scroll.
void SetToolScrollBar(platform::ui::ScrollBar bar, int max, int page, int position, bool disable_when_full = false);

// One scroll code applied to a position: lines 1, pages `page`, the thumb, the ends (0 and
// `right_end`); the caller clamps.
int StepToolScroll(int position, int code, int thumb, int page, int right_end);

void WidenSpectra(const float (&from)[10][31], core::AngleSpectra& to);

// A list mark that the user set (selected, or selected and a search hit).
bool SelectedListMark(std::int8_t mark);

}  // namespace gui::colourtools
