/*
 * Decides whether a text or the step in the record buffers meets a search condition. The text
 * matchers work on their arguments alone, while the coat, class and colorant tests read the shared
 * buffers, which the caller must have filled for the step in question. Grouped slots serve as the
 * common view of a step's colorants; certain coat codes use the slot view of the second step
 * buffer instead. The matchers and the coat filter return 0 for a match, unlike the classifying
 * functions.
 */
#include "database/search/search_predicates.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "database/store/db_records.h"
#include "platform/bytes/bytes.h"

namespace database {

namespace {

// Without a star the token only has to match the start of the text: "AB" accepts "ABC", and an
// empty token accepts anything. Case counts. A '?' also accepts a position past the end of the
// text.
bool TokenMatches(std::string_view token, std::string_view text) {
  const auto stars = std::count(token.begin(), token.end(), '*');
  if (stars >= 2) {
    // The part from the second character up to the next '*'; the first is skipped.
    const std::size_t next = token.find('*', 1);
    // With two stars counted, a star at position 1 or later exists, so `next` is valid. For
    // "*RED*" it is 4 and the part is "RED".
    const std::string_view part = token.substr(1, next - 1);
    return text.find(part) != std::string_view::npos;
  }
  // A single leading star means "contains", not "ends with": "*RED" also accepts "REDDISH".
  if (stars == 1 && token.front() == '*') return text.find(token.substr(1)) != std::string_view::npos;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char t = token[i];
    const char c = i < text.size() ? text[i] : '\0';
    if (t == '?') continue;
    if (t == '*') {
      if (c == '*') continue;
      // The first star that is not met by a literal star accepts the rest of the text, so token
      // characters behind it are not compared.
      return true;
    }
    if (t != c) return false;
  }
  return true;
}

std::string Trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int Compare(std::string_view a, std::string_view b, bool fold) {
  // Length decides before content, so "Z" sorts before "AA".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (fold) x = static_cast<unsigned char>(std::toupper(x)), y = static_cast<unsigned char>(std::toupper(y));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The used slots of the grouped view: absorption 0-5, metallic, pearl and flop control 0-2.
struct GroupedSlot {
  int category;
  std::int32_t id;
  float amount;
};

// Returns all 15 slots, including those with id -1; callers have to skip these themselves.
std::vector<GroupedSlot> GroupedSlots(const DBStepRecord& s) {
  std::vector<GroupedSlot> slots;
  slots.reserve(15);
  for (int i = 0; i < 6; ++i) slots.push_back({core::kAbsorption, s.absorptionIds[i], s.absorptionAmounts[i]});
  for (int i = 0; i < 3; ++i) slots.push_back({core::kMetallic, s.metallicIds[i], s.metallicAmounts[i]});
  for (int i = 0; i < 3; ++i) slots.push_back({core::kPearl, s.pearlIds[i], s.pearlAmounts[i]});
  for (int i = 0; i < 3; ++i) slots.push_back({core::kFlopControl, s.flopIds[i], s.flopAmounts[i]});
  return slots;
}

// A colorant is missing when the current colour data hold no name for it; an id outside
// the tables cannot name one either.
bool Missing(int category, int id) {
  // The range test must come first, as the id is used as an array index next.
  if (id < 0 || id >= core::kColorantSlots) return true;
  return core::ColorantName[category][id][0] == '\0';
}

bool In(std::int32_t v, std::initializer_list<std::int32_t> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

bool SlotViewCode(int code) { return code == 104 || code == 105 || (code >= 200 && code <= 205); }

}  // namespace

// Returns 0 as soon as one comma-separated token matches, otherwise -1. For "RED,BL*" and "BLUE"
// the first token fails and the second matches. Pattern and text both end at their first zero
// byte, and the pattern also at fieldLength.
int MatchPatternList(std::string_view pattern, std::string_view text, int fieldLength) {
  if (fieldLength <= 0) return -1;
  const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(fieldLength), pattern.size());
  std::string_view p = pattern.substr(0, limit);
  if (const std::size_t nul = p.find('\0'); nul != std::string_view::npos) p = p.substr(0, nul);
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);

