/*
 * Turns one formula and its measurement into row r of the shared reference set. FormOfCoatCode
 * picks the form from the coat code, and MembersOf flattens a grouped or slot formula into one
 * list from which totals, class ratios and shares are summed. PredictReference then fills a
 * prediction from the engine models, and StoreReferenceResiduals writes its logarithmic distance
 * from the measurement. The composition must be stored first because that step clears the row, and
 * the prediction belongs inside a ScopedUncorrectedPredictions scope. Measured texture is
 * completed beforehand by NormaliseMeasuredTexture.
 */
#include "database/evaluation/reference_entries.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace database {

namespace {

using core::kReferenceClasses;
using core::kReferenceColorantIds;
using core::ReferenceFormulaSet;

// One non-empty component of a formula. The layer is 0 for the base and 1 for the top; cls, 0 to
// 3, directly indexes the class sums, ratios and share tables.
struct Member {
  int layer, cls;
  std::int32_t id;
  double amount;
};

// The members of a formula in the form's order, each with its layer and class.
int MembersOf(const ReferenceFormula& f, Member (&out)[30]) {
  int n = 0;
  const FormulaForm form = FormOfCoatCode(f.coat);
  auto add = [&](int layer, int cls, std::int32_t id, double amount) {
    // An id of -1 marks an empty position. An id too large for the share tables is still listed,
    // so its amount counts in the totals and class ratios although it gets no share. The limit
    // protects the caller's array of 30.
    if (id != -1 && n < 30) out[n++] = {layer, cls, id, amount};
  };
  if (IsSlotForm(form)) {
    // Slots with a layer above 1 or a class above 3 are left out: the class later indexes the
    // class sums, and the layer loop visits just 0 and 1.
    for (int s = 0; s < core::kSlotCount; ++s)
      if (f.slots.Layers[s] <= 1 && f.slots.Classes[s] <= 3)
        add(f.slots.Layers[s], f.slots.Classes[s], f.slots.Ids[s], f.slots.Amounts[s]);
    return n;
  }
  const auto& g = f.grouped;
  // Start of each class in the grouped arrays. A block's slot range counts from the start of its
  // class, so slot 1 of class 2 is read at kPearlSlot0 + 1.
  constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  // A single-layer type is read whole; the layered ones layer by layer.
  const core::FormulaBlocks blocks =
      form == FormulaForm::kTwoCoat ? core::WholeGroupedBlocks() : core::FormulaLayoutBlocks(f.coat);
  for (int b = 0; b < blocks.count; ++b) {
    const core::FormulaBlock& block = blocks.block[b];
    for (int i = block.slots.from; i < block.slots.to; ++i)
      add(block.layer, block.category, g.Ids[kFirst[block.category] + i], g.Amounts[kFirst[block.category] + i]);
  }
  return n;
}

// Whether a member counts for the top-coat material: the flop-control members of the top
// layer, and every flop-control member of a single-layer form.
bool TopCoatCandidate(FormulaForm form, const Member& m) {
  if (m.cls != 3) return false;
  return form == FormulaForm::kTwoCoat || m.layer == 1;
}

// Guards the share tables and FfLayerRole, which are indexed by colorant id.
bool KnownColorant(std::int32_t id) { return id >= 0 && id < kReferenceColorantIds; }

}  // namespace

// The exchange saves the old value and writes 0 in one step. Scopes can nest: an inner one saves 0
// and puts 0 back, and the outermost restores the caller's value.
ScopedUncorrectedPredictions::ScopedUncorrectedPredictions()
    : saved_(core::ReferenceCorrectionSwitch.exchange(0, std::memory_order_relaxed)) {}

ScopedUncorrectedPredictions::~ScopedUncorrectedPredictions() {
  core::ReferenceCorrectionSwitch.store(saved_, std::memory_order_relaxed);
}

