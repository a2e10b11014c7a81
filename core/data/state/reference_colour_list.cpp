/*
 * Static table whose entries are empty names until start-up fills it.
 */
#include "core/data/state/reference_colour_list.h"

namespace core {

ReferenceColourEntry ReferenceColourList[kReferenceColourEntries] = {};

}  // namespace core
