#pragma once
// The writers of the appearance files that the Progress dialog runs on a thread of their own,
// one entry per CG output type. The appearance export owns them; the program installs them in
// ExportWriters(). Until it does, the default writes nothing and core::ExportProgressPosition
// stays at 0, so the dialog waits for "Cansel".

#include "core/data/service_slot.h"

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

core::ServiceSlot<ExportWriterService>& ExportWriters();

}  // namespace gui
