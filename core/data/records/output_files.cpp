/*
 * Transfers formulation and correction outputs between OutputTable, one set of record buffers per
 * kind, and the files of the kind's family. The all-outputs modes pack or unpack OutputTable
 * through the buffers, record by record. The single-output routes move the buffers alone and leave
 * OutputTable untouched, so their callers pack before a write and unpack after a read. Files are
 * taken in the order output, complex, then the images of the angles in use, and the first failure
 * stops the run without undoing what was already transferred.
 */
#include "core/data/records/output_files.h"

#include <span>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"

namespace core {

namespace {

using namespace record_walk;
using platform::fs::RecordFile;
using record_io::Messages;

class NoOutputsWrittenListener final : public OutputsWrittenListener {
 public:
  void OutputsWritten() override {}
};

// Starts with a listener that does nothing, so the write paths can call through the slot without
// testing for an empty one.
ServiceSlot<OutputsWrittenListener> g_outputs_written("the outputs-written listener",
                                                      std::make_shared<NoOutputsWrittenListener>());

// One walk serves both directions: Pack writes the fields at these offsets and Unpack reads them,
// so the two cannot drift apart. The offsets are the file format; changing one makes existing
// files unreadable. Bytes 3112 to 3143 are not visited.
template <class Io, class O>
void WalkOutputRecord(Io& io, O& o) {
  Spectra(io, 0, o.PredictedSpectra);
  // Rows lie 32 bytes apart: row 3 starts at 2480 + 96 = 2576, and the tenth ends before the
  // formula at 2800.
  for (std::size_t g = 0; g < 10; ++g) F64s(io, 2480 + 32 * g, o.ColourValues[g]);
  Grouped(io, 2800, 2864, o.Formula);
  io.Raw(2984, o.HeaderText1, 64);
  io.Raw(3048, o.HeaderText2, 32);
  io.Raw(3080, o.HeaderText3, 32);
  io.Raw(3144, o.HeaderText4, 32);
  io.Raw(3176, o.HeaderText5, 32);
}

// Walks the companion record in both directions, like WalkOutputRecord. The 15 slots take 30 bytes
// of ids, then 15 of layers and 15 of classes, ending at 60; the amounts start at 64, which keeps
// them on an 8-byte boundary, and run to 184. The gaps, such as 312 to 439, are not visited.
template <class Io, class O>
void WalkOutputComplexRecord(Io& io, O& o) {
  I16s(io, 0, o.Slots.Ids);
  U8s(io, 30, o.Slots.Layers);
  U8s(io, 45, o.Slots.Classes);
  F64s(io, 64, o.Slots.Amounts);
  io.Raw(184, o.Comment, 128);
  // Stored as a 4-byte float but held as a double, so a write rounds the value to float precision.
  io.F32AsF64(440, o.ComplexValue440);
  io.Raw(444, o.ComplexBlock444, 320);
  I16s(io, 764, o.ExtraIds);
  F32s(io, 784, o.ExtraAmounts);
  io.I16(824, o.OutputMark1);
  io.I32(828, o.OutputMark2);
  io.I16(832, o.OutputMark3);
  io.I16(834, o.OutputMark4);
  io.I16(836, o.OutputMark5);
  io.Raw(840, o.ComplexValue840, 8);
  io.Raw(848, o.ComplexValue848, 20);
  io.Raw(868, o.ComplexBlocks868[0], 16);
  io.Raw(884, o.ComplexBlocks868[1], 16);
}

struct Family {
  const std::string* output;
  const std::string* complex;
  const std::string* images[3];
};

// Returns pointers to the strings in DataPathTable, not copies, so the result follows later
// changes to the table. A kind other than 1 gets the formulation files, so callers check the kind
// first.
Family FilesOf(int kind) {
  const DataPathTableRecord& t = DataPathTable;
  if (kind == 1)
    return {&t.OPT_CdataPath,
            &t.OPTCMPLX_CdataPath,
            {&t.OPT_CdataImagePath, &t.OPT_CdataImage2Path, &t.OPT_CdataImage3Path}};
  return {&t.OPTdataPath, &t.OPTCMPLXdataPath, {&t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path}};
}

// The texts of each file and direction; they differ in small ways between the modes.
const char* const kOpenOutput = "Can not Open Output Data File.";
const char* const kSeekOutput = "Output file is Illigul.";
const char* const kSeekComplex = "Output Complex file is Illigul.";
const char* const kOpenImage = "Can not Open Output Image Data File.";
const char* const kSeekImage[3] = {"Output Image file is Illigul.", "Output2 Image file is Illigul.",
                                   "Output3 Image file is Illigul."};

Messages OutputMessages(bool write) {
  return {kOpenOutput, kSeekOutput, write ? "Can not write Output file." : "Can not read Output File."};
}

// `mode` is the AccessOutputData mode whose texts are shown.
Messages ComplexMessages(int mode, int kind) {
  if (mode == kOutputWriteAll || mode == kOutputWriteCurrent)
    return {"Can not Open Output Complex File.", kSeekComplex, "Can not write Output Complex file."};
  // Only reading all formulation outputs says "Complex Data File"; the other reads share the
  // shorter text.
  const char* open = mode == kOutputReadAll && kind == 0 ? "Can not Open Output Complex Data File."
                                                         : "Can not Open Output Complex File.";
  return {open, kSeekComplex, "Can not read Output Complex File."};
}

Messages ImageMessages(int mode, int angle) {
  static const char* const kRead0[3] = {"Can not read Output Image File.", "Can not read Output2 Image File.",
                                        "Can not read Output3 Image File."};
  static const char* const kRead2[3] = {"Can not read Output Image Data File.", "Can not read Output2 Image Data File.",
                                        "Can not read Output3 Image Data File."};
  static const char* const kWrite[3] = {"Can not write Output Image Data File.",
                                        "Can not write Output2 Image Data File.",
                                        "Can not write Output3 Image Data File."};
  // The open texts differ by mode: reading all names the second file alone, writing the current
  // output names the second and third, and the remaining modes use the general text for every
  // angle.
  static const char* const kOpen0[3] = {kOpenImage, "Can not Open Output2 Image Data File.", kOpenImage};
  static const char* const kOpen3[3] = {kOpenImage, "Can not Open Output2 Image Data File.",
                                        "Can not Open Output3 Image Data File."};
  switch (mode) {
    case kOutputReadAll:
      return {kOpen0[angle], kSeekImage[angle], kRead0[angle]};
    case kOutputReadCurrent:
      return {kOpenImage, kSeekImage[angle], kRead2[angle]};
    case kOutputWriteCurrent:
      return {kOpen3[angle], kSeekImage[angle], kWrite[angle]};
    default:
      return {kOpenImage, kSeekImage[angle], kWrite[angle]};
  }
}

// The all-outputs modes: one file of the family, every output of the work in turn.
template <class Each>
bool EachOutput(const std::string& path, std::size_t size, bool write, const Messages& m, int work, int count,
                std::span<std::uint8_t> buffer, Each each) {
  RecordFile file;
  // The file is opened once for the whole run and never created here, so a missing file fails in
  // both directions.
  if (write ? !record_io::OpenForWrite(file, path, size, false, m) : !record_io::OpenForRead(file, path, size, m))
    return false;
  for (int i = 0; i < count; ++i) {
    // The work is widened before multiplying. Work 2 with 20 outputs covers records 40 to 59.
    const auto record = static_cast<std::uint64_t>(work) * count + i;
    if (write) {
      // The callback shares its buffer with the file call: a write must fill it before WriteAt,
      // and a read must empty it after ReadAt, before the next record overwrites it.
      each(i);
      if (!record_io::WriteAt(file, record, buffer, m)) return false;
    } else {
      if (!record_io::ReadAt(file, record, buffer, m)) return false;
      each(i);
    }
  }
  return true;
}

// Runs EachOutput over each file of the family. A read that fails midway leaves OutputTable partly
// replaced, and a failed write leaves the earlier records and files already updated. After a
// successful run the buffers hold the work's last output.
bool TransferAll(int work, int kind, bool write) {
  const Family f = FilesOf(kind);
  const int n = OutputCountOfKind(kind);
  const int mode = write ? kOutputWriteAll : kOutputReadAll;
  std::span<std::uint8_t> out = OutputRecordBuffers[kind];
  std::span<std::uint8_t> cx = OutputComplexRecordBuffers[kind];
  const bool ok_output =
      EachOutput(*f.output, kOutputRecordSize, write, OutputMessages(write), work, n, out, [&](int i) {
        if (write) {
          Pack p{platform::bytes::ByteWriter(out)};
          WalkOutputRecord(p, OutputTable[i]);
        } else {
          Unpack u{platform::bytes::ByteReader(out)};
          WalkOutputRecord(u, OutputTable[i]);
        }
      });
  if (!ok_output) return false;
  const bool ok_complex =
      EachOutput(*f.complex, kOutputComplexRecordSize, write, ComplexMessages(mode, kind), work, n, cx, [&](int i) {
        if (write) {
          Pack p{platform::bytes::ByteWriter(cx)};
          WalkOutputComplexRecord(p, OutputTable[i]);
        } else {
          Unpack u{platform::bytes::ByteReader(cx)};
          WalkOutputComplexRecord(u, OutputTable[i]);
        }
      });
  if (!ok_complex) return false;
  for (int a = 0; a < kImageAngles; ++a) {
    // An angle that is not in use is skipped, so its file is neither opened nor required, and on a
    // read its statistics in OutputTable keep their old values.
    if (!record_io::ImageAngleInUse(a)) continue;
    std::span<std::uint8_t> img = OutputImageBuffers[kind][a];
    const bool ok =
        EachOutput(*f.images[a], kImageDataRecordSize, write, ImageMessages(mode, a), work, n, img, [&](int i) {
          OutputRecord& o = OutputTable[i];
          if (write) {
            record_io::PackImageStats(o.ImageStats, a, img);
            // The image and texture values belong to the output, not to an angle, so they travel
            // with the first image's record only.
            if (a == 0) record_io::PackImageExtras(o.ImageValues, o.TextureValues, img);
          } else {
            record_io::UnpackImageStats(img, o.ImageStats, a);
            if (a == 0) record_io::UnpackImageExtras(img, o.ImageValues, o.TextureValues);
          }
        });
    if (!ok) return false;
  }
  return true;
}

// The current-output modes and AccessOutputRecord: one record of every file of the family.
bool TransferOne(std::uint64_t record, int kind, bool write, int mode, bool create_data, bool create_images,
                 bool record_texts) {
  const Family f = FilesOf(kind);
  Messages mo = OutputMessages(write);
  Messages mc = ComplexMessages(mode, kind);
  // These are the texts of AccessOutputRecord; they replace the ones chosen by mode for the
  // complex and image files.
  if (record_texts) {
    mc.open = kind == 0 ? "Can not Open Output Complex File." : "Can not Open Output Complex Data File.";
    mc.transfer = write ? "Can not write Output Complex file." : "Can not read Output Complex File.";
  }
  std::span<std::uint8_t> out = OutputRecordBuffers[kind];
  std::span<std::uint8_t> cx = OutputComplexRecordBuffers[kind];
  const bool ok =
      write ? record_io::WriteOne(*f.output, record, out, create_data, mo) &&
                  record_io::WriteOne(*f.complex, record, cx, create_data, mc)
            : record_io::ReadOne(*f.output, record, out, mo) && record_io::ReadOne(*f.complex, record, cx, mc);
  if (!ok) return false;
  for (int a = 0; a < kImageAngles; ++a) {
    if (!record_io::ImageAngleInUse(a)) continue;
    Messages mi = ImageMessages(mode, a);
    if (record_texts)
      mi = {kOpenImage, "出力データファイルが異常です。",
            write ? "出力データファイルを書き込めません。" : "出力データファイルを読み込めません。"};
    std::span<std::uint8_t> img = OutputImageBuffers[kind][a];
    if (write ? !record_io::WriteOne(*f.images[a], record, img, create_images, mi)
              : !record_io::ReadOne(*f.images[a], record, img, mi))
      return false;
  }
  return true;
}

bool ValidKind(int kind) { return kind == 0 || kind == 1; }

}  // namespace

ServiceSlot<OutputsWrittenListener>& OutputsWrittenService() { return g_outputs_written; }

int AccessOutputData(int work, int mode, int kind) {
  // Tested first, so an unknown mode returns 0 even with a bad work or kind.
  if (mode < kOutputReadAll || mode > kOutputWriteCurrent) return 0;
  if (work < 0 || work >= kWorkCount || !ValidKind(kind)) return -1;
  const int n = OutputCountOfKind(kind);
  switch (mode) {
    case kOutputReadAll:
      return TransferAll(work, kind, false) ? 0 : -1;
    case kOutputWriteAll:
      if (!TransferAll(work, kind, true)) return -1;
      // Storing a work's results is what brings the touch edition's result texts up to date.
      if (kind == 0) g_outputs_written.Get()->OutputsWritten();
      return 0;
    default:
      break;
  }
  // A single-output mode names a real output of this work: -1 (none) is refused rather
  // than read as another work's first output.
  if (CurrentOutput < 0 || CurrentOutput >= n) return -1;
  // CurrentOutput 5 of work 3 is record 3 x 20 + 5 = 65 for corrections and 305 for formulations.
  const auto record = static_cast<std::uint64_t>(work) * n + static_cast<std::uint64_t>(CurrentOutput);
  if (mode == kOutputReadCurrent) return TransferOne(record, kind, false, mode, false, false, false) ? 0 : -1;
  // Missing image files are created here, but the output and complex files must already exist.
  if (!TransferOne(record, kind, true, mode, false, true, false)) return -1;
  g_outputs_written.Get()->OutputsWritten();
  return 0;
}

int AccessOutputRecord(int work, int index, int mode, int kind) {
  if (mode != kOutputRecordRead && mode != kOutputRecordWrite) return 0;
  if (work < 0 || work >= kWorkCount || !ValidKind(kind) || index < 0 || index >= OutputCountOfKind(kind)) return -1;
  // The range checks above keep the record inside the work's own block; the last formulation
  // record is 199 x 100 + 99 = 19,999.
  const auto record = static_cast<std::uint64_t>(work) * OutputCountOfKind(kind) + static_cast<std::uint64_t>(index);
  const bool write = mode == kOutputRecordWrite;
  // The mode passed on only selects message texts; the direction comes from `write`.
  return TransferOne(record, kind, write, write ? kOutputWriteAll : kOutputReadAll, true, true, true) ? 0 : -1;
}

int WriteOutputsFirstImageOnly(int work) {
  // A named local, so the guard lives until the write has returned; an unnamed temporary would end
  // before AccessOutputData ran.
  const ScopedMeasureType first_image(1);
  return AccessOutputData(work, kOutputWriteAll, 0);
}

}  // namespace core
