#include "instruments/sim/instrument_simulators.h"

#include <cstdio>
#include <cstring>

namespace instruments::sim {
namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

double At(const Curves& curves, std::size_t c, int b) {
  return c < curves.size() && b < static_cast<int>(curves[c].size()) ? curves[c][b] : 0.0;
}

void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

}  // namespace

Curves RampCurves(int count, double base) {
  Curves curves(count, std::vector<double>(31));
  for (int c = 0; c < count; ++c)
    for (int b = 0; b < 31; ++b) curves[c][b] = base + c + b / 10.0;
  return curves;
}

std::string Ma68Block(const Curves& columns, int bands) {
  std::string block = "\r\n";
  for (int b = 0; b < bands; ++b) {
    // 400nm, then the five values 13 characters apart, then CR LF: 67 characters.
    std::string line = Format("%-6.0f", 400.0 + 10 * b);
    for (std::size_t g = 0; g < 5; ++g) {
      line += Format("%7.2f", At(columns, g, b));
      if (g < 4) line += "      ";
    }
    line += "\r\n";
    block += line;
  }
  return block;
}

std::string Ma68Simulator::Block() {
  std::string block = Ma68Block(columns_);
  std::lock_guard lock(mutex_);
  if (truncate_ && truncate_ < block.size()) block.resize(truncate_);
  return block;
}

void Ma68Simulator::Trigger() { device_.Send(Block()); }

void Ma68Simulator::TruncateBlocks(std::size_t length) {
  std::lock_guard lock(mutex_);
  truncate_ = length;
}

std::string Ma68Simulator::Answer(const std::string& command) {
  if (command == "ms\r\n") return Block();
  // The naming steps answer after the name, with an acknowledgement.
  if (command.size() == 22) return "OK\r\n";
  return {};
}

void KonicaSimulator::SetStatus(std::string status) {
  std::lock_guard lock(mutex_);
  status_ = std::move(status);
}

std::string KonicaSimulator::Answer(const std::string& command) {
  std::string status;
  {
    std::lock_guard lock(mutex_);
    status = status_;
  }
  if (model_ == 4) {
    if (command == "MES\r") {
      data_answers_ = 0;
      return status + "\r";
    }
    if (command == "&\r") {
      // Two answers per angle: the data, then one the program does not use.
      const int n = data_answers_++;
      if (n % 2 == 1) return "OK00,END\r";
      std::string line = "OK00,";
      for (int b = 0; b < 31; ++b) line += Format("%6.2f", At(curves_, n / 2, b)) + (b < 30 ? "," : "");
      return line + "\r";
    }
    if (command == "CAL\r" || command == "UZC\r") return status + "\r";
    return {};
  }
  if (command == "MES\r\n") {
    if (status.starts_with("ER")) return status + "\r\n\r";
    // Line 1: status, four fields, 31 values, four fields: 40 separators with its CR.
    std::string line1 = status + ",1,2,3,4";
    for (int b = 0; b < 31; ++b) line1 += "," + Format("%.2f", At(curves_, 0, b));
    line1 += ",36,37,38,39\r\n";
    std::string line2 = "0,1,2,3,4";
    for (int b = 0; b < 31; ++b) line2 += "," + Format("%.2f", At(curves_, 1, b));
    return line1 + line2 + "\r";
  }
  if (command == "UZC\r\n" || command == "CAL\r\n" || command == "CPS,0,1\r\n") return status + "\r";
  return {};
}

void I7Simulator::SetMeasureFlags(std::string flags) {
  std::lock_guard lock(mutex_);
  measure_flags_ = std::move(flags);
}

void I7Simulator::SetCalibrationFlags(std::string flags) {
  std::lock_guard lock(mutex_);
  calibration_flags_ = std::move(flags);
}

void I7Simulator::TruncateMeasurement(std::size_t length) {
  std::lock_guard lock(mutex_);
  truncate_ = length;
}

void I7Simulator::DropPrompt() {
  std::lock_guard lock(mutex_);
  prompt_ = false;
}

std::string I7Simulator::Answer(const std::string& command) {
  std::lock_guard lock(mutex_);
  if (command == "measure\r") {
    std::string answer = measure_flags_ + " measure result ";
    answer.resize(18, ' ');
    auto list = [&](int curve) {
      std::string text = "M,1,2,3";
      for (int b = 0; b < 31; ++b) text += "," + Format("%.2f", At(curves_, curve, b));
      return text + "\r\n";
    };
    answer += list(0);
    answer.resize(397, ' ');
    answer += list(1);
    if (truncate_ && truncate_ < answer.size()) answer.resize(truncate_);
    return prompt_ ? answer + ">" : answer;
  }
  if (command == "config -mode dual\r") return "OK\r";
  if (command == "whitecal\r" || command == "blackcal\r") return calibration_flags_ + " calibration\r";
  return {};
}

void CmM6Simulator::SetStoredRecords(int count) {
  std::lock_guard lock(mutex_);
  stored_ = count;
}

void CmM6Simulator::SetPollsToComplete(int polls) {
  std::lock_guard lock(mutex_);
  polls_to_complete_ = polls;
}

void CmM6Simulator::SetShortSpectra(int count) {
  std::lock_guard lock(mutex_);
  short_spectra_ = count;
}

std::string CmM6Simulator::Reply(std::string_view command, std::string_view data) {
  std::string reply(32, '\0');
  std::memcpy(reply.data(), command.data(), 4);
  PutU32(reply, 4, static_cast<std::uint32_t>(data.size() + 4));
  reply += data;
  std::uint32_t sum = 0;
  for (char ch : reply) sum += static_cast<std::uint8_t>(ch);
  reply.resize(reply.size() + 4);
  PutU32(reply, reply.size() - 4, sum);
  return reply;
}

