#pragma once
// The panels of the database check window. Each draws one frame control from the state of
// the check (::database::EntryCheck()) and of the window (CheckView()) alone and keeps
// nothing; the window calls them in its paint order.

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::database {

// The list of fifteen hits from the list top: strips of the stored standard and trial, the
// number and product ID, the class; the hit under check framed.
void PaintCheckResultList(platform::gfx::Canvas& dc, platform::gfx::Size client);
// Mean difference per geometry over the counted entries, their means, the class counts.
void PaintCheckStatistics(platform::gfx::Canvas& dc, platform::gfx::Size client);

// The legend of the switched-on optical quantities, and their curves in five or six
// panels from the first geometry on, on scales the panels share.
void PaintCheckQuantityLegend(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintCheckQuantityGraph(platform::gfx::Canvas& dc, platform::gfx::Size client);
// The full scale of a quantity's largest plotted value.
double CheckQuantityScale(double largest);

// Texture (sparkle area against intensity, graininess) and colour (a*-b*, L*) differences
// of the simulation from the stored entry on ring targets; the colour plot's angle table.
void PaintCheckSparkleDifference(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintCheckColourDifference(platform::gfx::Canvas& dc, platform::gfx::Size client);

// Standard, trial, simulation and standard again as appearance strips.
void PaintCheckAppearanceStrips(platform::ui::Window panel);
// The seven image bands of the shown image angle, stored against simulated, and their
// differences.
void PaintCheckImageBands(platform::gfx::Canvas& dc, platform::gfx::Size client);

// The entry's header texts, the formula of the step under check by its coat code with each
// colorant's strip, the totals and the page line.
void PaintCheckRecordSheet(platform::gfx::Canvas& dc, platform::gfx::Size client);
// One formula line of the sheet: an empty slot or a colorant's name and amount.
std::string CheckSheetLine(const char* name, double amount);

}  // namespace gui::database
