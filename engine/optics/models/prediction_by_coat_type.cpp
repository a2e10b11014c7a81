/*
 * Turns a coat type into a call of one reflectance model. The two grouped entries share one chain
 * of type tests and differ in where the type comes from, the current work or the caller, and in
 * whether a dual condition moves a solid colour to the two-coat model. The stored-formula entry
 * first chooses between the grouped and the slot form, then sends the grouped one through the
 * work's own type.
 */
#include "engine/optics/models/prediction_by_coat_type.h"

#include "core/data/tables/coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optics_access.h"

namespace engine {

namespace {

void Dispatch(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& substrate,
              int coat_type, bool solid_follows_dual) {
  if (core::IsTwoCoat(coat_type)) {
    SimulateTwoCoatReflectance(formula, result, substrate, 0);
  } else if (core::IsSolid(coat_type)) {
    // A solid colour with a dual condition is predicted with the two-coat model.
    if (solid_follows_dual && detail::CurrentDualCondition() != 0) {
      SimulateTwoCoatReflectance(formula, result, substrate, 0);
    } else {
      SimulateSolidReflectance(formula, result, substrate);
    }
  } else if (core::IsThreeCoat(coat_type)) {
    // The model's variant is the type's place among the three-coat types.
    const int first = core::CoatTypeFromCoatCode(core::CoatCodeFromCoatType(coat_type));
    // With 4 as the first three-coat type, type 5 gives variant 5 - 4 = 1.
    SimulateThreeCoatReflectance(formula, result, substrate, coat_type - first);
  } else if (core::IsCandy(coat_type)) {
    SimulateCandyReflectance(formula, result, substrate);
  }
  // Any other type does nothing: multi-layer formulas are predicted in their slot form.
}

}  // namespace

void SimulateFormulaReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                const core::AngleSpectra& substrate) {
  const core::WorkRecord* work = detail::CurrentWorkRecord();
  // Without a current work there is no type to go by, and `result` keeps what it held.
  if (!work) return;
  Dispatch(formula, result, substrate, work->CoatType, true);
}

void SimulateReflectanceByCoatType(const GroupedFormula& formula, core::AngleSpectra& result,
                                   const core::AngleSpectra& substrate, int coat_type) {
  Dispatch(formula, result, substrate, coat_type, false);
}

void SimulateStoredFormulaReflectance(int coat_type, const core::GroupedFormula& grouped,
                                      const core::SlotFormula& slots, core::AngleSpectra& result,
                                      const core::AngleSpectra& substrate) {
  // Cleared before the substrate is read, so `result` must not share its storage.
  result = core::AngleSpectra{};
  if (core::IsGroupedCoatType(coat_type)) {
    // `coat_type` has only picked the form here: the model follows the current work's CoatType.
    SimulateFormulaReflectance(GroupsOf(grouped), result, substrate);
  } else if (core::IsThreeCoatSlotType(coat_type)) {
    SimulateSlotsReflectanceThreeCoat(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, result, substrate);
  } else if (core::IsSlotCoatType(coat_type)) {
    SimulateSlotsReflectance(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, result, substrate);
  }
}

}  // namespace engine
