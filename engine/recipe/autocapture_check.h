#pragma once
// The autocapture check: the effect type each usable work's formula implies against the
// automatic grading of its target from its sample image and spectra, counted into
// core::CaptureCheckResults and written line by line to "<DataFolder>\Csv\Check_MorP.csv".
//
// A work without a usable image (missing, unreadable, larger than the 1024 x 768 capture
// buffer or smaller than the analysis window) is written with zero image figures and its
// LabR as 0, and kept out of the statistics.

#include <string>
#include <vector>

#include "core/data/formula_types.h"
#include "engine/recipe/parameter_accuracy.h"
#include "platform/gfx/image.h"

namespace engine {

// 0 neither, 1 metallic, 2 metallic and pearl, 3 pearl.
int EffectTypeOf(const core::GroupedFormula& formula);

// The check one work at a time, so that its caller can show each result as it comes.
class AutocaptureCheck {
 public:
  // Clears the results and makes sure the result file can be written; false when it cannot
  // ("Can't Open Result !!" has been said).
  bool Start();
  // Grades the next work; false when none is left.
  bool Next();
  // Writes the result file; false as Start.
  bool Finish();
  // The sample image the last graded work loaded, empty when it had none.
  const platform::gfx::Image& LastImage() const { return image_; }

 private:
  platform::gfx::Image image_;
  std::vector<CheckedWork> works_;
  std::size_t next_ = 0;
  std::string file_, csv_;
};

// The whole check.
bool RunAutocaptureCheck();

}  // namespace engine
