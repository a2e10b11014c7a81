#pragma once
// The Tolerance commands of the main windows and of the configuration dialog. Each editor
// works on a copy; only OK gives the edits to the work (or the default record) and its files,
// so a cancelled edit never reaches TLdata.dat through a later write.

namespace gui::tolerance {

// CTolerance on the work's tolerance; on OK the work takes it and is stored (its target
// record and TLdata.dat). The answer of the dialog; -1 for a work outside 0..199.
int EditWorkTolerance(int work);

}  // namespace gui::tolerance
