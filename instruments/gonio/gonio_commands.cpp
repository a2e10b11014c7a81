/*
 * Builds the goniometer's command texts, exchanges them over GPIB and parses the fixed columns of
 * the replies. An exchange sets the timeout, sends the command and waits, all under one mutex,
 * because the reply buffer is shared and must be parsed before the next line arrives. The homing
 * and filter functions send their commands this way and keep the recorded machine state in step.
 */
#include "instruments/gonio/gonio_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gpib_layer.h"

namespace instruments::gonio {

namespace {

std::string Text(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Characters [first, first + n) of a reply line, copied into a zeroed buffer.
std::string Field(const char* line, int first, int n) {
  // The zeroed buffer ends the text, so n may be at most 15. A line shorter than `first` gives an
  // empty text, which atoi and atof turn into 0.
  char buffer[16] = {};
  const std::size_t length = strnlen(line, kGpibReplySize);
  for (int i = 0; i < n && static_cast<std::size_t>(first + i) < length; ++i) buffer[i] = line[first + i];
  return buffer;
}

// The caller must hold the exchange mutex. Wait mode 1 is left for the single reply of
// SendGonioCommand; MeasureOnce and LevelTest go on to NextLine, which sets mode 2 before each
// line.
void Prepare(std::string_view command) {
  GpibSetWaitMode(0);
  GpibSetTimeout(CommandTimeout(command));
  GpibSendCommand(command);
  GpibSetWaitMode(1);
}

// The next line of a multi-line reply.
int NextLine() {
  GpibSetWaitMode(2);
  return GpibWaitReply();
}

}  // namespace

int CommandTimeout(std::string_view c) {
  if (c.size() >= 2 && (c[0] == 'A' || c[0] == 'B') && c[1] >= '1' && c[1] <= '5') return 6000;
  if (c.starts_with("M1") || c.starts_with("M2") || c.starts_with("N1") || c.starts_with("N2")) return 20000;
  if (c == "CAW" || c == "MEA" || c == "TST") return 10000;
  return 1000;  // G1N, G1F, OPN, CLO, RAG, IAG
}

// Rounds to tenths of a degree: 44.96 gives 449.6, then 450 and "M10450" for arm 1, where
// ArmCommandTruncated gives "M10449".
std::string ArmCommandRounded(int arm, double angle) {
  if (angle < 0) angle += 360;
  char text[32];
  std::snprintf(text, sizeof text, "%4.0f", static_cast<float>(angle) * 10.0f);
  return Text(arm == 1 ? "M1%04d" : "M2%04d", std::atoi(text));
}

std::string ArmCommandTruncated(int arm, double angle) {
  // The argument carries no sign: a negative angle is the same arm position one turn on.
  if (angle < 0) angle += 360;
  return Text(arm == 1 ? "M1%04d" : "M2%04d", static_cast<int>(angle * 10));
}

// Corrects by one turn at most: 370 becomes 10 and -30 becomes 330, while exactly 360 stays and is
// sent as 3600.
std::string ArmCommandWrapped(int arm, double angle) {
  if (angle < 0) angle += 360;
  if (angle > 360) angle -= 360;
  return ArmCommandTruncated(arm, angle);
}

// The sign goes into the letter and the digits hold the size: -250 on axis 1 gives "N1B00250".
// Zero steps give no command, and callers then send nothing.
std::optional<std::string> StepCommand(int axis, int steps) {
  if (steps == 0) return std::nullopt;
  const char* format = axis == 1 ? (steps > 0 ? "N1F%05d" : "N1B%05d") : (steps > 0 ? "N2F%05d" : "N2B%05d");
  return Text(format, std::abs(steps));
}

int StepsFor(double difference, double step_angle) {
  if (step_angle == 0 || !std::isfinite(difference / step_angle)) return 0;
  // The cast drops the fraction towards zero: a difference of 1.0 with a step of 0.3 gives 3
  // steps, and -1.0 gives -3.
  return static_cast<int>(difference / step_angle);
}

int ParseStatusLine(const char* line) {
  const std::string s = Field(line, 0, 3);
  if (!s.empty() && s[0] == '$') return 0;
  if (s == "EO1") return 1;
  if (s == "EO2") return 2;
  if (s == "EO3") return 3;
  return -1;
}

double ParseDataValue(const char* line) { return std::atof(Field(line, 5, 5).c_str()); }
int ParseDataCount(const char* line) { return std::atoi(Field(line, 5, 5).c_str()); }
// The text "0455" gives 455, which is 45.5 degrees.
int ParseAngleTenths(const char* line) { return std::atoi(Field(line, 0, 4).c_str()); }

int SendGonioCommand(std::string_view command) {
  std::lock_guard lock(GpibExchangeMutex());
  Prepare(command);
  return GpibWaitReply();
}

MeasureReply MeasureOnce() {
  std::lock_guard lock(GpibExchangeMutex());
  MeasureReply reply;
  Prepare("MEA");
  reply.wait_result |= NextLine();
  reply.status = ParseStatusLine(GpibReplyBuffer);
  for (double& v : reply.readings) {
    // The results are joined with OR, so one failed line leaves the whole reply marked. Reading
    // goes on regardless, so the values count only when wait_result is 0.
    reply.wait_result |= NextLine();
    v = ParseDataValue(GpibReplyBuffer);
  }
  return reply;
}

LevelReply LevelTest() {
  std::lock_guard lock(GpibExchangeMutex());
  LevelReply reply;
  Prepare("TST");
  reply.wait_result |= NextLine();
  reply.status = ParseStatusLine(GpibReplyBuffer);
  int* blocks[3] = {reply.dark, reply.reference, reply.sample};
  for (int block = 0; block < 3; ++block) {
    if (block > 0) reply.wait_result |= NextLine();  // a separator line, not used
    for (int b = 0; b < kReadingBands; ++b) {
      reply.wait_result |= NextLine();
      blocks[block][b] = ParseDataCount(GpibReplyBuffer);
      // The shared table is indexed band first and block second, the other way round from the
      // reply's arrays.
      core::GonioMachineState.LevelTable[b][block] = blocks[block][b];
    }
  }
  return reply;
}

int ReadReceiverEncoder() {
  // Held beyond the exchange so that the buffer is parsed before another thread can refill it.
  // SendGonioCommand locks the same mutex again, so it has to be recursive.
  std::lock_guard lock(GpibExchangeMutex());
  SendGonioCommand("RAG");
  return ParseAngleTenths(GpibReplyBuffer);
}

int ReadIlluminantEncoder() {
  std::lock_guard lock(GpibExchangeMutex());
  SendGonioCommand("IAG");
  return ParseAngleTenths(GpibReplyBuffer);
}

void HomeTilt() {
  auto& state = core::GonioMachineState;
  if (state.OptionUnit != core::kOptionTilt && state.OptionUnit != core::kOptionTiltRotate) return;
  SendGonioCommand("N1Z");
  const int offset = state.OptionUnit == core::kOptionTilt ? core::AxisHomeOffsets[2] : core::AxisHomeOffsets[0];
  if (auto c = StepCommand(1, offset)) SendGonioCommand(*c);
  // Zero means the home mark plus the offset just travelled; later tilt moves are computed as
  // differences from this value.
  state.TiltRotatePosition[0] = 0;
}

void HomeRotation() {
  auto& state = core::GonioMachineState;
  if (state.OptionUnit != core::kOptionTiltRotate) return;
  SendGonioCommand("N2Z");
  if (auto c = StepCommand(2, core::AxisHomeOffsets[1])) SendGonioCommand(*c);
  state.TiltRotatePosition[1] = 0;
}

void ResetFilters() {
  // G1F comes last, which agrees with the G1 state of 0 recorded below.
  for (const char* c : {"A1", "B1", "G1N", "G1F"}) SendGonioCommand(c);
  auto& state = core::GonioMachineState;
  state.SampleNdFilter = 0;
  state.ReferenceNdFilter = 0;
  state.G1FilterOn = 0;
}

}  // namespace instruments::gonio
