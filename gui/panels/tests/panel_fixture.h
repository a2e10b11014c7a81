#pragma once
// The main window's panels draw work 3 with candidate 0 shown and five geometries switched on;
// every panel test starts from that and leaves it cleared.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/tests/graph_test_support.h"

namespace gui::testing {

class MainWindowPanelTest : public FiveAngleTest {
 protected:
  static constexpr int kWork = 3;

  void SetUp() override {
    FiveAngleTest::SetUp();
    ClearShownWork();
    core::CurrentOutput = 0;
    std::fill(std::begin(core::AngleToggles), std::end(core::AngleToggles), 0);
    for (int g = 0; g < 5; ++g) core::AngleToggles[g] = 1;
  }
  void TearDown() override {
    ClearShownWork();
    core::CurrentOutput = -1;
    core::CurrentInstrumentModel = 0;
  }
  static void ClearShownWork() {
    core::ClearWorkSlot(kWork);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = kWork;
    core::CurrentHistoryStep = -1;
  }
  static core::WorkRecord& Work() { return core::WorkTable[kWork]; }
  static core::OutputRecord& Candidate() { return core::OutputTable[0]; }
  // One place of a grouped formula, or one slot of a slot formula.
  static void Put(core::GroupedFormula& f, int slot, int id, double percent) {
    f.Ids[slot] = id;
    f.Amounts[slot] = percent;
  }
  static void PutSlot(core::SlotFormula& f, int slot, int id, int layer, int cls, double percent) {
    f.Ids[slot] = static_cast<std::int16_t>(id);
    f.Layers[slot] = static_cast<std::uint8_t>(layer);
    f.Classes[slot] = static_cast<std::uint8_t>(cls);
    f.Amounts[slot] = percent;
  }

  // Reading recorded drawing calls back.
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  static int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // The text of the TextOut at (x, y), empty when there is none.
  static std::string TextAt(const std::vector<std::string>& calls, int x, int y) {
    const std::string prefix = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"";
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) return c.substr(prefix.size(), c.size() - prefix.size() - 2);
    return {};
  }
};

}  // namespace gui::testing
