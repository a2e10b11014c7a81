#pragma once
// The memory of a three-angle instrument as the command-folder window handles it: reading its
// stored readings, averaging repeated readings with an outlier grade, and writing the stored
// readings as a text table with one picture per reading into the measurement folder.

#include <string>
#include <vector>

#include "core/colour/colour_types.h"

namespace app::commandfile {

// "C:\Corvane\Command\": the table, the pictures and their template BLANK.bmp.
std::string MeasurementFolder();

// The BYK instruments' memory (models 19 to 21 over the USB library, 33, 34, 41, 42 over the
// XML library); other models have nothing to read and answer 0. Request -1 clears the
// instrument's memory and then the slots and the result (-1 when the instrument did not
// confirm); 0 reads the latest reading, n reading n, into slot 0, the result and reading 0
// of ReceivedSpectra (the read's result); 999 reads all stored readings, at most ten, into
// readings 0.. (their count, -9 none stored, or the first failure). The tri-effect models
// (41, 42) read no latest reading: request 0 leaves everything and answers 0.
int ReadInstrumentMemory(int request);
// The same for the command-folder window, whose latest-reading request reads the tri-effect
// models' latest reading as well.
int ReadInstrumentMemoryEveryModel(int request);

// The mean of the first five geometries of the filled and selected slots of the
// MeasurementBuffer into the measurement result, and each used slot graded by its distance
// from the mean: 1 close, 2 deviating, 3 far off, 4 the worst when it is far off.
void AverageMeasurements();
// The distance of each slot from the mean at each of the five geometries, as the last
// averaging left it (slots that took no part keep theirs).
extern double SlotDeviations[7][5];

// L*a*b* of the 15, 45 and 105 degree curves (geometries 0, 2, 4) of stored readings
// 0 .. readings - 1, reading by reading, under the current illuminant and observer.
std::vector<core::ColourTriple> StoredReadingsLab(int readings);

// The stored readings 0 to `last` (up to the first empty one) as "M1_%03d.txt" of the
// current work in the measurement folder, with one picture per reading. 0, or -1 when the
// table cannot be written.
int WriteMeasurementTable(int last, int status);

// The flake picture of a sample (source 0 the work's target, 1 a candidate, 2 a history
// step, 3 a stored reading, with its index) on the template picture, saved as `path` +
// ".bmp". 0, or -1 for an unknown sample, a missing template or a failed write.
int WriteMeasurementBitmap(int source, int index, const std::string& path);

}  // namespace app::commandfile
