// READ_HISTORY, DELETE, SET_HISTORY_DB, DELETE_DB and SET_COMMAND_DB: a work's history
// steps and the private formula database, driven by command files. Each returns 0, or -1
// for "5:ERROR"; a refused command writes nothing.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/result_file.h"
#include "app/editions/command_file/target_commands.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {

namespace {

using commandfile::CommandRow;

bool ValidWork() { return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount; }
bool ValidStep() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }

// Every database command works on the private set.
void MakePrivateSetCurrent() {
  core::DBViewSet = database::kPrivateSet;
  database::MakeSearchIndexCurrent(database::kPrivateSet);
}

void RebuildPrivateIndex() { database::ManageDatabaseEntry(4, 2, 0); }

int PrivateEntryCount() { return database::AccessDatabaseRecord(database::kDbCount, database::kPartIndex, 0, 0); }

bool StepHasReflectance(const core::HistoryRecord& h) {
  for (int g = 0; g < commandfile::kCommandGeometries; ++g)
    for (double r : h.TrialSpectra[static_cast<std::size_t>(g)])
      if (r != 0.0) return true;
  return false;
}

template <std::size_t N, std::size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
  platform::text::CopyToField(platform::text::FromField(from), to);
}

}  // namespace

int COrbanthDlgTMB::ReadHistoryCommand() {
  if (!ValidWork() || !ValidStep()) return -1;
  if (core::AccessHistoryData(core::CurrentWork, core::CurrentHistoryStep, core::kHistoryRead) != 0) return -1;
  return commandfile::WriteHistoryResult();
}

int COrbanthDlgTMB::DeleteHistoryStep() {
  if (!ValidWork() || !ValidStep()) return -1;
  core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
  for (auto& curve : h.TrialSpectra) curve.fill(0.0);
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  std::fill(std::begin(h.Formula.Amounts), std::end(h.Formula.Amounts), 0.0);
  std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
  std::fill(std::begin(h.ExtraAmounts), std::end(h.ExtraAmounts), 0.0f);
  std::fill(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(h.Slots.Layers), std::end(h.Slots.Layers), std::uint8_t{0});
  std::fill(std::begin(h.Slots.Classes), std::end(h.Slots.Classes), std::uint8_t{0});
  std::fill(std::begin(h.Slots.Amounts), std::end(h.Slots.Amounts), 0.0);
  std::fill_n(engine::GroupedAdditions(h), core::kGroupedSlots, 0.0);
  std::fill_n(engine::SlotAdditions(h), core::kSlotCount, 0.0);
  std::fill_n(engine::AdditiveAdditions(h), core::kExtraMaterials, 0.0f);
  // The batch figures, except the second layer's batch quantity.
  engine::WeightBeforeAdding(h) = 0.0;
  engine::OtherMaterialsWeight(h) = 0.0;
  engine::FinalWeight(h) = 0.0;
  engine::BaseWeightBeforeAdding(h) = 0.0;
  engine::BaseOtherMaterialsWeight(h) = 0.0;
  h.TrialKind = 0;
  return core::AccessHistoryData(core::CurrentWork, core::CurrentHistoryStep, core::kHistoryWrite) == 0 ? 0 : -1;
}

int COrbanthDlgTMB::SetHistoryDatabase() {
  if (!ValidWork() || !ValidStep()) return -1;
  const int step = core::CurrentHistoryStep;
  // Registering an empty step would put a black entry into the database.
  if (core::HistoryTable[step].TrialKind == 0 || !StepHasReflectance(core::HistoryTable[step])) {
    core::WriteUserOperationLog("SET_HISTORY_DB: step %d of work %d holds no trial", step, core::CurrentWork + 1);
    return -1;
  }
  MakePrivateSetCurrent();
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  database::DBSearchCriteriaRecord& c = database::DBSearchCriteria;
  CopyText(c.header_pattern1, w.HeaderText1);  // product name
  CopyText(c.header_pattern2, w.HeaderText2);  // colour code
  CopyText(c.header_pattern3, w.HeaderText3);  // product ID
  CopyText(c.header_pattern4, w.HeaderText4);  // car maker
  CopyText(c.header_pattern5, w.HeaderText5);  // car-maker colour code

  // Only the given step is registered as measured. The kinds are put back afterwards: they
  // are the work's, and a later click must not store them.
  std::int32_t kinds[core::kHistorySteps];
  for (int t = 0; t < core::kHistorySteps; ++t) {
    kinds[t] = core::HistoryTable[t].TrialKind;
    core::HistoryTable[t].TrialKind = 0;
  }
  core::HistoryTable[step].TrialKind = 2;
  const int result = database::ManageDatabaseEntry(1, 0, core::CurrentWork);
  for (int t = 0; t < core::kHistorySteps; ++t) core::HistoryTable[t].TrialKind = kinds[t];
  if (result != 0) return -1;
  RebuildPrivateIndex();
  return 0;
}

