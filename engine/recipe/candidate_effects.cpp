/*
 * Predicts how stepping one colorant of the trial formula shifts its colour and image band away
 * from the current work's target. The trial, target values, unit and limit are read once, then a
 * task list of category and colorant pairs is shared out among threads. Each task builds its
 * stepped formulas, runs the predictions and stores the differences from the target in the effect
 * tables. The shared inputs must stay unchanged until the call returns, because the workers read
 * them without locks.
 */
#include "engine/recipe/candidate_effects.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/image_band_values.h"
#include "platform/thread/thread.h"

namespace engine {

namespace {

// First slot of each category in the formula's flat slot array. The starts must ascend, because
// CategoryOfSlot takes the highest start that is not above the slot.
constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kCount[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};

int CategoryOfSlot(int slot) {
  for (int c = 3; c > 0; --c)
    if (slot >= kFirst[c]) return c;
  return 0;
}

}  // namespace

// The search ends at the first empty slot, so a colorant stored behind a gap is not found and is
// treated as new, with base 0.
int CandidateEffectSlot(const core::GroupedFormula& trial, int category, int id, double& base) {
  base = 0.0;
  if (category < 0 || category > 3) return -1;
  for (int k = 0; k < kCount[category]; ++k) {
    const int slot = kFirst[category] + k;
    if (trial.Ids[slot] == -1) return slot;
    if (trial.Ids[slot] == id) {
      base = trial.Amounts[slot];
      return slot;
    }
  }
  return -1;
}

// On false, out is left untouched. On true it is a full copy of the trial, so the trial itself is
// never changed.
bool CandidateStepFormula(const core::GroupedFormula& trial, int category, int id, int step, double unit, double limit,
                          core::GroupedFormula& out) {
  double base = 0.0;
  const int candidate = CandidateEffectSlot(trial, category, id, base);
  if (candidate < 0) return false;
  out = trial;
  out.Ids[candidate] = id;
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (out.Ids[s] == -1) out.Amounts[s] = 0.0;
  // The candidate has already taken the first empty slot, so this flag is raised by the next gap.
  // Slots behind that gap keep their ids but lose their amounts.
  bool past_empty = false;
  for (int k = 0; k < kCount[category]; ++k) {
    const int slot = kFirst[category] + k;
    past_empty = past_empty || out.Ids[slot] == -1;
    if (past_empty) {
      out.Amounts[slot] = 0.0;
    } else if (slot == candidate) {
      // Step 10 is the unchanged amount. With base 4 and unit 1, step 15 gives 9 and step 3 gives
      // -3, which becomes 0. A newly added colorant stays at 0 up to step 10 and reaches 9 units
      // at step 19.
      const double a = base + (step - 10) * unit;
      out.Amounts[slot] = a < 0.0 ? 0.0 : a;
    }
  }
  double normalised = 0.0;
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    const int cid = out.Ids[s];
    if (cid < 0 || cid >= core::kColorantSlots) continue;
    const double ratio = core::ContentsRatioTable[CategoryOfSlot(s)][cid];
    // An amount of 12 with ratio 60 counts as 20; a ratio of 0 counts the amount as stored.
    normalised += ratio != 0.0 ? out.Amounts[s] * 100.0 / ratio : out.Amounts[s];
  }
  if (normalised > limit) {
    // The stored amounts are scaled, not the normalised ones; the sum is linear, so the normalised
    // total lands on the target. A total of 125 against a limit of 100 multiplies every amount by
    // 0.8.
    const double target = limit == 0.0 ? 100.0 : limit;
    for (double& a : out.Amounts) a *= target / normalised;
  }
  return true;
}

// The tables are cleared before the checks, so an invalid work or an unsupported coat type leaves
// zeros rather than the values of an earlier call.
void ComputeCandidateEffects(int threads) {
  std::memset(core::ColorantEffectTable, 0, sizeof core::ColorantEffectTable);
  std::memset(core::FlopEffectTable, 0, sizeof core::FlopEffectTable);
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  if (!core::IsGroupedCoatType(w.CoatType)) return;
  const core::GroupedFormula& trial = core::CorrectionTrialFormula;
  // The target and predicted Lab arrays hold ten geometries, so the count must not exceed 10.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const bool colour = core::TextureKind == 0 || core::TextureKind == 1;
  const bool bands = core::TextureKind == 1 || core::TextureKind == 2;

  double total = 0.0;
  for (double a : trial.Amounts) total += a;
  const double unit = 0.01 * total;
  core::ColourTriple target[10] = {};
  for (int g = 0; g < geometries; ++g) target[g] = core::SpectrumToLab(w.TargetSpectra[g]);
  const double target_flop = core::FlopIndex(target, 0);
  const double target_band = ImageBandsFromRows(w.ImageStats.Rows)[0][0];
  const double limit = core::FormulaTotal(w);

  // One task per candidate: each writes its own rows of the tables and only reads the shared
  // ones, so the candidates spread over the cores give the tables of one thread to the bit.
  std::vector<std::pair<int, int>> tasks;
  // A category without an empty slot gets no tasks, even for the colorants it already holds, and
  // its rows stay 0.
  for (int c = 0; c < 4; ++c) {
    bool full = true;
    for (int k = 0; k < kCount[c]; ++k) full = full && trial.Ids[kFirst[c] + k] != -1;
    if (full) continue;
    for (int id = 0; id < core::kColorantSlots; ++id)
      if (core::ColorantName[c][id][0] != '\0') tasks.emplace_back(c, id);
  }
  auto candidate = [&](int c, int id) {
    for (int step = 0; step < core::kEffectSteps; ++step) {
      core::GroupedFormula f;
      if (!CandidateStepFormula(trial, c, id, step, unit, limit, f)) break;
      if (colour) {
        core::AngleSpectra predicted{};
        SimulateFormulaReflectance(GroupsOf(f), predicted, w.SubstrateSpectra);
        core::ColourTriple lab[10] = {};
        for (int g = 0; g < geometries; ++g) {
          lab[g] = core::SpectrumToLab(predicted[g]);
          for (int m = 0; m < 3; ++m) core::ColorantEffectTable[c][id][g][m][step] = lab[g][m] - target[g][m];
        }
        core::FlopEffectTable[c][id][0][step] = core::FlopIndex(lab, 0) - target_flop;
      }
      if (bands) {
        ImageBandValues predicted{};
        PredictImageBands(GroupsOf(f), predicted, w.SubstrateSpectra[2].data());
        core::FlopEffectTable[c][id][1][step] = predicted[0][0] - target_band;
      }
    }
  };
  const int n = static_cast<int>(tasks.size());
  // There are never more workers than tasks. With no tasks no helper starts, and the caller's own
  // share ends at once.
  const int workers = std::min(threads > 0 ? threads : platform::thread::MachineThreads(), n);
  std::atomic<int> next{0};
  auto share = [&] {
    // The counter only has to hand out each index once, so relaxed order is enough here.
    for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) candidate(tasks[i].first, tasks[i].second);
  };
  {
    // The helpers refer to local variables of this function. Their destructors join at the end of
    // this block, while those variables still exist.
    std::vector<std::jthread> helpers;
    for (int t = 1; t < workers; ++t) {
      // A thread the system refuses leaves its share to the others.
      try {
        helpers.emplace_back(share);
      } catch (const std::system_error&) {
        break;
      }
    }
    // The caller works through the same counter, so all tasks are done even when no helper could
    // be started.
    share();
  }  // the joins order every task's writes before the dialog reads them
}

}  // namespace engine
