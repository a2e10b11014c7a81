#include "database/maintenance/legacy_touch_convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database {

namespace {

constexpr std::size_t kMaxPiece = 4999;

const LegacyConversionInfo kInfos[] = {
    {"Database Convert(Status) Program[Yes(Continue)/No(Return)]", "*.txt", "txt", "Log_Status.txt"},
    {"Database Convert(5 terms) Program[Yes(Continue)/No(Return)]", "*.txt", "txt", "Log_AtlCF5.txt"},
    {"Database Convert(Recipe) Program[Yes(Continue)/No(Return)]", "*.txt", "txt", "ErrorLog.txt"},
    {"Database Convert(All Items in Header 3) Program[Yes(Continue)/No(Return)]", "*.txt", "txt", "Log_AtrHD3.txt"},
    {"Database Convert(Optical Property) Program[Yes(Continue)/No(Return)]", "*.csv", "csv", "Log_OP3.txt"},
};

// The input as the line reader hands it out: up to and including each LF, a longer line in
// pieces of at most 4999 characters.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t lf = text.find('\n', pos);
    const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    const std::size_t take = std::min(end - pos, kMaxPiece);
    out.push_back(text.substr(pos, take));
    pos += take;
  }
  return out;
}

// Fields split at `sep`, at most `count` of at most `width` characters each (the storage of
// the layout; what lies beyond is read past).
std::vector<std::string> Split(std::string_view line, char sep, std::size_t count, std::size_t width) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < count) {
    const std::size_t end = line.find(sep, start);
    const std::string_view f = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    fields.emplace_back(f.substr(0, std::min(f.size(), width)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }
double Number(const std::vector<std::string>& f, std::size_t i) { return std::atof(Field(f, i).c_str()); }

std::string UpToCr(std::string_view line) { return std::string(line.substr(0, line.find('\r'))); }
// The line without its CR LF (or lone LF) end; `lf_only` tells which it had.
std::string WithoutEnd(std::string_view line, bool* lf_only = nullptr) {
  bool lone = false;
  if (!line.empty() && line.back() == '\n') {
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    else
      lone = true;
  }
  if (lf_only) *lf_only = lone;
  return std::string(line);
}

std::string LogLine(const std::string& key, int error) { return key + "\tError" + std::to_string(error) + "\r\n"; }

void SetText(char* place, std::size_t width, const std::string& text) {
  std::memset(place, 0, width);
  std::memcpy(place, text.data(), std::min(text.size(), width - 1));
}

// ---- status

void ConvertStatus(const std::vector<std::string>& lines, std::string& log) {
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const auto f = Split(UpToCr(lines[l]), '\t', 11, 127);
    const std::string key = Field(f, 0);
    int entry = 0, step = 0;
    if (!ParseLegacyKey(key, entry, step)) {
      log += LogLine(key, 1);
      continue;
    }
    // A record that cannot be read is left as it is; the database service has said why.
    if (AccessDatabaseRecord(kDbRead, kPartStep, entry, step) != 0) continue;
    const char c = Field(f, 1).empty() ? '\0' : Field(f, 1)[0];
    const std::int16_t status = c == 'D' ? kStatusDeleted : c == 'N' ? 0 : c == 'S' ? kStatusImported : -1;
    if (status < 0) {
      log += LogLine(key, 2);
      continue;
    }
    DBStepRecord record;
    UnpackStepRecord(core::DBStepRecordBuffer, record);
    record.status = status;
    PackStepRecord(record, core::DBStepRecordBuffer);
    AccessDatabaseRecord(kDbWrite, kPartStep, entry, step);
  }
}

// ---- five header texts

void ConvertFiveTexts(const std::vector<std::string>& lines, std::string& log) {
  for (std::size_t l = 1; l < lines.size(); ++l) {
    bool lf_only = false;
    const auto f = Split(WithoutEnd(lines[l], &lf_only), '\t', 11, 127);
    const std::string key = Field(f, 0);
    int entry = 0, step = 0;
    if (!ParseLegacyKey(key, entry, step)) {
      log += LogLine(key, 1);
      continue;
    }
    if (lf_only) {
      log += LogLine(key, 2);
      continue;
    }
    if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, step) != 0) continue;
    DBHeaderRecord header;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    struct Place {
      char* text;
      std::size_t width;
    };
    // Fields 1..5 into the third, first, second, fourth and fifth text.
    const Place places[5] = {{header.headerText3, 64},
                             {header.headerText1, 64},
                             {header.headerText2, 32},
                             {header.headerText4, 32},
                             {header.headerText5, 32}};
    bool fits = true;
    for (int i = 0; i < 5; ++i) fits = fits && Field(f, 1 + static_cast<std::size_t>(i)).size() < places[i].width;
    if (!fits) {
      log += LogLine(key, 3);
      continue;
    }
    for (int i = 0; i < 5; ++i) SetText(places[i].text, places[i].width, Field(f, 1 + static_cast<std::size_t>(i)));
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    AccessDatabaseRecord(kDbWrite, kPartHeader, entry, step);
  }
}

