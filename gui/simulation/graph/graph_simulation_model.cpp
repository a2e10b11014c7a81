/*
 * Keeps a simulated paint formula, its sums, its slider positions and its predicted colour in step
 * with one another while the user edits any of them. A coat type uses either the grouped formula
 * or the slot formula, and nearly every command branches on which one applies. An edit writes its
 * value into the shared state. A refresh then rescales or recounts the amounts, moves the bars and
 * ends in a prediction, so totals must be settled before bars and bars before the prediction. Open
 * has to run first, because it loads the stored record and fixes the opened totals that serve as
 * the scale of the amount bars. Store checks the result and writes it back to the trial or
 * candidate record.
 */
#include "gui/simulation/graph/graph_simulation_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_ordering.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "gui/simulation/graph/graph_support.h"

namespace gui::simulation {

namespace {

using namespace graph_support;

// Returns null for a step outside the table, so Open can pass -1 for "no previous step" without a
// test of its own.
core::HistoryRecord* HistoryAt(int t) { return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr; }

// A stored zero counts as unset and reads as 20. This also keeps the thickness ratios in
// RecomputePrediction from dividing by a stored zero.
float Thickness(float stored) { return stored == 0.0f ? 20.0f : stored; }

// Whether the layer of a grouped type holds colorants of class `cls` (0 absorption .. 3 flop control).
bool LayerHoldsClass(int coat_type, int layer, int cls) {
  // Asks the layout of the coat type, not the current formula, so a class can be held by a layer
  // that has no colorant of it yet.
  return !core::CoatLayoutOf(coat_type).layer[layer].kinds[cls].Empty();
}

}  // namespace

GraphSimulationModel::GraphSimulationModel(int coat_type, core::GraphSimulationState& state)
    : coat_type_(coat_type), s_(state) {}

// Both prompts are optional, and callers test them before use. Without a message function a
// refusal is silent, and without a confirm function Store overwrites an existing trial without
// asking.
void GraphSimulationModel::SetPrompts(Confirm confirm, Message message) {
  confirm_ = std::move(confirm);
  message_ = std::move(message);
}

// Decides between SimSlots and SimFormula throughout the class. Both this and grouped_form() can
// be false, for instance when no coat type is chosen, so an else branch is not proof of the other
// form.
bool GraphSimulationModel::slot_form() const { return core::IsWorkSlotCoatType(coat_type_); }
bool GraphSimulationModel::grouped_form() const { return core::IsGroupedCoatType(coat_type_); }

// Maps a displayed row to its place in the grouped formula. A negative result means the row shows
// no entry, and callers must test for it before indexing.
int GraphSimulationModel::EntryOfSlot(int slot) const {
  return grouped_form() ? core::AmountRowSlot(coat_type_, slot) : -1;
}

int GraphSimulationModel::LayerOfEntry(int entry) const {
  // A formula with one layer has everything in layer 0. The lower bound of 0 below turns a
  // negative answer for an entry into the base layer, so the result can index ClassSums and the
  // ratios directly.
  if (!core::IsLayeredGrouped(coat_type_)) return 0;
  return std::max(core::GroupedSlotLayer(coat_type_, entry), 0);
}

// Places a bar at the value's share of the divisor in ten-thousandths: 30 against a divisor of 60
// gives 5000. A zero divisor, as with an empty formula, puts the bar at 0 instead of dividing.
void GraphSimulationModel::SetBar(int bar, double value, double divisor, int max) {
  bars_[bar].max = max;
  bars_[bar].pos = divisor == 0.0 ? 0 : Position(value / divisor * 10000.0, max);
}

// --- Opening.

GraphOpenState GraphSimulationModel::Open() {
  GraphOpenState open;
  core::WorkRecord& work = Work();
  const int t = core::CurrentHistoryStep;
  // A work without a coat type has no layers to choose between.
  open.layer_buttons = !core::IsCoatFree(coat_type_) && !core::IsSingleLayerGrouped(coat_type_);
  // The base layer is shown first. The totals and sliders set further down read this value, so it
  // must be reset before them.
  s_.SelectedLayer = 0;

  // Everything is emptied before loading, so a missing record or a coat type of the other form
  // leaves no colorants from an earlier opening.
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    s_.SimFormula.Ids[i] = s_.OpenFormula.Ids[i] = s_.PrevFormula.Ids[i] = -1;
    s_.SimFormula.Amounts[i] = s_.OpenFormula.Amounts[i] = s_.PrevFormula.Amounts[i] = 0.0;
    s_.SimSlots.Ids[i] = -1;
    s_.OpenSlots.Amounts[i] = s_.PrevSlots.Amounts[i] = 0.0;
  }
  s_.BaseTotal = s_.OpenBaseTotal = s_.TopTotal = s_.OpenTopTotal = 0.0;
  for (auto& layer : s_.ClassSums) std::fill(std::begin(layer), std::end(layer), 0.0);

