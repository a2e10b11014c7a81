#pragma once
// The library's text commands and the export logic behind OpenToCmd, SendToCmd, CloseToCmd.

namespace sensorlib {

int DoOpenToCmd(int port, int baud);
int DoSendToCmd(const char* command, char* reply, int length);
int DoCloseToCmd(int port);

}  // namespace sensorlib
