#pragma once
// The five-angle work of the graph tests as the colour-difference viewer sees it: work 0
// with a blue metallic target, a slightly lighter trial in history step 0, D65 and the 10
// degree observer, and an empty tolerance.

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/work_tables.h"
#include "gui/graphs/tests/graph_test_support.h"

namespace gui::colordiff::testing {

class ColourDiffTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    core::ResetColourDiffStateForTests();
    core::ResetGraphViewStateForTests();
    core::ColorDiffExternalSamples = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = -1;
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra = BlueMetallic();
    w.Illuminant = 2;
    w.Observer = 1;
    w.Tolerance = core::ToleranceRecord{};
    core::HistoryTable[0].TrialSpectra = BlueMetallic(1.04);
  }
  void TearDown() override {
    core::ColorDiffExternalSamples = 0;
    core::CurrentHistoryStep = -1;
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
  }
};

}  // namespace gui::colordiff::testing