  const core::GroupedFormula* formula = StoredFormula();
  const core::SlotFormula* slots = StoredSlots();
  // The previous formula normally comes from the step before, so step 3 reads step 2. With
  // correction type 1 and a basis of 0 it comes from step 0 instead. At step 0 there is none, and
  // -1 makes HistoryAt return null.
  const int prev = t > 0 ? (work.CorrectionType == 1 && engine::CorrectionBasis(work) == 0 ? 0 : t - 1) : -1;
  core::HistoryRecord* previous = HistoryAt(prev);
  if (grouped_form() && formula) {
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      s_.SimFormula.Ids[i] = formula->Ids[i];
      // The amount of an entry without a colorant stays 0 whatever the record holds. The grouped
      // recounts add up amounts without looking at the ids, so a leftover here would enter the
      // totals.
      if (formula->Ids[i] != -1) s_.SimFormula.Amounts[i] = formula->Amounts[i];
    }
    if (previous) s_.PrevFormula = previous->Formula;
  } else if (slot_form() && slots) {
    s_.SimSlots = *slots;
    if (previous) s_.PrevSlots = previous->Slots;
  }
  // The opened copies are taken before any edit can rescale the amounts. Reset restores the
  // grouped one, and the layer-total edit uses its proportions to refill an emptied layer.
  s_.OpenFormula = s_.SimFormula;
  s_.OpenSlots = s_.SimSlots;

  if (grouped_form()) {
    // The sums are built by layer and class, because the edits work on one class within one layer.
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (Uses(i)) s_.ClassSums[LayerOfEntry(i)][ClassOfEntry(i)] += s_.SimFormula.Amounts[i];
  } else if (slot_form()) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s_.SimSlots.Ids[i] != -1 && s_.SimSlots.Layers[i] <= 1 && s_.SimSlots.Classes[i] <= 3)
        s_.ClassSums[s_.SimSlots.Layers[i]][s_.SimSlots.Classes[i]] += s_.SimSlots.Amounts[i];
  }
  double base = 0.0, top = 0.0;
  for (int c = 0; c < 4; ++c) base += s_.ClassSums[0][c], top += s_.ClassSums[1][c];
  // Only the opened totals keep this limit, since the recount that follows sets the current totals
  // again from the amounts. Amounts of 60 and 45 leave an opened total of 100 and a current total
  // of 105.
  s_.BaseTotal = s_.OpenBaseTotal = std::min(base, 100.0);
  s_.TopTotal = s_.OpenTopTotal = std::min(top, 100.0);
  if (grouped_form())
    UpdateGroupedTotals(0, 0);
  else if (slot_form())
    UpdateSlotTotals(0);

  // Taken before the sliders are set, because the thickness bar shows these values.
  s_.FilmThickness[0] = Thickness(work.JobFloats5240[0]);
  s_.FilmThickness[1] = Thickness(work.JobFloats5240[1]);
  s_.FirstGeometryShown = 0;
  s_.ImageAngleIndex = 0;
  s_.GraphScrollLast[0] = s_.GraphScrollLast[1] = 0;

  // The opening predicts once, after the backgrounds are in place.
  Predictor predict = std::move(predict_);
  // An empty predictor would make RecomputePrediction run the built-in models, so a function that
  // does nothing stands in while Sort runs. The substrate spectra are not set yet at this point.
  predict_ = [](core::GraphSimulationState&) {};
  if (grouped_form())
    SetGroupedSliders();
  else if (slot_form())
    Sort();
  predict_ = std::move(predict);

  // RecomputePrediction writes the image bands only when the work has image data, so without this
  // they would still show those of an earlier opening.
  for (auto* bands : {&s_.SimImageBands, &s_.SimImageBandsOnWhite, &s_.SimImageBandsOnBlack})
    for (auto& row : *bands) std::fill(std::begin(row), std::end(row), 0.0f);

  s_.WhiteSubstrateSpectra = core::StdSubstrateSpectraW;
  s_.BlackSubstrateSpectra = core::StdSubstrateSpectraB;
  // A first value of zero marks a substrate that was not measured, and the standard white one is
  // used in its place.
  s_.SubstrateSpectra = work.SubstrateSpectra[0][0] != 0.0 ? work.SubstrateSpectra : core::StdSubstrateSpectraW;
  // The two works of a pair are neighbours. Condition 1 marks the work over white, with its black
  // partner next in the table; condition 2 marks the work over black, with its white partner just
  // before. Work 4 with condition 1 therefore pairs with work 5.
  if (work.DualCondition == 1 || work.DualCondition == 2) {
    const int partner = core::CurrentWork + (work.DualCondition == 1 ? 1 : -1);
    // A pair at either end of the work table has no partner: a wrong setting.
    const bool partner_ok =
        partner >= 0 && partner < core::kWorkCount && core::WorkTable[partner].SubstrateSpectra[0][0] != 0.0;
    if (work.SubstrateSpectra[0][0] == 0.0 || !partner_ok) {
      // The opening still goes on after this message, with the standard white and black spectra
      // set above.
      open.substrate_wrong = true;
      if (message_) message_("Substrate Setting is Wrong.");
    } else {
      const core::AngleSpectra& other = core::WorkTable[partner].SubstrateSpectra;
      s_.WhiteSubstrateSpectra = work.DualCondition == 1 ? work.SubstrateSpectra : other;
      s_.BlackSubstrateSpectra = work.DualCondition == 1 ? other : work.SubstrateSpectra;
    }
  }

  // This has to follow the choice of substrates, since each prediction is made over the work's
  // own, the white and the black one.
  RecomputePrediction();
  s_.BackgroundMode = 0;
  s_.ImageRedraw = 1;
  std::fill(std::begin(s_.PlotOptions), std::end(s_.PlotOptions), 1);
  core::GraphSimDisplayMode = 0;
  // The shared picture size belongs to the window that shows a picture next, and the picker
  // marks no colorant left from another window.
  core::PictureWidth = core::PictureHeight = 0;
  core::MarkedColorant = -1;
  core::ControlRangePoints.Count = 0;
  return open;
}

// --- The prediction.

