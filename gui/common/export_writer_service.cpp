#include "gui/common/export_writer_service.h"

#include <memory>

namespace gui {

namespace {

class NoExportWriters final : public ExportWriterService {
 public:
  void WritePsbrdfFile() override {}
  void WriteSbrdfFile() override {}
  void WriteBrdfSurfaceFile() override {}
  std::atomic<std::int32_t>& ExportProgressPosition() override { return position_; }

 private:
  std::atomic<std::int32_t> position_{0};
};

// At namespace scope so that the slot is known to the program before its first use.
core::ServiceSlot<ExportWriterService> export_writers_slot("gui::ExportWriters", std::make_shared<NoExportWriters>());

}  // namespace

core::ServiceSlot<ExportWriterService>& ExportWriters() { return export_writers_slot; }

}  // namespace gui
