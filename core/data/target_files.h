#pragma once
// The target family of the 200 works: TDdata, TDCdata, the three TDdataImage files and
// TLdata, one record per work and record 200 the default target every new work starts from.

namespace core {

// work 0..199; mode 0 read and unpack into the WorkTable, 1 pack and write, 2 read into
// the record buffers only, 3 write the record buffers only. 0 on success or an unknown
// mode, -1 on a failure (after a message box for seek, read and write failures) and for
// a work outside 0..199.
int AccessTargetData(int work, int mode);

// The default target, record 200: mode 0 read into the buffers, 1 write from them.
int AccessDefaultTargetRecord(int mode);

}  // namespace core
