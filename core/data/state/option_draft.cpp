/*
 * Defines the single draft record, which starts from its member initialisers.
 */
#include "core/data/state/option_draft.h"

namespace core {

OptionDraftRecord OptionDraft;

}  // namespace core