FormulaForm FormOfCoatCode(int coat) {
  // The single-layer grouped types, the solid among them, are read as two-coat formulas.
  if (core::IsSingleLayerGrouped(coat)) return FormulaForm::kTwoCoat;
  if (core::IsThreeCoat(coat)) return FormulaForm::kThreeCoat;
  if (core::IsCandy(coat)) return FormulaForm::kCandy;
  if (core::IsMultiLayerSlotType(coat)) return FormulaForm::kMultiLayerSlots;
  if (core::IsThreeCoatSlotType(coat)) return FormulaForm::kThreeCoatSlots;
  return FormulaForm::kNoForm;
}

bool IsSlotForm(FormulaForm form) {
  return form == FormulaForm::kMultiLayerSlots || form == FormulaForm::kThreeCoatSlots;
}

bool FormHasFlopFactor(FormulaForm form) { return form != FormulaForm::kTwoCoat && form != FormulaForm::kNoForm; }

// The ids have to be filled with -1, since a 0 would be read as colorant 0 and not as an empty
// member.
ReferenceFormula EmptyReferenceFormula(int coat) {
  ReferenceFormula f;
  f.coat = coat;
  std::fill(std::begin(f.grouped.Ids), std::end(f.grouped.Ids), -1);
  std::fill(std::begin(f.grouped.Amounts), std::end(f.grouped.Amounts), 0.0);
  std::fill(std::begin(f.slots.Ids), std::end(f.slots.Ids), std::int16_t{-1});
  std::fill(std::begin(f.slots.Amounts), std::end(f.slots.Amounts), 0.0);
  std::fill(std::begin(f.slots.Layers), std::end(f.slots.Layers), std::uint8_t{0});
  std::fill(std::begin(f.slots.Classes), std::end(f.slots.Classes), std::uint8_t{0});
  return f;
}

double FormulaTotal(const ReferenceFormula& formula) {
  Member members[30];
  const int n = MembersOf(formula, members);
  double total = 0.0;
  for (int i = 0; i < n; ++i) total += members[i].amount;
  return total;
}

void BandsFromImageRows(const float (&rows)[3][4][8], float (&bands)[3][7]) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) bands[a][b] = rows[a][3][b];
}

// A positive result means the measurement is darker than the prediction. With scale 100, measured
// 10 and predicted 1 give L values of 1 and 2, so the residual is (1 - 2) / 2 = -0.5. A prediction
// of 100 makes the divisor 0, and a zero or negative input gives an infinity or NaN; these cases
// end as 0.
double LogResidual(double measured, double predicted, double scale) {
  const double lm = -std::log10(measured / scale), lp = -std::log10(predicted / scale);
  const double r = (lm - lp) / lp;
  return std::isfinite(r) ? r : 0.0;
}

// The order matters: the 45-degree fallback needs the 15-degree values, the 75-degree fallback
// needs the completed 45-degree ones, and a grade is computed after its intensity and area are
// final. With ten values and an intensity of 20 at 15 degrees, empty entries become 2 at 45 and
// 1.4 at 75 degrees.
void NormaliseMeasuredTexture(core::TextureValues& t, int texture_value_count) {
  using namespace core;
  t[kTextureSg15] = SparkleGradeFromSiSa(t[kTextureSi15], t[kTextureSa15]);
  // The fallback needs both values to be 0; if one of them is measured, the pair is kept as it is.
  if (t[kTextureSi45] == 0.0f && t[kTextureSa45] == 0.0f) {
    t[kTextureSi45] = 0.1f * t[kTextureSi15];
    t[kTextureSa45] = 0.1f * t[kTextureSa15];
  }
  t[kTextureSg45] = SparkleGradeFromSiSa(t[kTextureSi45], t[kTextureSa45]);
  if (texture_value_count == 10 && t[kTextureSi75] == 0.0f && t[kTextureSa75] == 0.0f) {
    t[kTextureSi75] = 0.7f * t[kTextureSi45];
    t[kTextureSa75] = 0.7f * t[kTextureSa45];
  }
  t[kTextureSg75] = SparkleGradeFromSiSa(t[kTextureSi75], t[kTextureSa75]);
}

