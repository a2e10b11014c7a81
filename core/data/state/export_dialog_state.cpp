/*
 * Starts with all switches off, in the working copies and the snapshot alike.
 */
#include "core/data/state/export_dialog_state.h"

namespace core {

std::int32_t ExportDialogTermFlags[20] = {};
std::int32_t ExportDialogBitmapFlags[5] = {};
ExportTermsSnapshot ExportDialogTermsAtOpen = {};

}  // namespace core
