/*
 * Forwards the layer's calls to whichever board object is installed, turns board return codes into
 * message lines and hands out the single right to drive the goniometer. The installed board sits
 * behind a mutex of its own that is held only while the pointer is copied or swapped; the exchange
 * mutex is the one a caller keeps across a command and its reply lines. Replies, levels and
 * encoder angles land in shared buffers, so they have to be used before that mutex is released.
 * The activity flag is independent of both mutexes and says who may start a job, not who may talk
 * on the bus.
 */
#include "instruments/gonio/gpib_layer.h"

#include <atomic>
#include <cstring>

#include "core/data/state/gonio_state.h"

namespace instruments::gonio {

char GpibReplyBuffer[kGpibReplySize];

namespace {

// The layer as the system leaves it: every operation returns at once without effect.
class EmptyBoard final : public GpibBoard {
 public:
  int Open() override { return kGpibNoBoard; }
  void Close() override {}
  int SetTimeout(int) override { return 0; }
  int SetWaitMode(int) override { return 0; }
  int Send(std::string_view) override { return 0; }
  // The 0 does not mean that a line arrived: `reply` keeps its former text. Only Open and the
  // interface test's operations reveal that no board is there.
  int WaitReply(char*, std::size_t) override { return 0; }
  void ReadLevel(int[35][3]) override {}
  void ReadEncoder(double[3]) override {}
  int InitialiseBoard(int&, int&) override { return kGpibNoBoard; }
  int Talk(std::span<const int>, std::string_view, int) override { return kGpibNoBoard; }
  int Listen(std::span<const int>, std::span<char>, int& length, int) override {
    length = 0;
    return kGpibNoBoard;
  }
  int DeviceGet(int) override { return kGpibNoBoard; }
  int SerialPoll(std::span<const int>, int (&)[kGpibPollEntries]) override { return kGpibNoBoard; }
};

std::mutex board_mutex;
std::shared_ptr<GpibBoard> installed;
// Kept apart from `installed` as an atomic, so that GpibBoardPresent answers without waiting for a
// running exchange.
std::atomic<bool> present{false};
std::atomic<int> activity{0};

// Returns a counted copy, so the board stays alive until the forwarded call ends even if another
// thread installs a different one meanwhile. The empty board is made on first use, hence the
// result is never null.
std::shared_ptr<GpibBoard> Board() {
  std::lock_guard lock(board_mutex);
  if (!installed) installed = std::make_shared<EmptyBoard>();
  return installed;
}

}  // namespace

// Taking the exchange mutex first keeps a swap from falling between a command and its reply. The
// order of the two locks matters: a thread inside an exchange already holds the first when Board()
// takes the second, so the reverse order here could deadlock.
void InstallGpibBoard(std::shared_ptr<GpibBoard> board) {
  std::lock_guard exchange(GpibExchangeMutex());
  std::lock_guard lock(board_mutex);
  // Has to come before the next statement, which moves `board` away and leaves it null.
  present = board != nullptr;
  installed = board ? std::move(board) : std::make_shared<EmptyBoard>();
}

bool GpibBoardPresent() { return present; }

std::recursive_mutex& GpibExchangeMutex() {
  // Recursive, so a thread that already holds it can call a function that locks it again, such as
  // InstallGpibBoard.
  static std::recursive_mutex mutex;
  return mutex;
}

int GpibOpen() { return Board()->Open(); }
void GpibClose() { Board()->Close(); }
int GpibSetTimeout(int milliseconds) { return Board()->SetTimeout(milliseconds); }
int GpibSetWaitMode(int mode) { return Board()->SetWaitMode(mode); }
int GpibSendCommand(std::string_view command) { return Board()->Send(command); }
int GpibWaitReply() { return Board()->WaitReply(GpibReplyBuffer, kGpibReplySize); }
void GpibReadLevel() { Board()->ReadLevel(core::GonioMachineState.LevelTable); }
void GpibReadEncoder() { Board()->ReadEncoder(core::GonioMachineState.EncoderAngles); }

int GpibInitialiseBoard(int& own_address, int& not_master) { return Board()->InitialiseBoard(own_address, not_master); }
int GpibTalk(std::span<const int> addresses, std::string_view data, int delimiter) {
  return Board()->Talk(addresses, data, delimiter);
}
int GpibListen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter) {
  return Board()->Listen(addresses, buffer, length, delimiter);
}
int GpibDeviceGet(int address) { return Board()->DeviceGet(address); }
int GpibSerialPoll(std::span<const int> addresses, int (&poll)[kGpibPollEntries]) {
  return Board()->SerialPoll(addresses, poll);
}

