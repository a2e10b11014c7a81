#pragma once
// The device end of a pseudo-terminal pair: a simulated instrument or scale holds the
// master, and the program opens the slave path as its serial port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace instruments::sim {

class PtyDevice {
 public:
  PtyDevice();  // raw mode; slave_path() is empty when no pair could be made
  ~PtyDevice();
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;

  const std::string& slave_path() const { return slave_; }

  // Writes every byte (false when the pair is gone).
  bool Send(std::string_view bytes);
  // Writes the bytes only when the line can take them now (a device that streams must not
  // block while nobody reads); false when it cannot.
  bool TrySend(std::string_view bytes);
  // What the program sent: up to `n` bytes, waiting at most `timeout_ms` in all.
  std::string Receive(std::size_t n, std::uint32_t timeout_ms);
  // Bytes up to and including the first of `terminators`, or what came within `timeout_ms`.
  std::string ReceiveUntil(std::string_view terminators, std::uint32_t timeout_ms);

  // Hangs up the master: the program's end sees a dead line.
  void Close();

 private:
  int master_ = -1;
  std::string slave_;
};

}  // namespace instruments::sim
