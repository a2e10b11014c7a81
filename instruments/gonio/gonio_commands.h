#pragma once
// The goniometer's ASCII command set over the GP-IB layer: command texts and their
// arguments, the time-out of each, the exchange pattern, and the parsing of the replies.

#include <optional>
#include <string>
#include <string_view>

namespace instruments::gonio {

inline constexpr int kReadingBands = 35;

// The time-out of a command text in milliseconds.
int CommandTimeout(std::string_view command);

// Arm commands: arm 1 the receiver ("M1"), 2 the illuminant ("M2"). Three rounding rules:
// the measurement sequence and the calibration geometries wrap a negative angle by +360
// and round single-precision angle x 10 through "%4.0f"; the fixed positions and the
// simulation truncate angle x 10 (a negative angle wrapped by +360 first); the maintenance
// dialog truncates after wrapping into 0..360.
std::string ArmCommandRounded(int arm, double angle);
std::string ArmCommandTruncated(int arm, double angle);
std::string ArmCommandWrapped(int arm, double angle);

// Relative stage steps: axis 1 tilt ("N1"), 2 rotation ("N2"); "F" forward for a positive
// count, "B" with the magnitude for a negative one, nothing for 0.
std::optional<std::string> StepCommand(int axis, int steps);
// The angle difference over the step angle, truncated toward zero (0 for a zero step angle).
int StepsFor(double difference, double step_angle);

// Reply parsing: status 0 "$", 1..3 "EO1".."EO3", else -1; a data line's characters 5..9;
// an angle line's characters 0..3 in tenths of a degree.
int ParseStatusLine(const char* line);
double ParseDataValue(const char* line);
int ParseDataCount(const char* line);
int ParseAngleTenths(const char* line);

// One command through the five-step exchange; the result of the wait (0 when answered).
int SendGonioCommand(std::string_view command);

struct MeasureReply {
  int wait_result = 0;  // non-zero when a line did not arrive
  int status = -1;
  double readings[kReadingBands] = {};
};
MeasureReply MeasureOnce();  // "MEA"

struct LevelReply {
  int wait_result = 0;
  int status = -1;
  int dark[kReadingBands] = {}, reference[kReadingBands] = {}, sample[kReadingBands] = {};
};
LevelReply LevelTest();  // "TST"; also fills GonioMachineState.LevelTable

// "RAG" / "IAG": the encoder reading in tenths of a degree.
int ReadReceiverEncoder();
int ReadIlluminantEncoder();

// Home procedures (only with the unit fitted) and the filter reset ("A1", "B1", "G1N", "G1F").
void HomeTilt();
void HomeRotation();
void ResetFilters();

}  // namespace instruments::gonio
