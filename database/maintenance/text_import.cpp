/*
 * Turns a tab-separated text of colour formulas into database entries, in two phases.
 * StageImportLines parses the whole text first: CheckLine sorts a line's materials into layer
 * lists through ReadLayer, StoreFormula arranges them as a formula record, and a line that breaks
 * a rule is logged and left out. RegisterLine then scales the amounts to percentages and updates
 * the entry FindEntry gives for the unique code, or adds a new one. This second phase works
 * through shared state, namely the search criteria, the hit table and the record buffers in core,
 * so the lookup has to come before the buffers are unpacked, changed and written back.
 */
#include "database/maintenance/text_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

constexpr int kMaxLineLength = 4999;
constexpr int kMaxFields = 300;
// Longer fields cause the line to be skipped with a log message; they are not shortened.
constexpr std::size_t kMaxFieldLength = 79;
// A limit on the key that ties a line to its entry, so a longer code drops the line, while names
// and material codes over their own limits are simply cut.
constexpr std::size_t kMaxUniqueCode = 63;
constexpr std::size_t kMaxNameText = 31;
constexpr std::size_t kMaxCode = 31;

void Message(const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

// Texts from the file go in as arguments, never as the format.
void Log(std::string& log, const char* format, const std::string& id) {
  log += platform::text::Format(format, id.c_str());
}
void Log(std::string& log, const char* format, const std::string& id, const std::string& code) {
  log += platform::text::Format(format, id.c_str(), code.c_str());
}

std::string Cut(const std::string& s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

// Whether a material code names a colorant: the same first eight characters, or, when
// either is shorter than eight, the same text.
bool CodeMatches(const std::string& code, const char* name_field) {
  // The length is bounded because a name that fills all 64 characters has no closing zero.
  const std::string name(name_field, ::strnlen(name_field, 64));
  // With both texts at least eight long, "ABCDEFGH1" matches "ABCDEFGH2"; a code "ABC" matches
  // only the name "ABC", not "ABCD". One code can therefore match several colorants.
  if (code.size() >= 8 && name.size() >= 8) return code.compare(0, 8, name, 0, 8) == 0;
  return code == name;
}

// FfLayerRole is indexed by flop control ids only, so callers must test the category before
// asking.
bool IsAux(int id) { return core::FfLayerRole[id] == 3 || core::FfLayerRole[id] == 5; }

// The values are also the colorant category numbers: ReadLayer uses the category directly as the
// list index, and StoreFormula writes the same number to slot_class. Renumbering would break both.
enum Cls { kCL = 0, kEM = 1, kEP = 2, kFF = 3 };

struct Material {
  std::int32_t id;
  float amount;
};

// What ReadLayer found for one layer. count goes on rising when a list has no room left, so the
// limit checks must use count and not the list size. ax counts the auxiliary flop materials, which
// are in neither count nor total(). slot_form says that the layer does not fit the fixed places of
// the grouped form.
struct LayerLists {
  std::vector<Material> list[4];
  int count[4] = {0, 0, 0, 0};
  int ax = 0;
  bool rejected = false;
  bool slot_form = false;
  int total() const { return count[kCL] + count[kEM] + count[kEP] + count[kFF]; }
};

// Shared by both layers of a line. The ten auxiliary places start at id -1, which means empty,
// because 0 is a valid id. text points into the ImportLine being built, so the state must not be
// used after that line is moved into the staged list.
struct LineState {
  std::vector<Material> aux = std::vector<Material>(10, Material{-1, 0.0f});
  int slot_materials = 0;  // kind 8: CL, EM, EP and FF of both layers
  ImportTextRecord* text = nullptr;
};

// How ReadLayer treats one layer of a given kind. A category left out of the search makes its
// materials count as missing, which is how a three-coat base refuses metallic and pearl colorants.
struct LayerRule {
  std::vector<int> categories;  // search order
  int room[4];                  // list room per class
  int aux_first, aux_last;      // auxiliary positions, 0-based
  const char* missing;          // the "Matrial Missing" line
  bool ex_class = false;        // kind 8: room shared by both layers
};

// Reads the 15 pairs of a layer into its lists; false when a code matched nothing.
void ReadLayer(const std::vector<std::string>& fields, int first_field, const LayerRule& rule, LayerLists& layer,
               LineState& line, std::string& log) {
  // Two-layer kinds give the base places 0 to 4 and the top places 5 to 9, so the position alone
  // later tells the layer of an auxiliary material.
  int aux_next = rule.aux_first;
  for (int p = 0; p < 15; ++p) {
    // Code and amount alternate: with first_field 168 pair 0 is in fields 168 and 169 and pair 14
    // in 196 and 197, right before the top layer's pairs at 198. An empty code skips the pair, so
    // gaps between materials are allowed.
    const std::string code = Cut(fields[static_cast<std::size_t>(first_field + 2 * p)], kMaxCode);
    if (code.empty()) continue;
    const float amount =
        static_cast<float>(platform::text::LeadingDouble(fields[static_cast<std::size_t>(first_field + 2 * p + 1)]));
    // The text record keeps the first 15 codes of the line as written, base and top together,
    // whether or not they match a colorant.
    if (line.text->codes.size() < 15) {
      line.text->codes.push_back(code);
      line.text->amounts.push_back(amount);
    }
    bool matched = false;
    for (int category : rule.categories) {
      // The loop does not stop at the first hit: every colorant of the category that matches the
      // code is added with the full amount, and each one counts towards the limits.
      for (int id = 0; id < core::kColorantSlots; ++id) {
        if (!CodeMatches(code, core::ColorantName[category][id])) continue;
        matched = true;
        if (category == core::kFlopControl && IsAux(id)) {
          // An auxiliary material beyond the last place is not stored but still raises ax, and
          // that makes CheckLine reject the line.
          if (aux_next <= rule.aux_last) line.aux[static_cast<std::size_t>(aux_next++)] = {id, amount};
          ++layer.ax;
          continue;
        }
        const int cls = category;
        // For kind 8 the 15 places are shared by all classes and both layers, so the test uses the
        // line's running number; the other kinds have room per class.
        const bool room =
            rule.ex_class ? line.slot_materials < 15 : static_cast<int>(layer.list[cls].size()) < rule.room[cls];
        if (room) layer.list[cls].push_back({id, amount});
        ++layer.count[cls];
        if (rule.ex_class) ++line.slot_materials;
      }
      // The first category with a match wins, so the order in rule.categories decides when
      // colorants of two categories have matching names.
      if (matched) break;
    }
    if (!matched) {
      // One unknown code rejects the whole line, since a formula without one of its materials
      // would give wrong percentages. The lists stay partly filled, and the caller's limit checks
      // still run on them.
      Log(log, rule.missing, line.text->line_id, code);
      layer.rejected = true;
      return;
    }
  }
}

// Rejecting does not stop the checks, so one line can log several reasons.
void Reject(LayerLists& layer, std::string& log, const char* format, const std::string& id) {
  Log(log, format, id);
  layer.rejected = true;
}

// Used for all kinds but 8, so the text does not tell the kind of the line.
constexpr const char* kTotalLine = "2Coat Total more than 15,ID=%s,\r\n";

// Phase-1 checks of one line by its kind; fills base and top.
void CheckLine(const std::vector<std::string>& fields, int kind, LayerLists& base, LayerLists& top, bool& has_top,
               LineState& line, std::string& log) {
  const std::string& id = line.text->line_id;
  has_top = false;
  if (kind == 0 || kind == 1) {
    ReadLayer(fields, 168, {{0, 1, 2, 3}, {15, 15, 15, 15}, 0, 9, "2Coat:Matrial Missing,ID=%s,CODE=%s,\r\n"}, base,
              line, log);
    if (base.total() > 15) Reject(base, log, kTotalLine, id);
    if (kind == 1 && base.count[kFF] > 1) Reject(base, log, "Solid Flop more than 1,ID=%s,\r\n", id);
    if (base.ax > 10) Reject(base, log, "2Coat AX more than 10,ID=%s,\r\n", id);
    // These limits are the widths of the grouped arrays for kind 0: a seventh absorption colorant
    // or a fourth metallic, pearl or flop material no longer fits, and StoreFormula takes the slot
    // form.
    base.slot_form = base.count[kCL] > 6 || base.count[kEM] > 3 || base.count[kEP] > 3 || base.count[kFF] > 3;
    return;
  }
  // Set before the early returns below. That is harmless to the caller, because it tests the
  // base's rejection first and the top layer is then still empty.
  has_top = true;
  if (kind == 2 || kind == 5) {
    ReadLayer(fields, 168, {{0, 3}, {15, 0, 0, 1}, 0, 4, "3Coat:Matrial Missing in Base,ID=%s,CODE=%s,\r\n"}, base,
              line, log);
    if (base.count[kCL] + base.count[kFF] > 15) Reject(base, log, kTotalLine, id);
    if (base.count[kFF] > 1) Reject(base, log, "3Coat Base Flop more than 1,ID=%s,\r\n", id);
    if (base.ax > 5) Reject(base, log, "3Coat Base AX more than 5,ID=%s,\r\n", id);
    // Four base places and, below, two top places make up the six absorption places of the grouped
    // form. Five base colorants therefore force the slot form even when the top has none.
    base.slot_form = base.count[kCL] > 4;
    // The line is already lost, so the top layer is not read and its errors are not logged.
    if (base.rejected) return;
    ReadLayer(fields, 198, {{0, 1, 2, 3}, {15, 15, 15, 15}, 5, 9, "3Coat:Matrial Missing in Top,ID=%s,CODE=%s,\r\n"},
              top, line, log);
    // The 15 materials are a limit for both layers together: 10 in the base and 6 in the top make
    // 16 and reject the line. Auxiliary materials are not part of this sum.
    if (base.count[kCL] + base.count[kFF] + top.total() > 15) Reject(top, log, kTotalLine, id);
    if (top.ax > 5) Reject(top, log, "3Coat Top AX more than 5,ID=%s,\r\n", id);
    top.slot_form = top.count[kCL] > 2 || top.count[kEM] > 3 || top.count[kEP] > 3 || top.count[kFF] > 2;
    return;
  }
  if (kind == 3) {
    ReadLayer(fields, 168, {{0, 1, 2, 3}, {15, 15, 15, 15}, 0, 4, "Candy:Matrial Missing in Base,ID=%s,CODE=%s,\r\n"},
              base, line, log);
    if (base.total() > 15) Reject(base, log, kTotalLine, id);
    if (base.ax > 5) Reject(base, log, "Candy Base AX more than 5,ID=%s,\r\n", id);
    // Here the metallic and pearl places belong to the base, and the three flop places split into
    // two for the base and one for the top, the reverse of kinds 2 and 5.
    base.slot_form = base.count[kCL] > 4 || base.count[kEM] > 3 || base.count[kEP] > 3 || base.count[kFF] > 2;
    if (base.rejected) return;
    ReadLayer(fields, 198, {{0, 3}, {15, 15, 15, 15}, 5, 9, "Candy:Matrial Missing in Top,ID=%s,CODE=%s,\r\n"}, top,
              line, log);
    if (base.total() + top.count[kCL] + top.count[kFF] > 15) Reject(top, log, kTotalLine, id);
    if (top.ax > 5) Reject(top, log, "Candy Top AX more than 5,ID=%s,\r\n", id);
    top.slot_form = top.count[kCL] > 2 || top.count[kFF] > 1;
    return;
  }
  // kind 8
  static const char* kBaseClass[4] = {
      "Ex. Base Abs Pig. more than 15,ID=%s,\r\n", "Ex. Base Metallic more than 15,ID=%s,\r\n",
      "Ex. Base Pearl more than 15,ID=%s,\r\n", "Ex. Base Flop more than 15,ID=%s,\r\n"};
  static const char* kTopClass[4] = {
      "Ex. Top and Base Abs Pig. more than 15,ID=%s,\r\n", "Ex. Top and Base Metallic more than 15,ID=%s,\r\n",
      "Ex. Top and Base Pearl more than 15,ID=%s,\r\n", "Ex. Top and Base Flop more than 15,ID=%s,\r\n"};
  // The last argument turns on the shared room, so top materials find only the places the base
  // left free.
  LayerRule rule{{0, 1, 2, 3}, {15, 15, 15, 15}, 0, 4, "Ex:Matrial Missing in Base,ID=%s,CODE=%s,\r\n", true};
  ReadLayer(fields, 168, rule, base, line, log);
  for (int c = 0; c < 4; ++c)
    if (base.count[c] > 15) Reject(base, log, kBaseClass[c], id);
  if (base.ax > 5) Reject(base, log, "Ex. Base AX more than 5,ID=%s,\r\n", id);
  if (line.slot_materials > 15) Reject(base, log, "Ex. Base total more than 15,ID=%s,\r\n", id);
  base.slot_form = true;
  if (base.rejected) return;
  rule.aux_first = 5, rule.aux_last = 9, rule.missing = "Ex:Matrial Missing in Top,ID=%s,CODE=%s,\r\n";
  ReadLayer(fields, 198, rule, top, line, log);
  for (int c = 0; c < 4; ++c)
    if (top.count[c] > 15) Reject(top, log, kTopClass[c], id);
  if (top.ax > 5) Reject(top, log, "Ex. Top and Base AX more than 10,ID=%s,\r\n", id);
  // slot_materials still holds the base's number here, so this is the sum of both layers: 9 in the
  // base and 7 in the top give 16 and a rejection.
  if (line.slot_materials > 15) Reject(top, log, "Ex. Top and Base total more than 15,ID=%s,\r\n", id);
  top.slot_form = true;
}

void ClearFormula(ImportFormulaRecord& f) {
  std::memset(&f, 0, sizeof f);
  // Zero is a valid colorant id, so the zeroed id arrays must be set to -1 to read as empty.
  std::fill(std::begin(f.absorption_ids), std::end(f.absorption_ids), -1);
  std::fill(std::begin(f.metallic_ids), std::end(f.metallic_ids), -1);
  std::fill(std::begin(f.pearl_ids), std::end(f.pearl_ids), -1);
  std::fill(std::begin(f.flop_ids), std::end(f.flop_ids), -1);
  std::fill(std::begin(f.slot_ids), std::end(f.slot_ids), -1);
  std::fill(std::begin(f.aux_ids), std::end(f.aux_ids), -1);
}

// Fills places first to last in list order and leaves unused ones as ClearFormula set them.
void Put(std::int32_t* ids, float* amounts, int first, int last, const std::vector<Material>& list) {
  int at = first;
  for (const Material& m : list) {
    if (at > last) break;
    ids[at] = m.id, amounts[at] = m.amount;
    ++at;
  }
}

// Indexed by the kind from ImportCoatKind; -1 marks kinds without a grouped form. Kinds 2 and 5
// share grouped code 2 but have slot codes 202 and 205 of their own.
constexpr int kGroupedCode[9] = {0, 1, 2, 3, -1, 2, -1, -1, -1};
constexpr int kSlotCode[9] = {200, 201, 202, 203, -1, 205, -1, -1, 204};

// Needs a kind other than -1, as it indexes the code tables. The auxiliary materials are stored
// the same way in both forms; the rest goes either to the slots or to the grouped arrays, and the
// other one stays empty.
void StoreFormula(int kind, const LayerLists& base, const LayerLists& top, bool has_top, const LineState& line,
                  ImportFormulaRecord& f) {
  ClearFormula(f);
  for (int i = 0; i < 10; ++i) {
    f.aux_ids[i] = line.aux[static_cast<std::size_t>(i)].id;
    f.aux_amounts[i] = line.aux[static_cast<std::size_t>(i)].amount;
  }
  // One layer that does not fit is enough to put both into slots, because a record has a single
  // coat code.
  if (kind == 8 || base.slot_form || (has_top && top.slot_form)) {
    f.coat_code = kSlotCode[kind];
    int slot = 0;
    // Base materials come first, class by class, then the top ones. Two absorption and one flop
    // material in the base and one absorption material in the top fill slots 0 to 3 with layers 0,
    // 0, 0, 1 and classes 0, 0, 3, 0.
    auto add = [&](const LayerLists& layer, std::uint8_t l) {
      for (std::uint8_t c = 0; c < 4; ++c)
        for (const Material& m : layer.list[c]) {
          if (slot >= 15) return;
          f.slot_ids[slot] = m.id, f.slot_amounts[slot] = m.amount, f.slot_layer[slot] = l, f.slot_class[slot] = c;
          ++slot;
        }
    };
    add(base, 0);
    if (has_top) add(top, 1);
    return;
  }
  f.coat_code = kGroupedCode[kind];
  switch (kind) {
    case 0:
      Put(f.absorption_ids, f.absorption_amounts, 0, 5, base.list[kCL]);
      Put(f.metallic_ids, f.metallic_amounts, 0, 2, base.list[kEM]);
      Put(f.pearl_ids, f.pearl_amounts, 0, 2, base.list[kEP]);
      Put(f.flop_ids, f.flop_amounts, 0, 2, base.list[kFF]);
      break;
    case 1:
      Put(f.absorption_ids, f.absorption_amounts, 0, 5, base.list[kCL]);
      Put(f.flop_ids, f.flop_amounts, 0, 0, base.list[kFF]);
      break;
    case 2:
    case 5:
      Put(f.absorption_ids, f.absorption_amounts, 0, 3, base.list[kCL]);
      // The top starts at place 4 even when the base uses fewer than four, because ToPercentages
      // tells the layer from the index alone.
      Put(f.absorption_ids, f.absorption_amounts, 4, 5, top.list[kCL]);
      Put(f.metallic_ids, f.metallic_amounts, 0, 2, top.list[kEM]);
      Put(f.pearl_ids, f.pearl_amounts, 0, 2, top.list[kEP]);
      Put(f.flop_ids, f.flop_amounts, 0, 0, base.list[kFF]);
      Put(f.flop_ids, f.flop_amounts, 1, 2, top.list[kFF]);
      break;
    case 3:
      Put(f.absorption_ids, f.absorption_amounts, 0, 3, base.list[kCL]);
      Put(f.absorption_ids, f.absorption_amounts, 4, 5, top.list[kCL]);
      Put(f.metallic_ids, f.metallic_amounts, 0, 2, base.list[kEM]);
      Put(f.pearl_ids, f.pearl_amounts, 0, 2, base.list[kEP]);
      Put(f.flop_ids, f.flop_amounts, 0, 1, base.list[kFF]);
      Put(f.flop_ids, f.flop_amounts, 2, 2, top.list[kFF]);
      break;
    default:
      break;
  }
}

// Fields of a line: split at single tabs, ending at the first CR.
std::vector<std::string> SplitFields(std::string_view line) {
  // Empty fields are kept, since the fields are found by position: "a", two tabs and "b" give
  // three fields. An empty line gives one empty field.
  line = line.substr(0, line.find('\r'));
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace

// The match is exact and case-sensitive. A new kind needs an entry in kGroupedCode and kSlotCode
// and its own branch in CheckLine, where whatever is not caught earlier is handled as kind 8.
int ImportCoatKind(const std::string& t) {
  if (t == "2CM/P") return 0;
  if (t == "1CS" || t == "2CS") return 1;
  if (t == "3CP" || t == "3CM/P") return 2;
  if (t == "3CS") return 5;
  if (t == "3CC") return 3;
  if (t == "3CWE") return 8;
  return -1;
}

// Extrapolates in density (the negative logarithm) from two neighbouring geometries, which equals
// r1 * (r1 / r2)^0.223. With r1 = 0.4 and r2 = 0.2 the result is about 0.467.
float DerivedGeometry0(float r1, float r2) {
  // A reflectance of 0, or one below 0 that has no logarithm, gives no derived value.
  if (!(r1 > 0.0f) || !(r2 > 0.0f)) return 0.0f;
  const double a1 = -std::log10(static_cast<double>(r1));
  const double a2 = -std::log10(static_cast<double>(r2));
  return static_cast<float>(std::pow(0.1, a1 + 0.223 * (a1 - a2)));
}

// Touches no database record; the result depends on the text and the colorant tables. The line
// number counts from 1 and includes the headers, so it agrees with a text editor.
std::vector<ImportLine> StageImportLines(const std::string& file_text, std::string& log) {
  std::vector<ImportLine> staged;
  staged.reserve(20000);
  log = "Data Start.\r\n";
  std::size_t pos = 0;
  for (int number = 1; pos < file_text.size(); ++number) {
    // A last line without a line feed is still read, and pos moves on before the checks so that
    // each continue goes to the next line.
    const std::size_t lf = file_text.find('\n', pos);
    std::string_view line(file_text.data() + pos, (lf == std::string::npos ? file_text.size() : lf) - pos);
    pos = lf == std::string::npos ? file_text.size() : lf + 1;
    if (number <= 2) continue;  // the two header lines
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Malformed lines are reported with their line number and skipped; nothing is cut.
    if (line.size() > static_cast<std::size_t>(kMaxLineLength)) {
      log += platform::text::Format("Line more than %d characters,LINE=%d,\r\n", kMaxLineLength, number);
      continue;
    }
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() > static_cast<std::size_t>(kMaxFields)) {
      log += platform::text::Format("Fields more than %d,LINE=%d,\r\n", kMaxFields, number);
      continue;
    }
    // Short lines are padded with empty fields, so the fixed positions used below and in
    // ReadLayer, up to 232, are valid. It has to follow the count check, or surplus fields would
    // be dropped unnoticed.
    fields.resize(kMaxFields);
    const auto longest =
        std::find_if(fields.begin(), fields.end(), [](const std::string& f) { return f.size() > kMaxFieldLength; });
    if (longest != fields.end()) {
      log += platform::text::Format("Field more than %zu characters,LINE=%d,FIELD=%d,\r\n", kMaxFieldLength, number,
                                    static_cast<int>(longest - fields.begin()));
      continue;
    }

    ImportLine item{};
    ImportTextRecord& t = item.text;
    t.line_id = Cut(fields[0] + "_" + fields[1], 79);
    t.name1 = Cut(fields[0], kMaxNameText);
    t.name3 = Cut(fields[2], kMaxNameText);
    t.name2 = Cut(fields[1], kMaxNameText);
    t.coat_text = fields[166];
    t.unique_code = fields[231];
    t.status_flag = fields[232];
    t.coat_kind = ImportCoatKind(t.coat_text);
    // The file holds percentages for geometries 1 to 5 from field 4 on, 31 bands each: geometry 2
    // starts at field 35, and 45.2 becomes 0.452.
    for (int g = 1; g <= 5; ++g)
      for (int b = 0; b < 31; ++b)
        item.spectra[g][b] = static_cast<float>(
            platform::text::LeadingDouble(fields[static_cast<std::size_t>(4 + 31 * (g - 1) + b)]) / 100.0);
    // Geometry 0 is not in the file and is derived from 1 and 2, which must be filled first. A
    // zero in band 0 of either one makes spectra[0][0] zero, and RegisterLine then treats the line
    // as having no spectrum.
    for (int b = 0; b < 31; ++b) item.spectra[0][b] = DerivedGeometry0(item.spectra[1][b], item.spectra[2][b]);

    // A blank line ends here too, logged with the id "_".
    if (t.coat_kind == -1) {
      Log(log, "Unknown Coat Type,ID=%s\r\n", t.line_id);
      continue;
    }
    if (t.unique_code.empty()) {
      Log(log, "No Unique Code Type,ID=%s\r\n", t.line_id);
      continue;
    }
    if (t.unique_code.size() > kMaxUniqueCode) {
      // A cut code would name another colour's entry.
      log += platform::text::Format("Unique Code more than %zu characters,LINE=%d,\r\n", kMaxUniqueCode, number);
      continue;
    }
    LayerLists base, top;
    LineState state;
    state.text = &t;
    bool has_top = false;
    CheckLine(fields, t.coat_kind, base, top, has_top, state, log);
    if (base.rejected || (has_top && top.rejected)) continue;
    StoreFormula(t.coat_kind, base, top, has_top, state, item.formula);
    staged.push_back(std::move(item));
  }
  log += "Data End.\r\n";
  return staged;
}

namespace {

// Skips empty places without stopping, as grouped arrays can have gaps between the layers' places.
double Sum(const std::int32_t* ids, const float* amounts, int first, int last) {
  double t = 0.0;
  for (int i = first; i <= last; ++i)
    if (ids[i] != -1) t += amounts[i];
  return t;
}

// Slots up to the first empty one, of one layer.
double SlotSum(const ImportFormulaRecord& f, int layer) {
  double t = 0.0;
  for (int i = 0; i < 15 && f.slot_ids[i] != -1; ++i)
    if (f.slot_layer[i] == layer) t += f.slot_amounts[i];
  return t;
}

// The layer totals and the percentages of phase 2, in place.
void ToPercentages(ImportFormulaRecord& f) {
  const int code = f.coat_code;
  double B = 0.0, T = 0.0;
  bool two_layers = false;
  switch (code) {
    case 0:
      B = Sum(f.absorption_ids, f.absorption_amounts, 0, 5) + Sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
          Sum(f.pearl_ids, f.pearl_amounts, 0, 2) + Sum(f.flop_ids, f.flop_amounts, 0, 2) +
          Sum(f.aux_ids, f.aux_amounts, 0, 9);
      break;
    case 1:
      B = Sum(f.absorption_ids, f.absorption_amounts, 0, 5) + Sum(f.flop_ids, f.flop_amounts, 0, 0) +
          Sum(f.aux_ids, f.aux_amounts, 0, 9);
      break;
    case 2:
      two_layers = true;
      B = Sum(f.absorption_ids, f.absorption_amounts, 0, 3) + Sum(f.flop_ids, f.flop_amounts, 0, 0) +
          Sum(f.aux_ids, f.aux_amounts, 0, 4);
      T = Sum(f.absorption_ids, f.absorption_amounts, 4, 5) + Sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
          Sum(f.pearl_ids, f.pearl_amounts, 0, 2) + Sum(f.flop_ids, f.flop_amounts, 1, 2) +
          Sum(f.aux_ids, f.aux_amounts, 5, 9);
      break;
    case 3:
      two_layers = true;
      B = Sum(f.absorption_ids, f.absorption_amounts, 0, 3) + Sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
          Sum(f.pearl_ids, f.pearl_amounts, 0, 2) + Sum(f.flop_ids, f.flop_amounts, 0, 1) +
          Sum(f.aux_ids, f.aux_amounts, 0, 4);
      T = Sum(f.absorption_ids, f.absorption_amounts, 4, 5) + Sum(f.flop_ids, f.flop_amounts, 2, 2) +
          Sum(f.aux_ids, f.aux_amounts, 5, 9);
      break;
    case 200:
    case 201:
      B = SlotSum(f, 0) + Sum(f.aux_ids, f.aux_amounts, 0, 9);
      break;
    // Slot codes 202 to 205, the two-layer ones.
    default:
      two_layers = true;
      B = SlotSum(f, 0) + Sum(f.aux_ids, f.aux_amounts, 0, 4);
      T = SlotSum(f, 1) + Sum(f.aux_ids, f.aux_amounts, 5, 9);
      break;
  }
  // One material: its id and amount, and whether it belongs to the top layer.
  auto scale = [&](std::int32_t& id, float& amount, bool top_layer) {
    if (id == -1) return;
    const double total = top_layer ? T : B;
    // Avoids a division by zero. A base total of 0 empties the top layer as well, while a top
    // total of 0 empties only the top.
    if (B == 0.0 || total == 0.0) {
      id = -1, amount = 0.0f;
      return;
    }
    amount = static_cast<float>(amount * 100.0 / total);
  };
  const bool slot_form = code >= 200;
  // For slot codes these grouped places are all -1 and scale leaves them alone.
  for (int i = 0; i < 6; ++i) scale(f.absorption_ids[i], f.absorption_amounts[i], two_layers && i >= 4);
  for (int i = 0; i < 3; ++i) {
    scale(f.metallic_ids[i], f.metallic_amounts[i], two_layers && code == 2);
    scale(f.pearl_ids[i], f.pearl_amounts[i], two_layers && code == 2);
    // Code 2 has its top flop materials from place 1 and code 3 from place 2, as StoreFormula put
    // them.
    scale(f.flop_ids[i], f.flop_amounts[i], two_layers && (code == 2 ? i >= 1 : i >= 2));
  }
  if (slot_form)
    for (int i = 0; i < 15; ++i) scale(f.slot_ids[i], f.slot_amounts[i], two_layers && f.slot_layer[i] != 0);
  for (int i = 0; i < 10; ++i) scale(f.aux_ids[i], f.aux_amounts[i], two_layers && i >= 5);
  // A slot list ends at its first empty slot.
  for (int i = 0, out = 0; i < 15; ++i) {
    if (f.slot_ids[i] == -1) continue;
    if (out != i) {
      f.slot_ids[out] = f.slot_ids[i], f.slot_amounts[out] = f.slot_amounts[i];
      f.slot_layer[out] = f.slot_layer[i], f.slot_class[out] = f.slot_class[i];
      f.slot_ids[i] = -1, f.slot_amounts[i] = 0.0f, f.slot_layer[i] = 0, f.slot_class[i] = 0;
    }
    ++out;
  }
}

template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The entry whose header text 3 is `code`, among the hits of a text search; -1 for none.
int FindEntry(const std::string& code) {
  std::memset(&DBSearchCriteria, 0, sizeof DBSearchCriteria);
  SetText(DBSearchCriteria.header_pattern3, code);
  const int hits = SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  for (int i = 0; i < hits; ++i) {
    if (AccessDatabaseRecord(kDbRead, kPartAll, DBHitTable.entry[i], 0) != 0) continue;
    const auto text3 = HeaderTextField(core::DBHeaderRecordBuffer, 3);
    // The pattern search lets a code match texts that merely begin with it (and acts on
    // '*', '?' and ','); only the entry that carries exactly this code is the line's.
    if (std::string_view(text3.data(), text3.size()) != code) continue;
    // Copied out first, because ClearHitTable wipes the table they come from.
    const int entry = DBHitTable.entry[i];
    const std::int16_t step = DBHitTable.step[i], set = DBHitTable.set_code[i];
    ClearHitTable();
    DBHitTable.entry[0] = entry, DBHitTable.step[0] = step, DBHitTable.set_code[0] = set, DBHitTable.count = 1;
    return entry;
  }
  return -1;
}

// q is the number the next new entry gets. Each part is unpacked, changed in some fields and
// packed again, so an existing entry keeps what the text does not supply; for a new one the
// buffers are cleared first.
void RegisterLine(ImportLine& line, int& q) {
  ImportFormulaRecord& f = line.formula;
  ToPercentages(f);
  int entry = FindEntry(line.text.unique_code);
  const bool is_new = entry < 0;
  if (is_new) {
    entry = q;
    core::ClearDbHeaderBuffers();
    // Must come after FindEntry, which resets the criteria, and after the clear, which would wipe
    // the tolerances again.
    std::memcpy(core::DBHeaderRecordBuffer + layout::kHeaderTolerance, DBSearchCriteria.tolerance,
                sizeof DBSearchCriteria.tolerance);
    // A new entry carries no images of the entry registered before it.
    ClearEntryAndStepImageBlocks();
  }

  const bool spectrum = line.spectra[0][0] != 0.0f;
  // Clamped to the six geometries and 31 bands of the staged spectra, so the settings cannot drive
  // the loops past the arrays.
  const int geometries = std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, 6);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  float lab[10][3] = {};

  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  if (spectrum) {
    // Starts at zero, so bands beyond BandCount go into the Lab calculation as 0.
    double stored[kDBGeometries][31] = {};
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) {
        header.targetSpectra[g][b] = line.spectra[g][b];
        header.substrateSpectra[g][b] =
            static_cast<float>(core::StdSubstrateSpectraW[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
        stored[g][b] = line.spectra[g][b];
      }
    }
    core::ColourTriple v[kDBGeometries];
    if (geometries > 0)
      core::SpectraToLab(stored[0], 31, 31, static_cast<std::size_t>(geometries), v, core::kIlluminantCurrent,
                         core::kObserverCurrent);
    for (int g = 0; g < geometries; ++g)
      for (int c = 0; c < 3; ++c)
        header.targetLab[g][c] = lab[g][c] = static_cast<float>(v[g][static_cast<std::size_t>(c)]);
  }
  SetText(header.headerText3, line.text.unique_code);
  SetText(header.headerText1, line.text.coat_text);
  SetText(header.headerText2, line.text.name2);
  SetText(header.headerText4, line.text.name3);
  SetText(header.headerText5, line.text.name1);
  PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0);

  if (is_new) core::ClearDbStepBuffers();
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  if (spectrum) {
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) {
        // The step gets the same spectra and Lab values as the header's target, so the imported
        // formula's trial equals its target.
        step.trialSpectra[g][b] = header.targetSpectra[g][b];
        step.substrateSpectra[g][b] = header.substrateSpectra[g][b];
      }
    for (int g = 0; g < geometries; ++g)
      for (int c = 0; c < 3; ++c) step.trialLab[g][c] = lab[g][c];
    step.status = kStatusImported;
  }
  // Comes after the imported status so that the deletion mark wins. Only the first character
  // counts, and a lower-case "d" has no effect.
  if (!line.text.status_flag.empty() && line.text.status_flag[0] == 'D') step.status = kStatusDeleted;
  step.coatCode = static_cast<std::int16_t>(f.coat_code);
  if (!core::IsSlotCoatCode(f.coat_code)) {
    // The whole grouped view, so that nothing of an earlier formula form stays.
    std::fill(std::begin(step.absorptionIds), std::end(step.absorptionIds), -1);
    std::fill(std::begin(step.absorptionAmounts), std::end(step.absorptionAmounts), 0.0f);
    for (auto* ids : {step.metallicIds, step.pearlIds, step.flopIds}) std::fill(ids, ids + 6, -1);
    for (auto* amounts : {step.metallicAmounts, step.pearlAmounts, step.flopAmounts})
      std::fill(amounts, amounts + 6, 0.0f);
    // The import fills at most six absorption places and three in each other group; the rest stay
    // empty from the fill above.
    std::copy(f.absorption_ids, f.absorption_ids + 6, step.absorptionIds);
    std::copy(f.absorption_amounts, f.absorption_amounts + 6, step.absorptionAmounts);
    std::copy(f.metallic_ids, f.metallic_ids + 3, step.metallicIds);
    std::copy(f.metallic_amounts, f.metallic_amounts + 3, step.metallicAmounts);
    std::copy(f.pearl_ids, f.pearl_ids + 3, step.pearlIds);
    std::copy(f.pearl_amounts, f.pearl_amounts + 3, step.pearlAmounts);
    std::copy(f.flop_ids, f.flop_ids + 3, step.flopIds);
    std::copy(f.flop_amounts, f.flop_amounts + 3, step.flopAmounts);
  } else {
    // The slots go to the second step buffer and the coat code to the first, so both must be
    // packed before the step is written.
    DBSlotView view{};
    std::fill(std::begin(view.slotIds), std::end(view.slotIds), std::int16_t{-1});
    for (int i = 0; i < 15; ++i) {
      view.slotIds[i] = static_cast<std::int16_t>(f.slot_ids[i]);
      view.slotLayer[i] = f.slot_layer[i];
      view.slotClass[i] = f.slot_class[i];
      view.slotAmounts[i] = f.slot_amounts[i];
    }
    PackSlotView(view, core::DBStepRecordBuffer2);
  }
  PackStepRecord(step, core::DBStepRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartStep, entry, 0);

  if (is_new) core::ClearDbIndexBuffer();
  DBIndexRecord index;
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  // An existing entry keeps the id it has.
  if (is_new) index.entryId = q;
  const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                          header.headerText5};
  for (int k = 0; k < 5; ++k)
    SetIndexShortText(index.shortText[k], std::string_view(texts[k], layout::kHeaderTextWidth[k]));
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = ColourTagValue(step.trialLab[1 + 2 * a][c]);
  PackIndexRecord(index, core::DBIndexRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartIndex, entry, 0);

  if (is_new) core::ClearDbCommentBuffer();
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  // Auxiliary materials are kept in the comment record, for both formula forms, with places 5 to 9
  // for the top layer of two-layer kinds.
  for (int i = 0; i < 10; ++i) {
    comment.auxMaterialIds[i] = static_cast<std::int16_t>(f.aux_ids[i]);
    comment.auxMaterialAmounts[i] = f.aux_ids[i] == -1 ? 0.0f : f.aux_amounts[i];
  }
  PackCommentRecord(comment, core::DBCommentRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartComment, entry, 0);
  // Advances only for new entries, so the numbers stay consecutive when updates come in between.
  if (is_new) ++q;
}

}  // namespace

