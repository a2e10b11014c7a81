// Every header of the folder in one translation unit: no two of them may define one name twice.

#include "engine/threads/calc_worker.h"
#include "engine/threads/calculation_setup.h"
#include "engine/threads/candidate_output.h"
#include "engine/threads/candy_correction_thread.h"
#include "engine/threads/candy_formulation.h"
#include "engine/threads/correction_flow.h"
#include "engine/threads/formulation_frame.h"
#include "engine/threads/formulation_pool.h"
#include "engine/threads/multi_layer_correction_thread.h"
#include "engine/threads/multi_layer_formulation.h"
#include "engine/threads/progress_counts.h"
#include "engine/threads/solid_correction_thread.h"
#include "engine/threads/solid_formulation.h"
#include "engine/threads/three_coat_correction_thread.h"
#include "engine/threads/three_coat_formulation.h"
#include "engine/threads/three_coat_stages.h"
#include "engine/threads/three_coat_variant_formulation.h"
#include "engine/threads/two_coat_correction_thread.h"
#include "engine/threads/two_coat_formulation.h"
#include "engine/threads/two_coat_joint_formulation.h"
#include "engine/threads/weight_correction.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks that the standard metallic is returned when it is among the first n ids, that the first
// id is returned otherwise, and that an empty list gives -1.
TEST(HeadersTogetherTest, TheStandardMetallicStandsFirstOnlyWhenItIsAmongTheIds) {
  // The index is a global shared with other tests, so it is saved here and put back at the end.
  // The EXPECT checks do not leave the function on failure, so the restore is still reached.
  const int saved = core::StdMetallicIndex;
  const int ids[] = {4, 7, 9};
  // In {9, 2, 4} the id 9 is in the array but beyond the two ids counted, so 4 is expected. The -1
  // and kColorantSlots cases sit just outside the valid range at either end.
  struct Case {
    int standard;
    int n;
    int want;
  } cases[] = {
      {7, 3, 7}, {5, 3, 4}, {9, 2, 4}, {-1, 3, 4}, {core::kColorantSlots, 3, 4}, {7, 0, -1},
  };
  for (const Case& c : cases) {
    core::StdMetallicIndex = c.standard;
    EXPECT_EQ(StandardOrFirst(ids, c.n), c.want) << c.standard << " of " << c.n;
    EXPECT_EQ(StandardMetallic(), c.standard >= 0 && c.standard < core::kColorantSlots ? c.standard : -1);
  }
  core::StdMetallicIndex = saved;
}

}  // namespace
}  // namespace engine
