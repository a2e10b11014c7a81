#pragma once
// The Canon RA-532H surface analyser on the surface-analyser port: 21 binary commands, each
// a packet 0x80, code, 3-byte big-endian length, data; the reply a 5-byte header whose last
// three bytes are the payload length, then the payload. Decodes into core::Ra532hWorkRecord,
// core::Ra532hRawBrdf and core::Ra532hCameraFrame. User-interface thread.

#include <cstdint>
#include <vector>

namespace instruments {

inline constexpr int kRa532hCommands = 21;
inline constexpr std::uint32_t kRa532hReplyLimit = 160000;

// The request packet of a command (empty for a number outside 0..20).
std::vector<std::uint8_t> Ra532hPacket(int command);

// 0 success; 1 when the port is not open, the packet cannot be written, the reply is shorter
// than its header announces (or than the 844-byte result block), larger than the reply
// buffer, or carries a table or crop window beyond the tables. A failure decodes nothing.
int Ra532hCommand(int command);

}  // namespace instruments
