#include "gui/colordiff/common/page_window.h"

namespace gui::colordiff {

int KeepRowOnPage(int top, int cursor, int size, int count) {
  if (top > cursor)
    top = cursor;
  else if (top < cursor - size + 1)
    top = cursor - size + 1;
  if (top > count - size) top = count - size;
  return top < 0 ? 0 : top;
}

void StepPageCursor(int& cursor, int& top, int delta, int size, int count) {
  if (delta < 0 && cursor > 0) {
    --cursor;
    if (cursor < top) top = cursor;
  } else if (delta > 0 && cursor < count - 1) {
    ++cursor;
    if (cursor > top + size - 1) top = cursor - size + 1;
  }
}

}  // namespace gui::colordiff
