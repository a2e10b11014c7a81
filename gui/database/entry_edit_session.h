#pragma once
// Editing one stored entry: what every caller of the entry editor does around it. The entry
// is read whole into the record buffers, those buffers are kept aside, the editor runs on
// its own working copy, and on IDOK exactly the kept records, with the editor's changes,
// are written back, so that a window that repainted another entry meanwhile cannot slip its
// records into the write.

#include <cstdint>
#include <functional>

#include "core/data/records/record_buffers.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"

namespace gui::database {

// The database record buffers and in-memory image blocks of one entry and step.
struct EntryRecordSnapshot {
  std::uint8_t header[core::kDBHeaderRecordSize];
  std::uint8_t header3[core::kDBHeader3RecordSize];
  std::uint8_t step[core::kDBStepRecordSize];
  std::uint8_t step2[core::kDBStepRecordSize];
  std::uint8_t index[core::kDBIndexRecordSize];
  std::uint8_t comment[core::kDBCommentRecordSize];
  std::uint8_t header_image[::database::kDBImageRecordSize];
  std::uint8_t step_image[::database::kDBImageRecordSize];
  core::ImageStatFields entry_images;
  core::ImageStatFields step_images;

  void Take();           // from the buffers
  void Restore() const;  // into the buffers
};

// Where the entry's images live for the editor: 0 the database image files, 1 the temporary
// view files of a measured-data record shown as an entry.
inline constexpr int kEditImagesDatabase = 0;
inline constexpr int kEditImagesViewFiles = 1;

struct EntryEditResult {
  bool opened = false;   // false: the entry could not be read and the editor did not open
  int answer = 0;        // the editor's result
  bool written = false;  // IDOK and the write succeeded
};

// Selects `set_code`, reads `entry`/`step` with every part, runs `editor` (which returns the
// dialog's result) and on IDOK writes every part back and stamps the update time. A failed
// read opens nothing and writes nothing.
EntryEditResult EditDatabaseEntry(int set_code, int entry, int step, const std::function<int()>& editor);

}  // namespace gui::database