void GraphSimulationModel::RecomputePrediction() {
  // Predicts from the current amounts and thicknesses without changing them; the results go into
  // the Sim fields of the state. An installed predictor replaces the whole calculation below.
  if (!grouped_form() && !slot_form()) return;
  ++predictions_;
  // The coat type is set for the scope of this call, so it covers the installed predictor as well
  // as the engine calls, on every return path.
  const ScopedWorkCoatType coat(coat_type_);
  if (predict_) {
    predict_(s_);
    return;
  }
  core::WorkRecord& work = Work();
  // Thickness acts on the prediction by scaling the amounts of its layer. With 20 stored and 30
  // entered the ratio is 1.5, so an amount of 10 is predicted as 15.
  const double ratio[2] = {static_cast<double>(s_.FilmThickness[0] / Thickness(work.JobFloats5240[0])),
                           static_cast<double>(s_.FilmThickness[1] / Thickness(work.JobFloats5240[1]))};
  // A first value of zero means the work has no image data. The band tables then keep the zeros
  // written by Open.
  const bool image_data = work.ImageStats.Rows[0][0][0] != 0.0f;
  const double* on_substrate = s_.SubstrateSpectra[2].data();
  const double* on_white = s_.WhiteSubstrateSpectra[2].data();
  const double* on_black = s_.BlackSubstrateSpectra[2].data();
  engine::ImageBandValues bands{};

  if (slot_form()) {
    // The scaling is done on a copy, because repeated predictions would otherwise multiply the
    // edited amounts again and again. Slots with a layer number above 1 have no ratio and count as
    // 0.
    core::SlotFormula scaled = s_.SimSlots;
    for (int i = 0; i < core::kSlotCount; ++i)
      scaled.Amounts[i] = scaled.Layers[i] <= 1 ? scaled.Amounts[i] * ratio[scaled.Layers[i]] : 0.0;
    SlotReflectance(coat_type_, scaled, s_.SimSpectra, s_.SubstrateSpectra);
    SlotReflectance(coat_type_, scaled, s_.SimOnWhiteSpectra, s_.WhiteSubstrateSpectra);
    SlotReflectance(coat_type_, scaled, s_.SimOnBlackSpectra, s_.BlackSubstrateSpectra);
    // Clearing everything outside layer 0 gives the spectra of the lower coat alone. The slots
    // keep their places; only their amounts go to zero.
    core::SlotFormula lower = scaled;
    for (int i = 0; i < core::kSlotCount; ++i)
      if (lower.Layers[i] != 0) lower.Amounts[i] = 0.0;
    engine::SimulateSlotsReflectance(lower.Ids, lower.Amounts, lower.Layers, lower.Classes, s_.SimBaseCoatSpectra,
                                     s_.SubstrateSpectra);
    // From here on the slot form uses the entered amounts, not the scaled copy, so the film
    // thickness moves the spectra but not the bands, texture or gloss.
    const core::SlotFormula& f = s_.SimSlots;
    if (image_data) {
      engine::PredictImageBandsSlots(f.Ids, f.Amounts, f.Layers, f.Classes, bands, on_substrate);
      CopyBands(bands, s_.SimImageBands);
      engine::PredictImageBandsSlots(f.Ids, f.Amounts, f.Layers, f.Classes, bands, on_white);
      CopyBands(bands, s_.SimImageBandsOnWhite);
      engine::PredictImageBandsSlots(f.Ids, f.Amounts, f.Layers, f.Classes, bands, on_black);
      CopyBands(bands, s_.SimImageBandsOnBlack);
    }
    engine::PredictTextureSlots(f.Ids, f.Amounts, f.Layers, f.Classes, s_.SimTexture, on_substrate);
    engine::PredictTextureSlots(f.Ids, f.Amounts, f.Layers, f.Classes, s_.SimTextureOnWhite, on_white);
    engine::PredictTextureSlots(f.Ids, f.Amounts, f.Layers, f.Classes, s_.SimTextureOnBlack, on_black);
    // Without a value in the work's record the gloss entry is not computed and keeps what it had.
    if (work.ImageValues[0] != 0.0f)
      s_.SimGloss[0] = static_cast<float>(engine::FlopControlFactorOfSlots(f.Ids, f.Amounts, f.Layers, f.Classes));
    return;
  }

  core::GroupedFormula scaled = s_.SimFormula;
  // Each entry is scaled by the ratio of its own layer, so changing the thickness of one layer
  // leaves the amounts of the other as they are.
  for (int i = 0; i < core::kGroupedSlots; ++i) scaled.Amounts[i] *= ratio[LayerOfEntry(i)];
  const engine::GroupedFormula full = engine::GroupsOf(scaled);
  // The engine fills one scratch table that each call overwrites, so it is copied out to its
  // destination before the next substrate is predicted.
  auto predict_bands = [&](const engine::GroupedFormula& f, const double* substrate, core::GraphImageBands& to) {
    engine::PredictImageBands(f, bands, substrate);
    CopyBands(bands, to);
  };
  if (core::IsSingleLayerGrouped(coat_type_)) {
    GroupedReflectance(coat_type_, scaled, s_.SimSpectra, s_.SubstrateSpectra);
    GroupedReflectance(coat_type_, scaled, s_.SimOnWhiteSpectra, s_.WhiteSubstrateSpectra);
    GroupedReflectance(coat_type_, scaled, s_.SimOnBlackSpectra, s_.BlackSubstrateSpectra);
  } else {
    core::GroupedFormula base = scaled, top = scaled;
    // The choice reads crosswise: an entry of the base layer is cleared in the top copy, and an
    // entry of the top layer is cleared in the base copy. Each copy ends up with the amounts of
    // its own layer only.
    for (int i = 0; i < core::kGroupedSlots; ++i) (LayerOfEntry(i) == 0 ? top : base).Amounts[i] = 0.0;
    if (core::IsThreeCoat(coat_type_)) {
      // The last argument goes with the part of the formula passed: 0 with the full formula, 1
      // with the top layer alone, 2 with the base layer alone. Over white and black only the top
      // layer is predicted, straight on the substrate.
      engine::SimulateThreeCoatReflectance(full, s_.SimSpectra, s_.SubstrateSpectra, 0);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(top), s_.SimOnWhiteSpectra, s_.WhiteSubstrateSpectra, 1);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(top), s_.SimOnBlackSpectra, s_.BlackSubstrateSpectra, 1);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(base), s_.SimBaseCoatSpectra, s_.SubstrateSpectra, 2);
    } else {
      // Unlike the three-coat case, the full formula is used over all three substrates, and only
      // the base coat spectra need a separate part.
      engine::SimulateCandyReflectance(full, s_.SimSpectra, s_.SubstrateSpectra);
      engine::SimulateCandyReflectance(full, s_.SimOnWhiteSpectra, s_.WhiteSubstrateSpectra);
      engine::SimulateCandyReflectance(full, s_.SimOnBlackSpectra, s_.BlackSubstrateSpectra);
      engine::SimulateCandyReflectance(engine::GroupsOf(base), s_.SimBaseCoatSpectra, s_.SubstrateSpectra);
    }
    if (image_data && core::IsThreeCoat(coat_type_)) {
      const engine::GroupedFormula top_only = engine::GroupsOf(top);
      // The top layer lies on the base coat, so the base coat spectra serve as its substrate here.
      // They must already have been predicted above.
      predict_bands(top_only, s_.SimBaseCoatSpectra[2].data(), s_.SimImageBands);
      predict_bands(top_only, on_white, s_.SimImageBandsOnWhite);
      predict_bands(top_only, on_black, s_.SimImageBandsOnBlack);
    }
  }
  // Three-coat types are left out because their bands were predicted above from the top layer
  // alone, and this would overwrite them with bands of the full formula.
  if (image_data && !core::IsThreeCoat(coat_type_)) {
    predict_bands(full, on_substrate, s_.SimImageBands);
    predict_bands(full, on_white, s_.SimImageBandsOnWhite);
    predict_bands(full, on_black, s_.SimImageBandsOnBlack);
  }
  engine::PredictTexture(full, s_.SimTexture, on_substrate);
  engine::PredictTexture(full, s_.SimTextureOnWhite, on_white);
  engine::PredictTexture(full, s_.SimTextureOnBlack, on_black);
  // For a single layer the gloss is taken from the stored record and not predicted, with the trial
  // going before the candidate. If neither exists the old value stays.
  if (core::IsSingleLayerGrouped(coat_type_)) {
    const core::HistoryRecord* h = TrialRecord();
    const core::OutputRecord* o = CandidateRecord();
    if (h || o) s_.SimGloss[0] = h ? h->ImageValues[0] : o->ImageValues[0];
  } else if (work.ImageValues[0] != 0.0f) {
    s_.SimGloss[0] = static_cast<float>(engine::FlopControlFactor(engine::GroupsOf(s_.SimFormula)));
  }
}

// --- Totals.

