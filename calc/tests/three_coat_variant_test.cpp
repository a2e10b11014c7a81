// The three-coat variant's slot form: how its class lists are laid into slots and sorted
// back, its first total and the counts it checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formulation_frame.h"
#include "calc/three_coat_variant_formulation.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace calc {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// (id, layer, class) of the slots up to the first empty one.
struct Slot {
  int id, layer, cls;
  double amount;
  // The defaulted comparison takes in amount with no tolerance, so a layout has to carry each
  // amount over bit for bit.
  bool operator==(const Slot&) const = default;
};
// Reads up to the first id of -1, then expects -1 in every slot after it. A hole in a layout
// therefore fails here, instead of quietly giving a shorter list that might still match.
std::vector<Slot> SlotsOf(const core::SlotFormula& s) {
  std::vector<Slot> out;
  for (int i = 0; i < core::kSlotCount && s.Ids[i] != -1; ++i)
    out.push_back({s.Ids[i], s.Layers[i], s.Classes[i], s.Amounts[i]});
  for (int i = static_cast<int>(out.size()); i < core::kSlotCount; ++i) EXPECT_EQ(s.Ids[i], -1) << "slot " << i;
  return out;
}
// GoogleTest finds this by argument-dependent lookup when a comparison fails. The amount is not
// printed, so two slots that differ only in amount look alike in the message.
void PrintTo(const Slot& s, std::ostream* os) { *os << "(" << s.id << ", " << s.layer << ", " << s.cls << ")"; }

// Base colorants A = 11 and B = 12, top colorant C = 13, the white 0, pearl P = 5 and a
// top flop-control colorant F = 7, as the stages hold them.
ClassListFormula Lists() {
  ClassListFormula f;
  f.ids[kAbs][0] = 11, f.amounts[kAbs][0] = 3.0;
  f.ids[kAbs][1] = 12, f.amounts[kAbs][1] = 2.0;
  // Position 4 is where the top layer's absorption colorants begin: the layouts give this one
  // layer 1, and those at positions 0 and 1 layer 0.
  f.ids[kAbs][4] = 13, f.amounts[kAbs][4] = 0.1;
  // Id 0 is a real colorant here and only -1 means empty, so a test for a used position must
  // compare with -1. Flop-control position 0 belongs to the base layer, position 1 to the top.
  f.ids[kFlop][0] = 0, f.amounts[kFlop][0] = 95.0;
  f.ids[kPearl][0] = 5, f.amounts[kPearl][0] = 1.5;
  f.ids[kFlop][1] = 7, f.amounts[kFlop][1] = 0.5;
  return f;
}

TEST(VariantSlots, EachStageLaysTheListsOutInItsOrder) {
  const ClassListFormula f = Lists();
  // In this layout the absorption colorants of both layers stand together, so 13 comes ahead of
  // the white.
  EXPECT_EQ(SlotsOf(LayOutVariant(f, VariantLayout::TopAbsorption)),
            (std::vector<Slot>{
                {11, 0, kAbs, 3.0}, {12, 0, kAbs, 2.0}, {13, 1, kAbs, 0.1}, {0, 0, kFlop, 95.0}, {5, 1, kPearl, 1.5}}));
  EXPECT_EQ(SlotsOf(LayOutVariant(f, VariantLayout::Common)),
            (std::vector<Slot>{
                {11, 0, kAbs, 3.0}, {12, 0, kAbs, 2.0}, {0, 0, kFlop, 95.0}, {13, 1, kAbs, 0.1}, {5, 1, kPearl, 1.5}}))
      << "the top flop-control colorants wait for their own stage";
  EXPECT_EQ(SlotsOf(LayOutVariant(f, VariantLayout::WithTopFlop)), (std::vector<Slot>{{11, 0, kAbs, 3.0},
                                                                                      {12, 0, kAbs, 2.0},
                                                                                      {0, 0, kFlop, 95.0},
                                                                                      {13, 1, kAbs, 0.1},
                                                                                      {5, 1, kPearl, 1.5},
                                                                                      {7, 1, kFlop, 0.5}}));
  // A range ends at its first empty position.
  ClassListFormula gap = f;
  // Only the id is emptied; its amount stays 3.0. Colorant 12 at position 1 is dropped as well,
  // because the base range now ends before it, and the white becomes the first slot.
  gap.ids[kAbs][0] = -1;
  EXPECT_EQ(SlotsOf(LayOutVariant(gap, VariantLayout::Common)).front(), (Slot{0, 0, kFlop, 95.0}));
}

