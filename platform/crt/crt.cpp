#include "platform/crt/crt.h"

#include <cstdint>

namespace platform::crt {
namespace {
thread_local std::uint32_t t_state = 1;
}

void CrtSrand(unsigned seed) { t_state = static_cast<std::uint32_t>(seed); }

int CrtRand() {
  t_state = t_state * 214013u + 2531011u;  // wraps mod 2^32 in unsigned arithmetic
  return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

}  // namespace platform::crt
