/*
 * Imports colorant formulas with their measured curves from a text file into a database set, one
 * entry per group of six lines. The lines are split into fields, the colorant entries are
 * collected, and one or two passes chosen by paint structure place them in fixed slots of a
 * formula. The amounts are then scaled to percent per layer, and header, step, index and comment
 * records are written in that order. Records travel through the shared core buffers and the set
 * through a core global, so two conversions must not overlap. The substrate spectra and measuring
 * conditions must be loaded beforehand.
 */
#include "database/user_db_convert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

// A line without a CR is cut here too, since find then gives npos and the smaller of the two wins.
constexpr std::size_t kMaxLine = 4999;
constexpr int kMaxFields = 60;
constexpr std::size_t kMaxField = 63;
constexpr int kLines = 6;

// The first four values double as the category index of the colorant tables and as the index into
// Pass::kinds. kAx has no lookup of its own: Walk reaches it from kFlop.
enum Kind { kAbs = 0, kMet, kPearl, kFlop, kAx, kKinds };
// Slots a stored formula has per kind. They bound the record arrays whatever a pass's limit says.
constexpr int kSlots[kKinds] = {6, 3, 3, 3, 10};

// The layer is a bit, 1 or 2, so that it can be tested against Pass::layers.
struct Entry {
  int layer;
  std::string name;
  double amount;
};

// An id of -1 marks an empty slot. Gaps are normal: a "3C" base with two kAbs colorants leaves
// slots 2 and 3 empty, because the top starts at slot 4.
struct Formula {
  std::int32_t ids[kKinds][10];
  double amounts[kKinds][10];
};

// One walk over the entries of some layers: the kinds looked up, the counts it starts from,
// the limits and the log lines.
struct Pass {
  int layers;  // 1 layer 1, 2 layer 2, 3 both
  bool kinds[4];
  // A top pass starts at the base pass's limit for the kinds both layers share, so each layer owns
  // a fixed slot range. These numbers and those in TopSlot must change together.
  int start[kKinds];
  // Compared with the count including its start: a "3C" top starting at 4 with limit 6 takes two
  // kAbs colorants.
  int limit[kKinds];
  const char* missing;
  // Null for kinds the pass does not look up, whose count stays at its start and cannot pass the
  // limit.
  const char* over[kKinds];
};

// Paint structures: 0 "2C", 1 "2S", 2 "3C", 3 "CD".
const Pass kPasses[4][2] = {
    {{3,
      {true, true, true, true},
      {},
      {6, 3, 3, 3, 10},
      "2Coat:Matrial Missing,ID=%s,CODE=%s,\r\n",
      {"2Coat Abs Pig. more than 6,ID=%s,\r\n", "2Coat Metallic more than 3,ID=%s,\r\n",
       "2Coat Pearl more than 3,ID=%s,\r\n", "2Coat Flop more than 3,ID=%s,\r\n", "2Coat AX more than 10,ID=%s,\r\n"}},
     {}},
    {{1,
      {true, false, false, true},
      {},
      {6, 0, 0, 1, 10},
      "Solid:Matrial Missing,ID=%s,CODE=%s,\r\n",
      {"Solid Abs Pig. more than 6,ID=%s,\r\n", nullptr, nullptr, "Solid Flop more than 1,ID=%s,\r\n",
       "Solid AX more than 10,ID=%s,\r\n"}},
     {}},
    {{1,
      {true, false, false, true},
      {},
      {4, 0, 0, 1, 5},
      "3Coat:Matrial Missing in Base,ID=%s,CODE=%s,\r\n",
      {"3Coat Base Abs Pig. more than 4,ID=%s,\r\n", nullptr, nullptr, "3Coat Base Flop more than 1,ID=%s,\r\n",
       "3Coat Base AX more than 5,ID=%s,\r\n"}},
     {2,
      {true, true, true, true},
      {4, 0, 0, 1, 5},
      {6, 3, 3, 3, 10},
      "3Coat:Matrial Missing in Top,ID=%s,CODE=%s,\r\n",
      {"3Coat Top Abs Pig. more than 2,ID=%s,\r\n", "3Coat Top Metallic more than 3,ID=%s,\r\n",
       "3Coat Top Pearl more than 3,ID=%s,\r\n", "3Coat Top Flop more than 2,ID=%s,\r\n",
       "3Coat Top AX more than 5,ID=%s,\r\n"}}},
    {{1,
      {true, true, true, true},
      {},
      {4, 3, 3, 2, 5},
      "Candy:Matrial Missing in Base,ID=%s,CODE=%s,\r\n",
      {"Candy Base Abs Pig. more than 4,ID=%s,\r\n", "Candy Base Metallic more than 3,ID=%s,\r\n",
       "Candy Base Pearl more than 3,ID=%s,\r\n", "Candy Base Flop more than 2,ID=%s,\r\n",
       "Candy Base AX more than 5,ID=%s,\r\n"}},
     {2,
      {true, false, false, true},
      {4, 0, 0, 2, 5},
      {6, 0, 0, 3, 10},
      "Candy:Matrial Missing in Top,ID=%s,CODE=%s,\r\n",
      {"Candy Top Abs Pig. more than 2,ID=%s,\r\n", nullptr, nullptr, "Candy Top Flop more than 1,ID=%s,\r\n",
       "Candy Top AX more than 5,ID=%s,\r\n"}}},
};

