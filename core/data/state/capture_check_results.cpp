/*
 * Starts with no work selected, -1, since 0 is a valid index.
 */
#include "core/data/state/capture_check_results.h"

namespace core {

CaptureCheckResultsRecord CaptureCheckResults;

}  // namespace core