void GraphSimulationModel::UpdateGroupedTotals(int mode, int /*edited_class*/) {
  // Mode 0 recounts all sums from the amounts. Mode 1 goes the other way and fits the amounts of
  // the edited layer to its class sums; mode 2 fits them to the layer total. The caller must have
  // written the new sum or total into the state before calling with mode 1 or 2.
  if (!grouped_form()) {
    if (mode == 0 || mode == 1) s_.BaseTotal = s_.TopTotal = 0.0;
    return;
  }
  // The edited layer follows the selection, except that a single-layer type always works on layer
  // 0.
  const int edited = core::IsSingleLayerGrouped(coat_type_) ? 0 : std::clamp(s_.SelectedLayer, 0, 1);
  double* amounts = s_.SimFormula.Amounts;
  // Tells whether the layer has places for the class at all, filled or not. The classes lie in
  // consecutive ranges, from kGroupStart up to but not including kGroupEnd.
  auto holds = [&](int layer, int c) {
    for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i)
      if (LayerOfEntry(i) == layer) return true;
    return false;
  };
  auto layer_total = [&](int layer) -> double& { return layer == 0 ? s_.BaseTotal : s_.TopTotal; };
  auto recount = [&] {
    for (int layer = 0; layer < 2; ++layer) {
      double total = 0.0;
      double sums[4] = {};
      for (int i = 0; i < core::kGroupedSlots; ++i)
        if (LayerOfEntry(i) == layer) total += amounts[i], sums[ClassOfEntry(i)] += amounts[i];
      layer_total(layer) = total;
      // A class without places in the layer keeps the sum it had, since there are no amounts to
      // count it from.
      for (int c = 0; c < 4; ++c)
        if (holds(layer, c)) s_.ClassSums[layer][c] = sums[c];
    }
  };
  if (mode == 1) {
    // Every class of the edited layer is brought to its sum, not only the one just typed. A
    // solid has no effect classes; the layered types edit theirs in the layer that holds them.
    for (int c = 0; c < 4; ++c) {
      const bool effect = c == 1 || c == 2;
      if (effect && !LayerHoldsClass(coat_type_, edited, c)) continue;
      double sum = 0.0;
      int used = 0;
      for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i)
        if (LayerOfEntry(i) == edited) sum += amounts[i], used += Uses(i) ? 1 : 0;
      const double target = s_.ClassSums[edited][c];
      for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i) {
        if (LayerOfEntry(i) != edited) continue;
        // The proportions within the class are kept: 10 and 30 with a target of 60 become 15 and
        // 45. If the class is at zero there are no proportions, so the target is shared equally,
        // and two colorants with a target of 10 get 5 each.
        if (sum != 0.0)
          amounts[i] *= target / sum;
        else
          amounts[i] = Uses(i) && used > 0 ? target / used : 0.0;
      }
    }
    // The typed sums stand, also one of a class without colorants; only the totals follow.
    for (int layer = 0; layer < 2; ++layer) {
      double total = 0.0;
      for (int i = 0; i < core::kGroupedSlots; ++i)
        if (LayerOfEntry(i) == layer) total += amounts[i];
      layer_total(layer) = total;
    }
    return;
  } else if (mode == 2) {
    // The new total is already in the state, so the old one has to be counted from the amounts.
    // With amounts adding up to 50 and a new total of 80, each is multiplied by 1.6.
    double sum = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (LayerOfEntry(i) == edited) sum += amounts[i];
    const double total = layer_total(edited);
    const double opened = edited == 0 ? s_.OpenBaseTotal : s_.OpenTopTotal;
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      if (LayerOfEntry(i) != edited) continue;
      if (sum != 0.0)
        amounts[i] *= total / sum;
      else  // an empty layer takes the opened proportions; with nothing opened it stays empty
        amounts[i] = opened != 0.0 ? s_.OpenFormula.Amounts[i] * total / opened : 0.0;
    }
    // Scaling the layer has changed its class sums too, so they are counted again; those of the
    // other layer are untouched.
    for (int c = 0; c < 4; ++c) {
      if (!holds(edited, c)) continue;
      s_.ClassSums[edited][c] = 0.0;
      for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i)
        if (LayerOfEntry(i) == edited) s_.ClassSums[edited][c] += amounts[i];
    }
    return;
  }
  recount();
}

void GraphSimulationModel::UpdateSlotTotals(int kind) {
  // Kind 0 counts sums and totals from the amounts, kind 1 fits the amounts of the selected layer
  // to its class sums, and kind 2 fits both layers to their totals. Slots without a colorant or
  // with a layer number above 1 take no part.
  core::SlotFormula& f = s_.SimSlots;
  auto used = [&](int i) { return f.Ids[i] != -1; };
  auto recount_classes = [&] {
    for (auto& layer : s_.ClassSums) std::fill(std::begin(layer), std::end(layer), 0.0);
    for (int i = 0; i < core::kSlotCount; ++i)
      if (used(i) && f.Layers[i] <= 1 && f.Classes[i] <= 3) s_.ClassSums[f.Layers[i]][f.Classes[i]] += f.Amounts[i];
  };
  if (kind == 0) {
    s_.LowerLayerTotal = s_.UpperLayerTotal = 0.0;
    for (auto& layer : s_.ClassSums) std::fill(std::begin(layer), std::end(layer), 0.0);
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (!used(i) || f.Layers[i] > 1) continue;
      (f.Layers[i] == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal) += f.Amounts[i];
      // A class number above 3 has no sum of its own, yet its amount is already in the layer total
      // counted just before.
      if (f.Classes[i] <= 3) s_.ClassSums[f.Layers[i]][f.Classes[i]] += f.Amounts[i];
    }
    // The same totals are held under two pairs of names, and later code reads either pair, so they
    // are kept equal.
    s_.BaseTotal = s_.LowerLayerTotal;
    s_.TopTotal = s_.UpperLayerTotal;
  } else if (kind == 1) {
    const int layer = std::clamp(s_.SelectedLayer, 0, 1);
    double& total = layer == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal;
    // The old sums must be complete before the first amount changes, because every factor below
    // divides by them.
    double sum[4] = {};
    int count[4] = {};
    for (int i = 0; i < core::kSlotCount; ++i)
      if (used(i) && f.Layers[i] == layer && f.Classes[i] <= 3)
        sum[f.Classes[i]] += f.Amounts[i], ++count[f.Classes[i]];
    // The total is rebuilt from the fitted amounts, so a sum typed for a class without slots adds
    // nothing to it.
    total = 0.0;
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (!used(i) || f.Layers[i] != layer || f.Classes[i] > 3) continue;
      const int c = f.Classes[i];
      const double target = s_.ClassSums[layer][c];
      // With a class at zero its target is shared equally. The count cannot be zero here, because
      // this slot itself was counted above.
      f.Amounts[i] = sum[c] != 0.0 ? target / sum[c] * f.Amounts[i] : target / count[c];
      total += f.Amounts[i];
    }
    (layer == 0 ? s_.BaseTotal : s_.TopTotal) = total;
  } else if (kind == 2) {
    double sums[2] = {};
    for (int i = 0; i < core::kSlotCount; ++i)
      if (used(i) && f.Layers[i] <= 1) sums[f.Layers[i]] += f.Amounts[i];
    const double totals[2] = {s_.LowerLayerTotal, s_.UpperLayerTotal};
    // Each layer has its own factor. Sums of 40 and 20 with totals of 60 and 20 multiply the lower
    // layer by 1.5 and leave the upper one as it is.
    if (sums[0] != 0.0 && sums[1] != 0.0) {
      for (int i = 0; i < core::kSlotCount; ++i)
        if (used(i) && f.Layers[i] <= 1) f.Amounts[i] *= totals[f.Layers[i]] / sums[f.Layers[i]];
    } else if (const core::SlotFormula* stored = StoredSlots()) {
      // Only the layer that is empty is rebuilt from the stored record; the other keeps its
      // edits and is scaled to its total.
      const double opened[2] = {s_.OpenLowerLayerTotal, s_.OpenUpperLayerTotal};
      for (int i = 0; i < core::kSlotCount; ++i) {
        if (!used(i) || f.Layers[i] > 1) continue;
        const int l = f.Layers[i];
        if (sums[l] != 0.0) f.Amounts[i] *= totals[l] / sums[l];
      }
      for (int i = 0; i < core::kSlotCount; ++i) {
        if (stored->Ids[i] == -1) continue;
        const int l = stored->Layers[i] == 0 ? 0 : 1;
        if (sums[l] == 0.0 && opened[l] != 0.0) f.Amounts[i] = stored->Amounts[i] * totals[l] / opened[l];
      }
    }
    recount_classes();
  }
}

