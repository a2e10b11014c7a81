/*
 * Defines the one shared score record, zeroed at program start.
 */
#include "core/data/capture_scores.h"

namespace core {

CaptureScoresRecord CaptureScores = {};

}  // namespace core
