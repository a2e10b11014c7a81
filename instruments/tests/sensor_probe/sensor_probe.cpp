// A colour-sensor library for tests: it answers the three calls as told and records them.

#include <cstring>

namespace {
int open_result = 0;
int last_open_port = 0, last_open_baud = 0, last_close_port = 0;
}  // namespace

extern "C" {
int OpenToCmd(int port, int baud) {
  last_open_port = port;
  last_open_baud = baud;
  return open_result;
}
int SendToCmd(const char* command, char* reply, int length) {
  const char* answer = std::strncmp(command, "IDR", 3) == 0 ? "OK00,1" : "ER00";
  std::strncpy(reply, answer, static_cast<std::size_t>(length));
  return answer[0] == 'O' ? 0 : -2;
}
int CloseToCmd(int port) {
  last_close_port = port;
  return 0;
}
void ProbeSetOpenResult(int result) { open_result = result; }
int ProbeLastOpenPort() { return last_open_port; }
int ProbeLastOpenBaud() { return last_open_baud; }
int ProbeLastClosePort() { return last_close_port; }
}
