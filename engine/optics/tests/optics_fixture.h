#pragma once
// The optics tests' fixture: the synthetic colorant set in its known state before each
// test, and every switch reset after it.

#include <gtest/gtest.h>

#include "engine/optics/tests/synthetic_colorants.h"

namespace engine::testing {

class OpticsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildKnownState(); }
  void TearDown() override { ResetSwitches(); }
};

}  // namespace engine::testing
