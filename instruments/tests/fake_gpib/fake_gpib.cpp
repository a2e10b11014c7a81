// A GP-IB library for tests, with linux-gpib's calls: it records what is sent and answers
// reads from lines the test queues; an empty queue times out.

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace {
constexpr int kErr = 1 << 15, kTimo = 1 << 14, kEnd = 1 << 13, kSrqi = 1 << 12, kCmpl = 1 << 8;
constexpr int kEarg = 4, kEabo = 6, kEnol = 2;
// Results of the latest call, shared by all descriptors and read back through the ThreadIb
// functions. The srq bit is kept apart because Done and Fail rebuild status from nothing on each
// call.
int status = 0, error = 0, srq = 0;
long count = 0;
std::deque<std::string> replies;
std::string log;

// Leaves error as it was, so its value means something only while kErr is set in status.
void Done(long n) {
  status = kCmpl | srq;
  count = n;
}
void Fail(int e) {
  status = kErr | srq | (e == kEabo ? kTimo : 0);
  error = e;
  count = 0;
}
void Log(const std::string& entry) { log += entry + "|"; }
}  // namespace

extern "C" {
int ibdev(int board, int pad, int, int timeout, int eoi, int eos) {
  Log("dev " + std::to_string(board) + "," + std::to_string(pad) + " tmo " + std::to_string(timeout) + " eoi " +
      std::to_string(eoi) + " eos " + std::to_string(eos));
  // Board 9 stands for a board that cannot be opened; any other number yields the same descriptor,
  // 3.
  if (board == 9) {
    Fail(kEnol);
    return -1;
  }
  Done(0);
  return 3;
}
int ibonl(int ud, int online) {
  Log("onl " + std::to_string(ud) + "," + std::to_string(online));
  Done(0);
  return status;
}
int ibtmo(int, int code) {
  Log("tmo " + std::to_string(code));
  Done(0);
  return status;
}
int ibwrt(int, const void* data, long n) {
  Log("wrt " + std::string(static_cast<const char*>(data), static_cast<std::size_t>(n)));
  Done(n);
  return status;
}
int ibrd(int, void* buffer, long n) {
  if (replies.empty()) {
    Fail(kEabo);
    return status;
  }
  const std::string line = replies.front();
  // The whole line leaves the queue even when the buffer is smaller: reading "ABCDEF" with n = 4
  // delivers "ABCD", and the next read starts with the next queued line.
  replies.pop_front();
  const long taken = std::min<long>(n, static_cast<long>(line.size()));
  std::memcpy(buffer, line.data(), static_cast<std::size_t>(taken));
  Done(taken);
  // Has to follow Done, which overwrites status and would drop the end bit.
  status |= kEnd;
  return status;
}
int ibask(int board, int option, int* value) {
  if (board != 0) {
    Fail(kEarg);
    return status;
  }
  *value = option == 0x1 ? 21 : 1;  // own address 21, system controller
  Done(0);
  return status;
}
int ThreadIbsta() { return status; }
int ThreadIberr() { return error; }
long ThreadIbcntl() { return count; }
void SendList(int board, const unsigned short* listeners, const void* data, long n, int eot) {
  std::string to;
  for (; *listeners != 0xffff; ++listeners) to += std::to_string(*listeners) + ";";
  Log("send " + std::to_string(board) + " " + to + " " + std::string(static_cast<const char*>(data), n) + " eot " +
      std::to_string(eot));
  Done(n);
}
void Receive(int, unsigned short address, void* buffer, long n, int termination) {
  Log("receive " + std::to_string(address) + " term " + std::to_string(termination));
  // Reads through ibrd, which writes no log entry of its own, so the call is logged once.
  ibrd(0, buffer, n);
}
void Trigger(int, unsigned short address) {
  Log("trigger " + std::to_string(address));
  Done(0);
}
void ReadStatusByte(int, unsigned short address, short* result) {
  *result = address == 5 ? 0x41 : 0x01;
  Done(0);
}

void FakeGpibQueue(const char* line) { replies.emplace_back(line); }
// Takes effect with the next call that sets status, and stays until it is switched off or reset.
void FakeGpibSetSrq(int on) { srq = on ? kSrqi : 0; }
// The calls since the last read of the log, each ended by '|'.
const char* FakeGpibLog() {
  static std::string last;
  // The copy keeps the returned pointer valid after the log is cleared, until the next call of
  // this function.
  last = log;
  log.clear();
  return last.c_str();
}
void FakeGpibReset() {
  replies.clear();
  log.clear();
  srq = 0;
  status = error = 0;
}
}
