// Every header of the folder in one translation unit: no two of them may define one name twice.

#include <gtest/gtest.h>

#include "calc/calc_worker.h"
#include "calc/calculation_setup.h"
#include "calc/candidate_output.h"
#include "calc/candy_correction_thread.h"
#include "calc/candy_formulation.h"
#include "calc/correction_flow.h"
#include "calc/formulation_frame.h"
#include "calc/formulation_pool.h"
#include "calc/multi_layer_correction_thread.h"
#include "calc/multi_layer_formulation.h"
#include "calc/progress_counts.h"
#include "calc/solid_correction_thread.h"
#include "calc/solid_formulation.h"
#include "calc/three_coat_correction_thread.h"
#include "calc/three_coat_formulation.h"
#include "calc/three_coat_stages.h"
#include "calc/three_coat_variant_formulation.h"
#include "calc/two_coat_correction_thread.h"
#include "calc/two_coat_formulation.h"
#include "calc/two_coat_joint_formulation.h"
#include "calc/weight_correction.h"

namespace calc {
namespace {

// The standard metallic is chosen if it is among the first n ids; otherwise the first id is taken,
// and -1 when there are none.
TEST(HeadersTogetherTest, TheStandardMetallicStandsFirstOnlyWhenItIsAmongTheIds) {
  const int saved = core::StdMetallicIndex;
  const int ids[] = {4, 7, 9};
  struct Case {
    int standard;
    // Only this many ids are looked at: with standard 9 and n = 2 the search sees 4 and 7, so the
    // result is 4 although 9 stands third.
    int n;
    int want;
  } cases[] = {
      {7, 3, 7}, {5, 3, 4}, {9, 2, 4}, {-1, 3, 4}, {core::kColorantSlots, 3, 4}, {7, 0, -1},
  };
  for (const Case& c : cases) {
    core::StdMetallicIndex = c.standard;
    EXPECT_EQ(StandardOrFirst(ids, c.n), c.want) << c.standard << " of " << c.n;
    // An index outside 0 to kColorantSlots - 1 reads as -1, meaning no standard.
    EXPECT_EQ(StandardMetallic(), c.standard >= 0 && c.standard < core::kColorantSlots ? c.standard : -1);
  }
  // The index is global, so the saved value goes back for later tests.
  core::StdMetallicIndex = saved;
}

}  // namespace
}  // namespace calc
