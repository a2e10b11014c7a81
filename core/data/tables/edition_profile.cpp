/*
 * Looks up EditionCode at each call; an unlisted code gives kUnknownEdition.
 */
#include "core/data/tables/edition_profile.h"

#include "core/data/edition.h"

namespace core {

const EditionProfile& CurrentEdition() { return ProfileFor(EditionCode); }

}  // namespace core
