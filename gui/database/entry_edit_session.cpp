#include "gui/database/entry_edit_session.h"

#include <cstring>
#include <memory>

#include "core/data/records/trace_log.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/database_set.h"
#include "database/store/record_access.h"
#include "platform/ui/styles.h"

namespace gui::database {

void EntryRecordSnapshot::Take() {
  std::memcpy(header, core::DBHeaderRecordBuffer, sizeof header);
  std::memcpy(header3, core::DBHeader3RecordBuffer, sizeof header3);
  std::memcpy(step, core::DBStepRecordBuffer, sizeof step);
  std::memcpy(step2, core::DBStepRecordBuffer2, sizeof step2);
  std::memcpy(index, core::DBIndexRecordBuffer, sizeof index);
  std::memcpy(comment, core::DBCommentRecordBuffer, sizeof comment);
  std::memcpy(header_image, ::database::DBHeaderImageRecordBuffer, sizeof header_image);
  std::memcpy(step_image, ::database::DBStepImageRecordBuffer, sizeof step_image);
  entry_images = ::database::DBEntryImageBlocks;
  step_images = ::database::DBStepImageBlocks;
}

void EntryRecordSnapshot::Restore() const {
  std::memcpy(core::DBHeaderRecordBuffer, header, sizeof header);
  std::memcpy(core::DBHeader3RecordBuffer, header3, sizeof header3);
  std::memcpy(core::DBStepRecordBuffer, step, sizeof step);
  std::memcpy(core::DBStepRecordBuffer2, step2, sizeof step2);
  std::memcpy(core::DBIndexRecordBuffer, index, sizeof index);
  std::memcpy(core::DBCommentRecordBuffer, comment, sizeof comment);
  std::memcpy(::database::DBHeaderImageRecordBuffer, header_image, sizeof header_image);
  std::memcpy(::database::DBStepImageRecordBuffer, step_image, sizeof step_image);
  ::database::DBEntryImageBlocks = entry_images;
  ::database::DBStepImageBlocks = step_images;
}

EntryEditResult EditDatabaseEntry(int set_code, int entry, int step, const std::function<int()>& editor) {
  EntryEditResult result;
  core::EditedEntryNumber = entry;
  core::EditedStepIndex = step;
  core::EditImageMode = kEditImagesDatabase;
  core::DBSetSelector = static_cast<std::int16_t>(set_code);
  if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, entry, step) != 0) return result;
  // Large: kept off the stack.
  auto kept = std::make_unique<EntryRecordSnapshot>();
  kept->Take();
  result.opened = true;
  result.answer = editor();
  if (result.answer != platform::ui::IDOK) return result;
  // The editor left its changes in the buffers; anything else that read into them while it
  // ran is dropped by starting again from the kept records.
  auto edited = std::make_unique<EntryRecordSnapshot>();
  edited->Take();
  kept->Restore();
  std::memcpy(core::DBHeaderRecordBuffer, edited->header, sizeof edited->header);
  std::memcpy(core::DBHeader3RecordBuffer, edited->header3, sizeof edited->header3);
  std::memcpy(core::DBStepRecordBuffer, edited->step, sizeof edited->step);
  std::memcpy(core::DBStepRecordBuffer2, edited->step2, sizeof edited->step2);
  std::memcpy(core::DBIndexRecordBuffer, edited->index, sizeof edited->index);
  std::memcpy(core::DBCommentRecordBuffer, edited->comment, sizeof edited->comment);
  ::database::DBEntryImageBlocks = edited->entry_images;
  ::database::DBStepImageBlocks = edited->step_images;
  core::DBSetSelector = static_cast<std::int16_t>(set_code);
  // A write that failed changed nothing stored: no time stamp tells the other stations otherwise.
  // Every successful write is stamped, the database check's too: the time file holds the last
  // change of the database, and a change left unstamped would have the windows that show it
  // name an older time than the stored entries have.
  if (::database::AccessDatabaseRecord(::database::kDbWrite, ::database::kPartAll, entry, step) != 0) return result;
  result.written = true;
  char stamp[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeWrite, stamp);
  return result;
}

}  // namespace gui::database
