#include "instruments/sim/goniometer_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "instruments/gonio/gonio_sequence.h"

namespace instruments::sim {

namespace {

std::string Line(const char* format, long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

GoniometerSim::GoniometerSim() {
  // A glossy grey: a gloss peak about the mirror direction of the arms over a flat body.
  model_ = [](double illuminant, double receiver, double, double, int band) {
    double separation = std::fabs(std::remainder(illuminant + receiver, 360.0));
    const double gloss = std::exp(-std::pow((180.0 - separation) / 10.0, 2));
    return 0.2 + 0.002 * band + 0.5 * gloss;
  };
}

void GoniometerSim::SetModel(Model model) {
  std::lock_guard lock(mutex_);
  model_ = std::move(model);
}

void GoniometerSim::SetCounts(double sample_full_scale, double reference_full_scale) {
  std::lock_guard lock(mutex_);
  sample_full_scale_ = sample_full_scale;
  reference_full_scale_ = reference_full_scale;
}

void GoniometerSim::SetAnswering(bool answering) {
  std::lock_guard lock(mutex_);
  answering_ = answering;
}

std::vector<std::string> GoniometerSim::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void GoniometerSim::ClearCommands() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

int GoniometerSim::CountOf(std::string_view command) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(commands_.begin(), commands_.end(), command));
}

double GoniometerSim::Illuminant() const {
  std::lock_guard lock(mutex_);
  return illuminant_;
}
double GoniometerSim::Receiver() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}
int GoniometerSim::SampleFilter() const {
  std::lock_guard lock(mutex_);
  return sample_filter_;
}
int GoniometerSim::ReferenceFilter() const {
  std::lock_guard lock(mutex_);
  return reference_filter_;
}
bool GoniometerSim::G1In() const {
  std::lock_guard lock(mutex_);
  return g1_;
}
int GoniometerSim::TiltSteps() const {
  std::lock_guard lock(mutex_);
  return tilt_steps_;
}
int GoniometerSim::RotationSteps() const {
  std::lock_guard lock(mutex_);
  return rotation_steps_;
}

int GoniometerSim::Open() {
  std::lock_guard lock(mutex_);
  link_open_ = true;
  return 0;
}

void GoniometerSim::Close() {
  std::lock_guard lock(mutex_);
  link_open_ = false;
}

bool GoniometerSim::LinkOpen() const {
  std::lock_guard lock(mutex_);
  return link_open_;
}

double GoniometerSim::Transmission() const {
  double t = gonio::kNdFilterFactors[0][sample_filter_ - 1];
  if (g1_) t *= gonio::kNdFilterFactors[2][1];
  return t;
}

double GoniometerSim::ReferenceTransmission() const { return gonio::kNdFilterFactors[1][reference_filter_ - 1]; }

double GoniometerSim::SampleCount(int band) const {
  return model_(illuminant_, receiver_, tilt_steps_, rotation_steps_, band) * sample_full_scale_ * Transmission();
}

double GoniometerSim::ReferenceCount() const { return reference_full_scale_ * ReferenceTransmission(); }

bool GoniometerSim::OverRange() const {
  if (ReferenceCount() > gonio::kOverRangeCount) return true;
  for (int b = 0; b < 35; ++b) {
    if (SampleCount(b) > gonio::kOverRangeCount) return true;
  }
  return false;
}

int GoniometerSim::Send(std::string_view command) {
  std::lock_guard lock(mutex_);
  return SendLocked(command);
}

int GoniometerSim::SendLocked(std::string_view command) {
  const std::string c(command);
  commands_.push_back(c);
  replies_.clear();
  auto number = [&](std::size_t from) { return std::atoi(c.c_str() + from); };
  if (c.size() == 2 && c[0] == 'A') sample_filter_ = std::clamp(c[1] - '0', 1, 5);
  if (c.size() == 2 && c[0] == 'B') reference_filter_ = std::clamp(c[1] - '0', 1, 5);
  if (c == "G1N") g1_ = true;
  if (c == "G1F") g1_ = false;
  if (c.starts_with("M1")) receiver_ = number(2) / 10.0;
  if (c.starts_with("M2")) illuminant_ = number(2) / 10.0;
  if (c == "N1Z") tilt_steps_ = 0;
  if (c == "N2Z") rotation_steps_ = 0;
  if (c.starts_with("N1F")) tilt_steps_ += number(3);
  if (c.starts_with("N1B")) tilt_steps_ -= number(3);
  if (c.starts_with("N2F")) rotation_steps_ += number(3);
  if (c.starts_with("N2B")) rotation_steps_ -= number(3);
  if (c == "MEA") {
    replies_.push_back(OverRange() ? "EO2" : "$00");
    for (int b = 0; b < 35; ++b) {
      // The ratio of the sample to the reference beam through their filters, x 10000.
      const double ratio = SampleCount(b) / sample_full_scale_ / ReferenceTransmission();
      replies_.push_back(Line("D%03ld ", b) + Line("%05ld", std::lround(std::min(ratio * 10000, 99999.0))));
    }
  } else if (c == "TST") {
    replies_.push_back("$00");
    for (int block = 0; block < 3; ++block) {
      if (block > 0) replies_.push_back("-----");
      for (int b = 0; b < 35; ++b) {
        const double count = block == 0 ? 100.0 : block == 1 ? ReferenceCount() : SampleCount(b);
        replies_.push_back(Line("L%03ld ", b) + Line("%05ld", std::lround(std::min(count, 99999.0))));
      }
    }
  } else if (c == "RAG") {
    replies_.push_back(Line("%04ld", std::lround(receiver_ * 10) % 10000));
  } else if (c == "IAG") {
    replies_.push_back(Line("%04ld", std::lround(std::fmod(illuminant_ + receiver_, 360.0) * 10) % 10000));
  } else {
    replies_.push_back("$00");
  }
  std::reverse(replies_.begin(), replies_.end());
  return 0;
}

