#pragma once
// The BYK-Gardner six-angle instruments (models 12 "BYK mac i", 13 "BYK mac i MA68
// Compatible", 14 "BYK-Color"): a reading through their own measurement dialog, and one
// reading stored in the instrument's memory.

#include <functional>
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
// Its copy step alone: the result block of the dialog's last run into slot 0..6 or 7, as
// above. -1 (nothing copied) when the block holds no spectra of a run.
int CopyBykMacResult(int slot);

// Waits between two looks at the instrument's export file; `looks` counts those made so far.
// False gives up. The default waits 1,000 ms and gives up after 60 looks, so that an
// instrument that never writes cannot hold the user-interface thread for good.
using BykDataFileWait = std::function<bool(int looks)>;
void SetBykDataFileWait(BykDataFileWait wait);  // empty: the default

// The instrument's export file "BYKMac.dat" of the image-data folder into slot 0..6 or 7:
// waits until the file's modification time changes, then stores cells 0..30 (split at the
// byte 6) of lines 0..5 as geometries 0..5 in percent. 0; -1 when the file's status cannot
// be read ("BYK File is not Normal."), it does not open ("Can't Open BYK File!!"), the wait
// gives up, it has a tenth line, or it lacks a line or value of the six rows (nothing stored).
int ReadBykMacDataFile(int slot);

// One stored reading, addressed by two memory positions, into slot 0..6; texture flag 1
// reads the texture values, another value clears them. 0, or -1 when the record command
// fails or the answer lacks the six rows. Leaves SlotFilled and DataReady to the caller.
int BykMacReadStoredRecord(int slot, int first, int second, int texture_flag);

}  // namespace instruments