  std::size_t start = 0;
  for (int commas = 0;;) {
    const std::size_t comma = p.find(',', start);
    const std::string_view token = p.substr(start, comma == std::string_view::npos ? p.npos : comma - start);
    // An empty token matches any text, so an empty pattern or a trailing comma accepts everything.
    if (TokenMatches(token, text)) return 0;
    if (comma == std::string_view::npos) break;
    // Reading stops after the tenth comma: nothing behind it is a token.
    if (++commas == 10) break;
    start = comma + 1;
  }
  return -1;
}

// Stars act as wildcards only at the ends; one in the middle is compared literally. Results other
// than 0 mean no match and can be -1 or 1, following the order given by Compare.
int MatchWildcard(std::string_view pattern_in, std::string_view text_in, int foldCase) {
  std::string pattern = Trimmed(pattern_in.substr(0, pattern_in.find('\0')));
  std::string text = Trimmed(text_in.substr(0, text_in.find('\0')));
  // Tested before the empty text, so these patterns accept an empty text too.
  if (pattern.empty() || pattern == "*") return 0;
  if (text.empty()) return -1;
  const bool fold = foldCase != 0;
  const std::size_t n = pattern.size();
  const bool first = pattern.front() == '*', last = pattern.back() == '*';
  if (first && last) {
    // A lone "*" has returned already, so n is at least 2 and the length cannot wrap.
    std::string inner = pattern.substr(1, n - 2);
    if (fold) inner = Upper(inner), text = Upper(text);
    return text.find(inner) != std::string::npos ? 0 : -1;
  }
  if (first) {
    // Keeps the start position below from wrapping. For "*.csv" and "a.csv", n - 1 is 4 and the
    // comparison starts at 1.
    if (text.size() < n - 1) return -1;
    return Compare(std::string_view(text).substr(text.size() - (n - 1)), std::string_view(pattern).substr(1), fold);
  }
  if (last) {
    if (text.size() < n - 1) return -1;
    return Compare(std::string_view(text).substr(0, n - 1), std::string_view(pattern).substr(0, n - 1), fold);
  }
  return Compare(text, pattern, fold);
}

