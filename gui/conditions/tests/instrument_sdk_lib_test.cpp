// The instrument-library binding against two small libraries in a maker's shape.

#include "gui/conditions/instrument_sdk_lib.h"

#include <gtest/gtest.h>

namespace gui::conditions {
namespace {

bool Empty(const InstrumentSdkLib& lib) {
  return !lib.module && !lib.Connect && !lib.Execute && !lib.GetLastErrorString && !lib.GetInterfaceVersion &&
         !lib.ScanGetData && !lib.ExecuteBinary;
}

TEST(InstrumentSdkLib, BindsTheRequiredEntryPointsAllOrNothing) {
  InstrumentSdkLib lib;
  lib.Unload();
  lib.Reset();
  EXPECT_TRUE(Empty(lib));

  ASSERT_TRUE(lib.Load(SDK_FIXTURE));
  EXPECT_TRUE(lib.module);
  for (void* p :
       {lib.Connect, lib.Disconnect, lib.CalibrateStep, lib.GetCalProgress, lib.GetLastErrorString, lib.Execute})
    EXPECT_NE(p, nullptr);
  for (void* p : {lib.GetInterfaceVersion, lib.ExecuteBinary, lib.ScanIsSupported, lib.ScanConfig, lib.ScanStart,
                  lib.ScanAbort, lib.ScanGetStatus, lib.ScanGetCount, lib.ScanGetData})
    EXPECT_EQ(p, nullptr);

  // Loading again releases the first; a library without the last required name is released too.
  EXPECT_FALSE(lib.Load(SDK_FIXTURE_NO_EXECUTE));
  EXPECT_TRUE(Empty(lib));
  EXPECT_FALSE(lib.Load("no_such_instrument_sdk.dll"));
  EXPECT_TRUE(Empty(lib));
  EXPECT_TRUE(lib.Load(SDK_FIXTURE)) << "a failed load leaves the record ready for another";
  lib.Unload();
  EXPECT_FALSE(lib.module);
}

}  // namespace
}  // namespace gui::conditions
