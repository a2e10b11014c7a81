#pragma once
// A simulated Canon RA-532H surface analyser on a pseudo-terminal: takes each request
// packet and answers with a 5-byte header and the payload set for its command code.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "instruments/sim/line_simulator.h"

namespace instruments::sim {

// The 844-byte result block: gloss 20/60/85, haze, clarity at the four widths, two profiles
// of 200 raw counts (tenths) and the two CS values, in the instrument's byte order.
struct Ra532hReading {
  float gloss[3] = {};
  float haze = 0;
  std::array<float, 4> clarity = {};
  std::array<std::uint16_t, 200> profile20 = {};
  std::array<std::uint16_t, 200> profile60 = {};
  float cs20 = 0, cs60 = 0;
};
std::string Ra532hResultBlock(const Ra532hReading& reading);
// A table payload: value k as a big-endian count of thousandths.
std::string Ra532hTable(const std::vector<std::uint32_t>& thousandths);
// A camera frame payload of 177 rows of 128 U, Y0, V, Y1 groups; `pixel` gives (Y, U, V) of
// the group at row r, group column c (pixels 2c and 2c + 1 share U and V).
std::string Ra532hFrame(std::array<std::uint8_t, 3> (*pixel)(int r, int c));

class Ra532hSimulator : public LineSimulator {
 public:
  Ra532hSimulator();
  ~Ra532hSimulator() override { Stop(); }
  // The payload the instrument sends for a command code (default: none).
  void SetPayload(std::uint8_t code, std::string payload);
  // The next answer to `code` announces `announced` bytes but sends only its payload.
  void AnnounceLength(std::uint8_t code, std::uint32_t announced);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override;
  std::string Answer(const std::string& packet) override;

 private:
  std::map<std::uint8_t, std::string> payloads_;
  std::map<std::uint8_t, std::uint32_t> announced_;
};

}  // namespace instruments::sim
