/*
 * Searches the chosen database set and builds one formula key for each hit whose records can be
 * read. The two functions are linked by global record buffers: the collecting loop loads a step
 * and its comment, and LoadedStepFormulaKey unpacks them, so the loading must come first.
 */
#include "database/formula_key_collection.h"

#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"

namespace database {

int CollectFormulaKeys(FormulaKeyList& keys, int private_set) {
  keys.clear();
  const int set = private_set != 0 ? kPrivateSet : kGeneralSet;
  DBSearchScope = static_cast<std::int16_t>(set);
  MakeSearchIndexCurrent(set);  // also sets DBSetSelector
  const int hits = SearchDatabase(5, 0, DBCoatTypeFilter{}, 0);
  DatabaseReadSession session;
  int count = 0;
  for (int i = 0; i < hits; ++i) {
    const int entry = DBHitTable.entry[i], step = DBHitTable.step[i];
    // Both parts must be loaded before the key is built. A hit that cannot be read is skipped, so
    // the result may be lower than the hit count.
    if (AccessDatabaseRecord(kDbRead, kPartStep, entry, step) == -1) continue;
    if (AccessDatabaseRecord(kDbRead, kPartComment, entry, step) == -1) continue;
    const FormulaKey key = LoadedStepFormulaKey();
    keys.push_back(key);
    ++count;
  }
  return count;
}

FormulaKey LoadedStepFormulaKey() {
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  FormulaKey key;
  const std::int16_t code = LoadedStepCoatCode();
  // The coat code decides which buffer holds the step's data: the plain record or the slot view.
  if (code < kSlotViewCoatCodes) {
    DBStepRecord record;
    UnpackStepRecord(core::DBStepRecordBuffer, record);
    MakeFormulaKey(record, comment, key);
  } else {
    DBSlotView view;
    UnpackSlotView(core::DBStepRecordBuffer2, view);
    MakeFormulaKeyFromSlots(view, code, comment, key);
  }
  return key;
}

}  // namespace database
