#pragma once
// What the compact simulation core's pieces share: the work, trial and output it edits, the
// measured angles and bands, and the prediction it re-runs after every change.

#include <algorithm>
#include <cstdint>

#include "core/data/settings_block.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "platform/prompt/prompt.h"

namespace gui::simulation::compact_detail {

inline core::WorkRecord& Work() { return engine::CurrentJob(); }
inline int Trial() { return core::CurrentHistoryStep; }
inline core::HistoryRecord* TrialRecord() {
  const int t = Trial();
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}
inline core::OutputRecord* OutputRecordOf() {
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? &core::OutputTable[o] : nullptr;
}
inline int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
inline int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

inline void CopySpectra(const core::AngleSpectra& from, core::AngleSpectra& to) {
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) to[g][b] = from[g][b];
}

inline bool IsSlotForm(int coat_type, const CompactPolicy& policy) {
  if (!core::IsSlotCoatType(coat_type)) return false;
  return policy.database_slot_codes || core::IsWorkSlotCoatType(coat_type);
}

inline constexpr int kSlots = core::kCompactSlots;

// One entry of a stored formula: a grouped position (0..14), a 15-slot entry or an additive.
enum class EntryKind { kGrouped, kSlot, kAdditive };
struct Entry {
  EntryKind kind;
  int position;
  std::uint8_t colorant_class;
  std::uint8_t layer;
};
struct EntryList {
  Entry entry[25];
  int count = 0;
  void Add(EntryKind k, int p, int c, int l) {
    entry[count++] = {k, p, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(l)};
  }
};

// The stored entries in load order: the lower layer's groups and additives, then the upper
// layer's; the slot form's 15 entries, then additives 1-5 and 6-10.
EntryList EntriesOf(int coat_type, const CompactPolicy& policy);

// The entry a slot of (class, layer) takes next when the formula is written back: the first
// free entry of its group within the layer's range, -1 when the group is full or missing.
int NextEntry(const EntryList& list, const bool (&taken)[25], int colorant_class, int layer, bool slot_form);

// The engine's slot arguments emptied: the edition marks an empty entry with the no-class code,
// as its own slot table does; the tablet dialog leaves class 0 there.
void EmptySlotArguments(core::SlotFormula& s, const CompactPolicy& policy);

// The slot's layer for the record mapping: a single-layer coat keeps everything in layer 0.
inline int MappedLayer(int coat_type, int layer) { return core::CoatLayoutOf(coat_type).layers == 1 ? 0 : layer; }

// A layer without any amount gives its slots 0 %.
inline double Ratio(double amount, double total) { return total != 0.0 ? amount * 100.0 / total : 0.0; }

void Tell(const char* text, unsigned style = platform::prompt::MB_OK);

// The edition's refusals have English and Japanese texts; other languages refuse silently.
void TellEdition(const char* english, const char* japanese);

// The prediction the core runs unless a test gives its own (compact_prediction.cpp).
void DefaultPredict(core::CompactSimulationTables& t, int coat_type, const CompactPolicy& policy, int mode);

}  // namespace gui::simulation::compact_detail
