#pragma once
// Serial ports over termios, with the line settings and time-out rules of the Windows
// communications API, so that the drivers carry their settings tables over unchanged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
// DtrDsr has no kernel support on Linux: Write holds back while the device reports DSR
// down (within the write time-out), and DTR stays raised.
enum class FlowControl { None, RtsCts, XonXoff, DtrDsr };

struct LineSettings {
  int baud = 9600;
  int data_bits = 8;  // 5 to 8
  Parity parity = Parity::None;
  StopBits stop_bits = StopBits::One;  // one and a half only with 5 data bits
  FlowControl flow = FlowControl::None;
  // With a parity: a received byte whose parity is wrong reads as 0 rather than as the byte
  // it was garbled into.
  bool check_parity = false;
};

// The Windows time-out record, in milliseconds; 0 means "not used".
// Read: the total limit is read_total_multiplier * n + read_total_constant from the start
// of the call, the interval limit runs between two received bytes (from the first byte on).
// All zero: a read returns only when n bytes have arrived.
// read_interval = kMaxTimeout with both totals 0: return at once with what is there.
// read_interval = kMaxTimeout with a total below kMaxTimeout: return as soon as anything is
// there, or after the total (the constant alone when the multiplier is kMaxTimeout).
// Write: the total limit alone; all zero waits until everything is written.
struct Timeouts {
  std::uint32_t read_interval = 0;
  std::uint32_t read_total_multiplier = 0;
  std::uint32_t read_total_constant = 0;
  std::uint32_t write_total_multiplier = 0;
  std::uint32_t write_total_constant = 0;
};
inline constexpr std::uint32_t kMaxTimeout = 0xFFFFFFFFu;  // MAXDWORD; also "no limit"

// One open serial device. Movable, not copyable; closes on destruction.
// One thread at a time uses a port, except Interrupt(), which any thread may call to free a
// reader blocked in Read, Write or WaitForByte (a port has no forced thread termination).
class Port {
 public:
  Port();
  ~Port();
  Port(Port&&) noexcept;
  Port& operator=(Port&&) noexcept;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  // "COM3", "\\.\COM3" (see DevicePathForPort) or a device path such as "/dev/ttyUSB0".
  // Exclusive: a port that another opener holds fails. The line starts raw, 8N1, with the
  // device's present speed, no flow control and all-zero time-outs.
  bool Open(const std::string& name, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;
  // The device path of the open port (empty when closed).
  const std::string& path() const;

  // False for a rate, data-bit count or stop-bit choice the device does not take; the
  // line then keeps its previous settings.
  bool Configure(const LineSettings& settings);
  bool SetTimeouts(const Timeouts& timeouts);
  Timeouts timeouts() const;

  // Bytes read or written before the time-outs ended the call, or -1 when the port is
  // closed, failed, or was interrupted.
  long Read(void* buffer, std::size_t n);
  long Write(const void* data, std::size_t n);

  // Discards the received bytes not yet read and/or the bytes not yet sent.
  bool Purge(bool rx, bool tx);
  long BytesAvailable() const;

  // A device without modem-control lines (a pseudo-terminal) takes these as no-ops.
  bool SetDtr(bool on);
  bool SetRts(bool on);
  // The device's DSR line (false when the port is closed); a device without modem-control
  // lines counts as up.
  bool DsrUp() const;

  // Waits for a received byte (true at once when one is waiting); false after timeout_ms,
  // or when closed or interrupted. kMaxTimeout waits without limit.
  bool WaitForByte(std::uint32_t timeout_ms);

  // Ends a blocking call in progress on another thread and makes every later one fail at
  // once, until ClearInterrupt() (or the next Open).
  void Interrupt();
  void ClearInterrupt();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// COM port number -> device path: environment ORBANTH_COM<n> if set, else the mapping set
// by the program, else /dev/ttyS<n-1>. An empty path removes the program's mapping.
void SetComPortPath(int n, std::string path);
// "COM3", "com3", "\\.\COM12" and "COM3:" name port numbers; anything else is taken as a
// device path and returned unchanged.
std::string DevicePathForPort(const std::string& name);

}  // namespace platform::serial