// --- Refresh chains.

void GraphSimulationModel::RefreshAfterFormulaChange(int kind, int index) {
  // Kinds 0 to 3 mean a changed amount, 4 a changed class sum and 5 a changed layer total. Any
  // other kind, such as the 6 sent for thickness, leaves the totals alone and only moves bars and
  // predicts.
  if (kind >= 0 && kind <= 3)
    UpdateGroupedTotals(0, 0);
  else if (kind == 4)
    UpdateGroupedTotals(1, index);
  else if (kind == 5)
    UpdateGroupedTotals(2, 0);
  if (grouped_form()) {
    for (int slot = 0; slot < kGraphSlotBars; ++slot) {
      const int entry = EntryOfSlot(slot);
      if (entry < 0) continue;
      const bool top = LayerOfEntry(entry) == 1;
      // A top-layer bar runs on twice the opened top total, so an amount of 30 in a layer opened
      // at 30 stands at 5000. MoveBar must use the same scale to read a position back, or bars
      // would jump after a move.
      const double divisor = top && s_.OpenTopTotal != 0.0 ? 2.0 * s_.OpenTopTotal : s_.OpenBaseTotal;
      bars_[slot].pos =
          divisor == 0.0 ? 0 : Position(s_.SimFormula.Amounts[entry] / divisor * 10000.0 + 0.0001, bars_[slot].max);
    }
  }
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  if (kind >= 0 && kind <= 5) {
    const int shown = core::IsSingleLayerGrouped(coat_type_) && kind <= 3 ? 0 : layer;
    for (int c = 0; c < 4; ++c)
      bars_[kGraphClassBar0 + c].pos = Position(s_.ClassSums[shown][c] * 100.0, bars_[kGraphClassBar0 + c].max);
  }
  bars_[kGraphTotalBar].pos = Position((layer == 0 ? s_.BaseTotal : s_.TopTotal) * 100.0, bars_[kGraphTotalBar].max);
  bars_[kGraphThicknessBar].pos = Position(s_.FilmThickness[layer] * 100.0, bars_[kGraphThicknessBar].max);
  // The control range points were worked out for the formula before this change, so none are left
  // to be drawn.
  core::ControlRangePoints.Count = 0;
  RecomputePrediction();
}

void GraphSimulationModel::RefreshAfterSlotChange(int kind) {
  // The totals come first because the bars below are read from them. Kind 1 leaves the class bars
  // where they stand and kind 2 leaves the total bar, since that is the bar being edited.
  UpdateSlotTotals(kind);
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  const core::SlotFormula& f = s_.SimSlots;
  // Only the rows of the selected layer are moved. They are measured against the opened total,
  // which stays fixed during edits, so changing one amount does not shift the other bars.
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Ids[i] != -1 && f.Layers[i] == layer)
      bars_[i].pos = s_.OpenBaseTotal == 0.0 ? 0 : Position(f.Amounts[i] / s_.OpenBaseTotal * 10000.0, bars_[i].max);
  if (kind == 0 || kind == 2)
    for (int c = 0; c < 4; ++c)
      bars_[kGraphClassBar0 + c].pos = Position(s_.ClassSums[layer][c] * 100.0, bars_[kGraphClassBar0 + c].max);
  if (kind == 0 || kind == 1)
    bars_[kGraphTotalBar].pos =
        Position((layer == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal) * 100.0, bars_[kGraphTotalBar].max);
  core::ControlRangePoints.Count = 0;
  RecomputePrediction();
}

// --- Sliders at opening and after Sort.

void GraphSimulationModel::SetGroupedSliders() {
  // Sets both the range and the position of the bars, where the refresh only moves positions. It
  // reads the opened totals, so these must be set first.
  for (int slot = 0; slot < kGraphSlotBars; ++slot) {
    const int entry = EntryOfSlot(slot);
    if (entry < 0) continue;
    const bool top = LayerOfEntry(entry) == 1;
    SetBar(slot, s_.SimFormula.Amounts[entry], top ? s_.OpenTopTotal * 2.0 : s_.OpenBaseTotal, 10000);
  }
  // Each class sum runs from the layer's first entry of the class up to its first empty entry.
  const int layer = core::IsSingleLayerGrouped(coat_type_) ? 0 : std::clamp(s_.SelectedLayer, 0, 1);
  double total = 0.0;
  for (int c = 0; c < 4; ++c) {
    double sum = 0.0;
    for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i) {
      if (LayerOfEntry(i) != layer) continue;
      if (!Uses(i)) break;
      sum += s_.SimFormula.Amounts[i];
    }
    bars_[kGraphClassBar0 + c] = {10000, Position(sum * 100.0, 10000)};
    total += sum;
  }
  bars_[kGraphTotalBar] = {10000, Position(total * 100.0, 10000)};
  // Thickness is shown in hundredths, so 20 stands at 2000 and the full range of 5000 means 50.
  bars_[kGraphThicknessBar] = {5000, Position(s_.FilmThickness[layer] * 100.0, 5000)};
}

void GraphSimulationModel::SetSlotSliders() {
  // Reads the totals left by UpdateSlotTotals, so that has to run first. Rows of both layers are
  // set here, while the class, total and thickness bars show the selected layer only.
  const core::SlotFormula& f = s_.SimSlots;
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  for (int i = 0; i < core::kSlotCount; ++i) SetBar(i, f.Ids[i] != -1 ? f.Amounts[i] : 0.0, s_.BaseTotal, 10000);
  double sums[4] = {};
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Ids[i] != -1 && f.Layers[i] == layer && f.Classes[i] <= 3) sums[f.Classes[i]] += f.Amounts[i];
  for (int c = 0; c < 4; ++c) bars_[kGraphClassBar0 + c] = {10000, Position(sums[c] * 100.0, 10000)};
  bars_[kGraphTotalBar] = {10000, Position((layer == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal) * 100.0, 10000)};
  bars_[kGraphThicknessBar] = {5000, Position(s_.FilmThickness[layer] * 100.0, 5000)};
}

// --- Edits and bars.

void GraphSimulationModel::CapLayerOf(int entry) {
  // Brings a layer above 100 back to 100 by scaling all its entries, the one just moved included.
  // Amounts of 90 and 60 become 60 and 40; a layer at or below 100 is left alone.
  const int layer = LayerOfEntry(entry);
  double sum = 0.0;
  for (int i = 0; i < core::kGroupedSlots; ++i)
    if (LayerOfEntry(i) == layer) sum += s_.SimFormula.Amounts[i];
  if (sum > 100.0)
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (LayerOfEntry(i) == layer) s_.SimFormula.Amounts[i] *= 100.0 / sum;
}

