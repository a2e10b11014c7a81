/*
 * Moves one history step of a database entry between the global record buffers and an
 * EntryEditBuffer, and does the formula arithmetic on that working copy. OpenEntryEdit unpacks the
 * buffers and SaveEntryEdit packs the copy back, so the buffers must hold the entry before
 * opening. A coat code picks one of two storage forms, grouped by colorant class or fifteen free
 * slots, and the row functions hide which form is active. Row edits change single values only;
 * BalanceFormula then brings percentages, quantities, totals and remainders back into agreement.
 * The remaining functions exchange extra materials with another dialog and work out a scroll
 * position.
 */
#include "gui/database/entry_editor_core.h"

#include <algorithm>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "engine/recipe/slot_ordering.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace gui::database {

namespace ui = platform::ui;
namespace text = platform::text;

// The tests run in this order and the first match wins. A code that no test accepts gives
// kUnknown, for which BalanceFormula does nothing and AuxLayerCode answers -1.
EditLayout LayoutOfCoatCode(int coat_code) {
  if (core::IsTwoCoatCode(coat_code)) return EditLayout::kTwoCoat;
  if (core::IsSolidCode(coat_code)) return EditLayout::kSolid;
  if (core::IsThreeCoatCode(coat_code)) return EditLayout::kThreeCoat;
  if (core::IsCandyCode(coat_code)) return EditLayout::kCandy;
  return IsSlotCoatCode(coat_code) ? EditLayout::kSlot : EditLayout::kUnknown;
}

namespace {

struct CoatListItem {
  const char* text;
  int code;
};
// The position in this table is the list index, while the code beside it is what the record
// stores. The codes have gaps, so the two must be converted through CoatListCode and
// CoatListIndex: index 4 is code 104, index 6 is code 200.
constexpr CoatListItem kCoatList[kCoatListSize] = {
    {"2-Coat Metallic & Pearl", 0},       {"Solid", 1},
    {"3-Coat Metallic & Pearl", 2},       {"Candy Tone Color", 3},
    {"High Complex Double Coat", 104},    {"Super 3-Coat Metallic & Pearl", 105},
    {"2-Coat Metallic & Pearl Ex", 200},  {"Solid Ex", 201},
    {"3-Coat Metallic & Pearl Ex", 202},  {"Candy Tone Color Ex", 203},
    {"High Complex Double Coat Ex", 204}, {"Solid + Color Clear Ex", 205},
};

// Rows of the grouped layouts as (class, rank).
constexpr RowColorant kRowsTwoCoat[kEditRows] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 1},
                                                 {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
// Rows 0 to 4 are the base layer and the rest the top layer, a split that RowLayer repeats as a
// row number. Class 0 is therefore divided, with ranks 0 to 3 in the base and ranks 4 and 5 on
// top, and class 3 rank 0 sits in row 4. Moving a row across that border needs the same change in
// RowLayer.
constexpr RowColorant kRowsThreeCoat[kEditRows] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {0, 4}, {0, 5}, {1, 0},
                                                   {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
// The layer border lies after row 11 here, so only class 0 ranks 4 and 5 and class 3 rank 2 belong
// to the top layer.
constexpr RowColorant kRowsCandy[kEditRows] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {2, 0},
                                               {2, 1}, {2, 2}, {3, 0}, {3, 1}, {0, 4}, {0, 5}, {3, 2}};

// Turns a (class, rank) pair into a position in the grouped arrays. The class indexes
// kGroupedFirst directly, so callers must rule out a negative class first.
int GroupedIndex(RowColorant c) { return kGroupedFirst[c.cls] + c.rank; }

bool ValidRow(int row) { return row >= 0 && row < kEditRows; }

// The width is a separate argument because the record's array arrives as a bare pointer, whose
// sizeof would be that of the pointer.
void CopyHeaderField(const std::string& from, char* field, std::size_t width) {
  text::CopyToField(from, std::span<char>(field, width));
}

}  // namespace

const char* CoatListText(int index) { return index >= 0 && index < kCoatListSize ? kCoatList[index].text : ""; }
int CoatListCode(int index) { return index >= 0 && index < kCoatListSize ? kCoatList[index].code : 0; }
// An unlisted code also answers 0, so the result alone cannot tell it from code 0.
int CoatListIndex(int coat_code) {
  for (int i = 0; i < kCoatListSize; ++i)
    if (kCoatList[i].code == coat_code) return i;
  return 0;
}