// An all-zero filter keeps every step without looking at the buffers. Otherwise the coat code
// picks the rule: by the colorants present, by one flag, or by slot class for codes above 100.
int MatchCoatTypeFilter(const DBCoatTypeFilter& f) {
  if (f.AllZero()) return 0;
  const int code = LoadedStepCoatCode();
  if (code == kCoatTwoCoat) {
    DBStepRecord step;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    bool present[4] = {};
    for (const GroupedSlot& s : GroupedSlots(step))
      if (s.id != -1 && s.amount != 0.0f) present[s.category] = true;
    const bool m = present[core::kMetallic], p = present[core::kPearl];
    // Metallic and pearl decide first; absorption or flop control count as solid only when both
    // are absent.
    if (m && !p) return f.metallic_only == 1 ? 0 : -1;
    if (m && p) return f.metallic_and_pearl == 1 ? 0 : -1;
    if (p) return f.pearl_only == 1 ? 0 : -1;
    if (present[core::kAbsorption] || present[core::kFlopControl]) return f.solid_only == 1 ? 0 : -1;
    return -1;
  }
  if (code == kCoatSolid) return f.solid_only == 1 ? 0 : -1;
  if (code == kCoatThreeCoat) return f.three_coat_only == 1 ? 0 : -1;
  if (code == kCoatCandy) return f.candy_only == 1 ? 0 : -1;
  if (code <= 100) return -1;

  int kinds[2] = {0, 0};
  const int s = core::CountSlotsByClass(core::kSlotSourceDatabaseStep, 0, kinds);
  if (s == -1) return -1;
  const int e = kinds[0];
  const std::int32_t h = f.high_complex;
  bool pass = false;
  // The slot class picks the group and the coat code the rule within it. Class 3 with code 202
  // passes by three_coat_only or by high_complex 1, 4 or 10, but with code 104 only by
  // high_complex. A high_complex of 1 is in all the lists; pairs not named here fail.
  switch (s) {
    case 0:
      if (code == 104 || code == 200)
        pass = (f.metallic_only == 1 && e == 1) || (f.metallic_and_pearl == 1 && e == 3) ||
               (f.pearl_only == 1 && e == 2) || In(h, {1, 2, 9});
      else if (code == 105)
        pass = In(h, {1, 2, 9});
      break;
    case 1:
      if (code == 104)
        pass = In(h, {1, 3, 7, 10});
      else if (code == 105 || code == 201)
        pass = f.solid_only == 1 || In(h, {1, 3, 7, 10});
      break;
    case 2:
      if (code == 104 || code == 105 || code == 205) pass = In(h, {1, 3, 8, 10});
      break;
    case 3:
      if (code == 104)
        pass = In(h, {1, 4, 10});
      else if (code == 105 || code == 202)
        pass = f.three_coat_only == 1 || In(h, {1, 4, 10});
      break;
    case 4:
      if (code == 104 || code == 203)
        pass = f.candy_only == 1 || In(h, {1, 5});
      else if (code == 105)
        pass = In(h, {1, 5});
      break;
    case 5:
      if (code == 104 || code == 105 || code == 204) pass = In(h, {1, 6});
      break;
    default:
      break;
  }
  return pass ? 0 : -1;
}

int ClassifyHistoryStep() {
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  return ClassifyHistoryStep(step);
}

// Gives 1 with amounts, 2 without, 3 for amounts with the not-self-learning status, and -1 for
// deleted. The deleted test comes last so that it overrides the others; a not-self-learning step
// without amounts stays 2.
int ClassifyHistoryStep(const DBStepRecord& step) {
  bool amounts = false;
  for (const GroupedSlot& s : GroupedSlots(step)) amounts = amounts || (s.id != -1 && s.amount != 0.0f);
  int cls = amounts ? 1 : 2;
  if (step.status == kStatusNotSelfLearning && cls == 1) cls = 3;
  if (step.status == kStatusDeleted) cls = -1;
  return cls;
}

int UsesMissingColorant() {
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  return UsesMissingColorant(step);
}

// The step comes as an argument, but the comment record, the coat code and the slot view come from
// the buffers, so these must belong to the same step.
int UsesMissingColorant(const DBStepRecord& step) {
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  const int code = LoadedStepCoatCode();
  if (SlotViewCode(code)) {
    DBSlotView view;
    UnpackSlotView(core::DBStepRecordBuffer2, view);
    // Classes above 3 are not looked up. A named slot counts here whatever its amount.
    for (int i = 0; i < kDBSlots; ++i)
      if (view.slotIds[i] != -1 && view.slotClass[i] <= 3 && Missing(view.slotClass[i], view.slotIds[i])) return 1;
    for (int i = 0; i < kDBAuxMaterials; ++i)
      if (comment.auxMaterialIds[i] != -1 && Missing(core::kFlopControl, comment.auxMaterialIds[i])) return 1;
    return 0;
  }
  for (const GroupedSlot& s : GroupedSlots(step))
    if (s.id != -1 && Missing(s.category, s.id)) return 1;
  // Here an auxiliary material with amount 0 is ignored, whereas the slot-view branch tests it by
  // id alone.
  for (int i = 0; i < kDBAuxMaterials; ++i)
    if (comment.auxMaterialIds[i] != -1 && comment.auxMaterialAmounts[i] != 0.0f &&
        Missing(core::kFlopControl, comment.auxMaterialIds[i]))
      return 1;
  return 0;
}

}  // namespace database
