#pragma once
// The electronic scales: one command to the scale of a code, turned into core::ScaleReading,
// the scale reader thread of the weighing windows, and a one-shot connection test.

#include <cstdint>
#include <string>
#include <string_view>

namespace instruments {

// Command numbers.
inline constexpr int kScaleZero = 0;
inline constexpr int kScaleReadContinuous = 1;
inline constexpr int kScaleReadFresh = 2;
inline constexpr int kScaleCalibrate = 3;
inline constexpr int kScalePreset = 9;
inline constexpr int kScaleDisplayText = 10;
inline constexpr int kScaleEnd = 11;
inline constexpr int kScaleListen = 12;

// 0 the command completed (also for a reply too long or without a recognised status), 1 the
// line failed, nothing (or only part of a line) arrived within the line's time-outs, or the
// code names no scale. The scale port must be open.
int ScaleCommand(int code, int command);
// ScaleCommand with core::CurrentScaleModel and core::DeviceOperationCode.
int RunCurrentScaleCommand();

// The bytes a command sends to a scale (empty: none); `display` is the display scale's text.
std::string ScaleCommandBytes(int code, int command, double preset, int precision, std::string_view display);

// Parses one reply line of `code` for command 1 or 2 (or 12): status and value text as the
// scale's table gives them.
struct ScaleParse {
  int status = 0;
  std::string value;
  char key = 0;
};
ScaleParse ParseScaleReply(int code, int command, std::string_view reply);
// The number at the start of a value text (blanks, then an optional sign); 0.0 for none.
double LeadingNumber(std::string_view text);

// The scale reader thread over core::ScaleThreadMode (0 zero until a stable 0.0, 1 read
// continuously, 2 read until stable). Start stops a running one first; Stop requests a stop,
// interrupts the line, joins, and returns the exit code (0).
void StartScaleReaderThread();
int StopScaleReaderThread();
bool ScaleReaderRunning();
// How long the thread tries to open the port, in attempts 200 ms apart.
inline constexpr int kScaleOpenAttempts = 10;

// 0 when the scale answered a fresh read, -1 otherwise (after the message).
int CheckScaleConnection();

}  // namespace instruments