int GpibErrorText(std::string_view prefix, int code, std::string& out) {
  // Example: 0x1FE has the low byte 254, which selects the time-out text; 0x100 then appends the
  // SRQ note and the result is 1. kGpibNoBoard, being -1, has the low byte 255 and so takes the
  // parameter error text without a status note.
  const int r = code & 0xFF;
  const char* text = nullptr;
  switch (r) {
    case 0:
    case 1:
    case 2:
      text = " : 正常終了しました。";
      break;
    case 3:
      text = " : FIFO内にデータが残っています。";
      break;
    case 80:
      text = " : I/Oアドレスエラーです。[Config.exe]で確認してください。";
      break;
    case 82:
      text = " : レジストリ設定エラーです。[Config.exe]で確認してください。";
      break;
    case 128:
      text = " : 受信容量を超えたかSRQを受信していません。";
      break;
    case 200:
      text = " : スレッドが作成できません。";
      break;
    case 201:
      text = " : 他のイベントが実行中です｡";
      break;
    case 210:
      text = " : DMAが設定できません｡";
      break;
    case 240:
      text = " : Escキーが押されました。";
      break;
    case 241:
      text = " : ファイル入出力エラーです。";
      break;
    case 242:
      text = " : アドレス指定が間違っています。";
      break;
    case 243:
      text = " : バッファ指定エラーです。";
      break;
    case 244:
      text = " : 配列サイズエラーです。";
      break;
    case 245:
      text = " : バッファが小さすぎます。";
      break;
    case 246:
      text = " : 不正なオブジェクト名です。";
      break;
    case 247:
      text = " : デバイス名の横のチェックが無効です。";
      break;
    case 248:
      text = " : 不正なデータ型です。";
      break;
    case 249:
      text = " : これ以上デバイスを追加できません。";
      break;
    case 250:
      text = " : デバイス名が見つかりません。";
      break;
    case 251:
      text = " : デリミタがデバイス間で違っています。";
      break;
    case 252:
      text = " : GPIBエラーです。";
      break;
    case 253:
      text = " : デリミタのみを受信しました。";
      break;
    case 254:
      text = " : タイムアウトしました。";
      break;
    case 255:
      text = " : パラメータエラーです。";
      break;
    default:
      break;
  }
  if (text) out = std::string(prefix) + text;
  switch (code & 0xFF00) {
    case 0x100:
      out += " -- [SRQ]を受信<STATUS>";
      break;
    case 0x200:
      out += " -- [IFC]を受信<STATUS>";
      break;
    case 0x300:
      out += " -- [SRQ]と[IFC]を受信<STATUS>";
      break;
    default:
      break;
  }
  return r < 3 ? 0 : 1;
}

std::optional<GonioActivity> GonioActivity::TryBegin(GonioActivityKind kind) {
  int expected = 0;
  // The exchange succeeds only from 0, the value of kNone, so of two threads starting together one
  // wins and the other gets nullopt. kNone itself is refused because storing it would create an
  // owner while the flag still reads free.
  if (kind == GonioActivityKind::kNone || !activity.compare_exchange_strong(expected, static_cast<int>(kind))) {
    return std::nullopt;
  }
  return GonioActivity(true);
}

GonioActivityKind GonioActivity::Current() { return static_cast<GonioActivityKind>(activity.load()); }

// Ownership leaves the source, so destroying the emptied temporary on the way into the optional
// does not free the goniometer.
GonioActivity::GonioActivity(GonioActivity&& other) noexcept : owns_(other.owns_) { other.owns_ = false; }

GonioActivity::~GonioActivity() {
  // Release is not tied to the thread that began the activity: an owner may be moved into a worker
  // and end there.
  if (owns_) activity = 0;
}

}  // namespace instruments::gonio
