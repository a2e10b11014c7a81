#include <span>

#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "gui/tolerance/open.h"
#include "gui/tolerance/tolerance2_dialog.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "platform/ui/styles.h"

namespace gui::tolerance {

int EditWorkTolerance(int work) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  core::WorkRecord& w = core::WorkTable[work];
  core::ToleranceRecord edited = w.Tolerance;
  const int answer = RunToleranceEditor(edited, {&w.TargetSpectra, w.Illuminant, w.Observer});
  if (answer == platform::ui::IDOK) {
    w.Tolerance = edited;
    core::AccessTargetData(work, core::kTargetWrite);
  }
  return answer;
}

namespace {

std::span<std::uint8_t> TargetTolerance() {
  return std::span<std::uint8_t>(core::TargetRecordBuffer).subspan(core::kTargetToleranceOffset);
}
std::span<std::uint8_t> TargetTexture() {
  return std::span<std::uint8_t>(core::TargetComplexRecordBuffer).subspan(core::kTargetComplexToleranceOffset);
}

// CTolerance2 on `record` and the buffers' texture block; on OK the record goes into the
// target record and the edit buffer alike, so TLdata.dat and TDdata.dat agree. The edit buffer
// is filled only on OK: it also holds the default tolerance, which a cancelled edit of one
// work must not replace.
int EditBuffers(core::ToleranceRecord& record, core::ToleranceExtension& texture, ToleranceTarget target) {
  core::UnpackToleranceExtension(TargetTexture(), texture);
  const int answer = RunExtendedToleranceEditor(record, texture, target);
  if (answer != platform::ui::IDOK) return answer;
  core::PackTolerance(record, TargetTolerance());
  core::PackTolerance(record, core::ToleranceEditBuffer);
  core::PackToleranceExtension(texture, TargetTexture());
  return answer;
}

}  // namespace

int EditStoredWorkTolerance(int work) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  // The failed read has been reported; going on would edit, and write back into this work,
  // whatever the buffers held before.
  if (core::AccessTargetData(work, core::kTargetReadBuffers) != 0) return -1;
  core::WorkRecord& w = core::WorkTable[work];
  core::ToleranceRecord record{};
  core::ToleranceExtension texture{};
  core::UnpackTolerance(TargetTolerance(), record);
  const int answer = EditBuffers(record, texture, {&w.TargetSpectra, w.Illuminant, w.Observer});
  if (answer == platform::ui::IDOK) {
    w.Tolerance = record;
    w.ToleranceExt = texture;
    core::AccessTargetData(work, core::kTargetWriteBuffers);
  }
  return answer;
}

int EditDefaultTolerance() {
  core::ToleranceRecord record{};
  core::ToleranceExtension texture{};
  core::UnpackTolerance(core::ToleranceEditBuffer, record);
  return EditBuffers(record, texture, {});
}

}  // namespace gui::tolerance
