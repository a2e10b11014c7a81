/*
 * Copies a matching case between the working tables and the measured-data record buffers.
 * SwapMeasuredDataSet picks the output or history row, binds its fields by reference in a
 * TrialSide and calls the pack or unpack routine. Both run the same WalkPlace, where the Io type
 * sets the direction, so a field's offset and width stand in one place. Texts, the status and the
 * coat code are handled outside that walk because they need converting or differ by direction. The
 * geometry and band counts and MeasureType steer both directions, so they must be the same when a
 * record is unpacked as when it was packed.
 */
#include "engine/recipe/measured_data_swap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_type.h"
#include "core/data/texture_values.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/measured_data_place.h"
#include "engine/recipe/job_fields.h"
#include "platform/bytes/bytes.h"

namespace engine {

namespace {

namespace off = core::measure_data_layout;
// Parts of an image-statistics block, and of a half of the companion record (angles 1 and
// 2 part by part), as the record codec names them.
namespace part = core::measure_codec;

// A text field of the record and one of memory, of their own widths.
void PutText(platform::bytes::ByteWriter& w, std::size_t offset, std::size_t width, const char* text,
             std::size_t text_width) {
  const std::size_t n = std::min(width, text_width);
  // The whole field is zeroed first, so a short source leaves no bytes of an earlier record behind
  // it. The 128-byte comment in its 256-byte field is followed by 128 zeros.
  w.Fill(offset, width, 0);
  w.Raw(offset, std::span(reinterpret_cast<const std::uint8_t*>(text), n));
}
void GetText(platform::bytes::ByteReader& r, std::size_t offset, std::size_t width, char* text,
             std::size_t text_width) {
  std::memset(text, 0, text_width);
  const std::size_t n = std::min(width, text_width);
  r.RawInto(offset, std::span(reinterpret_cast<std::uint8_t*>(text), n));
  // The field may be full and carry no terminator, so the last byte of memory is given up for one:
  // of a 256-byte comment field, at most 127 characters reach the 128-byte comment.
  text[text_width - 1] = '\0';
}

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// The record gives each geometry 31 floats, so a larger count would run into the next geometry's
// values.
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// Holds references only, so a walk reads or writes the table row itself and the row must outlive
// the Sample.
struct Sample {
  core::ImageStatFields& stats;
  float (&values)[6];
  float (&texture)[10];
};

// The fields that the record and memory share, one walk for both directions: `Io` is
// core::record_walk::Pack or Unpack. Spectra are floats in the record, doubles in memory.
template <class Io>
void Spectra(Io& io, std::size_t offset, core::AngleSpectra& s) {
  // The stride stays 31 whatever the band count: geometry 2, band 5 is float 67, at byte 268 of
  // the block. Values past the two counts are neither written nor read, so the destination keeps
  // what it held there.
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b)
      io.F32AsF64(offset + static_cast<std::size_t>(g * 31 + b) * 4,
                  s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
}

// One image angle's statistics: its grid, rows, histogram and ranges at their offsets.
template <class Io>
void Floats(Io& io, std::size_t offset, float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) io.F32(offset + 4 * i, v[i]);
}
template <class Io>
void AngleStats(Io& io, std::size_t grid, std::size_t rows, std::size_t histogram, std::size_t ranges,
                core::ImageStatFields& s, int angle) {
  // Each nested array is walked as one flat run from its first element, so the element counts here
  // must match the declared dimensions in ImageStatFields.
  Floats(io, grid, &s.BandStats[angle][0][0][0], 4 * 7 * 14);
  Floats(io, rows, &s.Rows[angle][0][0], 32);
  std::int16_t* h = &s.Histogram[angle][0][0][0];
  for (std::size_t i = 0; i < 8000; ++i) io.I16(histogram + 2 * i, h[i]);
  Floats(io, ranges, &s.HistogramRanges[angle][0][0], 6);
}

// The record stores texture values Sg, Sa, Si per angle: each value goes by its meaning.
template <class Io>
void StoredTexture(Io& io, std::size_t at, float (&texture)[10]) {
  // Here k is the place in memory and the table gives the place in the record. Both directions
  // visit the same pairs, so no reverse table is needed.
  for (std::size_t k = 0; k < 10; ++k)
    io.F32(at + 4 * static_cast<std::size_t>(core::kTextureStoredPosition[k]), texture[k]);
}

template <class Io>
void Block(Io& io, std::size_t block, std::size_t values_at, std::size_t texture_at, const Sample& s) {
  // The main record takes image angle 0 alone; Half carries the other two. The image values and
  // texture have offsets of their own outside the block.
  AngleStats(io, block + part::kBlockGrid, block + part::kBlockRows, block + part::kBlockHistogram,
             block + part::kBlockRanges, s.stats, 0);
  Floats(io, values_at, s.values, 6);
  StoredTexture(io, texture_at, s.texture);
}

// Image angles 1 and 2 of one sample, one half of the companion record.
template <class Io>
void Half(Io& io, std::size_t half, core::ImageStatFields& s) {
  // The strides are the byte sizes of one angle's parts: 392 floats make 1,568 bytes, 32 floats
  // 128, 8,000 counts 16,000 and 6 floats 24. The two angles lie side by side within each part, so
  // a change to a size in AngleStats must be repeated here.
  for (std::size_t k = 0; k < 2; ++k)
    AngleStats(io, half + part::kHalfGrid + k * 1568, half + part::kHalfRows + k * 128,
               half + part::kHalfHistogram + k * 16000, half + part::kHalfRanges + k * 24, s, static_cast<int>(k) + 1);
}

bool CompanionInUse() {
  const int mt = core::MeasureConditions.MeasureType;
  return mt >= 3 && mt <= 8;
}

// The trial side of a place: the current candidate (place 0) or history step (place 1).
struct TrialSide {
  // Bound to PredictedSpectra of an output row or TrialSpectra of a history step; through these
  // references WalkPlace serves both row types without knowing which it has.
  core::AngleSpectra& spectra;
  core::GroupedFormula& formula;
  core::SlotFormula& slots;
  std::int16_t (&additive_ids)[10];
  float (&additive_amounts)[10];
  char (&comment)[128];
  Sample sample;
};

// What the two directions share: spectra, job values, weights, image blocks, formulas and
// additives.
template <class Io>
void WalkPlace(Io& io, core::WorkRecord& work, TrialSide& trial, core::HistoryRecord* step) {
  Spectra(io, off::kTargetSpectra, work.TargetSpectra);
  Spectra(io, off::kSubstrateSpectra, work.SubstrateSpectra);
  Spectra(io, off::kTrialSpectra, trial.spectra);
  // Doubles in memory become floats in the record, so a value that has been packed and unpacked
  // may differ in its last digits.
  io.F32AsF64(off::kJobValues, JobRatioPercent(work));
  io.F32AsF64(off::kJobValues + 4, BatchSize(work));
  io.F32AsF64(off::kJobValues + 8, BaseBatchSize(work));
  // Null for a candidate, and then the weight bytes of the record are not touched in either
  // direction.
  if (step) {
    io.F32AsF64(off::kWeights, WeightBeforeAdding(*step));
    io.F32AsF64(off::kWeights + 4, OtherMaterialsWeight(*step));
    io.F32AsF64(off::kWeights + 8, FinalWeight(*step));
  }
  const Sample target{work.ImageStats, work.ImageValues, work.TextureValues};
  Block(io, off::kTargetBlock, off::kTargetImageValues, off::kTargetTexture, target);
  Block(io, off::kTrialBlock, off::kTrialImageValues, off::kTrialTexture, trial.sample);
  const std::size_t groups[4][2] = {{off::kAbsorption, 6}, {off::kMetallic, 3}, {off::kPearl, 3}, {off::kFlop, 3}};
  // Runs on across the four groups, because memory keeps the 15 entries in one array while the
  // record splits them 6, 3, 3 and 3. Within a group the ids come first and the amounts after
  // them: the second metallic entry is slot 7, with its id at kMetallic + 4 and its amount at
  // kMetallic + 16.
  std::size_t slot = 0;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g[1]; ++i, ++slot) {
      io.I32(g[0] + 4 * i, trial.formula.Ids[slot]);
      io.F32AsF64(g[0] + 4 * g[1] + 4 * i, trial.formula.Amounts[slot]);
    }
  // Unlike the groups above, the slot form is stored as four parallel arrays, each with its own
  // element size.
  for (std::size_t i = 0; i < 15; ++i) {
    io.I16(off::kSlotIds + 2 * i, trial.slots.Ids[i]);
    io.U8(off::kSlotLayers + i, trial.slots.Layers[i]);
    io.U8(off::kSlotClasses + i, trial.slots.Classes[i]);
    io.F32AsF64(off::kSlotPercents + 4 * i, trial.slots.Amounts[i]);
  }
  for (std::size_t k = 0; k < 10; ++k) {
    io.I16(off::kAdditiveIds + 2 * k, trial.additive_ids[k]);
    io.F32(off::kAdditiveAmounts + 4 * k, trial.additive_amounts[k]);
  }
}