// ---- extra header items

void ConvertHeader3(const std::vector<std::string>& lines, std::string& log) {
  std::vector<std::string> fields(1);
  auto add = [&](std::string_view text) {
    for (char c : text) {
      if (c == '\t') {
        fields.emplace_back();
      } else if (fields.size() <= 40 && fields.back().size() < 511 + 1) {
        fields.back() += c;  // one character beyond the width keeps an over-long field detectable
      }
    }
  };
  for (std::size_t l = 1; l < lines.size(); ++l) {
    bool lf_only = false;
    const std::string body = WithoutEnd(lines[l], &lf_only);
    const bool ended = !lf_only && !lines[l].empty() && lines[l].back() == '\n';
    add(body);
    if (lf_only) {
      add("\n");
      continue;
    }
    if (!ended) continue;  // a record still open at the end of the input is dropped
    const std::vector<std::string> f(fields.begin(), fields.begin() + std::min<std::size_t>(fields.size(), 40));
    fields.assign(1, std::string());
    const std::string key = Field(f, 0).substr(0, 511);
    int entry = 0, step = 0;
    if (!ParseLegacyKey(key, entry, step)) {
      log += LogLine(key, 1);
      continue;
    }
    if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, step) != 0) continue;
    bool fits = true;
    for (std::size_t i = 1; i <= 30; ++i) fits = fits && Field(f, i).size() <= (i <= 10 ? 15u : i <= 20 ? 63u : 511u);
    if (!fits) {
      log += LogLine(key, 2);
      continue;
    }
    DBHeader3Record h3;
    UnpackHeader3Record(core::DBHeader3RecordBuffer, h3);
    // Each item takes the text in all but its last byte, which stays as read.
    const auto put = [](char* place, std::size_t width, const std::string& text) {
      std::memset(place, 0, width - 1);
      std::memcpy(place, text.data(), text.size());
    };
    for (int k = 0; k < 10; ++k) {
      put(h3.item16[k], 16, Field(f, 1 + static_cast<std::size_t>(k)));
      put(h3.item64[k], 64, Field(f, 11 + static_cast<std::size_t>(k)));
      put(h3.item512[k], 512, Field(f, 21 + static_cast<std::size_t>(k)));
    }
    PackHeader3Record(h3, core::DBHeader3RecordBuffer);
    AccessDatabaseRecord(kDbWrite, kPartHeader, entry, step);
  }
}

// ---- optical data