// Ratios and shares are fractions of the layer total, not of the class. A base layer with 30 of
// class 0 and 10 of class 1 stores a total of 40, ratios 0.75 and 0.25, and for a single colorant
// per class the same numbers as shares.
void StoreReferenceComposition(int r, const ReferenceFormula& formula) {
  if (r < 0 || r >= core::kReferenceCapacity) return;
  core::ClearReference(r);
  Member members[30];
  const int n = MembersOf(formula, members);
  const FormulaForm form = FormOfCoatCode(formula.coat);
  auto& s = ReferenceFormulaSet;
  for (int layer = 0; layer < 2; ++layer) {
    double total = 0.0, sums[kReferenceClasses] = {};
    for (int i = 0; i < n; ++i)
      if (members[i].layer == layer) total += members[i].amount, sums[members[i].cls] += members[i].amount;
    (layer == 0 ? s.baseTotal : s.topTotal)[r] = total;
    // An empty layer keeps its cleared ratios and shares, which also avoids a division by 0.
    if (total == 0.0) continue;
    for (int k = 0; k < kReferenceClasses; ++k) {
      (layer == 0 ? s.baseClassRatios : s.topClassRatios)[r][k] = sums[k] / total;
      if (sums[k] == 0.0) continue;
      for (int i = 0; i < n; ++i) {
        const Member& m = members[i];
        if (m.layer != layer || m.cls != k || !KnownColorant(m.id)) continue;
        (layer == 0 ? s.baseAmounts : s.topAmounts)[k][r][m.id] = m.amount / total;  // a later member wins
      }
    }
  }
  // When several members qualify, the last one in member order is stored; when none does, the
  // cleared value stays.
  for (int i = 0; i < n; ++i)
    if (TopCoatCandidate(form, members[i]) && KnownColorant(members[i].id) && core::FfLayerRole[members[i].id] == 2)
      s.topCoatMaterialId[r] = static_cast<std::int16_t>(members[i].id);
}

// Residuals are not copied, so the target row still needs its own from StoreReferenceResiduals.
void CopyReferenceComposition(int from, int to) {
  if (from < 0 || from >= core::kReferenceCapacity || to < 0 || to >= core::kReferenceCapacity) return;
  auto& s = ReferenceFormulaSet;
  for (int k = 0; k < kReferenceClasses; ++k) {
    std::copy(std::begin(s.baseAmounts[k][from]), std::end(s.baseAmounts[k][from]), s.baseAmounts[k][to]);
    std::copy(std::begin(s.topAmounts[k][from]), std::end(s.topAmounts[k][from]), s.topAmounts[k][to]);
    s.baseClassRatios[to][k] = s.baseClassRatios[from][k];
    s.topClassRatios[to][k] = s.topClassRatios[from][k];
  }
  s.baseTotal[to] = s.baseTotal[from];
  s.topTotal[to] = s.topTotal[from];
  s.topCoatMaterialId[to] = s.topCoatMaterialId[from];
}

bool TextureKindWantsImageBands() { return core::TextureKind == 1 || core::TextureKind == 2; }
bool TextureKindWantsTexture() { return core::TextureKind == 2 || core::TextureKind == 3; }

