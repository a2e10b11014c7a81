#pragma once
// The wait after each frame of the database busy animation, in milliseconds; tests shorten it.

namespace core {

extern int BusyFrameMilliseconds;

}  // namespace core
