#pragma once
// The colour-sensor library that speaks the CM-3600d's protocol, bound at run time by its
// name ("Dravik"). Without the library every call answers -3 (communication failure), so the
// callers report the instrument as switched off. Calls never overlap (the measurement window
// and the reader thread take turns). The library's error texts are shown through
// platform::prompt::MessageBox.

namespace instruments {

// port 1..99 (COM1..COM99), baud 1200..19200: 0, or -3. Also registers the CM-3600d reader pass.
int SensorOpenToCmd(int port, int baud);
// One command; the reply is copied with its terminator when it fits in `length` bytes,
// else exactly `length` bytes. The library's result code, or -3 without the library.
int SensorSendToCmd(const char* command, char* reply, int length);
// 0, or -3.
int SensorCloseToCmd(int port);

// Forgets the bound library, so that the next call looks for it again (tests install one).
void UnloadSensorLibrary();

}  // namespace instruments