// Solid shares the two-coat table; RowPickKind narrows which of its rows accept a colorant. A bad
// row or a layout without grouped rows yields the default RowColorant, which callers recognise by
// a negative class.
RowColorant GroupedRow(EditLayout layout, int row) {
  if (!ValidRow(row)) return {};
  switch (layout) {
    case EditLayout::kTwoCoat:
    case EditLayout::kSolid:
      return kRowsTwoCoat[row];
    case EditLayout::kThreeCoat:
      return kRowsThreeCoat[row];
    case EditLayout::kCandy:
      return kRowsCandy[row];
    default:
      return {};
  }
}

// Answers 0 for the base layer, 1 for the top layer and -1 for a row that belongs to neither,
// which BalanceFormula skips. Only the slot layout looks at slot_layer_code; elsewhere the row
// number alone decides.
int RowLayer(EditLayout layout, int row, int slot_layer_code) {
  if (!ValidRow(row)) return -1;
  switch (layout) {
    case EditLayout::kTwoCoat:
    case EditLayout::kSolid:
      return 0;
    case EditLayout::kThreeCoat:
      return row <= 4 ? 0 : 1;
    case EditLayout::kCandy:
      return row <= 11 ? 0 : 1;
    case EditLayout::kSlot:
      return slot_layer_code == 0 || slot_layer_code == 1 ? slot_layer_code : -1;
    default:
      return -1;
  }
}

// Deletion outranks the other two flags: all three set gives 9, and FlagsFromStatus turns 9 back
// into deletion alone. The two other flags do not survive that round trip.
std::int16_t StatusFromFlags(bool self_learning, bool finaly_pass, bool data_delete) {
  if (data_delete) return 9;
  if (self_learning && finaly_pass) return 3;
  if (self_learning) return 1;
  if (finaly_pass) return 2;
  return 0;
}

void FlagsFromStatus(std::int16_t status, EntryEditBuffer& edit) {
  switch (status) {
    case 0:
      edit.self_learning = edit.finaly_pass = edit.data_delete = false;
      break;
    case 1:
      edit.self_learning = true, edit.finaly_pass = false, edit.data_delete = false;
      break;
    case 2:
      edit.self_learning = false, edit.finaly_pass = true, edit.data_delete = false;
      break;
    case 3:
      edit.self_learning = true, edit.finaly_pass = true, edit.data_delete = false;
      break;
    case 9:
      edit.self_learning = false, edit.finaly_pass = false, edit.data_delete = true;
      break;
    // An unlisted status leaves the flags as they were, and StatusFromFlags later builds the saved
    // status from those flags.
    default:
      break;
  }
}

std::string HistoryLabel(int step_index) {
  return step_index == 0 ? std::string("First") : text::Format("Correction %d", step_index);
}

// Fields 0 and 1 may hold 63 bytes, the others 31. The message is set only when text was cut, so a
// value of exactly 63 bytes in field 0 passes silently and one of 64 is shortened with a message.
CutText CutHeaderText(int field, std::string_view value) {
  const bool wide = field <= 1;
  const std::size_t limit = wide ? 63 : 31;
  CutText cut;
  // Without a NUL, find returns npos and substr keeps the whole value.
  const std::string_view up_to_nul = value.substr(0, value.find('\0'));
  if (up_to_nul.size() > limit) {
    cut.message =
        wide ? "Inputed charactor length is more than 63 byte." : "Inputed charactor length is more than 31 byte.";
    cut.text = std::string(up_to_nul.substr(0, text::FitOnBoundary(up_to_nul, limit)));
  } else {
    cut.text = std::string(up_to_nul);
  }
  return cut;
}

// Works like CutHeaderText with a limit of 127 bytes, but shortens without any message.
std::string CutComment(std::string_view value) {
  const std::string_view up_to_nul = value.substr(0, value.find('\0'));
  return std::string(up_to_nul.substr(0, text::FitOnBoundary(up_to_nul, 127)));
}

