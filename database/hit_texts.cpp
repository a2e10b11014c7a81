/*
 * Turns database header records into plain strings and joins them with the current outputs into
 * display rows. Both functions work through shared record buffers and through DBSetSelector, which
 * decides the set that is read, so the selector has to be set before the entry is loaded.
 */
#include "database/hit_texts.h"

#include <algorithm>

#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/record_buffers.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/text/text.h"

namespace database {

int ReadDbEntryTexts(int entry, std::string (&texts)[11]) {
  for (std::string& t : texts) t.clear();
  // The texts were emptied above, so a failed read returns 0 without leaving strings from an
  // earlier call.
  if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0) == -1) return 0;
  static DBHeader3Record header3;
  UnpackHeader3Record(core::DBHeader3RecordBuffer, header3);
  for (int k = 0; k < 4; ++k) texts[k] = platform::text::FromField(header3.item16[k]);
  for (int k = 0; k < 3; ++k) texts[4 + k] = platform::text::FromField(header3.item64[k]);
  for (int k = 0; k < 4; ++k) texts[7 + k] = platform::text::FromField(header3.item512[k]);
  return 1;
}

void BuildHitTextTable(int n) {
  n = std::clamp(n, 0, 100);
  for (int i = 0; i < n; ++i) {
    std::string(&row)[17] = core::HitDisplayRows[i];
    for (std::string& column : row) column.clear();
    // The candidate's texts as the touch registration stores them: header text 5 the
    // car-maker code, 3 the colour code, 2 the Unique Code, 4 the second (former) code and 1
    // the colour name; the entry reference is its 128-character comment.
    const core::OutputRecord& out = core::OutputTable[i];
    row[0] = core::TrimText(platform::text::FromField(out.HeaderText5));
    row[2] = platform::text::FromField(out.HeaderText3);
    row[4] = platform::text::FromField(out.HeaderText2);
    row[5] = platform::text::FromField(out.HeaderText4);
    row[7] = platform::text::FromField(out.HeaderText1);
    const std::string reference = core::TrimText(platform::text::FromField(out.Comment));
    // Without a reference the row keeps its output texts, and column 1 and the database columns
    // stay empty.
    if (reference.empty()) continue;

    // The first eight characters hold the entry number. Only an 11-character reference names its
    // set, by its last letter; with another length the set in use is read.
    const int entry = platform::text::LeadingInt(reference.substr(0, 8));
    const std::int16_t kept = core::DBSetSelector;
    if (reference.size() == 11)
      core::DBSetSelector = reference[10] == 'P' ? kPrivateSet : reference[10] == 'U' ? kUserSet : kGeneralSet;
    std::string texts[11];
    ReadDbEntryTexts(entry, texts);
    // Column of each entry text: texts[0] goes to column 3, texts[4] to column 6.
    static constexpr int kColumns[11] = {3, 10, 11, 12, 6, 8, 9, 13, 14, 15, 16};
    for (int k = 0; k < 11; ++k) row[kColumns[k]] = texts[k];
    const std::string region = row[12].size() == 13 ? row[12].substr(0, 3) : std::string();
    row[1] = core::CarMakerName(row[0], region);
    core::DBSetSelector = kept;
  }
}

}  // namespace database
