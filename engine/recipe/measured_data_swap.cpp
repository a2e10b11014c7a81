#include "engine/recipe/measured_data_swap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/coat_type.h"
#include "core/data/measure_data_files.h"
#include "core/data/measure_data_layout.h"
#include "core/data/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/store/measured_data_place.h"
#include "engine/recipe/job_fields.h"
#include "platform/bytes/bytes.h"

namespace engine {

namespace {

namespace off = core::measure_data_layout;
// Parts of an image-statistics block, and of a half of the companion record (angles 1 and
// 2 part by part).
namespace part {
constexpr std::size_t kGrid = 0, kRows = 1568, kHistogram = 1696, kRanges = 17696;
constexpr std::size_t kHalfGrid = 0, kHalfRows = 3136, kHalfHistogram = 3392, kHalfRanges = 35392;
}  // namespace part

// A text field of the record and one of memory, of their own widths.
void PutText(platform::bytes::ByteWriter& w, std::size_t offset, std::size_t width, const char* text,
             std::size_t text_width) {
  const std::size_t n = std::min(width, text_width);
  w.Fill(offset, width, 0);
  w.Raw(offset, std::span(reinterpret_cast<const std::uint8_t*>(text), n));
}
void GetText(platform::bytes::ByteReader& r, std::size_t offset, std::size_t width, char* text,
             std::size_t text_width) {
  std::memset(text, 0, text_width);
  const std::size_t n = std::min(width, text_width);
  r.RawInto(offset, std::span(reinterpret_cast<std::uint8_t*>(text), n));
  text[text_width - 1] = '\0';
}

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

void PutSpectra(platform::bytes::ByteWriter& w, std::size_t offset, const core::AngleSpectra& s) {
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) w.F32(offset + (g * 31 + b) * 4, static_cast<float>(s[g][b]));
}
void GetSpectra(platform::bytes::ByteReader& r, std::size_t offset, core::AngleSpectra& s) {
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) s[g][b] = r.F32(offset + (g * 31 + b) * 4);
}

// One image angle of the statistics as little-endian parts.
void PutFloats(platform::bytes::ByteWriter& w, std::size_t offset, const float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) w.F32(offset + 4 * i, v[i]);
}
void GetFloats(platform::bytes::ByteReader& r, std::size_t offset, float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) v[i] = r.F32(offset + 4 * i);
}
void PutHistogram(platform::bytes::ByteWriter& w, std::size_t offset, const std::int16_t (&h)[20][20][20]) {
  const std::int16_t* p = &h[0][0][0];
  for (std::size_t i = 0; i < 8000; ++i) w.I16(offset + 2 * i, p[i]);
}
void GetHistogram(platform::bytes::ByteReader& r, std::size_t offset, std::int16_t (&h)[20][20][20]) {
  std::int16_t* p = &h[0][0][0];
  for (std::size_t i = 0; i < 8000; ++i) p[i] = r.I16(offset + 2 * i);
}

struct Sample {
  core::ImageStatFields& stats;
  float (&values)[6];
  float (&texture)[10];
};

void PutBlock(platform::bytes::ByteWriter& w, std::size_t block, std::size_t values_at, std::size_t texture_at,
              const Sample& s) {
  PutFloats(w, block + part::kGrid, &s.stats.BandStats[0][0][0][0], 4 * 7 * 14);
  PutFloats(w, block + part::kRows, &s.stats.Rows[0][0][0], 32);
  PutHistogram(w, block + part::kHistogram, s.stats.Histogram[0]);
  PutFloats(w, block + part::kRanges, &s.stats.HistogramRanges[0][0][0], 6);
  PutFloats(w, values_at, s.values, 6);
  PutFloats(w, texture_at, s.texture, 10);
}
void GetBlock(platform::bytes::ByteReader& r, std::size_t block, std::size_t values_at, std::size_t texture_at,
              const Sample& s) {
  GetFloats(r, block + part::kGrid, &s.stats.BandStats[0][0][0][0], 4 * 7 * 14);
  GetFloats(r, block + part::kRows, &s.stats.Rows[0][0][0], 32);
  GetHistogram(r, block + part::kHistogram, s.stats.Histogram[0]);
  GetFloats(r, block + part::kRanges, &s.stats.HistogramRanges[0][0][0], 6);
  GetFloats(r, values_at, s.values, 6);
  GetFloats(r, texture_at, s.texture, 10);
}