void SetEditCoatCode(EntryEditBuffer& edit, int coat_code) {
  // Both forms must be known before coat_code is overwritten below. When the change crosses
  // between slot and grouped, the step record of the old form is copied over that of the new one,
  // so measurements and other step data follow. Ids and amounts are not converted: each form keeps
  // its own arrays.
  const bool was_slot = IsSlotCoatCode(edit.coat_code), slot = IsSlotCoatCode(coat_code);
  if (slot != was_slot) {
    if (slot)
      edit.slot_step = edit.records.step;
    else
      edit.records.step = edit.slot_step;
  }
  edit.coat_code = static_cast<std::int16_t>(coat_code);
}

// Expects the caller to have loaded the entry into the global buffers. The coat code, formula
// rows, totals and amount mode have to be in place before BalanceFormula runs, since it reads them
// all.
void OpenEntryEdit(EntryEditBuffer& edit, int step_index) {
  ::database::UnpackLoadedRecords(edit.records);
  ::database::UnpackStepRecord(core::DBStepRecordBuffer2, edit.slot_step);
  ::database::UnpackIndexRecord(core::DBIndexRecordBuffer, edit.index);
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, edit.header3);
  edit.entry_images = ::database::DBEntryImageBlocks;
  edit.step_images = ::database::DBStepImageBlocks;
  edit.step_index = step_index;

  const auto& h = edit.records.header;
  // The edit order differs from the record order: the first edit shows headerText3, then come 1,
  // 2, 4 and 5. SaveEntryEdit has to undo exactly this mapping.
  edit.header[0] = text::FromField(h.headerText3);
  edit.header[1] = text::FromField(h.headerText1);
  edit.header[2] = text::FromField(h.headerText2);
  edit.header[3] = text::FromField(h.headerText4);
  edit.header[4] = text::FromField(h.headerText5);
  const auto& c = edit.records.comment;
  edit.comment = CutComment(text::FromField(c.comment));

  // The step's own coat code decides which form holds it.
  edit.coat_code = edit.records.step.coatCode;
  const bool slot = IsSlotCoatCode(edit.coat_code);
  const ::database::DBStepRecord& step = slot ? edit.slot_step : edit.records.step;
  // Only the arrays of the active form are filled; the other form's arrays keep what the buffer
  // already held.
  if (!slot) {
    const std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
    const float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
    for (int cls = 0; cls < 4; ++cls)
      for (int r = 0; r < kGroupedCount[cls]; ++r) {
        edit.grouped_ids[static_cast<std::size_t>(kGroupedFirst[cls] + r)] = ids[cls][r];
        edit.grouped_percent[static_cast<std::size_t>(kGroupedFirst[cls] + r)] = amounts[cls][r];
      }
  } else {
    const auto& v = edit.records.slots;
    for (std::size_t i = 0; i < kEditRows; ++i) {
      edit.slot_ids[i] = v.slotIds[i];
      edit.slot_layer[i] = v.slotLayer[i];
      edit.slot_class[i] = v.slotClass[i];
      edit.slot_percent[i] = v.slotAmounts[i];
    }
  }
  edit.status = step.status;
  edit.base_total = step.extraValues[0];
  edit.top_total = step.extraValues[1];
  // A stored base total of 0 would turn every base quantity into 0 in percent mode, so it opens as
  // 100. The top total gets no such default.
  if (edit.base_total == 0) edit.base_total = 100;
  for (std::size_t i = 0; i < kEditAuxMaterials; ++i) {
    edit.aux_ids[i] = c.auxMaterialIds[i];
    edit.aux_amounts[i] = c.auxMaterialAmounts[i];
  }
  // The record stores percentages, so the mode must be 0 here for BalanceFormula to derive the
  // quantities from them and not the reverse.
  edit.amount_mode = 0;
  BalanceFormula(edit);
  FlagsFromStatus(edit.status, edit);
  edit.previous_coat_code = edit.coat_code;
  // Shown as "%4.1f" and kept as shown.
  edit.lower_thickness = static_cast<float>(text::LeadingDouble(text::Format("%4.1f", c.filmThickness[0])));
  // A stored 35.27 becomes 35.3 here, and SaveEntryEdit writes that rounded value.
  edit.upper_thickness = static_cast<float>(text::LeadingDouble(text::Format("%4.1f", c.filmThickness[1])));
}