int COrbanthDlgTMB::DeleteDatabaseEntry() {
  // Only a whole entry number is taken: reading a row for its leading digits ("12x", "12.5",
  // or 0 for a row without any) would toggle an entry that the peer never named.
  const auto number = commandfile::ParseNumber(CommandRow(1));
  if (!number || *number != std::trunc(*number)) return -1;
  core::DBSetSelector = database::kPrivateSet;
  database::MakeSearchIndexCurrent(database::kPrivateSet);
  // Entries are numbered from 0, so the count itself names none. A number outside the set is
  // answered here rather than by the read, whose "Data Error." box would hold the unattended
  // command loop until someone closes it. The parsed value is tested before it becomes an int.
  if (*number < 0 || *number >= PrivateEntryCount()) return -1;
  const int entry = static_cast<int>(*number);
  if (database::ManageDatabaseEntry(3, entry, 0) != 0) return -1;
  RebuildPrivateIndex();
  return 0;
}

// --- SET_COMMAND_DB

namespace {

enum class Kind { kTwoCoat, kSolid, kThreeCoat, kCandy, kLayeredSpecial };

std::optional<Kind> KindOfCode(const std::string& code) {
  static const struct {
    const char* prefix;
    Kind kind;
  } kCodes[] = {{"2CM/P", Kind::kTwoCoat}, {"3CM/P", Kind::kThreeCoat}, {"3CWE", Kind::kLayeredSpecial},
                {"1CS", Kind::kSolid},     {"2CS", Kind::kSolid},       {"3CS", Kind::kThreeCoat},
                {"3CP", Kind::kThreeCoat}, {"3CC", Kind::kCandy}};
  for (const auto& c : kCodes)
    if (code.rfind(c.prefix, 0) == 0) return c.kind;
  return std::nullopt;
}

struct EntryMaterial {
  commandfile::Material material;
  int layer;  // 0 base, 1 top
  float amount;
};

struct EntryFormula {
  std::vector<EntryMaterial> slots;  // every material but the additives, in row order
  std::vector<EntryMaterial> base_additives, top_additives;
  int count[2][4] = {};  // per layer and category
  bool base = false, top = false;
};

constexpr int kMaxEntryRows = 24;

std::optional<EntryFormula> ReadEntryFormula(int first, std::string& reason) {
  const auto rows = commandfile::ReadFormulaRows(first, kMaxEntryRows, 63);
  if (!rows) {
    reason = "formula rows missing fields, not numeric or more than 24";
    return std::nullopt;
  }
  EntryFormula f;
  for (const commandfile::FormulaRow& row : *rows) {
    if (row.layer != "L" && row.layer != "U") {
      reason = "a layer letter other than L and U";
      return std::nullopt;
    }
    const int layer = row.layer == "L" ? 0 : 1;
    (layer == 0 ? f.base : f.top) = true;
    const auto m =
        commandfile::MatchMaterial(row.name, {core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl});
    if (!m) {
      reason = "material missing: " + row.name;
      return std::nullopt;
    }
    const EntryMaterial e{*m, layer, static_cast<float>(row.amount)};
    if (m->additive()) {
      (layer == 0 ? f.base_additives : f.top_additives).push_back(e);
      if (f.base_additives.size() + f.top_additives.size() > 10 || f.top_additives.size() > 5) {
        reason = "more than 10 additives, or more than 5 in the top";
        return std::nullopt;
      }
      continue;
    }
    if (f.slots.size() == database::kDBSlots) {
      reason = "more than 15 materials";
      return std::nullopt;
    }
    f.slots.push_back(e);
    ++f.count[layer][m->category];
  }
  return f;
}

// Whether the grouped form (6 absorption, 3 metallic, 3 pearl, 3 flop-control positions)
// holds the formula with each layer in its own positions.
bool FitsGrouped(Kind kind, const EntryFormula& f) {
  using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
  const auto& b = f.count[0];
  const auto& t = f.count[1];
  switch (kind) {
    case Kind::kTwoCoat:
    case Kind::kSolid:
      return b[kAbsorption] <= 6 && b[kMetallic] <= 3 && b[kPearl] <= 3 && b[kFlopControl] <= 3;
    case Kind::kThreeCoat:
      return b[kAbsorption] <= 4 && b[kMetallic] == 0 && b[kPearl] == 0 && b[kFlopControl] <= 1 &&
             t[kAbsorption] <= 2 && t[kMetallic] <= 3 && t[kPearl] <= 3 && t[kFlopControl] <= 1;
    case Kind::kCandy:
      return b[kAbsorption] <= 4 && b[kMetallic] <= 3 && b[kPearl] <= 3 && b[kFlopControl] <= 2 &&
             t[kAbsorption] <= 2 && t[kMetallic] == 0 && t[kPearl] == 0 && t[kFlopControl] <= 1;
    case Kind::kLayeredSpecial:
      return false;
  }
  return false;
}

// The first grouped position of each category in a layer, as the layered coat types lay it
// out (the base's absorption from 0 and the top's from 4, and so on), whichever layer the
// rows begin with: filled from position 0 in row order, a top absorption after three base
// ones would land in a base position and the entry would hold another formula.
int GroupStart(Kind kind, int layer, int category) {
  if (layer == 0) return 0;
  if (category == core::kAbsorption) return 4;
  if (category == core::kFlopControl) return kind == Kind::kCandy ? 2 : 1;
  return 0;
}

std::int16_t CoatCode(Kind kind, bool grouped) {
  switch (kind) {
    case Kind::kTwoCoat:
      return grouped ? database::kCoatTwoCoat : 200;
    case Kind::kSolid:
      return grouped ? database::kCoatSolid : 201;
    case Kind::kThreeCoat:
      return grouped ? database::kCoatThreeCoat : 202;
    case Kind::kCandy:
      return grouped ? database::kCoatCandy : 203;
    case Kind::kLayeredSpecial:
      return 204;
  }
  return 204;
}

void PutGrouped(database::DBStepRecord& s, int category, int position, const EntryMaterial& m) {
  switch (category) {
    case core::kAbsorption:
      s.absorptionIds[position] = m.material.id, s.absorptionAmounts[position] = m.amount;
      break;
    case core::kMetallic:
      s.metallicIds[position] = m.material.id, s.metallicAmounts[position] = m.amount;
      break;
    case core::kPearl:
      s.pearlIds[position] = m.material.id, s.pearlAmounts[position] = m.amount;
      break;
    default:
      s.flopIds[position] = m.material.id, s.flopAmounts[position] = m.amount;
      break;
  }
}

// The entry number after the last, as a registration gives it.
std::int32_t NextEntryId(int count) {
  if (count <= 0) return 0;
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartIndex, count - 1, 0) != 0) return count;
  database::DBIndexRecord last;
  database::UnpackIndexRecord(core::DBIndexRecordBuffer, last);
  return last.entryId + 1;
}

