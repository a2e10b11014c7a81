/*
 * Turns touch search input into search criteria and works on the hits that come back. A person
 * text is split into a name and a bracket part, planned as one or two passes, and the hits of both
 * passes are joined in one table. Other functions choose coat filter flags, format a hit's key,
 * look up entries by exact code and adjust scores. The code lookup and the score ranking use the
 * global hit table and record buffers, so they change what an earlier search left there.
 */
#include "database/search/touch_search.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/data/records/delimited_text.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/text/text.h"

namespace database {

namespace {

std::string Cut(std::string_view text, std::size_t bytes) {
  return std::string(text.substr(0, platform::text::FitOnBoundary(text, bytes)));
}

// "*" + part + "*", at most 15 bytes: a long name loses its closing asterisk.
std::string ContainsPattern(std::string_view part) { return Cut("*" + std::string(part) + "*", kPersonPartBytes); }

}  // namespace

PersonForm CheckPersonFormat(std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), std::size_t{32}));
  int opens = 0, closes = 0, open_at = 0, close_at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++opens, open_at = static_cast<int>(i);
    if (text[i] == ']') ++closes, close_at = static_cast<int>(i);
  }
  const int length = static_cast<int>(text.size());
  constexpr int kPart = static_cast<int>(kPersonPartBytes);
  PersonForm out;
  // Allows at most one bracket pair, in order and closing at the end of the text. "abc[de]" passes
  // with close_at 6 and length 7; "ab[c]d" fails because text follows the bracket.
  if (opens != closes || opens > 1 || closes > 1 || open_at > close_at || open_at > kPart ||
      close_at - open_at - 1 > kPart || (closes > 0 && length != close_at + 1)) {
    // A broken form is never split, with or without the message.
    out.format_error = true;
    return out;
  }
  // Form 0 is a name with a bracket, 1 a plain name, 2 a bracket alone, 3 an empty text. Empty
  // text also meets the test for form 1, so the length test must come after it. "[]" meets none
  // and keeps the default form.
  if (closes > 0 && open_at != 0) out.form = 0;
  if (opens == 0 && closes == 0) out.form = 1;
  if (opens > 0 && open_at == 0 && close_at > 1) out.form = 2;
  if (length == 0) out.form = 3;
  if (out.form == 0) out.first = Cut(text.substr(0, static_cast<std::size_t>(open_at)), kPersonPartBytes);
  if (out.form == 1) out.first = Cut(text, kPersonPartBytes);
  if (out.form == 0 || out.form == 2)
    out.bracket =
        Cut(text.substr(static_cast<std::size_t>(open_at) + 1, static_cast<std::size_t>(close_at - open_at - 1)),
            kPersonPartBytes);
  return out;
}

std::string ComposePersonText(std::string_view first, std::string_view bracket) {
  // Each part is cut to its 15 bytes, so the text always passes CheckPersonFormat.
  const std::string a = Cut(first, kPersonPartBytes), b = Cut(bracket, kPersonPartBytes);
  if (!b.empty()) return a + "[" + b + "]";
  return a;
}

std::optional<std::string> PersonTextForOpenMode(int open_mode, std::string_view work_person, std::string_view matching,
                                                 std::string_view origin, PersonSource source) {
  // In mode 1 the work's person stands first and origin is preferred to matching for the bracket.
  // Without a person only a bracket is made, and `source` decides which name is preferred. If all
  // are empty the result is an empty text, not nullopt.
  if (open_mode == 1) {
    if (!work_person.empty()) {
      if (!origin.empty()) return ComposePersonText(work_person, origin);
      if (!matching.empty()) return ComposePersonText(work_person, matching);
      return ComposePersonText(work_person, "");
    }
    const std::string_view preferred = source == PersonSource::kSearch ? origin : matching;
    const std::string_view other = source == PersonSource::kSearch ? matching : origin;
    return ComposePersonText("", !preferred.empty() ? preferred : other);
  }
  if (open_mode == 2) {
    if (matching.empty() && origin.empty()) return std::nullopt;
    return ComposePersonText(matching, origin);
  }
  return std::nullopt;
}

PersonSearchPlan PlanPersonSearch(bool person_set, std::string_view person_text) {
  PersonSearchPlan plan;
  if (!person_set) return plan;
  PersonForm p = CheckPersonFormat(person_text);
  plan.form = p.form;
  if (p.form == -1) return plan;
  // A plain name is looked for in item 2 by the first pass and in item 3 by the second. Copying it
  // to the bracket lets the second-pass code below serve forms 1 and 2 alike.
  if (p.form == 1) p.bracket = p.first;
  // A part of blanks names nobody: like the other entries it counts as trimmed, and "*  *"
  // would only find names that happen to hold two blanks.
  const auto named = [](const std::string& part) {
    return std::any_of(part.begin(), part.end(), [](char c) { return c != ' '; });
  };
  if (p.form == 0 || p.form == 1) {
    if (named(p.first)) plan.first_item2 = ContainsPattern(p.first);
  }
  if (p.form == 0 && named(p.bracket)) plan.first_item3 = ContainsPattern(p.bracket);
  plan.plain_name = p.form == 1 && !plan.first_item2.empty();
  if (p.form == 1 || p.form == 2) {
    plan.second_pass = true;
    if (named(p.bracket)) plan.second_item3 = ContainsPattern(p.bracket);
  }
  return plan;
}