// Edits local copies of the records and packs them into the global buffers at the end, so the
// working copy stays unchanged.
void SaveEntryEdit(const EntryEditBuffer& edit) {
  ::database::DBHeaderRecord header = edit.records.header;
  CopyHeaderField(edit.header[1], header.headerText1, sizeof header.headerText1);
  CopyHeaderField(edit.header[0], header.headerText3, sizeof header.headerText3);
  CopyHeaderField(edit.header[2], header.headerText2, sizeof header.headerText2);
  CopyHeaderField(edit.header[3], header.headerText4, sizeof header.headerText4);
  CopyHeaderField(edit.header[4], header.headerText5, sizeof header.headerText5);
  ::database::DBCommentRecord comment = edit.records.comment;
  text::CopyToField(edit.comment, comment.comment);
  ::database::DBStepRecord step = edit.records.step;
  ::database::DBStepRecord slot_step = edit.slot_step;
  ::database::DBSlotView slots = edit.records.slots;
  ::database::DBIndexRecord index = edit.index;

  // Short texts: the first ten bytes of the record's texts in record order.
  const std::string* in_record_order[5] = {&edit.header[1], &edit.header[2], &edit.header[0], &edit.header[3],
                                           &edit.header[4]};
  // The index record keeps its own shortened copies of the header texts, so they are rebuilt on
  // each save to match the edited header.
  for (int k = 0; k < 5; ++k) {
    const std::string& t = *in_record_order[k];
    text::CopyToField(std::string_view(t).substr(0, text::FitOnBoundary(t, 10)), index.shortText[k]);
  }

  const bool slot = IsSlotCoatCode(edit.coat_code);
  ::database::DBStepRecord& target = slot ? slot_step : step;
  // A step index outside the table skips the colour tags, which would otherwise be written past
  // the array; the rest is still saved.
  if (edit.step_index >= 0 && edit.step_index < ::database::kDBSteps) {
    const int p = ::database::TagAngleShift(core::MeasureConditions.GeometryCount);
    // Tags take every second measured angle from offset p: tag angle 0 reads trialLab[p] and tag
    // angle 1 reads trialLab[p + 2], each with its three colour values.
    for (int a = 0; a < ::database::kDBTagAngles; ++a)
      for (int k = 0; k < 3; ++k)
        index.stepColourTag[edit.step_index][a][k] = ::database::ColourTagValue(target.trialLab[p + 2 * a][k]);
  }
  if (!slot) {
    std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
    float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
    for (int cls = 0; cls < 4; ++cls)
      for (int r = 0; r < kGroupedCount[cls]; ++r) {
        ids[cls][r] = edit.grouped_ids[static_cast<std::size_t>(kGroupedFirst[cls] + r)];
        amounts[cls][r] = static_cast<float>(edit.grouped_percent[static_cast<std::size_t>(kGroupedFirst[cls] + r)]);
      }
  } else {
    // ArrangeSlotLayers works through pointers, and the edit buffer is const, so it gets copies.
    // All four arrays go in together because a slot's id, layer, class and amount must stay on the
    // same index. Quantities are left out: only percentages are stored.
    std::array<std::int16_t, kEditRows> ids = edit.slot_ids;
    std::array<std::uint8_t, kEditRows> layers = edit.slot_layer, classes = edit.slot_class;
    std::array<double, kEditRows> amounts = edit.slot_percent;
    engine::ArrangeSlotLayers(ids.data(), layers.data(), classes.data(), amounts.data(), 0, 0, 104);
    for (std::size_t i = 0; i < kEditRows; ++i) {
      slots.slotIds[i] = ids[i];
      slots.slotLayer[i] = layers[i];
      slots.slotClass[i] = classes[i];
      slots.slotAmounts[i] = static_cast<float>(amounts[i]);
    }
  }
  target.extraValues[0] = static_cast<float>(edit.base_total);
  target.extraValues[1] = static_cast<float>(edit.top_total);
  for (std::size_t i = 0; i < kEditAuxMaterials; ++i) {
    comment.auxMaterialIds[i] = edit.aux_ids[i];
    comment.auxMaterialAmounts[i] = static_cast<float>(edit.aux_amounts[i]);
  }
  target.status = StatusFromFlags(edit.self_learning, edit.finaly_pass, edit.data_delete);
  target.coatCode = edit.coat_code;
  comment.filmThickness[0] = edit.lower_thickness;
  comment.filmThickness[1] = edit.upper_thickness;

  ::database::PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  ::database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
  ::database::PackIndexRecord(index, core::DBIndexRecordBuffer);
  ::database::PackHeader3Record(edit.header3, core::DBHeader3RecordBuffer);
  ::database::PackStepRecord(step, core::DBStepRecordBuffer);
  // For the slot form the second buffer is packed in two steps, step record and then slot view,
  // and only then copied whole over the first. The copy must come after the plain step was packed
  // above, or that call would overwrite it.
  if (slot) {
    ::database::PackStepRecord(slot_step, core::DBStepRecordBuffer2);
    ::database::PackSlotView(slots, core::DBStepRecordBuffer2);
    // The store takes spectra, totals, status and coat code from the step record.
    std::memcpy(core::DBStepRecordBuffer, core::DBStepRecordBuffer2, sizeof core::DBStepRecordBuffer);
  }
  ::database::DBEntryImageBlocks = edit.entry_images;
  ::database::DBStepImageBlocks = edit.step_images;
}

