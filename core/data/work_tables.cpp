/*
 * Holds the work, output and history tables with the byte buffers of their stored records, and
 * puts each back into its empty state. Empty is mostly zero, but ids and some marks must be -1
 * because 0 would read as a real entry, so each clear zeroes first and writes the exceptions
 * afterwards. Table entries are cleared through their fields, buffers through byte offsets of the
 * stored record, so a change to an empty value may be needed in both places. Nothing here locks,
 * so a clear must not run while another thread is using the same data.
 */
#include "core/data/work_tables.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/touch_state.h"
#include "platform/bytes/bytes.h"

namespace core {

// Zero overwrites whole records with memset. A member such as std::string would be corrupted by
// that, and these checks stop the build before it can happen.
static_assert(std::is_trivially_copyable_v<WorkRecord>);
static_assert(std::is_trivially_copyable_v<OutputRecord>);
static_assert(std::is_trivially_copyable_v<HistoryRecord>);

WorkRecord WorkTable[kWorkCount];
OutputRecord OutputTable[kOutputCount];
HistoryRecord HistoryTable[kHistorySteps];
AngleSpectra PredictionScratch[kPredictionScratchEntries];
std::int32_t CurrentWork = 0;
// Starts at -1 because 0 would already name the first output.
std::int32_t CurrentOutput = -1;
std::int32_t CurrentHistoryStep = 0;

// These buffers hold records in their stored layout, so the offsets used below are record offsets
// and not those of the structs.
std::uint8_t TargetRecordBuffer[kTargetRecordSize];
std::uint8_t TargetComplexRecordBuffer[kTargetComplexRecordSize];
std::uint8_t TargetImageBuffers[kImageAngles][kImageDataRecordSize];
std::uint8_t ToleranceEditBuffer[kToleranceRecordSize];
std::uint8_t ToleranceExtensionEditBuffer[kToleranceExtensionSize];
std::uint8_t OutputRecordBuffers[2][kOutputRecordSize];
std::uint8_t OutputComplexRecordBuffers[2][kOutputComplexRecordSize];
std::uint8_t OutputImageBuffers[2][kImageAngles][kImageDataRecordSize];
std::uint8_t HistoryRecordBuffer[kHistoryRecordSize];
std::uint8_t HistorySideRecordBuffer[kHistorySideRecordSize];
std::uint8_t HistoryImageBuffers[kImageAngles][kImageDataRecordSize];

std::uint8_t DBHeaderRecordBuffer[kDBHeaderRecordSize];
std::uint8_t DBHeader3RecordBuffer[kDBHeader3RecordSize];
std::uint8_t DBStepRecordBuffer[kDBStepRecordSize];
std::uint8_t DBStepRecordBuffer2[kDBStepRecordSize];
std::uint8_t DBIndexRecordBuffer[kDBIndexRecordSize];
std::uint8_t DBCommentRecordBuffer[kDBCommentRecordSize];
std::uint8_t MeasureDataRecordBuffer[kMeasureDataRecordSize];
std::uint8_t MeasureDataSetRecordBuffer[kMeasureDataSetRecordSize];
std::uint8_t MeasureDataSetRecordBuffer2[kMeasureDataSetRecord2Size];
std::uint8_t MeasureDataSetRecordBuffer3[kMeasureDataSetRecord3Size];
std::uint8_t IlluminantRecordBuffer[kIlluminantRecordSize];
std::uint8_t ConvertRuleRecordBuffer[kConvertRuleRecordSize];
char ConvertRuleNames[100][64];

namespace {

// Takes the object by reference so that sizeof covers a whole array. Given a pointer, it would
// clear only the pointer itself.
template <class T>
void Zero(T& object) {
  std::memset(&object, 0, sizeof object);
}

// T is deduced from both the array and the value, which is why callers filling int16 arrays must
// write std::int16_t{-1}.
template <class T, std::size_t N>
void Fill(T (&array)[N], T value) {
  std::fill(std::begin(array), std::end(array), value);
}

// Bytes of 0xFF read as -1 in a signed integer of any width, so one call empties a run of ids. The
// width is in bytes, not elements.
void Ones(std::uint8_t* buffer, std::size_t offset, std::size_t width) { std::memset(buffer + offset, 0xFF, width); }

// For values that no repeated byte can produce, such as 99 in four bytes.
void SetInt32(std::uint8_t* buffer, std::size_t size, std::size_t offset, std::int32_t v) {
  platform::bytes::ByteWriter(std::span<std::uint8_t>(buffer, size)).I32(offset, v);
}

void SetInt16(std::uint8_t* buffer, std::size_t size, std::size_t offset, std::int16_t v) {
  platform::bytes::ByteWriter(std::span<std::uint8_t>(buffer, size)).I16(offset, v);
}

void ClearHistoryEntry(HistoryRecord& h) {
  Zero(h);
  Fill(h.Formula.Ids, -1);
  h.StepValue = -1;
  Fill(h.Slots.Ids, std::int16_t{-1});
  Fill(h.ExtraIds, std::int16_t{-1});
}

}  // namespace

// ComplexValue440 has to be saved before the zeroing and put back after it. OutputMark4 and
// OutputMark5 stay 0, so a cleared output does not count as a search hit.
void ClearOutputEntry(OutputRecord& o) {
  const double kept = o.ComplexValue440;
  Zero(o);
  o.ComplexValue440 = kept;
  Fill(o.Formula.Ids, -1);
  Fill(o.Slots.Ids, std::int16_t{-1});
  Fill(o.ExtraIds, std::int16_t{-1});
  o.OutputMark1 = -1;
  o.OutputMark2 = -1;
  o.OutputMark3 = -1;
}

void ClearWorkSlot(int work) {
  // A work number outside the table is ignored, which also protects the per-work arrays written at
  // the end.
  if (work < 0 || work >= kWorkCount) return;
  WorkRecord& w = WorkTable[work];
  // Kept across the clear: the angle weights past the matching geometries, the priority
  // bytes past the ten bars, the class-list entries past the fourth, the warning switch.
  std::int16_t weights[10];
  std::uint8_t priority[19];
  std::int16_t classes[4][5];
  std::memcpy(weights, w.AngleWeights, sizeof weights);
  std::memcpy(priority, w.PriorityIntensities, sizeof priority);
  std::memcpy(classes, w.ClassLists, sizeof classes);
  const std::int16_t warning = w.WarningMessage;
  Zero(w);
  // With six geometries, weights 0..5 become zero and 6..9 get their old values back. The clamp
  // keeps both copies inside the ten entries whatever the count holds.
  const int cleared = std::clamp(MeasureConditions.GeometryCount, 0, 10);
  std::copy(weights + cleared, weights + 10, w.AngleWeights + cleared);
  std::copy(priority + 10, priority + 19, w.PriorityIntensities + 10);
  for (int list = 0; list < 4; ++list) w.ClassLists[list][4] = classes[list][4];
  w.WarningMessage = warning;

  Fill(w.TargetFormula.Ids, -1);
  Fill(w.TargetSlotFormula.Ids, std::int16_t{-1});
  Fill(w.ExtraIds, std::int16_t{-1});
  w.Illuminant = 99;
  w.Observer = 99;
  w.ComplexInt32_33608 = -1;
  // The touch job's open mode and coat choice are stored with the work's target data: a
  // cleared work is an ordinary job with no coat chosen.
  WorkDbMode[static_cast<std::size_t>(work)] = 0;
  WorkCoatTypeChosen[static_cast<std::size_t>(work)] = 0;
}

// Part 1 covers the buffers only. The work table is cleared by part 0 alone, so a full reset takes
// both calls.
void ClearTargetData(int part) {
  switch (part) {
    case 0:
      for (int work = 0; work < kWorkCount; ++work) ClearWorkSlot(work);
      break;
    case 1:
      ClearTargetData(2);
      ClearTargetData(3);
      ClearTargetData(4);
      break;
    case 2:
      Zero(TargetRecordBuffer);
      // The same 99 that ClearWorkSlot gives Illuminant and Observer. It must follow the Zero,
      // which would wipe it out.
      SetInt32(TargetRecordBuffer, kTargetRecordSize, 5320, 99);
      SetInt32(TargetRecordBuffer, kTargetRecordSize, 5324, 99);
      Ones(TargetRecordBuffer, 5028, 60);
      Zero(TargetComplexRecordBuffer);
      Ones(TargetComplexRecordBuffer, 1698, 30);
      Ones(TargetComplexRecordBuffer, 33344, 20);
      break;
    case 3:
      Zero(TargetImageBuffers);
      break;
    case 4:
      Zero(ToleranceEditBuffer);
      Zero(ToleranceExtensionEditBuffer);
      break;
    default:
      break;
  }
}

void ClearOutputData(int part) {
  switch (part) {
    case 0:
      for (OutputRecord& o : OutputTable) ClearOutputEntry(o);
      // The candidate targets go together with the output table; parts 2 and 3 leave them alone.
      ClearCandidateTargets();
      break;
    case 1:
      ClearOutputData(2);
      ClearOutputData(3);
      break;
    case 2:
      for (int kind = 0; kind < 2; ++kind) {
        Zero(OutputRecordBuffers[kind]);
        Ones(OutputRecordBuffers[kind], 2800, 60);
        std::uint8_t* complex = OutputComplexRecordBuffers[kind];
        // Names the array element and not the pointer complex, because Zero needs the array type
        // to know the size.
        Zero(OutputComplexRecordBuffers[kind]);
        Ones(complex, 0, 30);
        Ones(complex, 764, 20);
        // Offsets 828 and 832 are OutputMark2 and OutputMark3, the database entry and step of a
        // search hit; zeros would point at entry 0, step 0. The second write is two bytes wide so
        // that OutputMark4 at 834 stays 0.
        SetInt32(complex, kOutputComplexRecordSize, 828, -1);
        SetInt16(complex, kOutputComplexRecordSize, 832, -1);
      }
      break;
    case 3:
      Zero(OutputImageBuffers);
      break;
    default:
      break;
  }
}

void ClearHistoryStep(HistoryRecord& step) { ClearHistoryEntry(step); }

void ClearHistoryData(int part) {
  switch (part) {
    case 0:
      for (HistoryRecord& h : HistoryTable) ClearHistoryEntry(h);
      break;
    case 1:
      ClearHistoryData(2);
      ClearHistoryData(3);
      break;
    case 2:
      Zero(HistoryRecordBuffer);
      Ones(HistoryRecordBuffer, 2800, 60);
      // Only two bytes may be written here: the next int16, at 2,986, is the trial's measured
      // mark, and it must stay 0 for a step that was not measured.
      SetInt16(HistoryRecordBuffer, kHistoryRecordSize, 2984, -1);
      Zero(HistorySideRecordBuffer);
      Ones(HistorySideRecordBuffer, 264, 30);
      Ones(HistorySideRecordBuffer, 688, 20);
      break;
    case 3:
      Zero(HistoryImageBuffers);
      break;
    default:
      break;
  }
}

void ClearDbHeaderBuffers() {
  Zero(DBHeaderRecordBuffer);
  Zero(DBHeader3RecordBuffer);
}

// The two step buffers are emptied differently. The first is zeroed completely and given five
// separate runs of -1, with the bytes between them left at 0. The second gets a single run and
// keeps its 16 bytes from 2,840 on, which are copied out before the zeroing.
void ClearDbStepBuffers() {
  Zero(DBStepRecordBuffer);
  Ones(DBStepRecordBuffer, 2600, 48);
  Ones(DBStepRecordBuffer, 2696, 24);
  Ones(DBStepRecordBuffer, 2744, 24);
  Ones(DBStepRecordBuffer, 2792, 24);
  Ones(DBStepRecordBuffer, 2840, 8);
  std::uint8_t kept[16];
  std::memcpy(kept, DBStepRecordBuffer2 + 2840, sizeof kept);
  Zero(DBStepRecordBuffer2);
  Ones(DBStepRecordBuffer2, 2600, 60);
  std::memcpy(DBStepRecordBuffer2 + 2840, kept, sizeof kept);
}

// A partial clear: the five 11-byte fields cover bytes 4 to 58 and the last two calls cover 60 to
// 239. Bytes 0 to 3 and byte 59 keep their contents, so a Zero of the whole buffer would not be
// equivalent.
void ClearDbIndexBuffer() {
  for (std::size_t offset : {4u, 15u, 26u, 37u, 48u}) std::memset(DBIndexRecordBuffer + offset, 0, 11);
  std::memset(DBIndexRecordBuffer + 60, 0, 162);
  std::memset(DBIndexRecordBuffer + 222, 0, 18);
}

void ClearDbCommentBuffer() {
  Zero(DBCommentRecordBuffer);
  Ones(DBCommentRecordBuffer, 256, 20);
}

// The runs do not touch each other, and the bytes between them stay 0, so they cannot be merged
// into one longer run.
void ClearMeasureDataRecord() {
  Zero(MeasureDataRecordBuffer);
  Ones(MeasureDataRecordBuffer, 39576, 24);
  Ones(MeasureDataRecordBuffer, 39624, 12);
  Ones(MeasureDataRecordBuffer, 39648, 12);
  Ones(MeasureDataRecordBuffer, 39672, 12);
  Ones(MeasureDataRecordBuffer, 39696, 30);
  Ones(MeasureDataRecordBuffer, 39816, 20);
  Ones(MeasureDataRecordBuffer, 39896, 8);
}

// Bytes 19,334 and 19,335 of the first buffer survive the clear; the other two buffers are emptied
// completely.
void ClearMeasureSetBuffers() {
  const std::uint8_t kept0 = MeasureDataSetRecordBuffer[19334];
  const std::uint8_t kept1 = MeasureDataSetRecordBuffer[19335];
  Zero(MeasureDataSetRecordBuffer);
  MeasureDataSetRecordBuffer[19334] = kept0;
  MeasureDataSetRecordBuffer[19335] = kept1;
  Zero(MeasureDataSetRecordBuffer2);
  Zero(MeasureDataSetRecordBuffer3);
}

void ClearIlluminantRecord() { Zero(IlluminantRecordBuffer); }

// The numbering differs from the other clears: 0 is the record, 1 the names and 2 both. Any other
// part clears nothing.
void ClearConvertRuleBuffers(int part) {
  if (part == 0 || part == 2) Zero(ConvertRuleRecordBuffer);
  if (part == 1 || part == 2) Zero(ConvertRuleNames);
}

}  // namespace core
