#include "app/mainwindow/tools/copy_to.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

namespace {

enum Group { kTarget, kOutput, kHistory };

// Shown in these words whatever the language.
constexpr const char* kMessages[3][4] = {
    {"見本データファイルが開けません。", "見本データファイルが異常です。", "見本データファイルを読み込めません。",
     "見本データファイルを書き込めません。"},
    {"出力データファイルが開けません。", "出力データファイルが異常です。", "出力データファイルを読み込めません。",
     "出力データファイルを書き込めません。"},
    {"履歴データファイルが開けません。", "履歴データファイルが異常です。", "履歴データファイルを読み込めません。",
     "履歴データファイルを書き込めません。"},
};
// kPosition stays for the table's sake: a record file reads and writes at an offset, with no
// seek of its own to fail; a record past the end shows as a short read.
enum Failure { kOpen, kPosition, kRead, kWrite };

struct RecordCopy {
  Group group;
  const std::string& path;
  std::span<std::uint8_t> buffer;  // the record buffer of the file
};

// One record from position `from` to position `to` of the same file, through the file's record
// buffer. A source that ends inside the record or before it fails as a read: its zeros would
// overwrite the destination's record.
bool CopyRecord(const RecordCopy& r, std::uint64_t from, std::uint64_t to, CopyToResult& result) {
  const auto fail = [&](Failure f) {
    result.message = kMessages[r.group][f];
    return false;
  };
  const std::size_t size = r.buffer.size();
  {
    platform::fs::RecordFile in;
    if (!in.Open(r.path, size, platform::fs::RecordFile::Access::Read)) return fail(kOpen);
    if (in.Read(from, r.buffer) != static_cast<long long>(size)) return fail(kRead);
  }
  platform::fs::RecordFile out;
  if (!out.Open(r.path, size, platform::fs::RecordFile::Access::ReadWrite)) return fail(kOpen);
  if (!out.Write(to, r.buffer)) return fail(kWrite);
  return true;
}

bool Copy(Group group, const std::string& path, std::span<std::uint8_t> buffer, std::uint64_t from, std::uint64_t to,
          CopyToResult& result) {
  return CopyRecord({group, path, buffer}, from, to, result);
}

// View kinds of the sample images and the image variations that carry them.
struct ImageView {
  int variant;  // 0 the 'T' side, 2 the 'D' side
  int view;     // 0 the base image, 1 "_M", 2..4 "_S15".."_S75", 5 "_C2", 6 "_C3", 7 "_LAB"
  int first_type, last_type, also_type;
};
constexpr ImageView kViews[] = {
    {0, 0, 1, 8, -1}, {2, 0, 1, 8, -1}, {0, 1, 1, 1, 3}, {0, 2, 3, 4, -1}, {0, 3, 3, 4, -1},
    {0, 4, 3, 4, -1}, {0, 5, 5, 8, -1}, {0, 6, 6, 6, 8}, {0, 7, 7, 8, -1},
};

// A view the copy does not write is removed at the destination: the overwritten work's
// picture would otherwise show with the copied one.
void CopyImages(int part, int source, int destination, int sub) {
  const int type = core::MeasureConditions.MeasureType;
  for (const ImageView& v : kViews) {
    if (v.variant == 2 && part != 0) continue;  // the 'D' image belongs to the target only
    const std::string from = core::BuildSampleImagePath(core::kImageSourceWork, part, source, sub, v.variant, v.view);
    const std::string to =
        core::BuildSampleImagePath(core::kImageSourceWork, part, destination, sub, v.variant, v.view);
    if (from.empty() || to.empty() || from == to) continue;
    bool written = false;
    if ((type >= v.first_type && type <= v.last_type) || type == v.also_type) {
      if (v.view == 7) {
        // The measurement image file is copied as it is stored.
        written = platform::fs::FileExists(from) && platform::fs::CopyFile(from, to);
      } else {
        platform::gfx::Image image;
        written = image.Load(platform::fs::HostPath(from)) && image.Save(platform::fs::HostPath(to));
      }
    }
    if (!written) platform::fs::DeleteFile(to);
  }
}

}  // namespace

