/*
 * Defines the one shared table, its entries value-initialised at start.
 */
#include "core/data/reference_colour_list.h"

namespace core {

ReferenceColourEntry ReferenceColourList[kReferenceColourEntries] = {};

}  // namespace core
