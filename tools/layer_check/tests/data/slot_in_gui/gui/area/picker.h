#pragma once
// A dialog area that hands its pickers out through a service slot.

namespace gui {

class PickerService;
core::ServiceSlot<PickerService>& Pickers();

}  // namespace gui
