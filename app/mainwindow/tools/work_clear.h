#pragma once
// "Delete" and "Data Clear" of the edition windows: one work emptied in memory and in its
// files, its target record, its 100 candidates, its ten history steps and every sample
// picture of them, so that nothing of the old work shows up again under its number.

namespace app {

// Empties work `work` (0..199; others do nothing) and shows its candidate view
// (CurrentHistoryStep -1, CurrentOutput 0). A `batch_quantity` above 0 becomes both batch
// quantities of the emptied work before it is stored. The candidates' picture records are
// written for the first image angle only, or with `every_image_angle` for every angle the
// measure type carries.
void ClearStoredWork(int work, double batch_quantity = 0.0, bool every_image_angle = false);

}  // namespace app