void GraphSimulationModel::EnterAmount(int slot, const std::string& text) {
  if (slot < 0 || slot >= kGraphSlotBars) return;
  // Negative input becomes 0, but there is no upper limit here as there is for a moved bar. A
  // layer that ends above full is refused later by Store.
  const double v = std::max(ReadNumber(text), 0.0);
  if (slot_form()) {
    core::SlotFormula& f = s_.SimSlots;
    if (f.Ids[slot] == -1) return;
    f.Amounts[slot] = v;
    SetBar(slot, v, f.Layers[slot] == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal, bars_[slot].max);
    RefreshAfterSlotChange(0);
    return;
  }
  const int entry = EntryOfSlot(slot);
  if (entry >= 0) s_.SimFormula.Amounts[entry] = v;
  // The refresh is told the row's class as the one-layer list orders the rows, whatever entry
  // the row shows: every amount kind recounts the same totals.
  const int c = ClassOfEntry(slot);
  RefreshAfterFormulaChange(c, slot - kGroupStart[c]);
}

void GraphSimulationModel::EnterClassSum(int cls, const std::string& text) {
  if (cls < 0 || cls > 3) return;
  const double v = std::clamp(ReadNumber(text), 0.0, 100.0);
  bars_[kGraphClassBar0 + cls].pos = Position(v * 100.0, bars_[kGraphClassBar0 + cls].max);
  // The typed sum has to be in place before the refresh, which takes it as the target for the
  // amounts of the class.
  s_.ClassSums[std::clamp(s_.SelectedLayer, 0, 1)][cls] = v;
  if (slot_form())
    RefreshAfterSlotChange(1);
  else
    RefreshAfterFormulaChange(4, cls);
}

void GraphSimulationModel::EnterLayerTotal(const std::string& text) {
  const double v = std::clamp(ReadNumber(text), 0.0, 100.0);
  // Both pairs of totals are written because the grouped refresh reads its target from one and the
  // slot refresh from the other.
  if (s_.SelectedLayer == 1)
    s_.TopTotal = s_.UpperLayerTotal = v;
  else
    s_.BaseTotal = s_.LowerLayerTotal = v;
  if (slot_form())
    RefreshAfterSlotChange(2);
  else
    RefreshAfterFormulaChange(5, 0);
}

void GraphSimulationModel::EnterThickness(const std::string& text) {
  // A negative thickness would scale the layer's amounts by a negative ratio in every
  // prediction; no film is thinner than none.
  const double x = std::max(ReadNumber(text), 0.0);
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  bars_[kGraphThicknessBar].pos = Position(x * 100.0, bars_[kGraphThicknessBar].max);
  // The amounts do not change, so no totals are recounted; the new thickness enters the prediction
  // through its ratio alone.
  s_.FilmThickness[layer] = static_cast<float>(x);
  core::ControlRangePoints.Count = 0;
  RecomputePrediction();
}

int GraphSimulationModel::HandlerBound(int bar) const {
  // The highest position each bar accepts. For a row 15000 means one and a half times its scale:
  // with an opened base total of 60, a base-layer row can reach 90. Class bars end at 100 and
  // thickness at 50.
  if (bar < kGraphSlotBars) return 15000;
  if (bar == kGraphTotalBar) return slot_form() ? 10000 : 15000;
  return bar == kGraphThicknessBar ? 5000 : 10000;
}

bool GraphSimulationModel::MoveBar(int bar, int position) {
  // Turns a slider position into a value and runs the matching refresh. It returns false when the
  // bar stands for nothing that can be changed, and the position is limited before any use.
  if (bar < 0 || bar >= kGraphBars) return false;
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  const int p = std::clamp(position, 0, HandlerBound(bar));
  if (slot_form()) {
    core::SlotFormula& f = s_.SimSlots;
    bars_[bar].pos = p;
    if (bar < kGraphSlotBars) {
      // Reads the position back on the opened total: 5000 with an opened total of 60 gives 30.
      f.Amounts[bar] = p * s_.OpenBaseTotal / 10000.0;
      // The layers are limited one after the other, each by its own factor. The test against 1 - l
      // leaves out the slots of the other layer.
      for (int l = 0; l < 2; ++l) {
        double sum = 0.0;
        for (int i = 0; i < core::kSlotCount; ++i)
          if (f.Ids[i] != -1 && f.Layers[i] != 1 - l) sum += f.Amounts[i];
        if (sum > 100.0)
          for (int i = 0; i < core::kSlotCount; ++i)
            if (f.Ids[i] != -1 && f.Layers[i] != 1 - l) f.Amounts[i] *= 100.0 / sum;
      }
      RefreshAfterSlotChange(0);
    } else if (bar < kGraphTotalBar) {
      double* sums = s_.ClassSums[layer];
      sums[bar - kGraphClassBar0] = p / 100.0;
      // All four sums are reduced together if they pass 100, so the layer cannot be overfilled
      // through one class. Sums of 90 and 60 become 60 and 40, and the refresh then fits the
      // amounts to them.
      const double all = sums[0] + sums[1] + sums[2] + sums[3];
      if (all > 100.0)
        for (int c = 0; c < 4; ++c) sums[c] *= 100.0 / all;
      RefreshAfterSlotChange(1);
    } else if (bar == kGraphTotalBar) {
      (layer == 0 ? s_.LowerLayerTotal : s_.UpperLayerTotal) = p * 100.0 / 10000.0;
      // Copied over before the refresh, which for this kind reads one pair and does not write the
      // other.
      s_.BaseTotal = s_.LowerLayerTotal;
      s_.TopTotal = s_.UpperLayerTotal;
      RefreshAfterSlotChange(2);
    } else {
      // The new thickness takes effect at the next refresh.
      s_.FilmThickness[layer] = static_cast<float>(p / 100.0);
    }
    return true;
  }
  if (!grouped_form()) return false;
  if (bar < kGraphSlotBars) {
    const int entry = EntryOfSlot(bar);
    // A row without an entry or colorant has no amount to take the value, so its bar goes back to
    // 0 and nothing is predicted.
    if (entry < 0 || !Uses(entry)) {
      bars_[bar].pos = 0;
      return false;
    }
    bars_[bar].pos = p;
    const bool top = LayerOfEntry(entry) == 1;
    // The inverse of the scale in RefreshAfterFormulaChange: with a top layer opened at 30,
    // position 5000 gives 30 again. An opened top total of zero falls back to the base scale in
    // both places.
    s_.SimFormula.Amounts[entry] =
        top && s_.OpenTopTotal != 0.0 ? 2.0 * s_.OpenTopTotal * p / 10000.0 : p * s_.OpenBaseTotal / 10000.0;
    // Limiting comes before the refresh so that totals, bars and prediction all see the reduced
    // amounts.
    CapLayerOf(entry);
    const int c = ClassOfEntry(entry);
    RefreshAfterFormulaChange(c, entry - kGroupStart[c]);
    return true;
  }
  if (bar < kGraphTotalBar) {
    const int c = bar - kGraphClassBar0;
    // A class bar can move only if the formula has a colorant of that class. For the effect
    // classes of a layered type, the shown layer must also be one that holds the class.
    bool any = false;
    for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i) any = any || Uses(i);
    const bool effect = c == 1 || c == 2;
    const bool wrong_layer = effect && core::IsLayeredGrouped(coat_type_) && !LayerHoldsClass(coat_type_, layer, c);
    if (!any || wrong_layer) {
      bars_[bar].pos = 0;
      return false;
    }
    bars_[bar].pos = p;
    const int shown = core::IsSingleLayerGrouped(coat_type_) ? 0 : layer;
    double* sums = s_.ClassSums[shown];
    // The sum is written and limited before the refresh with kind 4, which fits every class of the
    // layer to these sums.
    sums[c] = p / 100.0;
    const double all = sums[0] + sums[1] + sums[2] + sums[3];
    if (all > 100.0)
      for (int k = 0; k < 4; ++k) sums[k] *= 100.0 / all;
    RefreshAfterFormulaChange(4, c);
    return true;
  }
  bars_[bar].pos = p;
  if (bar == kGraphTotalBar) {
    const double v = p / 100.0;
    if (core::IsSingleLayerGrouped(coat_type_) || layer == 0)
      s_.BaseTotal = v;
    else
      s_.TopTotal = v;
    s_.LowerLayerTotal = s_.BaseTotal;
    s_.UpperLayerTotal = s_.TopTotal;
    RefreshAfterFormulaChange(5, 0);
  } else {
    s_.FilmThickness[core::IsSingleLayerGrouped(coat_type_) ? 0 : layer] = static_cast<float>(p / 100.0);
    // Kind 6 matches none of the totals kinds, so the amounts stay and only the bars and the
    // prediction follow.
    RefreshAfterFormulaChange(6, 0);
  }
  return true;
}