// Image angles 1 and 2 of one sample, one half of the companion record.
void PutHalf(platform::bytes::ByteWriter& w, std::size_t half, const core::ImageStatFields& s) {
  for (int k = 0; k < 2; ++k) {
    const int a = k + 1;
    PutFloats(w, half + part::kHalfGrid + k * 1568, &s.BandStats[a][0][0][0], 4 * 7 * 14);
    PutFloats(w, half + part::kHalfRows + k * 128, &s.Rows[a][0][0], 32);
    PutHistogram(w, half + part::kHalfHistogram + k * 16000, s.Histogram[a]);
    PutFloats(w, half + part::kHalfRanges + k * 24, &s.HistogramRanges[a][0][0], 6);
  }
}
void GetHalf(platform::bytes::ByteReader& r, std::size_t half, core::ImageStatFields& s) {
  for (int k = 0; k < 2; ++k) {
    const int a = k + 1;
    GetFloats(r, half + part::kHalfGrid + k * 1568, &s.BandStats[a][0][0][0], 4 * 7 * 14);
    GetFloats(r, half + part::kHalfRows + k * 128, &s.Rows[a][0][0], 32);
    GetHistogram(r, half + part::kHalfHistogram + k * 16000, s.Histogram[a]);
    GetFloats(r, half + part::kHalfRanges + k * 24, &s.HistogramRanges[a][0][0], 6);
  }
}

bool CompanionInUse() {
  const int mt = core::MeasureConditions.MeasureType;
  return mt >= 3 && mt <= 8;
}

// The trial side of a place: the current candidate (place 0) or history step (place 1).
struct TrialSide {
  core::AngleSpectra& spectra;
  core::GroupedFormula& formula;
  core::SlotFormula& slots;
  std::int16_t (&additive_ids)[10];
  float (&additive_amounts)[10];
  char (&comment)[128];
  Sample sample;
};

core::ColourTriple LabOf(const core::Spectrum31& curve) {
  core::ColourTriple xyz, lab;
  core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  return lab;
}

void PackWorkPlace(core::WorkRecord& work, TrialSide& trial, core::HistoryRecord* step) {
  std::span<std::uint8_t> record(core::MeasureDataRecordBuffer, core::kMeasureDataRecordSize);
  platform::bytes::ByteWriter w(record);
  PutText(w, off::kName, 64, work.Name, sizeof work.Name);
  const char* texts[5] = {work.HeaderText1, work.HeaderText2, work.HeaderText3, work.HeaderText4, work.HeaderText5};
  const std::size_t widths[5] = {sizeof work.HeaderText1, sizeof work.HeaderText2, sizeof work.HeaderText3,
                                 sizeof work.HeaderText4, sizeof work.HeaderText5};
  for (int i = 0; i < 5; ++i) PutText(w, off::kHeaderTexts[i], off::kHeaderTextWidths[i], texts[i], widths[i]);
  PutSpectra(w, off::kTargetSpectra, work.TargetSpectra);
  PutSpectra(w, off::kSubstrateSpectra, work.SubstrateSpectra);
  PutSpectra(w, off::kTrialSpectra, trial.spectra);
  w.F32(off::kJobValues, static_cast<float>(JobRatioPercent(work)));
  w.F32(off::kJobValues + 4, static_cast<float>(BatchSize(work)));
  w.F32(off::kJobValues + 8, static_cast<float>(BaseBatchSize(work)));
  if (step) {
    w.F32(off::kWeights, static_cast<float>(WeightBeforeAdding(*step)));
    w.F32(off::kWeights + 4, static_cast<float>(OtherMaterialsWeight(*step)));
    w.F32(off::kWeights + 8, static_cast<float>(FinalWeight(*step)));
  }
  const Sample target{work.ImageStats, work.ImageValues, work.TextureValues};
  PutBlock(w, off::kTargetBlock, off::kTargetImageValues, off::kTargetTexture, target);
  PutBlock(w, off::kTrialBlock, off::kTrialImageValues, off::kTrialTexture, trial.sample);
  const std::size_t groups[4][2] = {{off::kAbsorption, 6}, {off::kMetallic, 3}, {off::kPearl, 3}, {off::kFlop, 3}};
  int slot = 0;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g[1]; ++i, ++slot) {
      w.I32(g[0] + 4 * i, trial.formula.Ids[slot]);
      w.F32(g[0] + 4 * g[1] + 4 * i, static_cast<float>(trial.formula.Amounts[slot]));
    }
  for (int i = 0; i < 15; ++i) {
    w.I16(off::kSlotIds + 2 * i, trial.slots.Ids[i]);
    w.U8(off::kSlotLayers + i, trial.slots.Layers[i]);
    w.U8(off::kSlotClasses + i, trial.slots.Classes[i]);
    w.F32(off::kSlotPercents + 4 * i, static_cast<float>(trial.slots.Amounts[i]));
  }
  for (int k = 0; k < 10; ++k) {
    w.I16(off::kAdditiveIds + 2 * k, trial.additive_ids[k]);
    w.F32(off::kAdditiveAmounts + 4 * k, trial.additive_amounts[k]);
  }
  w.I16(off::kStepStatus, step ? step->StepInt16 : 0);
  w.I16(off::kCoatCode, static_cast<std::int16_t>(core::CoatCodeFromCoatType(work.CoatType)));
  PutText(w, off::kComment, 256, trial.comment, sizeof trial.comment);
  if (CompanionInUse()) {
    platform::bytes::ByteWriter c(std::span(core::MeasureDataImageRecordBuffer, core::kMeasureDataImageRecordSize));
    PutHalf(c, 0, work.ImageStats);
    PutHalf(c, off::kHalfSize, trial.sample.stats);
  }
}