// Whether kept slot `slot` of `kind` belongs to the top layer of the structure.
bool TopSlot(int structure, int kind, int slot) {
  // The thresholds 4, 1 and 5 are the starts of the "3C" top pass. Metallics and pearls are looked
  // up in that top pass alone, so all their slots are top.
  if (structure == 2)
    return (kind == kAbs && slot >= 4) || kind == kMet || kind == kPearl || (kind == kFlop && slot >= 1) ||
           (kind == kAx && slot >= 5);
  // In "CD" the metallics and pearls sit in the base, so they fall through to false.
  if (structure == 3) return (kind == kAbs && slot >= 4) || (kind == kFlop && slot >= 2) || (kind == kAx && slot >= 5);
  return false;
}

// Formats twice, first to measure and then to write; the terminator lands on the string's own. A
// format with a single %s ignores the surplus code argument. A formatting error gives an empty
// string.
std::string Formatted(const char* format, const std::string& id, const std::string& code = {}) {
  const int n = std::snprintf(nullptr, 0, format, id.c_str(), code.c_str());
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, format, id.c_str(), code.c_str());
  return out;
}

// The fields of a line: split at ';', at most 60 fields of at most 63 characters each.
std::vector<std::string> Fields(std::string_view line) {
  // Empty fields are kept so that positions stay fixed: "a;;b" gives three fields, and an empty
  // line gives one empty field. Whatever follows the 60th field is dropped.
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (static_cast<int>(fields.size()) < kMaxFields) {
    const std::size_t end = line.find(';', start);
    const std::string_view f = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    fields.emplace_back(f.substr(0, std::min(f.size(), kMaxField)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

// Short lines are legal: a field past the end reads as empty, and through NumberOf as 0, as does
// text that is not a number.
std::string FieldOf(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }
double NumberOf(const std::vector<std::string>& f, std::size_t i) { return std::atof(FieldOf(f, i).c_str()); }

// The colorant id of a name in a category (exact, case-sensitive), -1 when none holds it.
int Lookup(int category, const std::string& name) {
  // An empty name would otherwise match any slot whose table name is empty.
  if (name.empty()) return -1;
  // With duplicate names the lowest id wins.
  for (int id = 0; id < core::kColorantSlots; ++id)
    if (std::strncmp(core::ColorantName[category][id], name.c_str(), 64) == 0) return id;
  return -1;
}

// Walks one pass; false (after the log lines) when the record is rejected.
bool Walk(const Pass& pass, const std::vector<Entry>& entries, const std::string& id, Formula& f, std::string& log) {
  int count[kKinds];
  std::copy(std::begin(pass.start), std::end(pass.start), count);
  for (const Entry& e : entries) {
    if ((pass.layers & e.layer) == 0) continue;
    int kind = -1, cid = -1;
    // The first enabled category holding the name wins, in enum order; the loop stops there, so
    // cid keeps the matching id.
    for (int k = 0; k < 4 && kind < 0; ++k)
      if (pass.kinds[k] && (cid = Lookup(k, e.name)) >= 0) kind = k;
    // A name known only in a category this pass leaves out also ends here, for example a metallic
    // in a "2S" record. The first such name ends the walk, so later ones are not logged.
    if (kind < 0) {
      log += Formatted(pass.missing, id, e.name);
      return false;
    }
    // These roles move a flop colorant to kAx before counting, so it uses up that kind's limit and
    // not the flop's.
    if (kind == kFlop && (core::FfLayerRole[cid] == 3 || core::FfLayerRole[cid] == 5)) kind = kAx;
    // Counting goes on past the limit although nothing more is stored; the check after the loop
    // needs the excess.
    const int slot = count[kind]++;
    if (slot < pass.limit[kind] && slot < kSlots[kind]) {
      f.ids[kind][slot] = cid;
      f.amounts[kind][slot] = e.amount;
    }
  }
  // Each exceeded kind gets its own log line before the record is rejected.
  bool ok = true;
  for (int k = 0; k < kKinds; ++k)
    if (count[k] > pass.limit[k] && pass.over[k] != nullptr) {
      log += Formatted(pass.over[k], id);
      ok = false;
    }
  return ok;
}

// Clears the whole field first and copies at most width - 1 characters, so the text stays
// terminated and no old bytes follow it. The width must be at least 1.
void SetText(char* field, std::size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

}  // namespace

int ConvertUserDatabaseText(int set, const std::uint8_t (&tolerance)[core::kToleranceRecordSize]) {
  const auto message = [](const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); };
  const auto file = platform::fs::ReadWholeFile(core::DataFolder + "\\Data\\Data.txt");
  if (!file) {
    message("Can't Open FormData !!");
    return -1;
  }
  const std::string log_path = core::DataFolder + "\\csv\\ErroLog.csv";
  // Empties the log before any database access, so an unwritable log stops the run with the set
  // unchanged.
  if (!platform::fs::WriteFileAtomically(log_path, std::string_view())) {
    message("Can't Open ErroLog !!");
    return -1;
  }
  std::string log = "Data Start.\r\n";

  // The lines, each up to its first CR.
  std::vector<std::string> lines;
  const std::string text(file->begin(), file->end());
  // A last line without a newline still counts, and a final newline adds no empty line.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    line = line.substr(0, std::min(line.find('\r'), kMaxLine));
    lines.push_back(std::move(line));
    pos = end + 1;
  }

  // AccessDatabaseRecord is not passed a set, so the selector has to be in place before the first
  // call.
  core::DBSetSelector = static_cast<std::int16_t>(set);
  // New entries follow the set's existing ones.
  int e = std::max(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 0);
  const int first = e;
  // The limits match the arrays indexed below: ten geometries, 31 bands.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (std::size_t r = 1; r + kLines <= lines.size(); r += kLines) {
    std::vector<std::string> f[kLines];
    for (int l = 0; l < kLines; ++l) f[l] = Fields(lines[r + static_cast<std::size_t>(l)]);
    const std::string id = FieldOf(f[0], 0);
    const std::string code = FieldOf(f[0], 5);
    // An unknown or empty code is treated as "2C".
    const int structure = code == "2S" ? 1 : code == "3C" ? 2 : code == "CD" ? 3 : 0;
    std::vector<Entry> entries;
    // Each line carries two triples of layer, name and amount, at fields 44 to 46 and 47 to 49.
    // The first triples of all six lines come before the second ones, and this order decides the
    // slots.
    for (int group = 0; group < 2; ++group)
      for (int l = 0; l < kLines; ++l) {
        const std::string layer = FieldOf(f[l], 44 + 3 * group);
        if (layer.empty() || (layer[0] != '1' && layer[0] != '2')) continue;
        entries.push_back(
            {layer[0] == '1' ? 1 : 2, FieldOf(f[l], 45 + 3 * group).substr(0, 31), NumberOf(f[l], 46 + 3 * group)});
      }
    // Both passes fill the same formula, so the empty marks are set once, before the first.
    Formula formula;
    for (int k = 0; k < kKinds; ++k)
      for (int s = 0; s < 10; ++s) formula.ids[k][s] = -1, formula.amounts[k][s] = 0;
    // Entries of a layer the pass does not cover are passed over without a log line, such as layer
    // 2 in a "2S" record.
    bool accepted = Walk(kPasses[structure][0], entries, id.substr(0, 63), formula, log);
    if (accepted && (structure == 2 || structure == 3))
      accepted = Walk(kPasses[structure][1], entries, id.substr(0, 63), formula, log);
    if (!accepted) continue;
    double sums[2] = {0, 0};
    for (int k = 0; k < kKinds; ++k)
      for (int s = 0; s < kSlots[k]; ++s)
        if (formula.ids[k][s] >= 0) sums[TopSlot(structure, k, s) ? 1 : 0] += formula.amounts[k][s];
    // A layer whose amounts sum to zero cannot be scaled, so the record is dropped, without a log
    // line. Single-pass structures have no top slots, so their second sum is not tested.
    if (sums[0] == 0 || ((structure == 2 || structure == 3) && sums[1] == 0)) continue;
    // Each layer is scaled to 100 on its own: base amounts 30 and 10 become 75 and 25, while a
    // lone top amount of 5 becomes 100.
    for (int k = 0; k < kKinds; ++k)
      for (int s = 0; s < kSlots[k]; ++s)
        if (formula.ids[k][s] >= 0)
          formula.amounts[k][s] = formula.amounts[k][s] * 100.0 / sums[TopSlot(structure, k, s) ? 1 : 0];

    // The records of the entry.
    core::ClearDbHeaderBuffers();
    DBHeaderRecord header;
    // Unpacking the cleared buffer gives the fields not set below their starting content.
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    // The file's field order differs from the header's text numbering. Field 3 goes to the comment
    // record, and field 5 is the structure code read above.
    SetText(header.headerText2, 32, FieldOf(f[0], 0).substr(0, 31));
    SetText(header.headerText4, 32, FieldOf(f[0], 1).substr(0, 31));
    SetText(header.headerText1, 64, FieldOf(f[0], 2));
    SetText(header.headerText3, 64, FieldOf(f[0], 4));
    SetText(header.headerText5, 32, FieldOf(f[0], 6).substr(0, 31));
    // The panel was measured at every geometry, also those the file has no spectra for.
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b)
        header.substrateSpectra[g][b] =
            static_cast<float>(core::StdSubstrateSpectraW[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    // The file has six geometries; further ones stay zero.
    for (int g = 0; g < std::min(geometries, kLines); ++g) {
      // Bands beyond the configured count stay zero, since the whole curve goes into the Lab
      // conversion.
      double curve[31] = {};
      for (int b = 0; b < bands; ++b) {
        // The file holds percent, so 45.5 becomes 0.455. The 31 bands fill fields 13 to 43, right
        // before the first colorant triple. Rounding to float first makes the Lab values match the
        // stored spectrum.
        curve[b] = static_cast<float>(NumberOf(f[g], 13 + static_cast<std::size_t>(b)) / 100.0);
        header.targetSpectra[g][b] = static_cast<float>(curve[b]);
      }
      const core::ColourTriple lab = core::SpectrumToLab(curve);
      for (int c = 0; c < 3; ++c) header.targetLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
    }
    std::memcpy(header.tolerance, tolerance, sizeof header.tolerance);
    // The write call receives only the part and entry number, so the record must be packed into
    // its shared buffer first. The same holds for the three records below.
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    // After a failed write the entry's later records are not written: an index record would
    // count an entry whose header or step is missing. The next record takes the same number.
    bool written = AccessDatabaseRecord(kDbWrite, kPartHeader, e, 0) == 0;

    core::ClearDbStepBuffers();
    DBStepRecord step;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    // The file brings one set of curves per record, so the trial starts out equal to the target.
    std::memcpy(step.trialSpectra, header.targetSpectra, sizeof step.trialSpectra);
    std::memcpy(step.substrateSpectra, header.substrateSpectra, sizeof step.substrateSpectra);
    std::memcpy(step.trialLab, header.targetLab, sizeof step.trialLab);
    // The arrays follow the order of Kind. kAx has no place in the step and goes into the comment
    // record.
    std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
    float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
    for (int k = 0; k < 4; ++k)
      for (int s = 0; s < kSlots[k]; ++s) {
        ids[k][s] = formula.ids[k][s];
        amounts[k][s] = formula.ids[k][s] >= 0 ? static_cast<float>(formula.amounts[k][s]) : 0.0f;
      }
    step.status = kStatusImported;
    step.coatCode = static_cast<std::int16_t>(structure);
    PackStepRecord(step, core::DBStepRecordBuffer);
    written = written && AccessDatabaseRecord(kDbWrite, kPartStep, e, 0) == 0;

    core::ClearDbIndexBuffer();
    DBIndexRecord index;
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    index.entryId = e;
    const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                            header.headerText5};
    // Must match the widths given to SetText above, as each view spans its whole field.
    const std::size_t widths[5] = {64, 32, 64, 32, 32};
    for (int k = 0; k < 5; ++k) SetIndexShortText(index.shortText[k], std::string_view(texts[k], widths[k]));
    // Tags come from every second geometry, starting at the shift. A row past the ten stored ones
    // gives 0: a shift of 6 would read rows 6 and 8 and leave the third tag 0.
    const int p = TagAngleShift(geometries);
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c)
        index.stepColourTag[0][a][c] = p + 2 * a < 10 ? ColourTagValue(step.trialLab[p + 2 * a][c]) : 0;
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    written = written && AccessDatabaseRecord(kDbWrite, kPartIndex, e, 0) == 0;

    core::ClearDbCommentBuffer();
    DBCommentRecord comment;
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    SetText(comment.comment, sizeof comment.comment, FieldOf(f[0], 3));
    // Sg, Si, Sa at 15, 45 and 75 degrees (lines 1, 3, 4), then G.
    const int texture_lines[3] = {1, 3, 4};
    for (int a = 0; a < 3; ++a) {
      const std::vector<std::string>& l = f[texture_lines[a]];
      comment.targetTexture[3 * a] = static_cast<float>(NumberOf(l, 11));
      comment.targetTexture[3 * a + 1] = static_cast<float>(NumberOf(l, 10));
      comment.targetTexture[3 * a + 2] = static_cast<float>(NumberOf(l, 9));
    }
    comment.targetTexture[9] = static_cast<float>(NumberOf(f[1], 12));
    std::copy(std::begin(comment.targetTexture), std::end(comment.targetTexture), comment.stepTexture);
    // kDBAuxMaterials must not exceed the ten columns of a Formula row.
    for (int s = 0; s < kDBAuxMaterials; ++s) {
      comment.auxMaterialIds[s] = static_cast<std::int16_t>(formula.ids[kAx][s]);
      comment.auxMaterialAmounts[s] = formula.ids[kAx][s] >= 0 ? static_cast<float>(formula.amounts[kAx][s]) : 0.0f;
    }
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    written = written && AccessDatabaseRecord(kDbWrite, kPartComment, e, 0) == 0;
    // The number advances only after all four writes succeed, which keeps entry numbers free of
    // gaps and makes e - first the count returned.
    if (written) ++e;
  }
  log += "Data End.\r\n";
  // The messages were gathered in memory, so this one write replaces the file emptied at the
  // start.
  platform::fs::WriteFileAtomically(log_path, log);
  // A failure here shows a message but does not change the result, as the entries are already
  // stored.
  if (!platform::fs::WriteFileAtomically(core::DataFolder + "\\csv\\ErroLog2.csv",
                                         "Data Base Setting Start,\r\nData Base Convert Completed.\r\n")) {
    message("Can't Open FormData !!");
  }
  // Skipped when nothing was added. The set counts from 0 here and is passed on counted from 1.
  if (e > first) ManageDatabaseEntry(4, set + 1, 0);
  return e - first;
}

}  // namespace database
