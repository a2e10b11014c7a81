// A dialog that draws with Qt itself.

#include <QPainter>

namespace gui::area {

void Draw() {}

}  // namespace gui::area