CopyToResult CopyWorkTo(int w, int d) {
  CopyToResult result;
  if (w < 0 || w >= 200 || d < 0 || d >= 200) {
    result.message = "The work number is out of range.";
    return result;
  }
  const core::DataPathTableRecord& p = core::DataPathTable;
  const int type = core::MeasureConditions.MeasureType;
  const bool image1 = core::MeasureTypeHasImageAngle(type, 1);
  const bool image2 = core::MeasureTypeHasImageAngle(type, 2);
  const bool image3 = core::MeasureTypeHasImageAngle(type, 3);

  // Target records.
  if (!Copy(kTarget, p.TDdataPath, core::TargetRecordBuffer, w, d, result) ||
      !Copy(kTarget, p.TDCdataPath, core::TargetComplexRecordBuffer, w, d, result)) {
    return result;
  }
  if (image1 && !Copy(kTarget, p.TDdataImagePath, core::TargetImageBuffers[0], w, d, result)) return result;
  if (image2 && !Copy(kTarget, p.TDdataImage2Path, core::TargetImageBuffers[1], w, d, result)) return result;
  if (image3 && !Copy(kTarget, p.TDdataImage3Path, core::TargetImageBuffers[2], w, d, result)) return result;
  if (!Copy(kTarget, p.TLdataPath, core::ToleranceEditBuffer, w, d, result)) return result;
  core::AccessTargetData(d, core::kTargetRead);
  CopyImages(0, w, d, 0);

  // Candidates.
  for (int i = 0; i < 100; ++i) {
    if (!Copy(kOutput, p.OPTdataPath, core::OutputRecordBuffers[0], w * 100 + i, d * 100 + i, result)) return result;
  }
  for (int i = 0; i < 100; ++i) {
    if (!Copy(kOutput, p.OPTCMPLXdataPath, core::OutputComplexRecordBuffers[0], w * 100 + i, d * 100 + i, result))
      return result;
  }
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t from = w * 100 + i, to = d * 100 + i;
    const std::uint64_t cfrom = w * 20 + i, cto = d * 20 + i;
    const bool correction = i < 20;
    if (image1 &&
        (!Copy(kOutput, p.OPTdataImagePath, core::OutputImageBuffers[0][0], from, to, result) ||
         (correction && !Copy(kOutput, p.OPT_CdataImagePath, core::OutputImageBuffers[1][0], cfrom, cto, result)))) {
      return result;
    }
    if (image2 &&
        (!Copy(kOutput, p.OPTdataImage2Path, core::OutputImageBuffers[0][1], from, to, result) ||
         (correction && !Copy(kOutput, p.OPT_CdataImage2Path, core::OutputImageBuffers[1][1], cfrom, cto, result)))) {
      return result;
    }
    if (image3 &&
        (!Copy(kOutput, p.OPTdataImage3Path, core::OutputImageBuffers[0][2], from, to, result) ||
         (correction && !Copy(kOutput, p.OPT_CdataImage3Path, core::OutputImageBuffers[1][2], cfrom, cto, result)))) {
      return result;
    }
  }
  for (int i = 0; i < 100; ++i) CopyImages(1, w, d, i);

  // History steps.
  for (int s = 0; s < 10; ++s) {
    const std::uint64_t from = w * 10 + s, to = d * 10 + s;
    if (!Copy(kHistory, p.HSTdataPath, core::HistoryRecordBuffer, from, to, result) ||
        !Copy(kHistory, p.HSTSdataPath, core::HistorySideRecordBuffer, from, to, result)) {
      return result;
    }
    if (image1 && !Copy(kHistory, p.HSTdataImagePath, core::HistoryImageBuffers[0], from, to, result)) return result;
    if (image2 && !Copy(kHistory, p.HSTdataImage2Path, core::HistoryImageBuffers[1], from, to, result)) return result;
    if (image3 && !Copy(kHistory, p.HSTdataImage3Path, core::HistoryImageBuffers[2], from, to, result)) return result;
  }
  for (int s = 0; s < 10; ++s) CopyImages(2, w, d, s);

  result.ok = true;
  return result;
}

CopyToOutcome AskAndCopyWork(platform::ui::Dialog& window, int source, std::optional<int> destination,
                             const CopyToPrompts& prompts) {
  namespace prompt = platform::prompt;
  if (!destination || *destination < 0 || *destination >= core::kWorkCount) return CopyToOutcome::kNotCopied;
  const int number = *destination + 1;
  if (window.MessageBox(platform::text::Format(prompts.question, number, number), {}, prompt::MB_YESNO) !=
      prompt::IDYES)
    return CopyToOutcome::kNotCopied;
  const CopyToResult result = CopyWorkTo(source, *destination);
  if (!result.ok) {
    window.MessageBox(result.message, {},
                      prompts.failure_as_error ? unsigned{prompt::MB_ICONERROR} : unsigned{prompt::MB_OK});
    return CopyToOutcome::kFailed;
  }
  if (prompts.say_completed) window.MessageBox("Copy Completed.");
  return CopyToOutcome::kCopied;
}

}  // namespace app
