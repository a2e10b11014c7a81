#pragma once
// The Konica Minolta CM-M6: binary request/reply packets on the instrument line, measuring
// into a slot or loading a record stored in the instrument. User-interface thread.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace instruments {

inline constexpr std::size_t kCmM6PacketSize = 66;
inline constexpr std::size_t kCmM6ReplySize = 1024;
inline constexpr std::size_t kCmM6SpectrumReplySize = 284;

// The request packet: four letters, L, L, 1, 1, the first parameter, the record number
// (only when not 0), the further parameters, then the byte-sum checksum (little-endian).
// Returns its length (24 + L), 0 for a request that does not fit the buffer.
std::size_t BuildCmM6Packet(const char* command, std::uint16_t record, std::initializer_list<std::int32_t> parameters,
                            std::uint8_t (&packet)[kCmM6PacketSize]);
bool CheckCmM6Checksum(const std::uint8_t* reply, std::size_t length);
// A spectral reply: exactly 284 bytes, checksum right, data length 252; values / 100.
bool DecodeCmM6Spectrum(const std::uint8_t* reply, std::size_t length, double (&values)[31]);

// One request and its reply (ended by 100 ms of silence, at most 1,024 bytes); the count, 0
// when the line failed (after a message) or the instrument did not start answering within
// CmM6AnswerLimitMs.
std::size_t CmM6Exchange(const char* command, std::uint16_t record, std::initializer_list<std::int32_t> parameters,
                         std::uint8_t (&reply)[kCmM6ReplySize]);
extern std::uint32_t CmM6AnswerLimitMs;
// How many status polls (100 ms apart) a measurement may take to complete.
extern int CmM6StatusPolls;

// 0 done (also after the "no data" messages), -1 wrong slot or model, -4 no connection, -5 no
// readable data (the measurement never completed or a curve could not be read: the slot
// keeps what it held).
int MeasureCmM6(int slot, int record);

}  // namespace instruments
