#include "gui/reports/cg_export_services.h"

#include "gui/common/progress.h"

namespace gui {

void CgExportWriters::WritePsbrdfFile() { appearance::WritePsbrdfFile(); }
void CgExportWriters::WriteSbrdfFile() { appearance::WriteSbrdfFile(); }
void CgExportWriters::WriteBrdfSurfaceFile() {}

void ProgressDialogRunner::Run(appearance::CgWorker) {
  Progress dialog;
  dialog.DoModal();
}

}  // namespace gui
