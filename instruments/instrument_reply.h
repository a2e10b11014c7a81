#pragma once
// The status part of an instrument's answer turned into a status and a message for the user,
// and the fixed delay the drivers and the weighing code use between commands.

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string_view>

namespace instruments {

// InstrumentReplyStatus values.
inline constexpr int kReplySuccess = 1;
inline constexpr int kReplyRemark = 0;  // success with a remark; also an answer that carries no status
inline constexpr int kReplyError = -1;

inline constexpr std::size_t kReplyMessageSize = 512;

// The Konica Minolta serial models (4, 25, 26) answer "OKnn" or "ERnn" (two decimal digits,
// further fields may follow); the CM36-dG library (45) returns a number whose text is decoded
// whole. The message, from the model's table, goes into `message` (truncated to `capacity`,
// always terminated); a code without a text leaves it as it was. `assigned` (when given)
// says whether the answer carried a status at all: an answer without "OK"/"ER" and two
// digits, or a model without a table, assigns none and returns kReplyRemark.
int DecodeInstrumentReply(int model, std::string_view answer, char* message, std::size_t capacity,
                          bool* assigned = nullptr);
// The same for core::CurrentInstrumentModel.
int DecodeInstrumentReply(std::string_view answer, char (&message)[kReplyMessageSize], bool* assigned = nullptr);

// Returns after more than `ms` milliseconds of the tick counter, sleeping meanwhile; false
// when `stop` was requested first (checked at least every 10 ms).
bool WaitMilliseconds(std::uint32_t ms, std::stop_token stop = {});

}  // namespace instruments
