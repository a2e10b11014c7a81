#include "gui/common/export_writer_service.h"

#include <memory>

namespace gui {

namespace {

class NoExportWriters final : public ExportWriterService {
 public:
  void WritePsbrdfFile() override {}
  void WriteSbrdfFile() override {}
  void WriteBrdfSurfaceFile() override {}
};

// At namespace scope so that the slot is known to the program before its first use.
core::ServiceSlot<ExportWriterService> export_writers_slot("gui::ExportWriters", std::make_shared<NoExportWriters>());

}  // namespace

core::ServiceSlot<ExportWriterService>& ExportWriters() { return export_writers_slot; }

}  // namespace gui