namespace {

struct LayerSums {
  double percent[2] = {0, 0};
  double quantity[2] = {0, 0};
};

}  // namespace

// Reads one of four arrays, chosen by form and amount mode, so callers can work with screen rows
// alone. A row without a colorant position reads as 0.
double RowAmount(const EntryEditBuffer& edit, int row) {
  if (!ValidRow(row)) return 0;
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  const auto r = static_cast<std::size_t>(row);
  if (layout == EditLayout::kSlot) return edit.amount_mode == 1 ? edit.slot_quantity[r] : edit.slot_percent[r];
  const RowColorant c = GroupedRow(layout, row);
  if (c.cls < 0) return 0;
  const auto g = static_cast<std::size_t>(GroupedIndex(c));
  return edit.amount_mode == 1 ? edit.grouped_quantity[g] : edit.grouped_percent[g];
}

// Writes only the array of the current mode. The matching percentage or quantity, the totals and
// the remainders stay outdated until BalanceFormula runs.
void SetRowAmount(EntryEditBuffer& edit, int row, double value) {
  if (!ValidRow(row)) return;
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  const auto r = static_cast<std::size_t>(row);
  if (layout == EditLayout::kSlot) {
    (edit.amount_mode == 1 ? edit.slot_quantity[r] : edit.slot_percent[r]) = value;
    return;
  }
  const RowColorant c = GroupedRow(layout, row);
  if (c.cls < 0) return;
  const auto g = static_cast<std::size_t>(GroupedIndex(c));
  (edit.amount_mode == 1 ? edit.grouped_quantity[g] : edit.grouped_percent[g]) = value;
}

