/*
 * Builds the binary payloads of the simulated analyser and runs its request and reply exchange.
 * The free functions turn readings, tables and pixels into byte strings, which SetPayload stores
 * per command code. TakeCommand cuts one whole packet off the incoming bytes, and Answer looks up
 * its code and frames the stored payload. The setters and Answer take the same lock, so an answer
 * never sees a payload half replaced.
 */
#include "instruments/sim/ra532h_device.h"

#include <bit>

namespace instruments::sim {
namespace {

void Put32(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}
void PutFloat(std::string& out, float f) { Put32(out, std::bit_cast<std::uint32_t>(f)); }

}  // namespace

std::string Ra532hResultBlock(const Ra532hReading& r) {
  std::string out;
  for (float g : r.gloss) PutFloat(out, g);
  PutFloat(out, r.haze);
  // The zero must still be written: it keeps clarity at offset 20, the profiles at 36 and 436 and
  // the CS values at 836 and 840.
  PutFloat(out, 0);  // the word at 16 is not used
  for (float c : r.clarity) PutFloat(out, c);
  for (const auto* profile : {&r.profile20, &r.profile60}) {
    for (std::uint16_t v : *profile) {
      out += static_cast<char>(v >> 8);
      out += static_cast<char>(v);
    }
  }
  PutFloat(out, r.cs20);
  PutFloat(out, r.cs60);
  return out;
}

std::string Ra532hTable(const std::vector<std::uint32_t>& thousandths) {
  std::string out;
  for (std::uint32_t v : thousandths) Put32(out, v);
  return out;
}

std::string Ra532hFrame(std::array<std::uint8_t, 3> (*pixel)(int r, int c)) {
  std::string out;
  for (int r = 0; r <= 176; ++r) {
    for (int c = 0; c < 128; ++c) {
      const auto [y, u, v] = pixel(r, c);
      out += static_cast<char>(u);
      out += static_cast<char>(y);
      out += static_cast<char>(v);
      out += static_cast<char>(y);
    }
  }
  return out;
}

Ra532hSimulator::Ra532hSimulator() = default;

void Ra532hSimulator::SetPayload(std::uint8_t code, std::string payload) {
  std::lock_guard lock(mutex_);
  payloads_[code] = std::move(payload);
}

void Ra532hSimulator::AnnounceLength(std::uint8_t code, std::uint32_t announced) {
  std::lock_guard lock(mutex_);
  announced_[code] = announced;
}

std::optional<std::string> Ra532hSimulator::TakeCommand(std::string& pending) {
  if (pending.size() < 5) return std::nullopt;
  // The body length is 24 bits, high byte first: 00 01 2C is 300, so the packet is 305 bytes.
  // Without the casts a byte of 0x80 or more would be sign-extended where char is signed.
  const std::size_t n = (static_cast<std::uint8_t>(pending[2]) << 16) | (static_cast<std::uint8_t>(pending[3]) << 8) |
                        static_cast<std::uint8_t>(pending[4]);
  if (pending.size() < 5 + n) return std::nullopt;
  std::string packet = pending.substr(0, 5 + n);
  pending.erase(0, 5 + n);
  return packet;
}

std::string Ra532hSimulator::Answer(const std::string& packet) {
  std::lock_guard lock(mutex_);
  const auto code = static_cast<std::uint8_t>(packet[1]);
  const auto it = payloads_.find(code);
  const std::string payload = it == payloads_.end() ? std::string() : it->second;
  std::uint32_t length = static_cast<std::uint32_t>(payload.size());
  // An announced length serves one answer and is then erased; the next answer gives the payload's
  // real size again.
  if (const auto a = announced_.find(code); a != announced_.end()) {
    length = a->second;
    announced_.erase(a);
  }
  std::string reply = {static_cast<char>(0x81), static_cast<char>(code), static_cast<char>(length >> 16),
                       static_cast<char>(length >> 8), static_cast<char>(length)};
  return reply + payload;
}

}  // namespace instruments::sim
