#pragma once
// The data model asks the windows above it for a progress window through a service slot.

namespace core {

class ProgressService;
ServiceSlot<ProgressService>& ProgressWindows();

}  // namespace core