int Refuse(const std::string& reason) {
  core::WriteUserOperationLog("SET_COMMAND_DB refused: %s", reason.c_str());
  return -1;
}

}  // namespace

int COrbanthDlgTMB::SetCommandDatabase() {
  // Everything is read and checked before a buffer is touched.
  const auto kind = KindOfCode(CommandRow(4));
  if (!kind) return Refuse("no known coat kind code");
  const auto sample = commandfile::ReadCommandSample(5, 128);
  if (!sample) return Refuse("reflectance or texture rows missing or not numeric");
  std::string reason;
  const auto formula = ReadEntryFormula(5 + sample->rows, reason);
  if (!formula) return Refuse(reason);
  const EntryFormula& f = *formula;
  if (!f.base) return Refuse("no base row");
  const bool layered = *kind == Kind::kThreeCoat || *kind == Kind::kCandy || *kind == Kind::kLayeredSpecial;
  if (!f.top && layered) return Refuse("a layered coat kind without top rows");
  if (f.top && !layered) return Refuse("top rows for a coat kind of one layer");
  if (f.top && f.base_additives.size() > 5) return Refuse("more than 5 base additives");
  const bool grouped = FitsGrouped(*kind, f);

  MakePrivateSetCurrent();
  const int entry = PrivateEntryCount();
  if (entry < 0) return Refuse("the private database cannot be read");
  const std::int32_t id = NextEntryId(entry);

  core::ClearDbHeaderBuffers();
  core::ClearDbStepBuffers();
  core::ClearDbIndexBuffer();
  core::ClearDbCommentBuffer();
  database::DBEntryImageBlocks = {};
  database::DBStepImageBlocks = {};
  static database::DBHeaderRecord header;
  static database::DBStepRecord step;
  database::DBSlotView slots;
  database::DBIndexRecord index;
  database::DBCommentRecord comment;
  database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  database::UnpackSlotView(core::DBStepRecordBuffer2, slots);
  database::UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);

  platform::text::CopyToField(CommandRow(1), header.headerText5);
  platform::text::CopyToField(CommandRow(2), header.headerText2);
  platform::text::CopyToField(CommandRow(3), header.headerText3);
  platform::text::CopyToField(CommandRow(4), header.headerText1);
  const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                          header.headerText5};
  for (int k = 0; k < 5; ++k) {
    std::memset(index.shortText[k], 0, sizeof index.shortText[k]);
    std::memcpy(index.shortText[k], texts[k], std::min<std::size_t>(::strnlen(texts[k], 32), 10));
  }
  index.entryId = id;

  for (int g = 0; g < commandfile::kCommandGeometries; ++g) {
    double stored[commandfile::kCommandBands];
    for (int b = 0; b < commandfile::kCommandBands; ++b) {
      const float r = static_cast<float>(sample->spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
      header.targetSpectra[g][b] = step.trialSpectra[g][b] = r;
      stored[b] = r;
    }
    const core::ColourTriple lab = core::SpectrumToLab(stored);
    for (int c = 0; c < 3; ++c)
      header.targetLab[g][c] = step.trialLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
  }
  for (int a = 0; a < database::kDBTagAngles; ++a)
    for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = database::ColourTagValue(step.trialLab[1 + 2 * a][c]);
  for (int k = 0; k < 6; ++k)
    comment.targetTexture[k] = comment.stepTexture[k] = sample->texture[static_cast<std::size_t>(k)];

  if (grouped) {
    int next[2][4] = {};
    for (const EntryMaterial& m : f.slots) {
      const int c = m.material.category;
      PutGrouped(step, c, GroupStart(*kind, m.layer, c) + next[m.layer][c]++, m);
    }
  } else {
    for (std::size_t k = 0; k < f.slots.size(); ++k) {
      slots.slotIds[k] = static_cast<std::int16_t>(f.slots[k].material.id);
      slots.slotLayer[k] = static_cast<std::uint8_t>(f.slots[k].layer);
      slots.slotClass[k] = static_cast<std::uint8_t>(f.slots[k].material.category);
      slots.slotAmounts[k] = f.slots[k].amount;
    }
  }
  // Base additives from position 0 (alone they may take all ten), top additives from 5.
  for (std::size_t k = 0; k < f.base_additives.size(); ++k) {
    comment.auxMaterialIds[k] = static_cast<std::int16_t>(f.base_additives[k].material.id);
    comment.auxMaterialAmounts[k] = f.base_additives[k].amount;
  }
  for (std::size_t k = 0; k < f.top_additives.size(); ++k) {
    comment.auxMaterialIds[5 + k] = static_cast<std::int16_t>(f.top_additives[k].material.id);
    comment.auxMaterialAmounts[5 + k] = f.top_additives[k].amount;
  }
  step.coatCode = CoatCode(*kind, grouped);
  step.status = database::kStatusSelfLearning;

  database::PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  database::PackStepRecord(step, core::DBStepRecordBuffer);
  database::PackSlotView(slots, core::DBStepRecordBuffer2);
  database::PackIndexRecord(index, core::DBIndexRecordBuffer);
  database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
  const int written = database::AccessDatabaseRecord(database::kDbWrite, database::kPartAll, entry, 0);
  // A half-written entry must not count: the index file's length is the entry count.
  if (written != 0) database::AccessDatabaseRecord(database::kDbTruncate, database::kPartIndex, entry, 0);
  RebuildPrivateIndex();
  if (written != 0) return Refuse("the entry could not be written");
  return 0;
}

}  // namespace app
