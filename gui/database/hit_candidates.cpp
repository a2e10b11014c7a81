/*
 * Turns rows of the shared hit table into output records of the current work, squeezing out
 * unreadable hits as it goes. The record dialog's search first calls CurrentTargetLab, then passes
 * that result to LoadHitsAsCandidates. Work index and measuring counts are clamped before use, so
 * an out-of-range setting cannot index past the fixed arrays.
 */
#include "gui/database/hit_candidates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/database_search_threads.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"

namespace gui::database {

namespace {

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

}  // namespace

void CurrentTargetLab(core::ColourTriple (&lab)[10]) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  // All ten entries are zeroed first, so geometries beyond the configured count read as zero.
  for (int g = 0; g < 10; ++g) lab[g] = {};
  for (int g = 0; g < Geometries(); ++g) lab[g] = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
}

int LoadHitsAsCandidates(int count, const core::ColourTriple (&target_lab)[10], const CandidateLoad& how) {
  using ::database::DBHitTable;
  count = std::clamp(count, 0, core::kOutputCount);
  core::ClearOutputData(0);
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  int loaded = 0;
  // Compacts the table in place: loaded never exceeds i, so no unread row is overwritten. With
  // five hits and hit 2 unreadable, rows 3 and 4 move to 2 and 3 and the count becomes 4.
  for (int i = 0; i < count; ++i) {
    ::database::CopyHitRow(DBHitTable, loaded, DBHitTable, i);
    core::OutputRecord& o = core::OutputTable[loaded];
    // Read before WriteHitCandidate is called; StepCoatType later takes this earlier value
    // together with the returned code.
    const std::int16_t coat_type = ::database::OutputCoatType(o);
    const int coat_code = calc::WriteHitCandidate(loaded, loaded, target_lab);
    // loaded stays put, so the next hit reuses this row and output slot.
    if (coat_code == -2) continue;
    // Every search's candidates take their step's paint structure: a candidate left without
    // one is listed and adopted under the two-coat layout whatever layers its formula holds.
    // A step stored with none of the known coat codes names no paint structure.
    ::database::OutputCoatType(o) = static_cast<std::int16_t>(core::StepCoatType(coat_code, coat_type));
    const int set = DBHitTable.set_code[loaded];
    o.OutputMark2 = DBHitTable.entry[loaded];
    o.OutputMark3 = DBHitTable.step[loaded];
    o.OutputMark4 = static_cast<std::int16_t>(set);
    o.OutputMark5 = 1;
    // The unpacking below issues no read of its own: it relies on the shared record buffers still
    // holding this hit, so no other record access may come between.
    if (set == ::database::kPrivateSet && (how.private_whole_text3 || how.private_against_own_target)) {
      ::database::DBHeaderRecord header{};
      ::database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
      if (how.private_whole_text3) std::memcpy(o.HeaderText3, header.headerText3, sizeof o.HeaderText3);
      if (how.private_against_own_target) {
        core::AngleSpectra& target = core::CandidateTargetSpectra[loaded];
        for (int g = 0; g < Geometries(); ++g)
          for (int b = 0; b < Bands(); ++b) target[g][b] = header.targetSpectra[g][b];
        if (how.private_target_texture) {
          ::database::DBCommentRecord comment{};
          ::database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
          std::copy(std::begin(comment.targetTexture), std::end(comment.targetTexture),
                    core::CandidateTargetTexture[loaded].begin());
        }
        // Replaces the colour values with candidate minus own target. Differences of 3, 4 and 0
        // store a total of 5 in the fourth place.
        for (int g = 0; g < Geometries(); ++g) {
          const core::ColourTriple t = core::SpectrumToLab(target[static_cast<std::size_t>(g)]);
          const core::ColourTriple s = core::SpectrumToLab(o.PredictedSpectra[static_cast<std::size_t>(g)]);
          double sum = 0;
          for (int c = 0; c < 3; ++c) {
            o.ColourValues[g][c] = s[c] - t[c];
            sum += o.ColourValues[g][c] * o.ColourValues[g][c];
          }
          o.ColourValues[g][3] = std::sqrt(sum);
        }
      }
    }
    if (how.copy_images && set != ::database::kPrivateSet) calc::CopyHitImageToCandidate(loaded, work, loaded);
    ++loaded;
  }
  // Rows past the new count may still hold old hits, so readers must stop at count.
  DBHitTable.count = loaded;
  return loaded;
}

void ClearStoredCandidates() {
  // Memory is cleared first so that the write that follows stores the emptied outputs.
  core::ClearOutputData(0);
  core::AccessOutputData(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), core::kOutputWriteAll, 0);
}

}  // namespace gui::database