void ConvertOptical(const std::vector<std::string>& lines, std::string& log) {
  for (std::size_t r = 1; r + 6 <= lines.size(); r += 6) {
    std::vector<std::string> f[6];
    for (std::size_t s = 0; s < 6; ++s) f[s] = Split(UpToCr(lines[r + s]), ',', 40, 63);
    const std::string key = Field(f[0], 0);
    int entry = 0, step = 0;
    if (!ParseLegacyKey(key, entry, step)) {
      log += LogLine(key, 1);
      continue;
    }
    const char target = Field(f[1], 0).empty() ? '\0' : Field(f[1], 0)[0];
    if (target != '1' && target != '2' && target != '3') {
      log += LogLine(key, 2);
      continue;
    }
    if (AccessDatabaseRecord(kDbRead, kPartAll, entry, step) != 0) {
      log += LogLine(key, 1);
      continue;
    }
    const bool to_header = target == '1' || target == '3';
    const bool to_step = target == '2' || target == '3';
    DBHeaderRecord header;
    DBStepRecord record;
    DBCommentRecord comment;
    DBIndexRecord index;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackStepRecord(core::DBStepRecordBuffer, record);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    for (std::size_t s = 0; s < 6; ++s) {
      double curve[31];
      float stored[31];
      for (std::size_t b = 0; b < 31; ++b) {
        stored[b] = static_cast<float>(Number(f[s], 5 + b) / 100.0);
        curve[b] = stored[b];
      }
      const core::ColourTriple lab = core::SpectrumToLab(curve);
      for (int b = 0; b < 31; ++b) {
        if (to_header) header.targetSpectra[s][b] = stored[b];
        if (to_step) record.trialSpectra[s][b] = stored[b];
      }
      for (int c = 0; c < 3; ++c) {
        if (to_header) header.targetLab[s][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
        if (to_step) record.trialLab[s][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
      }
    }
    const int slots[3] = {1, 3, 5};
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c)
        index.stepColourTag[step][a][c] = static_cast<std::int16_t>(std::trunc(record.trialLab[slots[a]][c] * 50.0));
    const float texture[10] = {static_cast<float>(Number(f[1], 1)), static_cast<float>(Number(f[1], 3)),
                               static_cast<float>(Number(f[1], 2)), static_cast<float>(Number(f[3], 1)),
                               static_cast<float>(Number(f[3], 3)), static_cast<float>(Number(f[3], 2)),
                               static_cast<float>(Number(f[4], 1)), static_cast<float>(Number(f[4], 3)),
                               static_cast<float>(Number(f[4], 2)), static_cast<float>(Number(f[1], 4))};
    if (to_header) std::copy(std::begin(texture), std::end(texture), comment.targetTexture);
    if (to_step) std::copy(std::begin(texture), std::end(texture), comment.stepTexture);
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    PackStepRecord(record, core::DBStepRecordBuffer);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    AccessDatabaseRecord(kDbWrite, kPartAll, entry, step);
  }
}

// ---- recipes

enum Group { kAbs = 0, kMet, kPearl, kFlop, kAdd, kGroups };
constexpr int kGroupSlots[kGroups] = {6, 3, 3, 3, 10};

// One pass over the lines of one layer: the groups it allows, the slots it fills (first,
// one past the last) and the counts above which it fails.
struct PassRule {
  const char* layer;  // the LayerCode the pass takes; nullptr every line
  bool allowed[4];
  int first[kGroups];
  int end[kGroups];
  int limit[kGroups];
  int add_error;  // the error of too many additives
  bool total_before_additives;
};

struct FormRule {
  std::int16_t coat;
  bool slot_form;
  int passes;
  PassRule pass[2];
};

constexpr FormRule kFormA1 = {
    1, false, 1, {{nullptr, {true, true, true, true}, {0, 0, 0, 0, 0}, {6, 3, 3, 3, 10}, {6, 3, 3, 3, 10}, 5, false}}};
constexpr FormRule kFormA0 = {
    0, false, 1, {{nullptr, {true, true, true, true}, {0, 0, 0, 0, 0}, {6, 3, 3, 3, 10}, {6, 3, 3, 3, 10}, 5, false}}};
constexpr FormRule kFormB = {
    2,
    false,
    2,
    {{"4", {true, false, false, true}, {0, 0, 0, 0, 0}, {4, 0, 0, 1, 5}, {4, 0, 0, 1, 5}, 5, false},
     {"3", {true, true, true, true}, {4, 0, 0, 1, 5}, {6, 3, 3, 3, 10}, {6, 3, 3, 3, 10}, 5, false}}};
constexpr FormRule kFormC = {
    3,
    false,
    2,
    {{"4", {true, true, true, true}, {0, 0, 0, 0, 0}, {4, 3, 3, 2, 5}, {4, 3, 3, 2, 5}, 5, false},
     {"3", {true, false, false, true}, {4, 0, 0, 2, 5}, {6, 0, 0, 3, 10}, {6, 0, 0, 3, 10}, 5, false}}};
// The slot form has no group limits (a recipe holds at most 15 lines).
constexpr FormRule kFormD105 = {
    105,
    true,
    2,
    {{"4", {true, true, true, true}, {0, 0, 0, 0, 0}, {99, 99, 99, 99, 5}, {99, 99, 99, 99, 5}, 5, true},
     {"3", {true, true, true, true}, {0, 0, 0, 0, 5}, {99, 99, 99, 99, 10}, {99, 99, 99, 99, 10}, 1, false}}};
constexpr FormRule kFormD104 = {104, true, 2, {kFormD105.pass[0], kFormD105.pass[1]}};

const FormRule* FormOf(std::string_view structure) {
  const std::string_view s = structure.substr(0, 2);
  if (s == "1S" || s == "2S") return &kFormA1;
  if (s == "2M") return &kFormA0;
  if (s == "3C" || s == "CM") return &kFormB;
  if (s == "CD") return &kFormC;
  if (s == "3S" || s == "3L") return &kFormD105;
  if (s == "3D") return &kFormD104;
  return nullptr;
}

// The first colorant of an allowed group whose code (the first five characters of its name)
// agrees with `code`; colorants without a name never agree.
bool MatchColorant(const std::string& code, const bool (&allowed)[4], int& group, int& id) {
  if (code.empty()) return false;
  for (int g = 0; g < 4; ++g) {
    if (!allowed[g]) continue;
    for (int c = 0; c < core::kColorantSlots; ++c) {
      const char* name = core::ColorantName[g][c];
      if (name[0] == '\0') continue;
      if (std::strncmp(name, code.c_str(), 5) == 0) {
        group = g, id = c;
        return true;
      }
    }
  }
  return false;
}

struct Component {
  int group;  // kAbs .. kAdd
  int id;
  double amount;
};

struct Recipe {
  std::string key;
  int entry = 0, step = 0;
  std::vector<std::vector<std::string>> lines;
};

struct Built {
  std::int32_t ids[kGroups][10];
  double amounts[kGroups][10];
  double totals[2] = {0, 0};
  std::vector<Component> slot_parts[2];  // slot form: per layer, in group then line order
};

void ConvertOneRecipe(const Recipe& recipe, std::string& log) {
  const std::string& key = recipe.key;
  if (AccessDatabaseRecord(kDbRead, kPartStep, recipe.entry, recipe.step) != 0) {
    log += LogLine(key, 1);
    return;
  }
  if (recipe.lines.size() > 15) {
    log += LogLine(key, 7);
    return;
  }
  const FormRule* form = FormOf(Field(recipe.lines[0], 6));
  if (form == nullptr) {
    log += LogLine(key, 8);
    return;
  }
  Built b;
  for (int g = 0; g < kGroups; ++g)
    for (int s = 0; s < 10; ++s) b.ids[g][s] = -1, b.amounts[g][s] = 0;
  int error = 0;
  for (int p = 0; p < form->passes; ++p) {
    const PassRule& rule = form->pass[p];
    int count[kGroups];
    std::copy(std::begin(rule.first), std::end(rule.first), count);
    std::vector<Component> stored;
    double total = 0;
    for (const auto& line : recipe.lines) {
      if (rule.layer != nullptr && Field(line, 7) != rule.layer) continue;
      const std::string code = Field(line, 8);
      int group = -1, id = -1;
      if (!MatchColorant(code, rule.allowed, group, id)) {
        log += key + "\tError9:" + code + "\r\n";
        error = 9;
        continue;
      }
      if (group == kFlop && (core::FfLayerRole[id] == 3 || core::FfLayerRole[id] == 5)) group = kAdd;
      const int slot = count[group]++;
      if (slot >= rule.end[group]) continue;
      const double amount = Number(line, 9);
      total += amount;
      stored.push_back({group, id, amount});
      if (!form->slot_form || group == kAdd) b.ids[group][slot] = id, b.amounts[group][slot] = amount;
    }
    const auto over = [&](int g) { return count[g] > rule.limit[g]; };
    for (int g = kAbs; g <= kFlop; ++g)
      if (!form->slot_form && over(g)) error = g + 1;
    if (rule.total_before_additives) {
      if (total == 0) error = 6;
      if (over(kAdd)) error = rule.add_error;
    } else {
      if (over(kAdd)) error = rule.add_error;
      if (total == 0) error = 6;
    }
    b.totals[p] = total;
    if (total != 0) {
      for (int g = 0; g < kGroups; ++g)
        for (int s = rule.first[g]; s < std::min(rule.end[g], 10); ++s)
          if (b.ids[g][s] >= 0) b.amounts[g][s] = b.amounts[g][s] / total * 100.0;
      for (Component& c : stored) c.amount = c.amount / total * 100.0;
    }
    if (form->slot_form)
      for (int g = kAbs; g <= kFlop; ++g)
        for (const Component& c : stored)
          if (c.group == g) b.slot_parts[p].push_back(c);
  }
  if (error != 0) {
    if (error != 9) log += LogLine(key, error);
    return;
  }

  if (AccessDatabaseRecord(kDbRead, kPartStep, recipe.entry, recipe.step) != 0) {
    log += LogLine(key, 1);
    return;
  }
  DBStepRecord record;
  UnpackStepRecord(core::DBStepRecordBuffer, record);
  std::fill(std::begin(record.absorptionIds), std::end(record.absorptionIds), -1);
  std::fill(std::begin(record.metallicIds), std::end(record.metallicIds), -1);
  std::fill(std::begin(record.pearlIds), std::end(record.pearlIds), -1);
  std::fill(std::begin(record.flopIds), std::end(record.flopIds), -1);
  std::fill(std::begin(record.absorptionAmounts), std::end(record.absorptionAmounts), 0.0f);
  std::fill(std::begin(record.metallicAmounts), std::end(record.metallicAmounts), 0.0f);
  std::fill(std::begin(record.pearlAmounts), std::end(record.pearlAmounts), 0.0f);
  std::fill(std::begin(record.flopAmounts), std::end(record.flopAmounts), 0.0f);
  std::fill(std::begin(record.extraIds), std::end(record.extraIds), -1);
  record.coatCode = form->coat;
  if (!form->slot_form) {
    std::int32_t* ids[4] = {record.absorptionIds, record.metallicIds, record.pearlIds, record.flopIds};
    float* amounts[4] = {record.absorptionAmounts, record.metallicAmounts, record.pearlAmounts, record.flopAmounts};
    for (int g = 0; g < 4; ++g)
      for (int s = 0; s < kGroupSlots[g]; ++s) {
        ids[g][s] = b.ids[g][s];
        amounts[g][s] = b.ids[g][s] >= 0 ? static_cast<float>(b.amounts[g][s]) : 0.0f;
      }
  }
  record.extraValues[0] = static_cast<float>(b.totals[0]);
  record.extraValues[1] = static_cast<float>(b.totals[1]);
  record.status = record.trialSpectra[0][0] != 0.0f ? kStatusImported : 0;
  PackStepRecord(record, core::DBStepRecordBuffer);
  if (form->slot_form) {
    std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, kDBStepRecordSize);
    DBSlotView view;
    UnpackSlotView(core::DBStepRecordBuffer2, view);
    for (int s = 0; s < 30; ++s)
      view.slotIds[s] = -1, view.slotLayer[s] = 0, view.slotClass[s] = 0, view.slotAmounts[s] = 0;
    int s = 0;
    for (int layer = 0; layer < 2; ++layer)
      for (const Component& c : b.slot_parts[layer]) {
        if (s >= kDBSlots) break;
        view.slotIds[s] = static_cast<std::int16_t>(c.id);
        view.slotLayer[s] = static_cast<std::uint8_t>(layer);
        view.slotClass[s] = static_cast<std::uint8_t>(c.group);
        view.slotAmounts[s] = static_cast<float>(c.amount);
        ++s;
      }
    PackSlotView(view, core::DBStepRecordBuffer2);
  }
  // A comment record that cannot be read is written afresh with the additives, so that the
  // step's formula is never stored without them.
  if (AccessDatabaseRecord(kDbRead, kPartComment, recipe.entry, recipe.step) != 0) core::ClearDbCommentBuffer();
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  for (int s = 0; s < kDBAuxMaterials; ++s) {
    comment.auxMaterialIds[s] = static_cast<std::int16_t>(b.ids[kAdd][s]);
    comment.auxMaterialAmounts[s] = b.ids[kAdd][s] >= 0 ? static_cast<float>(b.amounts[kAdd][s]) : 0.0f;
  }
  PackCommentRecord(comment, core::DBCommentRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartStep, recipe.entry, recipe.step);
  AccessDatabaseRecord(kDbWrite, kPartComment, recipe.entry, recipe.step);
}

