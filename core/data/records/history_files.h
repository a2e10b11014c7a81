#pragma once
// The history family of the 200 works: HSTdata, HSTSdata and the three HSTdataImage files,
// ten steps a work (step s of work w is record w x 10 + s; 2,000 records a file).

namespace core {

// Modes of AccessHistoryData.
inline constexpr int kHistoryRead = 0;          // read and unpack into HistoryTable[step]
inline constexpr int kHistoryWrite = 1;         // pack and write
inline constexpr int kHistoryReadBuffers = 2;   // read into the buffers only
inline constexpr int kHistoryWriteBuffers = 3;  // write the buffers only, creating missing files

// work 0..199, step 0..9. 0 on success or an unknown mode, -1 on a failure (after its
// message box) and, without a box, for a work or step out of range.
int AccessHistoryData(int work, int step, int mode);

struct HistoryRecord;
// Unpacks what the history buffers hold (after a kHistoryReadBuffers read) into `record`,
// as kHistoryRead would into the HistoryTable.
void UnpackHistoryBuffers(HistoryRecord& record);

}  // namespace core
