#pragma once
// The CG output's services that need the user interface: the spectral writers as the
// Progress dialog starts them, and the runner that shows the dialog over them while one
// writes (the program installs it in appearance::CgProgressRunners()).

#include <memory>

#include "appearance/cg/spectral_export.h"
#include "gui/common/export_writer_service.h"

namespace gui::reports {

class CgExportWriters final : public ExportWriterService {
 public:
  void WritePsbrdfFile() override;
  void WriteSbrdfFile() override;
  void WriteBrdfSurfaceFile() override;  // the OPTIS text surface file
};

// Runs the Progress dialog modally; the dialog starts the writer of the settings' output type.
class ProgressDialogRunner final : public appearance::CgProgressRunner {
 public:
  void Run(appearance::CgWorker worker) override;
};

}  // namespace gui::reports
