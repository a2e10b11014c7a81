/*
 * Gives the two partner tables their one definition, both indexed by output row.
 */
#include "core/data/state/candidate_partner_tables.h"

namespace core {

double PartnerDeltaTable[kOutputCount][10][4];
AngleSpectra PartnerSpectraTable[kOutputCount];

}  // namespace core