std::span<std::uint8_t> MainRecord() { return {core::MeasureDataRecordBuffer, core::kMeasureDataRecordSize}; }
std::span<std::uint8_t> CompanionRecord() {
  return {core::MeasureDataImageRecordBuffer, core::kMeasureDataImageRecordSize};
}

void PackWorkPlace(core::WorkRecord& work, TrialSide& trial, core::HistoryRecord* step) {
  core::record_walk::Pack io{platform::bytes::ByteWriter(MainRecord())};
  platform::bytes::ByteWriter& w = io.w;
  PutText(w, off::kName, 64, work.Name, sizeof work.Name);
  const char* texts[5] = {work.HeaderText1, work.HeaderText2, work.HeaderText3, work.HeaderText4, work.HeaderText5};
  const std::size_t widths[5] = {sizeof work.HeaderText1, sizeof work.HeaderText2, sizeof work.HeaderText3,
                                 sizeof work.HeaderText4, sizeof work.HeaderText5};
  for (int i = 0; i < 5; ++i) PutText(w, off::kHeaderTexts[i], off::kHeaderTextWidths[i], texts[i], widths[i]);
  WalkPlace(io, work, trial, step);
  // A candidate has no measured mark, so 0 is written to replace the status of whatever the buffer
  // held before.
  w.I16(off::kStepStatus, step ? core::TrialMeasuredMark(*step) : std::int16_t{0});
  w.I16(off::kCoatCode, static_cast<std::int16_t>(core::CoatCodeFromCoatType(work.CoatType)));
  PutText(w, off::kComment, 256, trial.comment, sizeof trial.comment);
  if (CompanionInUse()) {
    core::record_walk::Pack c{platform::bytes::ByteWriter(CompanionRecord())};
    // The first half of the companion belongs to the target and the second to the trial;
    // UnpackWorkPlace must keep the same order.
    Half(c, 0, work.ImageStats);
    Half(c, off::kHalfSize, trial.sample.stats);
  }
}

