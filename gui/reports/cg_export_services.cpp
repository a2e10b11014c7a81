/*
 * Connects the Progress dialog to the spectral writers: the runner hands the dialog a new writer
 * object and blocks until it closes, while each override forwards to one free function.
 */
#include "gui/reports/cg_export_services.h"

#include <memory>

#include "appearance/cg/texture_exports.h"
#include "gui/common/progress.h"

namespace gui::reports {

void CgExportWriters::WritePsbrdfFile() { appearance::WritePsbrdfFile(); }
void CgExportWriters::WriteSbrdfFile() { appearance::WriteSbrdfFile(); }
void CgExportWriters::WriteBrdfSurfaceFile() { appearance::WriteOptisBrdfFiveAngle(); }

void ProgressDialogRunner::Run(appearance::CgWorker) {
  Progress dialog(std::make_shared<CgExportWriters>());
  dialog.DoModal();
}

}  // namespace gui::reports
