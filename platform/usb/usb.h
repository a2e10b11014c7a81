#pragma once
// A USB device with one bulk-in and one bulk-out endpoint, found by vendor and product id
// (libusb), and a loop-back device for tests that answers what is written to it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::usb {

class Transport {
 public:
  virtual ~Transport() = default;
  // Opens the first device with the ids, resets its port (the device re-enumerates) and claims
  // its first interface. False with `error` describing the failure.
  virtual bool Open(std::uint16_t vendor, std::uint16_t product, std::string& error) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Bytes sent, -1 on failure.
  virtual long BulkWrite(std::uint8_t endpoint, const void* data, std::size_t n, std::uint32_t timeout_ms) = 0;
  // One transfer of up to `n` bytes: its count, 0 when nothing came within `timeout_ms`, -1 on
  // failure.
  virtual long BulkRead(std::uint8_t endpoint, void* data, std::size_t n, std::uint32_t timeout_ms) = 0;
};

// The real bus.
std::unique_ptr<Transport> MakeLibusbTransport();

// Answers each write with the transfers the responder returns (none: nothing to read).
class LoopbackTransport : public Transport {
 public:
  using Responder = std::function<std::vector<std::string>(std::string_view written)>;
  // `present` false: Open fails as for a device that is not attached.
  LoopbackTransport(Responder responder, bool present = true);

  bool Open(std::uint16_t vendor, std::uint16_t product, std::string& error) override;
  void Close() override;
  bool IsOpen() const override;
  long BulkWrite(std::uint8_t endpoint, const void* data, std::size_t n, std::uint32_t timeout_ms) override;
  long BulkRead(std::uint8_t endpoint, void* data, std::size_t n, std::uint32_t timeout_ms) override;

  // What was opened last (vendor, product); for the tests.
  std::uint16_t opened_vendor() const { return vendor_; }
  std::uint16_t opened_product() const { return product_; }

 private:
  Responder responder_;
  bool present_;
  bool open_ = false;
  std::uint16_t vendor_ = 0, product_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> pending_;
};

}  // namespace platform::usb