// Parts of p that are not wanted, or that the TextureKind or form excludes, are left as the caller
// passed them. A reused prediction therefore still holds its earlier values there.
void PredictReference(const ReferenceFormula& formula, const core::AngleSpectra& substrate,
                      const core::Spectrum31& image_substrate, const ReferencePresence& wanted,
                      ReferencePrediction& p) {
  const FormulaForm form = FormOfCoatCode(formula.coat);
  const bool bands = wanted.image && TextureKindWantsImageBands();
  const bool texture = wanted.texture && TextureKindWantsTexture();
  const bool flop = wanted.flop && FormHasFlopFactor(form);
  if (IsSlotForm(form)) {
    const auto& s = formula.slots;
    if (form == FormulaForm::kThreeCoatSlots)
      engine::SimulateSlotsReflectanceThreeCoat(s.Ids, s.Amounts, s.Layers, s.Classes, p.spectra, substrate);
    else
      engine::SimulateSlotsReflectance(s.Ids, s.Amounts, s.Layers, s.Classes, p.spectra, substrate);
    if (bands) engine::PredictImageBandsSlots(s.Ids, s.Amounts, s.Layers, s.Classes, p.bands, image_substrate.data());
    if (texture) engine::PredictTextureSlots(s.Ids, s.Amounts, s.Layers, s.Classes, p.texture, image_substrate.data());
    if (flop) p.flop_factor = engine::FlopControlFactorOfSlots(s.Ids, s.Amounts, s.Layers, s.Classes);
    return;
  }
  // Without a form there is no model to run, and p stays untouched.
  if (form == FormulaForm::kNoForm) return;
  const engine::GroupedFormula g = engine::GroupsOf(formula.grouped);
  engine::SimulateFormulaReflectance(g, p.spectra, substrate);
  if (bands) engine::PredictImageBands(g, p.bands, image_substrate.data());
  if (texture) engine::PredictTexture(g, p.texture, image_substrate.data());
  if (flop) p.flop_factor = engine::FlopControlFactor(g);
}

// Entries that are skipped here are not written, so they keep what the clearing in
// StoreReferenceComposition left. The same presence flags should be used for the prediction, or
// residuals would be taken against values that were never predicted.
void StoreReferenceResiduals(int r, const ReferenceMeasurement& m, const ReferencePrediction& p,
                             const ReferencePresence& present, int band_count, bool flop_factor) {
  if (r < 0 || r >= core::kReferenceCapacity) return;
  auto& s = ReferenceFormulaSet;
  const double reflectance_scale = core::MeasureConditions.DensityReference;
  // The counts are limited to the 10 geometries and 31 bands that the spectra are read with.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(band_count, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      s.spectralResidual[r][g][b] = LogResidual(m.spectra[g][b], p.spectra[g][b], reflectance_scale);
  if (present.image && TextureKindWantsImageBands())
    for (int a = 0; a < 3; ++a) {
      if (!engine::ImageAngleExists(a)) continue;
      for (int b = 0; b < 7; ++b)
        s.imageBandResidual[r][a][b] = static_cast<float>(LogResidual(m.bands[a][b], p.bands[a][b], 100.0));
    }
  if (present.texture && TextureKindWantsTexture()) {
    const int n = engine::TextureValueCount();
    for (int i = 0; i < n; ++i) {
      if (m.texture[i] == 0.0f || p.texture[i] == 0.0f) continue;
      s.textureResidual[r][i] = static_cast<float>(LogResidual(m.texture[i], p.texture[i], 100.0));
    }
  }
  if (present.flop && flop_factor)
    s.scalarResidual[r] = LogResidual(m.flop_factor, p.flop_factor, core::MeasureConditions.FlopFactorReference);
}

// Condition 1 marks the first work of a pair and 2 the second: job 4 with condition 1 gives 5, and
// job 5 with condition 2 gives 4.
int DualPartner(int job) {
  switch (LinkedDualCondition(job)) {
    case 1:
      return job + 1;
    case 2:
      return job - 1;
    default:
      return -1;
  }
}

// The result starts zeroed, so geometries and bands past the counts stay 0.
core::AngleSpectra WidenSpectra(const float (&spectra)[10][31], int band_count) {
  core::AngleSpectra out{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(band_count, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) out[g][b] = spectra[g][b];
  return out;
}

}  // namespace database