int GoniometerSim::WaitReply(char* reply, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (!answering_) return 254;
  if (replies_.empty()) return 254;
  std::snprintf(reply, size, "%s", replies_.back().c_str());
  replies_.pop_back();
  return 0;
}

void GoniometerSim::ReadLevel(int level[35][3]) {
  std::lock_guard lock(mutex_);
  for (int b = 0; b < 35; ++b) {
    level[b][0] = 100;
    level[b][1] = static_cast<int>(ReferenceCount());
    level[b][2] = static_cast<int>(SampleCount(b));
  }
}

void GoniometerSim::ReadEncoder(double angles[3]) {
  std::lock_guard lock(mutex_);
  angles[0] = illuminant_;
  angles[1] = receiver_;
  angles[2] = std::fmod(illuminant_ + receiver_, 360.0);
}

void GoniometerSim::SetBusAddress(int address) {
  std::lock_guard lock(mutex_);
  bus_address_ = address;
}

void GoniometerSim::SetStatusByte(int status) {
  std::lock_guard lock(mutex_);
  status_byte_ = status & 0xFF;
}

int GoniometerSim::StatusByte() const {
  std::lock_guard lock(mutex_);
  return status_byte_;
}

void GoniometerSim::SetBoard(int own_address, bool master) {
  std::lock_guard lock(mutex_);
  own_address_ = own_address;
  master_ = master;
}

int GoniometerSim::Triggers() const {
  std::lock_guard lock(mutex_);
  return triggers_;
}

namespace {

constexpr int kNormalEnd = 0, kNoSrq = 0x80, kBusError = 252, kTimeout = 254, kSrqLine = 0x100;
constexpr int kRequestService = 0x40;

}  // namespace

int GoniometerSim::InitialiseBoard(int& own_address, int& not_master) {
  std::lock_guard lock(mutex_);
  own_address = own_address_;
  not_master = master_ ? 0 : 1;
  return kNormalEnd;
}

int GoniometerSim::Talk(std::span<const int> addresses, std::string_view data, int delimiter) {
  std::lock_guard lock(mutex_);
  // Nobody but the instrument listens on this bus: a transfer to another address finds no
  // listener.
  if (addresses.size() < 2 || std::find(addresses.begin() + 1, addresses.end(), bus_address_) == addresses.end())
    return kBusError;
  // Without a delimiter the instrument takes the end of the message (EOI) as the line's end.
  std::string_view line = data;
  while (delimiter != gonio::kGpibDelimiterNone && !line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.remove_suffix(1);
  SendLocked(line);
  return kNormalEnd;
}

int GoniometerSim::Listen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter) {
  std::lock_guard lock(mutex_);
  length = 0;
  if (!buffer.empty()) buffer[0] = 0;
  if (addresses.empty() || addresses[0] != bus_address_ || buffer.empty()) return kBusError;
  if (!answering_ || replies_.empty()) return kTimeout;
  // The instrument ends every line with CR LF; a delimiter set on the board ends the read there.
  std::string line = replies_.back() + "\r\n";
  replies_.pop_back();
  if (delimiter != gonio::kGpibDelimiterNone) line.resize(line.size() - 2);
  const std::size_t room = buffer.size() - 1;
  const bool cut = line.size() > room;
  if (cut) line.resize(room);
  std::copy(line.begin(), line.end(), buffer.begin());
  buffer[line.size()] = 0;
  length = static_cast<int>(line.size());
  return cut ? kNoSrq : kNormalEnd;
}

int GoniometerSim::DeviceGet(int address) {
  std::lock_guard lock(mutex_);
  if (address != bus_address_) return kBusError;
  ++triggers_;
  return kNormalEnd | ((status_byte_ & kRequestService) ? kSrqLine : 0);
}

int GoniometerSim::SerialPoll(std::span<const int> addresses, int (&poll)[gonio::kGpibPollEntries]) {
  std::lock_guard lock(mutex_);
  std::fill(std::begin(poll), std::end(poll), 0);
  const std::size_t n = std::min<std::size_t>(addresses.size(), gonio::kGpibPollEntries - 1);
  bool found = false;
  for (std::size_t k = 0; k < n; ++k)
    if (addresses[k] == bus_address_) {
      found = true;
      poll[k + 1] = status_byte_;
      if (status_byte_ & kRequestService) {
        poll[0] = static_cast<int>(k + 1);
        status_byte_ &= ~kRequestService;
        return kNormalEnd;
      }
    }
  return found ? kNoSrq : kTimeout;
}

}  // namespace instruments::sim