std::array<std::string, 21> GraphSimulationModel::AmountTexts() const {
  // Texts stand in the same order as the bars. A row that shows no entry keeps an empty text,
  // which sets it apart from an amount of zero.
  std::array<std::string, 21> texts;
  for (int slot = 0; slot < kGraphSlotBars; ++slot) {
    if (slot_form()) {
      texts[slot] = FormatAmount(s_.SimSlots.Amounts[slot]);
    } else if (const int entry = EntryOfSlot(slot); entry >= 0) {
      texts[slot] = FormatAmount(s_.SimFormula.Amounts[entry]);
    }
  }
  const int layer = std::clamp(s_.SelectedLayer, 0, 1);
  for (int c = 0; c < 4; ++c) texts[kGraphClassBar0 + c] = FormatAmount(s_.ClassSums[layer][c]);
  texts[kGraphTotalBar] = FormatAmount(layer == 0 ? s_.BaseTotal : s_.TopTotal);
  texts[kGraphThicknessBar] = FormatAmount(s_.FilmThickness[layer]);
  return texts;
}

// --- Commands.

bool GraphSimulationModel::SelectLayer(int layer) {
  // Returns false, without a new prediction, if the layer is already shown. Otherwise the refresh
  // with kind 0 changes no amounts; it is needed because the class, total and thickness bars show
  // one layer at a time.
  if (s_.SelectedLayer == layer) return false;
  s_.SelectedLayer = layer;
  if (slot_form())
    RefreshAfterSlotChange(0);
  else if (core::IsLayeredGrouped(coat_type_))
    RefreshAfterFormulaChange(0, 0);
  return true;
}

void GraphSimulationModel::Reset() {
  // The slot form goes back to the stored record and is sorted again, while the grouped form uses
  // the copy kept at opening together with the stored thicknesses.
  if (slot_form()) {
    ReloadSlotFormula();
    return;
  }
  s_.SimFormula = s_.OpenFormula;
  s_.FilmThickness[0] = Thickness(Work().JobFloats5240[0]);
  s_.FilmThickness[1] = Thickness(Work().JobFloats5240[1]);
  RefreshAfterFormulaChange(0, 0);
}

void GraphSimulationModel::ReloadSlotFormula() {
  // Emptied first, so that without a stored record the result is an empty formula and not the
  // edited one.
  for (int i = 0; i < core::kSlotCount; ++i) {
    s_.SimSlots.Ids[i] = -1;
    s_.SimSlots.Layers[i] = s_.SimSlots.Classes[i] = 0;
    s_.SimSlots.Amounts[i] = s_.OpenSlots.Amounts[i] = 0.0;
  }
  if (const core::SlotFormula* stored = StoredSlots()) {
    s_.SimSlots = *stored;
    std::copy(std::begin(stored->Amounts), std::end(stored->Amounts), std::begin(s_.OpenSlots.Amounts));
  }
  Sort();
}

bool GraphSimulationModel::Previous() {
  // Step 0 has nothing before it. The formula used below was read when the window opened, so
  // calling this twice does not go two steps back.
  if (core::CurrentHistoryStep < 1) {
    if (message_) message_("History position is before C1. Can not use this function.");
    return false;
  }
  if (core::IsSlotCoatType(coat_type_)) {
    s_.SimSlots = s_.PrevSlots;
    RefreshAfterSlotChange(0);
  } else {
    s_.SimFormula = s_.PrevFormula;
    s_.FilmThickness[0] = Thickness(Work().JobFloats5240[0]);
    s_.FilmThickness[1] = Thickness(Work().JobFloats5240[1]);
    RefreshAfterFormulaChange(0, 0);
  }
  return true;
}

void GraphSimulationModel::PickColorant(int slot, int id, int cls) {
  if (slot < 0 || slot >= kGraphSlotBars) return;
  if (slot_form()) {
    // A class outside 0 to 3 leaves the class of the slot as it was, so a caller can exchange the
    // colorant alone.
    if (cls >= 0 && cls <= 3) s_.SimSlots.Classes[slot] = static_cast<std::uint8_t>(cls);
    s_.SimSlots.Ids[slot] = static_cast<std::int16_t>(id);
    if (id == -1) s_.SimSlots.Amounts[slot] = 0.0;
  } else {
    const int entry = EntryOfSlot(slot);
    if (entry < 0) return;
    s_.SimFormula.Ids[entry] = id;
    // Emptying a row must clear its amount too, because the grouped recount adds amounts without
    // looking at the ids.
    if (id == -1) s_.SimFormula.Amounts[entry] = 0.0;
  }
  // The exchange is predicted as every other change is; sliders and sums stay.
  RecomputePrediction();
}

// A coat type with neither form (none chosen, or one with no amount rows here) has no rows
// for these commands to set, so Control Range, Std Reset and Aproached CCM leave it as it is
// rather than run the grouped form over rows that stand for no entry.
void GraphSimulationModel::ControlRange() {
  if (!grouped_form() && !slot_form()) return;
  const ScopedWorkCoatType coat(coat_type_);
  FirstTrialControlRange(coat_type_);
}

// Std Reset and Aproached CCM set the bars as the opening and Sort do: each row's bar for
// the entry it shows, on the scales the bar handlers read back, and the class bars for the
// shown layer's class sums. Bars in plain class order, or on the new total, would stand for
// other entries or jump at the next move. Both are predicted as every other change is.
void GraphSimulationModel::StdReset() {
  const core::HistoryRecord& first = core::HistoryTable[0];
  if (slot_form()) {
    // The slot form takes over the whole first trial, its colorants and layers included, where the
    // grouped form below takes only the amounts.
    s_.SimSlots = first.Slots;
    UpdateSlotTotals(0);
    SetSlotSliders();
  } else if (grouped_form()) {
    // The colorants stay; the first trial's amounts come back.
    std::copy(std::begin(first.Formula.Amounts), std::end(first.Formula.Amounts), std::begin(s_.SimFormula.Amounts));
    // The sums are recounted before the sliders so that class sums, totals and bars all describe
    // the restored amounts.
    UpdateGroupedTotals(0, 0);
    SetGroupedSliders();
  }
  RecomputePrediction();
}

