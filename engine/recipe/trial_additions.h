#pragma once
// The additions of an append correction: what to add to the batch already in the can so
// that it holds the current trial's formula, and the batch weight after adding. Nothing
// can be taken out of the can, so the batch grows until every component reaches its new
// share (by default at most to twice its weight).
//
// A correction that cannot be reached (a component the new formula drops, a batch of 0,
// or one that would need more growth than allowed) is a failure that the caller is told
// of: the layer then keeps its weight before adding and gets no additions; no weight of -1
// is ever stored.

#include <cstdint>

namespace engine {

inline constexpr int kAdditionEntries = 25;  // 15 formula entries, then additives 1..10

// How far a correction computed for the colourist may let the batch grow.
inline constexpr double kAddOnlyMaxGrowth = 2.0;

// The add-only factor of one layer. Old and new lists of 25 entries (ids, class bytes,
// percents); an entry matches the first old entry of the same id (low 16 bits) and class.
// On success writes the additions of the set new entries and the new batch weight and
// returns 0. Returns -1, writing nothing, when a component that was in the batch has a new
// percent of 0, the old weight is not positive, or some addition would be negative (the
// batch would have to grow by more than `max_growth`).
int AddOnlyFactor(const std::int16_t* old_ids, const std::uint8_t* old_classes, const double* old_percents,
                  double old_weight, const std::int16_t* new_ids, const std::uint8_t* new_classes,
                  const double* new_percents, double* additions, double& new_weight,
                  double max_growth = kAddOnlyMaxGrowth);

// Both layers of a formula as 25-entry lists with layer bytes: pass 0 takes the entries
// whose layer byte is not 1, pass 1 (only when two_layer is not 0) those whose byte is not
// 0. The output additions of a layer that cannot be reached are 0 and its new weight is
// its old one. 0, or -1 when a layer could not be reached.
int ComputeLayerAdditions(int two_layer, const std::int16_t* old_ids, const std::uint8_t* old_layers,
                          const std::uint8_t* old_classes, const double* old_percents, double old_weight0,
                          double old_weight1, const std::int16_t* new_ids, const std::uint8_t* new_layers,
                          const std::uint8_t* new_classes, const double* new_percents, double* additions,
                          double& new_weight0, double& new_weight1);

// The same with the 15 slots and the ten additives given apart; additives 1..5 belong to
// layer 0 and 6..10 to layer 1 of a two-layer formula, all ten to the one layer otherwise.
// Only the entries that took part in a pass are written.
int ComputeSplitLayerAdditions(int two_layer, const std::int16_t* old_slot_ids, const std::uint8_t* old_layers,
                               const std::uint8_t* old_classes, const double* old_slot_percents,
                               const std::int16_t* old_additive_ids, const float* old_additive_percents,
                               double old_weight0, double old_weight1, const std::int16_t* new_slot_ids,
                               const std::uint8_t* new_layers, const std::uint8_t* new_classes,
                               const double* new_slot_percents, const std::int16_t* new_additive_ids,
                               const float* new_additive_percents, double* slot_additions, double* additive_additions,
                               double& new_weight0, double& new_weight1, double max_growth = kAddOnlyMaxGrowth);

// The current trial of the current work against the previous one: additions into the
// trial's additions, new weights into its final weights. Nothing changes for trial 0 or
// none. A grouped formula with the job's correction type REMAKE keeps its additions and
// takes the old weights. 0, or -1 when a layer could not be reached.
int ComputeCurrentTrialAdditions();

// The same for trial `trial` of the current work, for coat code `coat` (above 99 or
// negative: the slot form), whatever the correction type; also fills the trials'
// other-materials weights from its additive percents.
int ComputeTrialAdditions(int trial, int coat);

// Sum of the percents of a trial's base formula by the current work's coat type.
double TrialPigmentTotal(int trial);

}  // namespace engine