// In percent mode percentages and totals are given: with a total of 200 and rows of 30 and 20
// percent, the quantities become 60 and 40 and the remainder 100. In quantity mode the quantities
// are given and, depending on the layer, the total may follow them. An unknown layout changes
// nothing.
void BalanceFormula(EntryEditBuffer& edit) {
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  if (layout == EditLayout::kUnknown) return;
  const bool slot = layout == EditLayout::kSlot;
  auto& percent = slot ? edit.slot_percent : edit.grouped_percent;
  auto& quantity = slot ? edit.slot_quantity : edit.grouped_quantity;
  auto index_of = [&](int row) -> int { return slot ? row : GroupedIndex(GroupedRow(layout, row)); };
  auto layer_of = [&](int row) { return RowLayer(layout, row, edit.slot_layer[static_cast<std::size_t>(row)]); };
  double* totals[2] = {&edit.base_total, &edit.top_total};
  double* remainders[2] = {&edit.base_remainder, &edit.top_remainder};
  const bool two_layers = layout != EditLayout::kTwoCoat && layout != EditLayout::kSolid;

  // Which layers take their total from the quantities in quantity mode.
  bool total_from_quantities[2] = {false, false};
  bool total_from_remainder[2] = {false, false};
  // A layer marked in neither array keeps its total: this holds for two-coat, solid and the
  // three-coat base. The candy base total is purely the sum of its quantities; both slot layers
  // and the upper layers add the stored remainder.
  if (edit.amount_mode == 1) {
    if (layout == EditLayout::kCandy) total_from_quantities[0] = true;
    if (slot) total_from_remainder[0] = true;
    if (two_layers) total_from_remainder[1] = true;
  }
  LayerSums sums;
  for (int row = 0; row < kEditRows; ++row) {
    const int layer = layer_of(row);
    if (layer < 0) continue;
    sums.quantity[layer] += quantity[static_cast<std::size_t>(index_of(row))];
  }
  // Totals must be settled before the next loop divides by them. Continuing the example in a slot
  // layer, raising 60 to 80 gives 100 + 80 + 40 = 220, and the rows become about 36.4 and 18.2
  // percent.
  for (int l = 0; l < 2; ++l) {
    if (total_from_quantities[l]) *totals[l] = sums.quantity[l];
    if (total_from_remainder[l]) *totals[l] = *remainders[l] + sums.quantity[l];
  }
  for (int row = 0; row < kEditRows; ++row) {
    const int layer = layer_of(row);
    if (layer < 0) continue;
    const auto i = static_cast<std::size_t>(index_of(row));
    const double total = *totals[layer];
    if (edit.amount_mode == 0) {
      quantity[i] = percent[i] * total / 100.0;
    } else if (total > 0) {
      percent[i] = quantity[i] / total * 100.0;  // a total of 0 keeps the percentages
    }
    sums.percent[layer] += percent[i];
  }
  // The remainder is the part of the total no row covers. It is not recomputed where the total was
  // built from it, so it stays constant while quantities are edited. Single-layer layouts leave
  // the top remainder alone.
  for (int l = 0; l < (two_layers ? 2 : 1); ++l)
    if (!total_from_remainder[l]) *remainders[l] = (100.0 - sums.percent[l]) / 100.0 * *totals[l];
}

// Answers the colorant class a row accepts, or -1 if it takes no pick.
int RowPickKind(const EntryEditBuffer& edit, int row) {
  if (!ValidRow(row)) return -1;
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  if (layout == EditLayout::kSlot) return edit.slot_class[static_cast<std::size_t>(row)];
  // Solid takes picks only in rows 0 to 5, which are class 0, and in rows 12 and 13, which are
  // class 3 ranks 0 and 1.
  if (layout == EditLayout::kSolid && !(row <= 5 || row == 12 || row == 13)) return -1;
  return GroupedRow(layout, row).cls;
}

// Returns true only if an id was stored; on false the working copy is unchanged. The chooser
// matters for slots alone, as grouped rows have a fixed class.
bool ApplyRowPick(EntryEditBuffer& edit, int row, std::optional<int> chooser, int picker_result, int picked) {
  if (RowPickKind(edit, row) < 0) return false;
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  const auto r = static_cast<std::size_t>(row);
  if (layout == EditLayout::kSlot) {
    if (!chooser || *chooser < 100 || *chooser > 103) return false;
    if (picker_result != ui::IDOK) return false;  // a cancelled pick keeps the class too
    // Chooser codes 100 to 103 stand for classes 0 to 3, so 102 stores class 2. The range check
    // above keeps the narrowing to one byte exact.
    edit.slot_class[r] = static_cast<std::uint8_t>(*chooser - 100);
    edit.slot_ids[r] = static_cast<std::int16_t>(picked);
    return true;
  }
  if (picker_result != ui::IDOK) return false;
  edit.grouped_ids[static_cast<std::size_t>(GroupedIndex(GroupedRow(layout, row)))] = picked;
  return true;
}

// An id of -1 marks the row empty. Both amounts go to 0 so that neither mode shows the old figure;
// totals and remainders wait for BalanceFormula.
void DeleteFormulaRow(EntryEditBuffer& edit, int row) {
  if (!ValidRow(row)) return;
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  const auto r = static_cast<std::size_t>(row);
  if (layout == EditLayout::kSlot) {
    edit.slot_ids[r] = -1;
    edit.slot_percent[r] = edit.slot_quantity[r] = 0;
    edit.slot_layer[r] = edit.slot_class[r] = 0;
    return;
  }
  const RowColorant c = GroupedRow(layout, row);
  if (c.cls < 0) return;
  const auto g = static_cast<std::size_t>(GroupedIndex(c));
  edit.grouped_ids[g] = -1;
  edit.grouped_percent[g] = edit.grouped_quantity[g] = 0;
}

