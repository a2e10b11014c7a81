#pragma once
// The writers of the appearance files that the Progress dialog runs on a thread of their own,
// one entry per CG output type: the CG output's (gui::reports::CgExportWriters), or a test's.

namespace gui {

class ExportWriterService {
 public:
  virtual ~ExportWriterService() = default;

  // Thread entries without argument: each writes its file and moves core::ExportProgressPosition
  // from 0 up to 1000, 1000 once it has closed the file.
  virtual void WritePsbrdfFile() = 0;       // output type 2
  virtual void WriteSbrdfFile() = 0;        // output type 5
  virtual void WriteBrdfSurfaceFile() = 0;  // output type 6
};

}  // namespace gui
