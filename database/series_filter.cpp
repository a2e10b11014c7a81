/*
 * Prunes the shared hit table in place after a search. Each examined hit is loaded from its own
 * set into the shared record buffers, and KeepsKind then judges what those buffers hold, so the
 * read has to come first in the && chain. Survivors move up and the rows behind them are blanked.
 */
#include "database/series_filter.h"

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "database/search/search_predicates.h"
#include "database/series_kinds.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"

namespace database {

namespace {

constexpr int kExaminedHits = 200;

// Answers true wherever the kind cannot decide: a work index out of range, a coat that is not
// solid, a paint line without kinds, or a SolidCoatKind other than 0 and 1.
bool KeepsKind(int work) {
  if (work < 0 || work >= core::kWorkCount) return true;
  const core::WorkRecord& w = core::WorkTable[work];
  if (!core::IsSolid(w.CoatType) || PaintLineWithoutSolidKinds(core::CurrentPaintSystem)) return true;
  if (w.SolidCoatKind != 0 && w.SolidCoatKind != 1) return true;
  DBStepRecord step;
  DBSlotView slots;
  DBCommentRecord comment;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  UnpackSlotView(core::DBStepRecordBuffer2, slots);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  const bool series = StepHasSeries(step, slots, comment);
  return w.SolidCoatKind == 0 ? series : !series;
}

}  // namespace

void FilterDbHitsBySeries(int work) {
  if (!core::CurrentEdition().series_hit_filter || DBHitTable.count < 1) return;
  const int count = DBHitTable.count > kExaminedHits ? kExaminedHits : DBHitTable.count;
  int kept = 0;
  {
    DatabaseReadSession session;
    for (int i = 0; i < count; ++i) {
      core::DBSetSelector = DBHitTable.set_code[i];
      const bool keep =
          AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, DBHitTable.entry[i], DBHitTable.step[i]) != -1 &&
          UsesMissingColorant() != 1 && KeepsKind(work);
      if (!keep) continue;
      // kept never exceeds i, so no unexamined row is overwritten; with row 1 dropped, row 2 lands
      // in row 1.
      CopyHitRow(DBHitTable, kept, DBHitTable, i);
      ++kept;
    }
  }
  for (int i = kept; i < kHitCapacity; ++i) {
    DBHitTable.entry[i] = -1;
    DBHitTable.step[i] = -1;
    DBHitTable.set_code[i] = -1;
    DBHitTable.score[i] = DBHitTable.texture_distance[i] = DBHitTable.metamerism[i] = 0.0;
  }
  DBHitTable.count = kept;
}

}  // namespace database
