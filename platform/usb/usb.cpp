#include "platform/usb/usb.h"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform::usb {
namespace {

std::string CodeText(const char* format, int code) {
  char text[256];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
  return text;
}

class LibusbTransport : public Transport {
 public:
  ~LibusbTransport() override {
    Close();
    if (context_) libusb_exit(context_);
  }

  bool Open(std::uint16_t vendor, std::uint16_t product, std::string& error) override {
    Close();
    if (!context_ && libusb_init(&context_) != 0) {
      context_ = nullptr;
      error = "CODE 0xFFFFFFFF - libusb could not start";
      return false;
    }
    handle_ = libusb_open_device_with_vid_pid(context_, vendor, product);
    if (!handle_) {
      error = CodeText("CODE 0x%08X - ", static_cast<int>(LIBUSB_ERROR_NO_DEVICE)) +
              libusb_strerror(LIBUSB_ERROR_NO_DEVICE);
      return false;
    }
    const int reset = libusb_reset_device(handle_);
    if (reset != 0 && reset != LIBUSB_ERROR_NOT_FOUND) {
      error = CodeText("IOCTL_USBIO_CYCLE_PORT failed - 0x%08X", reset);
      Close();
      return false;
    }
    int last_claim = 0;
    bool claimed = false;
    for (int attempt = 0; attempt < 100 && !claimed; ++attempt) {
      if (reset == LIBUSB_ERROR_NOT_FOUND || !handle_) {
        // The device re-enumerated after the reset: find it again.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (handle_) libusb_close(handle_);
        handle_ = libusb_open_device_with_vid_pid(context_, vendor, product);
        if (!handle_) continue;
      }
      libusb_set_auto_detach_kernel_driver(handle_, 1);
      last_claim = libusb_claim_interface(handle_, 0);
      claimed = last_claim == 0;
      if (!claimed) {
        libusb_close(handle_);
        handle_ = nullptr;
      }
    }
    if (!claimed) {
      error = last_claim != 0 ? CodeText("Waiting - Failed BIND - 0x%08X", last_claim)
                              : std::string("Unable to re-connect after cycle port");
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    if (!handle_) return;
    libusb_release_interface(handle_, 0);
    libusb_close(handle_);
    handle_ = nullptr;
  }

  bool IsOpen() const override { return handle_ != nullptr; }

  long BulkWrite(std::uint8_t endpoint, const void* data, std::size_t n, std::uint32_t timeout_ms) override {
    if (!handle_) return -1;
    int done = 0;
    const int r = libusb_bulk_transfer(handle_, endpoint, static_cast<unsigned char*>(const_cast<void*>(data)),
                                       static_cast<int>(n), &done, timeout_ms);
    return r == 0 || r == LIBUSB_ERROR_TIMEOUT ? done : -1;
  }

  long BulkRead(std::uint8_t endpoint, void* data, std::size_t n, std::uint32_t timeout_ms) override {
    if (!handle_) return -1;
    int done = 0;
    const int r = libusb_bulk_transfer(handle_, endpoint, static_cast<unsigned char*>(data), static_cast<int>(n), &done,
                                       timeout_ms == 0 ? 1 : timeout_ms);
    if (r == LIBUSB_ERROR_TIMEOUT) return done;
    return r == 0 ? done : -1;
  }

 private:
  libusb_context* context_ = nullptr;
  libusb_device_handle* handle_ = nullptr;
};

}  // namespace

std::unique_ptr<Transport> MakeLibusbTransport() { return std::make_unique<LibusbTransport>(); }

LoopbackTransport::LoopbackTransport(Responder responder, bool present)
    : responder_(std::move(responder)), present_(present) {}

bool LoopbackTransport::Open(std::uint16_t vendor, std::uint16_t product, std::string& error) {
  std::lock_guard lock(mutex_);
  vendor_ = vendor;
  product_ = product;
  pending_.clear();
  open_ = present_;
  if (!open_) error = CodeText("CODE 0x%08X - ", static_cast<int>(LIBUSB_ERROR_NO_DEVICE)) + "No such device";
  return open_;
}

void LoopbackTransport::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  pending_.clear();
}

bool LoopbackTransport::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

long LoopbackTransport::BulkWrite(std::uint8_t endpoint, const void* data, std::size_t n, std::uint32_t) {
  if (endpoint & 0x80) return -1;
  std::vector<std::string> replies;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return -1;
  }
  if (responder_) replies = responder_(std::string_view(static_cast<const char*>(data), n));
  std::lock_guard lock(mutex_);
  for (std::string& r : replies) pending_.push_back(std::move(r));
  ready_.notify_all();
  return static_cast<long>(n);
}

long LoopbackTransport::BulkRead(std::uint8_t endpoint, void* data, std::size_t n, std::uint32_t timeout_ms) {
  if (!(endpoint & 0x80)) return -1;
  std::unique_lock lock(mutex_);
  if (!open_) return -1;
  if (!ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return !pending_.empty() || !open_; }))
    return 0;
  if (!open_) return -1;
  std::string transfer = std::move(pending_.front());
  pending_.pop_front();
  const std::size_t count = std::min(n, transfer.size());
  std::memcpy(data, transfer.data(), count);
  return static_cast<long>(count);
}

}  // namespace platform::usb
