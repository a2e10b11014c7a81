#pragma once
// The colour-sensor library that speaks the CM-3600d's protocol, bound at run time by its
// name ("Dravik"). Without the library every call answers -3 (communication failure), so the
// callers report the instrument as switched off. User-interface thread; calls never overlap.

namespace instruments {

// port 1..99 (COM1..COM99), baud 1200..19200: 0, or -3.
int SensorOpenToCmd(int port, int baud);
// One command; the reply is copied with its terminator when it fits in `length` bytes,
// else exactly `length` bytes. The library's result code, or -3 without the library.
int SensorSendToCmd(const char* command, char* reply, int length);
// 0, or -3.
int SensorCloseToCmd(int port);

// Forgets the bound library, so that the next call looks for it again (tests install one).
void UnloadSensorLibrary();

}  // namespace instruments