void ImportDatabaseText() {
  const std::string folder = core::DataFolder + "\\csv\\";
  const auto file = platform::fs::ReadWholeFile(folder + "TamberDB.txt");
  if (!file) {
    Message("Can't Open FormData !!");
    return;
  }
  const std::string log_path = folder + "ErroLog.csv";
  // An empty log is written before the parsing to find out early whether the folder can be
  // written; the full log replaces it afterwards.
  if (!platform::fs::WriteFileAtomically(log_path, std::string_view())) {
    Message("Can't Open ErroLog !!");
    return;
  }
  std::string log;
  // All lines are staged before the first one is registered, so the failures handled below still
  // leave the database unchanged.
  std::vector<ImportLine> lines = StageImportLines(std::string(file->begin(), file->end()), log);
  platform::fs::WriteFileAtomically(log_path, log);

  const std::string log2_path = folder + "ErroLog2.csv";
  if (!platform::fs::WriteFileAtomically(log2_path, std::string_view("Data Base Setting Start,\r\n"))) {
    Message("Can't Open FormData !!");
    return;
  }
  MakeSearchIndexCurrent(kGeneralSet);
  // Entries count from 0, so with 120 index records the first new entry gets number 120.
  int q = std::max(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 0);
  for (ImportLine& line : lines) RegisterLine(line, q);
  platform::fs::WriteFileAtomically(log2_path,
                                    std::string_view("Data Base Setting Start,\r\nData Base Convert Completed.\r\n"));
  Message("Data Convert Completed.");
  Message("Please restart Tessaline.");
}

}  // namespace database
