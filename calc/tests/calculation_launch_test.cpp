/*
 * Checks which worker a coat type leads to, for formulation and correction, and that an invalid
 * current work starts none. The first two tests only compare thread names, so no worker runs. The
 * last one calls the real launchers and therefore borrows core::CurrentWork, which it puts back at
 * its end.
 */
#include "calc/calculation_launch.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/calc_worker.h"
#include "core/data/state/calc_progress.h"
#include "core/data/work_tables.h"

namespace calc {
namespace {

TEST(CalculationLaunchTest, TheCoatTypeChoosesTheFormulationThread) {
  struct Case {
    int coat_type;
    bool joint;
    const char* thread;
  };
  // The joint flag matters for the two-coat threads; 3, 7 and 109 are asked with it and keep the
  // thread of their own.
  const Case cases[] = {
      {0, false, "FormulateTwoCoatThread"},
      {2, false, "FormulateTwoCoatThread"},
      {1, true, "FormulateTwoCoatJointThread"},
      {3, true, "FormulateSolidThread"},
      {4, false, "FormulateThreeCoatThread"},
      {5, false, "FormulateThreeCoatThread"},
      {6, false, "FormulateCandyThread"},
      {7, true, "FormulateCandyThread"},
      {108, false, "FormulateMultiLayerThread"},
      {109, true, "FormulateThreeCoatVariantThread"},
      // Codes without a thread of their own formulate as two-coat colours.
      {200, false, "FormulateTwoCoatThread"},
      {205, true, "FormulateTwoCoatJointThread"},
  };
  for (const Case& c : cases) {
    const CalcThread t = FormulationThreadFor(c.coat_type, c.joint);
    EXPECT_EQ(std::string(t.name), c.thread) << c.coat_type << (c.joint ? " joint" : "");
    EXPECT_NE(t.body, nullptr);
  }
}

TEST(CalculationLaunchTest, SlotFormulasGoToTheMultiLayerCorrection) {
  struct Case {
    int coat_type;
    const char* thread;
  };
  // 109, 200 and 205 are corrected as multi-layer colours although they formulate elsewhere; 206,
  // just past them, falls back to two-coat.
  const Case cases[] = {
      {0, "CorrectTwoCoatThread"},      {2, "CorrectTwoCoatThread"},      {3, "CorrectSolidThread"},
      {4, "CorrectThreeCoatThread"},    {5, "CorrectThreeCoatThread"},    {6, "CorrectCandyThread"},
      {7, "CorrectCandyThread"},        {108, "CorrectMultiLayerThread"}, {109, "CorrectMultiLayerThread"},
      {200, "CorrectMultiLayerThread"}, {205, "CorrectMultiLayerThread"}, {206, "CorrectTwoCoatThread"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(CorrectionThreadFor(c.coat_type).name), c.thread) << c.coat_type;
}

TEST(CalculationLaunchTest, NoCurrentWorkStartsNothing) {
  const int saved = core::CurrentWork;
  // A known status before the calls lets the loop show that a refused start leaves it alone.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
  // The nearest invalid index on either side of the table.
  for (int work : {-1, core::kWorkCount}) {
    core::CurrentWork = work;
    EXPECT_FALSE(StartFormulation(1));
    EXPECT_FALSE(StartCorrection(1));
    EXPECT_FALSE(StartWeightCorrection(1));
    EXPECT_FALSE(CalcWorkerRunning());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  }
  core::CurrentWork = saved;
}

}  // namespace
}  // namespace calc