void UnpackWorkPlace(core::WorkRecord& work, TrialSide& trial, core::HistoryRecord* step) {
  platform::bytes::ByteReader r(
      std::span<const std::uint8_t>(core::MeasureDataRecordBuffer, core::kMeasureDataRecordSize));
  GetText(r, off::kName, 64, work.Name, sizeof work.Name);
  char* texts[5] = {work.HeaderText1, work.HeaderText2, work.HeaderText3, work.HeaderText4, work.HeaderText5};
  const std::size_t widths[5] = {sizeof work.HeaderText1, sizeof work.HeaderText2, sizeof work.HeaderText3,
                                 sizeof work.HeaderText4, sizeof work.HeaderText5};
  for (int i = 0; i < 5; ++i) GetText(r, off::kHeaderTexts[i], off::kHeaderTextWidths[i], texts[i], widths[i]);
  GetSpectra(r, off::kTargetSpectra, work.TargetSpectra);
  GetSpectra(r, off::kSubstrateSpectra, work.SubstrateSpectra);
  GetSpectra(r, off::kTrialSpectra, trial.spectra);
  JobRatioPercent(work) = r.F32(off::kJobValues);
  BatchSize(work) = r.F32(off::kJobValues + 4);
  BaseBatchSize(work) = r.F32(off::kJobValues + 8);
  if (step) {
    WeightBeforeAdding(*step) = r.F32(off::kWeights);
    OtherMaterialsWeight(*step) = r.F32(off::kWeights + 4);
    FinalWeight(*step) = r.F32(off::kWeights + 8);
  }
  const Sample target{work.ImageStats, work.ImageValues, work.TextureValues};
  GetBlock(r, off::kTargetBlock, off::kTargetImageValues, off::kTargetTexture, target);
  GetBlock(r, off::kTrialBlock, off::kTrialImageValues, off::kTrialTexture, trial.sample);
  const std::size_t groups[4][2] = {{off::kAbsorption, 6}, {off::kMetallic, 3}, {off::kPearl, 3}, {off::kFlop, 3}};
  int slot = 0;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g[1]; ++i, ++slot) {
      trial.formula.Ids[slot] = r.I32(g[0] + 4 * i);
      trial.formula.Amounts[slot] = r.F32(g[0] + 4 * g[1] + 4 * i);
    }
  for (int i = 0; i < 15; ++i) {
    trial.slots.Ids[i] = r.I16(off::kSlotIds + 2 * i);
    trial.slots.Layers[i] = r.U8(off::kSlotLayers + i);
    trial.slots.Classes[i] = r.U8(off::kSlotClasses + i);
    trial.slots.Amounts[i] = r.F32(off::kSlotPercents + 4 * i);
  }
  for (int k = 0; k < 10; ++k) {
    trial.additive_ids[k] = r.I16(off::kAdditiveIds + 2 * k);
    trial.additive_amounts[k] = r.F32(off::kAdditiveAmounts + 4 * k);
  }
  work.CoatType = core::CoatTypeFromCoatCode(r.I16(off::kCoatCode));
  GetText(r, off::kComment, 256, trial.comment, sizeof trial.comment);
  if (CompanionInUse()) {
    platform::bytes::ByteReader c(
        std::span<const std::uint8_t>(core::MeasureDataImageRecordBuffer, core::kMeasureDataImageRecordSize));
    GetHalf(c, 0, work.ImageStats);
    GetHalf(c, off::kHalfSize, trial.sample.stats);
  }
  if (step) {
    step->StepInt16 = r.I16(off::kStepStatus);
    if (step->StepInt16 == 0 || step->StepInt16 == 1 || step->StepInt16 == 3) step->TrialKind = 2;
    for (int g = 0; g < Geometries(); ++g) {
      const core::ColourTriple t = LabOf(work.TargetSpectra[g]), s = LabOf(step->TrialSpectra[g]);
      const double dl = s[0] - t[0], da = s[1] - t[1], db = s[2] - t[2];
      step->ColourValues[g][0] = dl;
      step->ColourValues[g][1] = da;
      step->ColourValues[g][2] = db;
      step->ColourValues[g][3] = std::sqrt(dl * dl + da * da + db * db);
    }
  }
}

}  // namespace

int SwapMeasuredDataSet(int direction, int place) {
  if (direction != 0 && direction != 1) return -1;
  if (place == 2) return database::SwapMeasuredDataWithDatabase(direction);
  core::WorkRecord& work = CurrentJob();
  if (place == 0) {
    const int o = core::CurrentOutput;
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
    direction == 0 ? PackWorkPlace(work, side, &h) : UnpackWorkPlace(work, side, &h);
    return 0;
  }
  return -1;
}

}  // namespace engine
