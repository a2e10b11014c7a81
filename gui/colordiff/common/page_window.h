#pragma once
// The page of a viewer's list: `size` rows from `top` out of `count`, with one cursor row
// that the page follows. The multi-angle record list and the trend viewer's lists share it.

namespace gui::colordiff {

// The top after the page size became `size`: moved as little as possible to hold `cursor`,
// then held to 0 .. count - size (0 when the page is larger than the list).
int KeepRowOnPage(int top, int cursor, int size, int count);

// "Previous" (delta -1) and "next" (+1): the cursor moves by one within 0 .. count - 1, and
// the top only as far as needed to keep the cursor on the page.
void StepPageCursor(int& cursor, int& top, int delta, int size, int count);

}  // namespace gui::colordiff
