/*
 * Defines the command loop's shared state: the loop starts idle with an empty table, and the
 * folder list is sized by kPaintLineCount.
 */
#include "core/data/command_loop.h"

namespace core {

std::int32_t PaintLine = kDeliveredPaintLine;
const char* const PaintLineFolders[kPaintLineCount] = {"C:\\Line1", "C:\\Line2", "C:\\Line3", "C:\\Line4",
                                                       "C:\\Line5"};
char CommandTable[kCommandRows][kCommandColumns] = {};
std::int32_t CommandState = kCommandIdle;
std::int32_t CommandNumber = 0;

}  // namespace core
