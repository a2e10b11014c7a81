#pragma once
// The weighing edition's correction of a measured trial inside the window: REMAKE re-optimises
// the formula (10 iterations) and blends the first correction with the step before it by
// fixed shares; APPEND asks the add-only optimiser by the job's append kind, after the weight
// checks. Both end with the room rules, which share what the colorants leave of 100 % among
// the additives (a kind-5 material keeps its amount), and then store the step.
//
// The arithmetic is split out as small pure functions over one grouped formula so that it can
// be checked by itself; RunWpxCorrection drives the optimisers and the files around it.
// User-interface thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/data/formula_types.h"
#include "engine/recipe/correction_by_weight.h"

namespace app {

using WpxAmounts = std::array<double, core::kGroupedSlots>;
using WpxIds = std::array<std::int32_t, core::kGroupedSlots>;
using WpxAdditiveIds = std::array<std::int16_t, core::kExtraMaterials>;
using WpxAdditiveAmounts = std::array<double, core::kExtraMaterials>;

// The weighing edition's correction values; the fixed blends and the room rules are below.
inline constexpr engine::CorrectionPolicy kWpxCorrectionPolicy{
    .remake = {.weight_solid_and_three_coat = 0.2, .weight_other = 0.35, .iterations = 10},
    .warning_level = 1.5,
    .weight_wrong = "Weight Setting is Wrong!",
    .volume_wrong = "Weight Setting is Wrong! (Target Volume need smaller than Current Volume)",
};
inline constexpr int kWpxLongIterations = 1000;  // Up to Limit with Dump and the warning check

// The correction texts in the edition's two languages; other languages show nothing.
std::string_view WpxWeightWrongText(int language);
std::string_view WpxVolumeWrongText(int language);

// The grouped slots of each layer of a coat type: the base layer (the only layer of 0 to 3)
// and the top layer (4 to 7); other codes have no grouped layers.
struct WpxLayers {
  std::array<bool, core::kGroupedSlots> base{};
  std::array<bool, core::kGroupedSlots> top{};
  bool layered = false;  // additives 1-5 serve the base layer, 6-10 the top layer
};
WpxLayers WpxLayersOf(int coat_type);
// The layers of a slot formula by its layer bytes (0 base, 1 top); its additives 1-5 serve
// the base layer and 6-10 the top layer.
WpxLayers WpxSlotLayersOf(const core::SlotFormula& slots);

// The REMAKE amounts of step `t`: at t = 1 the previous and the optimised amounts blended by
// the coat type's fixed shares, then each layer scaled (the base layer to `base_total` D, the
// top layer kept up to 100). `amounts` holds the optimised amounts and receives the result.
void WpxRemakeAmounts(int coat_type, int t, const WpxIds& ids, const WpxAmounts& previous, double base_total,
                      WpxAmounts& amounts);
// The same for a slot formula (coat types 108 and 109) with its layers: at t = 1 the present
// slots blended, then each layer kept up to 100 and scaled down to 100 above.
void WpxRemakeSlotAmounts(const WpxLayers& layers, int t, const WpxIds& ids, const WpxAmounts& previous,
                          WpxAmounts& amounts);

// The additive totals of a layer from the loaded (previous) amounts: A every present additive,
// K those whose material is of kind 5.
struct WpxAdditiveTotals {
  double all = 0.0;    // A
  double kind5 = 0.0;  // K
};

struct WpxRoomInput {
  int coat_type = 0;
  WpxAdditiveIds additive_ids{};       // -1 empty
  WpxAdditiveAmounts previous{};       // the loaded additive amounts
  WpxAdditiveAmounts current{};        // the step's additive amounts before the rules
  std::function<int(int id)> kind_of;  // the material kind of an additive
  std::optional<WpxLayers> layers;     // a slot formula's layers; else those of coat_type
};

// The finalisation: each layer's additives by the room R = 100 - S - K the colorants leave
// (kind 5 keeps its previous amount; with no room the others become 0; else the previous
// amounts scaled to fill R), then the layer's colorants scaled so the layer sums to 100.
// A layer whose colorants sum to 0 keeps its amounts (there is nothing to scale).
// Returns the step's new additive amounts; `amounts` is scaled in place.
WpxAdditiveAmounts WpxApplyRoomRules(const WpxRoomInput& in, WpxAmounts& amounts);

// The figures of one layer scaled up from its current weight C to its weight setting T: each
// slot's addition C x amount / 100 x (T / C - 1), written as amount / 100 x (T - C) so that an
// empty cup (C = 0) adds the whole batch; the remainder of what colorants and additives leave.
struct WpxScaleUp {
  WpxAmounts additions{};
  WpxAdditiveAmounts additive_additions{};
  double remainder = 0.0;
  double batch = 0.0;
};
WpxScaleUp WpxScaleUpLayer(const std::array<bool, core::kGroupedSlots>& layer, const WpxAmounts& amounts,
                           const std::array<bool, core::kExtraMaterials>& additive_layer,
                           const WpxAdditiveAmounts& previous_additives, double current, double target);

struct WpxCorrectionWindow {
  std::function<void(std::string_view)> message;
  std::function<void(double level)> warning;  // the initial-formulation warning dialog
  std::function<void()> redraw;
};

// Corrects step CurrentHistoryStep (0 counts as 1) of `job` by CurrentCorrectionMix (0
// REMAKE, 1 APPEND). True when the step was corrected and stored; false, with nothing of the
// step stored, when a check refused it (its message shown in English or Japanese) or there is
// nothing to correct. Slot formulas (coat types 108 and 109) by their slots and layer bytes;
// other forms are left to the correction worker.
bool RunWpxCorrection(int job, const WpxCorrectionWindow& window);
// Whether RunWpxCorrection corrects works of the coat type: the grouped form and the work's
// own slot form.
bool WpxCorrectsInWindow(int coat_type);

// The add-only correction searches read the paint in the can off the trial they correct (the
// step before the shown one), where the Re-Input windows keep it; this window keeps it as the
// shown step's weight before adding (what the step before left in the cup). A loan shows the
// step before the shown step's weights while a search reads them and gives it its own back
// after, unless the step was read again from its file meanwhile.
class WpxCanWeightLoan {
 public:
  WpxCanWeightLoan() = default;
  WpxCanWeightLoan(const WpxCanWeightLoan&) = delete;
  WpxCanWeightLoan& operator=(const WpxCanWeightLoan&) = delete;
  ~WpxCanWeightLoan() { Return(); }
  void Lend(int step);  // a step of 1 or more of HistoryTable; any other does nothing
  void Return();

 private:
  int step_ = -1;
  double kept_[2] = {}, lent_[2] = {};
};

}  // namespace app