// Overwrites the current work's target as well as the trial row, so unpacking a candidate or a
// step also changes what the work's other trials are compared with.
void UnpackWorkPlace(core::WorkRecord& work, TrialSide& trial, core::HistoryRecord* step) {
  core::record_walk::Unpack io{platform::bytes::ByteReader(MainRecord())};
  platform::bytes::ByteReader& r = io.r;
  GetText(r, off::kName, 64, work.Name, sizeof work.Name);
  char* texts[5] = {work.HeaderText1, work.HeaderText2, work.HeaderText3, work.HeaderText4, work.HeaderText5};
  const std::size_t widths[5] = {sizeof work.HeaderText1, sizeof work.HeaderText2, sizeof work.HeaderText3,
                                 sizeof work.HeaderText4, sizeof work.HeaderText5};
  for (int i = 0; i < 5; ++i) GetText(r, off::kHeaderTexts[i], off::kHeaderTextWidths[i], texts[i], widths[i]);
  WalkPlace(io, work, trial, step);
  work.CoatType = core::CoatTypeFromCoatCode(r.I16(off::kCoatCode));
  GetText(r, off::kComment, 256, trial.comment, sizeof trial.comment);
  // With other measure types the rows keep the statistics they already had for image angles 1 and
  // 2.
  if (CompanionInUse()) {
    core::record_walk::Unpack c{platform::bytes::ByteReader(CompanionRecord())};
    Half(c, 0, work.ImageStats);
    Half(c, off::kHalfSize, trial.sample.stats);
  }
  if (step) {
    // TrialMeasuredMark yields a reference, so this stores the mark in the step and keeps a copy
    // for the test below.
    const std::int16_t status = core::TrialMeasuredMark(*step) = r.I16(off::kStepStatus);
    // Any other status leaves TrialKind as it was.
    if (status == 0 || status == 1 || status == 3) step->TrialKind = 2;
    // The walk carries no colour differences, so they are worked out here, after WalkPlace has
    // filled both spectra. They are trial minus target: differences of 1, 2 and 2 give a total of
    // 3.
    for (int g = 0; g < Geometries(); ++g) {
      const core::ColourTriple t = core::SpectrumToLab(work.TargetSpectra[static_cast<std::size_t>(g)]);
      const core::ColourTriple s = core::SpectrumToLab(step->TrialSpectra[static_cast<std::size_t>(g)]);
      const double dl = s[0] - t[0], da = s[1] - t[1], db = s[2] - t[2];
      step->ColourValues[g][0] = dl;
      step->ColourValues[g][1] = da;
      step->ColourValues[g][2] = db;
      step->ColourValues[g][3] = std::sqrt(dl * dl + da * da + db * db);
    }
  }
}

}  // namespace

