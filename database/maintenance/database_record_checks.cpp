/*
 * Judges and refreshes stored formulas through the shared record buffers of the database store.
 * The consistency check reads the step that is already loaded and picks a rule by its coat code,
 * one for the grouped colorant form and one for the slot form. The recalculation walks a whole set
 * itself: it reads an entry, unpacks it, derives colour values from the stored spectra, packs it
 * and writes it back. It leaves DBSetSelector on that set, and its result tells whether the run
 * was complete. ClearAmountsAbove stands apart and works on its arguments alone.
 */
#include "database/maintenance/database_record_checks.h"

#include <algorithm>
#include <span>

#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/text/text.h"

namespace database {

namespace {

// -1 marks an empty place; 0 counts as a colorant id like any other.
bool Used(std::int32_t id) { return id != -1; }

// Both ends are included: 0, 2 looks at three ids.
bool AnyUsed(const std::int32_t* ids, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (Used(ids[i])) return true;
  return false;
}

int GroupedConsistent(int code) {
  database::DBStepRecord s;
  database::UnpackStepRecord(core::DBStepRecordBuffer, s);
  const bool effect = AnyUsed(s.metallicIds, 0, 2) || AnyUsed(s.pearlIds, 0, 2);
  switch (code) {
    case database::kCoatTwoCoat:
      return effect;
    case database::kCoatSolid:
      return !effect;
    case database::kCoatThreeCoat:
      // Absorption places 0..3 and flop place 0 form one layer, absorption places 4..5 and the
      // effect pigments the other, and both need a colorant. With ids only in absorption places 1
      // and 4 the step passes; with ids only in 1 and 2 it does not.
      return (AnyUsed(s.absorptionIds, 0, 3) || Used(s.flopIds[0])) && (AnyUsed(s.absorptionIds, 4, 5) || effect);
    default:  // candy
      return effect && (AnyUsed(s.absorptionIds, 4, 5) || Used(s.flopIds[2]));
  }
}

int SlotConsistent(int code) {
  database::DBSlotView v;
  database::UnpackSlotView(core::DBStepRecordBuffer2, v);
  bool base_effect = false, top_used = false, not_all_top = false;
  for (int s = 0; s < database::kDBSlots; ++s) {
    // Looked at before empty slots are skipped, so the layer number of an empty slot counts here,
    // while the two flags below need a real colorant.
    if (v.slotLayer[s] != 1) not_all_top = true;
    if (v.slotIds[s] == -1) continue;
    if (v.slotLayer[s] != 1 && (v.slotClass[s] == 1 || v.slotClass[s] == 2)) base_effect = true;
    if (v.slotLayer[s] != 0) top_used = true;
  }
  if (code == database::kCoatMultiLayer) return base_effect || top_used;
  // The three-coat form wants something in the top layer and no pigment of class 1 or 2 outside
  // layer 1. A class 1 pigment in layer 0 therefore fails here, although it satisfies the
  // multi-layer rule above.
  return !base_effect && not_all_top && top_used;
}

// L*, a*, b* as floats of the first `bands` values of each of the first `geometries` curves.
void StoredLab(const float (&spectra)[10][31], int geometries, int bands, float (&lab)[10][3]) {
  for (int g = 0; g < geometries; ++g) {
    // Bands past `bands` stay zero, so the conversion gets a full curve of 31 values whatever the
    // instrument measured.
    double curve[31] = {};
    for (int b = 0; b < bands; ++b) curve[b] = spectra[g][b];
    const core::ColourTriple v = core::SpectrumToLab(curve, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) lab[g][c] = static_cast<float>(v[static_cast<std::size_t>(c)]);
  }
}

}  // namespace

int DbRecordEffectsConsistent() {
  const int code = database::LoadedStepCoatCode();
  // The range test relies on the four grouped coat codes being consecutive, from two-coat to
  // candy.
  if (code >= database::kCoatTwoCoat && code <= database::kCoatCandy) return GroupedConsistent(code);
  if (code == database::kCoatMultiLayer || code == database::kCoatThreeCoatVariant) return SlotConsistent(code);
  // A code without a rule (the slot codes 200-205, unknown codes) cannot be judged; calling it
  // inconsistent would have the unattended merge delete sound entries.
  return 1;
}

int RecalculateDatabaseTags(int set_code) {
  // The clamps keep the loops inside the fixed spectra and L*a*b* arrays, whatever the measuring
  // conditions say.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, database::kDBGeometries);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, database::kDBBands);
  const int t = database::TagAngleShift(geometries);
  core::DBSetSelector = static_cast<std::int16_t>(set_code);
  const int entries = AccessDatabaseRecord(database::kDbCount, database::kPartIndex, 0, 0);
  if (entries == -1) return 0;
  bool complete = true;
  for (int i = 0; i < entries; ++i) {
    if (AccessDatabaseRecord(database::kDbRead, database::kPartIndexHeader, i, 0) == -1) return 0;
    const int steps = AccessDatabaseRecord(database::kDbCount, database::kPartHeader, i, 0);
    if (steps == -1) return 0;
    // Static, so one copy is shared by all calls: the function must not run on two threads at
    // once.
    static database::DBHeaderRecord header;
    database::DBIndexRecord index;
    database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    // Unpacked now and written back only after the steps, because the tags are gathered in this
    // copy while the step loop runs.
    database::UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    StoredLab(header.targetSpectra, geometries, bands, header.targetLab);
    database::PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    // A failed write only lowers the result and the run goes on; a failed header or step read ends
    // it, since the buffers could not be trusted to hold this entry.
    if (AccessDatabaseRecord(database::kDbWrite, database::kPartHeader, i, 0) == -1) complete = false;

    for (int k = 0; k < steps; ++k) {
      if (AccessDatabaseRecord(database::kDbRead, database::kPartStep, i, k) == -1) return 0;
      database::DBStepRecord step;
      database::UnpackStepRecord(core::DBStepRecordBuffer, step);
      StoredLab(step.trialSpectra, geometries, bands, step.trialLab);
      database::PackStepRecord(step, core::DBStepRecordBuffer);
      if (AccessDatabaseRecord(database::kDbWrite, database::kPartStep, i, k) == -1) complete = false;
      if (k >= database::kDBSteps) continue;  // the index record has tags for ten steps
      for (int a = 0; a < database::kDBTagAngles; ++a)
        for (int c = 0; c < 3; ++c)
          index.stepColourTag[k][a][c] = database::ColourTagValue(step.trialLab[t + 2 * a][c]);
    }

    const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                            header.headerText5};
    for (int k = 0; k < 5; ++k)
      platform::text::CopyToField(
          platform::text::FromField(std::span<const char>(texts[k], database::layout::kHeaderTextWidth[k])),
          index.shortText[k]);
    database::PackIndexRecord(index, core::DBIndexRecordBuffer);
    if (AccessDatabaseRecord(database::kDbWrite, database::kPartIndex, i, 0) == -1) complete = false;

    // A failed read leaves another entry's comment in the buffer: never write that here.
    if (AccessDatabaseRecord(database::kDbRead, database::kPartComment, i, 0) == -1) {
      complete = false;
      continue;
    }
    database::DBCommentRecord comment;
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    bool any_zero = false;
    for (int m = 0; m < database::kDBAuxMaterials; ++m)
      if (comment.auxMaterialAmounts[m] == 0.0f) comment.auxMaterialIds[m] = -1, any_zero = true;
    // Entries without a zero amount skip the write, as their comment record is unchanged.
    if (!any_zero) continue;
    database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
    if (AccessDatabaseRecord(database::kDbWrite, database::kPartComment, i, 0) == -1) complete = false;
  }
  return complete ? 1 : 0;
}

void ClearAmountsAbove(int (&absorption_flags)[6], double (&absorption)[6], int (&metallic_flags)[3],
                       double (&metallic)[3], int (&pearl_flags)[3], double (&pearl)[3], int (&flop_flags)[3],
                       double (&flop)[3], int (&slot_flags)[15], double (&slots)[15], int (&extra_flags)[10],
                       float (&extras)[10], double threshold) {
  // `amounts` is generic because the extras are floats and the other groups doubles. Flags and
  // amounts must have equal length, which the array sizes in the signature ensure.
  auto clear = [threshold](std::span<int> flags, auto amounts) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
      flags[i] = 0;
      // With a threshold of 50, an amount of 50 stays with flag 0, while 50.5 becomes 0 with flag
      // 1.
      if (amounts[i] > threshold) amounts[i] = 0, flags[i] = 1;
    }
  };
  clear(absorption_flags, std::span<double>(absorption));
  clear(metallic_flags, std::span<double>(metallic));
  clear(pearl_flags, std::span<double>(pearl));
  clear(flop_flags, std::span<double>(flop));
  clear(slot_flags, std::span<double>(slots));
  clear(extra_flags, std::span<float>(extras));
}

}  // namespace database
