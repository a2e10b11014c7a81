#include "engine/optics/models/prediction_by_coat_type.h"

#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optics_access.h"

namespace engine {

namespace {

void Dispatch(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
              const std::int32_t metallic_ids[3], const double metallic_amounts[3], const std::int32_t pearl_ids[3],
              const double pearl_amounts[3], const std::int32_t flop_ids[3], const double flop_amounts[3],
              core::AngleSpectra& result, const core::AngleSpectra& substrate, int coat_type, bool solid_follows_dual) {
  switch (coat_type) {
    case 0:
    case 1:
    case 2:
      SimulateTwoCoatReflectance(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                                 pearl_amounts, flop_ids, flop_amounts, result, substrate, 0);
      break;
    case 3:
      // A solid colour with a dual condition is predicted with the two-coat model.
      if (solid_follows_dual && detail::CurrentDualCondition() != 0) {
        SimulateTwoCoatReflectance(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                                   pearl_amounts, flop_ids, flop_amounts, result, substrate, 0);
      } else {
        SimulateSolidReflectance(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                                 pearl_amounts, flop_ids, flop_amounts, result, substrate);
      }
      break;
    case 4:
    case 5:
      SimulateThreeCoatReflectance(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                                   pearl_amounts, flop_ids, flop_amounts, result, substrate, coat_type - 4);
      break;
    case 6:
    case 7:
      SimulateCandyReflectance(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                               pearl_amounts, flop_ids, flop_amounts, result, substrate);
      break;
    default:
      break;  // multi-layer formulas are predicted in their slot form
  }
}

}  // namespace

void SimulateFormulaReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                const std::int32_t flop_ids[3], const double flop_amounts[3],
                                core::AngleSpectra& result, const core::AngleSpectra& substrate) {
  const core::WorkRecord* work = detail::CurrentWorkRecord();
  if (!work) return;
  Dispatch(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids, pearl_amounts, flop_ids,
           flop_amounts, result, substrate, work->CoatType, true);
}

void SimulateReflectanceByCoatType(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                   const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                   const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                   const std::int32_t flop_ids[3], const double flop_amounts[3],
                                   core::AngleSpectra& result, const core::AngleSpectra& substrate, int coat_type) {
  Dispatch(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids, pearl_amounts, flop_ids,
           flop_amounts, result, substrate, coat_type, false);
}

}  // namespace engine