void GraphSimulationModel::Approach() {
  core::WorkRecord& work = Work();
  const int job = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const ScopedWorkCoatType coat(coat_type_);
  if (slot_form()) {
    // The optimiser works on a copy, with the amounts of empty slots set to zero so that no
    // leftover takes part.
    core::SlotFormula scratch = s_.SimSlots;
    for (int i = 0; i < core::kSlotCount; ++i)
      if (scratch.Ids[i] == -1) scratch.Amounts[i] = 0.0;
    engine::OptimizeSlotFormula(job, engine::JobRatioPercent(work), engine::LayerRatioOf(job), scratch.Ids,
                                scratch.Layers, scratch.Classes, scratch.Amounts, 100);
    s_.SimSlots = scratch;
    UpdateSlotTotals(0);
    s_.OpenLowerLayerTotal = s_.LowerLayerTotal;
    s_.OpenUpperLayerTotal = s_.UpperLayerTotal;
    SetSlotSliders();
  } else if (grouped_form()) {
    // Each group is compacted, so the optimiser's first `count` entries are the filled ones.
    core::GroupedFormula scratch{};
    int counts[4] = {};
    // Remembers which entry each compacted place came from. If entries 0 and 2 of the first class
    // are filled, they move to places 0 and 1 with a count of 2, and the result at place 1 goes
    // back to entry 2.
    int where[core::kGroupedSlots];
    for (int c = 0; c < 4; ++c) {
      int n = kGroupStart[c];
      for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i) scratch.Ids[i] = -1, where[i] = -1;
      for (int i = kGroupStart[c]; i < kGroupEnd[c]; ++i)
        if (Uses(i))
          scratch.Ids[n] = s_.SimFormula.Ids[i], scratch.Amounts[n] = s_.SimFormula.Amounts[i], where[n++] = i;
      counts[c] = n - kGroupStart[c];
    }
    double* a = scratch.Amounts;
    const std::int32_t* id = scratch.Ids;
    // The offsets 0, 6, 9 and 12 must agree with kGroupStart, by which the copy was filled; a
    // change of the group sizes has to be made in both.
    engine::OptimizeFormula(job, engine::JobRatioPercent(work), &id[0], &a[0], counts[0], &id[6], &a[6], counts[1],
                            &id[9], &a[9], counts[2], &id[12], &a[12], counts[3], 100);
    // Only amounts are written back. The colorants keep their places, and entries that were empty
    // are not touched.
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (where[i] >= 0) s_.SimFormula.Amounts[where[i]] = scratch.Amounts[i];
    // The base total counts the base layer's entries only: with the top layer's amounts in it a
    // three-coat or candy formula would show a base above its own sum.
    UpdateGroupedTotals(0, 0);
    SetGroupedSliders();
  }
  RecomputePrediction();
}

void GraphSimulationModel::Sort() {
  core::SlotFormula& f = s_.SimSlots;
  // Ids, layers, classes and amounts are handed over together, since they describe the same slot
  // at the same index.
  engine::ArrangeSlotLayers(f.Ids, f.Layers, f.Classes, f.Amounts, 0, 1, 104);
  // The opened amounts are taken after arranging, so that they follow the new slot order.
  std::copy(std::begin(f.Amounts), std::end(f.Amounts), std::begin(s_.OpenSlots.Amounts));
  UpdateSlotTotals(0);
  // Sorting also sets the opened layer totals anew, which a later edit of a layer total uses when
  // one layer is empty.
  s_.OpenLowerLayerTotal = s_.LowerLayerTotal;
  s_.OpenUpperLayerTotal = s_.UpperLayerTotal;
  SetSlotSliders();
  core::ControlRangePoints.Count = 0;
  RecomputePrediction();
}

GraphStoreOutcome GraphSimulationModel::Store() {
  // All checks run before the first write, so a refused or declined store leaves the records as
  // they were.
  core::HistoryRecord* trial = TrialRecord();
  core::OutputRecord* candidate = CandidateRecord();
  if (!trial && !candidate) return GraphStoreOutcome::kRefused;
  // No prediction was ever made for a coat type without a formula form.
  if (!grouped_form() && !slot_form()) return GraphStoreOutcome::kRefused;
  // A layer above 100 % or a negative amount has no paint to weigh.
  bool negative = false;
  for (double a : s_.SimFormula.Amounts) negative = negative || a < 0.0;
  for (double a : s_.SimSlots.Amounts) negative = negative || a < 0.0;
  // Counted afresh from the amounts, because typed class sums and totals in the state may differ
  // from what the colorants add up to.
  double layers[2] = {};
  if (grouped_form()) {
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (Uses(i)) layers[LayerOfEntry(i)] += s_.SimFormula.Amounts[i];
  } else {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s_.SimSlots.Ids[i] != -1 && s_.SimSlots.Layers[i] <= 1)
        layers[s_.SimSlots.Layers[i]] += s_.SimSlots.Amounts[i];
  }
  if (negative || LayerAboveFull(layers[0]) || LayerAboveFull(layers[1])) {
    if (message_) message_("The total of a layer is more than 100 %.");
    return GraphStoreOutcome::kRefused;
  }
  // Only a trial that already has spectra asks before it is overwritten; a nonzero first value is
  // the sign of that. A candidate is written without a question.
  if (trial && trial->TrialSpectra[0][0] != 0.0 && confirm_ &&
      !confirm_("This Data will be store VIRTUAL DATA. Is it OK?"))
    return GraphStoreOutcome::kDeclined;
  // The trial goes before the candidate here and in the choices below, so formula, spectra,
  // texture and gloss all land in the same record.
  core::AngleSpectra& spectra = trial ? trial->TrialSpectra : candidate->PredictedSpectra;
  if (grouped_form()) {
    (trial ? trial->Formula : candidate->Formula) = s_.SimFormula;
  } else {
    (trial ? trial->Slots : candidate->Slots) = s_.SimSlots;
  }
  // The limits keep the copy to at most 10 geometries and 31 bands whatever the measuring
  // conditions say. Values beyond the current counts stay as they were in the record.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) spectra[g][b] = s_.SimSpectra[g][b];
  float* texture = trial ? trial->TextureValues : candidate->TextureValues;
  float* gloss = trial ? trial->ImageValues : candidate->ImageValues;
  std::copy(s_.SimTexture.begin(), s_.SimTexture.end(), texture);
  std::copy(std::begin(s_.SimGloss), std::end(s_.SimGloss), gloss);
  core::WorkRecord& work = Work();
  // The stored thickness is also the divisor of the ratio in RecomputePrediction, so later
  // predictions are measured against these values.
  work.JobFloats5240[0] = s_.FilmThickness[0];
  work.JobFloats5240[1] = s_.FilmThickness[1];
  return GraphStoreOutcome::kStored;
}

}  // namespace gui::simulation
