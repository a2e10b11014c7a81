#pragma once
// What the image-band and texture predictions share: effective amounts, the saturation
// amount of the tint, the calibration substrates, and the hiding weight of an effect
// colorant. Internal to the appearance prediction.

#include <cstdint>

#include "engine/optics/grouped_formula.h"

namespace engine::texture_detail {

inline constexpr int kGroupCapacity = 15;

// The amount times the colorant's amount factor, then times 100 / contents ratio when that
// is given; 0 for an id outside the colorant tables.
double EffectiveAmount(int category, int id, double amount);
bool ValidColorant(int id);

// 4 x the second calibration amount of the standard black (its first when the second is
// 0), at most 100; 100 when the data name no standard black.
double SaturationAmount();

// Value 14 of geometry 2 of the white and of the black calibration substrate.
double WhiteLevel();
double BlackLevel();

// The measurement band count, kept inside a Spectrum31.
int MeasurementBandCount();

// The hiding weight of effect colorant `id` (class 0 metallic, 1 pearl) at `amount`: the
// hiding fraction its mean density at geometry 2 stands for, interpolated over the three
// calibration amounts, times sqrt(amount / metallic_total) for a metallic colorant.
double HidingWeight(int effect_class, int id, double amount, double metallic_total);

// The straight line through (black, vb) and (white, vw) at x; equal substrates give vb.
double AcrossSubstrates(double vb, double vw, double x);

// One group of colorants: ids with their amounts and effective amounts.
struct Group {
  std::int32_t ids[kGroupCapacity];
  double amounts[kGroupCapacity];
  double effective[kGroupCapacity];
  int count = 0;
  void Add(int id, double amount, double effective_amount) {
    ids[count] = id;
    amounts[count] = amount;
    effective[count] = effective_amount;
    ++count;
  }
};

// The slots of a slot formula in eight lists, layer * 4 + class, in slot order; slots that
// are empty or whose layer is above 1 or class above 3 go into none.
struct SlotLists {
  Group groups[8];
  double Total(int layer, int cls) const;
  // The lists as the two layers' groups, with the slots' own amounts.
  LayerGroups Groups() const;
};
SlotLists SortSlots(const std::int16_t* ids, const double* amounts, const std::uint8_t* layers,
                    const std::uint8_t* classes);

}  // namespace engine::texture_detail
