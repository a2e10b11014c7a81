#pragma once
// The output families of the 200 works: formulation outputs (kind 0: OPTdata, OPTCMPLXdata
// and the OPTdataImage files, 100 records a work) and correction outputs (kind 1: OPT_Cdata,
// OPTCMPLX_Cdata and the OPT_CdataImage files, 20 records a work). Output i of work w is
// record w x count + i.

#include "core/data/service_slot.h"

namespace core {

inline int OutputCountOfKind(int kind) { return kind == 1 ? 20 : 100; }

// Modes of AccessOutputData.
inline constexpr int kOutputReadAll = 0;       // every output of the work into the OutputTable
inline constexpr int kOutputWriteAll = 1;      // every output of the work from the OutputTable
inline constexpr int kOutputReadCurrent = 2;   // the CurrentOutput into the kind's buffers
inline constexpr int kOutputWriteCurrent = 3;  // the kind's buffers as the CurrentOutput

// work 0..199, kind 0 or 1. 0 on success or an unknown mode, -1 on a failure (after its
// message box) and, without a box, for a work, kind or CurrentOutput out of range.
int AccessOutputData(int work, int mode, int kind);
// Every output of `work` written with the picture records of the first image angle only (as
// the searches store their candidates); AccessOutputData's result.
int WriteOutputsFirstImageOnly(int work);

// Modes of AccessOutputRecord.
inline constexpr int kOutputRecordRead = 0;   // into the kind's buffers
inline constexpr int kOutputRecordWrite = 1;  // from the kind's buffers, creating missing files

// One output: record work x count + index of every file of the kind's family.
int AccessOutputRecord(int work, int index, int mode, int kind);

// Told after every successful mode-3 write and every successful mode-1 write of kind 0. The program's listener rebuilds
// the touch edition's hit texts (which read the database, above this folder); the default does nothing.
class OutputsWrittenListener {
 public:
  virtual ~OutputsWrittenListener() = default;
  virtual void OutputsWritten() = 0;
};
ServiceSlot<OutputsWrittenListener>& OutputsWrittenService();

}  // namespace core
