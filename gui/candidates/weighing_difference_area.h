#pragma once
// The band of each weighing-edition candidate panel that compares the entry with the work's
// target, in the view the panels share: the appearance of both side by side (0), their
// reflectance curves (1), or a table of colour and texture differences and metamerism (2).

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::candidates {

// The reflectance view's full scale for the largest target reflectance m (percent): the step
// above m in 0, 10, 20, ... 300 (a value on a step keeps it); 300 for none and beyond.
double DifferenceAreaScale(double m);

// The table view's lines for entry e (candidate or history step by the list's mode); empty
// when the entry has no spectrum.
std::vector<std::string> DifferenceAreaTable(int e);

void PaintDifferenceArea(platform::ui::Window panel, int e);

}  // namespace gui::candidates