void ConvertRecipes(const std::vector<std::string>& lines, std::string& log) {
  Recipe recipe;
  bool open = false;
  // A recipe is gathered in a store of 20 lines; a longer one stays rejected as too long.
  for (std::size_t l = 1; l < lines.size(); ++l) {
    auto f = Split(WithoutEnd(lines[l]), '\t', 11, 63);
    const std::string key = Field(f, 0);
    int entry = 0, step = 0;
    const bool valid = ParseLegacyKey(key, entry, step);
    if (valid && open && key == recipe.key) {
      if (recipe.lines.size() < 20) recipe.lines.push_back(std::move(f));
      continue;
    }
    if (open) ConvertOneRecipe(recipe, log);
    open = false;
    if (!valid) {
      log += LogLine(key, 1);
      continue;
    }
    recipe = Recipe{key, entry, step, {}};
    recipe.lines.push_back(std::move(f));
    open = true;
  }
  if (open) ConvertOneRecipe(recipe, log);
}

}  // namespace

const LegacyConversionInfo& LegacyConversionOf(LegacyConversion kind) { return kInfos[static_cast<int>(kind)]; }

bool ParseLegacyKey(std::string_view key, int& entry, int& step) {
  if (key.size() != 15 || key.substr(0, 2) != "DB" || key[11] != '-') return false;
  for (std::size_t i = 2; i < 15; ++i)
    if (i != 11 && (key[i] < '0' || key[i] > '9')) return false;
  if (key[2] != '0' || key[3] != '0') return false;
  entry = std::atoi(std::string(key.substr(2, 9)).c_str());
  step = std::atoi(std::string(key.substr(12, 3)).c_str());
  if (entry > 99999 || step > 9) return false;
  const std::int16_t saved = core::DBSetSelector;
  core::DBSetSelector = kGeneralSet;
  const bool inside = AccessDatabaseRecord(kDbLastIndex, kPartStep, entry, step) >= 0;
  core::DBSetSelector = saved;
  return inside;
}

