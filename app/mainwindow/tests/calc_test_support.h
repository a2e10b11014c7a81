/*
 * Brings the process-wide globals of core and calc to one known state before each test and stops
 * the calculation worker after it. SetUp lets the base fixture run first, then empties files and
 * work slots, and marks one work as current. Target files are left to the test, which calls
 * ZeroTargetFiles with the record count it needs.
 */
#pragma once
// A data folder for tests that run the calculation controller: empty output and history files
// of a three-geometry instrument, every work, the progress block and the launch words cleared,
// and work kJob current with a measured target.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "calc/calc_worker.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"

namespace app::testing {

class CalcFolderTest : public core::testing::DataFolderTest {
 protected:
  // Differs from the 0 that TearDown leaves in CurrentWork, so code that reads slot 0 instead of
  // the current work misses the target.
  static constexpr int kJob = 5;

  void SetUp() override {
    DataFolderTest::SetUp();
    core::MeasureConditions.MeasuredGeometryCount = 3;
    core::MeasureConditions.GeometryCount = 3;
    const core::DataPathTableRecord& t = core::DataPathTable;
    // With a count of 0 the record size does not matter: each file ends up with 1 x 0 = 0 bytes.
    for (const std::string* p :
         {&t.OPTdataPath, &t.OPTCMPLXdataPath, &t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path,
          &t.HSTdataPath, &t.HSTSdataPath, &t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      Zeros(*p, 1, 0);
    for (int w = 0; w < core::kWorkCount; ++w) core::ClearWorkSlot(w);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::ClearCalcProgress();
    calc::ClearCalcRefusal();
    core::CurrentWork = kJob;
    core::CurrentHistoryStep = -1;
    core::ProgressTick = core::CalcLaunched = core::CalcLaunchMode = core::WorkProgressKind = 0;
    core::MultiSequenceMode = 0;
    // Has to follow the ClearWorkSlot loop, which would wipe it.
    core::WorkTable[kJob].TargetSpectra[0][0] = 0.5;  // a measured target
  }
  // The target family's files, `records` zero records each.
  static void ZeroTargetFiles(std::uint64_t records) {
    const core::DataPathTableRecord& t = core::DataPathTable;
    // The element type is deduced from the first entry alone, so that one must spell out
    // std::pair; the braced ones convert to it.
    for (const auto& [path, size] : {std::pair{&t.TDdataPath, core::kTargetRecordSize},
                                     {&t.TDCdataPath, core::kTargetComplexRecordSize},
                                     {&t.TLdataPath, core::kToleranceRecordSize},
                                     {&t.TDdataImagePath, core::kImageDataRecordSize},
                                     {&t.TDdataImage2Path, core::kImageDataRecordSize},
                                     {&t.TDdataImage3Path, core::kImageDataRecordSize}})
      Zeros(*path, size, records);
  }
  void TearDown() override {
    // Stop comes before wait, and both before the resets, so a calculation still running cannot
    // write to the cleared state or use the folder during the base teardown.
    calc::StopCalcWorker();
    calc::WaitCalcWorker();
    core::ClearCalcProgress();
    calc::ClearCalcRefusal();
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    DataFolderTest::TearDown();
  }
};

}  // namespace app::testing
