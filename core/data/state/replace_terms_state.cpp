/*
 * Defines the one set of terms, all empty strings at program start.
 */
#include "core/data/state/replace_terms_state.h"

namespace core {

ReplaceTermsRecord ReplaceTerms = {};

}  // namespace core
