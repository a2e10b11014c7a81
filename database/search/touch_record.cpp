/*
 * Assembles one database entry from a work formula in the global record buffers and writes it. The
 * coat type becomes a step coat code, and that code decides the step layout: 104 and 105 use slot
 * arrays in the second step buffer, other codes the four groups in the first. Totals and group
 * writing share one layer lookup, so a grouped position left out of the record is left out of the
 * totals too. DBSearchCriteria must be filled before the call.
 */
#include "database/search/touch_record.h"

#include <cstring>
#include <string_view>

#include "core/data/records/record_buffers.h"
#include "core/data/tables/coat_layout.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/bytes/bytes.h"

namespace database {

namespace {

constexpr int kAdditiveLayerSplit = 5;  // additives 0-4 the base, 5-9 the top

// Which layer (0 base, 1 top, -1 not written) a grouped position belongs to for a coat code.
int GroupedLayer(int code, int slot) {
  // Two-coat and solid records keep every group in the one layer.
  if (code != 2 && code != 3) return 0;
  const core::CoatLayout& layout = core::CoatLayoutOfCode(code);
  constexpr int kStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  const int kind = slot >= core::kFlopSlot0 ? 3 : slot >= core::kPearlSlot0 ? 2 : slot >= core::kMetallicSlot0 ? 1 : 0;
  // Layers test the position within its group, so the group's start is subtracted first: the
  // second pearl position has offset 1. The first layer that contains it wins.
  for (int l = 0; l < layout.layers; ++l)
    if (layout.layer[l].kinds[kind].Contains(slot - kStart[kind])) return l;
  return -1;
}

// The codes of the layered grouped types and of the slot types a work holds itself.
bool TwoLayerCode(int code) {
  const int coat_type = core::CoatLayoutOfCode(code).coat_type;
  return core::IsLayeredGrouped(coat_type) || core::IsWorkSlotCoatType(coat_type);
}

}  // namespace

int TouchStepCoatCode(int coat_type) {
  const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
  if (layout.form == core::CoatForm::kGrouped || core::IsWorkSlotCoatType(coat_type)) return layout.coat_code;
  return 0;
}

LayerTotals TouchLayerTotals(const TouchRecordFormula& f, int code) {
  LayerTotals t;
  auto add = [&t](int layer, double amount) { (layer == 0 ? t.base : t.top) += amount; };
  if (code == 104 || code == 105) {
    for (int s = 0; s < core::kSlotCount; ++s) add(f.slots.Layers[s] == 0 ? 0 : 1, f.slots.Amounts[s]);
  } else {
    for (int s = 0; s < core::kGroupedSlots; ++s) {
      const int layer = GroupedLayer(code, s);
      if (layer >= 0) add(layer, f.grouped.Amounts[s]);
    }
  }
  // Additives are split only for two-layer codes. With 1 at index 0 and 2 at index 5, such a code
  // adds 1 to base and 2 to top; another code adds 3 to base.
  for (int i = 0; i < core::kExtraMaterials; ++i)
    add(TwoLayerCode(code) && i >= kAdditiveLayerSplit ? 1 : 0, f.extra_amounts[i]);
  return t;
}

int BuildDatabaseRecord(int entry, const TouchRecordFormula& f, int coat_type) {
  // The buffers are global and may still hold the last record read. Clearing comes first so that
  // fields not set below do not carry old data into the new entry.
  core::ClearDbHeaderBuffers();
  core::ClearDbIndexBuffer();
  core::ClearDbStepBuffers();
  core::ClearDbCommentBuffer();
  const int code = TouchStepCoatCode(coat_type);
  const bool slot_code = code == 104 || code == 105;

  platform::bytes::ByteWriter header(core::DBHeaderRecordBuffer);
  platform::bytes::ByteWriter index(core::DBIndexRecordBuffer);
  index.I32(layout::kIndexEntryId, entry);
  for (int k = 1; k <= 5; ++k) {
    const char* text = HeaderPattern(DBSearchCriteria, k);
    const std::size_t width = static_cast<std::size_t>(HeaderPatternLength(k));
    // The pattern field may be full without a NUL, hence the bounded length. The header and the
    // shortened index text are both made from this one value, which keeps them in agreement.
    const std::string_view value(text, ::strnlen(text, width));
    header.Text(layout::kHeaderTextOffset[k - 1], layout::kHeaderTextWidth[k - 1], value);
    index.Text(layout::kIndexShortText + static_cast<std::size_t>(k - 1) * layout::kShortTextWidth,
               layout::kShortTextWidth, IndexShortText(value));
  }
  header.Raw(layout::kHeaderTolerance, DBSearchCriteria.tolerance);
  PackHeader3Record(DBSearchCriteria.header3, core::DBHeader3RecordBuffer);

  platform::bytes::ByteWriter step(core::DBStepRecordBuffer);
  step.I16(layout::kStepStatus, 0);
  step.I16(layout::kStepCoatCode, static_cast<std::int16_t>(code));
  if (slot_code) {
    platform::bytes::ByteWriter slots(core::DBStepRecordBuffer2);
    for (int s = 0; s < core::kSlotCount; ++s) {
      const std::size_t i = static_cast<std::size_t>(s);
      slots.I16(layout::kStepSlotIds + 2 * i, f.slots.Ids[s]);
      slots.U8(layout::kStepSlotLayer + i, f.slots.Layers[s]);
      slots.U8(layout::kStepSlotClass + i, f.slots.Classes[s]);
      slots.F32(layout::kStepSlotAmounts + 4 * i, static_cast<float>(f.slots.Amounts[s]));
    }
    // The slot buffer carries its own copy of the code, at the same offset as in the first buffer.
    slots.I16(layout::kStepCoatCode, static_cast<std::int16_t>(code));
  } else {
    constexpr std::size_t kIds[4] = {layout::kStepAbsorptionIds, layout::kStepMetallicIds, layout::kStepPearlIds,
                                     layout::kStepFlopIds};
    constexpr std::size_t kAmounts[4] = {layout::kStepAbsorptionAmounts, layout::kStepMetallicAmounts,
                                         layout::kStepPearlAmounts, layout::kStepFlopAmounts};
    constexpr int kStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    for (int s = 0; s < core::kGroupedSlots; ++s) {
      // Positions that the code gives no layer are skipped and stay as cleared.
      if (GroupedLayer(code, s) < 0) continue;
      const int kind = s >= core::kFlopSlot0 ? 3 : s >= core::kPearlSlot0 ? 2 : s >= core::kMetallicSlot0 ? 1 : 0;
      const std::size_t i = static_cast<std::size_t>(s - kStart[kind]);
      step.I32(kIds[kind] + 4 * i, f.grouped.Ids[s]);
      step.F32(kAmounts[kind] + 4 * i, static_cast<float>(f.grouped.Amounts[s]));
    }
  }
  const LayerTotals totals = TouchLayerTotals(f, code);
  step.F32(layout::kStepExtraValues, static_cast<float>(totals.base));
  // Without a top amount the base total is stored twice: base 12.5 and top 0 give 12.5 and 12.5,
  // while base 10 and top 4 give 10 and 4.
  step.F32(layout::kStepExtraValues + 4, static_cast<float>(totals.top > 0 ? totals.top : totals.base));

  platform::bytes::ByteWriter comment(core::DBCommentRecordBuffer);
  for (int i = 0; i < core::kExtraMaterials; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    comment.I16(layout::kCommentAuxIds + 2 * k, f.extra_ids[i]);
    comment.F32(layout::kCommentAuxAmounts + 4 * k, static_cast<float>(f.extra_amounts[i]));
  }

  constexpr int kPartHeaderComment = 7;
  // The index goes last, so a failed header or step write returns before the index is touched.
  // Only -1 counts as a failure, and nothing here undoes the parts written earlier.
  for (const int part : {kPartHeaderComment, kPartStep, kPartIndex})
    if (AccessDatabaseRecord(kDbWrite, part, entry, 0) == -1) return 0;
  return 1;
}

}  // namespace database
