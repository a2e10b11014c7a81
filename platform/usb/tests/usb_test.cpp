// The loop-back device answers writes in order and times out when it has nothing; the real
// bus reports a device that is not attached.

#include "platform/usb/usb.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform::usb {
namespace {

TEST(LoopbackTransport, AnswersEachWriteAndTimesOutWhenSilent) {
  LoopbackTransport device([](std::string_view written) -> std::vector<std::string> {
    if (written == "ping") return {"pong", "again"};
    return {};
  });
  std::string error;
  ASSERT_TRUE(device.Open(0x0765, 0x3a96, error));
  EXPECT_EQ(device.opened_product(), 0x3a96);
  ASSERT_EQ(device.BulkWrite(0x01, "ping", 4, 100), 4);
  char buffer[16] = {};
  ASSERT_EQ(device.BulkRead(0x82, buffer, sizeof buffer, 100), 4);
  EXPECT_EQ(std::string(buffer, 4), "pong");
  ASSERT_EQ(device.BulkRead(0x82, buffer, 3, 100), 3);  // a transfer is cut to the buffer
  EXPECT_EQ(std::string(buffer, 3), "aga");
  EXPECT_EQ(device.BulkWrite(0x01, "other", 5, 100), 5);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(device.BulkRead(0x82, buffer, sizeof buffer, 50), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  // Endpoints by direction only.
  EXPECT_EQ(device.BulkRead(0x01, buffer, sizeof buffer, 10), -1);
  EXPECT_EQ(device.BulkWrite(0x82, "x", 1, 10), -1);
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.BulkWrite(0x01, "ping", 4, 100), -1);
}

TEST(LoopbackTransport, AbsentDeviceFailsToOpen) {
  LoopbackTransport device(nullptr, false);
  std::string error;
  EXPECT_FALSE(device.Open(0x0765, 0x3a96, error));
  EXPECT_EQ(error.rfind("CODE 0x", 0), 0u) << error;
}

TEST(LibusbTransport, MissingDeviceFailsWithItsCode) {
  auto bus = MakeLibusbTransport();
  std::string error;
  // No device has these ids.
  EXPECT_FALSE(bus->Open(0xFFFE, 0xFFFE, error));
  EXPECT_FALSE(bus->IsOpen());
  EXPECT_FALSE(error.empty());
  char buffer[4];
  EXPECT_EQ(bus->BulkRead(0x82, buffer, sizeof buffer, 10), -1);
}

}  // namespace
}  // namespace platform::usb