// Places 0 and 1 move through the candidate's output row and the history step's row: these are
// what the work-file routines pack into and unpack from the candidate and history record buffers,
// so the file bytes are the same and the record layout is packed in one place only.
int SwapMeasuredDataSet(int direction, int place) {
  if (direction != 0 && direction != 1) return -1;
  // Handled before CurrentJob, since the database place uses neither the work nor its rows.
  if (place == 2) return database::SwapMeasuredDataWithDatabase(direction);
  core::WorkRecord& work = CurrentJob();
  if (place == 0) {
    const int o = core::CurrentOutput;
    // Checked before the references are bound, as they would otherwise refer to a row outside the
    // table. On -1 neither the buffers nor the rows have changed.
    if (o < 0 || o >= core::kOutputCount) return -1;
    core::OutputRecord& out = core::OutputTable[o];
    TrialSide side{out.PredictedSpectra,
                   out.Formula,
                   out.Slots,
                   out.ExtraIds,
                   out.ExtraAmounts,
                   out.Comment,
                   {out.ImageStats, out.ImageValues, out.TextureValues}};
    direction == 0 ? PackWorkPlace(work, side, nullptr) : UnpackWorkPlace(work, side, nullptr);
    return 0;
  }
  if (place == 1) {
    const int t = core::CurrentHistoryStep;
    if (t < 0 || t >= core::kHistorySteps) return -1;
    core::HistoryRecord& h = core::HistoryTable[t];
    TrialSide side{h.TrialSpectra,
                   h.Formula,
                   h.Slots,
                   h.ExtraIds,
                   h.ExtraAmounts,
                   h.Comment,
                   {h.ImageStats, h.ImageValues, h.TextureValues}};
    // Passing the step itself, and not just its TrialSide, is what brings in the weights, the
    // status and the colour differences.
    direction == 0 ? PackWorkPlace(work, side, &h) : UnpackWorkPlace(work, side, &h);
    return 0;
  }
  return -1;
}

}  // namespace engine
