#pragma once
// The GP-IB call layer to the goniospectrophotometer: eight operations over whatever board
// binding is installed, one reply buffer, and the texts of the board's return codes.
//
// No board library is bound in this system: the installed binding is empty, its operations
// return at once and write nothing, and GpibOpen reports that there is no board, so that a
// run refuses to measure instead of storing zeros. A binding (or the goniometer simulator)
// is installed with InstallGpibBoard.
//
// Every exchange holds GpibExchangeMutex() from the first operation to its last reply line,
// so that the measurement worker, the monitors and the handlers never read one another's
// replies; one activity at a time drives the goniometer (GonioActivity).

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace instruments::gonio {

inline constexpr int kGpibNoBoard = -1;
// What the interface test says when the empty binding is installed.
inline constexpr const char* kGpibNoBoardText = "No GP-IB board is bound.";

// Message delimiters of the interface test: 0 none, 1 CR+LF, 2 CR, 3 LF.
inline constexpr int kGpibDelimiterNone = 0, kGpibDelimiterCrLf = 1, kGpibDelimiterCr = 2, kGpibDelimiterLf = 3;
// Entries of a serial poll's status table (entry 0 the index of the device that answered).
inline constexpr int kGpibPollEntries = 16;

class GpibBoard {
 public:
  virtual ~GpibBoard() = default;
  virtual int Open() = 0;
  virtual void Close() = 0;
  virtual int SetTimeout(int milliseconds) = 0;
  // 0 prepare an exchange, 1 wait for the command's completion, 2 the next line of a reply.
  virtual int SetWaitMode(int mode) = 0;
  virtual int Send(std::string_view command) = 0;
  // Leaves the received line, zero-terminated, in `reply`.
  virtual int WaitReply(char* reply, std::size_t size) = 0;
  virtual void ReadLevel(int level[35][3]) = 0;
  virtual void ReadEncoder(double angles[3]) = 0;

  // The interface test's operations. Each answers a board return code as GpibErrorText
  // reads it, or kGpibNoBoard when no board is bound. `addresses` are the bus addresses of
  // one transfer, the talker first.
  // The board's own address and whether it is not the system controller (1).
  virtual int InitialiseBoard(int& own_address, int& not_master) = 0;
  virtual int Talk(std::span<const int> addresses, std::string_view data, int delimiter) = 0;
  // At most `buffer.size()` - 1 bytes, zero-terminated; `length` is the count received.
  virtual int Listen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter) = 0;
  // The device trigger of the device at `address`.
  virtual int DeviceGet(int address) = 0;
  // poll[0] = the index in `addresses` (from 1) of the device requesting service, poll[k] the
  // status byte of the device at index k.
  virtual int SerialPoll(std::span<const int> addresses, int (&poll)[kGpibPollEntries]) = 0;
};

// nullptr installs the empty binding again.
void InstallGpibBoard(std::shared_ptr<GpibBoard> board);
// False while the empty binding is installed.
bool GpibBoardPresent();

inline constexpr std::size_t kGpibReplySize = 256;
// The most recent reply line. Read by the thread that holds the exchange mutex.
extern char GpibReplyBuffer[kGpibReplySize];

std::recursive_mutex& GpibExchangeMutex();

// kGpibNoBoard with the empty binding.
int GpibOpen();
void GpibClose();
int GpibSetTimeout(int milliseconds);
int GpibSetWaitMode(int mode);
int GpibSendCommand(std::string_view command);
int GpibWaitReply();
void GpibReadLevel();    // into GonioMachineState.LevelTable
void GpibReadEncoder();  // into GonioMachineState.EncoderAngles

// The interface test's board operations through the installed binding; kGpibNoBoard with
// the empty binding, which performs nothing.
int GpibInitialiseBoard(int& own_address, int& not_master);
int GpibTalk(std::span<const int> addresses, std::string_view data, int delimiter);
int GpibListen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter);
int GpibDeviceGet(int address);
int GpibSerialPoll(std::span<const int> addresses, int (&poll)[kGpibPollEntries]);

// The message line of a board return code: the low byte is the result (0..2 normal end),
// the second byte the SRQ (0x100) and IFC (0x200) bits. 0 for a normal end, else 1; a code
// without a text leaves `out` as it was before the status bits are appended.
int GpibErrorText(std::string_view prefix, int code, std::string& out);

// What drives the goniometer now. Only one activity at a time: a second is refused.
enum class GonioActivityKind { kNone, kMeasurement, kSimulation, kCalibration, kPositioning, kMaintenance };

class GonioActivity {
 public:
  // An owner of the goniometer, or nullopt while another activity holds it.
  static std::optional<GonioActivity> TryBegin(GonioActivityKind kind);
  static GonioActivityKind Current();
  // The text shown when an activity is refused.
  static constexpr const char* kBusyText = "The goniometer is busy.";

  GonioActivity(GonioActivity&& other) noexcept;
  GonioActivity& operator=(GonioActivity&&) = delete;
  GonioActivity(const GonioActivity&) = delete;
  ~GonioActivity();

 private:
  explicit GonioActivity(bool owns) : owns_(owns) {}
  bool owns_;
};

}  // namespace instruments::gonio
