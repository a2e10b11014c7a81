/*
 * Runs the check as a batch that gathers its rows in memory and writes them in one go at the end.
 * Start has to succeed before the first Next, and Finish comes after the last. Within a step the
 * data travels through globals: the image analysis comes first, the flop analysis and the grading
 * follow, and the row is then read from CapturedImageStats.
 */
#include "engine/recipe/autocapture_check.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/capture_check_results.h"
#include "core/data/work_tables.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/parameter_accuracy.h"
#include "engine/recipe/target_effect_grading.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace engine {

namespace {

using platform::text::Format;

bool AnySlot(const core::GroupedFormula& f, int first) {
  return std::any_of(f.Ids + first, f.Ids + first + core::kEffectSlots, [](std::int32_t id) { return id != -1; });
}

// The work's target image into the capture buffer; false when there is none to analyse.
bool CaptureTargetImage(int work, platform::gfx::Image& image) {
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 0, work, 0, 2, 0);
  // Emptied before the load, so that a failure cannot leave the previous work's picture for
  // LastImage.
  image = platform::gfx::Image();
  if (path.empty() || !image.Load(platform::fs::HostPath(path))) {
    image = platform::gfx::Image();
    const auto [code, text] = platform::gfx::Image::LoadFailure(platform::fs::HostPath(path));
    platform::prompt::MessageBox(Format("Load image failed:\n%x - %s", code, text));
    return false;
  }
  // Nothing larger than the buffer is copied.
  if (image.Width() > kPixelColumns || image.Height() > kPixelRows) return false;
  int width = 0, height = 0;
  CopyImageToPixels(image, CapturedImagePixels, width, height);
  return AnalyseCapturedImage(0, width, height) == 0;
}

// Scores one work by its formula's type t and its grading j. Type 1 graded as 2 is accepted, while
// other mismatches are errors. With t = 3, a grading of 2 also raises confusions[4], but a grading
// of 0 raises the error count alone.
void Count(int t, int j) {
  auto& r = core::CaptureCheckResults;
  switch (t) {
    case 1:
      if (j == 1)
        ++r.complete;
      else if (j == 2)
        ++r.accept;
      else
        ++r.error, ++r.confusions[0];
      break;
    case 2:
      if (j == 2) {
        ++r.complete;
      } else {
        ++r.error;
        if (j == 1) ++r.confusions[1];
        if (j == 3) ++r.confusions[2];
      }
      break;
    case 3:
      if (j == 3) {
        ++r.complete;
      } else {
        ++r.error;
        if (j == 1) ++r.confusions[3];
        if (j == 2) ++r.confusions[4];
      }
      break;
    default:
      break;
  }
  // A work of type 0 reaches only this count, so total can exceed complete, accept and error
  // together.
  ++r.total;
}

}  // namespace

int EffectTypeOf(const core::GroupedFormula& f) {
  // One used slot in a group is enough. The metallic test comes first because the pearl test turns
  // its 1 into 2 and its 0 into 3.
  int type = AnySlot(f, core::kMetallicSlot0) ? 1 : 0;
  if (AnySlot(f, core::kPearlSlot0)) type = type == 1 ? 2 : 3;
  return type;
}

bool AutocaptureCheck::Start() {
  auto& r = core::CaptureCheckResults;
  std::fill(std::begin(r.effectType), std::end(r.effectType), 0);
  std::fill(std::begin(r.judgement), std::end(r.judgement), 0);
  r.total = r.complete = r.accept = r.error = 0;
  std::fill(std::begin(r.confusions), std::end(r.confusions), 0);
  works_ = SelectCheckedWorks();
  next_ = 0;
  for (const CheckedWork& c : works_) r.effectType[c.work] = EffectTypeOf(c.formula);

  file_ = core::DataFolder + "\\Csv\\Check_MorP.csv";
  // Writing an empty file tests the path before any grading is done, and clears the rows of an
  // earlier run.
  if (!platform::fs::WriteFileAtomically(file_, std::string_view())) {
    platform::prompt::MessageBox("Can't Open Result !!");
    return false;
  }
  csv_ = "No.,Type,LabC,abC,LabR,Lpek,Lhlf,Lbln,IP,CFlp,Ansd\r\n";
  r.panelState = 2;
  return true;
}

bool AutocaptureCheck::Next() {
  if (next_ >= works_.size()) return false;
  auto& r = core::CaptureCheckResults;
  const CheckedWork& c = works_[next_++];
  const bool imaged = CaptureTargetImage(c.work, image_);
  // Without an analysed image the statistics are zeroed, or the row below would repeat figures of
  // the work before.
  if (imaged)
    r.panelState = 1;
  else
    CapturedImageStats = CapturedImageStatsRecord{};
  AnalyseTargetFlop(core::WorkTable[c.work].TargetSpectra);
  r.judgement[c.work] = GradeTargetEffect(2);
  if (imaged) Count(r.effectType[c.work], r.judgement[c.work]);
  r.selectedWork = c.work;
  const CapturedImageStatsRecord& s = CapturedImageStats;
  // No Lab cells gives 0 instead of a division by zero; 50 Ab cells to 200 Lab cells give 0.25.
  const double lab_ratio = s.LabCellCount == 0 ? 0.0 : static_cast<double>(s.AbCellCount) / s.LabCellCount;
  csv_ += Format("%d,%d,%d,%d,%4.2f,%d,%4.1f,%4.2f,%d,%4.2f,%d\r\n", c.work, r.effectType[c.work], s.LabCellCount,
                 s.AbCellCount, lab_ratio, s.PeakPosition[0], s.HalfWidth[0], s.Balance[0], s.EdgeBlockCount,
                 s.FlopIndex, r.judgement[c.work]);
  return true;
}

bool AutocaptureCheck::Finish() {
  if (!platform::fs::WriteFileAtomically(file_, csv_)) {
    platform::prompt::MessageBox("Can't Open Result !!");
    return false;
  }
  return true;
}

bool RunAutocaptureCheck() {
  AutocaptureCheck check;
  if (!check.Start()) return false;
  while (check.Next()) {
  }
  return check.Finish();
}

}  // namespace engine