void JoinPersonHits(DBHitTableRecord& table, const DBHitTableRecord& first_pass) {
  if (table.count <= 0) {
    const int n = std::clamp(first_pass.count, 0, kHitCapacity);
    for (int i = 0; i < n; ++i) CopyHitRow(table, i, first_pass, i);
    table.count = n;
  } else {
    // The join stops at the table's end rather than writing past it.
    int n = table.count;
    // Rows already in the table stay in front. Rows are not compared, so a hit found by both
    // passes appears twice.
    for (int i = 0; i < first_pass.count && n < kHitCapacity; ++i) CopyHitRow(table, n++, first_pass, i);
    table.count = n;
  }
  // CandidateKeyText shows set code 1 as the letter P.
  for (int i = 0; i < table.count; ++i) table.set_code[i] = 1;
}

DBCoatTypeFilter TouchSearchCoatFilter(int coat_type, bool coat_type_chosen) {
  DBCoatTypeFilter f;
  if (!coat_type_chosen) return f;
  // The first matching test wins. A type that matches none leaves the filter at its defaults, just
  // as when no type was chosen.
  if (core::IsTwoCoat(coat_type)) {
    f.metallic_only = f.metallic_and_pearl = f.pearl_only = 1;
  } else if (core::IsSolid(coat_type)) {
    f.solid_only = 1;
  } else if (core::IsThreeCoat(coat_type)) {
    f.three_coat_only = 1;
  } else if (core::IsCandy(coat_type)) {
    f.candy_only = 1;
  } else if (core::IsMultiLayer(coat_type)) {
    f.high_complex = 1;
  } else if (core::IsThreeCoatVariant(coat_type)) {
    f.three_coat_only = 1;
    f.high_complex = 1;
  }
  return f;
}

std::string CandidateKeyText(int entry, int step, int set_code) {
  static constexpr char kLetters[] = "GPUC";
  // Entry 123, step 4 and set code 1 give "0000012304P". The widths are minimums, so a step of 100
  // makes the key one character longer.
  if (set_code >= 0 && set_code <= 3) return platform::text::Format("%08d%02d%c", entry, step, kLetters[set_code]);
  return platform::text::Format("%08d%02d", entry, step);
}

std::vector<int> EntriesWithUniqueCode(std::string_view code) {
  const std::string wanted = core::TrimText(code);
  std::vector<int> entries;
  if (wanted.empty()) return entries;
  char* pattern = HeaderPattern(DBSearchCriteria, 2);
  // The pattern stays in DBSearchCriteria after the return, and other criteria already set there
  // are not cleared.
  platform::text::CopyToField(wanted, std::span<char>(pattern, static_cast<std::size_t>(HeaderPatternLength(2))));
  const int hits = SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  std::set<int> seen;
  for (int i = 0; i < hits; ++i) {
    const int entry = DBHitTable.entry[i];
    // Several steps of one entry can be hits; the set makes sure that its header is read and
    // listed once at most.
    if (entry < 0 || !seen.insert(entry).second) continue;
    if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0) == -1) continue;
    const std::span<const char> text = HeaderTextField(core::DBHeaderRecordBuffer, 2);
    // The search only narrows the candidates: the trimmed stored text must equal the whole trimmed
    // code, letter case included.
    if (core::TrimText(std::string_view(text.data(), text.size())) == wanted) entries.push_back(entry);
  }
  return entries;
}

void RankRheologyHits(int rheology_variant) {
  // Only the two variants rank; any other byte leaves the scores as they are.
  if (rheology_variant != 0 && rheology_variant != 1) return;
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  if (count == 0) return;
  {
    const core::KeptDatabaseSet kept_set;
    const DatabaseReadSession session(true);
    static DBHeader3Record items;
    for (int i = 0; i < count; ++i) {
      core::DBSetSelector = DBHitTable.set_code[i];
      if (AccessDatabaseRecord(kDbRead, kPartHeader, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
      UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
      const bool marked = items.item16[9][0] == 'R';
      // A marked hit with variant 1 or an unmarked one with variant 0 keeps its score; the other
      // two cases get the penalty. Rows are not reordered here, and a hit whose header cannot be
      // read also keeps its score.
      if (marked != (rheology_variant == 1)) DBHitTable.score[i] += kRheologyPenalty;
    }
  }
}

}  // namespace database
