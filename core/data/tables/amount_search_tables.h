#pragma once
// What the amount searches read and write of a job beyond the colorant tables, under the
// names the searches use. Most of it lives in the work and history records under
// record-offset names; this header is the one mapping, so every search reads the same
// field:
//
//   FormulaTotal(w)        WorkRecord::JobDouble5208   the formula total, percent; 0 = 100
//   LayerRatio(w)          WorkRecord::JobDouble5248   the second layer's ratio, percent; 0 = 100
//   FixControl(w)[5]       WorkRecord::JobInt16_5294   absorption, metallic, pearl, flop control,
//                                                      effect: 0 none, 1 "Ratio", 2 "Volume", 3 "Value"
//   FixFlags(w)[15]        WorkRecord::FormulaSlotFlags grouped-formula slots, 1 = fixed
//   SlotFixFlags(w)[15]    WorkRecord::SlotFlags       slot-formula slots, 1 = fixed
//   ClassMaximum(w)[4]     WorkRecord::MaximumPercent  per colorant class; 0 = no limit
//   ClassMinimum(w)[4]     WorkRecord::MinimumPercent  per colorant class; 0 = no limit
//   AppearancePriority(w)  WorkRecord::PriorityIntensities  byte 0 colour, 8 image bands, 9 texture
//   DualJobLink(w)         WorkRecord::DualCondition   0 none, 1 the next work, 2 the previous
//   SeriesRuleMode(w)      WorkRecord::JobInt16_5272   0: the touch edition's series rule applies
//   ColourOffsets          WorkRecord::Tolerance.Offset{L,A,B,C,H}[geometry], the in-memory record
//   TrialAmountLower(h)    HistoryRecord::ThirdAmounts  the trial's "Min." per grouped slot; 0 = none
//   TrialAmountUpper(h)    HistoryRecord::FourthAmounts the trial's "Max." per grouped slot; 0 = none
//   the trial index        CurrentHistoryStep (work_tables.h)
//   MaximumLimit           MaximumAmountTable, ContentsRatio ContentsRatioTable (colorant_tables.h)
//   FlopColorantKind       FfLayerRole (colorant_tables.h)
//   TargetColourValues     WorkRecord::TargetColourValues (held in memory only)
//
// The globals below have no field elsewhere.

#include <atomic>
#include <cstdint>
#include <stop_token>

#include "core/data/spectra.h"
#include "core/data/work_tables.h"

namespace core {

inline double& FormulaTotal(WorkRecord& w) { return w.JobDouble5208; }
inline double& LayerRatio(WorkRecord& w) { return w.JobDouble5248; }
inline std::int16_t (&FixControl(WorkRecord& w))[5] { return w.JobInt16_5294; }
inline std::int32_t (&FixFlags(WorkRecord& w))[kGroupedSlots] { return w.FormulaSlotFlags; }
inline std::int32_t (&SlotFixFlags(WorkRecord& w))[kSlotCount] { return w.SlotFlags; }
inline float (&ClassMaximum(WorkRecord& w))[4] { return w.MaximumPercent; }
inline float (&ClassMinimum(WorkRecord& w))[4] { return w.MinimumPercent; }
inline std::uint8_t (&AppearancePriority(WorkRecord& w))[19] { return w.PriorityIntensities; }
inline std::int16_t& DualJobLink(WorkRecord& w) { return w.DualCondition; }
inline std::int16_t& SeriesRuleMode(WorkRecord& w) { return w.JobInt16_5272; }
inline double (&TrialAmountLower(HistoryRecord& h))[kGroupedSlots] { return h.ThirdAmounts; }
inline double (&TrialAmountUpper(HistoryRecord& h))[kGroupedSlots] { return h.FourthAmounts; }

// Read-only views of the same fields.
inline double FormulaTotal(const WorkRecord& w) { return w.JobDouble5208; }
inline double LayerRatio(const WorkRecord& w) { return w.JobDouble5248; }
inline const std::int16_t (&FixControl(const WorkRecord& w))[5] { return w.JobInt16_5294; }
inline const std::int32_t (&FixFlags(const WorkRecord& w))[kGroupedSlots] { return w.FormulaSlotFlags; }
inline const std::int32_t (&SlotFixFlags(const WorkRecord& w))[kSlotCount] { return w.SlotFlags; }
inline const float (&ClassMaximum(const WorkRecord& w))[4] { return w.MaximumPercent; }
inline const float (&ClassMinimum(const WorkRecord& w))[4] { return w.MinimumPercent; }
inline const std::uint8_t (&AppearancePriority(const WorkRecord& w))[19] { return w.PriorityIntensities; }
inline std::int16_t DualJobLink(const WorkRecord& w) { return w.DualCondition; }
inline std::int16_t SeriesRuleMode(const WorkRecord& w) { return w.JobInt16_5272; }

// Fix modes of FixControl.
inline constexpr int kFixNone = 0, kFixRatio = 1, kFixVolume = 2, kFixValue = 3;

// What a calculation matches besides colour, set by its caller before it starts: -1 no
// target, 0 colour only, 1 image bands, 2 image bands and texture, 3 texture.
extern std::int32_t TextureKind;

// Per work, the percent by which the colorant share of a corrected batch may exceed the
// first batch's before the damped correction dilutes the batch. Not stored with the work:
// the target record has no place for it; 0 keeps the first batch's share.
extern double AdditionAllowance[kWorkCount];

// Per work, the correction step value a remake of the eight-language window sets (0.01). Not
// stored with the work either: the target record has no place for it.
extern double CorrectionStepValue[kWorkCount];

// The prediction a search is scoring, for the progress panel: the reflectance of every
// geometry and band, then the CIE 1976 difference of every geometry. The searches write it
// while the user-interface thread reads it on a timer, so each value is an atomic float;
// a reader may see values of two neighbouring trials for a moment.
struct LivePredictionTable {
  std::atomic<float> Spectra[10][31];
  std::atomic<float> DeltaE[10];
};
extern LivePredictionTable LivePrediction;

// Writes a prediction into LivePrediction: `geometries` curves of `bands` values and as
// many colour differences; both are clamped to the table.
void WriteLivePrediction(const AngleSpectra& prediction, const double delta_e[10], int geometries, int bands);

// Whether WriteLivePrediction writes on this thread (it does unless turned off). The helper
// threads of a pool turn it off: the panel shows the search of the calculation's own thread,
// and every helper writing the one table besides would make each writer wait for its cache
// lines and mix the bands of several searches.
void SetThreadWritesLivePrediction(bool writes);
bool ThreadWritesLivePrediction();

// The stop token of the calculation running on this thread. A calculation worker installs
// its token for the time of its body; the searches test it between evaluations and return
// early with a consistent formula. Without one installed no stop is ever requested.
bool SearchStopRequested();

class ScopedSearchStop {
 public:
  explicit ScopedSearchStop(std::stop_token token);
  ~ScopedSearchStop();
  ScopedSearchStop(const ScopedSearchStop&) = delete;
  ScopedSearchStop& operator=(const ScopedSearchStop&) = delete;

 private:
  std::stop_token previous_;
};

}  // namespace core
