/*
 * Sends text commands to an X-Rite instrument and reads its replies over one USB transport, each
 * framed as a packet. Open makes a fresh transport, SendCommand frames and writes, ReceiveReply
 * waits for a packet and unwraps it, and Close drops the transport. Reads and writes give 0 while
 * no transport is open. Failures that set a text leave it in the link's error string, which Close
 * does not clear.
 */
#include "instruments/xrite_usb_link.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/thread/thread.h"

namespace instruments {
namespace {

std::mutex factory_mutex;
// The static inside the function is built on first use, so a factory can be installed whatever the
// order in which globals are initialised. Callers hold factory_mutex while they use the reference.
XriteUsbLink::TransportFactory& Factory() {
  static XriteUsbLink::TransportFactory factory;
  return factory;
}

// Longest single wait on the bus, and so roughly the longest a stop request goes unnoticed.
constexpr std::uint32_t kReadSliceMs = 50;

}  // namespace

XriteUsbLink XriteLink;

void XriteUsbLink::SetTransportFactory(TransportFactory factory) {
  std::lock_guard lock(factory_mutex);
  Factory() = std::move(factory);
}

std::string XritePacket(std::string_view payload) {
  std::string packet;
  const auto n = static_cast<std::uint32_t>(payload.size());
  packet += '~';
  // Most significant length byte first: a payload of 300 bytes gives 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((n >> shift) & 0xFF);
  packet += payload;
  packet += '\x7F';
  return packet;
}

int XriteUsbLink::Open(int product_id) {
  Close();
  {
    std::lock_guard lock(factory_mutex);
    // An empty factory means none was installed, so the libusb transport is used.
    transport_ = Factory() ? Factory()() : platform::usb::MakeLibusbTransport();
  }
  if (!transport_ || !transport_->Open(kXriteVendorId, static_cast<std::uint16_t>(product_id), error_)) {
    Close();
    return 0;
  }
  return 1;
}

void XriteUsbLink::Close() {
  if (transport_) transport_->Close();
  transport_.reset();
}

int XriteUsbLink::IsOpen() const { return transport_ && transport_->IsOpen() ? 1 : 0; }

int XriteUsbLink::SendCommand(std::string_view text, int length) {
  if (length > 0) text = text.substr(0, static_cast<std::size_t>(length));
  // The frame adds six bytes: the tilde, four length bytes and the closing 0x7F.
  if (text.size() + 6 > kXritePacketSize) {
    error_ = "Command too long for a packet";
    return 0;
  }
  const std::string packet = XritePacket(text);
  return WritePacket(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size());
}

int XriteUsbLink::WritePacket(const std::uint8_t* bytes, std::size_t count) {
  if (!IsOpen()) return 0;
  const long written = transport_->BulkWrite(kXriteBulkOut, bytes, count, 5000);
  if (written < 0) {
    // The transport reports no system error code to quote; the text names the failed call.
    error_ = "WriteFile failed";
    return 0;
  }
  if (static_cast<std::size_t>(written) != count) {
    error_ = "WriteFile - bytes written do not match packet length";
    return 0;
  }
  return 1;
}

// The buffer needs kXritePacketSize + 1 bytes, because a zero is stored after the received data.
int XriteUsbLink::ReadPacket(std::uint8_t* buffer, int timeout_ms, std::stop_token stop) {
  if (!IsOpen()) return 0;
  const std::uint32_t start = platform::thread::TickCount();
  const std::uint32_t limit = static_cast<std::uint32_t>(std::max(timeout_ms, 0));
  for (;;) {
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
    const std::uint32_t spent = platform::thread::TickCount() - start;
    if (stop.stop_requested() || spent >= limit) {
      error_ = "Receive Timeout";
      return 0;
    }
    // With a limit of 120 ms and no data the waits are about 50, 50 and 20 ms. The check above
    // guarantees spent is below limit, so the difference cannot wrap.
    const long got =
        transport_->BulkRead(kXriteBulkIn, buffer, kXritePacketSize, std::min(kReadSliceMs, limit - spent));
    if (got < 0) {
      error_ = "ReadFile failed";
      return 0;
    }
    if (got > 0) {
      buffer[got] = 0;
      return static_cast<int>(got);
    }
  }
}

int XriteUsbLink::ReceiveReply(std::string& out, int timeout_ms, std::stop_token stop) {
  out.clear();
  std::uint8_t buffer[kXritePacketSize + 1];
  const int count = ReadPacket(buffer, timeout_ms, stop);
  if (count < 6) return 0;
  const std::uint32_t n =
      (static_cast<std::uint32_t>(buffer[1]) << 24) | (buffer[2] << 16) | (buffer[3] << 8) | buffer[4];
  // The declared length must account for the whole transfer: a two-byte payload arrives as 8
  // bytes.
  if (buffer[0] != '~' || static_cast<std::uint32_t>(count) != n + 6) return 0;
  out.assign(reinterpret_cast<const char*>(buffer + 5), n);
  return static_cast<int>(n);
}

}  // namespace instruments