TEST(VariantSlots, SortingPutsEachColorantBackByLayerAndClass) {
  const ClassListFormula f = Lists();
  ClassListFormula laid = f;  // what the absorption stages lay: no top flop control
  laid.ids[kFlop][1] = -1, laid.amounts[kFlop][1] = 0.0;
  for (VariantLayout layout : {VariantLayout::TopAbsorption, VariantLayout::WithTopFlop}) {
    const ClassListFormula back = SortVariantSlots(LayOutVariant(f, layout));
    // Only the layout with top flop control carries colorant 7, so only that one can give the full
    // lists back; the other is compared with the copy that lacks it.
    const ClassListFormula& want = layout == VariantLayout::WithTopFlop ? f : laid;
    // Every position of all four classes is compared, empty ones included, so a colorant put back
    // in two places would fail too.
    for (int k = 0; k < 4; ++k)
      for (int p = 0; p < 15; ++p) {
        EXPECT_EQ(back.ids[k][p], want.ids[k][p]) << k << " " << p;
        EXPECT_EQ(back.amounts[k][p], want.amounts[k][p]) << k << " " << p;
      }
  }
  // Four top absorption colorants take positions 4 to 7; a top-layer white goes to 1.
  core::SlotFormula s;
  ClearSlots(s);
  const int ids[] = {21, 22, 23, 24, 0};
  for (int i = 0; i < 5; ++i) {
    s.Ids[i] = static_cast<std::int16_t>(ids[i]);
    s.Layers[i] = 1;
    s.Classes[i] = static_cast<std::uint8_t>(i < 4 ? kAbs : kFlop);
  }
  const ClassListFormula top = SortVariantSlots(s);
  EXPECT_EQ(top.ids[kAbs][0], -1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(top.ids[kAbs][4 + i], ids[i]);
  // Position 0 is kept for a base-layer white, so it stays empty although this white is the only
  // flop-control slot.
  EXPECT_EQ(top.ids[kFlop][0], -1);
  EXPECT_EQ(top.ids[kFlop][1], 0);
}

TEST(VariantTotal, FormulaTotalOrTheStandardMetallicsPanel) {
  core::ClearWorkSlot(0);
  core::WorkRecord& w = core::WorkTable[0];
  // The index and the panel are process-wide tables that other tests read. The checks in between
  // are EXPECTs, which do not leave the function, so the restoring lines at the end are reached
  // after a failed check.
  const int saved = core::StdMetallicIndex;
  const double saved_panel[2] = {core::EmEbConc[2][2], core::EmEbConc[2][3]};
  core::StdMetallicIndex = 2;
  core::EmEbConc[2][2] = 60.0, core::EmEbConc[2][3] = 50.0;
  struct Case {
    double total;
    int minimum_de, hiding_optimize;
    double hiding, want;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0.0, 100.0},                             // 0 reads as 100
      {80.0, 0, 0, 0.0, 80.0},  {80.0, 1, 0, 0.0, 100.0},  // 60 + 50, capped
      {80.0, 0, 1, 0.0, 80.0},                             // hiding-power optimisation without a hiding power
      {80.0, 0, 1, 5.0, 100.0},
  };
  // Each case writes all four inputs, so no switch carries over from the case before.
  for (const Case& c : cases) {
    core::FormulaTotal(w) = c.total;
    w.MinimumDeOptimize = static_cast<std::int16_t>(c.minimum_de);
    w.HidingPowerOptimize = static_cast<std::int16_t>(c.hiding_optimize);
    w.HidingPowerValue = c.hiding;
    EXPECT_EQ(VariantTotal(0), c.want) << c.total << " " << c.minimum_de << " " << c.hiding_optimize;
  }
  // A panel sum below the cap: 20 + 15 = 35 replaces the work's total of 80 that the last case
  // left.
  core::EmEbConc[2][2] = 20.0, core::EmEbConc[2][3] = 15.0;
  w.MinimumDeOptimize = 1;
  EXPECT_EQ(VariantTotal(0), 35.0);
  // The minimum-dE switch is still on here, so it is the missing index alone that brings the 80
  // back.
  core::StdMetallicIndex = -1;  // no marked metallic: the work's total
  EXPECT_EQ(VariantTotal(0), 80.0);
  core::StdMetallicIndex = saved;
  core::EmEbConc[2][2] = saved_panel[0], core::EmEbConc[2][3] = saved_panel[1];
  core::ClearWorkSlot(0);
}

TEST(VariantBaseStage, RepresentativeStartsAtItsFirstCalibrationConcentration) {
  auto& metallic = core::EffectTables[0].LevelConc[2];
  auto& pearl = core::EffectTables[1].LevelConc[6];
  const double saved[2] = {metallic[0], pearl[0]};
  // Two different values, both unlike the 9.0 the lists start with, so reading the wrong table or
  // leaving the amount alone would show.
  metallic[0] = 2.5, pearl[0] = 1.25;
  FormulationJob job;
  ThreeCoatRun run;
  run.job = &job;
  ClassListFormula f;
  f.ids[kMet][0] = 2, f.amounts[kMet][0] = 9.0;
  f.ids[kPearl][0] = 6, f.amounts[kPearl][0] = 9.0;
  // The pair is class, then id, and it selects both the calibration table and the list entry whose
  // amount is replaced.
  run.representative = {kMet, 2};
  VariantThreeCoatForm().AfterBaseCap(run, f);
  EXPECT_EQ(f.amounts[kMet][0], 2.5);
  run.representative = {kPearl, 6};
  VariantThreeCoatForm().AfterBaseCap(run, f);
  EXPECT_EQ(f.amounts[kPearl][0], 1.25);
  metallic[0] = saved[0], pearl[0] = saved[1];
}

