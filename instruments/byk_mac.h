#pragma once
// The BYK-Gardner six-angle instruments (models 12 "BYK mac i", 13 "BYK mac i MA68
// Compatible", 14 "BYK-Color"): a reading through their own measurement dialog, and one
// reading stored in the instrument's memory.

#include <memory>

#include "core/data/service_slot.h"

namespace instruments {

// The measurement dialog, which lives above this layer: runs it modally for the slot in
// core::BykMacResult and answers true when it ended with OK. The default (before the program
// installs the dialog) says that it cannot be opened and answers false.
class BykMacDialogService {
 public:
  virtual ~BykMacDialogService() = default;
  virtual bool Run() = 0;
};
core::ServiceSlot<BykMacDialogService>& BykMacDialog();

// Slot 0..6 or 7 (the measurement result): 0 when the dialog was confirmed with spectra,
// -1 otherwise (nothing is copied then).
int MeasureWithBykMacDialog(int slot);
// Its copy step alone and a reader of the instrument's BYKMac.dat export are not offered:
// nothing calls either.

// One stored reading, addressed by two memory positions, into slot 0..6; texture flag 1
// reads the texture values, another value clears them. 0, or -1 when the record command
// fails or the answer lacks the six rows. Leaves SlotFilled and DataReady to the caller.
int BykMacReadStoredRecord(int slot, int first, int second, int texture_flag);

}  // namespace instruments