void ClearFormula(EntryEditBuffer& edit) {
  edit.grouped_ids.fill(-1);
  edit.slot_ids.fill(-1);
  edit.slot_layer.fill(0);
  edit.slot_class.fill(0);
  edit.grouped_percent.fill(0);
  edit.slot_percent.fill(0);
  (IsSlotCoatCode(edit.coat_code) ? edit.slot_quantity : edit.grouped_quantity).fill(0);
  // The same starting total that OpenEntryEdit uses for a stored 0.
  edit.base_total = 100;
}

// Each layout and layer pair has its own code, and single-layer layouts answer -1 for a second
// layer, which makes FillAuxExchange refuse. Any layer other than 0 counts as the top one.
int AuxLayerCode(EditLayout layout, int layer) {
  switch (layout) {
    case EditLayout::kTwoCoat:
    case EditLayout::kSolid:
      return layer == 0 ? 0 : -1;
    case EditLayout::kThreeCoat:
      return layer == 0 ? 1 : 2;
    case EditLayout::kCandy:
      return layer == 0 ? 3 : 4;
    case EditLayout::kSlot:
      return layer == 0 ? 5 : 6;
    default:
      return -1;
  }
}

bool FillAuxExchange(const EntryEditBuffer& edit, int layer, core::ReinputExchangeRecord& x,
                     core::ReinputAuxArgsRecord& args) {
  const int code = AuxLayerCode(LayoutOfCoatCode(edit.coat_code), layer);
  // Leaves before x and args are touched, so a refused call keeps their former contents.
  if (code < 0) return false;
  x = core::ReinputExchangeRecord{};
  std::fill(std::begin(x.ids), std::end(x.ids), -1);
  args.inputMode = edit.amount_mode;
  args.layerCode = code;
  for (std::size_t m = 0; m < kEditAuxMaterials; ++m) {
    x.additive_ids[m] = edit.aux_ids[m];
    x.additive_amounts[m] = static_cast<float>(edit.aux_amounts[m]);
  }
  // The dialog's weights of a layer (before adding, other materials, final) at 0 for the top
  // or only layer and at 3 for a base layer: the final weight is the layer's total, of which
  // the extra materials' percentages are parts.
  auto weights = [&](int at, double total, std::size_t first, std::size_t last) {
    double other = 0;
    // With a total of 200 and extra materials of 5 and 10 percent, other becomes 10 + 20 = 30 and
    // the colour total 170.
    for (std::size_t m = first; m < last; ++m) other += edit.aux_amounts[m] * total / 100.0;
    x.totals[at] = total;
    x.totals[at + 1] = other;
    x.totals[at + 2] = total;
    x.colour_totals[at == 3 ? 1 : 0] = total - other;
  };
  // A single layer owns all extra materials. With two layers the first five belong to the base and
  // the rest to the top, and both layers' weights are filled whichever one is being edited.
  if (code == 0) {
    weights(0, edit.base_total, 0, kEditAuxMaterials);
  } else {
    weights(3, edit.base_total, 0, 5);
    weights(0, edit.top_total, 5, kEditAuxMaterials);
  }
  return true;
}

// Takes back the ids and amounts of both layers, not just the edited one, since FillAuxExchange
// sent them all. The weights in x are ignored.
void TakeAuxExchange(EntryEditBuffer& edit, const core::ReinputExchangeRecord& x) {
  for (std::size_t m = 0; m < kEditAuxMaterials; ++m) {
    edit.aux_ids[m] = static_cast<std::int16_t>(x.additive_ids[m]);
    edit.aux_amounts[m] = x.additive_amounts[m];
  }
}

// A scroll code that yields no target keeps the position. The clamp then holds the window inside
// the list: with 5 geometries and 3 shown, a target of 4 becomes 2. The inner max covers fewer
// geometries than shown, because std::clamp needs an upper bound not below the lower one.
int StepGeometryWindow(int position, int code, int thumb, int geometry_count, int shown) {
  const int p = ui::ScrollTarget(code, thumb, position, 2, geometry_count - 1).value_or(position);
  return std::clamp(p, 0, std::max(0, geometry_count - shown));
}

}  // namespace gui::database