int RunLegacyConversion(LegacyConversion kind, const std::string& input_path) {
  const auto message = [](std::string_view text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); };
  const auto file = platform::fs::ReadWholeFile(input_path);
  if (!file) {
    message(kLegacyInputMissing);
    return -1;
  }
  const std::string log_path = core::DataFolder + "\\Conv\\" + std::string(LegacyConversionOf(kind).log_name);
  if (!platform::fs::WriteFileAtomically(log_path, std::string_view())) {
    message(kLegacyLogMissing);
    return -1;
  }
  core::DBSetSelector = kGeneralSet;
  const std::vector<std::string> lines = Pieces(std::string(file->begin(), file->end()));
  std::string log;
  switch (kind) {
    case LegacyConversion::kStatus:
      ConvertStatus(lines, log);
      break;
    case LegacyConversion::kFiveTexts:
      ConvertFiveTexts(lines, log);
      break;
    case LegacyConversion::kRecipe:
      ConvertRecipes(lines, log);
      break;
    case LegacyConversion::kHeader3:
      ConvertHeader3(lines, log);
      break;
    case LegacyConversion::kOptical:
      ConvertOptical(lines, log);
      break;
  }
  if (!platform::fs::WriteFileAtomically(log_path, log)) message(kLegacyLogMissing);
  message(kLegacyCompleted);
  return 0;
}

}  // namespace database
