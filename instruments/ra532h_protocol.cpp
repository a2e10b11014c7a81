/*
 * Runs one request and reply with the surface analyser and unpacks the payload into shared core
 * records. Ra532hCommand builds the packet, reads the header and payload, then picks a decoder by
 * the command's row number, not by its code byte. Commands 3 and 4 each fill one raw table, and
 * command 20 crops those tables in place, so it belongs after both. Commands without a decoder
 * succeed once their whole reply has arrived.
 */
#include "instruments/ra532h_protocol.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/data/state/device_ports.h"
#include "core/data/state/vendor_readings.h"

namespace instruments {
namespace {

struct CommandRow {
  std::uint8_t code;
  int data;  // -1: no data byte
};
// The row index is the command number that the switch in Ra532hCommand tests, so rows must keep
// their order. Rows 6 and 7 share code 0x0C and differ only in the data byte.
constexpr CommandRow kCommands[kRa532hCommands] = {
    {0x22, -1}, {0x1F, 0}, {0xA0, 0},  {0xA4, -1}, {0xA5, -1}, {0xA3, -1}, {0x0C, 1},
    {0x0C, 0},  {0x0A, 1}, {0x0A, 0},  {0x0D, 1},  {0x0D, 0},  {0x0E, 1},  {0x0E, 0},
    {0x0F, 1},  {0x0F, 0}, {0x27, -1}, {0x29, -1}, {0x2A, -1}, {0x20, -1}, {0xAB, -1},
};

// Reads exactly n bytes within the line's time-outs.
bool ReadFull(std::uint8_t* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const long r = core::DevicePortHandle.Read(out + got, n - got);
    // Zero bytes also counts as failure; otherwise a silent line would keep this loop running for
    // ever.
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

float BigEndianFloat(const std::uint8_t* p) {
  const std::uint32_t bits =
      (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  // The bits are reinterpreted, not converted: bytes 3F 80 00 00 give 1.0.
  return std::bit_cast<float>(bits);
}
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void DecodeResult(const std::uint8_t* block) {
  std::memcpy(core::Ra532hResultBlock, block, sizeof core::Ra532hResultBlock);
  core::SurfaceResultRecord& v = core::Ra532hWorkRecord.values;
  v.gloss20 = BigEndianFloat(block + 0);
  v.gloss60 = BigEndianFloat(block + 4);
  v.gloss85 = BigEndianFloat(block + 8);
  v.haze = BigEndianFloat(block + 12);
  v.clarity025 = BigEndianFloat(block + 20);
  v.clarity050 = BigEndianFloat(block + 24);
  v.clarity100 = BigEndianFloat(block + 28);
  v.clarity200 = BigEndianFloat(block + 32);
  // Two runs of 200 big-endian 16-bit values in tenths, from bytes 36 and 436, so the next float
  // starts at 836. Bytes 07 D0 are 2000 and give 200.0, the cap.
  for (int n = 0; n < 200; ++n) {
    const int p1 = (block[36 + 2 * n] << 8) | block[37 + 2 * n];
    const int p2 = (block[436 + 2 * n] << 8) | block[437 + 2 * n];
    v.brdf1d20[n] = std::min(static_cast<float>(p1 * 0.1), 200.0f);
    v.brdf1d60[n] = std::min(static_cast<float>(p2 * 0.1), 200.0f);
  }
  v.cs20 = BigEndianFloat(block + 836);
  v.cs60 = BigEndianFloat(block + 840);
}

void DecodeTable(int table, const std::uint8_t* payload, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    // Values arrive in thousandths, row by row: k = 300 lands in row 1, column 44. A short payload
    // leaves the rest of the table as it was.
    core::Ra532hRawBrdf.tables[table][k / 256][k % 256] = static_cast<float>(BigEndian32(payload + 4 * k) * 0.001);
  }
}

int Clamp255(double v) { return std::clamp(static_cast<int>(v), 0, 255); }

void DecodeImage(const std::uint8_t* payload, std::size_t length) {
  const std::size_t groups = length / 4;
  for (std::size_t g = 0; g < groups; ++g) {
    // Four bytes carry two neighbouring pixels, so 128 groups make a row of 256. Group 2184 is row
    // 17, column 16, which becomes pixel 0, 0 of the frame.
    const int r = static_cast<int>(g / 128);
    const int c = static_cast<int>(g % 128) * 2;
    if (r > 176) break;
    if (c < 16 || r < 17) continue;
    const std::uint8_t* p = payload + 4 * g;
    const int u = std::clamp(p[0] - 128, -128, 127), v = std::clamp(p[2] - 128, -128, 127);
    // The two pixels share the colour bytes p[0] and p[2] and differ only in luma; with both
    // colour bytes at 128 they come out grey.
    const int ys[2] = {p[1], p[3]};
    for (int half = 0; half < 2; ++half) {
      const int x = c - 16 + half, y = r - 17;
      if (x >= 240 || y >= 160) continue;
      const int luma = std::clamp(ys[half], 0, 255);
      std::int16_t* px = core::Ra532hCameraFrame.pixels[y][x];
      px[0] = static_cast<std::int16_t>(Clamp255(luma + 1.402 * v));
      px[1] = static_cast<std::int16_t>(Clamp255(luma - 0.344 * u - 0.714 * v));
      px[2] = static_cast<std::int16_t>(Clamp255(luma + 1.772 * u));
    }
  }
}

// The crop reads rows j + y + 8 (j 0..49) and columns i - x + 28 (i 0..199) of each copy.
bool OffsetsInside(int x, int y) { return x >= -28 && x <= 28 && y >= -8 && y <= 6; }

void Crop(const std::int8_t (&offsets)[4]) {
  auto& raw = core::Ra532hRawBrdf;
  // The tables are both source and target, so the crop reads from a copy. A second crop would work
  // on already cropped data unless commands 3 and 4 refill the tables first.
  std::memcpy(raw.copies, raw.tables, sizeof raw.tables);
  std::memset(raw.tables, 0, sizeof raw.tables);
  for (int t = 0; t < 2; ++t) {
    const int x = offsets[2 * t], y = offsets[2 * t + 1];
    for (int i = 0; i < 200; ++i) {
      // The window is also turned by 180 degrees: with zero offsets, source row 8, column 28 goes
      // to row 49, column 199.
      for (int j = 0; j < 50; ++j) raw.tables[t][49 - j][199 - i] = raw.copies[t][j + y + 8][i - x + 28];
    }
  }
}

}  // namespace

std::vector<std::uint8_t> Ra532hPacket(int command) {
  if (command < 0 || command >= kRa532hCommands) return {};
  const CommandRow& row = kCommands[command];
  // The last header byte is the data length, 0 or 1; command 6 becomes 80 0C 00 00 01 01.
  std::vector<std::uint8_t> packet = {0x80, row.code, 0x00, 0x00, static_cast<std::uint8_t>(row.data < 0 ? 0 : 1)};
  if (row.data >= 0) packet.push_back(static_cast<std::uint8_t>(row.data));
  return packet;
}

int Ra532hCommand(int command) {
  const std::vector<std::uint8_t> packet = Ra532hPacket(command);
  if (packet.empty() || !core::DevicePortHandle.IsOpen()) return 1;
  // Only the receive queue is discarded: the port's reads wait on the line itself, so there is
  // no received-character event mask to arm and that step has no failure here.
  core::DevicePortHandle.Purge(true, false);
  if (core::DevicePortHandle.Write(packet.data(), packet.size()) != static_cast<long>(packet.size())) return 1;
  std::vector<std::uint8_t> reply(kRa532hReplyLimit, 0);
  if (!ReadFull(reply.data(), 5)) return 1;
  const std::uint32_t length = (std::uint32_t{reply[2]} << 16) | (std::uint32_t{reply[3]} << 8) | reply[4];
  if (length > kRa532hReplyLimit) return 1;
  if (length != 0) {
    // Wiping the header leaves zeros after a short payload, which matters for command 0, whose
    // copy takes 12 bytes whatever the length.
    std::fill(reply.begin(), reply.end(), 0);
    if (!ReadFull(reply.data(), length)) return 1;
  }
  switch (command) {
    case 0:
      // With no payload the header stays at the start of the cleared buffer.
      std::memcpy(core::Ra532hWorkRecord.identification, reply.data(), 12);
      break;
    case 2:
      // The last float that DecodeResult reads starts at byte 840 and ends at 844.
      if (length < 844) return 1;
      DecodeResult(reply.data());
      break;
    case 3:
    case 4:
      if (length / 4 > 64 * 256) return 1;
      DecodeTable(command - 3, reply.data(), length / 4);
      break;
    case 5:
      DecodeImage(reply.data(), length);
      break;
    case 20: {
      if (length < 4) return 1;
      // The offsets are signed bytes: 0xFE means -2.
      const std::int8_t offsets[4] = {static_cast<std::int8_t>(reply[0]), static_cast<std::int8_t>(reply[1]),
                                      static_cast<std::int8_t>(reply[2]), static_cast<std::int8_t>(reply[3])};
      // Both pairs are checked before Crop touches anything, so one bad pair leaves both tables
      // unchanged.
      if (!OffsetsInside(offsets[0], offsets[1]) || !OffsetsInside(offsets[2], offsets[3])) return 1;
      Crop(offsets);
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace instruments