std::optional<std::string> CmM6Simulator::TakeCommand(std::string& pending) {
  if (pending.size() < 8) return std::nullopt;
  const std::size_t length = 24 + GetU32(pending, 4);
  if (length > 66) {  // not a request: drop what came
    pending.clear();
    return std::nullopt;
  }
  if (pending.size() < length) return std::nullopt;
  std::string command = pending.substr(0, length);
  pending.erase(0, length);
  return command;
}

std::string CmM6Simulator::Answer(const std::string& packet) {
  const std::string_view command(packet.data(), 4);
  const std::uint32_t l = GetU32(packet, 4);
  const bool has_record = l % 4 == 2;
  std::vector<std::int32_t> params;
  std::uint16_t record = 0;
  std::size_t at = 20;
  for (std::size_t i = 0; i < l / 4; ++i) {
    params.push_back(static_cast<std::int32_t>(GetU32(packet, at)));
    at += 4;
    if (i == 0 && has_record) {
      record = static_cast<std::uint8_t>(packet[at]) | (static_cast<std::uint8_t>(packet[at + 1]) << 8);
      at += 2;
    }
  }
  std::lock_guard lock(mutex_);
  auto spectrum = [&](int set, int geometry) {
    std::string data;
    for (int b = 0; b < 31; ++b) {
      const double v = Value(set, geometry, b);
      char bytes[8];
      std::memcpy(bytes, &v, 8);
      data.append(bytes, 8);
    }
    std::string reply = Reply(command, data);
    if (short_spectra_ > 0) {
      --short_spectra_;
      reply.pop_back();
    }
    return reply;
  };
  if (command == "COMS" || command == "MEAS") {
    polls_ = 0;
    return Reply(command, std::string(4, '\0'));
  }
  if (command == "STSG") {
    ++polls_;
    std::string data(4, '\0');
    PutU32(data, 0, polls_to_complete_ >= 0 && polls_ >= polls_to_complete_ ? 1 : 0);
    return Reply(command, data);
  }
  if (command == "MSCG" && params.size() == 4) return spectrum(params[1], params[2]);
  if (command == "VALG") {
    if (!has_record && params.size() == 1) {
      std::string data(4, '\0');
      PutU32(data, 0, static_cast<std::uint32_t>(stored_));
      return Reply(command, data);
    }
    if (has_record && params.size() == 3 && params[0] == 11) return spectrum(params[1], params[2]);
    if (has_record && params.size() == 1 && params[0] == 10) {
      const char stamp[6] = {26, 12, 27, 9, 5, static_cast<char>(record)};
      return Reply(command, std::string_view(stamp, 6));
    }
  }
  return {};
}

void ScaleSimulator::SetReading(double grams, bool stable) {
  std::lock_guard lock(mutex_);
  grams_ = grams;
  stable_ = stable;
}

void ScaleSimulator::SetZeroWeight(double grams) {
  std::lock_guard lock(mutex_);
  zero_weight_ = grams;
}

void ScaleSimulator::PressKey(char key) {
  std::lock_guard lock(mutex_);
  key_ = key;
}

std::string ScaleSimulator::ReplyLine(int code, double grams, bool stable) {
  const std::string sign = grams < 0 ? "-" : "+";
  const double magnitude = grams < 0 ? -grams : grams;
  switch (code) {
    case 100:
      return std::string(stable ? "ST" : "US") + "," + sign + Format("%08.2f", magnitude) + "  g\r\n";
    case 101:
      return std::string("S ") + (stable ? "S" : "D") + Format("%11.2f", grams) + " g\r\n";
    case 102:
    case 105:
    case 106:
      return sign + Format("%8.2f", magnitude) + " g\r\n";
    case 103:
      return sign + Format("%08.2f", magnitude) + " g\r\n";
    case 104:
      return "G    " + std::string(grams < 0 ? "-" : " ") + Format("%8.2f", magnitude) + " g\r\n";
    case 107:
      return "S," + Format("%07.2f", grams) + "," + (stable ? "S" : "U") + "\r\n";
    case 108:
      return std::string(stable ? "ST" : "US") + ",GS,00," + sign + Format("%07.2f", magnitude) + "g\r\n";
    default:
      return {};
  }
}

std::optional<std::string> ScaleSimulator::TakeCommand(std::string& pending) {
  return TakeThrough(pending, code_ == 106 ? "\r" : "\n");
}

std::string ScaleSimulator::Answer(const std::string& command) {
  std::lock_guard lock(mutex_);
  const bool zero = command == "Z\r\n" || command == "\x1bT\r\n" || command == "T1\r\n" || command == "T\r";
  if (zero) {
    grams_ = zero_weight_;
    return {};
  }
  const bool read = command == "Q\r\n" || command == "SI\r\n" || command == "\x1bP\r\n" || command == "O8\r\n" ||
                    command == "B\r" || command == "R\r\n";
  if (read && code_ == 107 && key_ != 0) {
    const std::string key(1, key_);
    key_ = 0;
    return key + "\r\n";
  }
  if (read && code_ != 108) return ReplyLine(code_, grams_, stable_);
  return {};
}

void ScaleSimulator::Tick() {
  if (code_ != 108 || silent()) return;
  std::string line;
  {
    std::lock_guard lock(mutex_);
    line = ReplyLine(code_, grams_, stable_);
  }
  device_.TrySend(line);
}

}  // namespace instruments::sim
