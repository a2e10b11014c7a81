#pragma once
// The output families of the 200 works: formulation outputs (kind 0: OPTdata, OPTCMPLXdata
// and the OPTdataImage files, 100 records a work) and correction outputs (kind 1: OPT_Cdata,
// OPTCMPLX_Cdata and the OPT_CdataImage files, 20 records a work). Output i of work w is
// record w x count + i.

#include "core/data/service_slot.h"

namespace core {

inline int OutputCountOfKind(int kind) { return kind == 1 ? 20 : 100; }

// work 0..199, kind 0 or 1; mode 0 read all outputs into the OutputTable, 1 write them all,
// 2 read the CurrentOutput into the kind's buffers, 3 write the kind's buffers as the
// CurrentOutput. 0 on success or an unknown mode, -1 on a failure (after its message box)
// and, without a box, for a work, kind or CurrentOutput out of range.
int AccessOutputData(int work, int mode, int kind);

// One output: mode 0 read record work x count + index into the kind's buffers, 1 write
// them there (creating missing files).
int AccessOutputRecord(int work, int index, int mode, int kind);

// Told after every successful mode-3 write. The program's listener rebuilds the touch
// edition's hit texts (which read the database, above this folder); the default does nothing.
class OutputsWrittenListener {
 public:
  virtual ~OutputsWrittenListener() = default;
  virtual void OutputsWritten() = 0;
};
ServiceSlot<OutputsWrittenListener>& OutputsWrittenService();

}  // namespace core
