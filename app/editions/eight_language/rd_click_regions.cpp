/*
 * Tells, from the edition and instrument current at each call, whether the guarded click areas
 * act, so the area tables can stay compile-time constants.
 */
#include "app/editions/eight_language/rd_click_regions.h"

#include "app/editions/eight_language/rd_policy.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "instruments/model_traits.h"

namespace app::rd {

bool SolidCcmAreaActs() { return RdPolicyFor(core::EditionCode).solid_ccm_region; }
bool CsvAreasAct() { return RdPolicyFor(core::EditionCode).csv_regions; }
bool DifferenceViewActs() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

}  // namespace app::rd
