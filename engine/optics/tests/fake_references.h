#pragma once
// A reference set for the correction tests: fixed weights and residuals, installed as the
// weighing service, with a record of the weighings asked for.

#include <vector>

#include "engine/optics/reference_correction.h"

namespace engine::testing {

struct FakeReferences {
  static constexpr int kMax = 8;
  int count = 0;
  double weights[kMax] = {};
  double weight_sum = 0.0;
  double self_weight = 1.0;
  core::AngleSpectra residual[kMax] = {};
  core::AngleSpectra substrate[kMax] = {};
  double scalar[kMax] = {};
  std::vector<int> grouped_kinds;  // the weighing kind of every grouped weighing
  std::vector<int> core_data;      // the data kind of every layer-group weighing
  int last_core_counts[8] = {};

  static FakeReferences& Get() {
    static FakeReferences set;
    return set;
  }
  static void Install() {
    Get() = FakeReferences{};
    ReferenceWeighingService s;
    s.WeighGrouped = [](ReferenceWeighingKind kind, const GroupedFormulaArgs&, ReferenceDataKind) {
      Get().grouped_kinds.push_back(kind);
    };
    s.WeighCore = [](const LayerGroups& groups, ReferenceDataKind data) {
      Get().core_data.push_back(data);
      for (int i = 0; i < 8; ++i) Get().last_core_counts[i] = groups.Counts[i];
    };
    s.Results = [] {
      FakeReferences& f = Get();
      ReferenceWeighing r;
      r.Count = f.count;
      r.Weights = f.weights;
      r.WeightSum = f.weight_sum;
      r.SelfWeight = f.self_weight;
      r.SpectralResidual = f.residual;
      r.SubstrateSpectra = f.substrate;
      r.ScalarResidual = f.scalar;
      return r;
    };
    InstallReferenceWeighing(s);
  }
  // One reference of weight w with a uniform residual d.
  void One(double w, double d, double self) {
    count = 1;
    weights[0] = w;
    weight_sum = w;
    self_weight = self;
    for (auto& row : residual[0]) row.fill(d);
    scalar[0] = d;
  }
};

}  // namespace engine::testing
