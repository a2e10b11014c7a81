#pragma once
// The Tolerance commands of the main windows and of the configuration dialog. Each editor
// works on a copy; only OK gives the edits to the work (or the default record) and its files,
// so a cancelled edit never reaches TLdata.dat through a later write.

#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"

namespace gui::tolerance {

// The target the charts are drawn around.
struct ToleranceTarget {
  const core::AngleSpectra* spectra = nullptr;  // none: the charts centre on L* 0, a* 0, b* 0
  int illuminant = 99, observer = 99;
};

// CTolerance on the work's tolerance; on OK the work takes it and is stored (its target
// record and TLdata.dat). The answer of the dialog; -1 for a work outside 0..199.
int EditWorkTolerance(int work);

// CTolerance2 on the target records of `work` as stored: on OK the work, its target record
// and TLdata.dat take the edited record and texture block (written as the buffers stand).
int EditStoredWorkTolerance(int work);

// CTolerance2 on the default record that AccessDefaultTargetRecord read into the buffers
// (TLdata's record and the complex record's texture block); on OK the target record, the
// edit buffer and the complex record hold the edits, ready for StoreDefaultTolerance.
int EditDefaultTolerance();

// CTolerance modally on `record`; IDOK when the record took the edits.
int RunToleranceEditor(core::ToleranceRecord& record, ToleranceTarget target);

// CTolerance2 modally on `record` and its texture block; IDOK when they took the edits.
int RunTextureToleranceEditor(core::ToleranceRecord& record, core::ToleranceExtension& texture, ToleranceTarget target);

}  // namespace gui::tolerance
