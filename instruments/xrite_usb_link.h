#pragma once
// The X-Rite MA-98 and MA-91 on USB: text commands framed as packets ("~", a four-byte
// big-endian payload length, the payload, 0x7F) over the instrument's bulk pipes. Every
// routine opens the one link, runs its commands and closes it again.

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/usb/usb.h"

namespace instruments {

inline constexpr std::uint16_t kXriteVendorId = 0x0765;
inline constexpr int kMa98ProductId = 14998;  // 0x3a96
inline constexpr std::size_t kXritePacketSize = 1048;
inline constexpr std::uint8_t kXriteBulkIn = 0x82;
inline constexpr std::uint8_t kXriteBulkOut = 0x01;

class XriteUsbLink {
 public:
  // 1 when the device was found, reset and bound, else 0 (error text set).
  int Open(int product_id);
  void Close();
  int IsOpen() const;
  // Frames and writes one packet; length 0 takes the text's own length (at most 1,042 bytes).
  // 1 on success.
  int SendCommand(std::string_view text, int length = 0);
  // Waits up to `timeout_ms` (ending early on a stop) for one packet and puts its payload into
  // `out`: the payload length, 0 on time-out, stop or a malformed packet.
  int ReceiveReply(std::string& out, int timeout_ms, std::stop_token stop = {});
  const std::string& ErrorText() const { return error_; }

  // The transport every Open makes (the real bus unless a test installs a loop-back one).
  using TransportFactory = std::function<std::unique_ptr<platform::usb::Transport>()>;
  static void SetTransportFactory(TransportFactory factory);

 private:
  int WritePacket(const std::uint8_t* bytes, std::size_t count);
  // Bytes of one received packet (at most 1,048), 0 on time-out or failure.
  int ReadPacket(std::uint8_t* buffer, int timeout_ms, std::stop_token stop);

  // Released with the link at process exit as well, so an instrument left open is not held
  // by a program that has ended.
  std::unique_ptr<platform::usb::Transport> transport_;
  std::string error_;
};

extern XriteUsbLink XriteLink;

// The packet for a payload (what SendCommand writes).
std::string XritePacket(std::string_view payload);

}  // namespace instruments