// The progress shows each formula as it goes into the optimiser, before the stage shows the
// optimised one.
TEST(VariantStages, EachFormulaIsShownAsLaidOutBeforeItsOptimisation) {
  core::ClearWorkSlot(0);
  FormulationJob job;
  job.work = 0;
  ThreeCoatRun run;
  run.job = &job;
  core::SlotFormula other;
  ClearSlots(other);
  // A formula that neither layout gives, shown first, so the checks cannot pass on what the
  // progress block held before.
  other.Ids[0] = 99;
  ShowSlotFormula(other);
  for (ThreeCoatStage stage : {ThreeCoatStage::TopAbsorption, ThreeCoatStage::Flop}) {
    ClassListFormula f = Lists();
    // Taken before the call, since the expected values are the formula as it goes into the
    // optimiser, not as it comes out.
    const core::SlotFormula laid =
        LayOutVariant(f, stage == ThreeCoatStage::Flop ? VariantLayout::WithTopFlop : VariantLayout::TopAbsorption);
    core::AngleSpectra prediction{};
    double flop_factor = 0.0;
    VariantThreeCoatForm().OptimizeAndPredict(run, stage, f, prediction, flop_factor);
    const core::CalcProgressRecord& b = core::CalcProgressBlock;
    for (int s = 0; s < core::kSlotCount; ++s) {
      EXPECT_EQ(b.slotIds[s].load(), laid.Ids[s]) << "slot " << s;
      EXPECT_EQ(b.slotLayers[s].load(), laid.Layers[s]) << "slot " << s;
      EXPECT_EQ(b.slotClasses[s].load(), laid.Classes[s]) << "slot " << s;
      EXPECT_EQ(b.slotAmounts[s].load(), laid.Amounts[s]) << "slot " << s;
    }
  }
  core::ClearWorkSlot(0);
}

TEST(VariantTotal, SecondTotalIsPassedAsStored) {
  core::ClearWorkSlot(0);
  FormulationJob job;
  job.work = 0;
  // Unlike the first total, where a stored 0 reads as 100.
  EXPECT_EQ(PrepareThreeCoatRun(job, false).second_total, 0.0) << "0 stays 0";
  core::LayerRatio(core::WorkTable[0]) = 40.0;
  EXPECT_EQ(PrepareThreeCoatRun(job, false).second_total, 40.0);
  core::ClearWorkSlot(0);
}

// The variant reads the base layer's absorption count only (its filler is the standard
// white): what the base layer's other kinds hold, perhaps left from another coat type,
// refuses nothing.
TEST(VariantCounts, OnlyTheCountsTheThreadReadsAreChecked) {
  struct Case {
    const char* name;
    // Groups 0 to 3 are the base layer's kinds, and 4 plus a kind is the same kind in the top
    // layer.
    int group, count;
    std::vector<int> must;
    bool refused;
  } cases[] = {
      {"two base metallics", kMet, 2, {}, false},
      {"three base flop controls", kFlop, 3, {}, false},
      {"base pearls with more must-use than their count", kPearl, 1, {1, 2}, false},
      {"five base absorption colorants", kAbs, 5, {}, true},
      {"two must-use top metallics of one", 4 + kMet, 1, {1, 2}, true},
      {"twelve top absorption colorants", 4 + kAbs, 12, {}, true},
      {"four base and ten top with the white: fifteen", 4 + kAbs, 10, {}, false},
      {"four base and eleven top with the white: sixteen", 4 + kAbs, 11, {}, true},
  };
  const int loaded[4] = {core::ColorantCount[0], core::ColorantCount[1], core::ColorantCount[2],
                         core::ColorantCount[3]};
  // Twenty loaded colorants of each kind exceed the largest count tried below, 12, whatever set
  // was loaded before.
  for (int k = 0; k < 4; ++k) core::ColorantCount[k] = 20;
  for (const Case& c : cases) {
    core::ClearWorkSlot(0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 109;
    w.ColorantCounts[kAbs] = 4, w.ColorantCounts[4 + kAbs] = 1;
    // Written after the defaults of 4 base and 1 top absorption colorants, so a case replaces its
    // own group's count and keeps the other. Ten on top give 4 + 10 + 1 white = 15, which fits;
    // eleven give 16, which is refused.
    w.ColorantCounts[c.group] = c.count;
    // State 2 marks a must-use colorant.
    for (int id : c.must) w.SelectionStates[c.group][id] = 2;
    // A refusal from either check counts, so a case does not tell which of the two gave it.
    const bool refused = CountRefusal(ThreadKind::Variant, 0).has_value() || VariantCountRefusal(0).has_value();
    EXPECT_EQ(refused, c.refused) << c.name;
  }
  for (int k = 0; k < 4; ++k) core::ColorantCount[k] = loaded[k];
  core::ClearWorkSlot(0);
}

}  // namespace
}  // namespace calc
